#include "trainer_fixture.h"

#include "trainer/Unit10.h"
#include "trainer/Unit11.h"
#include "trainer/Unit12.h"
#include "trainer/Unit2.h"
#include "trainer/Unit3.h"
#include "trainer/Unit4.h"
#include "trainer/Unit5.h"
#include "trainer/Unit6.h"
#include "trainer/Unit7.h"
#include "trainer/Unit8.h"
#include "trainer/Unit9.h"
#include "vcl/registry.h"

namespace {

class TrainerWindows : public ::testing::Environment {
public:
    void SetUp() override {
        ClearTrainerRegistry();
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        Application->CreateForm(Form5);
        Application->CreateForm(Form6);
        Application->CreateForm(Form7);
        Application->CreateForm(Form8);
        Application->CreateForm(Form9);
        Application->CreateForm(Form10);
        Application->CreateForm(Form11);
        Application->CreateForm(Form12);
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

void TrainerTest::SetUp() {
    ClearTrainerRegistry();
    UserFolder = folder_.Path();
    ClearLogin();
    SetLoggedOutMenus();
    Form1->N10->SetEnabled(false);
    ResetMainLabels();
    Application->ProcessMessages();
}

void TrainerTest::TearDown() {
    Application->ProcessMessages();
    ClearTrainerRegistry();
}
