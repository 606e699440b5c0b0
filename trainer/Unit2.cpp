/*
 * Builds the hidden form around the trainer's one media player.
 */
#include "trainer/Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : TForm("Form2", "Form2", {0, 0, 200, 100}) {
    MediaPlayer1 = Own(new TMediaPlayer(this, "MediaPlayer1"));
}
