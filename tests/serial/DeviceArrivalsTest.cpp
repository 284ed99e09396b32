// Waking on a device's arrival without polling: inotify on the device directory, udev's link
// directories (also when they are made later) and the directory of a chosen link.
#include "serial/DeviceArrivals.h"
#include "serial/Port.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using serial::DeviceArrivals;
using serial::PortIdentity;

// inotify queues an event within the call that caused it: a bounded poll returns at once, and
// a zero wait is enough to see that nothing came.
constexpr int WakeLimitMs = 2000;

// Polls the watch descriptor once and is true only when poll reports exactly one ready entry with
// POLLIN set. A zero timeout makes it an immediate check, which the tests use to prove that
// nothing is queued.
bool readable(const DeviceArrivals& arrivals, int timeoutMs) {
    pollfd fd{arrivals.descriptor(), POLLIN, 0};
    return ::poll(&fd, 1, timeoutMs) == 1 && (fd.revents & POLLIN) != 0;
}

class Arrivals : public ::testing::Test {
  protected:
    // The temporary root must exist. Only dev is made up front, so each test decides whether
    // dev/serial and its link directories exist before or after the watch starts.
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        fs::create_directories(dev());
    }
    std::string dev() const { return dir.pathText() + "/dev"; }
    std::string byId() const { return dev() + "/serial/by-id"; }
    // The watcher is returned even when it could not be made, so callers can ASSERT on it. The
    // EXPECTs record the error text and require a descriptor of 0 or more.
    std::unique_ptr<DeviceArrivals> watch(const std::vector<std::string>& directories) {
        std::string error;
        auto arrivals = serial::watchDirectories(directories, error);
        EXPECT_TRUE(arrivals) << error;
        EXPECT_GE(arrivals ? arrivals->descriptor() : -1, 0);
        return arrivals;
    }
    // Waits for the wake `what` should cause and takes it: nothing is left to wake on.
    void expectWake(DeviceArrivals& arrivals, const std::string& what) {
        // The zero-timeout check after consume() shows that consume drains every queued event, so
        // the next wait only sees what happens after it.
        ASSERT_TRUE(readable(arrivals, WakeLimitMs)) << what;
        arrivals.consume();
        EXPECT_FALSE(readable(arrivals, 0)) << "taken after " << what;
    }

    test_support::TempDir dir;
};

// before runs ahead of the watch, so its own events are never seen. Only arrival's effect decides
// the outcome, and wakes says whether a wait should succeed.
struct WakeCase {
    const char* title;
    std::function<void(const std::string& dev)> before; // what is there when the watch starts
    std::function<void(const std::string& dev)> arrival;
    bool wakes;
};

// Creating or truncating an empty file is enough to produce a create event in a watched directory.
void touch(const std::string& path) {
    std::ofstream(path) << "";
}

class Wake : public Arrivals, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(Wake, WakesOnWhatADeviceArrivingDoesAndOnNothingElse) {
    const WakeCase& c = GetParam();
    // A sibling of dev outside every watched directory, so that FileElsewhere has somewhere to
    // write.
    fs::create_directories(dir.pathText() + "/elsewhere");
    if (c.before)
        c.before(dev());
    // by-id and by-path may not exist yet in a given case; the watch is asked for them all the
    // same.
    auto arrivals = watch({dev(), byId(), dev() + "/serial/by-path"});
    ASSERT_TRUE(arrivals);
    // Whatever before did happened ahead of the watch, so the queue must start empty.
    ASSERT_FALSE(readable(*arrivals, 0)) << "nothing has happened yet";
    c.arrival(dev());
    // Both the timeout and the expected result follow from c.wakes. With true, it waits up to
    // WakeLimitMs and expects a wake; with false, it checks at once and expects nothing.
    EXPECT_EQ(readable(*arrivals, c.wakes ? WakeLimitMs : 0), c.wakes);
}

INSTANTIATE_TEST_SUITE_P(
    Events, Wake,
    ::testing::Values(
        WakeCase{"NodeCreated", {}, [](const std::string& dev) { touch(dev + "/ttyUSB5"); }, true},
        WakeCase{
            "LinkCreated", {}, [](const std::string& dev) { fs::create_symlink("ttyUSB5", dev + "/modem"); }, true},
        WakeCase{"NodeGivenItsGroup", [](const std::string& dev) { touch(dev + "/ttyUSB5"); },
                 [](const std::string& dev) { ::chmod((dev + "/ttyUSB5").c_str(), 0660); }, true},
        WakeCase{"LinkMovedIntoById",
                 [](const std::string& dev) {
                     // The link already exists in dev/serial when the watch starts, so the only
                     // event the watch sees is the rename into by-id.
                     fs::create_directories(dev + "/serial/by-id");
                     fs::create_symlink("../../ttyUSB5", dev + "/serial/.tmp-link");
                 },
                 [](const std::string& dev) {
                     fs::rename(dev + "/serial/.tmp-link", dev + "/serial/by-id/usb-Quectel_EC25-if02-port0");
                 },
                 true},
        WakeCase{"LinkInByPath", [](const std::string& dev) { fs::create_directories(dev + "/serial/by-path"); },
                 [](const std::string& dev) { fs::create_symlink("../../ttyUSB5", dev + "/serial/by-path/pci-0"); },
                 true},
        WakeCase{"FileElsewhere", {}, [](const std::string& dev) { touch(dev + "/../elsewhere/ttyUSB5"); }, false},
        WakeCase{"NodeRemoved", [](const std::string& dev) { touch(dev + "/ttyUSB5"); },
                 [](const std::string& dev) { fs::remove(dev + "/ttyUSB5"); }, false}),
    [](const auto& tested) { return std::string(tested.param.title); });

