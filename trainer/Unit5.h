#pragma once

#include "vcl/forms.h"

class TForm5 : public TForm {
public:
    TForm5();
};

extern TForm5* Form5;
