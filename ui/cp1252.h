// Text of the system is kept as Windows-1252 bytes (files, model store,
// messages); Qt wants Unicode. These two functions are the crossing.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ui {

// Unicode text of Windows-1252 bytes. 0x80-0x9F are the code page's printable
// characters (euro sign, curly quotes, dashes...); its five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) and every other byte keep their own value
// as code point.
QString FromWindows1252(std::string_view bytes);

// Windows-1252 bytes of Unicode text; a character the code page lacks becomes
// "?".
std::string ToWindows1252(const QString& text);

// The Unicode text of a menu, button or option caption (Windows-1252 bytes),
// for the widgets that read "&" as the mark of their shortcut letter: "&"
// before a letter or digit marks it ("&Input"), "&&" is one "&" already, and
// any other "&" is the character itself ("Forces & Moments"), written "&&".
QString CaptionText(std::string_view caption);

}  // namespace ui
