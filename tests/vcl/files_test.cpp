// The layer's file routines: which failures are worth a wait, the one-step
// replace, and whether two names lead to one file.
#include <gtest/gtest.h>
#include <windows.h>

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
// answers access denied, as a folder, a read-only file and missing rights do;
// only the first is worth a wait.
TEST_F(FileWaitTest, AccessDeniedIsBusyOnlyWhileAnotherProgramHoldsTheFile) {
    EXPECT_TRUE(FileBusy(ERROR_SHARING_VIOLATION, {}));
    EXPECT_TRUE(FileBusy(ERROR_LOCK_VIOLATION, {}));
    EXPECT_FALSE(FileBusy(ERROR_PATH_NOT_FOUND, {file_}));
    EXPECT_FALSE(FileBusy(ERROR_ACCESS_DENIED, {folder_}));
    EXPECT_FALSE(FileBusy(ERROR_ACCESS_DENIED, {temp_.File("missing")}));
    for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}, kShareAll}) {
        SCOPED_TRACE(share);
        HeldFile holder(file_, share);
        ASSERT_TRUE(holder.Holds());
        EXPECT_TRUE(FileBusy(ERROR_ACCESS_DENIED, {folder_, file_}));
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
    EXPECT_EQ(0, MoveFileOver(other_, file_));
    EXPECT_EQ("other", ReadWholeFile(file_));
    EXPECT_FALSE(FileExistsAt(other_));
}

TEST_F(FileWaitTest, MoveOverAFolderFailsAtOnce) {
    FileWaitMs            = 10000;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(ERROR_ACCESS_DENIED, MoveFileOver(file_, folder_));
    EXPECT_LT(GetTickCount64() - start, 2000u);
    EXPECT_EQ("file", ReadWholeFile(file_));
}

TEST_F(FileWaitTest, DeleteWaitsForAHolderAndTakesAReadOnlyFile) {
    FileWaitMs = 10000;
    {
        HeldFile holder(file_, FILE_SHARE_READ);
        ASSERT_TRUE(holder.Holds());
        holder.ReleaseAfter(300);
        EXPECT_EQ(0, DeleteFileWaiting(file_));
    }
    EXPECT_FALSE(FileExistsAt(file_));
    EXPECT_EQ(0, DeleteFileWaiting(file_)) << "nothing to delete is no failure";
    WriteWholeFile(file_, "file");
    SetFileAttributesW(ToWide(file_).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(0, DeleteFileWaiting(file_));
    EXPECT_FALSE(FileExistsAt(file_));
}

// Writers of one file take turns through its lock: a second one waits for the
// first to let go, and gives up after the bound; a folder in the lock's place
// is told at once.
TEST_F(FileWaitTest, ALockIsHeldByOneWriterAtATime) {
    const AnsiString lockPath = temp_.File("table.lock");
    FileWaitMs                = 10000;
    {
        auto first = std::make_unique<FileLock>(lockPath);
        ASSERT_TRUE(first->Held());
        std::thread letGo([&] {
            Sleep(300);
            first.reset();
        });
        const FileLock second(lockPath);
        letGo.join();
        EXPECT_TRUE(second.Held()) << second.Error();
        FileWaitMs = 200;
        const FileLock third(lockPath);
        EXPECT_FALSE(third.Held());
        EXPECT_EQ(ERROR_SHARING_VIOLATION, third.Error());
    }
    FileWaitMs            = 10000;
    const ULONGLONG start = GetTickCount64();
    const FileLock onFolder(folder_);
    EXPECT_FALSE(onFolder.Held());
    EXPECT_LT(GetTickCount64() - start, 2000u);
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
