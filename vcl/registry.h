// Registry access in the manner of the class library's TRegistry.
#pragma once

#include <windows.h>

#include <cstdint>

#include "vcl/sysutils.h"

class TRegistry {
public:
    explicit TRegistry(REGSAM access = KEY_ALL_ACCESS);
    ~TRegistry();
    TRegistry(const TRegistry&)            = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;

    // Opens the key with the object's access, creating it when allowed; true when open.
    bool OpenKey(const AnsiString& key, bool canCreate);
    bool OpenKeyReadOnly(const AnsiString& key);
    void CloseKey();
    bool KeyOpen() const { return key_ != nullptr; }

    bool ValueExists(const AnsiString& name) const;
    bool DeleteValue(const AnsiString& name);
    // A missing value reads as the empty text; a value that is no text raises
    // "Invalid data type for '%s'".
    AnsiString ReadString(const AnsiString& name) const;
    // ReadString as the registry holds it, also characters that Windows-1251 lacks.
    std::wstring ReadWideString(const AnsiString& name) const;
    // A REG_DWORD; other types raise "Invalid data type for '%s'", data that does
    // not fit or a missing value "Failed to get data for '%s'".
    int32_t ReadInteger(const AnsiString& name) const;
    bool ReadBool(const AnsiString& name) const { return ReadInteger(name) != 0; }
    // A refused write raises "Failed to set data for '%s'".
    void WriteString(const AnsiString& name, const AnsiString& value);
    void WriteInteger(const AnsiString& name, int32_t value);
    void WriteBool(const AnsiString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

private:
    bool Open(const AnsiString& key, bool canCreate, REGSAM access);
    void WriteValue(const AnsiString& name, DWORD type, const void* data, DWORD size);

    REGSAM access_;
    HKEY key_ = nullptr;
};
