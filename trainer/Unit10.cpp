#include "trainer/Unit10.h"

TForm10* Form10 = nullptr;

TForm10::TForm10() : TForm("Form10", "Сводная таблица результатов", {0, 0, 680, 400}) {}
