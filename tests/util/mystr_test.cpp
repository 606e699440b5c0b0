/*
 * Checks the text helpers of util/mystr.h against literal tables: picking fields by number,
 * upper-casing Latin and Cyrillic bytes, and trimming. Each test walks a table and calls the
 * helpers for a row, with a trace that tells which row failed. Characters are single bytes here,
 * so the byte spans in the tables are code ranges of the Windows-1251 letters.
 */
#include <gtest/gtest.h>

#include <climits>

#include "util/mystr.h"

using namespace std::string_literals;

namespace {

// The bytes from first to last, both included.
AnsiString ByteRange(int first, int last) {
    AnsiString bytes;
    // The counter is an int so that a range ending at 0xFF stops; a one-byte counter would wrap
    // round and never pass last.
    for (int value = first; value <= last; ++value) bytes += static_cast<char>(value);
    return bytes;
}

struct FieldCase {
    AnsiString text;
    char separator;
    int32_t n;
    AnsiString from;  // FieldFrom
    AnsiString at;    // FieldAt
};

// Field numbers start at 1; zero, negative and too large numbers give empty texts. "a||" holds
// three fields, so number 2 leaves "|" from there on and an empty field at it.
const FieldCase kFieldCases[] = {
    {"a|b|c", '|', 1, "a|b|c", "a"},
    {"a|b|c", '|', 2, "b|c", "b"},
    {"a|b|c", '|', 3, "c", "c"},
    {"a|b|c", '|', 4, "", ""},
    {"a|b|c", '|', 0, "", ""},
    {"a|b|c", '|', -1, "", ""},
    {"a|b|c", '|', INT32_MAX, "", ""},
    {"a|b|c", '|', INT32_MIN, "", ""},
    {"a||", '|', 1, "a||", "a"},
    {"a||", '|', 2, "|", ""},
    {"a||", '|', 3, "", ""},
    {"|a", '|', 1, "|a", ""},
    {"|a", '|', 2, "a", "a"},
    {"x", '|', 1, "x", "x"},
    {"x", '|', 2, "", ""},
    {"|", '|', 1, "|", ""},
    {"|", '|', 2, "", ""},
    {"", '|', 1, "", ""},
    {"", '|', 0, "", ""},
    {"aXb", 'x', 1, "aXb", "aXb"},
    {"aXb", 'x', 2, "", ""},
    {"Иванов (12)", '(', 1, "Иванов (12)", "Иванов "},
    {"Иванов (12)", '(', 2, "12)", "12)"},
    {"1\xE0"
     "2\xE0"
     "3",
     '\xE0', 3, "3", "3"},
};

}  // namespace

TEST(MystrTest, FieldsOfTable) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE("text \"" + c.text + "\" n " + std::to_string(c.n));
        EXPECT_EQ(FieldFrom(c.n, c.text, c.separator), c.from);
        EXPECT_EQ(FieldAt(c.n, c.text, c.separator), c.at);
        // PipeField takes no separator, so it can be compared on the '|' rows alone.
        if (c.separator == '|') {
            EXPECT_EQ(PipeField(c.n, c.text), c.at);
        }
    }
}

TEST(MystrTest, UpperCyrOfWords) {
    EXPECT_EQ(UpperCyr("abc xyz"), "ABC XYZ");
    EXPECT_EQ(UpperCyr("\xB8\xEB\xEA\xE0"), "\xB8\xCB\xCA\xC0");  // ёлка: ё stays
    EXPECT_EQ(UpperCyr("ёлка"), "ёЛКА");
    EXPECT_EQ(UpperCyr("Ab1-Яя!"), "AB1-ЯЯ!");
    EXPECT_EQ(UpperCyr(""), "");
}

TEST(MystrTest, UpperCyrMapsEveryByte) {
    struct Span {
        int first, last, upperFirst;
    };
    const Span spans[] = {
        {0x00, 0x60, 0x00},  // controls, digits, punctuation, A-Z
        {0x61, 0x7A, 0x41},  // a-z
        {0x7B, 0xDF, 0x7B},  // includes 0x80-0xBF (ё, ў, і, ...) and А-Я
        {0xE0, 0xFF, 0xC0},  // а-я
    };
    for (const Span& span : spans) {
        SCOPED_TRACE(span.first);
        // The expected bytes run as long as the input: 0x61 to 0x7A, starting at 0x41, ends at
        // 0x5A.
        const AnsiString upper = ByteRange(span.upperFirst, span.upperFirst + span.last - span.first);
        EXPECT_EQ(UpperCyr(ByteRange(span.first, span.last)), upper);
        EXPECT_EQ(UpCaseCyr(static_cast<char>(span.last)), upper.back());
    }
}

TEST(MystrTest, TrimText) {
    // The s suffix keeps the zero bytes inside a literal; as a plain C string the text would end
    // at the first one. Bytes up to 0x20 go from both ends, while 0x80, 0xA0 and 0xFF stay.
    const struct {
        AnsiString text, trimmed;
    } cases[] = {
        {"", ""},
        {" ", ""},
        {" \t\r\n\x01\x1F \0"s, ""},
        {"  12 3\t", "12 3"},
        {"x", "x"},
        {"\xA0x\xA0", "\xA0x\xA0"},
        {" \xA0 ", "\xA0"},
        {"\n\x80"
         "a\xFF\0"s,
         "\x80"
         "a\xFF"},
        {"\ta\x01"
         "b\0c\r"s,
         "a\x01"
         "b\0c"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TrimText(c.text), c.trimmed);
    }
}
