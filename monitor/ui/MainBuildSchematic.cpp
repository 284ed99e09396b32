// TMainForm: the lines, the switch group and their captions.
#include "monitor/ui/Main.h"

#include <QGroupBox>
#include <QLabel>

#include "monitor/ui/ShapeWidget.h"

namespace monitor {

// Creates the diagram's shapes and captions by name in two parents. Wires 1–4 of each line and the
// instrument and ground wires go into panel3. Wires 5–8, the 9_0/9_1 pieces of each line, the
// remaining OUT wires, Line0 and the two connectors go into the switch group. applySchematic later
// sets each shape's geometry, colour and visibility by the same name.
void TMainForm::buildSchematic(QWidget* panel3, QWidget* panel2) {
    // Wires 1-4 of each line and the external instrument's wires in Panel3.
    for (int n = 1; n <= 3; ++n)
        for (int w = 1; w <= 4; ++w)
            addShape(panel3, QStringLiteral("Line%1%2").arg(n).arg(w));
    addShape(panel3, "OUT1");
    addShape(panel3, "OUT2");
    addShape(panel3, "GND1");
    addLabel(panel3, "Label_Line1", QString::fromUtf8("Линия 1"), {5, 354, 90, 24}, 17);
    addLabel(panel3, "Label_Line2", QString::fromUtf8("Линия 2"), {5, 299, 90, 24}, 17);
    addLabel(panel3, "Label_Line3", QString::fromUtf8("Линия 3"), {5, 234, 90, 24}, 17);

    // applySchematic rewrites this group's title and its Label_Commutator reading from the
    // schematic.
    GB_Commutator = new QGroupBox(QString::fromUtf8("Коммутатор"), panel2);
    GB_Commutator->setObjectName("GB_Commutator");
    GB_Commutator->setGeometry(0, 0, 253, 427);
    QWidget* g = GB_Commutator;
    addLabel(g, "Label_Commutator", "", {2, 18, 249, 33}, 20, Qt::AlignRight | Qt::AlignTop);
    addShape(g, "OUT3");
    addShape(g, "OUT4");
    addLabel(g, "Label_OUT", QString::fromUtf8("Внешний прибор"), {4, 117, 170, 24}, 15);
    addShape(g, "GND2");
    addLabel(g, "Label_GND", QString::fromUtf8("к \"земле\""), {7, 165, 120, 24}, 15);
    for (int n = 3; n >= 1; --n)
        for (int w = 5; w <= 8; ++w)
            addShape(g, QStringLiteral("Line%1%2").arg(n).arg(w));
    for (int n = 3; n >= 1; --n) {
        addShape(g, QStringLiteral("Line%1").arg(n) + "9_0");
        addShape(g, QStringLiteral("Line%1").arg(n) + "9_1");
    }
    addShape(g, "OUT5");
    addShape(g, "OUT6");
    addShape(g, "Line0");
    addShape(g, "Conn1", true);
    addShape(g, "Conn2", true);
}

} // namespace monitor
