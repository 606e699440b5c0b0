// The platform's file-name mask matching.
#pragma once

#include "vcl/sysutils.h"

// "*" any run of characters, "?" any one, "[...]" a set or range ("!" first
// negates), every other character itself; a to z match without regard to case.
// An ill-formed mask raises EMaskException.
bool MatchesMask(const AnsiString& name, const AnsiString& mask);
