// The records table file: appending entries and the computed fields.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <set>

#include "profile_files.h"
#include "records_entries.h"
#include "trainer_fixture.h"
#include "util/mysys.h"
#include "vcl/files.h"

namespace {

class RecordsFileTest : public TrainerUnitsTest {
protected:
    const RecordsEntry first_ =
        MakeEntry({.Nick = "pupil", .FullName = "Иванов Петр", .TimePerPoint = 375, .Score = 20, .Errors = 2});
    const RecordsEntry second_ = MakeEntry({.Nick = "anna", .FullName = "Анна", .TimePerPoint = 333, .Score = 3});
};

std::set<AnsiString> FilesOf(const TempFolder& folder) {
    const std::vector<AnsiString> names = FileNamesIn(folder.Path());
    return {names.begin(), names.end()};
}

// Polls the condition until it holds; false when it has not within a minute.
bool WaitUntil(const std::function<bool()>& condition) {
    for (const ULONGLONG end = GetTickCount64() + 60000; !condition(); Sleep(5))
        if (GetTickCount64() > end) return false;
    return true;
}

AnsiString FailureMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const ERecordsTableError& error) {
        return error.Message();
    }
    return "";
}

TEST_F(RecordsFileTest, NamesFollowTheFolderAndRange) {
    RangeText = "999";
    EXPECT_EQ(folder_.File("999record.config"), RecordsFile());
    EXPECT_EQ(folder_.File("999record.new"), RecordsNewFile());
}

TEST_F(RecordsFileTest, FirstAppendCreatesTheTableWithoutARewriteCopy) {
    RangeText = AnsiString("9");
    AppendRecordsEntry(first_);
    EXPECT_EQ(BytesOf({first_}), ReadWholeFile(folder_.File("9record.config")));
    EXPECT_FALSE(FileExistsAt(folder_.File("9record.new")));
}

