// The "ТЕСТ" tab: a text line or the 256 byte values sent again and again over a modem link,
// timed by TimerSendWord or, with an array pause of "0", continuously by TInfinitySenrASCII.
// Leaving the tab stops both tests, and so does the loss of the port's device, with a line on
// the screen; nothing of them resumes when the port opens again. All on the GUI thread but the
// continuous sender's writes, which go through the connection's one write path.
#pragma once

#include "terminal/PartContext.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace linetests {

using terminal::PartContext;
using terminal::Subscription;
using terminal::TestTabPlaces;

class TInfinitySenrASCII;

// "0,1" is 100 ms, "0,5" 500 ms, anything else whole seconds; nullopt when it is no number.
std::optional<int> pauseToInterval(const QString& text);

class LineTests : public QObject {
    Q_OBJECT
  public:
    // Fills the test tab; TimerSendWord becomes a timer of the window.
    LineTests(const PartContext& context, const TestTabPlaces& places);
    ~LineTests() override;

    void SpeedButton20Click(); // line test "Пуск"
    void SpeedButton19Click(); // line test "Стоп"
    void SpeedButton22Click(); // array test "Пуск"
    void SpeedButton21Click(); // array test "Стоп"
    void SpeedButton23Click(); // clear the counters
    void TimerSendWordTimer();

    bool stringTestRunning() const { return StringTestRunning; }
    bool arrayTestRunning() const { return ArrayTestRunning; }
    bool senderRunning() const { return sender_ != nullptr; }
    std::uint64_t receivedCount() const { return receivedCount_; }

    QLineEdit* Edit12 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QComboBox* ComboBox9 = nullptr;
    QComboBox* ComboBox10 = nullptr;
    QPushButton* SpeedButton19 = nullptr;
    QPushButton* SpeedButton20 = nullptr;
    QPushButton* SpeedButton21 = nullptr;
    QPushButton* SpeedButton22 = nullptr;
    QPushButton* SpeedButton23 = nullptr;

  private:
    void buildTab();
    void testTabSelected();
    void received(const std::uint8_t* bytes, std::size_t count);
    bool startTimer(const QString& pause);
    void stopTests();
    void stopArrayTest(); // the flag, the sender thread and the timer
    void portLost();

    void showMessage(const QString& text);

    PartContext context_;
    TestTabPlaces places_;
    QPointer<QTimer> TimerSendWord; // a child of the window, gone with this part
    bool StringTestRunning = false;
    std::atomic<bool> ArrayTestRunning{false};
    std::unique_ptr<TInfinitySenrASCII> sender_;
    std::uint64_t receivedCount_ = 0;
    Subscription testMode_;
    Subscription portLost_;
    std::vector<Subscription> otherTabs_;
};

} // namespace linetests
