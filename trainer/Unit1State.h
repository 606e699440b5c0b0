// The trainer's shared state and the drill state: Unit1's variables, which
// every window reads and writes, and the values start-up gives them. No window
// here, so that the storage of profiles and records tables can use it alone.
#pragma once

#include <cstdint>

#include "trainer/RecordTypes.h"
#include "vcl/sysutils.h"

// Shared state of the trainer.
extern AnsiString UserFolder;  // a full path with one trailing backslash
extern AnsiString CurrentNick;
extern UserProfile CurrentProfile;
extern int32_t BonusStreak;
extern int32_t PenaltyStreak;
extern int32_t BonusPoints;
extern int32_t PenaltyPoints;
extern bool NoSound;
// The effective sound switch: on with NoSound or without a wave output
// device. Asking waits for the device probe, once.
bool SoundMuted();
extern int32_t RangeBound;
extern AnsiString RangeText;

// Drill state.
extern int32_t DrillSeconds;
extern int32_t DrillGoal;
extern int32_t DrillScore;
extern int32_t DrillErrors;
extern bool DrillFinished;
extern int32_t RightStreak;
extern int32_t WrongStreak;
extern bool AnswerAccepted;
extern bool MustCorrect;
extern bool PauseRequested;
extern int32_t Operand1;
extern int32_t Operand2;
extern bool IsAddition;
extern RecordsEntry NewRecordsEntry;

// The default scoring (5, 2, 2, 2) and sounds allowed; stores nothing.
void SetDefaultSettings();
// The number range of start-up, 0-20.
void SetDefaultRange();
// Forgets the login in memory: no nick; in the profile no digest, no full
// name and no totals, its other bytes left.
void ClearLogin();
// The shared state and the drill state as start-up leaves them when nothing
// is stored: the user files in the given folder, nobody logged in, the
// default settings and range, no drill.
void SetStartState(const AnsiString& userFolder);
