#pragma once

#include "vcl/forms.h"

class TForm10 : public TForm {
public:
    TForm10();
};

extern TForm10* Form10;
