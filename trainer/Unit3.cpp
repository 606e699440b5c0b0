#include "trainer/Unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : TForm("Form3", "О программе", {0, 0, 694, 524}) {}
