// TMainForm: the window's frame, its three panels and the helpers that create controls.
#include "monitor/ui/Main.h"

#include <QDir>
#include <QFont>
#include <QLabel>
#include <QPixmap>

#include "monitor/ui/FittedText.h"
#include "monitor/ui/ShapeWidget.h"

namespace monitor {
namespace {

// A plain named child at a fixed position; the parent owns it through Qt's object tree.
QWidget* panel(QWidget* parent, const char* name, QRect geometry) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

} // namespace

// Registered by name in shapes_; a second shape with the same name replaces the map entry, while
// the earlier widget stays in its parent.
ShapeWidget* TMainForm::addShape(QWidget* parent, const QString& name, bool circle) {
    auto* s = new ShapeWidget(parent, name, circle ? ShapeWidget::Kind::Circle : ShapeWidget::Kind::Rectangle);
    shapes_[name.toStdString()] = s;
    return s;
}

QLabel* TMainForm::addLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry, int pixelSize,
                            Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setAlignment(align);
    // Recording the design size lets setFittedText shrink this label later, never above that size.
    setDesignPixelSize(l, pixelSize);
    labels_[name.toStdString()] = l;
    return l;
}

// A file that does not load gives a null pixmap, so the label shows no picture.
QPixmap TMainForm::background(const QString& file) const {
    return QPixmap(QDir(options_.backgroundDirectory).filePath(file));
}

void TMainForm::buildWindow() {
    setWindowTitle(QString::fromUtf8(MainCaption));
    // The fixed 1100 by 688 window is split across into panels 150, 800 and 150 wide.
    setFixedSize(1100, 688);
    setAutoFillBackground(true);

    // The background image is stretched over the whole of Panel3, behind the wires.
    QWidget* panel3 = panel(this, "Panel3", {0, 0, 150, 688});
    auto* image3 = new QLabel(panel3);
    image3->setObjectName("Image3");
    image3->setGeometry(panel3->rect());
    image3->setScaledContents(true);
    image3->setPixmap(background("Background_Lines.bmp"));

    QWidget* panel2 = panel(this, "Panel2", {150, 0, 800, 688});
    QWidget* panel6 = panel(this, "Panel6", {950, 0, 150, 688});
    auto* image2 = new QLabel(panel6);
    image2->setObjectName("Image2");
    image2->setGeometry(panel6->rect());
    image2->setScaledContents(true);
    image2->setPixmap(background("Background_Lamps.bmp"));

    // Later-created siblings are drawn above earlier ones, so this order sets the stacking inside
    // panel2.
    buildSchematic(panel3, panel2);
    buildDevicePanel(panel2);
    buildLamps(panel2, panel6);
    buildLowerArea(panel2);
}

} // namespace monitor
