// Profiles, password digests and the account windows, in-process.
#include <functional>

#include "profile_files.h"
#include "trainer/Unit10.h"
#include "trainer/Unit4.h"
#include "trainer/Unit5.h"
#include "trainer/Unit6.h"
#include "trainer/Unit7.h"
#include "trainer/Unit8.h"
#include "trainer/Unit9.h"
#include "trainer_fixture.h"
#include "util/mysys.h"
#include "vcl/registry.h"

namespace {

void FillNewUser(const AnsiString& nick, const AnsiString& password, const AnsiString& repeat,
                 const AnsiString& fullName) {
    Form6->Edit1->SetText(nick);
    Form6->Edit3->SetText(password);
    Form6->Edit4->SetText(repeat);
    Form6->Edit2->SetText(fullName);
}

// Calls the button's handler directly, so the whole login has run by the time this returns. The
// nick is typed text and need not be an item of the list.
void AttemptLogin(const AnsiString& nick, const AnsiString& password) {
    Form4->ComboBox1->SetText(nick);
    Form4->Edit1->SetText(password);
    Form4->Button1Click(Form4->Button1);
}

AnsiString StoredAdminDigest() {
    TRegistry registry(KEY_READ);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(AdminPasswordKey, false);
    return registry.ReadString("MyPass");
}

// A failed ASSERT_TRUE returns from this helper only: the test is marked as failed, but the caller
// carries on with the digest not stored.
void StoreAdminDigest(const AnsiString& digest) {
    TRegistry registry(KEY_ALL_ACCESS);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(registry.OpenKey(AdminPasswordKey, true));
    registry.WriteString("MyPass", digest);
}

void ChangePassword(const AnsiString& old, const AnsiString& typed) {
    Form7->Edit1->SetText(old);
    Form7->Edit2->SetText(typed);
    Form7->Edit3->SetText(typed);
    Form7->Button1Click(Form7->Button1);
}

}  // namespace

// The expected text reads as two signed decimal numbers set side by side, -7593534561326243761 and
// -760892304854140213, with nothing between them but the second one's sign. Stored digests are
// compared with this text, so a change in its form would lock out existing passwords.
TEST(PasswordDigestTest, WorkedExampleAndSigns) {
    EXPECT_EQ("-7593534561326243761-760892304854140213", PasswordDigestText("abc"));
    EXPECT_EQ(PasswordDigestText("ABC"), PasswordDigestText("abc"));
    // The empty password has a digest text of its own.
    EXPECT_FALSE(PasswordDigestText("").empty());
}

// The letters ё and Ё lie outside the main alphabet range of Windows-1251, and the digest keeps
// them apart. Folding them as well would change the digest of passwords that contain one of them.
TEST(PasswordDigestTest, CaseFoldingOfLatinAndCyrillicButNotYo) {
    EXPECT_EQ(PasswordDigestText("пароль"), PasswordDigestText("ПАРОЛЬ"));
    EXPECT_EQ(PasswordDigestText("Zebra"), PasswordDigestText("zEBRA"));
    EXPECT_NE(PasswordDigestText("\xB8"), PasswordDigestText("\xA8"));  // ё and Ё
}

