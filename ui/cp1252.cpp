#include "ui/cp1252.h"

#include <QList>

#include <cctype>

#include "common/code_page.h"

namespace ui {

QString FromWindows1252(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char ch : bytes) {
        out.append(QChar(char16_t(common::Windows1252CodePoint(static_cast<unsigned char>(ch)))));
    }
    return out;
}

std::string ToWindows1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t u : text.toUcs4()) {
        out += common::Windows1252Byte(u).value_or('?');
    }
    return out;
}

std::optional<char32_t> CharacterOutsideCodePage(const QString& text)
{
    for (const char32_t u : text.toUcs4()) {
        if (!common::Windows1252Byte(u)) {
            return u;
        }
    }
    return std::nullopt;
}

std::string CodePageRefusal(const QString& name)
{
    const std::optional<char32_t> c = CharacterOutsideCodePage(name);
    if (!c) {
        return {};
    }
    return ToShownText(
        QStringLiteral("The code page holds no \"%1\": %2").arg(QString::fromUcs4(&*c, 1), name));
}

QString FromShownText(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::optional<common::Utf8Char> c = common::Utf8At(bytes, i)) {
            out.append(QString::fromUcs4(&c->CodePoint, 1));
            i += c->Length;
        } else {
            out.append(QChar(char16_t(common::Windows1252CodePoint(static_cast<unsigned char>(bytes[i++])))));
        }
    }
    return out;
}

namespace {

// The lone low halves of UTF-16 that stand for the bytes 0x80-0xFF of a path
// that are no part of a UTF-8 sequence.
constexpr char16_t kByteHalf = 0xDC00;

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string ToShownText(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t u : text.toUcs4()) {
        if (const std::optional<char> b = common::Windows1252Byte(u)) {
            out += *b;
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

QString PathText(std::string_view path)
{
    QString out;
    out.reserve(static_cast<qsizetype>(path.size()));
    for (std::size_t i = 0; i < path.size();) {
        const auto b = static_cast<unsigned char>(path[i]);
        if (b < 0x80) {
            out.append(QChar(char16_t(b)));
            ++i;
        } else if (const std::optional<common::Utf8Char> c = common::Utf8At(path, i)) {
            out.append(QString::fromUcs4(&c->CodePoint, 1));
            i += c->Length;
        } else {
            out.append(QChar(char16_t(kByteHalf + b)));
            ++i;
        }
    }
    return out;
}

std::string PathBytes(const QString& path)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() &&
            QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(u, path.at(i + 1).unicode()));
            ++i;
        } else if (u >= kByteHalf + 0x80 && u <= kByteHalf + 0xFF) {
            out += static_cast<char>(u - kByteHalf);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

bool PathNameableByQt(std::string_view path)
{
    for (std::size_t i = 0; i < path.size();) {
        if (static_cast<unsigned char>(path[i]) < 0x80) {
            ++i;
        } else if (const std::optional<common::Utf8Char> c = common::Utf8At(path, i)) {
            i += c->Length;
        } else {
            return false;
        }
    }
    return true;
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
    return FromShownText(escaped);
}

}  // namespace ui
