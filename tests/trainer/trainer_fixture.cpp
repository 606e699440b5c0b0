#include "trainer_fixture.h"

#include "trainer/TrainerWindows.h"
#include "vcl/files.h"
#include "vcl/registry.h"

namespace {

class TrainerWindows : public ::testing::Environment {
public:
    void SetUp() override {
        ClearTrainerRegistry();
        Application->Initialize();
        CreateTrainerWindows();
        ASSERT_NE(nullptr, Form1->Handle()) << "windows cannot be created: is DISPLAY set?";
        Form1->Show();
    }
    void TearDown() override { ClearTrainerRegistry(); }
};

const auto* const windows = ::testing::AddGlobalTestEnvironment(new TrainerWindows);

}  // namespace

void ClearTrainerRegistry() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Quorvin\\Tallen");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Quorvin\\Vorkel");
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Quorvin\\Tallen");
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Quorvin\\Vorkel");
}

void ResetTrainerState(const AnsiString& userFolder) {
    UserFolder = userFolder;
    CurrentNick.clear();
    CurrentProfile = {};
    SetDefaultSettings();
    RangeBound = 20;
    RangeText  = "20";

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

void TrainerUnitsTest::SetUp() {
    ClearTrainerRegistry();
    ResetTrainerState(folder_.Path());
    FileWaitMs = kTestFileWaitMs;
    SetLoggedOutMenus();
    Form1->N10->SetEnabled(false);
    ResetMainLabels();
    Application->ProcessMessages();
}

void TrainerUnitsTest::TearDown() {
    Application->ProcessMessages();
    ClearTrainerRegistry();
}
