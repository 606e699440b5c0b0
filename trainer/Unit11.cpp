#include "trainer/Unit11.h"

TForm11* Form11 = nullptr;

TForm11::TForm11() : TForm("Form11", "Таблица рекордов", {0, 0, 900, 500}, TBorderStyle::Dialog) {}
