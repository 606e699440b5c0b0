/*
 * Tests names against file masks with "*", "?" and sets such as "[a-c]" or "[!x]". Compile turns
 * the mask into tokens, raising EMaskException for a set that is not closed, and Matches then
 * walks name and tokens side by side, asking Fits about one byte at a time.
 */
#include "vcl/masks.h"

#include <vector>

namespace {

enum class TokenKind { Literal, AnyChar, AnyRun, Set };

struct Range {
    unsigned char low, high;
};

// The literal counts only for Literal; negated and ranges only for Set.
struct Token {
    explicit Token(TokenKind kind, unsigned char literal = 0) : kind(kind), literal(literal) {}
    TokenKind kind;
    unsigned char literal;
    bool negated = false;
    std::vector<Range> ranges;
};

// The letters a to z compare without regard to case; every other byte exactly.
unsigned char Folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

bool InSet(const Token& set, unsigned char c) {
    const unsigned char folded = Folded(c);
    // Both ends are folded too, so "[A-F]" takes "c". An empty "[]" fits no byte and "[!]" fits
    // every one.
    for (const Range& range : set.ranges) {
        if (folded >= Folded(range.low) && folded <= Folded(range.high)) return !set.negated;
    }
    return set.negated;
}

bool Fits(const Token& token, unsigned char c) {
    switch (token.kind) {
        case TokenKind::Literal:
            return Folded(token.literal) == Folded(c);
        case TokenKind::AnyChar:
            return true;
        case TokenKind::Set:
            return InSet(token, c);
        case TokenKind::AnyRun:
            break;
    }
    return false;
}

[[noreturn]] void InvalidMask(const AnsiString& mask, size_t position) {
    // Positions are reported from 1: "ab[c" gives 3, the place of the bracket.
    throw EMaskException(FormatText("'%s' is an invalid mask at (", mask) + IntToStr(position + 1) + ")");
}

// Reads the set whose "[" stands at start; pos ends after its "]".
Token ReadSet(const AnsiString& mask, size_t start, size_t& pos) {
    Token set(TokenKind::Set);
    pos = start + 1;
    if (pos < mask.size() && mask[pos] == '!') {
        set.negated = true;
        ++pos;
    }
    while (pos < mask.size() && mask[pos] != ']') {
        Range range{static_cast<unsigned char>(mask[pos]), static_cast<unsigned char>(mask[pos])};
        // A "-" just before the "]" is a plain character: "[a-]" holds "a" and "-".
        if (pos + 2 < mask.size() && mask[pos + 1] == '-' && mask[pos + 2] != ']') {
            range.high = static_cast<unsigned char>(mask[pos + 2]);
            pos += 2;
        }
        set.ranges.push_back(range);
        ++pos;
    }
    if (pos == mask.size()) InvalidMask(mask, start);
    ++pos;
    return set;
}

std::vector<Token> Compile(const AnsiString& mask) {
    std::vector<Token> tokens;
    size_t pos = 0;
    while (pos < mask.size()) {
        const char c = mask[pos];
        if (c == '[') {
            tokens.push_back(ReadSet(mask, pos, pos));
            // ReadSet has already moved pos past the set.
            continue;
        }
        if (c == '*')
            tokens.emplace_back(TokenKind::AnyRun);
        else if (c == '?')
            tokens.emplace_back(TokenKind::AnyChar);
        else
            tokens.emplace_back(TokenKind::Literal, static_cast<unsigned char>(c));
        ++pos;
    }
    return tokens;
}

// Greedy matching that backs up to the latest "*" on a mismatch.
bool Matches(const AnsiString& name, const std::vector<Token>& tokens) {
    size_t t = 0, n = 0;
    // A starToken equal to tokens.size() means no "*" so far.
    size_t starToken = tokens.size(), starName = 0;
    while (n < name.size()) {
        if (t < tokens.size() && tokens[t].kind == TokenKind::AnyRun) {
            starToken = t++;
            starName  = n;
        } else if (t < tokens.size() && Fits(tokens[t], static_cast<unsigned char>(name[n]))) {
            ++t;
            ++n;
        } else if (starToken < tokens.size()) {
            // Lets the "*" take one more byte and tries again behind it. For "abcbd" and "a*bd",
            // the "b" at 1 fails on "c", the "*" grows to "bc", and "bd" then fits the end.
            t = starToken + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (t < tokens.size() && tokens[t].kind == TokenKind::AnyRun) ++t;
    return t == tokens.size();
}

}  // namespace

// The whole name must fit, and a dot is an ordinary character: "*.*" does not match "README".
bool MatchesMask(const AnsiString& name, const AnsiString& mask) { return Matches(name, Compile(mask)); }
