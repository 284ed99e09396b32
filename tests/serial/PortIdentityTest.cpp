// Ports known by what they are: the identity of a port over a fake sysfs tree, telling the same
// interface of the same modem from the others, and finding it again under another number.
#include "serial/PortIdentity.h"
#include "FakeDevices.h"
#include "serial/Port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using serial::PortIdentity;
using serial::testing::FakeDevices;
using serial::testing::FakeSystem;
using serial::testing::UsbModel;
using Kind = PortIdentity::Kind;

// Modem A provides four interfaces on ttyUSB0 to ttyUSB3 at bus position 1-1.2.
const UsbModel ModemA{"2c7c", "0125", "Quectel", "EC25", "EC25A0001"};
const UsbModel ModemB{"2c7c", "0125", "Quectel", "EC25", "EC25B0002"}; // the same model, another one
const UsbModel AcmModem{"1e2d", "0061", "Cinterion", "PHS8", ""};      // no serial number

// Two modems of one model on ttyUSB, one without a serial number on ttyACM, an on-board UART,
// udev's by-id link to modem A's interface 02, and a link of the user's outside the device
// directory.
class BenchTree {
  public:
    // Each plug runs only while every plug before it succeeded. On the first failure the
    // constructor returns with ok false and no links. Modem A takes ttyUSB0 to ttyUSB3 with
    // interfaces 00 to 03; modem B takes ttyUSB4 and ttyUSB5 with 00 and 02 at 1-1.3.
    BenchTree() {
        bool built = system.ok() && outside.ok();
        for (int i = 0; i < 4; ++i)
            built =
                built && devices.plugUsbSerial("ttyUSB" + std::to_string(i), ModemA, "1-1.2", "0" + std::to_string(i));
        built = built && devices.plugUsbSerial("ttyUSB4", ModemB, "1-1.3", "00") &&
                devices.plugUsbSerial("ttyUSB5", ModemB, "1-1.3", "02") &&
                devices.plugAcm("ttyACM0", AcmModem, "2-1", "00") &&
                devices.plugAcm("ttyACM1", AcmModem, "2-1", "02") && devices.plugUart("ttyS0", "serial8250");
        if (!built)
            return;
        // The path is kept so that unplugModemA can remove it and tests can remake a link of the
        // same name.
        byId = devices.serialLink("by-id", "usb-Quectel_EC25_EC25A0001-if02-port0", "ttyUSB2");
        // The home directory sits beside the device directory under the same root, so the user's
        // links stay inside the fake tree but outside devDir.
        std::filesystem::create_directories(root() + "/home");
        userLink = root() + "/home/modem";
        std::filesystem::create_symlink(devices.node("ttyUSB2"), userLink);
        simulatorLink = root() + "/home/simulator";
        // Points at the pseudo-terminal's slave, for which the fake sysfs has no entry.
        std::filesystem::create_symlink(outside.slavePath(), simulatorLink);
        ok = true;
    }

    // The parent of the device directory.
    std::string root() const { return std::filesystem::path(system.layout().devDir).parent_path().string(); }
    PortIdentity identify(const std::string& name) const { return serial::identifyPort(name, system.layout()); }
    std::string locate(const PortIdentity& identity) const { return serial::locatePort(identity, system.layout()); }

    // Removes all four interfaces of modem A and its by-id link. Modem B, the ACM modem, the UART
    // and both user links stay, and the user link to ttyUSB2 then dangles.
    void unplugModemA() {
        for (int i = 0; i < 4; ++i)
            devices.unplug("ttyUSB" + std::to_string(i));
        std::filesystem::remove(byId);
    }
    // Modem A back under ttyUSB8 to ttyUSB11.
    bool plugModemARenumbered() {
        // Same model, serial number, bus position and interfaces as before, so interface 02 comes
        // back as ttyUSB10 (8 + 2).
        bool plugged = true;
        for (int i = 0; i < 4; ++i)
            plugged = plugged &&
                      devices.plugUsbSerial("ttyUSB" + std::to_string(8 + i), ModemA, "1-1.2", "0" + std::to_string(i));
        return plugged;
    }

    FakeSystem system;
    FakeDevices devices{system};
    serial::testing::PtyPair outside; // a simulator's pseudo-terminal, unknown to sysfs
    std::string byId;
    std::string userLink;
    std::string simulatorLink;
    // Set only once every plug and link above was made.
    bool ok = false;
};

// A bench of its own for each test that changes it.
class Bench : public ::testing::Test, public BenchTree {
  protected:
    // Each test builds a fresh bench as its base, and a failed build stops the test here.
    void SetUp() override { ASSERT_TRUE(ok); }
};

