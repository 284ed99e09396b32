// The virtual provider's devices that leave and come back: an unplugged port fails as a vanished
// device does, plugging one in wakes the arrival watchers, and identities find it again.
#include "serial/VirtualCable.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>

namespace {

using serial::Operation;
using serial::PortIdentity;
using serial::Status;
using namespace std::chrono_literals;

constexpr auto Bound = 5s; // only reached when a wait hangs

// True only when poll reports the one descriptor readable; a timeout of 0 checks without waiting.
bool readable(const serial::DeviceArrivals& arrivals, int timeoutMs) {
    pollfd fd{arrivals.descriptor(), POLLIN, 0};
    return ::poll(&fd, 1, timeoutMs) == 1 && (fd.revents & POLLIN) != 0;
}

// A USB identity with a fixed vendor, product and bus position; only the serial number and
// interface number change between calls.
PortIdentity modem(const char* serialNumber, const char* interface) {
    PortIdentity identity;
    identity.kind = PortIdentity::Kind::Usb;
    identity.vendorId = "2c7c";
    identity.productId = "0125";
    identity.serialNumber = serialNumber;
    identity.busPosition = "1-1.2";
    identity.interfaceNumber = interface;
    return identity;
}

// returned is a second cable, used as the device that comes back under a new name.
class VirtualPlug : public ::testing::Test {
  protected:
    // EXPECT rather than ASSERT because the function returns a value; callers ASSERT on the
    // returned pointer.
    std::unique_ptr<serial::Port> open(const std::string& name) {
        Status status;
        auto port = ports.open(name, status);
        EXPECT_TRUE(port) << name << ": " << status.text;
        return port;
    }
    std::unique_ptr<serial::DeviceArrivals> watch(const PortIdentity& identity) {
        std::string error;
        auto arrivals = ports.watchArrivals(identity, error);
        EXPECT_TRUE(arrivals) << error;
        return arrivals;
    }

