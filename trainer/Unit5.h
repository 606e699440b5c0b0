// The administrator's settings window.
#pragma once

#include "vcl/buttons.h"
#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm5 : public TForm {
public:
    TForm5();

    TStaticText* StaticText3;
    TEdit* Edit2;
    TUpDown* UpDown2;
    TStaticText* StaticText4;
    TEdit* Edit4;
    TUpDown* UpDown4;
    TStaticText* StaticText5;
    TEdit* Edit3;
    TUpDown* UpDown3;
    TStaticText* StaticText6;
    TEdit* Edit5;
    TUpDown* UpDown5;
    TStaticText* StaticText7;
    TEdit* Edit8;
    TSpeedButton* SpeedButton1;
    TCheckBox* CheckBox2;
    TButton* Button3;
    TButton* Button2;
    TButton* Button1;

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
