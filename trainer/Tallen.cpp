// The trainer program.
#include "trainer/TrainerWindows.h"
#include "util/mysys.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace {

// Loading the sound driver for the device probe takes a while and a good deal
// of memory: it happens a moment after the main window has been drawn, long
// before a pupil can have logged in and answered.
constexpr UINT kSoundProbeDelayMs = 250;

void TrainerMain() {
    Application->Initialize();
    CreateTrainerWindows();
    TTimer soundProbe("SoundProbe", kSoundProbeDelayMs, true);
    soundProbe.OnTimer = [&soundProbe](TObject*) {
        soundProbe.SetEnabled(false);
        StartSoundDeviceProbe();
    };
    Application->Run();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    TrainerMain();
    return 0;
}
