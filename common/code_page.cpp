/*
 * Carries text between UTF-8 and Windows-1252 one character at a time, and drops or spells out the
 * UTF-8 byte-order marks in it. Utf8At is the one decoder: IsUtf8Text judges a text with it,
 * Utf8ToWindows1252 converts with it, and InCodePage converts just the texts that pass that
 * judgement. The table kHigh serves both directions, read by index from byte to code point and
 * searched from code point to byte. Nothing is kept between calls.
 */
#include "common/code_page.h"

namespace common {

namespace {

// Code points of the bytes 0x80-0x9F; an unassigned byte maps to itself.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

bool Continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

}  // namespace

char32_t Windows1252CodePoint(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : char32_t(byte);
}

std::optional<char> Windows1252Byte(char32_t codePoint)
{
    // Code points 0x80-0x9F are left to the search below: 0x20AC is found at k = 0 and gives byte
    // 0x80, 0x81 is found as itself, and 0x80 is not in the table and gives nothing.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    for (int k = 0; k < 32; ++k) {
        if (kHigh[k] == codePoint) {
            return static_cast<char>(0x80 + k);
        }
    }
    return std::nullopt;
}

std::optional<Utf8Char> Utf8At(std::string_view text, std::size_t pos)
{
    if (pos >= text.size()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t cp = 0;
    // 0xC0 and 0xC1 could begin only over-long two-byte forms, so they are refused here and the
    // over-long test below needs just lengths 3 and 4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which reads text[pos + k] with no check of its own.
    if (pos + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[pos + k]);
        if (!Continuation(b)) {
            return std::nullopt;
        }
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Over-long forms, surrogates and code points past the last plane are no
    // characters.
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        return std::nullopt;
    }
    return Utf8Char{cp, length};
}

bool IsUtf8Text(std::string_view text)
{
    bool beyondAscii = false;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::optional<Utf8Char> c = Utf8At(text, i);
        if (!c) {
            return false;
        }
        beyondAscii = true;
        i += c->Length;
    }
    return beyondAscii;
}

CodePageText Utf8ToWindows1252(std::string_view utf8)
{
    CodePageText out;
    out.Text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<Utf8Char> c = Utf8At(utf8, i);
        if (!c) {
            // An ASCII byte, or one that starts no well-formed sequence, crosses unchanged.
            out.Text += utf8[i++];
            continue;
        }
        const std::optional<char> b = Windows1252Byte(c->CodePoint);
        if (!b) {
            out.Missing = std::string(utf8.substr(i, c->Length));
            return out;
        }
        out.Text += *b;
        i += c->Length;
    }
    return out;
}

namespace {

// The text with each byte-order mark written as shown.
std::string Utf8MarksAs(std::string_view text, std::string_view shown)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = text.find(kUtf8Mark, at);
        out.append(text.substr(at, mark == std::string_view::npos ? std::string_view::npos : mark - at));
        // The loop must end here: npos plus the mark's length would wrap to a small position and
        // start the text over.
        if (mark == std::string_view::npos) {
            break;
        }
        out += shown;
        at = mark + kUtf8Mark.size();
    }
    return out;
}

}  // namespace

std::string WithoutUtf8Marks(std::string_view text)
{
    return Utf8MarksAs(text, "");
}

std::string WithoutLooseUtf8Marks(std::string_view text)
{
    const auto edge = [](char c) {
        return c == '\r' || c == '\n' || c == ',' || c == ' ' || c == '\t' || c == '\x1a';
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = text.find(kUtf8Mark, at);
        if (mark == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, mark - at));
        std::size_t end = mark;  // the end of the run of marks
        // A run is judged as one. Taken singly, the second of two marks after a comma would have
        // the first mark's last byte as its neighbour and would stay.
        while (text.substr(end).starts_with(kUtf8Mark)) {
            end += kUtf8Mark.size();
        }
        // The tests for the text's start and end come first, so that text[mark - 1] and text[end]
        // are read only where they exist.
        const bool loose = mark == 0 || end == text.size() || edge(text[mark - 1]) || edge(text[end]);
        if (!loose) {
            out.append(text.substr(mark, end - mark));
        }
        at = end;
    }
    return out;
}

std::string ShownUtf8Marks(std::string_view text)
{
    return Utf8MarksAs(text, "<U+FEFF>");
}

CodePageText InCodePage(std::string_view text)
{
    if (IsUtf8Text(text)) {
        return Utf8ToWindows1252(text);
    }
    return CodePageText{std::string(text), {}};
}

std::string CodePageLacks(std::string_view missing)
{
    return "the code page holds no \"" + std::string(missing) + "\"";
}

}  // namespace common
