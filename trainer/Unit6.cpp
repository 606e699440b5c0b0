#include "trainer/Unit6.h"

TForm6* Form6 = nullptr;

TForm6::TForm6() : TForm("Form6", "Новый пользователь", {0, 0, 400, 250}, TBorderStyle::Dialog) {}
