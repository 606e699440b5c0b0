// The main window, the trainer's shared state and start-up.
#pragma once

#include <initializer_list>
#include <optional>

#include "trainer/RecordTypes.h"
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
// Nobody logged in on screen: the menus as at start, no nick and no name, the
// administrator's windows hidden and the change-password boxes empty.
void ShowLoggedOut();
bool AdminLoggedIn();
// A command of the administrator's windows: the handler runs only while ADM
// is logged in; anyone else is told so.
TNotifyEvent AdminCommand(TNotifyEvent handler);

// Profiles and passwords.
// HKEY_LOCAL_MACHINE key of the administrator's password digest ("MyPass").
extern const char AdminPasswordKey[];
// UserFolder + nick + ".vorkel".
AnsiString ProfileFile(const AnsiString& nick);
// The nick's profile file as it is named on disk, letter case included; as
// ProfileFile gives it when there is none (a nick with wildcards matches no other file).
AnsiString ProfileFileOnDisk(const AnsiString& nick);
// True for a nick that names a device (CON, NUL, COM1...), which never becomes a file.
bool NickNamesDevice(const AnsiString& nick);
// The stored form of a password: the MD5 digest of the upper-cased password as
// four signed 32-bit integers in decimal, run together.
AnsiString PasswordDigestText(const AnsiString& password);
bool PasswordAccepted(const AnsiString& storedDigest, const AnsiString& typedPassword);

enum class ProfileRead { Read, NotOpened, Damaged };
// Reads the first record of the nick's profile into the buffer, which stays as
// it was unless the read succeeds. A file shorter than one record, or one that
// cannot be read, is damaged.
ProfileRead ReadProfile(const AnsiString& nick, UserProfile& profile);
// ReadProfile that shows notOpened, or that the profile is damaged; true when read.
bool ReadProfileOrSay(const AnsiString& nick, UserProfile& profile, const AnsiString& notOpened);

enum class ProfileWrite { Written, NotCreated, NotWritten };
// Writes the profile into a work file beside it and then puts that in the
// file's place under the name the file has on disk, so that a failed write
// keeps the previous profile; error receives the code of a failed write.
ProfileWrite WriteProfile(const AnsiString& nick, const UserProfile& profile, int& error);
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

// Records tables.
// The table of the current range: UserFolder + RangeText + "record.config".
AnsiString RecordsFile();
// Its rewrite copy: UserFolder + RangeText + "record.new".
AnsiString RecordsNewFile();
// Hundredths of a second per point, the fraction dropped; score is 1 or more.
int32_t TimePerPoint(int32_t seconds, int32_t score);
// "dd-mm-yyyy hh:mm:ss" of a local time.
AnsiString EndTimeText(const SYSTEMTIME& time);
// A records table that could not be written or deleted; the message names
// the table and the reason, and every entry stored before stays.
class ERecordsTableError : public Exception {
    using Exception::Exception;
};
// How long a writer waits for another one's lock on a table.
constexpr uint32_t kRecordsLockWaitMs = 5000;
// Adds the entry at the end of the current range's table, replacing the table
// in one step under the table's lock; throws ERecordsTableError.
void AppendRecordsEntry(const RecordsEntry& entry);
// Whether the append may make the rewrite copy a second name (hard link) of
// the table's file; off, it takes the way of folders that know no such names.
extern bool RecordsCopyMayBeLinked;
// Deletes the current range's table under its lock; throws ERecordsTableError
// when a table is left.
void ResetRecordsTable();

// Rewrites one older table of the folder (ending in a backslash) in the current
// form, after the entries of a current table of that stem; its entries are
// merged once, also when the older table cannot be removed.
void ConvertOldRecords(const AnsiString& folder, const AnsiString& fileName);
