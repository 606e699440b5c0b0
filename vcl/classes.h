// The class library's sorted string list, as far as its order goes.
#pragma once

#include <cstddef>
#include <vector>

#include "vcl/sysutils.h"

// The indices of the texts in the order in which a sorted string list holds
// them once they have been added one by one: ascending as CompareString
// compares them under the user's default locale with case ignored; a text goes
// in before the equal ones already held.
std::vector<size_t> SortedListOrder(const std::vector<AnsiString>& texts);
