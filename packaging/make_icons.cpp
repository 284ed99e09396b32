// Draws the menu icons of both programs in the usual theme sizes.
// Usage: make_icons <output directory>; writes <size>x<size>/vantel.png and zelview.png.
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// Both icons are drawn on a 64 x 64 grid and scaled to the size asked for.
constexpr double Grid = 64.0;

// Vantel: a terminal with a modem's answer on its screen and an aerial beside it.
void drawVantel(QPainter& p) {
    QLinearGradient body(0, 14, 0, 60);
    body.setColorAt(0, QColor(92, 104, 118));
    body.setColorAt(1, QColor(52, 60, 70));
    p.setPen(QPen(QColor(36, 42, 50), 2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3, 14, 50, 46), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 225)); // the screen's tool-tip yellow
    p.drawRoundedRect(QRectF(8, 19, 40, 30), 2, 2);
    // Three lines of text: the command, the answer, the cursor.
    const struct {
        QRectF rect;
        QColor colour;
    } marks[] = {
        {{12, 23, 6, 4}, Qt::black}, {{20, 23, 16, 4}, Qt::black},        {{12, 31, 9, 4}, QColor(0, 0, 255)},
        {{12, 39, 6, 4}, Qt::black}, {{20, 39, 4, 4}, QColor(0, 128, 0)},
    };
    for (const auto& m : marks)
        p.fillRect(m.rect, m.colour);
    // Line lamps under the screen.
    const QColor lamps[] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(0, 255, 0), Qt::black};
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(30, 30, 30), 0.8));
        p.setBrush(lamps[i]);
        p.drawEllipse(QPointF(13 + i * 7.5, 54.5), 2.3, 2.3);
    }
    // The aerial with its waves.
    p.setPen(QPen(QColor(36, 42, 50), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(57, 40), QPointF(57, 12));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(28, 117, 188), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(51, 6, 12, 12), 30 * 16, 120 * 16);
    p.drawArc(QRectF(46, 1, 22, 22), 40 * 16, 100 * 16);
}

// ZELview: wires A, B and ground of a line running into the device's switch, and six lamps.
void drawZelview(QPainter& p) {
    QLinearGradient plate(0, 4, 0, 60);
    plate.setColorAt(0, QColor(236, 233, 226));
    plate.setColorAt(1, QColor(196, 192, 184));
    p.setPen(QPen(QColor(80, 80, 80), 2));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(3, 4, 58, 56), 7, 7);
    const QColor wires[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 128)};
    for (int i = 0; i < 3; ++i) {
        const double y = 14 + i * 9;
        QPainterPath wire;
        wire.moveTo(9, y);
        wire.lineTo(26, y);
        wire.lineTo(39, 19 + i * 8);
        p.setPen(QPen(wires[i], 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wire);
    }
    // The measuring block with its value window.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 24));
    p.drawRoundedRect(QRectF(39, 11, 16, 32), 2, 2);
    p.setBrush(QColor(0, 230, 0));
    p.drawRect(QRectF(42, 15, 10, 9));
    p.setBrush(QColor(255, 230, 0));
    p.drawRect(QRectF(42, 29, 10, 9));
    const QColor lamps[] = {QColor(255, 0, 0),   QColor(0, 255, 0), QColor(0, 255, 0),
                            QColor(255, 255, 0), Qt::black,         QColor(0, 255, 255)};
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(lamps[i]);
        p.drawEllipse(QPointF(11 + i * 8.4, 51), 3.3, 3.3);
    }
}

QImage icon(int size, void (*draw)(QPainter&)) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / Grid, size / Grid);
    draw(p);
    return img;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1x%1").arg(size);
        if (!QDir().mkpath(out.filePath(dir)))
            return 1;
        const struct {
            const char* name;
            void (*draw)(QPainter&);
        } icons[] = {{"vantel.png", drawVantel}, {"zelview.png", drawZelview}};
        for (const auto& i : icons) {
            const QString path = out.filePath(dir + "/" + i.name);
            if (!icon(size, i.draw).save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
