// The main window and start-up; the shared state is in Unit1State.h.
#pragma once

#include <initializer_list>

#include "trainer/Unit1Profile.h"
#include "trainer/Unit1Records.h"
#include "trainer/Unit1State.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

class TForm1 : public TForm {
public:
    TForm1();

    // The example and the answer.
    TLabel* Label1;             // heading "Задание:" over the example
    TStaticText* StaticText1;   // the example on show, such as 12+7; "?" between drills
    TStaticText* StaticText2;   // the "=" between the example and the answer
    TEdit* Edit1;               // the answer box; open for typing only during a drill
    TStaticText* StaticText7;   // heading "Ваш ответ" over the answer box
    TStaticText* StaticText16;  // blinking hint to type the right result after a wrong answer
    TStaticText* StaticText3;   // heading "ОЧКИ" over the score
    TStaticText* StaticText4;   // the drill's score

    // The keypad: digits, enter, backspace and clear, on only during a drill.
    TGroupBox* GroupBox1;  // frame of the keypad
    TButton* Button1;      // digit 7
    TButton* Button2;      // digit 8
    TButton* Button3;      // digit 9
    TButton* Button4;      // digit 4
    TButton* Button5;      // digit 5
    TButton* Button6;      // digit 6
    TButton* Button7;      // digit 1
    TButton* Button8;      // digit 2
    TButton* Button9;      // digit 3
    TButton* Button13;     // digit 0
    TButton* Button11;     // "Ввод": hands in the answer
    TButton* Button14;     // "<-": drops the answer's last character
    TButton* Button12;     // "Сброс": empties the answer box

    // The last answer's points, the clock and the pause.
    TStaticText* StaticText9;   // heading "Очки за ответ"
    TStaticText* StaticText8;   // points of the last answer ("+1", "-2"), the score at the drill's end
    TStaticText* StaticText10;  // heading "Время:"
    TStaticText* StaticText11;  // the drill's clock, hours:minutes:seconds
    TButton* Button10;          // "Пауза": asks for the pause box after the next accepted answer

    // Who is logged in and the drill's setting, along the bottom.
    TStaticText* StaticText14;  // heading "НИК"
    TStaticText* StaticText15;  // nick of the pupil logged in
    TStaticText* StaticText12;  // heading "ФИО"
    TStaticText* StaticText13;  // full name of the pupil logged in
    TStaticText* StaticText17;  // heading "Интервал упражнений"
    TStaticText* StaticText18;  // the number range, "0-" and RangeText
    TStaticText* StaticText5;   // heading "Количество ошибок"
    TStaticText* StaticText6;   // the drill's wrong answers

    TMainMenu* MainMenu1;  // the menu bar
    TMenuItem* N1;         // "Начать"
    TMenuItem* N6;         //   "Вход со своим именем": the login window
    TMenuItem* N7;         //   "Начать Изучение": asks for the goal and runs a drill
    TMenuItem* N8;         //   "Изменить пароль": the change-password window
    TMenuItem* N9;         //   "Новый пользователь": the new-user window
    TMenuItem* N2;         // "Сервис"
    TMenuItem* N10;        //   "Статистика": the pupil's own totals
    TMenuItem* ADM2;       //   "ADM-Сервис": the administrator's service window
    TMenuItem* N11;        //   "Таблица рекордов": the records table of the range
    TMenuItem* N4;         // "Установки"
    TMenuItem* ADM1;       //   "Установки ADM": the administrator's settings window
    TMenuItem* N12;        //   "Установки пользователя": the number range window
    TMenuItem* N3;         // "Помощь", at the bar's right end: opens the help file
    TMenuItem* N5;         // "О программе", at the bar's right end: the about box

    TTimer* Timer1;  // the drill's clock, once a second
    TTimer* Timer2;  // blinks the hint, every 200 ms

    void FormCreate(TObject* sender);
    void N11Click(TObject* sender);
    void N3Click(TObject* sender);
    void N5Click(TObject* sender);
    void N12Click(TObject* sender);
    void ADM1Click(TObject* sender);
    void N10Click(TObject* sender);
    void ADM2Click(TObject* sender);
    void N6Click(TObject* sender);
    void N8Click(TObject* sender);
    void N9Click(TObject* sender);

    // The drill.
    void N7Click(TObject* sender);
    void Timer1Timer(TObject* sender);
    // The keypad's digit buttons (Button1..Button9, Button13) append their caption.
    void DigitButtonClick(TObject* sender);
    void Button12Click(TObject* sender);
    void Button14Click(TObject* sender);
    void Button11Click(TObject* sender);
    void Edit1KeyPress(TObject* sender, char& key);
    void Edit1Change(TObject* sender);
    void Timer2Timer(TObject* sender);
    void Button10Click(TObject* sender);

private:
    void CreateMenu();
    void BindDrillHandlers();
};

extern TForm1* Form1;

// The drill.
void NewExample();
// Shows the drawn example and opens it for answers.
void PresentExample();
void RunDrill();
// Gets the sound ready while the program idles: the probe for a wave output
// device and the sound window's player, so that no answer waits for them.
void PrepareDrillSound();
// Plays "BONUS", "-BONUS", "ERROR" or "THEEND" from the program's sound folder, unless muted or missing.
void PlayDrillSound(const AnsiString& name);
void FocusAnswer();
// The pause box; Cancel adds the drill so far to the totals and ends the program.
void ShowPauseDialog();
// A drill's score and time belong to the pupil who started it: while it runs,
// nobody else logs in or is created. True, after a message, when that is so.
bool RefusedDuringDrill();
// The result of the example on show.
int32_t ExpectedResult();

// HKEY_LOCAL_MACHINE key of the stored settings.
extern const char SettingsKey[];

void SetLoggedOutMenus();
void SetAdminMenus();
void SetUserMenus();
void ResetMainLabels();
// Nobody logged in on screen: the menus as at start, no nick and no name, the
// administrator's windows and the statistics hidden and the change-password boxes empty.
void ShowLoggedOut();
// True while ADM is logged in; anyone else is told that the command is the administrator's.
bool AdminStillLoggedIn();
// A command of the administrator's windows: the handler runs only while ADM
// is logged in; anyone else is told so.
TNotifyEvent AdminCommand(TNotifyEvent handler);

// The profiles as the windows use them: each failure told in a message box.

// True, after asking to log in first, when nobody is logged in.
bool RefusedWithoutLogin();
// ReadProfile that shows notOpened, or that the profile is damaged; true when read.
bool ReadProfileOrSay(const AnsiString& nick, UserProfile& profile, const AnsiString& notOpened);
// WriteProfile that shows the message of a file not created or a record not written; true when written.
bool WriteProfileOrSay(const AnsiString& nick, const UserProfile& profile, const AnsiString& notCreated,
                       const AnsiString& notWritten);
// Writes CurrentProfile as the profile of CurrentNick; shows its own messages.
bool SaveCurrentProfile();

// A box of typed text and the name of its field for the user.
struct TypedField {
    const TControl* box;
    const char* name;
};
// True, after naming the field, when a box holds text that Windows-1251
// cannot hold (it would be stored with "?" in its place).
bool TypedTextRefused(std::initializer_list<TypedField> fields);