    serial::VirtualPortProvider ports;
    std::shared_ptr<serial::VirtualCable> cable = serial::VirtualCable::create();
    std::shared_ptr<serial::VirtualCable> returned = serial::VirtualCable::create();
};

// title becomes the test name; run performs one operation and returns its Status.
struct OperationCase {
    const char* title;
    std::function<Status(serial::Port&)> run;
};

class Unplugged : public VirtualPlug, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(Unplugged, EveryOperationOfTheOpenPortFailsWithEio) {
    ports.add("/dev/ttyUSB2", cable, 0, modem("A1", "02"));
    auto port = open("/dev/ttyUSB2");
    ASSERT_TRUE(port);
    // Each operation must succeed first, so the EIO afterwards comes from the unplug and not from
    // the operation itself.
    ASSERT_TRUE(GetParam().run(*port)) << "works while plugged in";
    ASSERT_TRUE(ports.unplug("/dev/ttyUSB2"));
    EXPECT_EQ(GetParam().run(*port).code, EIO);
}

INSTANTIATE_TEST_SUITE_P(Operations, Unplugged,
                         ::testing::Values(OperationCase{"Read",
                                                         [](serial::Port& p) {
                                                             std::uint8_t byte = 0;
                                                             std::size_t got = 0;
                                                             return p.read(&byte, 1, got);
                                                         }},
                                           OperationCase{"Wait",
                                                         [](serial::Port& p) {
                                                             Status failure;
                                                             const auto result = p.waitForInput(0, &failure);
                                                             // Ready and Timeout both count as success; only
                                                             // Failed carries an errno.
                                                             return result == serial::WaitResult::Failed ? failure
                                                                                                         : Status::ok();
                                                         }},
                                           OperationCase{"QueuedInput",
                                                         [](serial::Port& p) {
                                                             std::size_t count = 0;
                                                             return p.queuedInput(count);
                                                         }},
                                           OperationCase{"Write",
                                                         [](serial::Port& p) {
                                                             const std::uint8_t byte = 'A';
                                                             std::size_t written = 0;
                                                             return p.write(&byte, 1, written, 100);
                                                         }},
                                           OperationCase{"ReadSettings",
                                                         [](serial::Port& p) {
                                                             serial::LineSettings settings;
                                                             return p.readSettings(settings);
                                                         }},
                                           OperationCase{"ModemLines",
                                                         [](serial::Port& p) {
                                                             serial::ModemLines lines;
                                                             return p.modemLines(lines);
                                                         }},
                                           OperationCase{"Purge",
                                                         [](serial::Port& p) { return p.purge(serial::PurgeBoth); }}),
                         [](const auto& tested) { return std::string(tested.param.title); });

// The reader waits without limit, so only the unplug can end the wait, and it must end with Failed
// and EIO rather than Closed.
TEST_F(VirtualPlug, AReaderWaitingWhenTheDeviceLeavesWakesWithEio) {
    ports.add("/dev/ttyUSB2", cable, 0);
    auto port = open("/dev/ttyUSB2");
    ASSERT_TRUE(port);
    auto waiting = std::async(std::launch::async, [&] {
        Status failure;
        const auto result = port->waitForInput(-1, &failure);
        return std::make_pair(result, failure.code);
    });
    ASSERT_TRUE(ports.unplug("/dev/ttyUSB2"));
    ASSERT_EQ(waiting.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(waiting.get(), std::make_pair(serial::WaitResult::Failed, EIO));
}

// After an unplug the name leaves the list, opening it gives ENOENT, and unplugging it again
// returns false.
TEST_F(VirtualPlug, AnUnpluggedNameIsNeitherListedNorOpened) {
    ports.add("/dev/ttyUSB2", cable, 0);
    ports.add("/dev/ttyUSB3", returned, 0);
    ASSERT_TRUE(ports.unplug("/dev/ttyUSB2"));
    EXPECT_EQ(ports.list(), std::vector<std::string>{"/dev/ttyUSB3"});
    Status status;
    EXPECT_FALSE(ports.open("/dev/ttyUSB2", status));
    EXPECT_EQ(status.code, ENOENT);
    EXPECT_FALSE(ports.unplug("/dev/ttyUSB2")) << "gone already";
}

// The second watcher's identity matches nothing added, yet it wakes too, so a plug-in wakes every
// watcher whatever its identity; an unplug wakes none, and consume clears only the watcher it is
// called on.
TEST_F(VirtualPlug, PluggingInWakesEveryWatcherHandedOut) {
    ports.add("/dev/ttyUSB2", cable, 0, modem("A1", "02"));
    auto first = watch(modem("A1", "02"));
    auto second = watch(PortIdentity::ofName("/dev/ttyS0"));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(ports.unplug("/dev/ttyUSB2"));
    EXPECT_FALSE(readable(*first, 0)) << "leaving wakes nobody";
    ports.add("/dev/ttyUSB5", returned, 0, modem("A1", "02"));
    EXPECT_TRUE(readable(*first, 0));
    EXPECT_TRUE(readable(*second, 0));
    first->consume();
    EXPECT_FALSE(readable(*first, 0)) << "taken";
    EXPECT_TRUE(readable(*second, 0)) << "each watcher takes its own";
}

// A watcher made after the plug-in does not see it, and the destroyed one must not stop the
// provider from handing out a new one.
TEST_F(VirtualPlug, AWatcherGoneIsForgotten) {
    auto gone = watch(modem("A1", "02"));
    ASSERT_TRUE(gone);
    gone.reset();
    ports.add("/dev/ttyUSB5", returned, 0);
    auto later = watch(modem("A1", "02"));
    ASSERT_TRUE(later);
    EXPECT_FALSE(readable(*later, 0)) << "plugged in before it watched";
}

// locate matches the same serial number and interface under a new name: another modem with serial
// B2 and the same interface does not match, and the returned modem A1 on interface 02 is found as
// /dev/ttyUSB7.
TEST_F(VirtualPlug, TheSameInterfaceOfTheSameModemIsFoundUnderItsNewName) {
    ports.add("/dev/ttyUSB2", cable, 0, modem("A1", "02"));
    ports.add("/dev/ttyUSB3", cable, 1, modem("A1", "03"));
    const PortIdentity lost = ports.identify("/dev/ttyUSB2");
    EXPECT_EQ(lost.name, "/dev/ttyUSB2");
    EXPECT_EQ(ports.locate(lost), "/dev/ttyUSB2");
    ASSERT_TRUE(ports.unplug("/dev/ttyUSB2"));
    ASSERT_TRUE(ports.unplug("/dev/ttyUSB3"));
    ports.add("/dev/ttyUSB6", returned, 1, modem("B2", "02")); // another modem of the model
    EXPECT_EQ(ports.locate(lost), "");
    ports.add("/dev/ttyUSB7", returned, 0, modem("A1", "02"));
    EXPECT_EQ(ports.locate(lost), "/dev/ttyUSB7");
}

// For a path identity, identify keeps only the name and drops the serial and interface fields; a
// name never added still gets an identity with that name, and locate finds the name again once
// something is added under it.
TEST_F(VirtualPlug, APathIdentityIsTheNameAlone) {
    PortIdentity stray = modem("A1", "02");
    stray.kind = PortIdentity::Kind::Path;
    ports.add("/tmp/modem", cable, 0, stray);
    const PortIdentity identity = ports.identify("/tmp/modem");
    EXPECT_EQ(identity.kind, PortIdentity::Kind::Path);
    EXPECT_EQ(identity.name, "/tmp/modem");
    EXPECT_EQ(identity.serialNumber, "");
    EXPECT_EQ(identity.interfaceNumber, "");
    EXPECT_EQ(ports.identify("/tmp/unknown").name, "/tmp/unknown");
    ASSERT_TRUE(ports.unplug("/tmp/modem"));
    EXPECT_EQ(ports.locate(identity), "");
    ports.add("/tmp/modem", returned, 0);
    EXPECT_EQ(ports.locate(identity), "/tmp/modem");
}

// The old port is closed before end 0 is added again under a new name; bytes injected into end 0
// are then read through the new port.
TEST_F(VirtualPlug, AnEndPluggedInAgainWorksOnceItsOldPortIsClosed) {
    ports.add("/dev/ttyUSB2", cable, 0);
    auto old = open("/dev/ttyUSB2");
    ASSERT_TRUE(old);
    ASSERT_TRUE(ports.unplug("/dev/ttyUSB2"));
    old->close();
    ports.add("/dev/ttyUSB4", cable, 0);
    auto port = open("/dev/ttyUSB4");
    ASSERT_TRUE(port);
    cable->inject(0, {'O', 'K'});
    std::uint8_t buffer[4];
    std::size_t got = 0;
    EXPECT_TRUE(port->read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 2u);
}

} // namespace
