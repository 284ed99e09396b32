// How a file transfer ends in the windows when the link is slow, stalls or dies: a slow call
// still carries the file, and whatever ends a transfer says so and closes its window.
#include "OneProgram.h"
#include "TwoVantels.h"
#include "tests/support/Child.h"

#include "serial/VirtualCable.h"
#include "transfer/FileTransfer.h"
#include "transfer/sim/LinkConsole.h"
#include "transfer/sim/VirtualTimers.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

namespace transfer_ui_test {

using namespace test_support;
namespace {

constexpr int PacketSize = 32768;
const char* const NoAnswer = "Нет соединения или нет ответа удаленной стороны";

// Every tag of the protocol, over and over.
std::string tagFile(std::size_t size) {
    const std::string tags = "DTDT1DTDT0FNFN1FOFO1DODO1ERER1FNFN0DODO0ERER0";
    std::string data;
    while (data.size() < size)
        data += tags;
    return data.substr(0, size);
}

std::string frame(const std::string& tag, const std::string& body) {
    return tag + "0" + body + tag + "1";
}

std::string announcement(const std::string& name, const std::string& size) {
    return frame("FNFN", name + std::string(50 - name.size(), '\0') + size + std::string(20 - size.size(), '\0'));
}

// Two Vantels on one cable, both on the file-transfer tab.
class Pair : public TwoVantels {};

// A receiving core at the cable's far end, on a thread of its own: it takes bytes as fast as
// the call carries them while the Vantel under test sits in its write.
class ThreadReceiver {
  public:
    ThreadReceiver(serial::VirtualCable& cable, std::filesystem::path dir) : dir_(std::move(dir)) {
        serial::Status status;
        port_ = cable.openEnd(1, status);
        EXPECT_TRUE(port_ != nullptr) << status.text;
        if (port_)
            thread_ = std::thread([this] { run(); });
    }
    ~ThreadReceiver() {
        stop_ = true;
        if (port_)
            port_->interruptWait();
        if (thread_.joinable())
            thread_.join();
    }
    ThreadReceiver(const ThreadReceiver&) = delete;
    ThreadReceiver& operator=(const ThreadReceiver&) = delete;
    bool done() const { return done_; }
    std::vector<std::string> messages() { return console_.messages(); }

  private:
    void run() {
        transfer::Host host{&console_, {}};
        transfer::sim::VirtualTimers time; // never advanced: no time-out is wanted here
        transfer::FileTransfer core(host, time, time, dir_);
        std::vector<std::uint8_t> buffer(65536);
        bool accepted = false;
        while (!stop_) {
            const serial::WaitResult ready = port_->waitForInput(50);
            if (ready == serial::WaitResult::Closed || ready == serial::WaitResult::Failed)
                break;
            std::size_t got = 0;
            if (ready != serial::WaitResult::Ready || !port_->read(buffer.data(), buffer.size(), got))
                continue;
            core.processInput(buffer.data(), got);
            if (!accepted && core.receiver().window().shown) {
                accepted = true;
                core.receiver().acceptFile();
            } else if (accepted && !core.receiver().receiving()) {
                done_ = true;
            }
        }
    }

