/*
 * Turns numbers, durations, clock time and system errors into texts and back, and converts between
 * the program's Windows-1251 bytes and the UTF-16 of the Windows API. ParseInteger picks the
 * hexadecimal or the decimal digit reader by the prefix, and both readers insist on consuming the
 * text to its end. Randomize and Random share one generator, so draws made before Randomize follow
 * the default seed and repeat in each run. Texts that come from Windows are collected as wide
 * strings and pass through FromWide last.
 */
#include "vcl/sysutils.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

constexpr UINT kCodePage = 1251;

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (IsDecimalDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Skips "$", "x", "X", "0x" or "0X" at pos; false when none stands there.
bool SkipHexPrefix(const AnsiString& text, size_t& pos) {
    // The size checks come first, so a text ending after its sign or after a lone "0" is never
    // read past its end.
    if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
        ++pos;
        return true;
    }
    if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        pos += 2;
        return true;
    }
    return false;
}

// The digits from pos to the end as a 32-bit pattern: at most 8 significant digits.
bool ParseHexDigits(const AnsiString& text, size_t pos, uint32_t& pattern) {
    if (pos == text.size()) return false;
    pattern         = 0;
    int significant = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        if (digit < 0) return false;
        // Leading zeros are not counted: "$000000001F" has two significant digits. A ninth
        // significant digit is refused before the multiplication could push the first one out of
        // the 32 bits.
        if (pattern != 0 || digit != 0) ++significant;
        if (significant > 8) return false;
        pattern = pattern * 16 + static_cast<uint32_t>(digit);
    }
    return true;
}

// The digits from pos to the end as a magnitude no larger than limit.
bool ParseDecimalDigits(const AnsiString& text, size_t pos, uint64_t limit, uint64_t& magnitude) {
    if (pos == text.size()) return false;
    magnitude = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDecimalDigit(text[pos])) return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[pos] - '0');
        // Checking after each digit keeps the product small: with limits near 2^31, the next step
        // stays far below 64-bit overflow however long the text is.
        if (magnitude > limit) return false;
    }
    return true;
}

std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}

}  // namespace

EInOutError::EInOutError(int code) : Exception("I/O error " + std::to_string(code)), ErrorCode(code) {}

AnsiString WithFullStop(const AnsiString& text) { return text.empty() || text.back() == '.' ? text : text + '.'; }

AnsiString FormatText(const AnsiString& pattern, const AnsiString& argument) {
    AnsiString result = pattern;
    // Only the first "%s" is replaced, and the inserted argument is not searched again. A pattern
    // without one comes back unchanged.
    const size_t at   = result.find("%s");
    if (at != AnsiString::npos) result.replace(at, 2, argument);
    return result;
}

AnsiString IntToStr(int64_t value) { return std::to_string(value); }

bool ParseInteger(const AnsiString& text, int32_t& value) {
    size_t pos = text.find_first_not_of(' ');
    if (pos == AnsiString::npos) return false;
    const bool negative = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+') ++pos;

    if (SkipHexPrefix(text, pos)) {
        uint32_t pattern;
        if (!ParseHexDigits(text, pos, pattern)) return false;
        // Negation modulo 2^32: "-$1" gives FFFFFFFF, which reads as -1, the same value as
        // "$FFFFFFFF".
        if (negative) pattern = 0u - pattern;
        value = static_cast<int32_t>(pattern);
        return true;
    }
    // The negative range reaches one further, so "-2147483648" is accepted and "2147483648" is
    // not.
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    uint64_t magnitude;
    if (!ParseDecimalDigits(text, pos, limit, magnitude)) return false;
    value = static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

void Randomize() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // The seed takes 32 bits, so the upper half of the tick count is folded into the lower one
    // instead of being dropped.
    Generator().seed(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
}

int32_t Random(int32_t n) {
    // Keeps the range below from being empty; no draw is used up here.
    if (n <= 1) return 0;
    std::uniform_int_distribution<int32_t> draw(0, n - 1);
    return draw(Generator());
}

AnsiString DurationText(int32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

TClockTime LocalTimeNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::wstring WideProgramFileName() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A truncated path returns the full buffer size, so only a smaller length proves the path
        // complete; otherwise the buffer doubles and the call is repeated. A failed call returns 0
        // and gives an empty path.
        if (length < buffer.size()) return buffer.substr(0, length);
        buffer.resize(buffer.size() * 2);
    }
}

AnsiString ProgramFileName() { return FromWide(WideProgramFileName()); }

// Without a backslash, npos + 1 wraps to 0 and the whole path is returned.
AnsiString ExtractFileName(const AnsiString& path) { return path.substr(path.find_last_of('\\') + 1); }

AnsiString SysErrorMessage(uint32_t code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree below. Inserts such as "%1" stay as they are, because no arguments are passed. On
    // failure text stays null.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = text ? text : L"";
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return FromWide(message);
}

std::wstring ToWide(const AnsiString& text) {
    // The API treats a zero length as an error, so empty texts are answered here.
    if (text.empty()) return {};
    // The first call only measures. With an explicit size no terminating null is counted, so the
    // result has exactly the converted characters.
    const int length = MultiByteToWideChar(kCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(kCodePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// Without WC_NO_BEST_FIT_CHARS the system puts look-alikes ("e" for "é") in place of missing letters.
AnsiString FromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr, nullptr);
    AnsiString narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

AnsiString FromWide(const wchar_t* text) { return text ? FromWide(std::wstring(text)) : AnsiString(); }

bool FitsWindows1251(const std::wstring& text) {
    if (text.empty()) return true;
    // Two bytes per UTF-16 unit are ample for a single-byte code page, so no measuring call is
    // needed.
    AnsiString narrow(text.size() * 2, '\0');
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                           narrow.data(), static_cast<int>(narrow.size()), nullptr, &usedDefault);
    // A length of 0 means that the conversion failed, which counts as not fitting.
    return length > 0 && !usedDefault;
}
