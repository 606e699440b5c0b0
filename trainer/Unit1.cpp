/*
 * Builds the main window and its menus, runs start-up, and gives the other windows helpers for
 * menu states, profile access and input checks. The constructor creates the controls and binds
 * their handlers; FormCreate, reached through OnCreate, then sets folders, defaults, stored
 * settings and old tables, later steps building on earlier ones. Menu commands that need data load
 * it before they show their window. Who is logged in is kept in CurrentNick and CurrentProfile;
 * the menu functions only mirror that on Form1, which must exist before they are called.
 */
#include "trainer/Unit1.h"

#include "trainer/Unit10.h"
#include "trainer/Unit11.h"
#include "trainer/Unit12.h"
#include "trainer/Unit3.h"
#include "trainer/Unit4.h"
#include "trainer/Unit5.h"
#include "trainer/Unit6.h"
#include "trainer/Unit7.h"
#include "trainer/Unit8.h"
#include "trainer/Unit9.h"

#include "util/mystr.h"
#include "util/mysys.h"
#include "vcl/dialogs.h"
#include "vcl/files.h"
#include "vcl/registry.h"

TForm1* Form1 = nullptr;

const char SettingsKey[] = "Software\\Quorvin\\Tallen";

namespace {

constexpr int kLarge = 29;
constexpr TLook kHeading{};
constexpr TLook kValue{.Color = clRed};
// Keys start disabled, like Edit1 and Button10; EnableAnswerControls opens them all together for a
// drill.
constexpr TLook kKey{.FontHeight = 16, .Bold = true, .Disabled = true};
constexpr TLook kExample{.FontHeight = kLarge, .Bold = true, .Color = clRed, .Sunken = true};
constexpr TLook kLargeBold{.FontHeight = kLarge, .Bold = true};
constexpr TLook kLargeValue{.FontHeight = kLarge, .Color = clRed};
constexpr TLook kPoints{.FontHeight = 67, .Bold = true, .Color = clRed};
constexpr TLook kClock{.FontHeight = 16, .Bold = true, .Color = clRed};
constexpr int kKeyWidth  = 56;
constexpr int kKeyHeight = 40;

int KeyColumn(int column) { return 12 + column * (kKeyWidth + 4); }
int KeyRow(int row) { return 16 + row * (kKeyHeight + 4); }
// Bounds inside the keypad frame, with gaps of 4 between keys. A wide key also covers the gaps it
// spans: Key(1, 3, 2) starts at 72, 148 and is 2 * 56 + 4 = 116 wide, so it ends at 188 like the
// keys of column 2.
TBounds Key(int column, int row, int span = 1) {
    return {KeyColumn(column), KeyRow(row), span * kKeyWidth + (span - 1) * 4, kKeyHeight};
}

}  // namespace

