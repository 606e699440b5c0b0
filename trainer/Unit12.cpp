/*
 * Lets the user pick the number range and stores it in RangeText and RangeBound, which the drill
 * and the records table use. The choice takes effect only on OK, which also updates the main
 * window's label.
 */
#include "trainer/Unit12.h"

#include "trainer/Unit1.h"

TForm12* Form12 = nullptr;

TForm12::TForm12() : TForm("Form12", "В каком промежутке будем упражнятся?", {0, 0, 480, 300}, TBorderStyle::Dialog) {
    StaticText1  = new TStaticText(this, "StaticText1", {16, 20, 434, 22},
                                   "Укажите в каком промежутке чисел будем упражнятся", {14});
    RadioButton1 = new TRadioButton(this, "RadioButton1", {64, 60, 120, 24}, "0-9", {14});
    RadioButton2 = new TRadioButton(this, "RadioButton2", {64, 92, 120, 24}, "0-20", {14});
    RadioButton3 = new TRadioButton(this, "RadioButton3", {64, 124, 120, 24}, "0-99", {14});
    RadioButton4 = new TRadioButton(this, "RadioButton4", {64, 156, 120, 24}, "0-999", {14});
    Button1      = new TButton(this, "Button1", {183, 206, 100, 32}, "OK");

    // This client width centres Button1: (466 - 100) / 2 = 183.
    SetClientSize(466, 261);
    // Matches the "0-20" that the main window shows at start.
    RadioButton2->SetChecked(true);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

void TForm12::Button1Click(TObject*) {
    struct Choice {
        TRadioButton* Button;
        const char* Text;
        int32_t Bound;
    };
    const Choice choices[] = {{RadioButton1, "9", 9}, {RadioButton2, "20", 20}, {RadioButton3, "99", 99}};
    // The widest range is set first and replaced when another button is checked, so RadioButton4
    // needs no entry in choices. Text and bound must change together.
    RangeText              = "999";
    RangeBound             = 999;
    for (const Choice& choice : choices)
        if (choice.Button->Checked()) {
            RangeText  = choice.Text;
            RangeBound = choice.Bound;
            break;
        }
    Hide();
    Form1->StaticText18->SetCaption("0-" + RangeText);
}
