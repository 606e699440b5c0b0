// The statistics window: one user's running totals.
#pragma once

#include "trainer/RecordTypes.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm8 : public TForm {
public:
    TForm8();

    TStaticText* StaticText1;
    TStaticText* StaticText2;
    TStaticText* StaticText3;
    TStaticText* StaticText4;
    TStaticText* StaticText5;
    TStaticText* StaticText6;
    TStaticText* StaticText7;
    TStaticText* StaticText8;
    TStaticText* StaticText9;
    TStaticText* StaticText10;
};

extern TForm8* Form8;

// The nick whose statistics ShowStatistics shows; the caller sets it.
extern AnsiString StatisticsNick;
// The profile record ShowStatistics reads.
extern UserProfile StatisticsProfile;

// Reads the profile of StatisticsNick, fills the window and shows it; an
// empty nick ends the program.
void ShowStatistics();

// Points per minute with one decimal, halfway away from zero, padded on the
// left with blanks to 5 characters: 3 points in 80 seconds give "  2.3".
AnsiString SpeedText(int32_t score, int32_t seconds);