TForm1::TForm1() : TForm("Form1", "Таллен   v2.6", {0, 0, 470, 495}) {
    Label1       = new TLabel(this, "Label1", {16, 8, 120, 16}, "Задание:");
    StaticText1  = new TStaticText(this, "StaticText1", {16, 26, 150, 40}, "?", kExample);
    StaticText2  = new TStaticText(this, "StaticText2", {172, 26, 24, 40}, "=", kLargeBold);
    StaticText7  = new TStaticText(this, "StaticText7", {204, 8, 110, 16}, "Ваш ответ", kHeading);
    Edit1        = new TEdit(this, "Edit1", {204, 26, 110, 40}, "", {.FontHeight = kLarge, .Disabled = true});
    StaticText16 = new TStaticText(this, "StaticText16", {204, 70, 0, 0}, "", {.Color = clRed, .AutoSize = true});
    StaticText3  = new TStaticText(this, "StaticText3", {330, 8, 110, 16}, "ОЧКИ", kHeading);
    StaticText4  = new TStaticText(this, "StaticText4", {330, 26, 116, 40}, "0", kLargeValue);

    GroupBox1 = new TGroupBox(this, "GroupBox1", {16, 96, 200, 244}, "");
    // Button numbers do not follow the digits: Button7 is the 1. DigitButtonClick types the
    // caption, so these captions are the keypad's input and not just its look.
    Button1   = new TButton(GroupBox1, "Button1", Key(0, 0), "7", kKey);
    Button2   = new TButton(GroupBox1, "Button2", Key(1, 0), "8", kKey);
    Button3   = new TButton(GroupBox1, "Button3", Key(2, 0), "9", kKey);
    Button4   = new TButton(GroupBox1, "Button4", Key(0, 1), "4", kKey);
    Button5   = new TButton(GroupBox1, "Button5", Key(1, 1), "5", kKey);
    Button6   = new TButton(GroupBox1, "Button6", Key(2, 1), "6", kKey);
    Button7   = new TButton(GroupBox1, "Button7", Key(0, 2), "1", kKey);
    Button8   = new TButton(GroupBox1, "Button8", Key(1, 2), "2", kKey);
    Button9   = new TButton(GroupBox1, "Button9", Key(2, 2), "3", kKey);
    Button13  = new TButton(GroupBox1, "Button13", Key(0, 3), "0", kKey);
    Button11  = new TButton(GroupBox1, "Button11", Key(1, 3, 2), "Ввод", kKey);
    Button14  = new TButton(GroupBox1, "Button14", Key(0, 4), "<-", kKey);
    Button12  = new TButton(GroupBox1, "Button12", Key(1, 4, 2), "Сброс", kKey);

    StaticText9  = new TStaticText(this, "StaticText9", {232, 96, 150, 16}, "Очки за ответ", kHeading);
    StaticText8  = new TStaticText(this, "StaticText8", {232, 114, 214, 78}, "0", kPoints);
    StaticText10 = new TStaticText(this, "StaticText10", {232, 204, 50, 16}, "Время:", kHeading);
    StaticText11 = new TStaticText(this, "StaticText11", {284, 202, 150, 20}, "0", kClock);
    Button10     = new TButton(this, "Button10", {232, 240, 110, 34}, "Пауза", {.Disabled = true});

    StaticText14 = new TStaticText(this, "StaticText14", {16, 352, 40, 16}, "НИК", kHeading);
    StaticText15 = new TStaticText(this, "StaticText15", {60, 352, 160, 16}, "", kValue);
    StaticText12 = new TStaticText(this, "StaticText12", {16, 374, 40, 16}, "ФИО", kHeading);
    StaticText13 = new TStaticText(this, "StaticText13", {60, 374, 386, 16}, "", kValue);
    StaticText17 = new TStaticText(this, "StaticText17", {16, 396, 140, 16}, "Интервал упражнений ", kHeading);
    StaticText18 = new TStaticText(this, "StaticText18", {160, 396, 60, 16}, "0-20", kValue);
    StaticText5 = new TStaticText(this, "StaticText5", {232, 352, 130, 16}, "Количество ошибок", kHeading);
    StaticText6 = new TStaticText(this, "StaticText6", {366, 352, 80, 16}, "", kValue);

    // Timer1Timer counts one second per tick, so another interval would make the drill's clock and
    // the stored times wrong.
    Timer1 = Own(new TTimer("Timer1", 1000));
    Timer2 = Own(new TTimer("Timer2", 200));

    // The menu comes first: BindDrillHandlers sets a handler on N7, which CreateMenu creates.
    CreateMenu();
    BindDrillHandlers();
    // FormCreate works through the global Form1, so OnCreate may fire only once that pointer has
    // been assigned, not from inside this constructor.
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
}

// N1, N2 and N4 only open their submenus and get no handler. N7 gets its handler in
// BindDrillHandlers.
void TForm1::CreateMenu() {
    MainMenu1 = Own(new TMainMenu("MainMenu1"));
    N1        = new TMenuItem(MainMenu1, "N1", "Начать");
    N6        = new TMenuItem(N1, "N6", "Вход со своим именем");
    N7        = new TMenuItem(N1, "N7", "Начать Изучение");
    N8        = new TMenuItem(N1, "N8", "Изменить пароль");
    N9        = new TMenuItem(N1, "N9", "Новый пользователь");
    N2        = new TMenuItem(MainMenu1, "N2", "Сервис");
    N10       = new TMenuItem(N2, "N10", "Статистика");
    ADM2      = new TMenuItem(N2, "ADM2", "ADM-Сервис");
    N11       = new TMenuItem(N2, "N11", "Таблица рекордов");
    N4        = new TMenuItem(MainMenu1, "N4", "Установки");
    ADM1      = new TMenuItem(N4, "ADM1", "Установки ADM");
    N12       = new TMenuItem(N4, "N12", "Установки пользователя");
    N3        = new TMenuItem(MainMenu1, "N3", "Помощь");
    N5        = new TMenuItem(MainMenu1, "N5", "О программе");
    SetMenu(MainMenu1);
    N6->OnClick   = [this](TObject* sender) { N6Click(sender); };
    N8->OnClick   = [this](TObject* sender) { N8Click(sender); };
    N9->OnClick   = [this](TObject* sender) { N9Click(sender); };
    N11->OnClick  = [this](TObject* sender) { N11Click(sender); };
    N3->OnClick   = [this](TObject* sender) { N3Click(sender); };
    N5->OnClick   = [this](TObject* sender) { N5Click(sender); };
    N12->OnClick  = [this](TObject* sender) { N12Click(sender); };
    ADM1->OnClick = [this](TObject* sender) { ADM1Click(sender); };
    N10->OnClick  = [this](TObject* sender) { N10Click(sender); };
    ADM2->OnClick = [this](TObject* sender) { ADM2Click(sender); };
}

