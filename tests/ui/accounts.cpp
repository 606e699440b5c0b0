/*
 * Works the account windows from outside, by menu command, box text and button click, then waits
 * for the window or message that follows. LogIn is SubmitLogin plus the wait for success. The
 * profile functions bypass the windows: they load the whole file and copy two numbers at fixed
 * offsets, after checking its size.
 */
#include "ui/accounts.h"

#include <cstring>

namespace ui {

const char kLoginCaption[] = "Login";

namespace {

// The totals are the last eight bytes of a profile: 460 + 4 = 464, and 464 + 4 = 468, which is
// kProfileSize.
constexpr size_t kTotalSecondsAt = 460;
constexpr size_t kTotalScoreAt   = 464;

// Keeps the fixed-offset copies below inside the buffer; a shorter or longer file throws.
void ThrowUnlessSize(const AnsiString& profileFile, const AnsiString& bytes) {
    if (static_cast<long long>(bytes.size()) != kProfileSize)
        throw DriverError(profileFile + " is " + IntToStr(bytes.size()) + " bytes long");
}

}  // namespace

void CreatePupil(const TrainerProcess& trainer, HWND mainWindow, const Pupil& pupil) {
    InvokeMenuItem(mainWindow, "N9");
    HWND form = trainer.WaitForWindow("Новый пользователь");
    SetText(Control(form, "Edit1"), pupil.nick);
    SetText(Control(form, "Edit3"), pupil.password);
    SetText(Control(form, "Edit4"), pupil.password);
    SetText(Control(form, "Edit2"), pupil.fullName);
    ClickButton(Control(form, "Button1"));
    trainer.AcceptMessageBox("Пользователь создан");
    trainer.WaitUntilHidden(form);
}

HWND SubmitLogin(const TrainerProcess& trainer, HWND mainWindow, const AnsiString& nick, const AnsiString& password) {
    InvokeMenuItem(mainWindow, "N6");
    HWND form = trainer.WaitForWindow(kLoginCaption);
    SetText(Control(form, "ComboBox1"), nick);
    SetText(Control(form, "Edit1"), password);
    ClickButton(Control(form, "Button1"));
    // Returned before the outcome is known, since a refused login leaves this window open.
    return form;
}

void LogIn(const TrainerProcess& trainer, HWND mainWindow, const AnsiString& nick, const AnsiString& password) {
    trainer.WaitUntilHidden(SubmitLogin(trainer, mainWindow, nick, password));
}

ProfileTotals ReadProfileTotals(const AnsiString& profileFile) {
    const AnsiString bytes = ReadWholeFile(profileFile);
    ThrowUnlessSize(profileFile, bytes);
    ProfileTotals totals;
    std::memcpy(&totals.seconds, bytes.data() + kTotalSecondsAt, 4);
    std::memcpy(&totals.score, bytes.data() + kTotalScoreAt, 4);
    return totals;
}

void WriteProfileTotals(const AnsiString& profileFile, const ProfileTotals& totals) {
    // Starts from the present contents so that the first 460 bytes go back unchanged.
    AnsiString bytes = ReadWholeFile(profileFile);
    ThrowUnlessSize(profileFile, bytes);
    std::memcpy(bytes.data() + kTotalSecondsAt, &totals.seconds, 4);
    std::memcpy(bytes.data() + kTotalScoreAt, &totals.score, 4);
    WriteWholeFile(profileFile, bytes);
}

}  // namespace ui