// An account without a password can be stored in two ways, as an empty string or as the digest of
// the empty password. Both accept empty typing, and an empty stored string accepts nothing else.
TEST(PasswordDigestTest, Acceptance) {
    struct Case {
        AnsiString stored, typed;
        bool accepted;
    };
    const Case cases[] = {
        {"", "", true},
        {"", "x", false},
        {PasswordDigestText(""), "", true},
        {PasswordDigestText("abc"), "", false},
        {PasswordDigestText("abc"), "ABC", true},
        {PasswordDigestText("abc"), "abd", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.accepted, PasswordAccepted(c.stored, c.typed)) << c.typed;
}

// Case does not matter, and trailing spaces do not hide a device name. COM and LPT count only with
// a single digit from 1 to 9, so COM0, COM10 and a bare LPT are ordinary nicks.
TEST(NickTest, DeviceNames) {
    for (const char* nick : {"CON", "con", "Nul", "aux", "PRN", "COM1", "lpt9", "con  "})
        EXPECT_TRUE(NickNamesDevice(nick)) << nick;
    for (const char* nick : {"CONSOLE", "COM0", "COM10", "LPT", "pupil", ""})
        EXPECT_FALSE(NickNamesDevice(nick)) << nick;
}

// A nick becomes a file name, so path separators, the drive colon, wildcards, control characters
// and device names are refused, and so is a dot anywhere in it. ADM passes here: keeping that name
// from new users is left to the new user window's own check.
TEST(NickTest, WellFormedOnlyWhenItCanNameAFileOfItsOwnInTheUserFolder) {
    for (const char* nick : {"Petya", "Маша", "a b", "Pe(tya", "ADM", "ё-1"})
        EXPECT_TRUE(NickIsWellFormed(nick)) << nick;
    const char* refused[] = {"",   "..\\outside", "../outside", "a.b",  "C:x",  "a\\b", "a|b",
                             "a*", "a?",          "<ab>",       "a\"b", "a\tb", "\x01", "con"};
    for (const char* nick : refused) EXPECT_FALSE(NickIsWellFormed(nick)) << nick;
}

using ProfileTest = TrainerUnitsTest;

// The file is the record byte for byte. The digest takes a length byte and 200 characters, so the
// full name's length byte is at 201, where 300 typed characters are cut to 255. The name then ends
// at 201 + 256 = 457, three bytes of padding follow, and the two totals sit at 460 and 464, which
// makes 468. Moving a field would make saved profiles unreadable.
TEST_F(ProfileTest, SavedProfileIs468BytesWithTotalsInPlace) {
    CurrentNick    = "pupil";
    CurrentProfile = {};
    CurrentProfile.Digest.Set(PasswordDigestText("abc"));
    CurrentProfile.FullName.Set(AnsiString(300, 'x'));
    CurrentProfile.TotalSeconds = 0x01020304;
    CurrentProfile.TotalScore   = -5;
    ASSERT_TRUE(SaveCurrentProfile());
    AnsiString bytes = ReadWholeFile(folder_.File("pupil.vorkel"));
    ASSERT_EQ(468u, bytes.size());
    EXPECT_EQ(255, static_cast<unsigned char>(bytes[201]));
    // The seconds value has four different bytes, so a swapped byte order or a shifted offset
    // cannot pass unnoticed.
    int32_t seconds, score;
    std::memcpy(&seconds, bytes.data() + 460, 4);
    std::memcpy(&score, bytes.data() + 464, 4);
    EXPECT_EQ(0x01020304, seconds);
    EXPECT_EQ(-5, score);
    // The profile being the only file shows that the save left no work file behind.
    EXPECT_EQ(std::vector<AnsiString>{"pupil.vorkel"}, FileNamesIn(folder_.Path()));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ProfileTest, FileOnDiskIsFoundInItsOwnLetterCaseAndByNoWildcard) {
    for (const char* nick : {"Petya", "Маша", "ab"}) PutProfile(folder_.File(AnsiString(nick) + ".vorkel"), {});
    const std::pair<const char*, const char*> cases[] = {
        {"PETYA", "Petya.vorkel"}, {"petya", "Petya.vorkel"}, {"мАША", "Маша.vorkel"},
        {"a*", "a*.vorkel"},       {"a?", "a?.vorkel"},       {"nobody", "nobody.vorkel"},
    };
    for (const auto& [nick, onDisk] : cases) EXPECT_EQ(folder_.File(onDisk), ProfileFileOnDisk(nick)) << nick;
}

// The longest case has 248 letters plus the 7 of .vorkel, which is 255, the limit for one name. It
// fails if the save ever derives a longer name from the profile's own. The score going from 1 to 9
// proves that the existing file was rewritten under its old spelling.
TEST_F(ProfileTest, RewriteKeepsTheNameOnDiskAndFitsTheLongestNick) {
    struct Case {
        AnsiString onDisk, typed;
    };
    const Case cases[] = {
        {"Petya", "PETYA"},
        {"Маша", "мАША"},
        {AnsiString(248, 'n'), AnsiString(248, 'N')},  // the longest name a file may have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        // Each case gets a folder of its own, so the listing below can demand exactly one file.
        const TempFolder users;
        UserFolder = users.Path();
        PutProfile(users.File(c.onDisk + ".vorkel"), MakeProfile("x", 1, 1));
        CurrentNick    = c.typed;
        CurrentProfile = MakeProfile("y", 60, 9);
        ASSERT_TRUE(SaveCurrentProfile());
        EXPECT_EQ(std::vector<AnsiString>{c.onDisk + ".vorkel"}, FileNamesIn(users.Path()));
        EXPECT_EQ(9, ReadProfileFile(users.File(c.onDisk + ".vorkel")).TotalScore);
    }
    EXPECT_TRUE(boxes_.Texts().empty());
}

// A save does not create the user folder. It reports the failure in one box and returns false,
// which callers need in order to keep their old state.
TEST_F(ProfileTest, SaveIntoAMissingFolderCreatesNothing) {
    UserFolder  = folder_.File("gone\\");
    CurrentNick = "pupil";
    EXPECT_FALSE(SaveCurrentProfile());
    EXPECT_EQ(std::vector<AnsiString>{"Ошибка записи 2   :-("}, boxes_.Texts());
    EXPECT_FALSE(DirectoryExists(folder_.File("gone")));
}

TEST_F(ProfileTest, FailedSaveKeepsThePreviousProfile) {
    CurrentNick               = "pupil";
    CurrentProfile            = {};
    CurrentProfile.TotalScore = 7;
    ASSERT_TRUE(SaveCurrentProfile());
    AnsiString before = ReadWholeFile(folder_.File("pupil.vorkel"));

    // A holder that never lets go: the written copy cannot take the profile's
    // place within the wait, and the save is told after it.
    HeldFile held(folder_.File("pupil.vorkel"), FILE_SHARE_READ | FILE_SHARE_WRITE);
    // The hold shares reading and writing but not deletion, so the file can still be read while
    // nothing can be moved into its place.
    ASSERT_TRUE(held.Holds());
    CurrentProfile.TotalScore = 8;
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(SaveCurrentProfile());
    // GetTickCount64 advances in steps of about 10 to 16 ms, so a full wait can measure slightly
    // short; the 20 ms allow for that.
    EXPECT_GE(GetTickCount64() - start, kTestFileWaitMs - 20) << "did not wait for the holder";
    EXPECT_EQ(std::vector<AnsiString>{"Ошибка записи 2   :-("}, boxes_.Texts());
    // The old bytes are intact even though the holder shares writing, so the save does not write
    // into the profile in place. The work file is gone after the failure too.
    EXPECT_EQ(before, ReadWholeFile(folder_.File("pupil.vorkel")));
    EXPECT_EQ(std::vector<AnsiString>{"pupil.vorkel"}, FileNamesIn(folder_.Path()));
}

// A reader, a backup tool or another trainer's window that holds the profile
// and lets go within the wait: the save waits for it.
TEST_F(ProfileTest, SaveWaitsForAHolderThatLetsGo) {
    // The limit is far above the 300 ms hold, so a slow machine does not turn this into a timeout.
    FileWaitMs = 10000;
    CurrentNick    = "pupil";
    CurrentProfile = MakeProfile("x", 1, 1);
    ASSERT_TRUE(SaveCurrentProfile());
    HeldFile held(folder_.File("pupil.vorkel"), FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(held.Holds());
    held.ReleaseAfter(300);
    CurrentProfile.TotalScore = 8;
    EXPECT_TRUE(SaveCurrentProfile());
    EXPECT_TRUE(boxes_.Texts().empty());
    EXPECT_EQ(8, ReadProfileFile(folder_.File("pupil.vorkel")).TotalScore);
}

// Work files of killed saves go at the next save once they are over a minute
// old; a fresh one (a save in flight elsewhere) and a held one stay, and so
// does a file the trainer does not name so.
TEST_F(ProfileTest, SaveRemovesTheWorkFilesOfKilledSaves) {
    // The first three names have hexadecimal digits between ~vk and .tmp; "other" does not, and
    // that alone must spare it, since it is as old as the stale one.
    const AnsiString stale = folder_.File("~vk1a2.tmp"), fresh = folder_.File("~vk3b.tmp"),
                     held = folder_.File("~vkc4d5.tmp"), other = folder_.File("~vkother.tmp");
    for (const AnsiString& path : {stale, fresh, held, other}) WriteWholeFile(path, "digest");
    // The ages of 65 and 50 seconds lie on either side of the one-minute limit. They are set
    // before the hold begins, because a file held with no sharing could not be opened to change
    // its time.
    for (const AnsiString& path : {stale, held, other}) SetLastWriteAgo(path, 65);
    SetLastWriteAgo(fresh, 50);
    HeldFile holder(held, 0);
    ASSERT_TRUE(holder.Holds());
    CurrentNick = "pupil";
    ASSERT_TRUE(SaveCurrentProfile());
    EXPECT_FALSE(FileExistsAt(stale));
    for (const AnsiString& path : {fresh, held, other}) EXPECT_TRUE(FileExistsAt(path)) << path;
}

// Without a nick the file name would be the bare extension, a profile that belongs to nobody.
TEST_F(ProfileTest, NoProfileFileForAnEmptyNick) {
    CurrentNick.clear();
    EXPECT_FALSE(SaveCurrentProfile());
    EXPECT_FALSE(FileExistsAt(folder_.File(".vorkel")));
}

using AccountWindowsTest = TrainerUnitsTest;

TEST_F(AccountWindowsTest, NewUserChecksInOrder) {
    struct Case {
        AnsiString nick, password, repeat, fullName, message;
    };
    const Case cases[] = {
        {"adm", "", "", "A", "Такое имя уже есть"},
        {"a.b", "", "", "", "Недопустимые символы в нике (.:\\|/)"},
        {"a/b", "", "", "A", "Недопустимые символы в нике (.:\\|/)"},
        {"ab", "", "", "A|B", "Недопустимые символы в ФИО (|)"},
        {"   ", "", "", "A", "Вы должны написать ник"},
        {"ab", "", "", "", "Вы должны написать ФИО"},
        {"ab", "abc", "ABC", "A", "Пароль и его повтор не совпадают"},
    };
    for (const Case& c : cases) {
        boxes_.Clear();
        FillNewUser(c.nick, c.password, c.repeat, c.fullName);
        Form6->Button1Click(Form6->Button1);
        EXPECT_EQ(std::vector<AnsiString>{c.message}, boxes_.Texts()) << c.nick;
        // A refused form keeps the nick as it was typed, so that the user can correct it.
        EXPECT_EQ(c.nick, Form6->Edit1->Text());
    }
}

TEST_F(AccountWindowsTest, NewUserIsCreatedListedAndLogsIn) {
    // The login list outlives a test, so the new item is checked against the count before it and
    // not against a fixed number.
    int items = Form4->ComboBox1->ItemCount();
    FillNewUser("  Petya ", "секрет", "секрет", "  ");
    Form6->Button1Click(Form6->Button1);
    EXPECT_EQ(std::vector<AnsiString>{"Пользователь создан"}, boxes_.Texts());
    EXPECT_EQ(items + 1, Form4->ComboBox1->ItemCount());
    EXPECT_EQ("Petya", Form4->ComboBox1->Item(items));
    // Spaces around the nick are trimmed before the file is named, while a full name of two spaces
    // is accepted and stored as it is.
    UserProfile stored = ReadProfileFile(folder_.File("Petya.vorkel"));
    EXPECT_EQ(PasswordDigestText("СЕКРЕТ"), stored.Digest.Get());
    EXPECT_EQ("  ", stored.FullName.Get());
    EXPECT_EQ("", Form6->Edit1->Text());
    // Creating a user does not log that user in.
    EXPECT_EQ("", CurrentNick);

    boxes_.Clear();
    FillNewUser("PETYA", "", "", "x");  // the login list, in another case
    Form6->Button1Click(Form6->Button1);
    EXPECT_EQ(std::vector<AnsiString>{"Такое имя уже есть"}, boxes_.Texts());

    boxes_.Clear();
    AttemptLogin("petya", "Секрет");
    EXPECT_TRUE(boxes_.Texts().empty());
    // The current nick is the text typed at login, not the spelling of the list or of the file, so
    // code that builds a file name from it has to look up the name on disk.
    EXPECT_EQ("petya", CurrentNick);
    EXPECT_EQ("petya", Form1->StaticText15->Caption());
    EXPECT_TRUE(Form1->N7->Enabled());
    EXPECT_EQ("", Form4->Edit1->Text());
}

// The file is written behind the window's back, so the login list does not know the nick. The
// refusal has to come from the disk, again without regard to case; otherwise creating the user
// would overwrite someone's profile.
TEST_F(AccountWindowsTest, AProfileFileNotInTheListIsRefusedToo) {
    WriteWholeFile(folder_.File("ghost.vorkel"), AnsiString(468, '\0'));
    FillNewUser("GHOST", "", "", "x");
    Form6->Button1Click(Form6->Button1);
    EXPECT_EQ(std::vector<AnsiString>{"Такое имя уже есть"}, boxes_.Texts());
}

// These nicks pass the window's character check and fail only when the file is to be made. If a*
// or a? were used as a search pattern, it would find ab.vorkel, so that file must stay byte for
// byte the same and alone in the folder.
TEST_F(AccountWindowsTest, ANickNoFileCanHaveIsNotCreatedAndTouchesNoOtherProfile) {
    PutProfile(folder_.File("ab.vorkel"), MakeProfile("other", 5, 5));
    const AnsiString before = ReadWholeFile(folder_.File("ab.vorkel"));
    for (const char* nick : {"con", "a*", "a?", "<ab>"}) {
        boxes_.Clear();
        FillNewUser(nick, "", "", "x");
        Form6->Button1Click(Form6->Button1);
        EXPECT_EQ(std::vector<AnsiString>{"Измените ник , не могу создать файл конфигурации - " + UserFolder + nick},
                  boxes_.Texts());
        EXPECT_EQ(std::vector<AnsiString>{"ab.vorkel"}, FileNamesIn(folder_.Path())) << nick;
        EXPECT_EQ(before, ReadWholeFile(folder_.File("ab.vorkel"))) << nick;
    }
}

// Starts from a logged-in state, so the first refusal has a login to undo; the later ones must
// leave nothing set. Nicks are not trimmed here, unlike in the new user window, and adm in small
// letters is not the administrator. The typed password stays in its box, whereas a wrong password
// for a known name empties it.
TEST_F(AccountWindowsTest, FailedLoginLeavesTheLoggedOutState) {
    CurrentNick = "pupil";
    CurrentProfile.FullName.Set("Иванов");
    SetLoggedOutMenus();
    SetUserMenus();
    const char* nicks[] = {"nobody", "a:b", "a/b", " pupil", "adm", "nul"};
    for (const char* nick : nicks) {
        boxes_.Clear();
        AttemptLogin(nick, "x");
        EXPECT_EQ(std::vector<AnsiString>{"Нет такого имени"}, boxes_.Texts()) << nick;
        EXPECT_EQ("", CurrentNick);
        EXPECT_EQ("", Form1->StaticText15->Caption());
        EXPECT_EQ("", Form1->StaticText13->Caption());
        EXPECT_FALSE(Form1->N7->Enabled());
        EXPECT_FALSE(Form1->N10->Enabled());
        EXPECT_EQ("x", Form4->Edit1->Text());
    }
}

// A pupil without a password beside the user folder: no nick reaches it, at
// the login nor in the administrator's service.
TEST_F(AccountWindowsTest, NoNickReachesAProfileOutsideTheUserFolder) {
    // The user folder is moved one level down so that a real profile lies just outside it. That
    // profile needs no password, so the login would succeed if either kind of slash could lead out
    // of the folder.
    ASSERT_TRUE(CreateDirectoryW(ToWide(folder_.File("users")).c_str(), nullptr));
    UserFolder = folder_.File("users\\");
    PutProfile(folder_.File("outside.vorkel"), MakeProfile("Чужой", 0, 0));
    for (const char* nick : {"..\\outside", "../outside"}) {
        SCOPED_TRACE(nick);
        boxes_.Clear();
        AttemptLogin(nick, "");
        EXPECT_EQ(std::vector<AnsiString>{"Нет такого имени"}, boxes_.Texts());
        EXPECT_EQ("", CurrentNick);

        boxes_.Clear();
        // The window may still be open from before, so it is hidden first; the check below then
        // tells about this click alone.
        Form8->Hide();
        Form9->ComboBox1->SetText(nick);
        Form9->Button1Click(Form9->Button1);
        EXPECT_EQ(std::vector<AnsiString>{"Выберите пользователя"}, boxes_.Texts());
        EXPECT_FALSE(Form8->Visible());
    }
}

// A profile shorter than one record, or whose digest length runs past its field.
TEST_F(AccountWindowsTest, DamagedProfileIsNamedAtLoginAndLeftAsItIs) {
    // The digest field holds 200 characters, so a length of 201 is the smallest that runs past it.
    // The record is otherwise complete, which means that the file's size alone cannot reveal the
    // damage. Of the short files, 467 bytes is just one less than a record.
    UserProfile overlong               = MakeProfile("Петров", 0, 0, PasswordDigestText("x"));
    overlong.Digest.length             = 201;
    const AnsiString damagedProfiles[] = {AnsiString(0, '\x01'), AnsiString(100, '\x01'), AnsiString(467, '\x01'),
                                          AnsiString(reinterpret_cast<const char*>(&overlong), sizeof overlong)};
    for (const AnsiString& damaged : damagedProfiles) {
        SCOPED_TRACE(damaged.size());
        WriteWholeFile(folder_.File("Short.vorkel"), damaged);
        boxes_.Clear();
        AttemptLogin("Short", "x");
        EXPECT_EQ(std::vector<AnsiString>{"Профиль пользователя «Short» повреждён"}, boxes_.Texts());
        EXPECT_EQ("", CurrentNick);
        // Nothing of the damaged record may remain in memory, as a later save would write it out
        // under some nick.
        EXPECT_EQ(0, CurrentProfile.FullName.length);
        EXPECT_FALSE(Form1->N7->Enabled());
        EXPECT_EQ("x", Form4->Edit1->Text());
        EXPECT_EQ(damaged, ReadWholeFile(folder_.File("Short.vorkel")));
    }
}

// Each case fills a window with input that would be accepted and then spoils a single box, so the
// message can only come from that box and must name it.
TEST_F(AccountWindowsTest, TextThatWindows1251CannotHoldIsRefusedNamingItsField) {
    const UserProfile petya = MakeProfile("Петров", 0, 0, PasswordDigestText(""));
    PutProfile(folder_.File("Petya.vorkel"), petya);
    const AnsiString stored = ReadWholeFile(folder_.File("Petya.vorkel"));
    const auto fillLogin    = [] {
        Form4->ComboBox1->SetText("Petya");
        Form4->Edit1->SetText("");
    };
    const auto fillNewUser = [] { FillNewUser("Kolya", "", "", "Колин"); };
    // Changing a password needs a login, so this sets one directly. The profile's password is the
    // empty one, which makes three empty boxes a valid change.
    const auto fillChange  = [&] {
        CurrentNick    = "Petya";
        CurrentProfile = petya;
        for (TEdit* box : {Form7->Edit1, Form7->Edit2, Form7->Edit3}) box->SetText("");
    };
    struct Case {
        std::function<void()> fillValid;
        TControl* box;
        TButton* button;
        const char* field;
    };
    const Case cases[] = {
        {fillLogin, Form4->ComboBox1, Form4->Button1, "Ник"},
        {fillLogin, Form4->Edit1, Form4->Button1, "Пароль"},
        {fillNewUser, Form6->Edit1, Form6->Button1, "Ник"},
        {fillNewUser, Form6->Edit3, Form6->Button1, "Пароль"},
        {fillNewUser, Form6->Edit4, Form6->Button1, "Повтор пароля"},
        {fillNewUser, Form6->Edit2, Form6->Button1, "ФИО"},
        {fillChange, Form7->Edit1, Form7->Button1, "Старый пароль"},
        {fillChange, Form7->Edit2, Form7->Button1, "Новый пароль"},
        {fillChange, Form7->Edit3, Form7->Button1, "Повтор нового пароля"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->OwnerForm()->Name() + "." + c.box->Name());
        c.fillValid();
        // Goes straight to the window, because SetText takes an AnsiString, which could not carry
        // this character. The letters around it are valid, so dropping or replacing the one
        // character would let the input through unnoticed.
        SetWindowTextW(c.box->Handle(), L"ab\U0001F600вг");
        const AnsiString nickBefore = CurrentNick;
        boxes_.Clear();
        // Clicks through OnClick so that one loop can serve the buttons of three different
        // windows.
        c.button->OnClick(c.button);
        EXPECT_EQ(std::vector<AnsiString>{AnsiString("В поле «") + c.field +
                                          "» есть символы, которых нет в кодировке Windows-1251"},
                  boxes_.Texts());
        EXPECT_EQ(nickBefore, CurrentNick);
        EXPECT_EQ(stored, ReadWholeFile(folder_.File("Petya.vorkel")));
        EXPECT_EQ(std::vector<AnsiString>{"Petya.vorkel"}, FileNamesIn(folder_.Path()));
    }
}

namespace {

// The ways the login changes, each tried after the administrator's login, with
// a pupil Petya in the folder.
const std::pair<const char*, std::function<void()>> kLoginChanges[] = {
    {"PupilLogin", [] { AttemptLogin("Petya", ""); }},
    {"FailedLogin", [] { AttemptLogin("Nobody", ""); }},
    {"AdministratorAgain", [] { AttemptLogin("ADM", ""); }},
    {"NewUser",
     [] {
         // A nick new to the login list, which keeps the nicks of earlier tests.
         static int created = 0;
         FillNewUser("Hider" + IntToStr(++created), "", "", "x");
         Form6->Button1Click(Form6->Button1);
     }},
};

}  // namespace

// Every way of changing the login is tried with all four windows open, including a second login as
// the administrator. A new entry in kLoginChanges is covered here and in the next test without
// further work.
TEST_F(AccountWindowsTest, AdministratorsWindowsHideWhenTheLoginChanges) {
    PutProfile(folder_.File("Petya.vorkel"), MakeProfile("Петров", 0, 0, PasswordDigestText("")));
    const TForm* windows[] = {Form5, Form8, Form9, Form10};
    for (const auto& [name, change] : kLoginChanges) {
        SCOPED_TRACE(name);
        AttemptLogin("ADM", "");
        Form1->ADM1Click(Form1->ADM1);
        Form1->ADM2Click(Form1->ADM2);
        Form9->Button4Click(Form9->Button4);
        Form9->ComboBox1->SetText("Petya");
        Form9->Button1Click(Form9->Button1);
        // Makes sure that the windows did open; without this the check after the change would pass
        // for windows that were never shown.
        for (const TForm* window : windows) ASSERT_TRUE(window->Visible()) << window->Name();
        change();
        for (const TForm* window : windows) EXPECT_FALSE(window->Visible()) << window->Name();
    }
}

// Text typed for one account must not wait in the boxes for the next one, even when the login
// fails or the same administrator logs in again.
TEST_F(AccountWindowsTest, ChangePasswordBoxesAreEmptiedWhenTheLoginChanges) {
    PutProfile(folder_.File("Petya.vorkel"), MakeProfile("Петров", 0, 0, PasswordDigestText("")));
    for (const auto& [name, change] : kLoginChanges) {
        SCOPED_TRACE(name);
        AttemptLogin("ADM", "");
        Form1->N8Click(Form1->N8);
        for (TEdit* box : {Form7->Edit1, Form7->Edit2, Form7->Edit3}) box->SetText("typed");
        change();
        for (TEdit* box : {Form7->Edit1, Form7->Edit2, Form7->Edit3}) EXPECT_EQ("", box->Text()) << box->Name();
    }
    Form7->Hide();
}

// Begins with no administrator password set, so the empty one is accepted and any other is
// refused. After the change the empty password no longer works, and the new one does in capitals,
// since the digest ignores case.
TEST_F(AccountWindowsTest, AdministratorPasswordLivesInTheRegistry) {
    AttemptLogin("ADM", "x");
    EXPECT_EQ(std::vector<AnsiString>{"Неверный пароль"}, boxes_.Texts());
    EXPECT_EQ("", Form4->Edit1->Text());

    boxes_.Clear();
    AttemptLogin("ADM", "");
    EXPECT_TRUE(boxes_.Texts().empty());
    EXPECT_EQ("ADM", CurrentNick);
    EXPECT_TRUE(Form1->ADM1->Enabled());

    ChangePassword("", "новый");
    EXPECT_EQ(std::vector<AnsiString>{"Пароль изменен"}, boxes_.Texts());
    EXPECT_EQ(PasswordDigestText("новый"), StoredAdminDigest());

    boxes_.Clear();
    AttemptLogin("ADM", "");
    EXPECT_EQ(std::vector<AnsiString>{"Неверный пароль"}, boxes_.Texts());
    AttemptLogin("ADM", "НОВЫЙ");
    EXPECT_EQ("ADM", CurrentNick);
}

// The administrator's digest comes from "MyPass", not from a profile file of that name.
TEST_F(AccountWindowsTest, AdministratorChangesASetPasswordWithIt) {
    StoreAdminDigest(PasswordDigestText("abc"));
    // A decoy with another password. If the login read this file, abc would be refused; if the
    // change wrote to it, its digest would no longer be that of "file".
    PutProfile(folder_.File("ADM.vorkel"), MakeProfile("", 0, 0, PasswordDigestText("file")));
    AttemptLogin("ADM", "abc");
    ASSERT_EQ("ADM", CurrentNick);
    ChangePassword("abc", "def");
    EXPECT_EQ(std::vector<AnsiString>{"Пароль изменен"}, boxes_.Texts());
    EXPECT_EQ(PasswordDigestText("def"), StoredAdminDigest());
    EXPECT_EQ(PasswordDigestText("file"), ReadProfileFile(folder_.File("ADM.vorkel")).Digest.Get());
}

// The steps build on each other, since the boxes and the profile carry over. A wrong old password
// empties only its own box, while a mismatch empties the two new ones and keeps the old.
TEST_F(AccountWindowsTest, ChangePasswordChecks) {
    CurrentNick    = "pupil";
    CurrentProfile = {};
    CurrentProfile.Digest.Set(PasswordDigestText("old"));
    Form7->Edit1->SetText("wrong");
    Form7->Edit2->SetText("a");
    Form7->Edit3->SetText("a");
    Form7->Button1Click(Form7->Button1);
    EXPECT_EQ(std::vector<AnsiString>{"Неверный старый пароль"}, boxes_.Texts());
    EXPECT_EQ("", Form7->Edit1->Text());
    EXPECT_EQ("a", Form7->Edit2->Text());

    boxes_.Clear();
    Form7->Edit1->SetText("old");
    Form7->Edit3->SetText("b");
    Form7->Button1Click(Form7->Button1);
    EXPECT_EQ(std::vector<AnsiString>{"Новый пароль и его повтор не совпадают"}, boxes_.Texts());
    EXPECT_EQ("old", Form7->Edit1->Text());
    EXPECT_EQ("", Form7->Edit2->Text());
    EXPECT_EQ("", Form7->Edit3->Text());

    // A save that fails keeps the old digest in memory.
    boxes_.Clear();
    UserFolder = folder_.File("gone\\");
    Form7->Edit2->SetText("new");
    Form7->Edit3->SetText("new");
    Form7->Button1Click(Form7->Button1);
    EXPECT_EQ(std::vector<AnsiString>{"Ошибка записи 2   :-("}, boxes_.Texts());
    // Had the new digest stayed in memory after the failed save, the old password would be refused
    // on the next try although the file was never changed.
    EXPECT_EQ(PasswordDigestText("old"), CurrentProfile.Digest.Get());

    boxes_.Clear();
    UserFolder = folder_.Path();
    // The boxes are not filled again: a failed save leaves them as they were, so the same click
    // succeeds once the folder is there.
    Form7->Button1Click(Form7->Button1);
    EXPECT_EQ(std::vector<AnsiString>{"Пароль изменен"}, boxes_.Texts());
    EXPECT_EQ(PasswordDigestText("new"), ReadProfileFile(folder_.File("pupil.vorkel")).Digest.Get());
}

// With no nick set, the empty old password would match an empty digest, so the login has to be
// checked separately. The missing .vorkel file shows that no nameless profile was saved.
TEST_F(AccountWindowsTest, ChangePasswordNeedsALogin) {
    Form7->Edit1->SetText("");
    Form7->Edit2->SetText("");
    Form7->Edit3->SetText("");
    Form7->Button1Click(Form7->Button1);
    EXPECT_EQ(std::vector<AnsiString>{"Необходимо зайти с каким-нибудь именем (создайте пользователя)"},
              boxes_.Texts());
    EXPECT_FALSE(FileExistsAt(folder_.File(".vorkel")));
}
