#include "trainer/Unit7.h"

TForm7* Form7 = nullptr;

TForm7::TForm7() : TForm("Form7", "Изменение пароля", {0, 0, 360, 210}, TBorderStyle::Dialog) {}
