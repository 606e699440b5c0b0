#pragma once

#include "vcl/forms.h"

class TForm11 : public TForm {
public:
    TForm11();
};

extern TForm11* Form11;
