// The trainer program.
#include "trainer/TrainerWindows.h"
#include "vcl/forms.h"

namespace {

void TrainerMain() {
    Application->Initialize();
    CreateTrainerWindows();
    Application->Run();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    TrainerMain();
    return 0;
}
