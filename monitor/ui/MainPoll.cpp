// TMainForm: the 100 ms poll and what the device's frames show beyond the device state.
#include "monitor/ui/Main.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>

#include "monitor/ui/FittedText.h"
#include "monitor/ui/MemoLines.h"

namespace monitor {
namespace {

// The memo is cleared before new data is fed once it holds more than this many lines: 501 lines
// clears it, 500 does not.
constexpr int MemoLineLimit = 500;

// Latin-1 maps each byte to exactly one character, so the device's text is shown byte for byte and
// no byte fails to decode.
QString ascii(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

} // namespace

// The single-shot timer is stopped here and restarted only after a successful poll, so a slow read
// never overlaps the next one. On failure the wait for the device takes over; if awaitDevice
// declines (reconnect off or no port name), the monitor stops as "Стоп" would.
void TMainForm::Timer1Timer() {
    Timer1->stop();
    if (!PollDevice()) {
        if (!awaitDevice(pollFailure_))
            ButtonStopClick();
        return;
    }
    // The lamps are updated every tick, including quiet ticks with no bytes, so blinking lamps
    // keep their pace.
    UpdateLamps(blinks_, state_, lamps_);
    applyLamps();
    Timer1->start();
}

// Returns false only on a read error; zero bytes is a normal quiet tick. Blanking Diod_TxRx first
// makes the lamp show lime only on ticks that received data.
bool TMainForm::PollDevice() {
    if (lamps_.Diod_TxRx != Colour::Black) {
        lamps_.Diod_TxRx = Colour::Black;
        applyLamps();
    }
    readBuffer_.clear();
    PortFailure failure;
    const int r = port_.readAvailable(readBuffer_, failure);
    if (r < 0) {
        // Waiting for the device to come back says so in the memo instead of a box.
        pollFailure_ = failure;
        if (!CB_Reconnect->isChecked())
            ShowLastError("Getch::ClearCommError", failure);
        return false;
    }
    if (r == 0)
        return true;
    lamps_.Diod_TxRx = Colour::Lime;
    applyLamps();
    if (MemoLineCount(*Memo1) > MemoLineLimit)
        Memo1->clear();
    // feed reports whether the bytes changed what is drawn, and only then is the whole diagram
    // redrawn.
    if (pump_.feed(readBuffer_, {state_, blinks_, *this}))
        redraw();
    return true;
}

void TMainForm::addMemoLine(std::string_view line) {
    AddMemoLine(*Memo1, ascii(line));
}

void TMainForm::versionsChanged() {
    ShowVersions();
}

// Generator 1 owns Label13–15 and any other number maps to Label16–18. For generator 2 and k =
// 0..2 the labels are 16, 17 and 18, captioned, for example, "F2,Гц=" followed by f.
void TMainForm::generatorCaptions(int generator, std::string_view f, std::string_view t, std::string_view p) {
    const QString n = QString::number(generator);
    const int first = generator == 1 ? 13 : 16;
    const auto label = [this, first](int k) { return labels_["Label" + std::to_string(first + k)]; };
    setFittedText(label(0), "F" + n + QString::fromUtf8(",Гц=") + ascii(f));
    setFittedText(label(1), "T" + n + QString::fromUtf8(",мс=") + ascii(t));
    setFittedText(label(2), "P" + n + QString::fromUtf8(",мс=") + ascii(p));
}

// A file name is joined to the picture directory when one is set, and used as given otherwise. A
// load failure returns false and leaves the previous picture in place.
bool TMainForm::showGsmPicture(const std::string& file) {
    const QString path = options_.pictureDirectory.isEmpty()
                             ? QString::fromStdString(file)
                             : QDir(options_.pictureDirectory).filePath(QString::fromStdString(file));
    QPixmap picture;
    if (!picture.load(path))
        return false;
    Image1->setPixmap(picture);
    // The picture sizes the control, centred where the design box was.
    const QRect design(112, 434, 100, 50);
    // For a 200×100 picture, the design centre (161,458) minus the picture's own centre (99,49)
    // puts its top-left at (62,409).
    Image1->setGeometry(
        QRect(QPoint(0, 0), picture.size()).translated(design.center() - QRect(QPoint(0, 0), picture.size()).center()));
    return true;
}

} // namespace monitor
