// One complete Vantel on a virtual cable; the test plays the far end (a peer or a modem)
// through inject and takeWritten.
#pragma once

#include "tests/support/WholeVantel.h"

#include "serial/VirtualCable.h"

namespace transfer_ui_test {

using namespace test_support;

class OneProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        cable = serial::VirtualCable::create("vantel", "far");
        ports.add("vantel", cable, 0);
        v = std::make_unique<WholeVantel>(ports);
        ASSERT_TRUE(v->openPort("vantel"));
        v->clearMessages();
    }
    void TearDown() override { v.reset(); }

    // The far end sends; returns once the program's reader has handed the bytes over.
    void answer(const std::string& bytes) {
        const std::uint64_t before = v->form().session().replies();
        cable->inject(0, {bytes.begin(), bytes.end()});
        ASSERT_TRUE(waitFor([&] { return v->form().session().replies() != before; }));
        QCoreApplication::processEvents();
    }
    // What the program wrote since the last look (its writes are synchronous).
    std::string written() {
        const std::vector<std::uint8_t> bytes = cable->takeWritten(0);
        return {bytes.begin(), bytes.end()};
    }

    std::shared_ptr<serial::VirtualCable> cable;
    serial::VirtualPortProvider ports;
    std::unique_ptr<WholeVantel> v;
};

} // namespace transfer_ui_test
