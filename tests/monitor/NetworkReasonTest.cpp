// "Старт" on a network port that does not open: the report keeps its words and adds the reason,
// so a refused port, an unknown host and a silent server no longer read alike.
#include <gtest/gtest.h>

#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "monitor/ui/Main.h"
#include "monitor/ui/PortComboBox.h"
#include "platform/MessageBoxes.h"
#include "serial/Rfc2217Port.h"
#include "tests/monitor/WindowFixture.h"
#include "tests/serial/ComPortServer.h"
#include "tests/serial/LoopbackPort.h"

namespace monitor {
namespace {

// Network ports as the program opens them, with the server's answer time shortened so that a
// silent server is given up in a fraction of a second.
class ImpatientNetworkPorts final : public serial::PortProvider {
  public:
    std::unique_ptr<serial::Port> open(const std::string& name, serial::Status& status) override {
        serial::NetworkPortOptions options;
        options.answerTimeoutMs = 300;
        return serial::Rfc2217Port::open(name, options, status);
    }
    std::vector<std::string> list() override { return {}; }
};

enum class Server { NobodyListens, UnknownHost, Silent };

struct Unopened {
    const char* name;
    Server server;
    int code;
};

class NetworkReason : public ::testing::TestWithParam<Unopened> {
  protected:
    std::string portName() {
        switch (GetParam().server) {
        case Server::NobodyListens:
            return "rfc2217://127.0.0.1:" + std::to_string(serial::testing::freeLoopbackPort());
        case Server::UnknownHost:
            return "rfc2217://nonexistent.invalid:4000";
        case Server::Silent:
            serial::testing::ServerBehaviour silent;
            silent.answerOptions = false;
            server = std::make_unique<serial::testing::ComPortServer>(silent);
            return server->name();
        }
        return {};
    }

    std::unique_ptr<serial::testing::ComPortServer> server;
    ImpatientNetworkPorts ports;
};

TEST_P(NetworkReason, TheReportGivesTheReasonTheOpenFailedWith) {
    const std::string name = portName();
    serial::Status reason;
    ASSERT_EQ(ports.open(name, reason), nullptr);
    EXPECT_EQ(reason.code, GetParam().code) << reason.text;
    ASSERT_FALSE(reason.text.empty());
    if (GetParam().code == ECONNREFUSED) {
        EXPECT_EQ(reason.text, std::strerror(ECONNREFUSED));
    }

    test::WindowFixture window;
    window.provider = &ports;
    window.setIni(QStringLiteral("Ports/Extra"), QStringList{QString::fromStdString(name)});
    platform::RecordingMessageBoxes& boxes = window.boxes;
    TMainForm& form = window.open();
    form.CB_Port->setCurrentIndex(form.CB_Port->findText(QString::fromUtf8("Порт:") + QString::fromStdString(name)));
    // The window's timers keep firing while the server is waited for.
    QTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    const auto started = std::chrono::steady_clock::now();
    form.ButtonStartClick();
    if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(200)) {
        EXPECT_GE(ticks, 5) << "the window was held while the port was opened";
    }

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QString::fromUtf8("Модем: Ошибка инициализации!"));
    EXPECT_EQ(boxes.boxes[0].text.toStdString(), name + ": Нет доступа ! COM - порт занят!\n(" + reason.text + ")");
    EXPECT_FALSE(form.running());
}

INSTANTIATE_TEST_SUITE_P(Servers, NetworkReason,
                         ::testing::Values(Unopened{"RefusedPort", Server::NobodyListens, ECONNREFUSED},
                                           Unopened{"UnknownHost", Server::UnknownHost, EHOSTUNREACH},
                                           Unopened{"SilentServer", Server::Silent, ETIMEDOUT}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace monitor
