// Start-up of the trainer: the main window, the settings key and the
// conversion of older records tables, seen through the running program.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "support/fileholder.h"
#include "support/testsupport.h"
#include "ui/accounts.h"
#include "ui/driver.h"
#include "ui/records.h"

namespace ui {
namespace {

// ---- Records tables on disk ----

// Older tables carry no wrong answers: converted, their entries have 0.
const Entry kPupils[] = {
    {"Маша", "Иванова Мария Петровна", 153, 40, "01-09-2023 10:15:00", 0},
    {"Kolya-2b", "Петров Николай", 99, 12, "02-09-2023 11:05:09", 0},
    {"Ян", "Ли Ян", 1200, -3, "31-12-2023 23:59:59", 0},
};
const Entry kKeptEntry = {"Старожил", "Сидоров Семён", 80, 7, "15-05-2022 08:00:01", 5};

// True when the file has the attributes now.
bool SetAttributes(const AnsiString& path, DWORD attributes) {
    const std::wstring widePath = ToWide(path);
    return !attributes || (SetFileAttributesW(widePath.c_str(), attributes) &&
                           (GetFileAttributesW(widePath.c_str()) & attributes) == attributes);
}

// ---- The main window ----

using StartupTest = TrainerTest;

TEST_F(StartupTest, FirstStartShowsAnIdleMainWindowAndCreatesAnEmptySettingsKey) {
    ASSERT_FALSE(SettingsKeyExists());
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();

    const struct {
        const char* control;
        const char* text;
    } texts[] = {
        {"StaticText18", "0-20"}, {"StaticText15", ""},  {"StaticText13", ""},
        {"StaticText6", ""},      {"StaticText1", "?"},  {"StaticText4", "0"},
        {"StaticText8", "0"},     {"StaticText11", "-"}, {"Edit1", ""},
    };
    for (const auto& expected : texts)
        EXPECT_EQ(ReadText(Control(mainWindow, expected.control)), expected.text) << expected.control;
    for (const char* name : {"Edit1", "Button10", "Button1", "Button2", "Button3", "Button4", "Button5", "Button6",
                             "Button7", "Button8", "Button9", "Button11", "Button12", "Button13", "Button14"})
        EXPECT_FALSE(IsWindowEnabled(Control(mainWindow, name))) << name;
    EXPECT_EQ(SettingsEntryCount(), 0) << "the settings key must exist and be empty";

    CloseAndExpectCleanExit(trainer, mainWindow);
}

TEST_F(StartupTest, NoSoundOfWrongTypeEndsStartUpWithAnErrorBeforeTheConversion) {
    WriteSettingString("NoSound", "yes");
    const AnsiString oldTable = folder_.File("20record.conf");
    WriteWholeFile(oldTable, OldEntryBytes(kPupils[0]));
    TrainerProcess trainer(folder_.Path());

    const MessageBoxView box = trainer.WaitForMessageBox();
    EXPECT_EQ(box.caption, "Tallen");
    EXPECT_NE(box.text.find("'NoSound'"), AnsiString::npos) << box.text;
    PressEnter(box.window);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.window); })) << "Enter does not close the error box";

    HWND mainWindow = trainer.WaitForMainWindow();
    EXPECT_EQ(ReadText(Control(mainWindow, "StaticText18")), "0-20");
    CloseAndExpectCleanExit(trainer, mainWindow);
    EXPECT_EQ(ReadWholeFile(oldTable), OldEntryBytes(kPupils[0]));
    EXPECT_FALSE(FileExistsAt(folder_.File("20record.config")));
}

// ---- Older records tables ----

struct ConversionCase {
    const char* name;
    const char* stem;
    int oldEntries;           // taken from the start of kPupils
    size_t extraBytes;        // a partial entry after the whole ones
    DWORD attributes;         // 0: none set
    bool currentTableExists;  // holding kKeptEntry
};

void PrintTo(const ConversionCase& conversion, std::ostream* out) { *out << conversion.name; }