    std::filesystem::path dir_;
    std::unique_ptr<serial::Port> port_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    transfer::sim::LinkConsole console_{[this](const std::uint8_t* data, std::size_t size) {
        std::size_t written = 0;
        return static_cast<bool>(port_->write(data, size, written, 2000));
    }};
};

// A call at 9600 bit/s behind a port at 115200: a packet needs twelve times longer than the
// port's speed says, and a write that keeps moving must not give up.
TEST(SlowCall, AFileOfTagsCrossesACallSlowerThanThePortIdentical) {
    auto cable = serial::VirtualCable::create("vantel", "far");
    serial::VirtualPortProvider ports;
    ports.add("vantel", cable, 0);
    WholeVantel v(ports, 1000); // under the old rule a write of 2428 bytes gave up after 1.4 s
    ASSERT_TRUE(v.openPort("vantel"));
    test_support::child<QComboBox>(v.form(), "ComboBox2")->setEditText("115200");
    ASSERT_EQ(cable->settings(0).baudRate, 115200u);
    v.selectTab(1);
    v.clearMessages();
    QTemporaryDir farDir;
    QDir(farDir.path()).mkpath(QStringLiteral("ReseiveFile"));
    cable->setPacing(9600);
    cable->setWriteLimit(64); // like a modem's buffer: the port takes bytes as the call carries them
    ThreadReceiver far(*cable, std::filesystem::path(farDir.path().toStdString()));

    const std::string data = tagFile(2400); // 2.5 s on the call
    const QString source = v.path("tags.bin");
    ASSERT_TRUE(writeFile(source, data));
    v.answers.push_back(source);
    v.click("SpeedButton11");
    v.click("SpeedButton12");
    ASSERT_TRUE(waitFor([&] { return far.done() && !v.form6().isVisible(); }, 15000))
        << v.messages().join('|').toStdString();
    EXPECT_EQ(readFile(farDir.filePath("ReseiveFile/tags.bin")), data);
    EXPECT_TRUE(v.messages().isEmpty()) << v.messages().join('|').toStdString();
    ASSERT_EQ(far.messages().size(), 1u);
    EXPECT_TRUE(far.messages()[0].starts_with("Файл принят: ReseiveFile/tags.bin, 2400 байт")) << far.messages()[0];
}

TEST_F(Pair, AReceiverWhoseSenderStopsSaysSoWithinItsOwnTimeOutAndKeepsThePartApart) {
    test_support::child<QComboBox>(b->form(), "ComboBox7")
        ->setEditText("300"); // the receiver gives up after 4 × 300 + 300 ms
    test_support::child<QComboBox>(b->form(), "ComboBox8")->setEditText("300");
    cable->setPacing(4000000);
    const std::string data = randomBytes(10 * PacketSize, 3);
    offer("long.bin", data);
    b->form5().SpeedButton1->click();
    ASSERT_TRUE(waitFor([&] { return a->form6().Edit3->text() == "2"; }));
    a->form6().SpeedButton1->click(); // "Отмена " at the sender: the receiver is not told
    ASSERT_TRUE(waitFor([&] { return !b->messages().isEmpty(); }, 10000)) << "the receiver says nothing";
    EXPECT_FALSE(b->form5().isVisible());
    const std::string part = readFile(b->path("ReseiveFile/long.bin.part"));
    ASSERT_NE(part, "<missing>");
    EXPECT_EQ(part, data.substr(0, part.size()));
    EXPECT_FALSE(QFileInfo::exists(b->path("ReseiveFile/long.bin"))) << "no partial file under the finished name";
    EXPECT_EQ(b->messages(),
              QStringList{u("Прием файла не завершен: принято ") + QString::number(part.size()) +
                          u(" из 327680 байт.\nПринятая часть сохранена в файле ReseiveFile/long.bin.part")});
}

class FarEnd : public OneProgram {
  protected:
    void SetUp() override {
        OneProgram::SetUp();
        v.reset(); // again, with writes that give up soon when the far end takes nothing
        v = std::make_unique<WholeVantel>(ports, 150);
        ASSERT_TRUE(v->openPort("vantel"));
        v->selectTab(1);
        v->clearMessages();
        written();
    }
    // "Выбрать файл" and "Передать файл" with a file of `size` bytes; the far end accepts.
    void sendAccepted(std::size_t size) {
        const QString path = v->path("out.bin");
        ASSERT_TRUE(writeFile(path, randomBytes(size, 5)));
        v->answers.push_back(path);
        v->click("SpeedButton11");
        v->click("SpeedButton12");
        written();
        answer(frame("FOFO", "RECEIVEOK"));
    }
    QTimer* timer(const char* name) {
        auto* t = v->form().findChild<QTimer*>(QString::fromLatin1(name));
        if (t == nullptr)
            t = v->form6().findChild<QTimer*>(QString::fromLatin1(name));
        EXPECT_NE(t, nullptr) << name;
        return t;
    }
};

TEST_F(FarEnd, ASenderThatGetsNoAnswerGivesUpWithItsMessageAndClosesItsWindow) {
    test_support::child<QComboBox>(v->form(), "ComboBox7")->setEditText("80");
    sendAccepted(1000);
    ASSERT_TRUE(waitFor([&] { return v->form6().isVisible(); }));
    ASSERT_TRUE(waitFor([&] { return !v->messages().isEmpty(); }, 5000));
    EXPECT_EQ(v->messages(), QStringList{u(NoAnswer)});
    EXPECT_FALSE(v->form6().isVisible());
    EXPECT_FALSE(timer("FileDataSend")->isActive());
    EXPECT_FALSE(timer("TimerTimeSendFile")->isActive());
}

// The far end takes no byte (a dead link, CTS held off): each write gives up after its time-out
// without progress, and the transfer ends once its repeats are spent.
TEST_F(FarEnd, WritesThatStallEndTheTransferWithAMessageAndAClosedWindow) {
    test_support::child<QComboBox>(v->form(), "ComboBox7")->setEditText("50");
    cable->setWriteLimit(100);
    sendAccepted(1000);
    ASSERT_TRUE(waitFor([&] { return v->messages().contains(u(NoAnswer)); }, 15000))
        << v->messages().join('|').toStdString();
    const QString resend = u("Oшибка записи в порт повтороного пакета");
    EXPECT_EQ(v->messages(), (QStringList{u("Oшибка записи в порт"), resend, resend, resend, u(NoAnswer)}));
    EXPECT_FALSE(v->form6().isVisible());
    EXPECT_FALSE(timer("TimerSendSession")->isActive());
}

TEST_F(FarEnd, ANameTheReceiverRefusesIsAnsweredAtOnce) {
    answer(announcement("..", "10"));
    ASSERT_TRUE(v->form5().isVisible());
    v->form5().SpeedButton1->click(); // "Принять"
    EXPECT_EQ(written(), frame("FOFO", "RECEIVENO"));
    EXPECT_EQ(v->messages(), QStringList{u("Файл не принят: имя файла не может быть \".\" или \"..\"")});
    EXPECT_TRUE(QDir(v->path("ReseiveFile")).isEmpty());
}

} // namespace
} // namespace transfer_ui_test
