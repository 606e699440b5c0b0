// The statistics window: one user's running totals.
#pragma once

#include "trainer/RecordTypes.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm8 : public TForm {
public:
    TForm8();

    // Five rows, each a caption and its value.
    TStaticText* StaticText1;   // caption "Общее количество очков"
    TStaticText* StaticText2;   // the total score
    TStaticText* StaticText3;   // caption "Общее время"
    TStaticText* StaticText4;   // the total time, hours:minutes:seconds
    TStaticText* StaticText5;   // caption "Скорость (очков в минуту)"
    TStaticText* StaticText6;   // points per minute over the totals
    TStaticText* StaticText7;   // caption "Ник"
    TStaticText* StaticText8;   // the nick shown
    TStaticText* StaticText9;   // caption "ФИО"
    TStaticText* StaticText10;  // the full name shown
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
