// The code page of the texts inside the files (Windows-1252) and the UTF-8 of
// the file system and of texts written by today's editors: which characters
// one holds of the other, and how a text crosses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

// The byte-order mark an editor may put before a UTF-8 text.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The text without the byte-order mark it may start with.
inline std::string_view WithoutUtf8Mark(std::string_view text)
{
    return text.starts_with(kUtf8Mark) ? text.substr(kUtf8Mark.size()) : text;
}

// The text with every byte-order mark taken out: the one an editor puts
// before it and those that texts joined end to end carry at later lines. A
// mark shows nothing, and the code page holds none.
std::string WithoutUtf8Marks(std::string_view text);

// The text with the byte-order marks taken out that stand at the edge of an
// item: at the start or end of the text or of a line, or beside a blank or a
// comma. A mark between two other characters joins nothing either: it stays,
// so that a number it splits reads as no number (1<mark>2 is never 12).
std::string WithoutLooseUtf8Marks(std::string_view text);

// The text with each byte-order mark written as <U+FEFF>, so that a message
// shows the mark a line holds.
std::string ShownUtf8Marks(std::string_view text);

// The Unicode code point of a Windows-1252 byte. 0x80-0x9F are the code page's
// printable characters (euro sign, curly quotes, dashes...); its five
// unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) and every other byte keep
// their own value.
char32_t Windows1252CodePoint(unsigned char byte);

// The Windows-1252 byte of a code point, or nothing when the code page does
// not hold it.
std::optional<char> Windows1252Byte(char32_t codePoint);

// The code point of the well-formed UTF-8 sequence of two to four bytes that
// starts at pos of text, and its length; nothing for a plain ASCII byte or
// bytes that are no such sequence (a code-page text's accented letter).
struct Utf8Char {
    char32_t CodePoint = 0;
    std::size_t Length = 0;
};
std::optional<Utf8Char> Utf8At(std::string_view text, std::size_t pos);

// True when text holds at least one byte beyond ASCII and every such byte is
// part of a well-formed UTF-8 sequence: a text written in UTF-8, which a
// code-page text beyond ASCII almost never is.
bool IsUtf8Text(std::string_view text);

// A UTF-8 text in Windows-1252 bytes. Missing is the first character (its
// UTF-8 bytes) the code page does not hold, empty when it holds them all; the
// text then has no byte for that character and those after it.
struct CodePageText {
    std::string Text;
    std::string Missing;
};
CodePageText Utf8ToWindows1252(std::string_view utf8);

// A text in the code page of the files: a text written in UTF-8 (IsUtf8Text)
// is taken across as Utf8ToWindows1252 takes it; any other text is a
// code-page text already and keeps its bytes.
CodePageText InCodePage(std::string_view text);

// Why a text that crosses into the code page is refused: "the code page
// holds no "<missing>"".
std::string CodePageLacks(std::string_view missing);

}  // namespace common
