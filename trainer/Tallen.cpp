// The trainer program.
#include "trainer/TrainerWindows.h"
#include "util/mysys.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace {

// Loading the sound driver for the device probe takes a while and a good deal
// of memory; it happens once the started program has settled.
constexpr UINT kSoundProbeDelayMs = 1000;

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
