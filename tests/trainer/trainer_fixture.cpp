/*
 * Creates the trainer's windows once for the whole run and resets the state they share before each
 * test. The tests therefore work on the same forms, one after another. The registry keys are
 * cleared before the windows are created, around each test and at the end.
 */
#include "trainer_fixture.h"

#include "trainer/TrainerWindows.h"
#include "vcl/files.h"
#include "vcl/registry.h"

namespace {

class TrainerWindows : public ::testing::Environment {
public:
    void SetUp() override {
        ClearTrainerKeys();
        Application->Initialize();
        CreateTrainerWindows();
        ASSERT_NE(nullptr, Form1->Handle()) << "windows cannot be created: is DISPLAY set?";
        Form1->Show();
    }
    void TearDown() override { ClearTrainerKeys(); }
};

// Registered while the globals are initialised, before any test runs. Googletest owns the object
// and deletes it.
const auto* const windows = ::testing::AddGlobalTestEnvironment(new TrainerWindows);

}  // namespace

void TrainerUnitsTest::SetUp() {
    // Cleared here as well as in TearDown, so a test does not depend on how the one before it
    // ended.
    ClearTrainerKeys();
    SetStartState(folder_.Path());
    FileWaitMs = kTestFileWaitMs;
    SetLoggedOutMenus();
    Form1->N10->SetEnabled(false);
    ResetMainLabels();
    // Handles the messages still waiting, so they do not arrive in the middle of the test.
    Application->ProcessMessages();
}

void TrainerUnitsTest::TearDown() {
    Application->ProcessMessages();
    ClearTrainerKeys();
}
