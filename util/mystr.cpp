/*
 * Cuts numbered fields out of separated text, and upper-cases and trims text byte by byte, one
 * byte being one character. FieldFrom finds where a field starts, FieldAt cuts that tail at the
 * next separator, and PipeField fixes the separator.
 */
#include "util/mystr.h"

#include <algorithm>

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

AnsiString FieldFrom(int32_t n, const AnsiString& text, char separator) {
    if (n < 1) return AnsiString();
    size_t start = 0;
    for (int32_t field = 1; field < n; ++field) {
        const size_t found = text.find(separator, start);
        if (found == AnsiString::npos) return AnsiString();
        // For field 2 of "a|bc", found is 1 and start becomes 2. After a closing separator start
        // equals the size, where substr still gives the empty text.
        start = found + 1;
    }
    return text.substr(start);
}

AnsiString FieldAt(int32_t n, const AnsiString& text, char separator) {
    const AnsiString tail = FieldFrom(n, text, separator);
    return tail.substr(0, tail.find(separator));
}

AnsiString PipeField(int32_t n, const AnsiString& text) { return FieldAt(n, text, '|'); }

char UpCaseCyr(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool latinLower    = byte >= 0x61 && byte <= 0x7A;
    const bool cyrillicLower = byte >= 0xE0;
    if (latinLower || cyrillicLower) return static_cast<char>(byte - 0x20);
    return c;
}

AnsiString UpperCyr(const AnsiString& text) {
    AnsiString result(text.size(), '\0');
    std::transform(text.begin(), text.end(), result.begin(), UpCaseCyr);
    return result;
}

AnsiString TrimText(const AnsiString& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlankOrControl);
    if (first == text.end()) return AnsiString();
    // The reverse search stops at the last kept byte, and base() points one past it.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlankOrControl).base();
    return AnsiString(first, last);
}
