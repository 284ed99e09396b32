// The frame format as termios flags, for every data-bit count, parity, stop bits and handshake:
// the path every USB serial adapter takes, which a pseudo-terminal cannot show (it ignores the
// size and parity bits). The expected bits are written out here, not computed.
#include "serial/TermiosFlags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace serial {
namespace {

struct ParityBits {
    Parity parity;
    tcflag_t bits; // of PARENB | PARODD | CMSPAR
};

constexpr ParityBits ParityTable[] = {
    {Parity::None, 0},
    {Parity::Odd, PARENB | PARODD},
    {Parity::Even, PARENB},
    {Parity::Mark, PARENB | PARODD | CMSPAR},
    {Parity::Space, PARENB | CMSPAR},
};

constexpr tcflag_t SizeTable[] = {CS5, CS6, CS7, CS8}; // for 5, 6, 7, 8 data bits

enum class Handshake { None, CtsOutputFlow, RtsHandshake };

using FrameCase = std::tuple<int /*data bits*/, int /*parity row*/, StopBits, Handshake>;

class EveryFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(EveryFrame, IsEncodedIntoItsOwnBitsOnlyAndDecodedBack) {
    const auto [dataBits, parityRow, stopBits, handshake] = GetParam();
    LineSettings settings;
    settings.baudRate = 57600;
    settings.dataBits = dataBits;
    settings.parity = ParityTable[parityRow].parity;
    settings.stopBits = stopBits;
    settings.ctsOutputFlow = handshake == Handshake::CtsOutputFlow;
    settings.rtsControl = handshake == Handshake::RtsHandshake ? RtsControl::Handshake : RtsControl::Enable;

    // Whatever the driver held before: every flag set, a separate input speed, a blocking read.
    termios tio;
    std::memset(&tio, 0xFF, sizeof tio);
    encodeFrame(settings, tio);

    EXPECT_EQ(tio.c_cflag & CSIZE, SizeTable[dataBits - 5]);
    EXPECT_EQ(tio.c_cflag & (PARENB | PARODD | CMSPAR), ParityTable[parityRow].bits);
    EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, stopBits == StopBits::Two);
    EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, handshake != Handshake::None);
    EXPECT_EQ(tio.c_cflag & CIBAUD, 0u) << "no leftover input speed";
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | PARMRK | BRKINT), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tio.c_cc[VMIN], 0);
    EXPECT_EQ(tio.c_cc[VTIME], 0);

    LineSettings decoded;
    decoded.baudRate = 1200;
    decoded.dtrControl = DtrControl::Disable;
    decodeFrame(tio, decoded);
    EXPECT_EQ(decoded.dataBits, dataBits);
    EXPECT_EQ(decoded.parity, settings.parity);
    EXPECT_EQ(decoded.stopBits, stopBits);
    EXPECT_EQ(decoded.ctsOutputFlow, handshake != Handshake::None);
    EXPECT_EQ(decoded.baudRate, 1200u) << "speed and lines are the port's, not the frame's";
    EXPECT_EQ(decoded.dtrControl, DtrControl::Disable);
}

INSTANTIATE_TEST_SUITE_P(DataBitsParityStopBitsHandshake, EveryFrame,
                         ::testing::Combine(::testing::Values(5, 6, 7, 8), ::testing::Range(0, 5),
                                            ::testing::Values(StopBits::One, StopBits::Two),
                                            ::testing::Values(Handshake::None, Handshake::CtsOutputFlow,
                                                              Handshake::RtsHandshake)));

} // namespace
} // namespace serial
