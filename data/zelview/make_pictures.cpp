// Draws ZELview's pictures: the four GSM level pictures and the two panel backgrounds.
// Usage: zelview_make_pictures <output directory>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// A mast with its radiating arcs, on the left of a 100 x 50 picture.
void drawAntenna(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(22, 44, 22, 14);
    p.drawLine(22, 18, 13, 8);
    p.drawLine(22, 18, 31, 8);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRect(12, 4, 20, 20), 30 * 16, 120 * 16);
    p.drawArc(QRect(6, -2, 32, 32), 40 * 16, 100 * 16);
}

// Four bars of rising height; the first `lit` in `colour`, the rest as empty outlines.
void drawBars(QPainter& p, int lit, const QColor& colour) {
    for (int i = 0; i < 4; ++i) {
        const int h = 10 + i * 9;
        const QRect bar(46 + i * 13, 46 - h, 9, h);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(i < lit ? colour : QColor(230, 230, 230));
        p.drawRect(bar);
    }
}

QImage levelPicture(int lit, const QColor& colour, bool crossed) {
    QImage img(100, 50, QImage::Format_RGB32);
    img.fill(QColor(250, 250, 245));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawAntenna(p, crossed ? QColor(150, 150, 150) : QColor(40, 40, 40));
    drawBars(p, lit, colour);
    if (crossed) {
        p.setPen(QPen(QColor(200, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(52, 10, 90, 44);
        p.drawLine(90, 10, 52, 44);
    }
    return img;
}

// The left panel behind the lines: light, with faint cable ducts.
QImage linesBackground() {
    QImage img(150, 688, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 150, 0);
    g.setColorAt(0, QColor(214, 224, 232));
    g.setColorAt(1, QColor(240, 244, 247));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(200, 210, 220), 1));
    for (int y = 0; y < 688; y += 16)
        p.drawLine(0, y, 150, y);
    return img;
}

// The right panel behind the lamps: a dark front plate with a bezel and screws.
QImage lampsBackground() {
    QImage img(150, 688, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 150, 0);
    g.setColorAt(0, QColor(70, 78, 86));
    g.setColorAt(0.5, QColor(104, 112, 120));
    g.setColorAt(1, QColor(64, 70, 78));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(40, 44, 48), 3));
    p.setBrush(QColor(30, 34, 38));
    p.drawRoundedRect(QRect(36, 370, 60, 220), 10, 10);
    p.setBrush(QColor(170, 175, 180));
    p.setPen(QPen(QColor(50, 50, 50), 1));
    for (const QPoint c : {QPoint(16, 16), QPoint(134, 16), QPoint(16, 672), QPoint(134, 672)})
        p.drawEllipse(c, 6, 6);
    return img;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path()))
        return 1;
    const struct {
        const char* name;
        QImage image;
    } pictures[] = {
        {"GSMlevel_no.bmp", levelPicture(0, QColor(0, 0, 0), true)},
        {"GSMlevel_113dB.bmp", levelPicture(1, QColor(220, 0, 0), false)},
        {"GSMlevel_60dB.bmp", levelPicture(2, QColor(230, 190, 0), false)},
        {"GSMlevel_50dB.bmp", levelPicture(4, QColor(0, 190, 0), false)},
        {"Background_Lines.bmp", linesBackground()},
        {"Background_Lamps.bmp", lampsBackground()},
    };
    for (const auto& p : pictures) {
        if (!p.image.save(out.filePath(p.name), "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", p.name);
            return 1;
        }
    }
    return 0;
}
