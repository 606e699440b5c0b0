// The records table file: appending entries and the computed fields.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <numeric>

#include "records_entries.h"
#include "trainer_fixture.h"
#include "util/mysys.h"

namespace {

class RecordsFileTest : public TrainerTest {
protected:
    void SetUp() override {
        TrainerTest::SetUp();
        RangeText = "20";
    }
    void TearDown() override {
        RangeText              = "20";
        RecordsCopyMayBeLinked = true;
        TrainerTest::TearDown();
    }

    const RecordsEntry first_ =
        MakeEntry({.Nick = "pupil", .FullName = "Иванов Петр", .TimePerPoint = 375, .Score = 20, .Errors = 2});
    const RecordsEntry second_ = MakeEntry({.Nick = "anna", .FullName = "Анна", .TimePerPoint = 333, .Score = 3});
};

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

// The rewrite copy is a second name of the table's file where the folder
// allows it, else a copy of its own; either way it holds the table's bytes.
TEST_F(RecordsFileTest, AppendsLeaveTableAndRewriteCopyEqual) {
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "linked" : "copied");
        RecordsCopyMayBeLinked = linked;
        DeleteFileW(ToWide(RecordsFile()).c_str());
        AppendRecordsEntry(first_);
        AppendRecordsEntry(second_);
        AppendRecordsEntry(first_);
        EXPECT_EQ(3 * 780, FileSizeAt(RecordsFile()));
        EXPECT_EQ(BytesOf({first_, second_, first_}), ReadWholeFile(RecordsFile()));
        EXPECT_EQ(ReadWholeFile(RecordsFile()), ReadWholeFile(RecordsNewFile()));
        EXPECT_EQ(linked, SameFile(RecordsFile(), RecordsNewFile()));
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Whatever an append cut short left beside the table, the next one keeps every
// entry and leaves the rewrite copy a name of the table.
TEST_F(RecordsFileTest, AppendAfterAStepCutShortKeepsEveryEntry) {
    const AnsiString spare = folder_.File("20record.tmp");
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"a copy of its own and a spare",
         [&] {
             WriteWholeFile(RecordsNewFile(), BytesOf({second_}));
             WriteWholeFile(spare, BytesOf({second_, second_, second_}));
         }},
        {"a copy of its own, no spare", [&] { WriteWholeFile(RecordsNewFile(), AnsiString(100, 'x')); }},
        {"no copy, a spare", [&] { WriteWholeFile(spare, AnsiString(5000, 'x')); }},
        {"the spare a name of the table",
         [&] { CreateHardLinkW(ToWide(spare).c_str(), ToWide(RecordsFile()).c_str(), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(ToWide(RecordsNewFile()).c_str());
        DeleteFileW(ToWide(spare).c_str());
        WriteTable({first_, first_});
        c.leave();
        EXPECT_EQ("", FailureMessage([&] { AppendRecordsEntry(second_); }));
        EXPECT_EQ(BytesOf({first_, first_, second_}), ReadWholeFile(RecordsFile()));
        EXPECT_TRUE(SameFile(RecordsFile(), RecordsNewFile()));
    }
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
        DeleteFileW(ToWide(RecordsNewFile()).c_str());  // a copy of its own, not a name of the table
        WriteWholeFile(RecordsNewFile(), BytesOf({first_, first_, first_}));  // left longer by an earlier append
        AppendRecordsEntry(second_);
        EXPECT_EQ(c.expected, ReadWholeFile(RecordsFile()));
        EXPECT_EQ(c.expected, ReadWholeFile(RecordsNewFile()));
    }
}

// What another program does to the files while an append runs.
class HeldFile {
public:
    HeldFile(const AnsiString& path, DWORD share)
        : handle_(CreateFileW(ToWide(path).c_str(), GENERIC_READ, share, nullptr, OPEN_ALWAYS, 0, nullptr)) {}
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&)            = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool Holds() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Release() {
        if (Holds()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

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
    struct Case {
        const char* name;
        std::function<std::unique_ptr<HeldFile>()> hinder;
    };
    const Case cases[] = {
        {"table held without sharing", [] { return std::make_unique<HeldFile>(RecordsFile(), 0); }},
        {"table held without delete sharing",
         [] { return std::make_unique<HeldFile>(RecordsFile(), FILE_SHARE_READ | FILE_SHARE_WRITE); }},
        {"table held with every sharing", [] { return std::make_unique<HeldFile>(RecordsFile(), kShareAll); }},
        {"rewrite copy held without sharing", [] { return std::make_unique<HeldFile>(RecordsNewFile(), 0); }},
        {"spare file held by a reader",
         [&] { return std::make_unique<HeldFile>(folder_.File("20record.tmp"), kShareAll); }},
        {"rewrite copy a folder",
         [] {
             DeleteFileW(ToWide(RecordsNewFile()).c_str());
             CreateDirectoryW(ToWide(RecordsNewFile()).c_str(), nullptr);
             return nullptr;
         }},
        {"another writer holding the lock",
         [&] { return std::make_unique<HeldFile>(folder_.File("20record.lock"), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTable({first_});
        auto hindrance = c.hinder();
        ExpectTableFailure(FailureMessage([&] { AppendRecordsEntry(second_); }), "записать", RecordsFile());
        hindrance.reset();
        EXPECT_EQ(BytesOf({first_}), ReadWholeFile(RecordsFile()));
        RemoveDirectoryW(ToWide(RecordsNewFile()).c_str());
        EXPECT_EQ("", FailureMessage([&] { AppendRecordsEntry(second_); })) << "once free, the table takes entries";
        EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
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

// Several processes append at once through the trainer's routine: every
// earlier entry stays byte for byte, every new one lands exactly once.
TEST_F(RecordsFileTest, AppendsFromSeveralProcessesLoseNothing) {
    constexpr int kProcesses = 4, kEach = 25, kEarlier = 60;
    std::vector<RecordsEntry> earlier;
    for (int i = 0; i < kEarlier; ++i) earlier.push_back(MakeEntry({.Nick = "old" + IntToStr(i), .Score = i}));
    WriteTable(earlier);

    std::vector<PROCESS_INFORMATION> running;
    for (int p = 0; p < kProcesses; ++p) {
        std::wstring command =
            ToWide("\"" + OwnProgramFolder() + "records_append_helper.exe\" \"" +
                   StripTrailingBackslashes(folder_.Path()) + "\" helper" + IntToStr(p) + " " + IntToStr(kEach));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(
            CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
        running.push_back(info);
    }
    for (const PROCESS_INFORMATION& info : running) {
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, 120000));
        DWORD code = 1;
        GetExitCodeProcess(info.hProcess, &code);
        EXPECT_EQ(0u, code);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }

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

SYSTEMTIME LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time{};
    time.wYear   = year;
    time.wMonth  = month;
    time.wDay    = day;
    time.wHour   = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

TEST(RecordsFieldsTest, EndTimeHasTwoDigitPartsAndAFourDigitYear) {
    EXPECT_EQ("07-03-2013 00:05:03", EndTimeText(LocalTime(2013, 3, 7, 0, 5, 3)));
    EXPECT_EQ("31-12-2024 23:59:59", EndTimeText(LocalTime(2024, 12, 31, 23, 59, 59)));
}

}  // namespace
