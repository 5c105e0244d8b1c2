// Text of the system is kept as Windows-1252 bytes (files, model store,
// messages); paths keep the file system's bytes (UTF-8); Qt wants Unicode.
// These functions are the crossing.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// Unicode text of Windows-1252 bytes. 0x80-0x9F are the code page's printable
// characters (euro sign, curly quotes, dashes...); its five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) and every other byte keep their own value
// as code point.
QString FromWindows1252(std::string_view bytes);

// Windows-1252 bytes of Unicode text; a character the code page lacks becomes
// "?" (check with CharacterOutsideCodePage where that would lose a text).
std::string ToWindows1252(const QString& text);

// The first character of text that the code page does not hold, if any.
std::optional<char32_t> CharacterOutsideCodePage(const QString& text);

// Why a name to be kept in the code page (a font's family) is refused, as a
// message's bytes showing the name itself: "The code page holds no \"X\":
// " and the name. Empty when the code page holds the whole name.
std::string CodePageRefusal(const QString& name);

// The Unicode text of a message, caption or menu item that may join the
// system's Windows-1252 text with a path in the file system's UTF-8 ("Directory
// not Found" and the folder, the model's name in the window caption): each
// well-formed UTF-8 sequence reads as its character, every other byte as the
// code page's.
QString FromShownText(std::string_view bytes);

// The bytes of a shown text taken back (a listing's lines to print): each
// character the code page holds as its byte, every other one in UTF-8, so that
// FromShownText shows it again as it was.
std::string ToShownText(const QString& text);

// A path's bytes (the file system's, UTF-8) as a box that edits it holds
// them, and the bytes of the path such a box gives back: never through the
// code page. A folder named in another encoding keeps its name: a byte that is
// no part of a well-formed UTF-8 sequence is held as a lone half of a UTF-16
// pair (0xDC80-0xDCFF) and is given back as that byte, so that PathBytes
// returns every path PathText was given, byte for byte. (Qt's own file
// names, QFile::decodeName, put a replacement character there and lose it.)
QString PathText(std::string_view path);
std::string PathBytes(const QString& path);

// True when every byte of path beyond ASCII is part of a well-formed UTF-8
// sequence: a path Qt's file classes and dialogs can name.
bool PathNameableByQt(std::string_view path);

// The Unicode text of a menu, button or option caption (Windows-1252 bytes),
// for the widgets that read "&" as the mark of their shortcut letter: "&"
// before a letter or digit marks it ("&Input"), "&&" is one "&" already, and
// any other "&" is the character itself ("Forces & Moments"), written "&&".
// A model's path in the caption (the recent models) reads as FromShownText.
QString CaptionText(std::string_view caption);

}  // namespace ui
