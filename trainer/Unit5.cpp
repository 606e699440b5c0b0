#include "trainer/Unit5.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() : TForm("Form5", "Установки ADM", {0, 0, 520, 330}, TBorderStyle::Dialog) {}
