#include "ui/cp1252.h"

#include <QFile>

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

QString PathText(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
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
