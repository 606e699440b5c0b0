#include "trainer/Unit9.h"

TForm9* Form9 = nullptr;

TForm9::TForm9() : TForm("Form9", "Сервис АДМ", {0, 0, 500, 300}, TBorderStyle::Dialog) {}
