/*
 * For each colour asked for, draws one strip of 256 cells, each 8 by 12 pixels, on the background
 * colour, with cell n holding byte n as a Windows-1251 character, and keeps it in sets_.
 */
#include "terminal/GlyphAtlas.h"

#include "platform/Cp1251.h"

#include <QPainter>

namespace terminal {

namespace {
constexpr int CellWidth = 8;
constexpr int CellHeight = 12;
constexpr int Baseline = 9;
} // namespace

GlyphAtlas::GlyphAtlas(QColor background) : background_(background), font_(screenFont()) {}

QFont GlyphAtlas::screenFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    return font;
}

const QImage& GlyphAtlas::glyphs(QRgb colour) {
    auto found = sets_.find(colour);
    // The first call for a colour draws its strip; later calls reuse it.
    if (found == sets_.end())
        found = sets_.emplace(colour, drawSet(colour)).first;
    return found->second;
}

QImage GlyphAtlas::drawSet(QRgb colour) const {
    QImage set(256 * CellWidth, CellHeight, QImage::Format_RGB32);
    set.fill(background_);
    QPainter painter(&set);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(colour));
    // Bytes below 0x20 are control codes and stay blank; the clip keeps a glyph wider than its
    // cell out of its neighbours.
    for (int byte = 0x20; byte < 256; ++byte) {
        if (byte == 0x7F || byte == 0x98)
            continue; // no glyph: the cell stays blank
        const QRect cell(byte * CellWidth, 0, CellWidth, CellHeight);
        painter.setClipRect(cell);
        painter.drawText(QPointF(cell.x(), Baseline),
                         QString(QChar(cp1251::toUnicode(static_cast<std::uint8_t>(byte)))));
    }
    return set;
}

} // namespace terminal
