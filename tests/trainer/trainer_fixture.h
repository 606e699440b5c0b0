// The trainer's windows, created once for the whole test program as the
// trainer creates them, and a fixture that gives each test a fresh user folder
// and the state start-up leaves, nobody logged in.
#pragma once

#include <gtest/gtest.h>

#include "support/msgboxcatcher.h"
#include "support/testsupport.h"
#include "trainer/Unit1.h"

// How long the code under test waits for a held file: a holder that never lets
// go is sat out quickly.
constexpr uint32_t kTestFileWaitMs = 300;

class TrainerUnitsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempFolder folder_;
    MessageBoxCatcher boxes_;
};
