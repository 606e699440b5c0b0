// Steps through the trainer's account windows, and the files they leave.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/driver.h"

namespace ui {

extern const char kLoginCaption[];
constexpr long long kProfileSize = 468;

struct Pupil {
    AnsiString nick;
    AnsiString password;
    AnsiString fullName;
};

// Creates the pupil in the new-user window; expects "Пользователь создан" and the window gone.
void CreatePupil(const TrainerProcess& trainer, HWND mainWindow, const Pupil& pupil);
// Shows the login window, fills its boxes and presses "Войти"; returns the login window.
HWND SubmitLogin(const TrainerProcess& trainer, HWND mainWindow, const AnsiString& nick, const AnsiString& password);
// A login that must succeed: the login window goes.
void LogIn(const TrainerProcess& trainer, HWND mainWindow, const AnsiString& nick, const AnsiString& password);

// The running totals of a profile file.
struct ProfileTotals {
    int32_t seconds;
    int32_t score;
    bool operator==(const ProfileTotals&) const = default;
};

ProfileTotals ReadProfileTotals(const AnsiString& profileFile);
void WriteProfileTotals(const AnsiString& profileFile, const ProfileTotals& totals);

}  // namespace ui
