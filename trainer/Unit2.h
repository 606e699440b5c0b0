#pragma once

#include "vcl/forms.h"

class TForm2 : public TForm {
public:
    TForm2();
};

extern TForm2* Form2;
