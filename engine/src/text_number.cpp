/*
 * Reads a whole string as a number with strtod, first refusing forms strtod would take: leading
 * blanks, a plus sign and hexadecimal. Leftover characters also fail, while "inf" and "nan" pass.
 */
#include "engine/text_number.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace pn {

bool readFloatingPoint(std::string_view s, double& out) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s.front())) || s.front() == '+' ||
        s.find_first_of("xX") != std::string_view::npos)
        return false;
    std::string text(s);  // strtod wants a terminated string
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

bool readFloatingPoint(std::string_view s, float& out) {
    double d;
    if (!readFloatingPoint(s, d)) return false;
    out = float(d);
    return true;
}

}  // namespace pn
