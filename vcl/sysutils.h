// Run-time basics of the class-library layer: the text type, exceptions,
// number texts, the random draws and the conversion at the Windows boundary.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Program texts are Windows-1251 bytes.
using AnsiString = std::string;

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : message_(std::move(message)) {}
    const AnsiString& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    AnsiString message_;
};

// A failed file operation: "I/O error %d".
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int ErrorCode;
};

class ERegistryException : public Exception {
    using Exception::Exception;
};

// An ill-formed file-name mask.
class EMaskException : public Exception {
    using Exception::Exception;
};

// An error's text as the error boxes show it: ended with a full stop, one
// added when it has none; the empty text stays empty.
AnsiString WithFullStop(const AnsiString& text);

// "%s" in the pattern replaced by the argument (the class library's Format for one text).
AnsiString FormatText(const AnsiString& pattern, const AnsiString& argument);

AnsiString IntToStr(int64_t value);

// Reads a whole number: leading blanks, an optional sign, decimal digits or
// "$", "x", "X", "0x", "0X" and hexadecimal digits; nothing may follow.
// Decimal values must fit in signed 32 bits; hexadecimal ones may have at most
// 8 significant digits and are taken as a 32-bit pattern.
bool ParseInteger(const AnsiString& text, int32_t& value);

// The one generator of the program, seeded once from the clock.
void Randomize();
// A whole number from 0 to n - 1, each with the same chance (n >= 1).
int32_t Random(int32_t n);

// "h:mm:ss" with the hours without leading zeros: 3725 gives "1:02:05".
AnsiString DurationText(int32_t seconds);

// A date and time of the clock, to the second.
struct TClockTime {
    uint16_t Year, Month, Day, Hour, Minute, Second;
};
// The computer's clock now, in local time.
TClockTime LocalTimeNow();

// The full path of the running program's file, as the system gives it.
std::wstring WideProgramFileName();
// The same in Windows-1251 (FromWide).
AnsiString ProgramFileName();
// The part of a path after its last backslash.
AnsiString ExtractFileName(const AnsiString& path);

// The system's text for an error code (a Windows error or an HRESULT), without
// the line break and blanks at its end; empty when the system has none.
AnsiString SysErrorMessage(uint32_t code);

// Windows-1251 <-> UTF-16 at the boundary to the Windows API. A character that
// Windows-1251 lacks becomes "?", never a look-alike; where a text names a file
// or a folder, test it with FitsWindows1251 first.
std::wstring ToWide(const AnsiString& text);
AnsiString FromWide(const std::wstring& text);
AnsiString FromWide(const wchar_t* text);
// True when Windows-1251 holds every character of the text as it is (no
// stand-in, no nearest look-alike).
bool FitsWindows1251(const std::wstring& text);
