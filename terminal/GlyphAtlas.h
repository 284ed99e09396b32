// Pre-drawn 8 x 12 glyphs of the 256 Windows-1251 bytes, one set per text colour, so drawing a
// character is a copy of twelve 8-pixel rows.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <array>
#include <cstdint>
#include <map>

namespace terminal {

class GlyphAtlas {
  public:
    explicit GlyphAtlas(QColor background);
    // The 8 x 12 cell of `byte` drawn in `colour` on the background.
    const QImage& glyphs(QRgb colour); // 256 cells side by side: 2048 x 12
    static QFont screenFont();

  private:
    QImage drawSet(QRgb colour) const;
    QColor background_;
    QFont font_;
    std::map<QRgb, QImage> sets_;
};

} // namespace terminal
