// The Telnet layer of the network port: escaping going out, decoding coming in, with commands and
// doubled 0xFF split anywhere across reads.
#include "serial/TelnetCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace serial::telnet {
namespace {

using B = Bytes;

// Data and commands gathered across every feed call of one decode.
struct Decoded {
    B data;
    std::vector<Command> commands;
};

// Feeds the stream in pieces of `piece` bytes, as reads of that size would deliver it.
Decoded decode(const B& stream, std::size_t piece, bool binary = true) {
    Decoder decoder;
    decoder.setBinary(binary);
    Decoded out;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const std::size_t size = std::min(piece, stream.size() - at);
        // feed can consume less than it was given because it stops after each command, so the rest
        // of the piece is fed again. For example, with "will_between_data" in one piece, the first
        // feed takes four bytes and the second takes 'b'.
        for (std::size_t done = 0; done < size;)
            done += decoder.feed(stream.data() + at + done, size - done, out.data, out.commands);
    }
    return out;
}

struct DecodeCase {
    const char* name;
    B stream;
    B data;
    std::vector<Command> commands;
};

// Every case runs in pieces of 1, 2, 3 and 64, so a read can end between 0xFF and its verb, inside
// a subnegotiation, or nowhere.
class TelnetDecoding : public ::testing::TestWithParam<std::tuple<DecodeCase, std::size_t>> {};

TEST_P(TelnetDecoding, SplitsDataFromCommandsWhereverTheReadsEnd) {
    const auto& [c, piece] = GetParam();
    const Decoded got = decode(c.stream, piece);
    EXPECT_EQ(got.data, c.data);
    EXPECT_EQ(got.commands, c.commands);
}

// Each row holds a name, the raw stream, the data expected, and the commands as {verb, option,
// payload}. A doubled 0xFF inside a payload collapses to one byte.
const DecodeCase decodeCases[] = {
    {"plain", {'A', 'T', 13}, {'A', 'T', 13}, {}},
    {"doubled_ff_is_one_data_byte", {1, 0xFF, 0xFF, 2}, {1, 0xFF, 2}, {}},
    {"two_doubled_ff", {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF}, {}},
    {"will_between_data", {'a', 0xFF, 251, 1, 'b'}, {'a', 'b'}, {{251, 1, {}}}},
    {"every_verb",
     {0xFF, 251, 0, 0xFF, 252, 3, 0xFF, 253, 44, 0xFF, 254, 24},
     {},
     {{251, 0, {}}, {252, 3, {}}, {253, 44, {}}, {254, 24, {}}}},
    {"subnegotiation", {0xFF, 250, 44, 107, 0x30, 0xFF, 240, 'x'}, {'x'}, {{250, 44, {107, 0x30}}}},
    {"doubled_ff_inside_subnegotiation",
     {0xFF, 250, 44, 101, 0, 0, 0xFF, 0xFF, 0, 0xFF, 240},
     {},
     {{250, 44, {101, 0, 0, 0xFF, 0}}}},
    {"nop_and_go_ahead_carry_nothing", {'a', 0xFF, 241, 'b', 0xFF, 249, 'c'}, {'a', 'b', 'c'}, {}},
};

INSTANTIATE_TEST_SUITE_P(Streams, TelnetDecoding,
                         ::testing::Combine(::testing::ValuesIn(decodeCases), ::testing::Values(1, 2, 3, 64)),
                         [](const auto& tested) {
                             // This gives test names such as "plain_in_pieces_of_3".
                             return std::string(std::get<0>(tested.param).name) + "_in_pieces_of_" +
                                    std::to_string(std::get<1>(tested.param));
                         });

TEST(TelnetDecoder, StopsAfterEachCommandSoTheCallerCanActOnItFirst) {
    Decoder decoder;
    const B stream = {'a', 0xFF, 251, 0, 'b', 'c'};
    B data;
    std::vector<Command> commands;
    // The command ends at the fourth byte, so 'b' and 'c' stay unread until the next call.
    EXPECT_EQ(decoder.feed(stream.data(), stream.size(), data, commands), 4u);
    EXPECT_EQ(data, (B{'a'}));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(decoder.feed(stream.data() + 4, 2, data, commands), 2u);
    EXPECT_EQ(data, (B{'a', 'b', 'c'}));
}

TEST(TelnetDecoder, OutsideBinaryModeTheNulAfterCrIsPadding) {
    // Outside binary mode, CR NUL becomes a bare CR while CR LF stays as it is. In binary mode the
    // NUL is kept as data.
    EXPECT_EQ(decode({'A', 13, 0, 'B', 13, 10}, 1, false).data, (B{'A', 13, 'B', 13, 10}));
    EXPECT_EQ(decode({'A', 13, 0, 'B'}, 1, true).data, (B{'A', 13, 0, 'B'}));
}

TEST(TelnetEncoding, EveryByteValueGoesOutWithOnlyFfDoubled) {
    B all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    B out;
    appendData(all.data(), all.size(), true, out);
    B expected = all;
    expected.push_back(0xFF);
    // 256 bytes in give 257 out. 0xFF is the last value, so its doubling shows as one extra 0xFF
    // at the end.
    EXPECT_EQ(out, expected);
    EXPECT_EQ(decode(out, 7).data, all);
}

TEST(TelnetEncoding, OutsideBinaryModeCrGoesOutAsCrNul) {
    const B text = {'A', 'T', 13};
    B out;
    appendData(text.data(), text.size(), false, out);
    // Outside binary mode, a CR gains a NUL after it.
    EXPECT_EQ(out, (B{'A', 'T', 13, 0}));
}

TEST(TelnetEncoding, CommandsAndSubnegotiationsWithDoubledFf) {
    B out;
    appendCommand(Will, OptionComPort, out);
    appendSubnegotiation(OptionComPort, {1, 0, 0, 0xFF, 0}, out);
    // The shown order maps Will to 251 and OptionComPort to 44. The subnegotiation is framed by FF
    // 250 and FF 240, and the 0xFF in its payload is doubled.
    EXPECT_EQ(out, (B{0xFF, 251, 44, 0xFF, 250, 44, 1, 0, 0, 0xFF, 0xFF, 0, 0xFF, 240}));
}

} // namespace
} // namespace serial::telnet
