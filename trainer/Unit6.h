#pragma once

#include "vcl/forms.h"

class TForm6 : public TForm {
public:
    TForm6();
};

extern TForm6* Form6;
