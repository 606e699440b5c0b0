// Logging in as a user does: through the login window's boxes and its button.
#pragma once

#include <gtest/gtest.h>

#include "trainer/Unit1.h"
#include "trainer/Unit1Profile.h"
#include "trainer/Unit4.h"

inline void AttemptLogin(const AnsiString& nick, const AnsiString& password) {
    Form4->ComboBox1->SetText(nick);
    Form4->Edit1->SetText(password);
    Form4->Button1Click(Form4->Button1);
}

// Stores the profile, without a password, with the trainer's own routine and logs in with it.
inline void LogInWithProfile(const AnsiString& nick, const UserProfile& profile) {
    WriteProfile(nick, profile);
    AttemptLogin(nick, "");
    EXPECT_EQ(nick, CurrentNick) << "the login failed";
}
