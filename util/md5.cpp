/*
 * Computes the MD5 digest of a text or a buffer. A calculation starts with Md5Begin, takes its
 * data through one or more calls of Md5Feed and ends with Md5Finish; Md5OfBuffer runs that
 * sequence for data held in one piece. The accumulator carries the four chaining words, the count
 * of bits so far and the bytes of an unfinished block between the calls. Md5Finish pads through
 * the same Md5Feed and then wipes the accumulator, so another digest has to begin with Md5Begin
 * again.
 */
#include "util/md5.h"

#include <algorithm>

namespace {

constexpr uint32_t kBlockSize     = 64;
constexpr uint32_t kWordsPerBlock = 16;
constexpr uint32_t kLengthOffset  = 56;  // where the bit count begins in the last block

// 0x80 and zeros: the padding is fed from here.
constexpr uint8_t Md5TailPad[kBlockSize] = {0x80};

// floor(2^32 * |sin(i)|) for i = 1..64.
constexpr uint32_t kSineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

void Md5CopyBytes(void* target, const void* source, uint32_t count) {
    std::copy_n(static_cast<const uint8_t*>(source), count, static_cast<uint8_t*>(target));
}

void Md5FillBytes(void* target, uint8_t value, uint32_t count) {
    std::fill_n(static_cast<uint8_t*>(target), count, value);
}

// Little-endian bytes to words.
void Md5BytesToWords(uint32_t* words, const uint8_t* bytes, uint32_t wordCount) {
    // Building words from bytes gives the same result on any machine: 01 02 03 04 becomes
    // 0x04030201. The top byte is widened first because shifting it by 24 as an int could reach
    // the sign bit.
    for (uint32_t i = 0; i < wordCount; ++i, bytes += 4)
        words[i] = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Words to little-endian bytes.
void Md5WordsToBytes(uint8_t* bytes, const uint32_t* words, uint32_t wordCount) {
    for (uint32_t i = 0; i < wordCount; ++i)
        for (uint32_t shift = 0; shift < 32; shift += 8) *bytes++ = static_cast<uint8_t>(words[i] >> shift);
}

// bits must be 1 to 31, as a shift by 32 is undefined; the table's shifts run from 4 to 23.
uint32_t Md5RotateLeft(uint32_t value, uint32_t bits) { return value << bits | value >> (32 - bits); }

// Bit by bit, x chooses between y and z; in the next function z chooses between x and y.
uint32_t Md5AuxF(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
uint32_t Md5AuxG(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
uint32_t Md5AuxH(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
uint32_t Md5AuxI(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

using AuxFunction = uint32_t (*)(uint32_t, uint32_t, uint32_t);
using StepRoutine = void (*)(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, uint32_t shift,
                             uint32_t constant);

// a = b + ((a + Aux(b, c, d) + word + constant) <<< shift)
template <AuxFunction Aux>
void Md5Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, uint32_t shift, uint32_t constant) {
    a = b + Md5RotateLeft(a + Aux(b, c, d) + word + constant, shift);
}

// The four instances share one signature, so the round table can hold them as plain pointers.
constexpr StepRoutine Md5StepF = Md5Step<Md5AuxF>;
constexpr StepRoutine Md5StepG = Md5Step<Md5AuxG>;
constexpr StepRoutine Md5StepH = Md5Step<Md5AuxH>;
constexpr StepRoutine Md5StepI = Md5Step<Md5AuxI>;

// A round's step routine, its message-word order (first word, then a fixed
// stride modulo 16) and its four shift amounts, used in turn.
struct Md5Round {
    StepRoutine step;
    uint32_t firstWord;
    uint32_t wordStride;
    uint32_t shifts[4];
};

// The strides are odd, so a round uses each of the 16 words exactly once: the second takes 1, 6,
// 11, 0, 5 and so on.
constexpr Md5Round kRounds[4] = {
    {Md5StepF, 0, 1, {7, 12, 17, 22}},
    {Md5StepG, 1, 5, {5, 9, 14, 20}},
    {Md5StepH, 5, 3, {4, 11, 16, 23}},
    {Md5StepI, 0, 7, {6, 10, 15, 21}},
};

void Md5CompressBlock(Md5Accumulator& accumulator, const uint8_t* block) {
    uint32_t words[kWordsPerBlock];
    Md5BytesToWords(words, block, kWordsPerBlock);
    // Works on a copy because the old chaining values are added back at the end.
    uint32_t registers[4] = {accumulator.A, accumulator.B, accumulator.C, accumulator.D};
    for (uint32_t operation = 0; operation < 64; ++operation) {
        const Md5Round& round  = kRounds[operation / 16];
        const uint32_t inRound = operation % 16;
        // The register that changes goes A, D, C, B; the others follow it cyclically.
        const uint32_t target = (4 - operation % 4) % 4;
        // Operation 1 changes D from A, B and C. Operation 17, the second of round two, takes word
        // 1 + 5 = 6 and shift 9.
        round.step(registers[target], registers[(target + 1) % 4], registers[(target + 2) % 4],
                   registers[(target + 3) % 4], words[(round.firstWord + round.wordStride * inRound) % kWordsPerBlock],
                   round.shifts[operation % 4], kSineTable[operation]);
    }
    // Adding to the previous values chains the blocks, so they must be compressed in message
    // order.
    accumulator.A += registers[0];
    accumulator.B += registers[1];
    accumulator.C += registers[2];
    accumulator.D += registers[3];
    Md5FillBytes(words, 0, sizeof words);
}

// No separate counter is needed. The low word suffices even after it wraps, since 2^32 bits are a
// whole number of blocks.
uint32_t PendingByteCount(const Md5Accumulator& accumulator) { return (accumulator.BitCount[0] >> 3) % kBlockSize; }

}  // namespace

void Md5OfString(const AnsiString& text, DigestBytes& digest) {
    Md5OfBuffer(text.data(), static_cast<uint32_t>(text.size()), digest);
}

void Md5OfBuffer(const void* data, uint32_t length, DigestBytes& digest) {
    Md5Accumulator accumulator;
    Md5Begin(accumulator);
    Md5Feed(accumulator, data, length);
    Md5Finish(digest, accumulator);
}

void Md5Begin(Md5Accumulator& accumulator) {
    // Zeroes the bit count and the pending bytes, so it must precede the starting values below.
    Md5FillBytes(&accumulator, 0, sizeof accumulator);
    accumulator.A = 0x67452301;
    accumulator.B = 0xefcdab89;
    accumulator.C = 0x98badcfe;
    accumulator.D = 0x10325476;
}

void Md5Feed(Md5Accumulator& accumulator, const void* data, uint32_t length) {
    const uint8_t* bytes   = static_cast<const uint8_t*>(data);
    // Has to be taken before BitCount grows, since it is derived from that count.
    const uint32_t pending = PendingByteCount(accumulator);

    const uint32_t addedBits = length << 3;
    accumulator.BitCount[0] += addedBits;
    // A sum smaller than what was added has wrapped: 0xFFFFFFF8 plus 16 gives 8, so one is
    // carried.
    if (accumulator.BitCount[0] < addedBits) ++accumulator.BitCount[1];
    // Adds the three top bits that the shift by 3 pushed out of addedBits.
    accumulator.BitCount[1] += length >> 29;

    const uint32_t room = kBlockSize - pending;
    // Strictly less: data that exactly fills the block is compressed at once, so at most 63 bytes
    // are ever left pending.
    if (length < room) {
        Md5CopyBytes(accumulator.Pending + pending, bytes, length);
        return;
    }
    Md5CopyBytes(accumulator.Pending + pending, bytes, room);
    Md5CompressBlock(accumulator, accumulator.Pending);
    uint32_t done = room;
    // Further whole blocks are read straight from the caller's data without a copy.
    for (; length - done >= kBlockSize; done += kBlockSize) Md5CompressBlock(accumulator, bytes + done);
    // The remaining 0 to 63 bytes start the next block.
    Md5CopyBytes(accumulator.Pending, bytes + done, length - done);
}

void Md5Finish(DigestBytes& digest, Md5Accumulator& accumulator) {
    uint8_t bitCount[8];
    // Saved before the padding, because Md5Feed counts the padding bytes too and the digest needs
    // the message's own length.
    Md5WordsToBytes(bitCount, accumulator.BitCount, 2);
    const uint32_t pending   = PendingByteCount(accumulator);
    // Fills up to byte 56 of a block, going into the next one when there is no room: 3 pending
    // bytes take 53, 55 take 1 and 56 take 64. At least the 0x80 byte is added, and the length
    // stays within Md5TailPad.
    const uint32_t padLength = pending < kLengthOffset ? kLengthOffset - pending : kLengthOffset + kBlockSize - pending;
    Md5Feed(accumulator, Md5TailPad, padLength);
    // These 8 bytes complete the block, so this call compresses it and the chaining words below
    // are final.
    Md5Feed(accumulator, bitCount, sizeof bitCount);

    const uint32_t chaining[4] = {accumulator.A, accumulator.B, accumulator.C, accumulator.D};
    Md5WordsToBytes(digest.data(), chaining, 4);
    Md5FillBytes(&accumulator, 0, sizeof accumulator);
}