// The menu commands; the drill's, N7Click, is in Unit1Drill.cpp.
void TForm1::N6Click(TObject*) { Form4->Show(); }
void TForm1::N8Click(TObject*) { Form7->Show(); }
void TForm1::N9Click(TObject*) { Form6->Show(); }

void TForm1::N10Click(TObject*) {
    // ShowStatistics takes no argument; the nick reaches it through StatisticsNick, which must be
    // set before the call.
    StatisticsNick = CurrentNick;
    ShowStatistics();
}

void TForm1::ADM2Click(TObject*) {
    FillUserCombo();
    Form9->Show();
}

void TForm1::N11Click(TObject*) {
    // Filling comes before showing: a read error raised here leaves the handler, and Form11 is not
    // shown by it.
    FillRecordsTable();
    Form11->Show();
}

void TForm1::ADM1Click(TObject*) {
    LoadAdmSettings();
    Form5->Show();
}

void TForm1::N12Click(TObject*) { Form12->Show(); }

// No separator is added, so ProgramFolder has to end in a backslash.
void TForm1::N3Click(TObject*) { RunProgram(ProgramFolder + "tallen.chm", "", "", false, 0); }

void TForm1::N5Click(TObject*) { Form3->Show(); }

namespace {

// Takes the four scoring numbers from one text, fields separated by "|" and counted from 1:
// "5|3|10|4" gives BonusStreak 5, PenaltyStreak 3, BonusPoints 10 and PenaltyPoints 4. The order
// of the array is therefore the stored format.
void ReadScoringSettings(const AnsiString& text) {
    if (text.empty()) return;
    int32_t* settings[] = {&BonusStreak, &PenaltyStreak, &BonusPoints, &PenaltyPoints};
    for (int n = 1; n <= 4; ++n) {
        int32_t value;
        // A field that is not a number leaves its setting as it was: "5|x|10|4" changes the other
        // three and keeps PenaltyStreak.
        if (ParseInteger(PipeField(n, text), value)) *settings[n - 1] = value;
    }
}

// The stored user folder as one full path, a relative one taken from the
// program folder: the current directory moves with every file search.
AnsiString StoredUserFolder(const std::wstring& stored) {
    // Checked while the text is still wide: after the conversion a character outside the code page
    // would be lost and the path would name another folder.
    if (!FitsWindows1251(stored)) HaltOnUnusablePath(stored);
    return WithTrailingBackslash(ExpandPath(FromWide(stored), ProgramFolder));
}

// Overrides only what is stored, so the defaults, UserFolder included, must be in place before it
// runs. A missing PathUser or NoSound leaves the default standing.
void ReadStoredSettings() {
    TRegistry registry(KEY_READ);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(SettingsKey, true);
    ReadScoringSettings(registry.ReadString("AdmConf"));
    if (registry.ValueExists("PathUser")) UserFolder = StoredUserFolder(registry.ReadWideString("PathUser"));
    if (registry.ValueExists("NoSound")) NoSound = registry.ReadInteger("NoSound") != 0;
    registry.CloseKey();
}

}  // namespace

// The order matters: InitProgramFolder supplies the folder that UserFolder starts from and that
// relative stored paths are resolved against, and SetDefaultSettings must precede
// ReadStoredSettings or it would overwrite the stored values.
void TForm1::FormCreate(TObject*) {
    DrillErrors = 0;
    // Right-justifying a menu bar item also moves the items after it, so N5 goes to the right end
    // together with N3.
    N3->RightJustify();
    // The same range is written in the constructor and checked as RadioButton2 in Form12; change
    // the starting range in all of these and in SetDefaultRange together.
    StaticText18->SetCaption("0-20");
    StaticText6->SetCaption("");
    InitProgramFolder();
    UserFolder = ProgramFolder;
    ResetMainLabels();
    SetLoggedOutMenus();
    N9->SetEnabled(true);
    // SetLoggedOutMenus does not touch N10, so it is turned off separately.
    N10->SetEnabled(false);
    // Seeds Random; without it each start would draw the same series of examples.
    Randomize();
    SetDefaultSettings();
    ReadStoredSettings();
    SetDefaultRange();
    RemoveProfileLeftovers();  // before the conversion, whose failure ends start-up
    ConvertOldTables();
}

// Leaves N10 as it is: FormCreate and ShowLoggedOut turn it off themselves.
void SetLoggedOutMenus() {
    Form1->ADM1->SetEnabled(false);
    Form1->ADM2->SetEnabled(false);
    Form1->N7->SetEnabled(false);
    Form1->N8->SetEnabled(false);
    Form1->N9->SetEnabled(true);
}

