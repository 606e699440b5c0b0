// What the drill shows in the main window.
#pragma once

#include <cstdint>

#include "vcl/sysutils.h"

namespace ui {

// The result of an example as the drill shows it, such as 17-5; throws
// DriverError for a text that is no sum or difference.
int32_t ExampleResult(const AnsiString& example);

}  // namespace ui
