#include "vcl/classes.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

// The user's locale sort key of a text, case ignored: two keys compared byte by
// byte order their texts as CompareStringW with NORM_IGNORECASE does.
std::string SortKey(const AnsiString& text) {
    const std::wstring wide = ToWide(text);
    const DWORD flags       = LCMAP_SORTKEY | NORM_IGNORECASE;
    const int length        = static_cast<int>(wide.size());
    std::string key(LCMapStringW(LOCALE_USER_DEFAULT, flags, wide.c_str(), length, nullptr, 0), '\0');
    LCMapStringW(LOCALE_USER_DEFAULT, flags, wide.c_str(), length, reinterpret_cast<LPWSTR>(key.data()),
                 static_cast<int>(key.size()));
    return key;
}

struct KeyedIndex {
    std::string sortKey;
    size_t index;
};

}  // namespace

std::vector<size_t> SortedListOrder(const std::vector<AnsiString>& texts) {
    std::vector<KeyedIndex> keyed;
    keyed.reserve(texts.size());
    for (size_t index = 0; index < texts.size(); ++index) keyed.push_back({SortKey(texts[index]), index});
    // Of equal texts the one added later comes first.
    std::sort(keyed.begin(), keyed.end(), [](const KeyedIndex& a, const KeyedIndex& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.index > b.index;
    });
    std::vector<size_t> order;
    order.reserve(keyed.size());
    for (const KeyedIndex& key : keyed) order.push_back(key.index);
    return order;
}