// The rewrite copy is a file of its own holding the table's bytes; after an
// append the folder holds the table, the copy and the lock file only.
TEST_F(RecordsFileTest, AppendsLeaveTableAndRewriteCopyEqual) {
    AppendRecordsEntry(first_);
    AppendRecordsEntry(second_);
    AppendRecordsEntry(first_);
    EXPECT_EQ(BytesOf({first_, second_, first_}), ReadWholeFile(RecordsFile()));
    EXPECT_EQ(ReadWholeFile(RecordsFile()), ReadWholeFile(RecordsNewFile()));
    EXPECT_FALSE(SameFile(RecordsFile(), RecordsNewFile()));
    EXPECT_EQ((std::set<AnsiString>{"20record.config", "20record.new", "20record.lock"}), FilesOf(folder_));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Whatever a killed append left beside the table, or a backup made as a
// second name of the copy, the next append keeps every entry, leaves the
// backup as it was and leaves nothing but the table, the copy and the lock.
TEST_F(RecordsFileTest, AppendAfterAKilledWriterOrABackupKeepsEveryEntry) {
    const AnsiString work = folder_.File("20record.tmp"), backup = folder_.File("backup.new");
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"a copy and a work file",
         [&] {
             WriteWholeFile(RecordsNewFile(), BytesOf({second_}));
             WriteWholeFile(work, BytesOf({second_, second_, second_}));
         }},
        {"a copy longer than the table", [&] { WriteWholeFile(RecordsNewFile(), AnsiString(5000, 'x')); }},
        {"a work file alone", [&] { WriteWholeFile(work, AnsiString(5000, 'x')); }},
        {"a table that is a second name of a backup",
         [&] { ASSERT_TRUE(CreateHardLinkW(ToWide(backup).c_str(), ToWide(RecordsFile()).c_str(), nullptr)); }},
        {"a copy that is a second name of a backup",
         [&] {
             WriteWholeFile(RecordsNewFile(), BytesOf({first_, first_}));
             ASSERT_TRUE(CreateHardLinkW(ToWide(backup).c_str(), ToWide(RecordsNewFile()).c_str(), nullptr));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(ToWide(backup).c_str());
        DeleteFileW(ToWide(RecordsNewFile()).c_str());
        WriteTable({first_, first_});
        c.leave();
        const AnsiString backupBefore = ReadWholeFile(backup);
        EXPECT_EQ("", FailureMessage([&] { AppendRecordsEntry(second_); }));
        EXPECT_EQ(BytesOf({first_, first_, second_}), ReadWholeFile(RecordsFile()));
        EXPECT_EQ(BytesOf({first_, first_, second_}), ReadWholeFile(RecordsNewFile()));
        EXPECT_EQ(backupBefore, ReadWholeFile(backup));
        EXPECT_FALSE(FileExistsAt(work));
    }
}

// A "record.new" written by another program never reaches the table.
TEST_F(RecordsFileTest, WritingTheRewriteCopyLeavesTheTable) {
    WriteTable({first_});
    AppendRecordsEntry(second_);
    WriteWholeFile(RecordsNewFile(), "");
    EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
}

// Existing whole entries go over byte for byte, filler included; a partial
// trailing entry is dropped. The rewrite copy ends up the same bytes.
TEST_F(RecordsFileTest, AppendKeepsWholeEntriesOnly) {
    std::vector<RecordsEntry> many;  // a table far larger than one block of the copy
    for (int i = 0; i < 2500; ++i) many.push_back(MakeEntry({.Nick = IntToStr(i), .Score = i}));
    std::vector<RecordsEntry> manyAndSecond = many;
    manyAndSecond.push_back(second_);
    struct Case {
        const char* name;
        AnsiString table;
        AnsiString expected;
    };
    const Case cases[] = {
        {"empty table", "", BytesOf({second_})},
        {"one entry", BytesOf({first_}), BytesOf({first_, second_})},
        {"partial entry", BytesOf({first_}) + AnsiString(100, 'x'), BytesOf({first_, second_})},
        {"only a partial entry", AnsiString(779, 'x'), BytesOf({second_})},
        {"many entries and a partial one", BytesOf(many) + AnsiString(500, 'x'), BytesOf(manyAndSecond)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(RecordsFile(), c.table);
        WriteWholeFile(RecordsNewFile(), BytesOf({first_, first_, first_}));  // left longer by an earlier append
        AppendRecordsEntry(second_);
        EXPECT_EQ(c.expected, ReadWholeFile(RecordsFile()));
        EXPECT_EQ(c.expected, ReadWholeFile(RecordsNewFile()));
    }
}

// The failure names the table and gives a reason after it.
void ExpectTableFailure(const AnsiString& message, const AnsiString& verb, const AnsiString& table) {
    const AnsiString prefix = "Не удалось " + verb + " таблицу рекордов " + table + ": ";
    EXPECT_EQ(prefix, message.substr(0, prefix.size())) << message;
    EXPECT_GT(message.size(), prefix.size()) << "no reason given";
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The table takes the date of the rewrite copy in the file-date form: even seconds.
TEST_F(RecordsFileTest, TableCarriesTheRewriteCopysDate) {
    WriteTable({first_});
    AppendRecordsEntry(second_);
    auto lastWrite = [](const AnsiString& path) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data);
        return ULARGE_INTEGER{{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}}.QuadPart;
    };
    constexpr ULONGLONG kTwoSeconds = 20000000;
    const ULONGLONG table = lastWrite(RecordsFile()), copy = lastWrite(RecordsNewFile());
    EXPECT_EQ(0u, table % kTwoSeconds);
    EXPECT_LE(table, copy);
    EXPECT_LT(copy - table, kTwoSeconds);
}

// Each failure is told, names the table and keeps every earlier entry.
TEST_F(RecordsFileTest, FailedAppendIsToldAndKeepsTheTable) {
    const AnsiString work = folder_.File("20record.tmp"), lock = folder_.File("20record.lock");
    struct Case {
        const char* name;
        AnsiString held;
        DWORD share;
    };
    const Case cases[] = {
        {"table held without sharing", RecordsFile(), 0},
        {"table held letting others only read it", RecordsFile(), FILE_SHARE_READ},
        {"table held without delete sharing", RecordsFile(), FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"table held with every sharing", RecordsFile(), kShareAll},
        {"a killed writer's work file held without delete sharing", work, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"another writer holding the lock", lock, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTable({first_});
        if (!FileExistsAt(c.held)) WriteWholeFile(c.held, "");
        auto holder = std::make_unique<HeldFile>(c.held, c.share);
        ASSERT_TRUE(holder->Holds());
        ExpectTableFailure(FailureMessage([&] { AppendRecordsEntry(second_); }), "записать", RecordsFile());
        holder.reset();
        EXPECT_EQ(BytesOf({first_}), ReadWholeFile(RecordsFile()));
        EXPECT_EQ("", FailureMessage([&] { AppendRecordsEntry(second_); })) << "once free, the table takes entries";
        EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
    }
}

// Another program that holds the table, its lock or a killed writer's work
// file, whatever it shares, and lets go within the wait: the append waits for
// it and stores the entry.
TEST_F(RecordsFileTest, HolderThatLetsGoWhileTheAppendWaitsIsWaitedFor) {
    FileWaitMs = 10000;
    struct Case {
        AnsiString held;
        DWORD share;
    };
    const Case cases[] = {
        {RecordsFile(), 0},
        {RecordsFile(), FILE_SHARE_READ},
        {RecordsFile(), FILE_SHARE_READ | FILE_SHARE_DELETE},
        {RecordsFile(), FILE_SHARE_READ | FILE_SHARE_WRITE},
        {folder_.File("20record.lock"), FILE_SHARE_READ | FILE_SHARE_WRITE},
        {folder_.File("20record.tmp"), FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held + " shared " + IntToStr(c.share));
        WriteTable({first_});
        if (!FileExistsAt(c.held)) WriteWholeFile(c.held, "");
        HeldFile holder(c.held, c.share);
        ASSERT_TRUE(holder.Holds());
        holder.ReleaseAfter(300);
        EXPECT_EQ("", FailureMessage([&] { AppendRecordsEntry(second_); }));
        EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
    }
}

// A killed writer's work file or the rewrite copy held by another program that
// shares their deletion does not hold up the append, however long it holds them.
TEST_F(RecordsFileTest, HolderThatSharesTheDeletionOfAFileToRemakeDoesNotHinder) {
    FileWaitMs = 10000;
    for (const AnsiString& held : {folder_.File("20record.tmp"), RecordsNewFile()}) {
        SCOPED_TRACE(held);
        WriteTable({first_});
        WriteWholeFile(held, BytesOf({second_, second_}));
        HeldFile holder(held, kShareAll);
        ASSERT_TRUE(holder.Holds());
        const ULONGLONG start = GetTickCount64();
        EXPECT_EQ("", FailureMessage([&] { AppendRecordsEntry(second_); }));
        EXPECT_LT(GetTickCount64() - start, 2000u) << "waited for a holder that does not hinder";
        EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
        EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsNewFile()));
    }
}

