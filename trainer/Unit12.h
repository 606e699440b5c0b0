// The number range window.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm12 : public TForm {
public:
    TForm12();

    TStaticText* StaticText1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TRadioButton* RadioButton4;
    TButton* Button1;

    void Button1Click(TObject* sender);
};

extern TForm12* Form12;
