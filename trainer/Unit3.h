#pragma once

#include "vcl/forms.h"

class TForm3 : public TForm {
public:
    TForm3();
};

extern TForm3* Form3;
