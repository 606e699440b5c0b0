/*
 * Pins down the behaviour of the run-time helpers: reading integers, building and converting
 * texts, sorting, random draws, file name masks and files of fixed-size records. Most of the value
 * tests walk a table of inputs and expected results. The record file tests share a fixture with a
 * fresh path, and follow one order of calls: Assign, then Reset or Rewrite, then transfers, then
 * Close. IoChecks::On makes a failed call raise EInOutError, while IoChecks::Off makes it return
 * and leave its code in LastError(). The global FileOpenMode decides what access Reset asks for,
 * so it is put back after each of those tests.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "support/testsupport.h"
#include "vcl/classes.h"
#include "vcl/files.h"
#include "vcl/masks.h"
#include "vcl/sysutils.h"

namespace {

// ---- ParseInteger ----

struct ParseCase {
    const char* text;
    bool ok;
    // Compared only when ok is true.
    int32_t value;
};

TEST(ParseIntegerTest, ReadsOrRejectsEachForm) {
    // Hexadecimal digits may fill all 32 bits, so $FFFFFFFF is -1, while decimal text must lie in
    // the signed range, whose lower end counts with its sign: -2147483648 passes and 2147483648
    // does not. Leading zeros do not count towards overflow: $000000001 has nine digits and is 1.
    // Spaces are skipped only in front of the sign, and a tab is not skipped at all.
    const ParseCase cases[] = {
        {"12", true, 12},
        {" 12", true, 12},
        {"   -7", true, -7},
        {"+12", true, 12},
        {"-0", true, 0},
        {"007", true, 7},
        {"$C", true, 12},
        {"0xC", true, 12},
        {"0Xc", true, 12},
        {"XfF", true, 255},
        {"x1f", true, 31},
        {"-$C", true, -12},
        {"+0x10", true, 16},
        {"$FFFFFFFF", true, -1},
        {"$80000000", true, INT32_MIN},
        {"$000000001", true, 1},
        {"$100000000", false, 0},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"-2147483648", true, INT32_MIN},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"12 ", false, 0},
        {"1 2", false, 0},
        {"7a", false, 0},
        {"$G", false, 0},
        {"\t12", false, 0},
        {"- 1", false, 0},
        {"+-1", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"-$", false, 0},
        {" ", false, 0},
    };
    for (const ParseCase& c : cases) {
        // A value that none of the accepted cases yields, so a call that reports success without
        // storing its result is caught.
        int32_t value = 12345;
        EXPECT_EQ(ParseInteger(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

// ---- texts ----

TEST(DurationTextTest, HoursMinutesSeconds) {
    // Minutes and seconds take two digits, hours as many as they need, and hours never turn into
    // days: 3725 is 1 * 3600 + 2 * 60 + 5, shown as 1:02:05, and 360000 is 100 hours.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0:00:00"},    {59, "0:00:59"},     {60, "0:01:00"},       {3600, "1:00:00"},
        {3725, "1:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"}, {86399, "23:59:59"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(DurationText(seconds), text) << seconds;
}

TEST(TextTest, FormatIntAndErrors) {
    EXPECT_EQ(FormatText("Invalid data type for '%s'", "AdmConf"), "Invalid data type for 'AdmConf'");
    // A format without a placeholder comes back as it is and the argument is dropped.
    EXPECT_EQ(FormatText("no argument", "x"), "no argument");
    EXPECT_EQ(IntToStr(-42), "-42");
    // Needs the full 64 bits; cut to 32 the digits would differ.
    EXPECT_EQ(IntToStr(-7593534561326243761LL), "-7593534561326243761");
    const EInOutError error(103);
    EXPECT_EQ(error.Message(), "I/O error 103");
    EXPECT_STREQ(error.what(), "I/O error 103");
    EXPECT_EQ(error.ErrorCode, 103);
}

TEST(TextTest, ErrorTextEndsWithOneFullStop) {
    const std::pair<const char*, const char*> cases[] = {
        {"I/O error 103", "I/O error 103."},
        {"Failed to set data for 'C:\\x\\Tallen.exe'", "Failed to set data for 'C:\\x\\Tallen.exe'."},
        {"Done.", "Done."},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(WithFullStop(text), shown) << text;
}

TEST(TextTest, Windows1251RoundTripsThroughUtf16) {
    // The literal itself must be compiled to Windows-1251: in UTF-8 these 11 characters would take
    // 12 + 2 + 4 + 3 = 21 bytes and the size check would fail.
    const AnsiString russian = "Таллен: ёЁ№";
    EXPECT_EQ(russian.size(), 11u);  // one byte per character
    EXPECT_EQ(ToWide(russian), L"Таллен: ёЁ№");
    EXPECT_EQ(FromWide(L"Таллен: ёЁ№"), russian);
    EXPECT_EQ(FromWide(static_cast<const wchar_t*>(nullptr)), "");
    EXPECT_EQ(ToWide(""), L"");
}

// A letter Windows-1251 lacks is never turned into its look-alike: "Jose" would name another folder.
TEST(TextTest, ALetterWindows1251LacksBecomesAQuestionMark) {
    EXPECT_EQ(FromWide(L"Jos\u00E9"), "Jos?");
    EXPECT_EQ(FromWide(L"\u00E1 \u0101 \uFF15 \u4E2D"), "? ? ? ?");  // á, ā, a full-width 5, 中
}

TEST(TextTest, FitsWindows1251OnlyWhenEveryCharacterIsHeldAsItIs) {
    // "abc?" fits because its question mark is a real one, so looking for "?" in the converted
    // text cannot replace this test.
    for (const wchar_t* text : {L"", L"abc?", L"Таллен: ёЁ№€«»—", L"\u00A0"}) EXPECT_TRUE(FitsWindows1251(text));
    // An emoji, another script, a letter with only a look-alike (ā), a lone surrogate.
    for (const wchar_t* text : {L"ab\U0001F600вг", L"中", L"\u0101", L"a\xD83D"}) EXPECT_FALSE(FitsWindows1251(text));
}

TEST(TextTest, SysErrorMessageIsTheSystemsTextWithoutItsLineBreak) {
    const AnsiString denied = SysErrorMessage(ERROR_ACCESS_DENIED);
    EXPECT_EQ(denied, "Доступ запрещён.");  // the scripts give Wine the Russian locale
    // E_ACCESSDENIED is 0x80070005, the same error 5 wrapped as an HRESULT, and has to give the
    // same text.
    EXPECT_EQ(SysErrorMessage(static_cast<uint32_t>(E_ACCESSDENIED)), denied);
    EXPECT_EQ(SysErrorMessage(0x2000FFFF), "");  // a code the system has no text for
}

// ---- the sorted string list ----

TEST(SortedListTest, OrdersAsCompareStringIgnoringCaseAndPutsTheLaterOfEqualTextsFirst) {
    // "|" ranks below digits and letters, so a name comes before its longer forms.
    const std::vector<AnsiString> texts = {"b|0", "Ann|1", "ann|1", "Anna|2", "я|3", "А|4", "1|5", "B|0"};
    // Positions in texts, not the texts themselves. The digit (6) comes first, then the Latin
    // names, then the Cyrillic ones (5, 4). "ann|1" and "Ann|1" are equal when case is ignored, so
    // the later one, 2, precedes 1; likewise 7 precedes 0.
    const std::vector<size_t> order     = {6, 2, 1, 3, 7, 0, 5, 4};
    EXPECT_EQ(SortedListOrder(texts), order);
    EXPECT_TRUE(SortedListOrder({}).empty());
}

// ---- the program's file ----

TEST(ProgramFileTest, NamesThisRunningProgram) {
    const AnsiString file = ProgramFileName();
    // Tied to the name of the test executable: renaming the build target breaks this check.
    EXPECT_EQ(ExtractFileName(file), "vcl_tests.exe");
    EXPECT_TRUE(FileExistsAt(file)) << file;
}

TEST(ProgramFileTest, ExtractFileNameKeepsWhatFollowsTheLastBackslash) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Школа\\Tallen.exe", "Tallen.exe"}, {"Tallen.exe", "Tallen.exe"}, {"C:\\Школа\\", ""}};
    for (const auto& [path, name] : cases) EXPECT_EQ(ExtractFileName(path), name) << path;
}

// ---- random draws ----

TEST(RandomTest, StaysInRangeAndSpreadsEvenly) {
    Randomize();
    // The deviation is the square root of 20000 * 0.1 * 0.9, about 42. The limits of 1700 and 2300
    // lie some seven deviations from 2000, so chance practically never fails the test, although
    // the seed changes.
    constexpr int kBound = 10, kDraws = 20000;
    std::vector<int> counts(kBound);
    for (int i = 0; i < kDraws; ++i) {
        const int32_t draw = Random(kBound);
        // Both bounds must be asserted before the draw is used as an index into counts.
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, kBound);
        ++counts[draw];
    }
    // Expected 2000 each with a deviation of about 42.
    for (int value = 0; value < kBound; ++value) {
        EXPECT_GT(counts[value], 1700) << value;
        EXPECT_LT(counts[value], 2300) << value;
    }
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(1), 0);
}

// ---- masks ----

struct MaskCase {
    const char* name;
    const char* mask;
    bool fits;
};

// A star may have to give up a first attempt: in "abcabd" the "ab" at the start fits "*abd" until
// the "c", and the star must then take in "abc" for the rest to fit. A dot in the mask is an
// ordinary character, so "*.*" rejects "README". "*" accepts an empty name, whereas "?" needs
// exactly one character.
TEST(MasksTest, MatchesLikeThePlatform) {
    // Case is ignored for Latin letters only, within sets and ranges too; Cyrillic letters must
    // match exactly. A hyphen right before the closing bracket stands for itself. In "[z-я]" the
    // bounds are bytes 0x7A and 0xFF with "ё" at 0xB8 between them; as signed chars the upper
    // bound would be -1 and the range empty.
    const MaskCase cases[] = {
        {"pupil1.vorkel", "*.vorkel", true},
        {"PUPIL2.VORKEL", "*.vorkel", true},
        {"notes.txt", "*.vorkel", false},
        {"a.vorkel.bak", "*.vorkel", false},
        {".vorkel", "*.vorkel", true},
        {"a.b.c", "*.c", true},
        {"README", "*.*", false},
        {"README", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"abc", "", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"aXbXc", "*b*c", true},
        {"abcabd", "*abd", true},
        {"ab", "*a*b*c", false},
        {"b", "[abc]", true},
        {"B", "[abc]", true},
        {"d", "[abc]", false},
        {"m", "[a-z]", true},
        {"M", "[a-z]", true},
        {"5", "[a-z]", false},
        {"b", "[!a-c]", false},
        {"d", "[!a-c]", true},
        {"-", "[a-]", true},
        {"x1", "[xy][0-9]", true},
        {"ученик.vorkel", "ученик.*", true},
        {"Ученик.vorkel", "ученик.*", false},
        {"б", "[а-я]", true},
        {"Б", "[а-я]", false},
        {"я", "[!а-ю]", true},
        {"ё", "[z-я]", true},  // bytes compare unsigned
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.fits) << c.name << " ~ " << c.mask;
    }
}

TEST(MasksTest, UnclosedSetIsAnInvalidMask) {
    // "zzz" already differs from the mask at its first character, yet the exception is still due:
    // a bad mask is reported whatever the name.
    for (const char* name : {"a", "zzz"}) {
        try {
            MatchesMask(name, "a[bc");
            ADD_FAILURE() << "no exception for " << name;
        } catch (const EMaskException& e) {
            EXPECT_EQ(e.Message(), "'a[bc' is an invalid mask at (2)");
        }
    }
    EXPECT_THROW(MatchesMask("x", "[!"), EMaskException);
}

// ---- typed record files ----

struct Pair {
    // Two 4-byte fields without padding make 8 bytes a record, which the file sizes expected below
    // rely on.
    int32_t first, second;
};

class RecordFileTest : public ::testing::Test {
protected:
    // The mode is a global: a test that leaves it at 0 would make later tests open their files
    // without write access. This runs after a failed assertion as well.
    void TearDown() override { FileOpenMode = 2; }

    // Leaves the file closed, so that a test can measure or reopen it. A failed ASSERT here leaves
    // only this helper; the calling test goes on.
    void WritePairs(const std::vector<Pair>& pairs) {
        RecordFile file(sizeof(Pair));
        file.Assign(path_);
        ASSERT_TRUE(file.Rewrite(IoChecks::On));
        for (const Pair& pair : pairs) ASSERT_TRUE(file.Write(&pair, IoChecks::On));
        ASSERT_TRUE(file.Close(IoChecks::On));
    }

    TempFolder folder_;
    // Must stay below folder_, which its initializer uses.
    AnsiString path_ = folder_.File("pairs.dat");
};

TEST_F(RecordFileTest, WritesReadsAndEnds) {
    WritePairs({{1, 2}, {3, 4}});
    EXPECT_EQ(FileSizeAt(path_), 16);

    RecordFile file(sizeof(Pair));
    file.Assign(path_);
    ASSERT_TRUE(file.Reset(IoChecks::On));
    std::vector<Pair> read;
    // The end has to be tested before each read, since a read past the last record raises an
    // error.
    while (!file.Eof(IoChecks::On)) {
        Pair pair{};
        ASSERT_TRUE(file.Read(&pair, IoChecks::On));
        read.push_back(pair);
    }
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].first, 3);
    EXPECT_EQ(read[1].second, 4);
    EXPECT_TRUE(file.Close(IoChecks::On));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(RecordFileTest, RewriteEmptiesAnExistingFile) {
    WritePairs({{1, 2}, {3, 4}});
    WritePairs({{5, 6}});
    // Only the one new record is left; without the cut to zero length the file would still have 16
    // bytes.
    EXPECT_EQ(FileSizeAt(path_), 8);
}

TEST_F(RecordFileTest, FileNotOpenIsError103) {
    RecordFile file(sizeof(Pair));
    file.Assign(path_);
    Pair pair{};
    try {
        file.Read(&pair, IoChecks::On);
        ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "I/O error 103");
        EXPECT_EQ(e.ErrorCode, 103);
    }
    EXPECT_THROW(file.Close(IoChecks::On), EInOutError);
    EXPECT_THROW(file.Eof(IoChecks::On), EInOutError);

    EXPECT_FALSE(file.Read(&pair, IoChecks::Off));
    EXPECT_EQ(file.LastError(), kFileNotOpen);
    EXPECT_FALSE(file.Write(&pair, IoChecks::Off));
    EXPECT_EQ(file.LastError(), kFileNotOpen);
    // Unlike the other calls, Eof answers true when it fails, so a loop that reads until the end
    // stops instead of running forever.
    EXPECT_TRUE(file.Eof(IoChecks::Off));
    EXPECT_EQ(file.LastError(), kFileNotOpen);
    EXPECT_FALSE(file.Close(IoChecks::Off));
    EXPECT_EQ(file.LastError(), kFileNotOpen);
}

TEST_F(RecordFileTest, MissingFileFailsResetWithCode2) {
    RecordFile file(sizeof(Pair));
    file.Assign(path_);
    EXPECT_FALSE(file.Reset(IoChecks::Off));
    // ERROR_FILE_NOT_FOUND is 2, the number that the message below carries.
    EXPECT_EQ(file.LastError(), ERROR_FILE_NOT_FOUND);
    try {
        file.Reset(IoChecks::On);
        ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "I/O error 2");
    }
}

// Mode 2 asks for write access, mode 0 for read access only. (Wine run as root
// ignores the read-only attribute, so another handle that shares only reading
// is what refuses write access here.)
TEST_F(RecordFileTest, FileOthersLetOnlyReadOpensOnlyInMode0) {
    WritePairs({{1, 2}});
    // Shares reading only, so while this handle is open Windows refuses each open that asks for
    // write access.
    HANDLE reader =
        CreateFileW(ToWide(path_).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    RecordFile file(sizeof(Pair));
    file.Assign(path_);

    EXPECT_FALSE(file.Reset(IoChecks::Off));
    EXPECT_EQ(file.LastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(file.Rewrite(IoChecks::Off));

    // Reset now asks for reading only, which the other handle allows. The same object can be
    // opened again after its failed attempts, without a new Assign.
    FileOpenMode = 0;
    EXPECT_TRUE(file.Reset(IoChecks::Off));
    Pair pair{};
    EXPECT_TRUE(file.Read(&pair, IoChecks::On));
    EXPECT_EQ(pair.second, 2);
    EXPECT_FALSE(file.Write(&pair, IoChecks::Off));
    EXPECT_NE(file.LastError(), 0);
    CloseHandle(reader);
}

TEST_F(RecordFileTest, ShortTrailingRecordIsPastTheEndAndFailsWithCode38) {
    WriteWholeFile(path_, AnsiString(12, 'x'));  // one record and a half
    RecordFile file(sizeof(Pair));
    file.Assign(path_);
    ASSERT_TRUE(file.Reset(IoChecks::On));
    Pair pair{};
    EXPECT_FALSE(file.Eof(IoChecks::On));
    EXPECT_TRUE(file.Read(&pair, IoChecks::On));
    // The end is judged in whole records: 12 bytes hold one record of 8, and the 4 left over do
    // not count, though a read that tries them gets code 38, the system's end-of-file error.
    EXPECT_TRUE(file.Eof(IoChecks::On));
    EXPECT_FALSE(file.Read(&pair, IoChecks::Off));
    EXPECT_EQ(file.LastError(), 38);
    EXPECT_THROW(file.Read(&pair, IoChecks::On), EInOutError);
}

TEST_F(RecordFileTest, BlockReadCountsRecordsAndMayFallShort) {
    WriteWholeFile(path_, "abcdefg");
    RecordFile file(1);
    file.Assign(path_);
    ASSERT_TRUE(file.Reset(IoChecks::On));
    char buffer[16] = {};
    // A start value that no call here yields, so the checks show that the count is really stored.
    uint32_t done   = 99;
    EXPECT_TRUE(file.BlockRead(buffer, 5, done, IoChecks::On));
    EXPECT_EQ(done, 5u);
    // Falling short is not an error: of the 7 bytes 2 are left, so the call succeeds with a count
    // of 2, and the next one with 0. A caller must look at the count, not only at the result.
    EXPECT_TRUE(file.BlockRead(buffer, 16, done, IoChecks::On));
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(std::memcmp(buffer, "fg", 2), 0);
    EXPECT_TRUE(file.Eof(IoChecks::On));
    EXPECT_TRUE(file.BlockRead(buffer, 16, done, IoChecks::On));
    EXPECT_EQ(done, 0u);
}

TEST_F(RecordFileTest, BlockWriteCountsRecords) {
    RecordFile file(2);
    file.Assign(path_);
    ASSERT_TRUE(file.Rewrite(IoChecks::On));
    uint32_t done = 0;
    // Counts are in records: 3 records of 2 bytes write the six letters without the literal's
    // closing null.
    EXPECT_TRUE(file.BlockWrite("abcdef", 3, done, IoChecks::On));
    EXPECT_EQ(done, 3u);
    EXPECT_TRUE(file.Close(IoChecks::On));
    EXPECT_EQ(ReadWholeFile(path_), "abcdef");
}

// Records read ahead in a block still leave writes, block reads and the cut
// at the record reached.
TEST_F(RecordFileTest, ReadAheadKeepsThePositionOfTheRecordsRead) {
    WritePairs({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    RecordFile file(sizeof(Pair));
    file.Assign(path_);
    ASSERT_TRUE(file.Reset(IoChecks::On));
    Pair pair{};
    ASSERT_TRUE(file.Read(&pair, IoChecks::On));
    EXPECT_FALSE(file.Eof(IoChecks::On));
    const Pair replaced{9, 10};
    // One record has been read, so this must replace the second, {3, 4}, even if the system's file
    // pointer is already further on after reading ahead. The block read then gets {5, 6} and the
    // single read {7, 8}.
    ASSERT_TRUE(file.Write(&replaced, IoChecks::On));
    uint32_t done = 0;
    ASSERT_TRUE(file.BlockRead(&pair, 1, done, IoChecks::On));
    EXPECT_EQ(pair.first, 5);
    ASSERT_TRUE(file.Read(&pair, IoChecks::On));
    EXPECT_EQ(pair.first, 7);
    EXPECT_TRUE(file.Eof(IoChecks::On));
    ASSERT_TRUE(file.Close(IoChecks::On));

    ASSERT_TRUE(file.Reset(IoChecks::On));
    ASSERT_TRUE(file.Read(&pair, IoChecks::On));
    ASSERT_TRUE(file.Read(&pair, IoChecks::On));
    EXPECT_EQ(pair.first, 9);
    // Cuts at the record reached: two records of 8 bytes have been read, so 16 bytes stay,
    // whatever was read ahead.
    ASSERT_TRUE(file.Truncate(IoChecks::On));
    ASSERT_TRUE(file.Close(IoChecks::On));
    EXPECT_EQ(FileSizeAt(path_), 16);
}

TEST_F(RecordFileTest, OpenFileLetsOthersReadWriteAndDelete) {
    WritePairs({{1, 2}});
    RecordFile file(sizeof(Pair));
    file.Assign(path_);
    ASSERT_TRUE(file.Reset(IoChecks::On));
    // Windows checks sharing both ways: this open succeeds only if the record file's own handle
    // shares reading, writing and deleting, and if the flags given here allow the access that
    // handle already has.
    HANDLE other =
        CreateFileW(ToWide(path_).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(other, INVALID_HANDLE_VALUE);
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
}

TEST_F(RecordFileTest, DestructorClosesTheFile) {
    WritePairs({{1, 2}});
    {
        RecordFile file(sizeof(Pair));
        file.Assign(path_);
        ASSERT_TRUE(file.Reset(IoChecks::On));
    }
    EXPECT_TRUE(DeleteFileW(ToWide(path_).c_str()));
}

}  // namespace
