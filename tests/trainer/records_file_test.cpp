// The records table file: appending entries and the computed fields.
#include <windows.h>

#include "records_entries.h"
#include "trainer_fixture.h"

namespace {

class RecordsFileTest : public TrainerTest {
protected:
    void SetUp() override {
        TrainerTest::SetUp();
        RangeText = "20";
    }
    void TearDown() override {
        RangeText = "20";
        TrainerTest::TearDown();
    }

    const RecordsEntry first_ =
        MakeEntry({.Nick = "pupil", .FullName = "Иванов Петр", .TimePerPoint = 375, .Score = 20, .Errors = 2});
    const RecordsEntry second_ = MakeEntry({.Nick = "anna", .FullName = "Анна", .TimePerPoint = 333, .Score = 3});
};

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

TEST_F(RecordsFileTest, SecondAppendLeavesTableAndRewriteCopyEqual) {
    AppendRecordsEntry(first_);
    AppendRecordsEntry(second_);
    EXPECT_EQ(1560, FileSizeAt(RecordsFile()));
    EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
    EXPECT_EQ(ReadWholeFile(RecordsFile()), ReadWholeFile(RecordsNewFile()));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Existing whole entries go over byte for byte, filler included; a partial
// trailing entry is dropped.
TEST_F(RecordsFileTest, AppendKeepsWholeEntriesOnly) {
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(RecordsFile(), c.table);
        AppendRecordsEntry(second_);
        EXPECT_EQ(c.expected, ReadWholeFile(RecordsFile()));
    }
}

TEST_F(RecordsFileTest, MissingTableThatCannotBeCreatedIsSkippedSilently) {
    UserFolder = folder_.File("missing\\");
    EXPECT_NO_THROW(AppendRecordsEntry(first_));
    EXPECT_FALSE(FileExistsAt(RecordsFile()));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(RecordsFileTest, ReadOnlyTableRaisesAndStaysUntouched) {
    const AnsiString before = BytesOf({first_});
    WriteWholeFile(RecordsFile(), before);
    const ReadOnlyFile readOnly(RecordsFile());
    ASSERT_TRUE(readOnly.Holds());
    // The failed open is ignored; the end test finds the file not open.
    EXPECT_EQ(kFileNotOpen, IoErrorCode([&] { AppendRecordsEntry(second_); }));
    EXPECT_EQ(before, ReadWholeFile(RecordsFile()));
    EXPECT_TRUE(GetFileAttributesW(ToWide(RecordsFile()).c_str()) & FILE_ATTRIBUTE_READONLY);
}

TEST_F(RecordsFileTest, RewriteCopyTakesTheTablesPlaceWhenTheCopyBackFailed) {
    WriteWholeFile(RecordsNewFile(), BytesOf({first_, second_}));
    PutRewriteCopyInPlace(RecordsNewFile(), RecordsFile());
    EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsFile()));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(RecordsFileTest, BlockedTableNameTellsWhereTheEntriesAre) {
    WriteWholeFile(RecordsNewFile(), BytesOf({first_, second_}));
    ASSERT_TRUE(CreateDirectoryW(ToWide(RecordsFile()).c_str(), nullptr));
    PutRewriteCopyInPlace(RecordsNewFile(), RecordsFile());
    EXPECT_EQ(std::vector<AnsiString>{"Таблица рекордов не записана, все записи в файле: " + RecordsNewFile()},
              boxes_.Texts());
    EXPECT_EQ(BytesOf({first_, second_}), ReadWholeFile(RecordsNewFile()));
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
