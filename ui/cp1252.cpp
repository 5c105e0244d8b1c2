#include "ui/cp1252.h"

#include <cctype>

namespace ui {

namespace {

// Code points of the bytes 0x80-0x9F; an unassigned byte maps to itself.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

QString FromWindows1252(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(QChar(b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : char16_t(b)));
    }
    return out;
}

std::string ToWindows1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // one character beyond the code page, written once
            out += '?';
            continue;
        }
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        char b = '?';
        for (int k = 0; k < 32; ++k) {
            if (kHigh[k] == u) {
                b = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += b;
    }
    return out;
}

QString CaptionText(std::string_view caption)
{
    std::string escaped;
    escaped.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        escaped += caption[i];
        if (caption[i] != '&') {
            continue;
        }
        const char next = i + 1 < caption.size() ? caption[i + 1] : '\0';
        if (next == '&') {
            escaped += caption[++i];
        } else if (!std::isalnum(static_cast<unsigned char>(next))) {
            escaped += '&';
        }
    }
    return FromWindows1252(escaped);
}

}  // namespace ui
