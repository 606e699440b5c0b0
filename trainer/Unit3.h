// The about box.
#pragma once

#include "vcl/forms.h"
#include "vcl/image.h"
#include "vcl/stdctrls.h"

class TForm3 : public TForm {
public:
    TForm3();

    TImage* Image1;            // the picture over most of the window
    TStaticText* StaticText1;  // the program and what it is for, under the picture
    TStaticText* StaticText2;  // the authors, under the credits
};

extern TForm3* Form3;