// Neither dev/serial nor by-id exists when the watch starts. Each step must wake, and the last one
// shows that by-id was added to the watch once it was made.
TEST_F(Arrivals, ALinkDirectoryMadeLaterIsWatchedFromThenOn) {
    auto arrivals = watch({dev(), byId()});
    ASSERT_TRUE(arrivals);
    fs::create_directory(dev() + "/serial");
    expectWake(*arrivals, "dev/serial made");
    fs::create_directory(byId());
    expectWake(*arrivals, "by-id made");
    fs::create_symlink("../../ttyUSB5", byId() + "/usb-modem-if02-port0");
    expectWake(*arrivals, "a link in by-id");
}

// Each of the three steps must wake. The final link can only wake if a watch was set on the newly
// made by-id rather than kept on the removed one.
TEST_F(Arrivals, ALinkDirectoryThatGoesAndComesBackIsWatchedAgain) {
    fs::create_directories(byId());
    auto arrivals = watch({byId()});
    ASSERT_TRUE(arrivals);
    fs::remove_all(dev() + "/serial"); // the last USB serial device left
    expectWake(*arrivals, "by-id removed");
    fs::create_directories(byId());
    expectWake(*arrivals, "by-id made again");
    fs::create_symlink("../../ttyUSB5", byId() + "/usb-modem-if02-port0");
    expectWake(*arrivals, "a link in the new by-id");
}

// by-id and dev/serial are both missing, so the watch falls back to dev. Any creation there wakes,
// even an unrelated file, until by-id exists.
TEST_F(Arrivals, WatchingADirectoryNotThereYetWaitsInItsParentOnly) {
    auto arrivals = watch({byId()});
    ASSERT_TRUE(arrivals);
    touch(dev() + "/unrelated");
    EXPECT_TRUE(readable(*arrivals, 0)) << "the nearest directory there is watched for what is made in it";
    // Clears the wake caused by the unrelated file, so the next wait is caused only by making
    // by-id.
    arrivals->consume();
    fs::create_directories(byId());
    expectWake(*arrivals, "by-id made");
    touch(dev() + "/unrelated2");
    EXPECT_FALSE(readable(*arrivals, 0)) << "by-id is there: its parents are let go";
}

// Each entry that starts with "{dev}" is rewritten against the layout's devDir before comparing.
struct DirectoriesCase {
    const char* title;
    PortIdentity identity;
    std::vector<std::string> expected; // {dev} for the device directory
};

// Only the name varies between USB cases. The cases show that the name's location, not the USB
// fields, decides whether an extra directory is added.
PortIdentity usbAt(const char* name) {
    PortIdentity identity;
    identity.kind = PortIdentity::Kind::Usb;
    identity.vendorId = "2c7c";
    identity.productId = "0125";
    identity.interfaceNumber = "02";
    identity.name = name;
    return identity;
}

class Directories : public ::testing::TestWithParam<DirectoriesCase> {};

TEST_P(Directories, AreWhereThePortShowsItselfWhenItComesBack) {
    serial::SystemLayout layout;
    layout.devDir = "/x/dev";
    std::vector<std::string> expected;
    for (const std::string& path : GetParam().expected)
        expected.push_back(path.rfind("{dev}", 0) == 0 ? layout.devDir + path.substr(5) : path);
    EXPECT_EQ(serial::arrivalDirectories(GetParam().identity, layout), expected);
}

// Any name under devDir, even a by-id link, gives the three standard directories. A name elsewhere
// adds its parent, e.g. "/tmp/sim/modem" adds "/tmp/sim", and a network name gives none.
INSTANTIATE_TEST_SUITE_P(
    Identities, Directories,
    ::testing::Values(
        DirectoriesCase{"UsbByNode", usbAt("/x/dev/ttyUSB2"), {"{dev}", "{dev}/serial/by-id", "{dev}/serial/by-path"}},
        DirectoriesCase{"UsbByIdLink",
                        usbAt("/x/dev/serial/by-id/usb-x-if02"),
                        {"{dev}", "{dev}/serial/by-id", "{dev}/serial/by-path"}},
        DirectoriesCase{"PathOfTheDeviceDirectory",
                        PortIdentity::ofName("/x/dev/ttyS1"),
                        {"{dev}", "{dev}/serial/by-id", "{dev}/serial/by-path"}},
        DirectoriesCase{"LinkElsewhere",
                        PortIdentity::ofName("/tmp/sim/modem"),
                        {"{dev}", "{dev}/serial/by-id", "{dev}/serial/by-path", "/tmp/sim"}},
        DirectoriesCase{"UsersLinkToAUsbPort",
                        usbAt("/home/user/modem"),
                        {"{dev}", "{dev}/serial/by-id", "{dev}/serial/by-path", "/home/user"}},
        DirectoriesCase{"NetworkPortHasNone", PortIdentity::ofName("rfc2217://h:4001"), {}}),
    [](const auto& tested) { return std::string(tested.param.title); });

// A network port still gets a watcher object, but with descriptor -1. error starts as "stale", so
// its emptiness afterwards shows that the call clears it.
TEST(NetworkArrivals, TheSystemHasNothingToWaitOnForANetworkPort) {
    serial::SystemPortProvider ports;
    std::string error = "stale";
    auto arrivals = ports.watchArrivals(PortIdentity::ofName("rfc2217://modems.example:4001"), error);
    ASSERT_TRUE(arrivals);
    EXPECT_EQ(arrivals->descriptor(), -1);
    EXPECT_EQ(error, "");
}

} // namespace
