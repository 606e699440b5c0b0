/*
 * Keeps one registry key open at a time and reads and writes its values, converting between
 * AnsiString and the registry's wide text. Open replaces the current key with one below RootKey,
 * and the value methods then work on that key. Opening, looking up and deleting report failure by
 * their result, while failed reads and writes raise ERegistryException, except that a missing text
 * reads as empty.
 */
#include "vcl/registry.h"

namespace {

[[noreturn]] void RaiseRegistryError(const char* pattern, const AnsiString& name) {
    throw ERegistryException(FormatText(pattern, name));
}

const char kInvalidDataType[] = "Invalid data type for '%s'";
const char kFailedToGetData[] = "Failed to get data for '%s'";
const char kFailedToSetData[] = "Failed to set data for '%s'";

bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace

TRegistry::TRegistry(REGSAM access) : access_(access) {}

TRegistry::~TRegistry() { CloseKey(); }

bool TRegistry::Open(const AnsiString& key, bool canCreate, REGSAM access) {
    // The old key is closed first, so a failed open leaves no key open instead of the former one.
    CloseKey();
    // The path is relative to RootKey, so one leading backslash is dropped: "\Software\App" opens
    // "Software\App".
    std::wstring path = ToWide(key.size() && key[0] == '\\' ? key.substr(1) : key);
    HKEY opened       = nullptr;
    LONG status       = canCreate ? RegCreateKeyExW(RootKey, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                                    nullptr, &opened, nullptr)
                                  : RegOpenKeyExW(RootKey, path.c_str(), 0, access, &opened);
    if (status != ERROR_SUCCESS) return false;
    key_ = opened;
    return true;
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) { return Open(key, canCreate, access_); }

// Asks for KEY_READ whatever access the object was made with, and does not create the key.
bool TRegistry::OpenKeyReadOnly(const AnsiString& key) { return Open(key, false, KEY_READ); }

void TRegistry::CloseKey() {
    if (key_) RegCloseKey(key_);
    // Cleared so that the destructor or the next open does not close the same handle again.
    key_ = nullptr;
}

bool TRegistry::ValueExists(const AnsiString& name) const {
    return key_ && RegQueryValueExW(key_, ToWide(name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const AnsiString& name) {
    return key_ && RegDeleteValueW(key_, ToWide(name).c_str()) == ERROR_SUCCESS;
}

AnsiString TRegistry::ReadString(const AnsiString& name) const { return FromWide(ReadWideString(name)); }

std::wstring TRegistry::ReadWideString(const AnsiString& name) const {
    std::wstring wideName = ToWide(name);
    DWORD type = 0, size = 0;
    // The first query asks only for type and size. A closed key, a missing value and a value
    // without data all end here, before the type is looked at.
    if (!key_ || RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    // The size is in bytes, and stored text may lack its terminator, so one character is added: 10
    // bytes give 10 / 2 + 1 = 6 characters.
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        RaiseRegistryError(kFailedToGetData, name);
    if (!IsTextType(type)) RaiseRegistryError(kInvalidDataType, name);
    // Going through c_str() cuts the text at its first null, which drops the stored terminator and
    // the spare character.
    return data.c_str();
}

int32_t TRegistry::ReadInteger(const AnsiString& name) const {
    std::wstring wideName = ToWide(name);
    DWORD type = 0, size = 0;
    if (!key_ || RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        RaiseRegistryError(kFailedToGetData, name);
    // Texts count by their single-byte length, as the class library reads them.
    DWORD byteLength = IsTextType(type) || type == REG_MULTI_SZ ? size / sizeof(wchar_t) : size;
    // Size is tested before type, which decides the message: the text "12" with its terminator
    // takes 6 bytes, counts as 3 and raises the type error below, while "12345" counts as 6 and
    // fails here.
    if (byteLength > sizeof(int32_t)) RaiseRegistryError(kFailedToGetData, name);
    if (type != REG_DWORD) RaiseRegistryError(kInvalidDataType, name);
    int32_t value = 0;
    // The call takes the buffer's size in and gives the data's size out, so it is set anew.
    size          = sizeof(value);
    if (RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS)
        RaiseRegistryError(kFailedToGetData, name);
    return value;
}

void TRegistry::WriteValue(const AnsiString& name, DWORD type, const void* data, DWORD size) {
    if (!key_ ||
        RegSetValueExW(key_, ToWide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
        RaiseRegistryError(kFailedToSetData, name);
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
    std::wstring data = ToWide(value);
    // REG_SZ data includes the terminator: "ab" is written as (2 + 1) * 2 = 6 bytes.
    WriteValue(name, REG_SZ, data.c_str(), static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

void TRegistry::WriteInteger(const AnsiString& name, int32_t value) {
    WriteValue(name, REG_DWORD, &value, sizeof(value));
}
