/*
 * Checks the MD5 code against known digests, both through the one-call functions and through the
 * staged interface, where Md5Begin comes first, Md5Feed may follow many times and Md5Finish ends
 * the run. Digests are turned into lowercase hex text so that a failure shows readable values.
 * Generated messages put the input length on and around block borders. The last tests look into
 * the accumulator itself: old contents must not matter, nothing may remain after the finish, and
 * the bit counter must carry.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "util/md5.h"

using namespace std::string_literals;

namespace {

AnsiString Hex(const DigestBytes& digest) {
    static const char kDigits[] = "0123456789abcdef";
    AnsiString text;
    for (uint8_t byte : digest) {
        // The high half of the byte goes first, so 0xD4 becomes "d4", the order in which MD5
        // digests are usually written.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

AnsiString DigestHexOf(const AnsiString& text) {
    DigestBytes digest{};
    Md5OfString(text, digest);
    return Hex(digest);
}

// n bytes, byte i being (i * step + offset) mod 256.
AnsiString Pattern(int n, int step, int offset) {
    AnsiString bytes;
    // The remainder keeps each value within one byte: with step 7 and offset 3, byte 36 is 255 and
    // byte 37 is 262 - 256 = 6.
    for (int i = 0; i < n; ++i) bytes += static_cast<char>((i * step + offset) % 256);
    return bytes;
}

// Feeds the message piece by piece, the rest after the last piece.
AnsiString DigestHexInPieces(const AnsiString& message, const std::vector<uint32_t>& pieces) {
    Md5Accumulator accumulator;
    Md5Begin(accumulator);
    uint32_t done = 0;
    for (uint32_t piece : pieces) {
        Md5Feed(accumulator, message.data() + done, piece);
        done += piece;
    }
    // The pieces must not add up to more than the message, or this unsigned subtraction wraps to a
    // huge length. When they cover it exactly, this is one more feed of zero bytes.
    Md5Feed(accumulator, message.data() + done, static_cast<uint32_t>(message.size()) - done);
    DigestBytes digest{};
    Md5Finish(digest, accumulator);
    return Hex(digest);
}

// Compares field by field, so padding bytes the compiler may add to the structure do not count.
bool IsAllZero(const Md5Accumulator& accumulator) {
    static const Md5Accumulator kZero{};
    return accumulator.A == 0 && accumulator.B == 0 && accumulator.C == 0 && accumulator.D == 0 &&
           accumulator.BitCount[0] == 0 && accumulator.BitCount[1] == 0 &&
           std::memcmp(accumulator.Pending, kZero.Pending, sizeof kZero.Pending) == 0;
}

struct DigestCase {
    AnsiString message;
    const char* hex;
};

}  // namespace

// The suite of RFC 1321, appendix A.5, and "ABC".
TEST(Md5Test, KnownDigests) {
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890"
         "1234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"ABC", "902fbdd2b1df0c4f70b4a5d23525e932"},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(DigestHexOf(c.message), c.hex);
    }
}

// Bytes 0, 1, 2, ...: one or two final blocks of padding.
TEST(Md5Test, LengthsAroundThePaddingLimit) {
    // Padding takes at least one byte plus eight for the length. 55 + 1 + 8 = 64 just fills one
    // block, while 56 bytes need a second. At 64 the message fills its block and the padding gets
    // one of its own.
    const DigestCase cases[] = {
        {Pattern(55, 1, 0), "6912ee65fff2d9f9ce2508cddf8bcda0"},
        {Pattern(56, 1, 0), "51fdd1acda72405dfdfa03fcb85896d7"},
        {Pattern(63, 1, 0), "48a6295221902e8e0938f773a7185e72"},
        {Pattern(64, 1, 0), "b2d3f56bc197fd985d5965079b5e7148"},
        {Pattern(65, 1, 0), "8bd7053801c768420faf816fadba971c"},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.message.size());
        DigestBytes digest{};
        Md5OfBuffer(c.message.data(), static_cast<uint32_t>(c.message.size()), digest);
        EXPECT_EQ(Hex(digest), c.hex);
    }
}

TEST(Md5Test, BytesDigestedAsTheyAre) {
    // The first message runs from 0xC0 to 0xFF, bytes that are negative where char is signed. The
    // digest of the Russian sentence depends on the encoding the compiler gives the literal. The s
    // suffix keeps the zero byte and what follows it, making three bytes.
    const DigestCase cases[] = {
        {Pattern(64, 1, 0xC0), "0ff736c4b8aca29fb11cfcadea48a4d8"},  // А..я
        {"Съешь же ещё этих мягких французских булок", "7b6e8cf29a33733deb23b6a599454edb"},
        {"a\0b"s, "70350f6027bce3713f6b76473084309b"},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(DigestHexOf(c.message), c.hex);
    }
}

TEST(Md5Test, FeedingInPiecesGivesTheSameDigest) {
    const AnsiString message                       = Pattern(300, 7, 3);
    const char* const kDigest                      = "3ea74b65673e1390b90da3e462c02f9f";
    // No plan exceeds the 300 bytes. They cover empty feeds, pieces that end exactly on a block (1
    // + 63) and pieces that cross one: after 60, a piece of 8 completes the block with 4 bytes and
    // leaves 4 pending. The 42 sevens make 294, so 6 bytes remain for the closing feed.
    const std::vector<std::vector<uint32_t>> plans = {
        {},
        {0, 0, 300, 0},
        {1, 63, 64, 0, 1, 65},
        {55, 1, 8, 0, 63, 2, 127},
        {60, 8, 120, 100},
        {64, 64, 64, 64},
        std::vector<uint32_t>(300, 1),
        std::vector<uint32_t>(42, 7),
    };
    for (size_t i = 0; i < plans.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DigestHexInPieces(message, plans[i]), kDigest);
    }
}

TEST(Md5Test, BeginClearsAnyOldState) {
    Md5Accumulator accumulator;
    // Garbage in every field: a chaining word or a count that Md5Begin failed to set would change
    // the well-known digest of "abc".
    std::memset(&accumulator, 0xAB, sizeof accumulator);
    Md5Begin(accumulator);
    Md5Feed(accumulator, "abc", 3);
    DigestBytes digest{};
    Md5Finish(digest, accumulator);
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5Test, AccumulatorIsZeroAfterFinish) {
    Md5Accumulator accumulator;
    Md5Begin(accumulator);
    const AnsiString message = Pattern(70, 5, 1);  // leaves bytes pending
    Md5Feed(accumulator, message.data(), static_cast<uint32_t>(message.size()));
    // Without this check the final one would prove little, as it would also pass if the feed had
    // left no trace. Of the 70 bytes, 64 are processed and 6 wait.
    ASSERT_FALSE(IsAllZero(accumulator));
    DigestBytes digest{};
    Md5Finish(digest, accumulator);
    EXPECT_TRUE(IsAllZero(accumulator));
}

TEST(Md5Test, BitCountCarriesIntoTheHighWord) {
    Md5Accumulator accumulator;
    Md5Begin(accumulator);
    // Set by hand, since reaching this count would take 536,870,911 bytes of input. Two more bytes
    // add 16 bits: 0xFFFFFFF8 + 16 = 0x100000008, so the low word holds 8 and the high word 1.
    accumulator.BitCount[0] = 0xFFFFFFF8;
    Md5Feed(accumulator, "xy", 2);
    EXPECT_EQ(accumulator.BitCount[0], 8u);
    EXPECT_EQ(accumulator.BitCount[1], 1u);
}
