// The drill in the main window: its start and the example it shows.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/driver.h"

namespace ui {

// Asks for a drill with the goal through "Тренировка", types the goal into the
// goal box and accepts the start's message; returns once the first example stands.
void StartDrill(const TrainerProcess& trainer, HWND mainWindow, const AnsiString& goal, DWORD timeoutMs = kWaitMs);

// The result of the example that the label shows, such as 17-5; throws
// DriverError for a text that is no sum or difference.
int32_t ShownResult(HWND exampleLabel);

}  // namespace ui
