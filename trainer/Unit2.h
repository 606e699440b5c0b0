// The hidden sound window: every sound of the trainer plays through its player.
#pragma once

#include "vcl/forms.h"
#include "vcl/mplayer.h"

class TForm2 : public TForm {
public:
    TForm2();

    TMediaPlayer* MediaPlayer1;  // plays each sound; a new one ends the one still playing
};

extern TForm2* Form2;