struct IdentityCase {
    const char* title;
    const char* chosen; // "dev:" a node, "by-id", "user-link", "simulator-link", or a name as is
    Kind kind;
    const char* vendorId;
    const char* productId;
    const char* serialNumber;
    const char* busPosition;
    const char* interfaceNumber;
};

// Identifying changes nothing: the cases share one bench.
class Identity : public ::testing::TestWithParam<IdentityCase> {
  protected:
    static void SetUpTestSuite() { tree = std::make_unique<BenchTree>(); }
    static void TearDownTestSuite() { tree.reset(); }
    void SetUp() override { ASSERT_TRUE(tree->ok); }

    // Maps a case's chosen text to a name. "dev:ttyUSB2" loses its four-character prefix and
    // becomes that node's path, the three keywords pick the bench's links, and anything else, such
    // as the network address, is used as is.
    static std::string chosenName(const std::string& chosen) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        if (chosen.rfind("dev:", 0) == 0)
            return tree->devices.node(chosen.substr(4));
        if (chosen == "by-id")
            return tree->byId;
        if (chosen == "user-link")
            return tree->userLink;
        if (chosen == "simulator-link")
            return tree->simulatorLink;
        return chosen;
    }

    // Shared by all cases and built once, so no case may change it.
    static inline std::unique_ptr<BenchTree> tree;
};

// The name must come back exactly as given, even when it is a link, while the other fields come
// from the device it leads to.
TEST_P(Identity, IsWhatTheSystemTellsOfTheDeviceAndKeepsTheNameAsChosen) {
    const IdentityCase& c = GetParam();
    const std::string name = chosenName(c.chosen);
    const PortIdentity identity = tree->identify(name);
    EXPECT_EQ(identity.kind, c.kind);
    EXPECT_EQ(identity.name, name);
    EXPECT_EQ(identity.vendorId, c.vendorId);
    EXPECT_EQ(identity.productId, c.productId);
    EXPECT_EQ(identity.serialNumber, c.serialNumber);
    EXPECT_EQ(identity.busPosition, c.busPosition);
    EXPECT_EQ(identity.interfaceNumber, c.interfaceNumber);
}

// By these cases, both links to modem A's interface 02 identify as the node itself does. The UART,
// the simulator's link and a node that does not exist are Path with empty fields, and an rfc2217
// address is Network.
INSTANTIATE_TEST_SUITE_P(
    Ports, Identity,
    ::testing::Values(
        IdentityCase{"UsbSerialInterface", "dev:ttyUSB2", Kind::Usb, "2c7c", "0125", "EC25A0001", "1-1.2", "02"},
        IdentityCase{"AnotherInterfaceOfTheSameModem", "dev:ttyUSB0", Kind::Usb, "2c7c", "0125", "EC25A0001", "1-1.2",
                     "00"},
        IdentityCase{"TheOtherModemOfTheModel", "dev:ttyUSB5", Kind::Usb, "2c7c", "0125", "EC25B0002", "1-1.3", "02"},
        IdentityCase{"AcmInterfaceWithoutSerial", "dev:ttyACM1", Kind::Usb, "1e2d", "0061", "", "2-1", "02"},
        IdentityCase{"ByIdLink", "by-id", Kind::Usb, "2c7c", "0125", "EC25A0001", "1-1.2", "02"},
        IdentityCase{"UsersLinkToAUsbPort", "user-link", Kind::Usb, "2c7c", "0125", "EC25A0001", "1-1.2", "02"},
        IdentityCase{"OnBoardUartIsItsPath", "dev:ttyS0", Kind::Path, "", "", "", "", ""},
        IdentityCase{"LinkToADeviceSysfsDoesNotKnow", "simulator-link", Kind::Path, "", "", "", "", ""},
        IdentityCase{"MissingPath", "dev:ttyUSB99", Kind::Path, "", "", "", "", ""},
        IdentityCase{"NetworkPort", "rfc2217://modems.example:4001", Kind::Network, "", "", "", "", ""}),
    [](const auto& tested) { return std::string(tested.param.title); });

struct SameCase {
    const char* title;
    PortIdentity a;
    PortIdentity b;
    bool same;
};

// A USB identity of the one model used here, in which only serial number, bus position, interface
// and name vary. The name defaults to /dev/ttyUSB2, so most pairs differ only where the case says.
PortIdentity usb(const char* serialNumber, const char* bus, const char* interface, const char* name = "/dev/ttyUSB2") {
    PortIdentity identity;
    identity.kind = Kind::Usb;
    identity.vendorId = "2c7c";
    identity.productId = "0125";
    identity.serialNumber = serialNumber;
    identity.busPosition = bus;
    identity.interfaceNumber = interface;
    identity.name = name;
    return identity;
}

