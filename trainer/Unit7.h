// The change-password window.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm7 : public TForm {
public:
    TForm7();

    TStaticText* StaticText1;
    TEdit* Edit1;
    TStaticText* StaticText2;
    TEdit* Edit2;
    TStaticText* StaticText3;
    TEdit* Edit3;
    TButton* Button1;

    void Button1Click(TObject* sender);
    void Edit3KeyPress(TObject* sender, char& key);
};

extern TForm7* Form7;