class ConversionTest : public TrainerTest, public testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionTest, OlderTableBecomesCurrentTableAndGoes) {
    const ConversionCase& conversion = GetParam();
    const AnsiString oldTable        = folder_.File(AnsiString(conversion.stem) + ".conf");
    const AnsiString currentTable    = folder_.File(AnsiString(conversion.stem) + ".config");
    std::vector<Entry> expected;
    if (conversion.currentTableExists) {
        WriteWholeFile(currentTable, EntryBytes(kKeptEntry));
        expected.push_back(kKeptEntry);
    }
    AnsiString oldBytes;
    for (int i = 0; i < conversion.oldEntries; ++i) {
        oldBytes += OldEntryBytes(kPupils[i]);
        expected.push_back(kPupils[i]);
    }
    oldBytes += AnsiString(conversion.extraBytes, 'x');
    WriteWholeFile(oldTable, oldBytes);
    ASSERT_EQ(oldBytes.size(), conversion.oldEntries * kOldEntrySize + conversion.extraBytes);
    ASSERT_TRUE(SetAttributes(oldTable, conversion.attributes));

    StartAndClose(folder_.Path());

    EXPECT_FALSE(FileExistsAt(oldTable));
    ASSERT_EQ(FileSizeAt(currentTable), static_cast<long long>(expected.size() * kEntrySize));
    const AnsiString table = ReadWholeFile(currentTable);
    EXPECT_EQ(EntriesOf(table), expected);
    if (conversion.currentTableExists) {
        EXPECT_EQ(table.substr(0, kEntrySize), EntryBytes(kKeptEntry)) << "the existing entry is kept as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ConversionTest,
                         testing::Values(ConversionCase{"ThreeEntries", "20record", 3, 0, 0, false},
                                         ConversionCase{"HiddenSystemFile", "20record", 3, 0,
                                                        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
                                         ConversionCase{"EmptyFile", "9record", 0, 0, 0, false},
                                         ConversionCase{"PartialEntryDropped", "99record", 2, 100, 0, false},
                                         ConversionCase{"AfterExistingEntries", "20record", 2, 0, 0, true}),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// Wine run as root ignores the read-only attribute; the block refuses write access
// to the trainer as the attribute does on Windows, though only after the
// trainer's wait for another program that holds a file (5 s).
TEST_F(StartupTest, ReadOnlyOlderTableFailsWithIoErrorAndStays) {
    const AnsiString oldTable = folder_.File("999record.conf");
    WriteWholeFile(oldTable, OldEntryBytes(kPupils[0]));
    ASSERT_TRUE(SetAttributes(oldTable, FILE_ATTRIBUTE_READONLY));
    const HeldFile block(oldTable, FILE_SHARE_READ);
    ASSERT_TRUE(block.Holds());
    TrainerProcess trainer(folder_.Path());

    trainer.AcceptMessageBox("I/O error 103.", 5000 + kWaitMs);
    HWND mainWindow = trainer.WaitForMainWindow();
    CloseAndExpectCleanExit(trainer, mainWindow);
    EXPECT_EQ(ReadWholeFile(oldTable), OldEntryBytes(kPupils[0]));
}

// The work files of profile saves killed over a minute ago go at start; a
// fresh one, of a save in flight in another trainer, stays.
TEST_F(StartupTest, StartRemovesTheWorkFilesOfKilledProfileSaves) {
    const AnsiString stale = folder_.File("~vk1f.tmp"), fresh = folder_.File("~vk2f.tmp");
    WriteWholeFile(stale, "digest");
    WriteWholeFile(fresh, "digest");
    SetLastWriteAgo(stale, 120);
    StartAndClose(folder_.Path());
    EXPECT_FALSE(FileExistsAt(stale));
    EXPECT_TRUE(FileExistsAt(fresh));
}

// A folder named like an older table fails the conversion with the platform's
// error, as a table that cannot be opened does; the trainer's own steps at
// start still run: the work files of killed profile saves go, and a merge
// that a killed trainer committed is finished.
TEST_F(StartupTest, OwnStepsRunWhateverTheConversionDoes) {
    ASSERT_TRUE(CreateDirectoryW(ToWide(folder_.File("x.conf")).c_str(), nullptr));
    const AnsiString stale = folder_.File("~vk1f.tmp");
    WriteWholeFile(stale, "digest");
    SetLastWriteAgo(stale, 120);
    const AnsiString merged = EntryBytes(kKeptEntry) + EntryBytes(kPupils[0]);
    WriteWholeFile(folder_.File("20record.config"), EntryBytes(kKeptEntry));
    WriteWholeFile(folder_.File("20record.merged"), merged);
    WriteWholeFile(folder_.File("20record.merging"), OldEntryBytes(kPupils[0]));
    TrainerProcess trainer(folder_.Path());

    trainer.AcceptMessageBox("I/O error 103.");
    HWND mainWindow = trainer.WaitForMainWindow();
    CloseAndExpectCleanExit(trainer, mainWindow);
    EXPECT_FALSE(FileExistsAt(stale));
    EXPECT_EQ(ReadWholeFile(folder_.File("20record.config")), merged);
    EXPECT_FALSE(FileExistsAt(folder_.File("20record.merged")));
    EXPECT_FALSE(FileExistsAt(folder_.File("20record.merging")));
}

// The user folder is "PathUser" with exactly one trailing backslash.
TEST_F(StartupTest, PathUserNamesTheFolderOfTheConversion) {
    for (int backslashes : {0, 3}) {
        SCOPED_TRACE(IntToStr(backslashes) + " trailing backslashes");
        TempFolder users;
        const AnsiString bare = users.Path().substr(0, users.Path().size() - 1);
        WriteSettingString("PathUser", bare + AnsiString(backslashes, '\\'));
        WriteWholeFile(users.File("20record.conf"), OldEntryBytes(kPupils[0]));

        StartAndClose(folder_.Path());

        EXPECT_FALSE(FileExistsAt(users.File("20record.conf")));
        EXPECT_EQ(EntriesOf(ReadWholeFile(users.File("20record.config"))), std::vector<Entry>{kPupils[0]});
        EXPECT_EQ(FileSizeAt(folder_.File("20record.config")), -1);
    }
}

// ---- Folders ----

bool FolderExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Expects the one message about the path, after which the program has ended.
void ExpectToldAndEnded(const TrainerProcess& trainer, const std::wstring& path) {
    trainer.AcceptMessageBox(UnusablePathText(path));
    ASSERT_TRUE(trainer.WaitForExit()) << "the trainer goes on after the message";
    EXPECT_EQ(trainer.ExitCode(), 0u);
}

// Read as "Jose", every name the trainer makes from its folder would name another folder.
TEST_F(StartupTest, AProgramFolderWindows1251CannotHoldIsToldAndNoLookAlikeIsUsed) {
    const std::wstring programFolder = folder_.WideFile(L"Jos\u00E9\\");
    ASSERT_TRUE(CreateDirectoryW(programFolder.c_str(), nullptr));
    TrainerProcess trainer(programFolder);
    ExpectToldAndEnded(trainer, programFolder + L"Tallen.exe");
    EXPECT_FALSE(FolderExists(folder_.WideFile(L"Jose")));
}

// The look-alike "Jose" holds an older table that the start would convert.
TEST_F(StartupTest, AStoredUserFolderWindows1251CannotHoldIsToldAndNoLookAlikeIsUsed) {
    const std::wstring users = folder_.WideFile(L"Jos\u00E9");
    ASSERT_TRUE(CreateDirectoryW(users.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(folder_.WideFile(L"Jose").c_str(), nullptr));
    const AnsiString lookAlikeTable = folder_.File("Jose\\20record.conf");
    WriteWholeFile(lookAlikeTable, OldEntryBytes(kPupils[0]));
    WriteSettingString("PathUser", users);
    TrainerProcess trainer(folder_.Path());
    ExpectToldAndEnded(trainer, users);
    EXPECT_EQ(ReadWholeFile(lookAlikeTable), OldEntryBytes(kPupils[0]));
    EXPECT_FALSE(FileExistsAt(folder_.File("Jose\\20record.config")));
}

// The file search leaves the current folder at the folder it listed: a user
// folder read against the current folder would move with every listing.
TEST_F(StartupTest, ARelativeStoredUserFolderIsTakenFromTheProgramFolder) {
    WriteSettingString("PathUser", "rel");
    const Pupil pupil{"Petya", "", "Петров Петр"};
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    CreatePupil(trainer, mainWindow, pupil);
    LogIn(trainer, mainWindow, "ADM", "");
    InvokeMenuItem(mainWindow, "ADM2");  // lists the users
    HWND service = trainer.WaitForWindow("Сервис АДМ");
    EXPECT_EQ(ComboItems(Control(service, "ComboBox1")), std::vector<AnsiString>{"Petya (Петров Петр)"});
    LogIn(trainer, mainWindow, pupil.nick, pupil.password);
    CloseAndExpectCleanExit(trainer, mainWindow);
    EXPECT_EQ(FileSizeAt(folder_.File("rel\\Petya.vorkel")), kProfileSize);
    EXPECT_FALSE(FolderExists(ToWide(folder_.File("rel\\rel"))));
}

}  // namespace
}  // namespace ui