// Takes the identity by value and returns it with another product id.
PortIdentity withProduct(PortIdentity identity, const char* productId) {
    identity.productId = productId;
    return identity;
}

class SameDevice : public ::testing::TestWithParam<SameCase> {};

// Checks both orders, so the comparison must be symmetric.
TEST_P(SameDevice, TellsTheSamePortOfTheSameDevice) {
    const SameCase& c = GetParam();
    EXPECT_EQ(serial::sameDevice(c.a, c.b), c.same);
    EXPECT_EQ(serial::sameDevice(c.b, c.a), c.same) << "either way round";
}

// By these cases the name never decides for USB. With a serial number the bus position does not
// matter; without one, the position decides. A different product id or interface makes the pair
// differ, and a path identity never equals a USB one of the same name. Paths and network names
// match only when they are equal.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SameDevice,
    ::testing::Values(
        SameCase{"RenumberedReturn", usb("A1", "1-1.2", "02"), usb("A1", "1-1.2", "02", "/dev/ttyUSB5"), true},
        SameCase{"ReplugIntoAnotherSocket", usb("A1", "1-1.2", "02"), usb("A1", "2-3", "02"), true},
        SameCase{"AnotherModemOfTheModel", usb("A1", "1-1.2", "02"), usb("B2", "1-1.2", "02"), false},
        SameCase{"AnotherInterface", usb("A1", "1-1.2", "02"), usb("A1", "1-1.2", "03"), false},
        SameCase{"AnotherProduct", usb("A1", "1-1.2", "02"), withProduct(usb("A1", "1-1.2", "02"), "0296"), false},
        SameCase{"NoSerialSameSocket", usb("", "1-1.2", "02"), usb("", "1-1.2", "02", "/dev/ttyUSB7"), true},
        SameCase{"NoSerialAnotherSocket", usb("", "1-1.2", "02"), usb("", "1-1.3", "02"), false},
        SameCase{"OneWithoutSerial", usb("", "1-1.2", "02"), usb("A1", "1-1.2", "02"), false},
        SameCase{"SamePath", PortIdentity::ofName("/tmp/modem"), PortIdentity::ofName("/tmp/modem"), true},
        SameCase{"AnotherPath", PortIdentity::ofName("/tmp/modem"), PortIdentity::ofName("/tmp/modem2"), false},
        SameCase{"PathAndUsbOfOneName", PortIdentity::ofName("/dev/ttyUSB2"), usb("A1", "1-1.2", "02"), false},
        SameCase{"SameServer", PortIdentity::ofName("rfc2217://h:1"), PortIdentity::ofName("rfc2217://h:1"), true},
        SameCase{"AnotherServerPort", PortIdentity::ofName("rfc2217://h:1"), PortIdentity::ofName("rfc2217://h:2"),
                 false}),
    [](const auto& tested) { return std::string(tested.param.title); });

// Interface 02 of modem A starts as ttyUSB2, is absent while unplugged, and is found as ttyUSB10
// once the modem returns as ttyUSB8 to ttyUSB11.
TEST_F(Bench, ARenumberedReturnIsFoundUnderItsNewNumber) {
    const PortIdentity identity = identify(devices.node("ttyUSB2"));
    EXPECT_EQ(locate(identity), devices.node("ttyUSB2")) << "present under its own name";
    unplugModemA();
    EXPECT_EQ(locate(identity), "") << "away";
    ASSERT_TRUE(plugModemARenumbered());
    EXPECT_EQ(locate(identity), devices.node("ttyUSB10"));
}

// Modem B has the same vendor, product and interface 02 but another serial number, so the lost
// port must not be found in it, while modem B's own identity still finds ttyUSB5.
TEST_F(Bench, AnotherModemOfTheSameModelIsNotTheLostOne) {
    const PortIdentity lost = identify(devices.node("ttyUSB2"));
    unplugModemA();
    EXPECT_EQ(locate(lost), "");
    EXPECT_EQ(locate(identify(devices.node("ttyUSB5"))), devices.node("ttyUSB5")) << "the other one is there";
}

// When the port is identified through its by-id link, the link stays the name while the link leads
// to the right device. After a replug with no link, the node ttyUSB10 is returned; once the link
// is remade to ttyUSB10, the link's name comes back.
TEST_F(Bench, AByIdLinkIsKeptWhileItLeadsToTheDeviceAndTheNodeFoundWhileItDoesNot) {
    const PortIdentity identity = identify(byId);
    EXPECT_EQ(locate(identity), byId);
    unplugModemA();
    EXPECT_EQ(locate(identity), "");
    ASSERT_TRUE(plugModemARenumbered());
    EXPECT_EQ(locate(identity), devices.node("ttyUSB10")) << "udev has not made the link yet";
    devices.serialLink("by-id", std::filesystem::path(byId).filename().string(), "ttyUSB10");
    EXPECT_EQ(locate(identity), byId);
}

