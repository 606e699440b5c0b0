// The number range window.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm12 : public TForm {
public:
    TForm12();

    TStaticText* StaticText1;    // the question
    TRadioButton* RadioButton1;  // range 0-9
    TRadioButton* RadioButton2;  // range 0-20, checked at start
    TRadioButton* RadioButton3;  // range 0-99
    TRadioButton* RadioButton4;  // range 0-999
    TButton* Button1;            // "OK": applies the range checked

    void Button1Click(TObject* sender);
};

extern TForm12* Form12;