// A ".merging" that does not go (an immutable file, or one whose deletion a
// holder shares, which under Wine leaves the name) never lets a killed
// writer's partial work file take the table's place: only the merge's own
// file may. One that cannot go at all stops the append, which says so.
TEST_F(RecordsFileTest, LeftOverMergingNeverLetsAWorkFileReplaceTheTable) {
    const AnsiString merging = folder_.File("20record.merging"), work = folder_.File("20record.tmp");
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>()> hinder;
        bool appended;
    };
    const Case cases[] = {
        {"held sharing its deletion", [&] { return KeptHeld(merging, kShareAll); }, true},
        {"immutable", [&] { return KeptImmutable(merging); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTable({first_, first_});
        WriteWholeFile(merging, "older");
        WriteWholeFile(work, BytesOf({second_}) + "partial");
        {
            const auto hindrance  = c.hinder();
            const AnsiString told = FailureMessage([&] { AppendRecordsEntry(second_); });
            if (c.appended) {
                EXPECT_EQ("", told);
                EXPECT_EQ(BytesOf({first_, first_, second_}), ReadWholeFile(RecordsFile()));
                EXPECT_FALSE(FileExistsAt(merging));
            } else {
                ExpectTableFailure(told, "записать", RecordsFile());
                EXPECT_EQ(BytesOf({first_, first_}), ReadWholeFile(RecordsFile()));
            }
        }
        DeleteFileW(ToWide(merging).c_str());
    }
}

// A folder in the place of the lock file, the work file or the table cannot
// go away by waiting: the append is told at once that access is denied.
TEST_F(RecordsFileTest, FolderInAFilesPlaceIsToldAtOnce) {
    FileWaitMs = 5000;
    for (const char* name : {"20record.lock", "20record.tmp", "20record.config"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(CreateDirectoryW(ToWide(folder_.File(name)).c_str(), nullptr));
        const ULONGLONG start = GetTickCount64();
        const AnsiString told = FailureMessage([&] { AppendRecordsEntry(second_); });
        EXPECT_LT(GetTickCount64() - start, 2000u) << "waited for what waiting cannot change";
        EXPECT_EQ("Не удалось записать таблицу рекордов " + RecordsFile() + ": " + FileErrorText(ERROR_ACCESS_DENIED),
                  told);
        RemoveDirectoryW(ToWide(folder_.File(name)).c_str());
    }
}

// A rewrite copy that cannot be made does not cost the entry: the table takes
// it and the pupil is told that only the copy is missing.
TEST_F(RecordsFileTest, RewriteCopyThatCannotBeWrittenIsToldAndTheEntryStored) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<HeldFile>()> hinder;
    };
    const Case cases[] = {
        {"copy held without sharing",
         [] {
             WriteWholeFile(RecordsNewFile(), "x");
             return std::make_unique<HeldFile>(RecordsNewFile(), 0);
         }},
        {"a folder in the copy's place",
         [] {
             DeleteFileW(ToWide(RecordsNewFile()).c_str());
             CreateDirectoryW(ToWide(RecordsNewFile()).c_str(), nullptr);
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTable({first_});
        auto hindrance = c.hinder();
        const AnsiString told = FailureMessage([&] { AppendRecordsEntry(second_); });
        const AnsiString prefix =
            "Запись внесена в таблицу рекордов, но не удалось записать её копию " + RecordsNewFile() + ": ";
        EXPECT_EQ(prefix, told.substr(0, prefix.size())) << told;
        EXPECT_GT(told.size(), prefix.size()) << "no reason given";
        EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
        hindrance.reset();
        RemoveDirectoryW(ToWide(RecordsNewFile()).c_str());
    }
}

TEST_F(RecordsFileTest, MissingTableThatCannotBeCreatedIsTold) {
    struct Case {
        const char* name;
        AnsiString folder;
        std::function<void()> hinder;
    };
    const Case cases[] = {
        {"missing user folder", folder_.File("missing\\"), [] {}},
        {"a folder in the table's place", folder_.Path(),
         [] { CreateDirectoryW(ToWide(RecordsFile()).c_str(), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserFolder = c.folder;
        c.hinder();
        ExpectTableFailure(FailureMessage([&] { AppendRecordsEntry(first_); }), "записать", RecordsFile());
        EXPECT_FALSE(FileExistsAt(RecordsFile()));
        EXPECT_FALSE(FileExistsAt(folder_.File("20record.tmp")));
    }
}

TEST_F(RecordsFileTest, ReadOnlyTableIsToldAndStaysUntouched) {
    const AnsiString before = BytesOf({first_});
    WriteWholeFile(RecordsFile(), before);
    const ReadOnlyFile readOnly(RecordsFile());
    ASSERT_TRUE(readOnly.Holds());
    ExpectTableFailure(FailureMessage([&] { AppendRecordsEntry(second_); }), "записать", RecordsFile());
    EXPECT_EQ(before, ReadWholeFile(RecordsFile()));
    EXPECT_TRUE(GetFileAttributesW(ToWide(RecordsFile()).c_str()) & FILE_ATTRIBUTE_READONLY);
}

// A run of files_helper, another trainer writing the test's folder; killed
// when it has not ended by the time it goes.
class HelperProcess {
public:
    HelperProcess(const AnsiString& mode, const AnsiString& folder, const AnsiString& arguments) {
        std::wstring command = ToWide("\"" + OwnProgramFolder() + "files_helper.exe\" " + mode + " \"" +
                                      StripTrailingBackslashes(folder) + "\" " + arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &info_);
    }
    ~HelperProcess() {
        if (!started_) return;
        Kill();
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    HelperProcess(const HelperProcess&)            = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    bool Started() const { return started_; }
    // Waits for the end; the exit code, or a code no helper gives when it does not end.
    DWORD ExitCode() {
        DWORD code = 99;
        if (started_ && WaitForSingleObject(info_.hProcess, 120000) == WAIT_OBJECT_0)
            GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }
    bool Running() const { return started_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
    void Kill() {
        TerminateProcess(info_.hProcess, 9);
        WaitForSingleObject(info_.hProcess, INFINITE);
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION info_{};
};

// A trainer killed at any moment of its appends leaves a whole table: the
// earlier entries byte for byte, then its own in order, no partial one; the
// next append puts right what it left. Every other run a ".merging" that
// another program holds, sharing its deletion, lies beside the table.
TEST_F(RecordsFileTest, AppendsKilledAtAnyMomentLeaveAWholeTable) {
    constexpr int kEarlier = 200, kAppends = 400;
    const AnsiString merging = folder_.File("20record.merging");
    std::vector<RecordsEntry> earlier;
    for (int i = 0; i < kEarlier; ++i) earlier.push_back(MakeEntry({.Nick = "old" + IntToStr(i), .Score = i}));
    std::mt19937 random(GetTickCount());
    int cutShort = 0;
    for (int run = 0; run < 12; ++run) {
        WriteTable(earlier);
        std::unique_ptr<HeldFile> mergingHolder;
        if (run % 2 == 1) {
            WriteWholeFile(merging, "older");
            mergingHolder = std::make_unique<HeldFile>(merging, kShareAll);
        }
        const DWORD delay = std::uniform_int_distribution<DWORD>(50, 400)(random);
        SCOPED_TRACE("killed after " + IntToStr(static_cast<int32_t>(delay)) + " ms" +
                     (mergingHolder ? " beside a held .merging" : ""));
        {
            HelperProcess helper("append", folder_.Path(), "killed " + IntToStr(kAppends));
            ASSERT_TRUE(helper.Started());
            Sleep(delay);
            if (helper.Running()) ++cutShort;
        }
        const AnsiString table = ReadWholeFile(RecordsFile());
        ASSERT_EQ(0u, table.size() % sizeof(RecordsEntry));
        ASSERT_GE(table.size(), kEarlier * sizeof(RecordsEntry));
        EXPECT_EQ(BytesOf(earlier), table.substr(0, kEarlier * sizeof(RecordsEntry)));
        int32_t expected = 1;
        for (size_t at = kEarlier * sizeof(RecordsEntry); at < table.size(); at += sizeof(RecordsEntry), ++expected) {
            RecordsEntry entry;
            std::memcpy(&entry, table.data() + at, sizeof entry);
            ASSERT_EQ(expected, entry.Score) << "entry " << at / sizeof(RecordsEntry);
        }
        EXPECT_EQ("", FailureMessage([&] { AppendRecordsEntry(second_); }));
        EXPECT_EQ(table + BytesOf({second_}), ReadWholeFile(RecordsFile()));
        EXPECT_EQ(ReadWholeFile(RecordsFile()), ReadWholeFile(RecordsNewFile()));
        mergingHolder.reset();
        EXPECT_EQ((std::set<AnsiString>{"20record.config", "20record.new", "20record.lock"}), FilesOf(folder_));
    }
    EXPECT_GT(cutShort, 0) << "no run was cut short";
}

// Several processes append back to back through the trainer's routine: every
// earlier entry stays byte for byte, every new one lands exactly once, and no
// append is given up while the others take their turns, however long the
// turns of all of them take together.
TEST_F(RecordsFileTest, AppendsFromSeveralProcessesLoseNothing) {
    constexpr int kProcesses = 6, kEach = 20, kEarlier = 4000, kWaitMs = 500;
    std::vector<RecordsEntry> earlier;
    for (int i = 0; i < kEarlier; ++i) earlier.push_back(MakeEntry({.Nick = "old" + IntToStr(i), .Score = i}));
    WriteTable(earlier);

    std::vector<std::unique_ptr<HelperProcess>> running;
    for (int p = 0; p < kProcesses; ++p)
        running.push_back(std::make_unique<HelperProcess>(
            "append", folder_.Path(), "helper" + IntToStr(p) + " " + IntToStr(kEach) + " " + IntToStr(kWaitMs)));
    for (auto& helper : running) EXPECT_EQ(0u, helper->ExitCode());

    const AnsiString table = ReadWholeFile(RecordsFile());
    ASSERT_EQ((kEarlier + kProcesses * kEach) * sizeof(RecordsEntry), table.size());
    EXPECT_EQ(BytesOf(earlier), table.substr(0, kEarlier * sizeof(RecordsEntry)));
    std::map<AnsiString, std::vector<int32_t>> scoresByNick;
    for (size_t at = kEarlier * sizeof(RecordsEntry); at < table.size(); at += sizeof(RecordsEntry)) {
        RecordsEntry entry;
        std::memcpy(&entry, table.data() + at, sizeof entry);
        scoresByNick[entry.Nick.Get()].push_back(entry.Score);
    }
    std::vector<int32_t> inOrder(kEach);
    std::iota(inOrder.begin(), inOrder.end(), 1);
    ASSERT_EQ(static_cast<size_t>(kProcesses), scoresByNick.size());
    for (const auto& [nick, scores] : scoresByNick) EXPECT_EQ(inOrder, scores) << nick;
}

// A reset deletes the table under its lock and says when it could not.
TEST_F(RecordsFileTest, ResetThatLeavesTheTableIsTold) {
    WriteTable({first_});
    HeldFile reader(RecordsFile(), FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(reader.Holds());
    ExpectTableFailure(FailureMessage(ResetRecordsTable), "удалить", RecordsFile());
    reader.Release();
    EXPECT_EQ(BytesOf({first_}), ReadWholeFile(RecordsFile()));
    EXPECT_EQ("", FailureMessage(ResetRecordsTable));
    EXPECT_FALSE(FileExistsAt(RecordsFile()));
    EXPECT_EQ("", FailureMessage(ResetRecordsTable)) << "no table is no failure";
}

AnsiString OldBytesOf(const RecordsEntry& entry) { return BytesOf({entry}).substr(0, sizeof(OldRecordsEntry)); }

// An older table that cannot be moved away is not merged; once it can, its
// entries are merged exactly once.
TEST_F(RecordsFileTest, OlderTableIsMergedOnceWhenItCannotBeRemoved) {
    const AnsiString old = folder_.File("20record.conf");
    RecordsEntry converted{};  // the conversion's buffer starts zeroed
    converted.Nick.Set("anna");
    converted.TimePerPoint = 333;
    converted.Score        = 3;
    converted.EndTime.Set("07-03-2013 09:05:03");
    WriteTable({first_});
    WriteWholeFile(old, OldBytesOf(converted));
    HeldFile holder(old, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(holder.Holds());
    EXPECT_NE(0, IoErrorCode([&] { ConvertOldRecords(folder_.Path(), "20record.conf"); }));
    EXPECT_EQ(BytesOf({first_}), ReadWholeFile(RecordsFile()));
    EXPECT_EQ(OldBytesOf(converted), ReadWholeFile(old));

    holder.Release();
    ConvertOldRecords(folder_.Path(), "20record.conf");
    EXPECT_FALSE(FileExistsAt(old));
    EXPECT_EQ(BytesOf({first_, converted}), ReadWholeFile(RecordsFile()));
    EXPECT_FALSE(FileExistsAt(folder_.File("20record.merging")));
}

// The conversion of an older table of many entries after a current table of
// two, cut short at each of its steps by the death of the trainer converting.
class ConversionTest : public RecordsFileTest {
protected:
    static constexpr int kOlder = 3000;

    void SetUp() override {
        RecordsFileTest::SetUp();
        for (int i = 0; i < kOlder; ++i) {
            RecordsEntry converted{};  // the conversion's buffer starts zeroed; nicks only grow
            converted.Nick.Set("old" + IntToStr(i));
            converted.Score = i;
            converted.EndTime.Set("07-03-2013 09:05:03");
            older_.push_back(converted);
        }
        LayDown();
    }

    void LayDown() {
        for (const char* name : {"20record.new", "20record.tmp", "20record.merged", "20record.merging"})
            DeleteFileW(ToWide(folder_.File(name)).c_str());
        WriteTable({first_, second_});
        AnsiString old;
        for (const RecordsEntry& entry : older_) old += OldBytesOf(entry);
        WriteWholeFile(old_, old);
    }

    std::vector<RecordsEntry> Merged() const {
        std::vector<RecordsEntry> merged{first_, second_};
        merged.insert(merged.end(), older_.begin(), older_.end());
        return merged;
    }

    // Every entry of the current table and then every older one, exactly
    // once, and nothing of the conversion left beside the table.
    void ExpectMergedOnce(const std::vector<RecordsEntry>& after = {}) {
        std::vector<RecordsEntry> expected = Merged();
        expected.insert(expected.end(), after.begin(), after.end());
        EXPECT_EQ(BytesOf(expected), ReadWholeFile(RecordsFile()));
        ExpectNoConversionFiles();
    }

    void ExpectNoConversionFiles() {
        for (const char* name : {"20record.conf", "20record.merging", "20record.merged", "20record.tmp"})
            EXPECT_FALSE(FileExistsAt(folder_.File(name))) << name;
    }

    // A helper that converts, waiting up to a minute for a holder.
    std::unique_ptr<HelperProcess> StartConversion() {
        auto helper = std::make_unique<HelperProcess>("convert", folder_.Path(), "60000");
        EXPECT_TRUE(helper->Started());
        return helper;
    }

    std::vector<RecordsEntry> older_;
    const AnsiString old_ = folder_.File("20record.conf"), merged_ = folder_.File("20record.merged"),
                     merging_ = folder_.File("20record.merging");
};

// Killed while it waits to commit (the older table is held, so its rename
// waits) with the merged table complete: the older table stays where it
// was, and the next start merges it once.
TEST_F(ConversionTest, KilledBeforeTheMergeIsCommittedLeavesTheOlderTable) {
    HeldFile holder(old_, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(holder.Holds());
    auto helper = StartConversion();
    const long long merged = static_cast<long long>(Merged().size() * sizeof(RecordsEntry));
    ASSERT_TRUE(WaitUntil([&] { return FileSizeAt(merged_) == merged; }));
    helper->Kill();
    holder.Release();
    EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
    ConvertOldTables();
    ExpectMergedOnce();
}

// Killed after the commit, while the move over the table waits for a reader:
// whichever writer of the table comes next finishes the merge first.
TEST_F(ConversionTest, KilledAfterTheMergeIsCommittedIsFinishedByTheNextWriter) {
    struct Case {
        const char* writer;
        std::function<void()> write;
        std::function<void()> expect;
    };
    const Case cases[] = {
        {"the next start", [] { ConvertOldTables(); }, [&] { ExpectMergedOnce(); }},
        {"an append", [&] { AppendRecordsEntry(first_); }, [&] { ExpectMergedOnce({first_}); }},
        {"a reset and then a start",
         [] {
             ResetRecordsTable();
             ConvertOldTables();
         },
         [&] {
             EXPECT_FALSE(FileExistsAt(RecordsFile())) << "older entries came back after the reset";
             ExpectNoConversionFiles();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        LayDown();
        {
            HeldFile reader(RecordsFile(), FILE_SHARE_READ | FILE_SHARE_WRITE);
            ASSERT_TRUE(reader.Holds());
            auto helper = StartConversion();
            ASSERT_TRUE(WaitUntil([&] { return FileExistsAt(merging_); }));
            helper->Kill();
        }
        EXPECT_FALSE(FileExistsAt(old_));
        EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
        c.write();
        c.expect();
    }
}

// Killed at random moments of its run: the next start always ends with every
// older entry in the table exactly once.
TEST_F(ConversionTest, KilledAtAnyMomentTheNextStartMergesOnce) {
    const ULONGLONG start = GetTickCount64();
    ASSERT_EQ(0u, StartConversion()->ExitCode());
    const auto wholeRun = static_cast<DWORD>(GetTickCount64() - start);
    std::mt19937 random(GetTickCount());
    int cutShort = 0;
    for (int run = 0; run < 12; ++run) {
        LayDown();
        const DWORD delay = std::uniform_int_distribution<DWORD>(0, wholeRun)(random);
        SCOPED_TRACE("killed after " + IntToStr(static_cast<int32_t>(delay)) + " of " +
                     IntToStr(static_cast<int32_t>(wholeRun)) + " ms");
        {
            auto helper = StartConversion();
            Sleep(delay);
            if (helper->Running()) ++cutShort;
        }
        ConvertOldTables();
        ExpectMergedOnce();
    }
    EXPECT_GT(cutShort, 0) << "no run was cut short";
}

// Two trainers that start at once both convert the same older table: its
// entries land once, and both starts succeed.
TEST_F(ConversionTest, TwoTrainersConvertingAtOnceMergeOnce) {
    auto one = StartConversion(), other = StartConversion();
    EXPECT_EQ(0u, one->ExitCode());
    EXPECT_EQ(0u, other->ExitCode());
    ExpectMergedOnce();
}

// A merge that fails before its commit (the current table cannot be read)
// leaves the older table where it was; a later start merges it once.
TEST_F(ConversionTest, FailedMergeLeavesTheOlderTableForTheNextStart) {
    {
        HeldFile reader(RecordsFile(), FILE_SHARE_READ);  // refuses the trainer's read and write open
        ASSERT_TRUE(reader.Holds());
        EXPECT_NE(0, IoErrorCode([] { ConvertOldTables(); }));
    }
    EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
    EXPECT_TRUE(FileExistsAt(old_));
    EXPECT_FALSE(FileExistsAt(merged_));
    ConvertOldTables();
    ExpectMergedOnce();
}

// Another program that holds the older or the current table, letting others
// only read it, and lets go within the wait: the conversion waits for it.
TEST_F(ConversionTest, HolderThatLetsGoWhileTheConversionReadsIsWaitedFor) {
    FileWaitMs = 10000;
    for (const AnsiString& held : {old_, RecordsFile()}) {
        SCOPED_TRACE(held);
        LayDown();
        HeldFile reader(held, FILE_SHARE_READ);
        ASSERT_TRUE(reader.Holds());
        reader.ReleaseAfter(300);
        EXPECT_EQ(0, IoErrorCode([] { ConvertOldTables(); }));
        ExpectMergedOnce();
    }
}

TEST(RecordsFieldsTest, TimePerPointDropsTheFractionOfA32BitProduct) {
    struct Case {
        int32_t seconds, score, expected;
    };
    const Case cases[] = {
        {10, 3, 333},
        {75, 20, 375},
        {0, 5, 0},
        {21474837, 1, -2147483596},  // 2147483700 wraps around
        {21474837, 100, -21474835},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TimePerPoint(c.seconds, c.score)) << c.seconds << " s, score " << c.score;
}

TEST(RecordsFieldsTest, EndTimeHasTwoDigitPartsAndAFourDigitYear) {
    EXPECT_EQ("07-03-2013 00:05:03", EndTimeText({2013, 3, 7, 0, 5, 3}));
    EXPECT_EQ("31-12-2024 23:59:59", EndTimeText({2024, 12, 31, 23, 59, 59}));
}

}  // namespace
