// Text fields, upper-casing and trimming of Windows-1251 texts.
#pragma once

#include <cstdint>

#include "vcl/sysutils.h"

// The tail of the text from the first character of field n (numbered from 1)
// to the end; empty when there is no field n or it is the last one and empty.
AnsiString FieldFrom(int32_t n, const AnsiString& text, char separator);
// Field n alone; empty when there is no field n.
AnsiString FieldAt(int32_t n, const AnsiString& text, char separator);
// Field n of a text separated by "|".
AnsiString PipeField(int32_t n, const AnsiString& text);

// Latin a-z and Cyrillic а-я (0xE0-0xFF) upper-cased; every other byte unchanged.
char UpCaseCyr(char c);
AnsiString UpperCyr(const AnsiString& text);

// The text without leading and trailing bytes of 0x20 or below.
AnsiString TrimText(const AnsiString& text);
