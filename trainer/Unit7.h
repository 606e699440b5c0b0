#pragma once

#include "vcl/forms.h"

class TForm7 : public TForm {
public:
    TForm7();
};

extern TForm7* Form7;
