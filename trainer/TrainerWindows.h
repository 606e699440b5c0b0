#pragma once

// Creates the trainer's twelve windows, each once, in their fixed order: the
// main window first (its creation runs start-up), the login window after it.
void CreateTrainerWindows();
