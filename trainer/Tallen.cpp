// The trainer program.
#include "trainer/TrainerWindows.h"
#include "util/mysys.h"
#include "vcl/forms.h"

namespace {

void TrainerMain() {
    Application->Initialize();
    CreateTrainerWindows();
    // Loading the sound driver waits until the main window has been drawn.
    Application->OnIdle = [](TObject*) { StartSoundDeviceProbe(); };
    Application->Run();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    TrainerMain();
    return 0;
}