// CurrentNick must already be set, since it is copied to the label here. N7 stays off because the
// administrator does not drill; N7Click refuses ADM as well.
void SetAdminMenus() {
    Form1->ADM1->SetEnabled(true);
    Form1->ADM2->SetEnabled(true);
    Form1->N8->SetEnabled(true);
    Form1->N7->SetEnabled(false);
    Form1->N9->SetEnabled(false);
    Form1->N10->SetEnabled(false);
    Form1->StaticText15->SetCaption(CurrentNick);
    // A fixed text stands in for the full name, so CurrentProfile is not consulted for the
    // administrator.
    Form1->StaticText13->SetCaption("Главенников Админ Конфигурович");
}

// Needs CurrentNick and CurrentProfile already set for the new login. ADM1 and ADM2 keep their
// state; SetLoggedOutMenus is what turns them off.
void SetUserMenus() {
    Form1->N7->SetEnabled(true);
    Form1->N8->SetEnabled(true);
    Form1->N9->SetEnabled(true);
    Form1->N10->SetEnabled(true);
    Form1->StaticText15->SetCaption(CurrentNick);
    // More than display: FillNewRecordsEntry reads the full name for the records table back from
    // this label.
    Form1->StaticText13->SetCaption(CurrentProfile.FullName.Get());
}

// Changes the screen only; CurrentNick and CurrentProfile are not assigned here, so the caller has
// to end the login itself.
void ShowLoggedOut() {
    SetLoggedOutMenus();
    Form1->N10->SetEnabled(false);
    Form1->StaticText15->SetCaption("");
    Form1->StaticText13->SetCaption("");
    for (TForm* form : std::initializer_list<TForm*>{Form5, Form8, Form9, Form10}) form->Hide();
    EmptyPasswordBoxes();
}

bool AdminStillLoggedIn() {
    if (AdminLoggedIn()) return true;
    ShowMessage("Эта команда только для администратора (ADM)");
    return false;
}

TNotifyEvent AdminCommand(TNotifyEvent handler) {
    // The wrapper owns the handler and checks the login at every click, not when it is bound: a
    // window can stay open while the login changes.
    return [handler = std::move(handler)](TObject* sender) {
        if (AdminStillLoggedIn()) handler(sender);
    };
}

// True means refused, so callers return on true. An empty CurrentNick is the mark of nobody being
// logged in.
bool RefusedWithoutLogin() {
    if (!CurrentNick.empty()) return false;
    ShowMessage("Необходимо зайти с каким-нибудь именем (создайте пользователя)");
    return true;
}

// The caller words the message for a file that does not open; damage has one fixed message naming
// the nick. Use the profile only after a true result.
bool ReadProfileOrSay(const AnsiString& nick, UserProfile& profile, const AnsiString& notOpened) {
    switch (ReadProfile(nick, profile)) {
        case ProfileRead::NotOpened:
            ShowMessage(notOpened);
            return false;
        case ProfileRead::Damaged:
            ShowMessage("Профиль пользователя «" + nick + "» повреждён");
            return false;
        case ProfileRead::Read:
            break;
    }
    return true;
}

bool WriteProfileOrSay(const AnsiString& nick, const UserProfile& profile, const AnsiString& notCreated,
                       const AnsiString& notWritten) {
    try {
        WriteProfile(nick, profile);
    } catch (const EProfileWriteError& error) {
        // RecordUnwritten tells the two failures apart: true when the record could not be written,
        // false when the file could not be created. Other exceptions pass through to the caller.
        ShowMessage(error.RecordUnwritten ? notWritten : notCreated);
        return false;
    }
    return true;
}

// On failure CurrentProfile keeps its values in memory, so totals already added are not undone and
// go out with the next save that succeeds.
bool SaveCurrentProfile() {
    return WriteProfileOrSay(CurrentNick, CurrentProfile, "Ошибка записи 2   :-(", "Ошибка записи 1   :-(");
}

// Stops at the first field that fails, so the user gets one message at a time. Call it before the
// typed texts are used.
bool TypedTextRefused(std::initializer_list<TypedField> fields) {
    for (const TypedField& field : fields) {
        // The wide text is tested because a text already converted to Windows-1251 no longer shows
        // which characters were replaced.
        if (!FitsWindows1251(field.box->WideText())) {
            ShowMessage(AnsiString("В поле «") + field.name + "» есть символы, которых нет в кодировке Windows-1251");
            return true;
        }
    }
    return false;
}

// Also clears the nick and the full name, so it has to run before the labels of a login are set,
// not after. StaticText6 and StaticText18 are not reset here; FormCreate sets them.
void ResetMainLabels() {
    Form1->StaticText8->SetCaption("0");
    Form1->StaticText13->SetCaption("");
    Form1->StaticText1->SetCaption("?");
    Form1->StaticText4->SetCaption("0");
    Form1->StaticText11->SetCaption("-");
    Form1->StaticText15->SetCaption("");
    Form1->Edit1->SetText("");
}
