// The about box.
#pragma once

#include "vcl/forms.h"
#include "vcl/image.h"
#include "vcl/stdctrls.h"

class TForm3 : public TForm {
public:
    TForm3();

    TImage* Image1;
    TStaticText* StaticText1;
    TStaticText* StaticText2;
};

extern TForm3* Form3;
