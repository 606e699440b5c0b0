/*
 * Shows a user's total score, time and speed with the nick and full name. The caller puts the nick
 * into StatisticsNick and then calls ShowStatistics, which reads that profile, fills the red value
 * column and shows the window.
 */
#include "trainer/Unit8.h"

#include <cstdlib>

#include "trainer/Unit1.h"
#include "vcl/dialogs.h"

TForm8* Form8 = nullptr;

AnsiString StatisticsNick;
// Separate from CurrentProfile, so looking at another user's totals leaves the login untouched.
UserProfile StatisticsProfile{};

namespace {

constexpr TLook kValue{.Color = clRed};
constexpr int kCaptionLeft  = 16;
constexpr int kCaptionWidth = 180;
constexpr int kValueLeft    = 204;
constexpr int kValueWidth   = 260;
constexpr int kRowHeight    = 16;

// Captions end at 196 and values begin at 204, so a row's two texts never overlap.
TBounds CaptionAt(int top) { return {kCaptionLeft, top, kCaptionWidth, kRowHeight}; }
TBounds ValueAt(int top) { return {kValueLeft, top, kValueWidth, kRowHeight}; }

}  // namespace

TForm8::TForm8() : TForm("Form8", "Статистика", {0, 0, 490, 200}, TBorderStyle::Dialog) {
    StaticText1  = new TStaticText(this, "StaticText1", CaptionAt(16), "Общее количество очков");
    StaticText2  = new TStaticText(this, "StaticText2", ValueAt(16), "", kValue);
    StaticText3  = new TStaticText(this, "StaticText3", CaptionAt(40), "Общее время");
    StaticText4  = new TStaticText(this, "StaticText4", ValueAt(40), "", kValue);
    StaticText5  = new TStaticText(this, "StaticText5", CaptionAt(64), "Скорость (очков в минуту)");
    StaticText6  = new TStaticText(this, "StaticText6", ValueAt(64), "", kValue);
    StaticText7  = new TStaticText(this, "StaticText7", CaptionAt(112), "Ник");
    StaticText8  = new TStaticText(this, "StaticText8", ValueAt(112), "", kValue);
    StaticText9  = new TStaticText(this, "StaticText9", CaptionAt(136), "ФИО");
    StaticText10 = new TStaticText(this, "StaticText10", ValueAt(136), "", kValue);
}

void ShowStatistics() {
    // An empty nick ends the program; a profile that cannot be read leaves the window as it was.
    if (StatisticsNick.empty()) HaltProgram();
    if (!ReadProfileOrSay(StatisticsNick, StatisticsProfile, "Error 11 :" + StatisticsNick)) return;
    const int32_t seconds = StatisticsProfile.TotalSeconds;
    const int32_t score   = StatisticsProfile.TotalScore;
    Form8->StaticText4->SetCaption(DurationText(seconds));
    Form8->StaticText6->SetCaption(SpeedText(score, seconds));
    Form8->StaticText8->SetCaption(StatisticsNick);
    Form8->StaticText10->SetCaption(StatisticsProfile.FullName.Get());
    Form8->StaticText2->SetCaption(IntToStr(score));
    Form8->Show();
}

AnsiString SpeedText(int32_t score, int32_t seconds) {
    // score / (seconds / 60) in tenths is score * 600 / seconds: rounded exactly
    // in whole numbers, so that a value halfway between two tenths goes up.
    int64_t tenths = 0;
    bool negative  = false;
    if (seconds != 0) {
        // Widened before multiplying, as a score above 3579139 times 600 would overflow 32 bits.
        const int64_t numerator   = int64_t{score} * 600;
        const int64_t denominator = seconds;
        negative                  = (numerator < 0) != (denominator < 0) && numerator != 0;
        const int64_t n = std::llabs(numerator), d = std::llabs(denominator);
        // Adding half the divisor rounds to the nearest tenth. A score of 1 in 48 seconds is 600 /
        // 48 = 12.5 tenths: (1200 + 48) / 96 gives 13, shown as 1.3. The sign is kept apart, so
        // negative values round by size in the same way.
        tenths = (2 * n + d) / (2 * d);
    }
    AnsiString text = negative ? "-" : "";
    text += IntToStr(tenths / 10) + "." + IntToStr(tenths % 10);
    // Pads on the left to five characters, so short speeds line up; zero seconds gives "  0.0"
    // without a division.
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    return text;
}
