/*
 * Starts a drill through the main window's menu and its two message boxes, and works out the
 * result of an example from the label's text, throwing DriverError when either does not go as
 * expected.
 */
#include "ui/drill.h"

#include <optional>

#include "support/testsupport.h"

namespace ui {

namespace {

constexpr int kGoalEditId = 101;
const char kReady[]       = "Приготовились!   Удачи!";

}  // namespace

// The timeout applies to each of the three waits separately, so a slow start can take up to about
// three times timeoutMs.
void StartDrill(const TrainerProcess& trainer, HWND mainWindow, const AnsiString& goal, DWORD timeoutMs) {
    InvokeMenuItem(mainWindow, "N7");
    const MessageBoxView goalBox = trainer.WaitForMessageBox(timeoutMs);
    SetText(GetDlgItem(goalBox.window, kGoalEditId), goal);
    PressDialogButton(goalBox, IDOK);
    const MessageBoxView ready = trainer.WaitForMessageBox(timeoutMs);
    if (ready.text != kReady) throw DriverError("the box \"" + ready.text + "\" came instead of the drill's start");
    PressDialogButton(ready, IDOK);
    HWND example = Control(mainWindow, "StaticText1");
    // The label reads "?" while no drill runs, so any other text is taken as the first example.
    if (!WaitUntil([&] { return ReadText(example) != "?"; }, timeoutMs))
        throw DriverError("no example came after the goal " + goal);
}

int32_t ShownResult(HWND exampleLabel) {
    const AnsiString example            = ReadText(exampleLabel);
    const std::optional<int32_t> result = ExampleResult(example);
    if (!result) throw DriverError("the example \"" + example + "\" is no sum or difference");
    return *result;
}

}  // namespace ui
