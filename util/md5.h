// The MD5 message digest of RFC 1321.
#pragma once

#include <array>
#include <cstdint>

#include "vcl/sysutils.h"

// The running state of one digest.
struct Md5Accumulator {
    uint32_t A, B, C, D;
    uint32_t BitCount[2];  // bits fed so far, modulo 2^64, low word first
    uint8_t Pending[64];   // bytes fed since the last whole block
};

// A, B, C, D, each least significant byte first.
using DigestBytes = std::array<uint8_t, 16>;

// The digest of the text's bytes as they are.
void Md5OfString(const AnsiString& text, DigestBytes& digest);
void Md5OfBuffer(const void* data, uint32_t length, DigestBytes& digest);

void Md5Begin(Md5Accumulator& accumulator);
void Md5Feed(Md5Accumulator& accumulator, const void* data, uint32_t length);
// Pads, writes the digest and clears the accumulator.
void Md5Finish(DigestBytes& digest, Md5Accumulator& accumulator);
