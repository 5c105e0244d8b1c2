// Whether a field of a definition or load text holds a number as the
// language reads one: blanks inside it join its digits ("1 2" is 12), "&H"
// and "&O" start hexadecimal and octal whole numbers, and otherwise the whole
// field must be a decimal number ("1E+03", ".5", "-0", "2.0E+11"). A word
// ("six", "nan", "6x", "6;5") is no number: the reader would take it for 0.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include "common/text.h"

namespace model {

inline bool IsNumberText(std::string_view field)
{
    std::string t;
    for (char c : field) {
        if (c != ' ' && c != '\t') {
            t += c;
        }
    }
    if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o')) {
        const bool hex = t[1] == 'H' || t[1] == 'h';
        for (std::size_t i = 2; i < t.size(); ++i) {
            const char c = t[i];
            const bool digit =
                hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '7');
            if (!digit) {
                return false;
            }
        }
        return true;
    }
    return common::ParseDouble(t).has_value();
}

}  // namespace model
