// The administrator's settings window.
#pragma once

#include "vcl/buttons.h"
#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm5 : public TForm {
public:
    TForm5();

    // The scoring, each number with its label and its spin buttons.
    TStaticText* StaticText3;  // label of the bonus streak
    TEdit* Edit2;              // BonusStreak: right answers in a row that earn the bonus
    TUpDown* UpDown2;          // spins Edit2
    TStaticText* StaticText4;  // label of the bonus points
    TEdit* Edit4;              // BonusPoints: points of the bonus
    TUpDown* UpDown4;          // spins Edit4
    TStaticText* StaticText5;  // label of the penalty streak
    TEdit* Edit3;              // PenaltyStreak: wrong answers in a row that draw the penalty
    TUpDown* UpDown3;          // spins Edit3
    TStaticText* StaticText6;  // label of the penalty points
    TEdit* Edit5;              // PenaltyPoints: points the penalty takes
    TUpDown* UpDown5;          // spins Edit5

    TStaticText* StaticText7;    // label of the user folder
    TEdit* Edit8;                // the user folder, for the next start
    TSpeedButton* SpeedButton1;  // picks the user folder in the folder dialog
    TCheckBox* CheckBox2;        // NoSound: "Не проигрывать звуки"

    TButton* Button3;  // starts the registrar, which has the trainer run with administrator rights
    TButton* Button2;  // "Выставить по умолчанию": the default scoring and sound, at once
    TButton* Button1;  // "Сохранить": stores the settings and ends the program

    void UpDown2Click(TObject* sender, TUDBtnType button);
    void UpDown3Click(TObject* sender, TUDBtnType button);
    void UpDown4Click(TObject* sender, TUDBtnType button);
    void UpDown5Click(TObject* sender, TUDBtnType button);
    void Edit2Change(TObject* sender);
    void Edit3Change(TObject* sender);
    void Edit4Change(TObject* sender);
    void Edit5Change(TObject* sender);
    void Button2Click(TObject* sender);
    void SpeedButton1Click(TObject* sender);
    void Button1Click(TObject* sender);
    void Button3Click(TObject* sender);

private:
    void BindHandlers();
};

extern TForm5* Form5;

// Fills the window from the settings in memory.
void LoadAdmSettings();
void ShowBadSettingsMessage();
