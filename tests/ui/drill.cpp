#include "ui/drill.h"

#include "ui/driver.h"

namespace ui {

int32_t ExampleResult(const AnsiString& example) {
    const size_t sign = example.find_first_of("+-", 1);
    int32_t left = 0, right = 0;
    if (sign == AnsiString::npos || !ParseInteger(example.substr(0, sign), left) ||
        !ParseInteger(example.substr(sign + 1), right))
        throw DriverError("the example \"" + example + "\" is no sum or difference");
    return example[sign] == '+' ? left + right : left - right;
}

}  // namespace ui
