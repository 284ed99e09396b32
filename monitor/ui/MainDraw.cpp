// TMainForm: applies the diagram, the measuring block, the lamps and the versions.
#include "monitor/ui/Main.h"

#include <QGroupBox>
#include <QLabel>

#include "monitor/DevicePanel.h"
#include "monitor/SchematicDrawing.h"
#include "monitor/VersionCaptions.h"
#include "monitor/ui/FittedText.h"
#include "monitor/ui/ShapeWidget.h"

namespace monitor {
namespace {

// The palette is touched only when the colour differs, so a redraw that leaves a widget's colour
// unchanged causes no palette change.
void setBackground(QWidget* w, Colour c) {
    QPalette pal = w->palette();
    if (pal.color(QPalette::Window) == toQColor(c))
        return;
    pal.setColor(QPalette::Window, toQColor(c));
    w->setPalette(pal);
}

// Same guard as setBackground, but for the label's text colour.
void setTextColour(QLabel* l, Colour c) {
    QPalette pal = l->palette();
    if (pal.color(QPalette::WindowText) == toQColor(c))
        return;
    pal.setColor(QPalette::WindowText, toQColor(c));
    l->setPalette(pal);
}

// Passing the explicit size keeps every byte, including any after an embedded zero; the model's
// strings are read as UTF-8.
QString utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void setText(QLabel* l, const std::string& s) {
    setFittedText(l, utf8(s));
}

} // namespace

// The three Draw steps must run first: they write schematic_ from state_ and the blink phase.
// applySchematic then copies the finished schematic, panel included, onto the widgets.
void TMainForm::redraw() {
    DrawLines(state_, schematic_, blinks_);
    DrawCommutator(state_, schematic_, blinks_);
    DrawDevicePanel(state_, schematic_, blinks_);
    applySchematic();
}

// Each schematic shape needs a widget of the same name built by buildSchematic or
// buildDevicePanel, since at() finds none otherwise. After the shapes come the caption colours,
// the switch group's title and reading, and finally the measuring block.
void TMainForm::applySchematic() {
    ForEachShape(schematic_, [this](const std::string& name, const Shape& s) {
        ShapeWidget* w = shapes_.at(name);
        w->setGeometry(s.Left, s.Top, s.Width, s.Height);
        w->setColour(s.colour);
        w->setVisible(s.visible);
    });
    for (int n = 1; n <= 3; ++n)
        setTextColour(labels_.at("Label_Line" + std::to_string(n)), schematic_.line(n).caption);
    setTextColour(labels_.at("Label_OUT"), schematic_.Label_OUT);
    setTextColour(labels_.at("Label_GND"), schematic_.Label_GND);
    GB_Commutator->setTitle(utf8(schematic_.GB_Commutator));
    setText(labels_.at("Label_Commutator"), schematic_.Label_Commutator);
    applyPanel();
}

// ButtonStartClick and resumePolling call this on its own after ResetMeasurementDisplay, when only
// the measuring block has to show the cleared values.
void TMainForm::applyPanel() {
    const DevicePanel& p = schematic_.panel;
    GB_GenMet->setTitle(utf8(p.GB_GenMet));
    GB_RX->setTitle(utf8(p.GB_RX));
    GB_Gen->setTitle(utf8(p.GB_Gen));
    setBackground(Panel_OutDev, p.Panel_OutDev);
    setBackground(GB_U, p.GB_U_colour);
    setBackground(GB_RX, p.GB_RX_colour);
    setBackground(GB_Gen, p.GB_Gen_colour);
    setText(labels_.at("Label1"), p.Label1);
    setText(labels_.at("Label2"), p.Label2);
    setText(labels_.at("Label3"), p.Label3);
    setText(labels_.at("Label4"), p.Label4);
}

// The lamps live in lamps_, outside the schematic. PollDevice calls this to blank Diod_TxRx before
// a read and to light it lime when bytes arrive.
void TMainForm::applyLamps() {
    Diod_Status->setColour(lamps_.Diod_Status);
    Diod_Level->setColour(lamps_.Diod_Level);
    Diod_TxRx->setColour(lamps_.Diod_TxRx);
    Diod_Commutator->setColour(lamps_.Diod_Commutator);
    Diod_Line->setColour(lamps_.Diod_Line);
    Diod_Power->setColour(lamps_.Diod_Power);
}

// The first three version captions fill Label8, Label9 and Label10 in that order.
void TMainForm::ShowVersions() {
    const auto captions = VersionCaptions(state_);
    setText(labels_.at("Label8"), captions[0]);
    setText(labels_.at("Label9"), captions[1]);
    setText(labels_.at("Label10"), captions[2]);
}

} // namespace monitor
