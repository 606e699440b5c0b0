// The main window, the trainer's shared state and start-up.
#pragma once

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

private:
    void CreateMenu();
};

extern TForm1* Form1;

// Shared state of the trainer.
extern AnsiString UserFolder;
extern AnsiString CurrentNick;
extern UserProfile CurrentProfile;
extern int32_t BonusStreak;
extern int32_t PenaltyStreak;
extern int32_t BonusPoints;
extern int32_t PenaltyPoints;
extern bool NoSound;
extern bool SoundMuted;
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

// HKEY_LOCAL_MACHINE key of the stored settings.
extern const char SettingsKey[];

void SetDefaultSettings();
void SetLoggedOutMenus();
void SetAdminMenus();
void SetUserMenus();
void ClearLogin();
void ResetMainLabels();
// Rewrites one older table of the folder (ending in a backslash) in the current form.
void ConvertOldRecords(const AnsiString& folder, const AnsiString& fileName);
