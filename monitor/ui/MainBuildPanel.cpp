// TMainForm: the measuring block GB_GenMet with its groups and connecting wires.
#include "monitor/ui/Main.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "monitor/ui/ShapeWidget.h"

namespace monitor {
namespace {

// The group box is owned by its parent. Auto-fill lets a palette Window colour set later, as
// applyPanel does through setBackground, actually paint the box's background.
QGroupBox* group(QWidget* parent, const char* name, const char* title, QRect geometry) {
    auto* g = new QGroupBox(QString::fromUtf8(title), parent);
    g->setObjectName(name);
    g->setGeometry(geometry);
    g->setAutoFillBackground(true);
    return g;
}

} // namespace

// Builds the measuring block: a 73-pixel strip (Panel5) for the six RegLine shapes, and a
// 250-pixel column (Panel4) holding, from top to bottom, the banner, the voltage group, the
// insulation/loop group and the generator group. Their tops stack up as 0, 87, 184 and 281, and
// 281+109 = 390 fills Panel4's height exactly.
void TMainForm::buildDevicePanel(QWidget* panel2) {
    GB_GenMet = group(panel2, "GB_GenMet", "Прибор", {250, 0, 327, 427});
    auto* panel5 = new QWidget(GB_GenMet);
    panel5->setObjectName("Panel5");
    panel5->setGeometry(2, 35, 73, 390);
    auto* panel4 = new QWidget(GB_GenMet);
    panel4->setObjectName("Panel4");
    panel4->setGeometry(75, 35, 250, 390);

    // The banner is a label rather than a group; applyPanel sets its background colour through
    // setBackground, which needs auto-fill on.
    Panel_OutDev = new QLabel(QString::fromUtf8("Внешний прибор"), panel4);
    Panel_OutDev->setObjectName("Panel_OutDev");
    Panel_OutDev->setGeometry(0, 0, 250, 87);
    Panel_OutDev->setAlignment(Qt::AlignCenter);
    Panel_OutDev->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel_OutDev->setAutoFillBackground(true);
    QFont big = Panel_OutDev->font();
    big.setPixelSize(20);
    Panel_OutDev->setFont(big);

    // Each measurement group gets two empty right-aligned readings, a 24-pixel line above a
    // 20-pixel one. applyPanel finds Label1 to Label4 by these names.
    GB_U = group(panel4, "GB_U", "Напряжение", {0, 87, 250, 97});
    addLabel(GB_U, "Label3", "", {2, 20, 246, 33}, 24, Qt::AlignRight | Qt::AlignTop);
    addLabel(GB_U, "Label4", "", {2, 56, 246, 33}, 20, Qt::AlignRight | Qt::AlignTop);
    GB_RX = group(panel4, "GB_RX", "Изоляция/Шлейф", {0, 184, 250, 97});
    addLabel(GB_RX, "Label1", "", {2, 20, 246, 33}, 24, Qt::AlignRight | Qt::AlignTop);
    addLabel(GB_RX, "Label2", "", {2, 56, 246, 33}, 20, Qt::AlignRight | Qt::AlignTop);
    GB_Gen = group(panel4, "GB_Gen", "Генератор", {0, 281, 250, 109});
    // These are the starting captions of the two generators, generator 1 on the left and generator
    // 2 on the right. generatorCaptions later rewrites Label13–15 or Label16–18 by counting up
    // from these names, so the numbering must stay consecutive.
    const struct {
        const char* name;
        const char* text;
        QRect at;
    } generator[] = {{"Label13", "F1,Гц=1020", {11, 28, 120, 22}}, {"Label14", "T1,мс=200", {11, 52, 120, 22}},
                     {"Label15", "P1,мс=200", {11, 76, 120, 22}},  {"Label16", "F2,Гц=2188", {139, 26, 110, 22}},
                     {"Label17", "T2,мс=200", {139, 50, 110, 22}}, {"Label18", "P2,мс=200", {139, 74, 110, 22}}};
    for (const auto& l : generator)
        addLabel(GB_Gen, l.name, QString::fromUtf8(l.text), l.at, 15);

    // The six names RegLine0 to RegLine5 must match the shape names the schematic uses, because
    // applySchematic finds each widget by name.
    for (int i = 0; i < 6; ++i)
        addShape(panel5, QStringLiteral("RegLine%1").arg(i));
}

} // namespace monitor
