// The main window, the trainer's shared state and start-up.
#pragma once

#include <optional>

#include "trainer/RecordTypes.h"
#include "trainer/Unit1Profile.h"
#include "trainer/Unit1Records.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

class TForm1 : public TForm {
public:
    TForm1();

    TLabel* Label1;
    TStaticText* StaticText1;
    TStaticText* StaticText2;
    TEdit* Edit1;
    TStaticText* StaticText7;
    TStaticText* StaticText16;
    TStaticText* StaticText3;
    TStaticText* StaticText4;
    TGroupBox* GroupBox1;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TButton* Button4;
    TButton* Button5;
    TButton* Button6;
    TButton* Button7;
    TButton* Button8;
    TButton* Button9;
    TButton* Button13;
    TButton* Button11;
    TButton* Button14;
    TButton* Button12;
    TStaticText* StaticText9;
    TStaticText* StaticText8;
    TStaticText* StaticText10;
    TStaticText* StaticText11;
    TButton* Button10;
    TStaticText* StaticText14;
    TStaticText* StaticText15;
    TStaticText* StaticText12;
    TStaticText* StaticText13;
    TStaticText* StaticText17;
    TStaticText* StaticText18;
    TStaticText* StaticText5;
    TStaticText* StaticText6;

    TMainMenu* MainMenu1;
    TMenuItem* N1;
    TMenuItem* N6;
    TMenuItem* N7;
    TMenuItem* N8;
    TMenuItem* N9;
    TMenuItem* N2;
    TMenuItem* N10;
    TMenuItem* ADM2;
    TMenuItem* N11;
    TMenuItem* N4;
    TMenuItem* ADM1;
    TMenuItem* N12;
    TMenuItem* N3;
    TMenuItem* N5;

    TTimer* Timer1;
    TTimer* Timer2;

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

// A flag that the presence of a wave output device decides. Deciding it does
// not wait for the device probe; reading it does, once.
class TDeviceFlag {
public:
    TDeviceFlag& operator=(bool value);
    operator bool() const;
    // With a device the flag becomes withDevice; without one, withoutDevice, or
    // it stays as it is when that is not given.
    void SetByDevice(bool withDevice, std::optional<bool> withoutDevice = std::nullopt);

private:
    mutable bool value_   = false;  // while undecided: the value without a device
    mutable bool pending_ = false;
    bool withDevice_      = false;
};

// Shared state of the trainer.
extern AnsiString UserFolder;
extern AnsiString CurrentNick;
extern UserProfile CurrentProfile;
extern int32_t BonusStreak;
extern int32_t PenaltyStreak;
extern int32_t BonusPoints;
extern int32_t PenaltyPoints;
extern bool NoSound;
extern TDeviceFlag SoundMuted;
extern int32_t RangeBound;
extern AnsiString RangeText;

// Drill state.
extern int32_t DrillSeconds;
extern int32_t DrillGoal;
extern int32_t DrillScore;
extern int32_t DrillErrors;
extern bool DrillFinished;
extern int32_t RightStreak;
extern int32_t WrongStreak;
extern bool AnswerAccepted;
extern bool MustCorrect;
extern bool PauseRequested;
extern int32_t Operand1;
extern int32_t Operand2;
extern bool IsAddition;
extern RecordsEntry NewRecordsEntry;

// The drill.
void NewExample();
// Shows the drawn example and opens it for answers.
void PresentExample();
void RunDrill();
// Plays "BONUS", "-BONUS", "ERROR" or "THEEND" from the program's sound folder, unless muted or missing.
void PlayDrillSound(const AnsiString& name);
void FocusAnswer();
// The pause box; Cancel adds the drill so far to the totals and ends the program.
void ShowPauseDialog();
// True from the start of a drill's examples to the end of its menu command.
bool DrillInProgress();
// A drill's score and time belong to the pupil who started it: while it runs,
// nobody else logs in or is created. True, after a message, when that is so.
bool RefusedDuringDrill();
// The result of the example on show.
int32_t ExpectedResult();

// HKEY_LOCAL_MACHINE key of the stored settings.
extern const char SettingsKey[];

void SetDefaultSettings();
void SetLoggedOutMenus();
void SetAdminMenus();
void SetUserMenus();
void ClearLogin();
void ResetMainLabels();
// Nobody logged in on screen: the menus as at start, no nick and no name, and
// the administrator's windows hidden.
void ShowLoggedOut();
bool AdminLoggedIn();
// A command of the administrator's windows: the handler runs only while ADM
// is logged in; anyone else is told so.
TNotifyEvent AdminCommand(TNotifyEvent handler);

