#include "trainer/Unit12.h"

TForm12* Form12 = nullptr;

TForm12::TForm12() : TForm("Form12", "В каком промежутке будем упражнятся?", {0, 0, 480, 300}, TBorderStyle::Dialog) {}
