// Reading a floating-point number from text, as std::from_chars does (the whole text, decimal or
// exponent form, no leading space, no sign '+', no hexadecimal), for standard libraries that have
// no floating-point from_chars (the browser build's). "inf" and "nan" read as numbers, as there.
#pragma once

#include <string_view>

namespace pn {

// The number the whole of `s` spells; false (out unchanged or partial) when it spells none.
bool readFloatingPoint(std::string_view s, double& out);
bool readFloatingPoint(std::string_view s, float& out);

}  // namespace pn
