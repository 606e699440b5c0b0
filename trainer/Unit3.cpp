/*
 * Builds the about box: a picture with two red, bold lines of credits below it.
 */
#include "trainer/Unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : TForm("Form3", "О программе Таллен v2.6 — команда Quorvin", {0, 0, 694, 524}) {
    const TLook credits{.FontHeight = 14, .Bold = true, .Color = clRed};
    Image1      = new TImage(this, "Image1", {14, 10, 657, 433});
    StaticText1 = new TStaticText(this, "StaticText1", {14, 450, 657, 18},
                                  "Таллен v2.6 — тренажёр устного счёта для школьников", credits);
    StaticText2 = new TStaticText(this, "StaticText2", {14, 470, 657, 18}, "Авторы: команда Quorvin", credits);

    // The picture is passed as a function that loads the JPEG resource, not as a loaded image.
    Image1->SetPicture([] { return LoadJpegResource(L"ABOUTPICTURE"); });
}
