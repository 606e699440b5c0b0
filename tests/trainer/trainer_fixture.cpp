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

void TrainerUnitsTest::SetUp() {
    ClearTrainerRegistry();
    SetStartState(folder_.Path());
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
