/*
 * Checks that listing ports keeps a device the user lacks permission to open but drops one that is
 * already held open. Three pseudo-terminals are registered as ttyUSB0 to ttyUSB2; ttyUSB1 is held
 * open and ttyUSB0 gets mode 0. OrdinaryPermissions lowers the calling thread's capabilities that
 * override file permissions, so that even root meets the refusal. While they are lowered, the test
 * first confirms that the refusal is EACCES and then takes the list.
 */
#include "FakeSystem.h"
#include "PtyPair.h"
#include "serial/Port.h"
#include "serial/PortListing.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using serial::testing::FakeSystem;
using serial::testing::PtyPair;

// While it lives, this thread obeys file permissions even as root (no CAP_DAC_OVERRIDE or
// CAP_DAC_READ_SEARCH), as an ordinary user does. The capabilities stay permitted and are
// raised again at the end.
class OrdinaryPermissions {
  public:
    OrdinaryPermissions() {
        // Reads the thread's current capability sets into saved_, which the destructor writes
        // back.
        ok_ = ::syscall(SYS_capget, &header_, saved_) == 0;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Only the effective set is changed, so the permitted bits remain and the destructor can
        // raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ok_ = ok_ && ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~OrdinaryPermissions() { ::syscall(SYS_capset, &header_, saved_); }
    OrdinaryPermissions(const OrdinaryPermissions&) = delete;
    OrdinaryPermissions& operator=(const OrdinaryPermissions&) = delete;
    bool ok() const { return ok_; }

  private:
    // Version 3 takes two data structs, and pid 0 means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool ok_ = false;
};

TEST(PortListing, KeepsADeviceTheUserMayNotOpenButNotABusyOne) {
    FakeSystem system;
    PtyPair forbidden, busy, free;
    ASSERT_TRUE(system.ok() && forbidden.ok() && busy.ok() && free.ok());
    system.addTty("ttyUSB0", forbidden.slavePath(), true);
    system.addTty("ttyUSB1", busy.slavePath(), true);
    system.addTty("ttyUSB2", free.slavePath(), true);
    serial::Status status;
    auto holder = serial::openTerminalDevice(busy.slavePath(), status);
    ASSERT_TRUE(holder) << status.text;
    // Mode 0 makes the open fail for anyone without the override capability.
    ASSERT_EQ(::chmod(forbidden.slavePath().c_str(), 0), 0);

    std::vector<std::string> listed;
    {
        OrdinaryPermissions ordinary;
        ASSERT_TRUE(ordinary.ok());
        auto refused = serial::openTerminalDevice(forbidden.slavePath(), status);
        ASSERT_FALSE(refused);
        ASSERT_EQ(status.code, EACCES) << status.text;
        listed = serial::listSerialDevicesIn(system.layout());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{system.devPath("ttyUSB0"), system.devPath("ttyUSB2")}));
}

} // namespace
