#pragma once

#include "vcl/forms.h"

class TForm8 : public TForm {
public:
    TForm8();
};

extern TForm8* Form8;
