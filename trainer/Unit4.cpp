#include "trainer/Unit4.h"

TForm4* Form4 = nullptr;

TForm4::TForm4() : TForm("Form4", "Login", {0, 0, 300, 180}, TBorderStyle::Dialog) {}
