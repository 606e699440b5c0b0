// The layer's file routines: which failures are worth a wait, the one-step
// replace, and whether two names lead to one file.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "support/fileholder.h"
#include "support/testsupport.h"
#include "vcl/files.h"

namespace {

class FileWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWait_ = FileWaitMs;
        WriteWholeFile(file_, "file");
        CreateDirectoryW(ToWide(folder_).c_str(), nullptr);
    }
    void TearDown() override { FileWaitMs = savedWait_; }

    TempFolder temp_;
    const AnsiString file_ = temp_.File("file"), folder_ = temp_.File("folder"), other_ = temp_.File("other");
    uint32_t savedWait_    = 0;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The rule measured under Wine: a move over a file that another program holds
// answers access denied, as a folder, a read-only file, an immutable one and
// missing rights do; only the first is worth a wait.
TEST_F(FileWaitTest, AccessDeniedIsBusyOnlyWhileAnotherProgramHoldsTheFile) {
    EXPECT_TRUE(FileBusy(ERROR_SHARING_VIOLATION, {}));
    EXPECT_TRUE(FileBusy(ERROR_LOCK_VIOLATION, {}));
    EXPECT_FALSE(FileBusy(ERROR_PATH_NOT_FOUND, {file_}));
    EXPECT_FALSE(FileBusy(ERROR_ACCESS_DENIED, {folder_}));
    EXPECT_FALSE(FileBusy(ERROR_ACCESS_DENIED, {temp_.File("missing")}));
    EXPECT_FALSE(FileBusy(ERROR_ACCESS_DENIED, {file_})) << "nobody holds it";
    for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}, kShareAll}) {
        SCOPED_TRACE(share);
        HeldFile holder(file_, share);
        ASSERT_TRUE(holder.Holds());
        EXPECT_TRUE(FileBusy(ERROR_ACCESS_DENIED, {folder_, file_}));
    }
    {
        const ImmutableFile immutable(file_);
        ASSERT_TRUE(immutable.Marked());
        EXPECT_FALSE(FileBusy(ERROR_ACCESS_DENIED, {file_}));
    }
    SetFileAttributesW(ToWide(file_).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(FileBusy(ERROR_ACCESS_DENIED, {file_}));
    SetFileAttributesW(ToWide(file_).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileWaitTest, MoveOverAFileWaitsForItsHolderToLetGo) {
    FileWaitMs = 10000;
    WriteWholeFile(other_, "other");
    HeldFile holder(file_, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(holder.Holds());
    holder.ReleaseAfter(300);
    EXPECT_EQ(0, IoErrorCode([&] { MoveFileOver(other_, file_); }));
    EXPECT_EQ("other", ReadWholeFile(file_));
    EXPECT_FALSE(FileExistsAt(other_));
}

TEST_F(FileWaitTest, MoveOverAFolderFailsAtOnce) {
    FileWaitMs            = 10000;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(ERROR_ACCESS_DENIED, IoErrorCode([&] { MoveFileOver(file_, folder_); }));
    EXPECT_LT(GetTickCount64() - start, 2000u);
    EXPECT_EQ("file", ReadWholeFile(file_));
}

TEST_F(FileWaitTest, EraseWaitsForAHolderAndTakesAReadOnlyFile) {
    FileWaitMs = 10000;
    {
        HeldFile holder(file_, FILE_SHARE_READ);
        ASSERT_TRUE(holder.Holds());
        holder.ReleaseAfter(300);
        EXPECT_EQ(0, IoErrorCode([&] { EraseFile(file_); }));
    }
    EXPECT_FALSE(FileExistsAt(file_));
    EXPECT_EQ(0, IoErrorCode([&] { EraseFile(file_); })) << "nothing to erase is no failure";
    WriteWholeFile(file_, "file");
    SetFileAttributesW(ToWide(file_).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(0, IoErrorCode([&] { EraseFile(file_); }));
    EXPECT_FALSE(FileExistsAt(file_));
}

// Another program that holds the file and shares its deletion keeps a deleted
// file's name until it lets go; an erased file's name is free at once, and
// nothing is left once the holder lets go.
TEST_F(FileWaitTest, EraseFreesTheNameBesideAHolderThatSharesDeletion) {
    HeldFile holder(file_, kShareAll);
    ASSERT_TRUE(holder.Holds());
    EXPECT_EQ(0, IoErrorCode([&] { EraseFile(file_, FileWait::None); }));
    EXPECT_FALSE(FileExistsAt(file_));
    WriteWholeFile(file_, "new");
    EXPECT_EQ("new", ReadWholeFile(file_));
    holder.Release();
    DeleteFileW(ToWide(file_).c_str());
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(ToWide(temp_.File("*.tmp")).c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search) << "left aside: " << FromWide(found.cFileName);
    FindClose(search);
}

// A program killed between setting a file aside and deleting it leaves the
// file under its name aside; only such names go.
TEST_F(FileWaitTest, RemovesWhatAKilledEraseSetAside) {
    const AnsiString aside = temp_.File("~dl0123ABCD.tmp");
    const AnsiString others[] = {temp_.File("~dlother.tmp"), temp_.File("~vk1a2.tmp"), temp_.File("~dl0123ABCD.tmpx")};
    WriteWholeFile(aside, "set aside");
    for (const AnsiString& other : others) WriteWholeFile(other, "kept");
    RemoveErasedLeftovers(temp_.Path());
    EXPECT_FALSE(FileExistsAt(aside));
    for (const AnsiString& other : others) EXPECT_TRUE(FileExistsAt(other)) << other;
}

// What cannot go is told, at once unless a holder may let go, and keeps its name and bytes.
TEST_F(FileWaitTest, EraseTellsAFileThatDoesNotGo) {
    FileWaitMs = 10000;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>()> hinder;
        int error;
    };
    const Case cases[] = {
        {"immutable", [&] { return KeptImmutable(file_); }, ERROR_ACCESS_DENIED},
        {"held without sharing its deletion",
         [&] {
             FileWaitMs = 200;
             return KeptHeld(file_, FILE_SHARE_READ | FILE_SHARE_WRITE);
         },
         ERROR_SHARING_VIOLATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hindrance  = c.hinder();
        const ULONGLONG start = GetTickCount64();
        EXPECT_EQ(c.error, IoErrorCode([&] { EraseFile(file_); }));
        EXPECT_LT(GetTickCount64() - start, 2000u);
        EXPECT_EQ("file", ReadWholeFile(file_));
    }
    EXPECT_EQ(ERROR_ACCESS_DENIED, IoErrorCode([&] { EraseFile(folder_); }));
    EXPECT_TRUE(DirectoryExists(folder_));
}

// Writers of one file take turns through its lock: a second one waits for the
// first to let go, and gives up after the bound; a folder in the lock's place
// is told at once.
TEST_F(FileWaitTest, ALockIsHeldByOneWriterAtATime) {
    const AnsiString lockPath = temp_.File("table.lock");
    FileWaitMs                = 10000;
    {
        auto first = std::make_unique<FileLock>(lockPath, std::initializer_list<AnsiString>{});
        std::thread letGo([&] {
            Sleep(300);
            first.reset();
        });
        EXPECT_EQ(0, IoErrorCode([&] { const FileLock second(lockPath, {}); }));
        letGo.join();
        const FileLock second(lockPath, {});
        FileWaitMs = 200;
        EXPECT_EQ(ERROR_SHARING_VIOLATION, IoErrorCode([&] { const FileLock third(lockPath, {}); }));
    }
    FileWaitMs            = 10000;
    const ULONGLONG start = GetTickCount64();
    EXPECT_NE(0, IoErrorCode([&] { const FileLock onFolder(folder_, {}); }));
    EXPECT_LT(GetTickCount64() - start, 2000u);
}

// Holders that keep changing the files they write are waited for well past
// the bound; once they change nothing, the wait ends after it.
TEST_F(FileWaitTest, ALockWaitsForHoldersThatGetOn) {
    const AnsiString lockPath = temp_.File("table.lock");
    FileWaitMs                = 300;
    auto holder               = std::make_unique<FileLock>(lockPath, std::initializer_list<AnsiString>{});
    std::thread writer([&] {
        for (int step = 1; step <= 10; ++step) {
            Sleep(150);
            WriteWholeFile(other_, AnsiString(step, 'x'));
        }
        holder.reset();
    });
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(0, IoErrorCode([&] { const FileLock waiter(lockPath, {other_}); }));
    EXPECT_GT(GetTickCount64() - start, 1000u);
    writer.join();
}

BY_HANDLE_FILE_INFORMATION Identity(DWORD volume, DWORD high, DWORD low) {
    BY_HANDLE_FILE_INFORMATION info{};
    info.dwVolumeSerialNumber = volume;
    info.nFileIndexHigh       = high;
    info.nFileIndexLow        = low;
    return info;
}

// Some shares give every file the index 0: then nothing is known.
TEST(SameFileTest, TheSameVolumeAndIndexMakeOneFileAndIndex0TellsNothing) {
    struct Case {
        BY_HANDLE_FILE_INFORMATION first, second;
        bool same;
    };
    const Case cases[] = {
        {Identity(7, 1, 2), Identity(7, 1, 2), true},
        {Identity(7, 0, 2), Identity(7, 0, 2), true},
        {Identity(7, 1, 2), Identity(7, 1, 3), false},
        {Identity(7, 1, 2), Identity(7, 2, 2), false},
        {Identity(7, 1, 2), Identity(8, 1, 2), false},
        {Identity(7, 0, 0), Identity(7, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.same, SameFileIdentity(c.first, c.second))
            << c.first.nFileIndexHigh << ":" << c.first.nFileIndexLow << " on " << c.first.dwVolumeSerialNumber;
}

// "Jos?" would be a wildcard and "Jose" another file: the program cannot name such an entry.
TEST(ListFolderTest, LeavesOutANameWindows1251CannotHold) {
    const TempFolder temp;
    WriteWholeFile(temp.File("plain.vorkel"), "");
    WriteWholeFile(temp.WideFile(L"Jos\u00E9.vorkel"), "");
    std::vector<AnsiString> names;
    for (const FolderEntry& entry : ListFolder(temp.File("*.vorkel"))) names.push_back(entry.name);
    EXPECT_EQ(names, std::vector<AnsiString>{"plain.vorkel"});
}

TEST(SameFileTest, NamesOfOneFile) {
    const TempFolder temp;
    WriteWholeFile(temp.File("a"), "a");
    WriteWholeFile(temp.File("b"), "a");
    ASSERT_TRUE(CreateHardLinkW(ToWide(temp.File("link")).c_str(), ToWide(temp.File("a")).c_str(), nullptr));
    EXPECT_TRUE(SameFile(temp.File("a"), temp.File("A")));
    EXPECT_TRUE(SameFile(temp.File("a"), temp.File("link")));
    EXPECT_FALSE(SameFile(temp.File("a"), temp.File("b")));
    EXPECT_FALSE(SameFile(temp.File("a"), temp.File("missing")));
}

}  // namespace
