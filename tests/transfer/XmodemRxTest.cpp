// The loader against a real XMODEM receiver: rx from lrzsz on a pseudo-terminal pair.
#include "PtyPeer.h"
#include "RxUpload.h"
#include "TransferTestSupport.h"
#include "transfer/FirmwareLoader.h"

#include <gtest/gtest.h>

namespace transfer::test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t SUB = 0x1A;

class RxUpload : public ::testing::TestWithParam<std::size_t> {
  protected:
    void SetUp() override {
        rx = findProgram({"rx", "lrx"});
        if (rx.empty())
            GTEST_SKIP() << "rx from lrzsz is not installed (apt-get install lrzsz)";
    }
    std::string rx;
};

TEST_P(RxUpload, TheReceivedFileIsTheSourceFilledWithSub) {
    ScratchDir dir(false);
    const Bytes file = randomBytes(GetParam(), static_cast<std::uint32_t>(GetParam()));
    const auto source = dir.write("source.bin", file);

    const RxUploadResult run = uploadToRx(rx, dir.path(), source, "received.bin", 15s);
    ASSERT_TRUE(run.completed) << run.error;
    EXPECT_EQ(run.exitStatus, 0);
    const std::size_t blocks = (file.size() + 127) / 128;
    EXPECT_GE(run.writes, blocks + 1); // a lost block is repeated after rx's NAK

    const Bytes received = dir.read("received.bin");
    ASSERT_EQ(received.size(), blocks * 128);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), received.begin()));
    EXPECT_TRUE(std::all_of(received.begin() + static_cast<std::ptrdiff_t>(file.size()), received.end(),
                            [](std::uint8_t b) { return b == SUB; }));
}

// A multiple of the block, a part block, and enough blocks for the numbers to wrap.
INSTANTIATE_TEST_SUITE_P(Sizes, RxUpload, ::testing::Values(40 * 128, 1000, 40000),
                         [](const ::testing::TestParamInfo<std::size_t>& c) { return std::to_string(c.param); });

} // namespace
} // namespace transfer::test
