/*
 * Holds the variables that the trainer's windows share and sets them to their starting values.
 * They are zero or empty until SetStartState has run, which fills in the user folder, the default
 * scoring and range, and an empty login and drill.
 */
#include "trainer/Unit1State.h"

#include "util/mysys.h"

AnsiString UserFolder;
AnsiString CurrentNick;
UserProfile CurrentProfile{};
int32_t BonusStreak   = 0;
int32_t PenaltyStreak = 0;
int32_t BonusPoints   = 0;
int32_t PenaltyPoints = 0;
bool NoSound          = false;
int32_t RangeBound    = 0;
AnsiString RangeText;

int32_t DrillSeconds = 0;
int32_t DrillGoal    = 0;
int32_t DrillScore   = 0;
int32_t DrillErrors  = 0;
bool DrillFinished   = false;
int32_t RightStreak  = 0;
int32_t WrongStreak  = 0;
bool AnswerAccepted  = false;
bool MustCorrect     = false;
bool PauseRequested  = false;
int32_t Operand1     = 0;
int32_t Operand2     = 0;
bool IsAddition      = false;
RecordsEntry NewRecordsEntry{};

// With NoSound set the device is not asked for, so a muted trainer does not wait for the probe.
bool SoundMuted() { return NoSound || !SoundDevicePresent(); }

void SetDefaultSettings() {
    BonusStreak   = 5;
    PenaltyStreak = 2;
    BonusPoints   = 2;
    PenaltyPoints = 2;
    NoSound       = false;
}

// RangeText must name the same range as RangeBound, since the records table's file name is built
// from it.
void SetDefaultRange() {
    RangeBound = 20;
    RangeText  = "20";
}

void ClearLogin() {
    CurrentNick.clear();
    CurrentProfile.Digest.length   = 0;
    CurrentProfile.FullName.length = 0;
    CurrentProfile.TotalSeconds    = 0;
    CurrentProfile.TotalScore      = 0;
}

namespace {

void ClearDrillState() {
    DrillSeconds    = 0;
    DrillGoal       = 0;
    DrillScore      = 0;
    DrillErrors     = 0;
    DrillFinished   = false;
    RightStreak     = 0;
    WrongStreak     = 0;
    AnswerAccepted  = false;
    MustCorrect     = false;
    PauseRequested  = false;
    Operand1        = 0;
    Operand2        = 0;
    IsAddition      = false;
    NewRecordsEntry = {};
}

}  // namespace

void SetStartState(const AnsiString& userFolder) {
    UserFolder = userFolder;
    CurrentNick.clear();
    // Zeroes the whole profile, unlike ClearLogin, which leaves its other bytes.
    CurrentProfile = {};
    SetDefaultSettings();
    SetDefaultRange();
    ClearDrillState();
}
