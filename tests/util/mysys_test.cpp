/*
 * Checks the path, folder and file helpers of util/mysys.h against the real file system, the
 * registry and the process's current folder. Most file tests build their own files in a
 * TempFolder, call one helper and then look at the disk through direct Windows calls. The current
 * folder is state shared by the whole process: FindFilesByMask moves it, so tests that depend on
 * it set it first and a CurrentFolderKeeper puts it back. The copy tests also watch FileOpenMode
 * and whether handles were closed, after successful and failed copies alike.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/testsupport.h"
#include "util/mysys.h"

namespace {

// The path ends in a backslash, so it can be compared directly with TempFolder's Path() and with
// File() of a name ending in one.
AnsiString CurrentFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
    return WithTrailingBackslash(FromWide(std::wstring(buffer, length)));
}

bool FolderExistsAt(const AnsiString& path) {
    const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so without the first test a
    // missing path would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A failed ASSERT leaves just this helper, not the test that called it; the test goes on and
// reports what follows from it.
void SetAttributes(const AnsiString& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesW(ToWide(path).c_str(), attributes)) << path;
}

void MakeFolder(const AnsiString& path) { ASSERT_TRUE(CreateDirectoryW(ToWide(path).c_str(), nullptr)) << path; }

// A drive letter that names no drive.
AnsiString MissingDriveRoot() {
    // The search runs down from Z and stops at D, so the letters A to C are not tried.
    for (char letter = 'Z'; letter >= 'D'; --letter) {
        const AnsiString root = AnsiString(1, letter) + ":\\";
        if (GetDriveTypeW(ToWide(root).c_str()) == DRIVE_NO_ROOT_DIR) return root;
    }
    // Empty when each letter tried has a drive; the caller must check for it, or it would build a
    // relative path.
    return {};
}

// Keeps the test program's current directory across a test that changes it.
class CurrentFolderKeeper {
public:
    // The folder is read at construction, so the keeper must exist before the test calls
    // SetCurrentDirectoryW or a file search.
    CurrentFolderKeeper() : saved_(CurrentFolder()) {}
    ~CurrentFolderKeeper() { SetCurrentDirectoryW(ToWide(saved_).c_str()); }

private:
    AnsiString saved_;
};

// ---- texts ----

using TextCase = std::pair<const char*, const char*>;

TEST(MysysTextTest, StripTrailingBackslashes) {
    // A drive root loses its backslash as well, "C:\" becoming "C:", and a text of backslashes
    // alone becomes empty. A forward slash is not stripped.
    const TextCase cases[] = {
        {"C:\\Data\\\\\\", "C:\\Data"}, {"C:\\", "C:"}, {"Data", "Data"}, {"\\\\\\", ""}, {"", ""},
        {"C:\\Data/", "C:\\Data/"},     {"\\", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(StripTrailingBackslashes(text), expected) << text;
}

TEST(MysysTextTest, WithTrailingBackslash) {
    // A run of backslashes shrinks to one. The empty text stays empty: a backslash added to it
    // would turn "no folder" into the root of the current drive.
    const TextCase cases[] = {
        {"C:\\Data", "C:\\Data\\"}, {"C:\\Data\\\\", "C:\\Data\\"}, {"C:", "C:\\"}, {"", ""}, {"\\\\\\", "\\"},
        {"D:\\", "D:\\"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(WithTrailingBackslash(text), expected) << text;
}

TEST(MysysTextTest, FileNameStem) {
    // The last dot of the name counts, so "a.b.vorkel" gives "a.b". A dot in a folder name does
    // not, and a drive colon ends the folder part just as a backslash does.
    const TextCase cases[] = {
        {"C:\\Users\\pupil1.vorkel", "pupil1"},
        {"C:\\Users\\20record.conf", "20record"},
        {"a.b.vorkel", "a.b"},
        {"noext", "noext"},
        {".vorkel", ""},
        {"C:pupil.vorkel", "pupil"},
        {"C:\\dir.d\\noext", "noext"},
        {"C:\\Users\\Ученик.vorkel", "Ученик"},
        {"", ""},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(FileNameStem(path), expected) << path;
}

TEST(MysysTest, InitProgramFolderNamesTheProgramsFolder) {
    InitProgramFolder();
    // The shortest full folder is a drive root such as "C:\", three characters.
    ASSERT_GE(ProgramFolder.size(), 3u);
    // WithTrailingBackslash changes nothing in a path that already ends in exactly one backslash,
    // so equality proves that ending.
    EXPECT_EQ(ProgramFolder, WithTrailingBackslash(ProgramFolder));
    EXPECT_TRUE(FileExistsAt(ProgramFolder + "util_tests.exe")) << ProgramFolder;
}

// Wine's sound system for the processes started while it lives: none, the
// explicit choice of no driver; the value as it was comes back afterwards.
class NoSoundDriver {
public:
    NoSoundDriver() {
        // Creates the key when it is missing and opens it otherwise; the handle stays open until
        // the destructor has restored the value.
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Drivers", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                        nullptr);
        wchar_t value[256] = {};
        // One character of the buffer is held back, so the text stays terminated even if the
        // registry data has no terminating zero.
        DWORD size         = sizeof(value) - sizeof(wchar_t);
        if (RegQueryValueExW(key_, L"Audio", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS)
            saved_ = value;
        // The size counts the terminating zero, so the empty text is two bytes long.
        RegSetValueExW(key_, L"Audio", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
    }
    // A value that was absent is deleted again rather than left empty, since an empty value is
    // itself a choice.
    ~NoSoundDriver() {
        if (saved_)
            RegSetValueExW(key_, L"Audio", 0, REG_SZ, reinterpret_cast<const BYTE*>(saved_->c_str()),
                           static_cast<DWORD>((saved_->size() + 1) * sizeof(wchar_t)));
        else
            RegDeleteValueW(key_, L"Audio");
        RegCloseKey(key_);
    }
    // A copy would restore the value a second time and close the same key handle twice.
    NoSoundDriver(const NoSoundDriver&)            = delete;
    NoSoundDriver& operator=(const NoSoundDriver&) = delete;

private:
    HKEY key_ = nullptr;
    // Empty when there was no value, which differs from a value holding the empty text.
    std::optional<std::wstring> saved_;
};

// The scripts give Wine's sound system one device, a null one; a process
// started without a sound driver has none.
TEST(MysysTest, SoundDevicePresentFollowsTheWaveDevices) {
    EXPECT_TRUE(SoundDevicePresent());
    NoSoundDriver noDriver;
    // On Windows gtest runs the statement in a newly started copy of the test program, which
    // therefore meets the registry value written by noDriver. Exit code 0 stands for "no device".
    // std::exit does not run the destructors of locals, so the child leaves the restoring to the
    // parent.
    EXPECT_EXIT(std::exit(SoundDevicePresent() ? 1 : 0), ::testing::ExitedWithCode(0), "");
}

// ---- ForceFolderPath ----

TEST(ForceFolderPathTest, PathsThatCannotBeCreated) {
    EXPECT_FALSE(ForceFolderPath(""));
    EXPECT_FALSE(ForceFolderPath("\\"));
    const AnsiString missing = MissingDriveRoot();
    // Without a free letter the next path would be plain "x", a relative folder that could well be
    // created.
    ASSERT_FALSE(missing.empty());
    EXPECT_FALSE(ForceFolderPath(missing + "x"));
    EXPECT_FALSE(FolderExistsAt(missing + "x"));
    EXPECT_FALSE(ForceFolderPath("\\\\tallen-no-server\\share\\x"));
}

TEST(ForceFolderPathTest, DriveAlone) {
    // There is nothing to create for a drive alone, with or without its backslash, and that counts
    // as success.
    EXPECT_TRUE(ForceFolderPath("C:"));
    EXPECT_TRUE(ForceFolderPath("C:\\"));
}

TEST(ForceFolderPathTest, CreatesEveryMissingLevel) {
    TempFolder temp;
    EXPECT_TRUE(ForceFolderPath(temp.File("A\\B")));
    EXPECT_TRUE(FolderExistsAt(temp.File("A")));
    EXPECT_TRUE(FolderExistsAt(temp.File("A\\B")));
    // The path exists by now: asking again succeeds, and the trailing backslash adds no empty
    // level.
    EXPECT_TRUE(ForceFolderPath(temp.File("A\\B\\")));
    // Here "A" exists already, so creation has to start in the middle of the path.
    EXPECT_TRUE(ForceFolderPath(temp.File("A\\C\\D\\")));
    EXPECT_TRUE(FolderExistsAt(temp.File("A\\C\\D")));
}

TEST(ForceFolderPathTest, RelativePathGrowsBelowTheCurrentFolder) {
    TempFolder temp;
    // Declared after temp and so destroyed before it: the current folder leaves the temporary
    // folder before that is cleaned up.
    CurrentFolderKeeper keeper;
    ASSERT_TRUE(SetCurrentDirectoryW(ToWide(temp.Path()).c_str()));
    EXPECT_TRUE(ForceFolderPath("R\\S"));
    EXPECT_TRUE(FolderExistsAt(temp.File("R\\S")));
}

TEST(ForceFolderPathTest, FileInTheWayFails) {
    TempFolder temp;
    WriteWholeFile(temp.File("A"), "x");
    EXPECT_FALSE(ForceFolderPath(temp.File("A\\B")));
    // The file that blocks the path must still be there; it is not replaced by a folder.
    EXPECT_TRUE(FileExistsAt(temp.File("A")));
}

// ---- FindFilesByMask ----

class FindFilesTest : public ::testing::Test {
protected:
    // The folder "old.vorkel" fits the mask by name but must not be listed. The upper-case name
    // and the read-only, hidden and system attributes must not keep a file out.
    void SetUp() override {
        WriteWholeFile(temp_.File("pupil1.vorkel"), "1");
        WriteWholeFile(temp_.File("PUPIL2.VORKEL"), "2");
        WriteWholeFile(temp_.File("notes.txt"), "n");
        WriteWholeFile(temp_.File("README"), "r");
        MakeFolder(temp_.File("old.vorkel"));
        SetAttributes(temp_.File("pupil1.vorkel"), FILE_ATTRIBUTE_READONLY);
        SetAttributes(temp_.File("PUPIL2.VORKEL"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    }

    // The tests do not rely on the order in which files are found, so both sides are sorted before
    // comparing. The list is taken by value, which leaves the caller's order as it was.
    std::vector<AnsiString> Sorted(std::vector<AnsiString> list) {
        std::sort(list.begin(), list.end());
        return list;
    }

    CurrentFolderKeeper keeper_;
    TempFolder temp_;
};

TEST_F(FindFilesTest, TakesFilesFittingTheMaskAndLeavesTheCurrentFolderThere) {
    // Results are appended, so an entry already in the list must stay and stay first.
    std::vector<AnsiString> list{"earlier"};
    // The folder is given without its backslash, yet the listed paths must have one between folder
    // and name.
    FindFilesByMask("*.vorkel", StripTrailingBackslashes(temp_.Path()), false, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "earlier");
    EXPECT_EQ(Sorted({list[1], list[2]}), Sorted({temp_.File("pupil1.vorkel"), temp_.File("PUPIL2.VORKEL")}));
    // The search leaves the current folder in the folder searched; callers with relative paths
    // have to reckon with that.
    EXPECT_EQ(CurrentFolder(), temp_.Path());
}

TEST_F(FindFilesTest, StarDotStarTakesNamesWithoutADotButNoFolders) {
    std::vector<AnsiString> list;
    // "*.*" fits "README" too, which a literal reading of the dot would leave out.
    FindFilesByMask("*.*", temp_.Path(), false, list);
    EXPECT_EQ(Sorted(list), Sorted({temp_.File("pupil1.vorkel"), temp_.File("PUPIL2.VORKEL"), temp_.File("notes.txt"),
                                    temp_.File("README")}));
}

TEST_F(FindFilesTest, EmptyOrMissingFolderChangesNothing) {
    // Starts in a folder that is none of those searched, so any move of the current folder would
    // show.
    ASSERT_TRUE(SetCurrentDirectoryW(ToWide(temp_.File("old.vorkel")).c_str()));
    const AnsiString before = CurrentFolder();
    // An empty text, a missing folder and a path that names a file are all treated alike: no
    // entry, no error and no move.
    for (const AnsiString& folder : {AnsiString(), temp_.File("missing"), temp_.File("notes.txt")}) {
        std::vector<AnsiString> list{"kept"};
        FindFilesByMask("*.*", folder, true, list);
        EXPECT_EQ(list, std::vector<AnsiString>{"kept"}) << folder;
        EXPECT_EQ(CurrentFolder(), before) << folder;
    }
}

TEST_F(FindFilesTest, DescentListsSubfoldersInPlaceAndReturns) {
    MakeFolder(temp_.File("sub"));
    MakeFolder(temp_.File("sub\\deeper"));
    WriteWholeFile(temp_.File("sub\\a.vorkel"), "a");
    // The mixed-case extension must fit the lower-case mask, and the file lies two levels down.
    WriteWholeFile(temp_.File("sub\\deeper\\b.VorKel"), "b");

    std::vector<AnsiString> list;
    FindFilesByMask("*.vorkel", temp_.Path(), true, list);
    EXPECT_EQ(Sorted(list), Sorted({temp_.File("pupil1.vorkel"), temp_.File("PUPIL2.VORKEL"),
                                    temp_.File("sub\\a.vorkel"), temp_.File("sub\\deeper\\b.VorKel")}));
    // After the descent the current folder is the top one again, not the last subfolder visited.
    EXPECT_EQ(CurrentFolder(), temp_.Path());

    // The subfolder's files stand together, where the subfolder came up.
    const auto inSub = [&](const AnsiString& path) { return path.starts_with(temp_.File("sub\\")); };
    const auto first = std::find_if(list.begin(), list.end(), inSub);
    ASSERT_NE(first, list.end());
    // Two files lie below "sub", so the two entries from the first one on must both belong there;
    // a file of the top folder between them fails the check.
    EXPECT_TRUE(std::all_of(first, first + 2, inSub));
}

TEST_F(FindFilesTest, RelativeFolderGivesFullPaths) {
    MakeFolder(temp_.File("sub"));
    WriteWholeFile(temp_.File("sub\\a.vorkel"), "a");
    ASSERT_TRUE(SetCurrentDirectoryW(ToWide(temp_.Path()).c_str()));
    std::vector<AnsiString> list;
    FindFilesByMask("*.vorkel", "sub", false, list);
    EXPECT_EQ(list, std::vector<AnsiString>{temp_.File("sub\\a.vorkel")});
    // The relative folder has become the current one, so the same call repeated would look for
    // "sub" inside "sub".
    EXPECT_EQ(CurrentFolder(), temp_.File("sub\\"));
}

// A relative folder is read against the current one once, not again after each descent.
TEST_F(FindFilesTest, RelativeFolderWithDescentListsEveryFile) {
    const AnsiString top = temp_.File("top\\");
    MakeFolder(top);
    for (const char* sub : {"one", "two"}) {
        MakeFolder(top + sub);
        WriteWholeFile(top + sub + "\\in.vorkel", sub);
    }
    WriteWholeFile(top + "a.vorkel", "a");
    WriteWholeFile(top + "z.vorkel", "z");
    // Written in sorted order, because it is compared with a sorted list without being sorted
    // itself.
    const std::vector<AnsiString> all = {top + "a.vorkel", top + "one\\in.vorkel", top + "two\\in.vorkel",
                                         top + "z.vorkel"};
    // Pairs of current folder and folder searched, which all lead to "top": by name from above, as
    // "." from within, and by a detour through "one" and back.
    const TextCase cases[]            = {{"", "top"}, {"top", "."}, {"", ".\\top\\one\\..\\"}};
    for (const auto& [current, folder] : cases) {
        // Needed in each round, since the search before it left the current folder in "top".
        ASSERT_TRUE(SetCurrentDirectoryW(ToWide(temp_.File(current)).c_str())) << current;
        std::vector<AnsiString> list;
        EXPECT_NO_THROW(FindFilesByMask("*.vorkel", folder, true, list)) << folder;
        EXPECT_EQ(Sorted(list), all) << folder;
        EXPECT_EQ(CurrentFolder(), top) << folder;
    }
}

// The build makes "tests\folder-link" beside the test programs' folder,
// holding "folder\in.vorkel" and "link", a link to "folder" (tests/CMakeLists.txt).
TEST_F(FindFilesTest, DescentDoesNotFollowAFolderLink) {
    const AnsiString programs = StripTrailingBackslashes(OwnProgramFolder());
    // Cuts the last folder off and goes down beside it: with the programs in "D:\out\bin" the
    // fixture is "D:\out\tests\folder-link\".
    const AnsiString fixture  = programs.substr(0, programs.rfind('\\') + 1) + "tests\\folder-link\\";
    const DWORD link          = GetFileAttributesW(ToWide(fixture + "link").c_str());
    ASSERT_NE(link, INVALID_FILE_ATTRIBUTES) << fixture;
    // A plain folder named "link" would not test the descent at all, so the fixture is checked
    // before the search.
    ASSERT_TRUE(link & FILE_ATTRIBUTE_REPARSE_POINT) << "no folder link in " << fixture;
    std::vector<AnsiString> list;
    FindFilesByMask("*.vorkel", fixture, true, list);
    // Following the link would list the same file a second time, as "link\in.vorkel".
    EXPECT_EQ(list, std::vector<AnsiString>{fixture + "folder\\in.vorkel"});
}

// The current folder "José" read as "Jose" would list the look-alike's files.
TEST_F(FindFilesTest, RelativeFolderBelowACurrentFolderWindows1251CannotHoldListsNothing) {
    MakeFolder(temp_.File("Jose"));
    MakeFolder(temp_.File("Jose\\sub"));
    WriteWholeFile(temp_.File("Jose\\sub\\other.vorkel"), "o");
    // Built as wide text, because this letter has no byte in Windows-1251 and would be lost on the
    // way through AnsiString.
    const std::wstring current = temp_.WideFile(L"Jos\u00E9\\");
    ASSERT_TRUE(CreateDirectoryW(current.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((current + L"sub").c_str(), nullptr));
    WriteWholeFile(current + L"sub\\in.vorkel", "i");
    ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));

    std::vector<AnsiString> list;
    FindFilesByMask("*.vorkel", "sub", false, list);
    EXPECT_EQ(list, std::vector<AnsiString>{});
    wchar_t after[MAX_PATH + 1];
    // Compared as wide text, since CurrentFolder() converts to Windows-1251. The buffer is filled
    // while the arguments are evaluated, before the constructor reads it.
    EXPECT_EQ(std::wstring(after, GetCurrentDirectoryW(MAX_PATH + 1, after)) + L'\\', current);
}

TEST_F(FindFilesTest, IllFormedMaskRaisesTheMaskError) {
    std::vector<AnsiString> list;
    // The bracket opens a set that is never closed.
    EXPECT_THROW(FindFilesByMask("*.[vorkel", temp_.Path(), false, list), EMaskException);
}

// ---- ExpandPath ----

// The current folder moves with every file search: a relative path never depends on it.
TEST(ExpandPathTest, ARelativePathIsTakenFromTheBase) {
    CurrentFolderKeeper keeper;
    // No expected path contains this folder, so a result built on the current folder instead of
    // the base fails.
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\windows"));
    // A path starting with a backslash takes the drive of the base, and "D:rel" is read from the
    // root of D:, not from that drive's own current folder. The empty path gives the base itself,
    // and ".." is resolved: "..\rel" from "C:\Prog\" is "C:\rel".
    const TextCase cases[] = {
        {"rel", "C:\\Prog\\rel"},
        {"rel\\sub\\", "C:\\Prog\\rel\\sub\\"},
        {".\\rel", "C:\\Prog\\rel"},
        {"..\\rel", "C:\\rel"},
        {"", "C:\\Prog\\"},
        {"\\rel", "C:\\rel"},
        {"D:rel", "D:\\rel"},
        {"D:\\Data\\..\\Учёт", "D:\\Учёт"},
        {"\\\\server\\share\\rel", "\\\\server\\share\\rel"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(ExpandPath(path, "C:\\Prog\\"), expected) << path;
    // For a base on a share the root is the server and share together, so both stay in front of
    // "\rel".
    EXPECT_EQ(ExpandPath("\\rel", "\\\\server\\share\\Prog\\"), "\\\\server\\share\\rel");
    // A base without its trailing backslash gives the same result; "Prog" is not mistaken for a
    // file name and dropped.
    EXPECT_EQ(ExpandPath("rel", "C:\\Prog"), "C:\\Prog\\rel");
}

// ---- DeleteFileForce ----

TEST(DeleteFileForceTest, DeletesWhateverTheAttributes) {
    TempFolder temp;
    const DWORD attributeSets[] = {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_READONLY,
                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
    for (DWORD attributes : attributeSets) {
        const AnsiString file = temp.File("victim.txt");
        WriteWholeFile(file, "x");
        SetAttributes(file, attributes);
        DeleteFileForce(file);
        EXPECT_FALSE(FileExistsAt(file)) << attributes;
    }
}

TEST(DeleteFileForceTest, MissingFileAndFolderAreLeftAlone) {
    TempFolder temp;
    DeleteFileForce(temp.File("missing.txt"));
    MakeFolder(temp.File("folder"));
    // A folder is neither deleted nor reported by an exception, which would fail the test here.
    DeleteFileForce(temp.File("folder"));
    EXPECT_TRUE(FolderExistsAt(temp.File("folder")));
}

// ---- CopyFileKeepDate ----

class CopyFileTest : public ::testing::Test {
protected:
    // Runs after each copy test, so a copy that changes FileOpenMode has to set it back on its
    // failing paths too.
    void TearDown() override { EXPECT_EQ(FileOpenMode, 2); }

    // No other handle to the file is open.
    static bool IsClosed(const AnsiString& path) {
        // Share mode 0 asks for the file alone, so opening fails while another handle with read or
        // write access exists. A missing file gives false as well.
        HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
    }

    static FILETIME LastWriteTime(const AnsiString& path) {
        // Zeroed first, because EXPECT lets the function go on after a failure; ASSERT cannot be
        // used in a function that returns a value.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        EXPECT_TRUE(GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data)) << path;
        return data.ftLastWriteTime;
    }

    static uint64_t Ticks(const FILETIME& time) {
        // The high half is widened before the shift; a 32-bit value cannot be shifted by 32.
        return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    }

    // 2021-03-04 10:20:31.500 UTC: an odd second with a fraction.
    static FILETIME OddSecond() {
        // The third member is the day of the week, so the first 4 means Thursday and the second
        // one is the day of the month.
        const SYSTEMTIME time{2021, 3, 4, 4, 10, 20, 31, 500};
        FILETIME result;
        SystemTimeToFileTime(&time, &result);
        return result;
    }

    static void SetLastWriteTime(const AnsiString& path, const FILETIME& time) {
        HANDLE file = CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
        // The handle shares nothing, so left open it would make the copy that follows fail.
        CloseHandle(file);
    }

    // Sets the source's date itself, so a date given to it earlier is lost. The source must be
    // writable for its attributes and not held open by the test.
    void ExpectCopied(const AnsiString& source, const AnsiString& target) {
        SetLastWriteTime(source, OddSecond());
        EXPECT_TRUE(CopyFileKeepDate(source, target));
        EXPECT_EQ(ReadWholeFile(target), ReadWholeFile(source));
        // Ticks of 100 nanoseconds, ten million to the second. The date is cut down to an even
        // second: 31.5 becomes 30, which is 1.5 seconds or 15000000 ticks less.
        constexpr uint64_t kOneAndAHalfSeconds = 15000000;
        EXPECT_EQ(Ticks(LastWriteTime(target)), Ticks(OddSecond()) - kOneAndAHalfSeconds);
        EXPECT_TRUE(IsClosed(source));
        EXPECT_TRUE(IsClosed(target));
    }

    // Must stay above the two paths, whose initialisers call it; members are initialised in the
    // order of declaration.
    TempFolder temp_;
    AnsiString source_ = temp_.File("source.dat");
    AnsiString target_ = temp_.File("target.dat");
};

TEST_F(CopyFileTest, CopiesInBlocksAndKeepsTheDateToTheEvenSecond) {
    // Two full buffers and a partial one, so the loop has to handle a short last block. The 70000
    // bytes expected below mean a buffer of 32000.
    AnsiString bytes(2 * kCopyBufferSize + 6000, '\0');
    // i * 7 alone repeats after 256 bytes, and 32000 is a multiple of 256, so all blocks would
    // begin alike and a mixed-up order would go unseen. With i / 251 added, byte 0 is 0 but byte
    // 32000 is 127.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    WriteWholeFile(source_, bytes);
    // The old target is longer than the source, so its tail must be cut off rather than merely
    // overwritten.
    WriteWholeFile(target_, AnsiString(100000, 'o'));
    ExpectCopied(source_, target_);
    EXPECT_EQ(FileSizeAt(target_), 70000);
}

TEST_F(CopyFileTest, EmptySourceGivesAnEmptyTargetWithItsDate) {
    WriteWholeFile(source_, "");
    ExpectCopied(source_, target_);
    EXPECT_EQ(FileSizeAt(target_), 0);
}

TEST_F(CopyFileTest, ReplacesAReadOnlyHiddenTarget) {
    WriteWholeFile(source_, "new");
    WriteWholeFile(target_, "old text");
    constexpr DWORD kProtecting = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    SetAttributes(target_, kProtecting);
    ExpectCopied(source_, target_);
    // The protecting attributes are gone after the copy; they are not put back on the new file.
    EXPECT_EQ(GetFileAttributesW(ToWide(target_).c_str()) & kProtecting, 0u);
}

TEST_F(CopyFileTest, CreatesTheTargetsFolder) {
    WriteWholeFile(source_, "new");
    ExpectCopied(source_, temp_.File("one\\two\\target.dat"));
}

TEST_F(CopyFileTest, ReadOnlySourceIsCopied) {
    WriteWholeFile(source_, "new");
    SetLastWriteTime(source_, OddSecond());
    SetAttributes(source_, FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(CopyFileKeepDate(source_, target_));
    EXPECT_EQ(ReadWholeFile(target_), "new");
}

// The source is opened for reading only, so a reader that lets nobody write meanwhile does not stop the copy.
TEST_F(CopyFileTest, SourceOpenToAReaderThatSharesOnlyReadingIsCopied) {
    WriteWholeFile(source_, "new");
    HANDLE reader =
        CreateFileW(ToWide(source_).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CopyFileKeepDate(source_, target_));
    CloseHandle(reader);
    EXPECT_EQ(ReadWholeFile(target_), "new");
}

TEST_F(CopyFileTest, MissingSourceLeavesTheTargetAlone) {
    WriteWholeFile(target_, "old");
    SetAttributes(target_, FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(CopyFileKeepDate(temp_.File("missing.dat"), target_));
    EXPECT_FALSE(CopyFileKeepDate(temp_.Path(), target_));  // a folder is no source
    EXPECT_EQ(ReadWholeFile(target_), "old");
    // The read-only attribute must survive too, so the source has to prove usable before the
    // target is unprotected.
    EXPECT_NE(GetFileAttributesW(ToWide(target_).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_F(CopyFileTest, SourceNamedAsTargetInAnyFormStaysIntact) {
    WriteWholeFile(source_, "precious");
    CurrentFolderKeeper keeper;
    ASSERT_TRUE(SetCurrentDirectoryW(ToWide(temp_.Path()).c_str()));
    MakeFolder(temp_.File("sub"));
    // The same file by another case, as a relative path and through "..". Comparing the texts
    // would miss these, and opening such a target for writing anew would empty the source.
    const AnsiString sameFileNames[] = {source_, temp_.File("SOURCE.DAT"), "source.dat", "sub\\..\\source.dat",
                                        temp_.File("sub\\..\\Source.dat")};
    for (const AnsiString& target : sameFileNames) {
        EXPECT_FALSE(CopyFileKeepDate(source_, target)) << target;
        EXPECT_EQ(ReadWholeFile(source_), "precious") << target;
        EXPECT_TRUE(IsClosed(source_)) << target;
        EXPECT_EQ(FileOpenMode, 2) << target;
    }
}

TEST_F(CopyFileTest, TargetThatCannotBeCreatedClosesTheSource) {
    WriteWholeFile(source_, "new");
    MakeFolder(target_);  // a folder holds the target's name
    EXPECT_FALSE(CopyFileKeepDate(source_, target_));
    EXPECT_TRUE(IsClosed(source_));
    EXPECT_TRUE(FolderExistsAt(target_));
}

TEST_F(CopyFileTest, LockedSourceFails) {
    WriteWholeFile(source_, "new");
    HANDLE lock = CreateFileW(ToWide(source_).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CopyFileKeepDate(source_, target_));
    CloseHandle(lock);
    // A source that cannot be opened must not leave an empty target behind.
    EXPECT_FALSE(FileExistsAt(target_));
}

TEST_F(CopyFileTest, LockedTargetFailsAndStays) {
    WriteWholeFile(source_, "new");
    WriteWholeFile(target_, "old");
    HANDLE lock = CreateFileW(ToWide(target_).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CopyFileKeepDate(source_, target_));
    CloseHandle(lock);
    EXPECT_TRUE(IsClosed(source_));
    // Read after the lock is released, since the lock shares nothing and would stop the reading as
    // well.
    EXPECT_EQ(ReadWholeFile(target_), "old");
}

}  // namespace
