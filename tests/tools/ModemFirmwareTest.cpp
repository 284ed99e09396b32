// Firmware loading mode of the modem simulator with lrzsz's sx as the XMODEM sender.
#include "RunningModem.h"
#include "TestTerminal.h"
#include "XmodemBlocks.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace simtest {
namespace {

const std::string OK = "\r\nOK\r\n";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `sx -q -b file` with the terminal as its standard input and output; returns its exit
// status, or -1 when it could not be started or did not end in time.
int sendWithSx(const std::string& terminal, const std::string& file, Millis limit) {
    test_support::ChildOptions options;
    options.stdioPath = terminal;
    test_support::ChildProcess sx;
    std::string error;
    if (!sx.start({"sx", "-q", "-b", file}, options, error))
        return -1;
    return sx.wait(limit);
}

TEST(ModemFirmwareLoading, StoresTheImageSentBySx) {
    if (::system("command -v sx > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "sx (lrzsz) is not installed";
    TempDir dir;
    std::string firmware = dir.pathText() + "/firmware.bin";
    std::string image = dir.pathText() + "/image.bin";
    std::string data(5000, '\0');
    std::mt19937 gen(7);
    for (auto& c : data)
        c = static_cast<char>(gen() & 0xff);
    std::ofstream(firmware, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));

    auto options = fastModemOptions(dir.pathText(), "fw");
    options.imagePath = image;
    RunningModem modem(options);
    ASSERT_TRUE(modem.started()) << modem.error();
    TestTerminal terminal;
    ASSERT_TRUE(terminal.open(modem.path()));
    terminal.send("AT+WDWL\r");
    ASSERT_EQ(terminal.waitFor(std::string(1, NAK)), "AT+WDWL\r\r\n+WDWL: 0\r\n" + std::string(1, NAK));
    terminal.close(); // sx reads the terminal alone; it starts on the next announcement

    ASSERT_EQ(sendWithSx(modem.path(), firmware, 20000ms), 0);
    std::string expected = data + std::string(128 - data.size() % 128, '\x1a'); // sx pads the last block
    EXPECT_TRUE(readFile(image) == expected) << "stored " << readFile(image).size() << " bytes";
    EXPECT_EQ(modem.reports(), std::vector<std::string>{"firmware image of 5120 bytes stored in " + image});

    ASSERT_TRUE(terminal.open(modem.path()));
    terminal.drain(20ms);
    terminal.send("AT\r");
    EXPECT_EQ(terminal.waitFor(OK), "AT\r" + OK) << "back in command mode";
}

TEST(ModemFirmwareLoading, CancelledByTwoCanBytesAnswersError) {
    TempDir dir;
    RunningModem modem(fastModemOptions(dir.pathText(), "fw"));
    TestTerminal terminal;
    ASSERT_TRUE(modem.started() && terminal.open(modem.path()));
    terminal.send("ATE0;+WDWL\r");
    ASSERT_FALSE(terminal.waitFor(std::string(1, NAK)).empty());
    terminal.send("\x18\x18");
    EXPECT_EQ(terminal.waitFor("\r\nERROR\r\n"), "\r\nERROR\r\n");
}

TEST(ModemFirmwareLoading, ANextFileFollowingWithoutNakIsTakenAsTheNextImage) {
    TempDir dir;
    auto options = fastModemOptions(dir.pathText(), "fw");
    options.imagePath = dir.pathText() + "/image.bin";
    RunningModem modem(options);
    TestTerminal terminal;
    ASSERT_TRUE(modem.started() && terminal.open(modem.path()));
    terminal.send("ATE0+WDWL\r");
    ASSERT_EQ(terminal.waitFor(std::string(1, NAK)), "ATE0+WDWL\r\r\n+WDWL: 0\r\n" + std::string(1, NAK));
    terminal.send(block(1, 'a') + block(2, 'b'));
    EXPECT_EQ(terminal.receive(2), std::string(2, ACK));
    terminal.send(std::string(1, EOT));
    EXPECT_EQ(terminal.waitFor(OK), ACK + OK);
    EXPECT_EQ(readFile(options.imagePath), blockData(1, 'a') + blockData(2, 'b'));

    terminal.send(block(1, 'x') + EOT); // a group's next file starts at once, as the uploader does
    EXPECT_EQ(terminal.waitFor(OK), std::string(2, ACK) + OK);
    EXPECT_EQ(readFile(options.imagePath), blockData(1, 'x'));
    EXPECT_EQ(modem.reports().size(), 2u);
}

} // namespace
} // namespace simtest