// The link is repointed at modem B's ttyUSB5. locate does not follow it and returns the node of
// the device it identified.
TEST_F(Bench, AByIdLinkThatNowLeadsElsewhereIsNotFollowed) {
    const PortIdentity identity = identify(byId);
    devices.serialLink("by-id", std::filesystem::path(byId).filename().string(), "ttyUSB5");
    EXPECT_EQ(locate(identity), devices.node("ttyUSB2"));
}

// The returned modem is known to sysfs but its ttyUSB10 node is gone, and then nothing is
// returned.
TEST_F(Bench, ADeviceWhoseNodeIsNotMadeYetIsNotThere) {
    const PortIdentity identity = identify(devices.node("ttyUSB2"));
    unplugModemA();
    ASSERT_TRUE(plugModemARenumbered());
    devices.removeNode("ttyUSB10");
    EXPECT_EQ(locate(identity), "");
}

struct NoSerialCase {
    const char* title;
    const char* returnsAt; // the bus position the modem comes back at
    // Whether the lost port should be found after the return.
    bool found;
};

// A fresh bench for each case, parameterised by where the modem returns.
class WithoutSerial : public Bench, public ::testing::WithParamInterface<NoSerialCase> {};

TEST_P(WithoutSerial, ADeviceWithoutSerialNumberIsItsSocketAndInterface) {
    // ttyACM1 is interface 02 of the modem without a serial number, at 2-1.
    const PortIdentity identity = identify(devices.node("ttyACM1"));
    devices.unplug("ttyACM0");
    devices.unplug("ttyACM1");
    ASSERT_EQ(locate(identity), "");
    // The modem returns under new numbers, and its interface 02 lands on ttyACM3, which is found
    // only when the bus position is the one it left.
    ASSERT_TRUE(devices.plugAcm("ttyACM2", AcmModem, GetParam().returnsAt, "00"));
    ASSERT_TRUE(devices.plugAcm("ttyACM3", AcmModem, GetParam().returnsAt, "02"));
    EXPECT_EQ(locate(identity), GetParam().found ? devices.node("ttyACM3") : "");
}

// 2-1 is the socket the modem left, and 2-2 is another one.
INSTANTIATE_TEST_SUITE_P(Returns, WithoutSerial,
                         ::testing::Values(NoSerialCase{"InTheSameSocket", "2-1", true},
                                           NoSerialCase{"InAnotherSocket", "2-2", false}),
                         [](const auto& tested) { return std::string(tested.param.title); });

// The simulator link's identity is a path. It is located while the link leads to an existing
// device and is absent once the pseudo-terminal is gone. When the same link is pointed at a new
// pseudo-terminal, it is located again.
TEST_F(Bench, APathIsThereWhileWhatItLeadsToIs) {
    const PortIdentity identity = identify(simulatorLink);
    EXPECT_EQ(locate(identity), simulatorLink);
    outside.closeMaster(); // the pseudo-terminal goes, the link stays behind
    EXPECT_EQ(locate(identity), "");
    serial::testing::PtyPair next;
    ASSERT_TRUE(next.ok());
    std::filesystem::remove(simulatorLink);
    std::filesystem::create_symlink(next.slavePath(), simulatorLink);
    EXPECT_EQ(locate(identity), simulatorLink) << "a link that moves to a new device is the same port";
}

// The name is a network address, and locate returns it unchanged.
TEST_F(Bench, ANetworkPortIsAlwaysItsName) {
    const PortIdentity identity = identify("rfc2217://modems.example:4001");
    EXPECT_EQ(locate(identity), "rfc2217://modems.example:4001");
}

// The provider over the same layout gives the same results as the free functions, and the node it
// finds opens; status.text explains any failure.
TEST_F(Bench, TheSystemProviderOverTheLayoutIdentifiesAndLocatesAlike) {
    serial::SystemPortProvider ports(system.layout());
    const PortIdentity identity = ports.identify(byId);
    EXPECT_EQ(identity.kind, Kind::Usb);
    unplugModemA();
    EXPECT_EQ(ports.locate(identity), "");
    ASSERT_TRUE(plugModemARenumbered());
    const std::string found = ports.locate(identity);
    ASSERT_EQ(found, devices.node("ttyUSB10"));
    serial::Status status;
    EXPECT_NE(ports.open(found, status), nullptr) << status.text;
}

} // namespace
