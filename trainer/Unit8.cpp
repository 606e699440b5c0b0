#include "trainer/Unit8.h"

TForm8* Form8 = nullptr;

TForm8::TForm8() : TForm("Form8", "Статистика", {0, 0, 400, 250}, TBorderStyle::Dialog) {}
