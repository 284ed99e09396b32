/*
 * Converts between Windows-1251 bytes and QString one character at a time through the code-page
 * table: one QChar per byte on decode, one byte per code point on encode.
 */
#include "platform/Cp1251.h"

namespace cp1251 {

QString decode(std::string_view bytes) {
    // Each byte yields exactly one UTF-16 unit, so the string is sized to the byte count up front
    // and filled in place.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = QChar(toUnicode(static_cast<std::uint8_t>(bytes[i])));
    return text;
}

std::string encode(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i].unicode();
        // A surrogate pair is joined into one code point, so a character above U+FFFF becomes a
        // single Replacement byte, not two; a lone surrogate also ends as Replacement.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        std::uint8_t byte = 0;
        // The failure flag is not needed here: the byte is already Replacement when the code page
        // lacks the character.
        fromUnicode(codePoint, byte);
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

} // namespace cp1251
