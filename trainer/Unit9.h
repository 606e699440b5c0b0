#pragma once

#include "vcl/forms.h"

class TForm9 : public TForm {
public:
    TForm9();
};

extern TForm9* Form9;
