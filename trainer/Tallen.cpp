// The trainer program.
#include "trainer/TrainerWindows.h"
#include "trainer/Unit1.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace {

// Loading the sound driver for the device probe takes a while and a good deal
// of memory: the sound is made ready a moment after the main window has been
// drawn, long before a pupil can have logged in and answered.
constexpr UINT kSoundSetUpDelayMs = 250;

void TrainerMain() {
    Application->Initialize();
    CreateTrainerWindows();
    TTimer soundSetUp("SoundSetUp", kSoundSetUpDelayMs, true);
    soundSetUp.OnTimer = [&soundSetUp](TObject*) {
        soundSetUp.SetEnabled(false);
        PrepareDrillSound();
    };
    Application->Run();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    TrainerMain();
    return 0;
}
