// The port lists' texts over a fake sysfs tree: a label short enough for a list and the whole
// description for its hint.
#include "FakeDevices.h"
#include "serial/PortIdentity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using serial::PortEntry;
using serial::testing::FakeDevices;
using serial::testing::FakeSystem;
using serial::testing::UsbModel;

// Counted in characters, not bytes, because the labels mix Cyrillic letters and a dash that take
// two or three bytes each in UTF-8.
constexpr std::size_t ListRoom = 40; // characters a port list shows without cutting

// Counts UTF-8 code points by skipping continuation bytes, whose top two bits are 10. The dash "—"
// is three bytes but counts once, so "ttyS0 — serial8250" is 18 characters though 20 bytes.
std::size_t characters(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Replaces every occurrence of mark. The next search starts after the inserted text, so a
// replacement that itself contains the mark is not expanded again and the loop ends. For example,
// "{dev}/ttyS0" with by "/x" gives "/x/ttyS0".
std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

class Devices {
  public:
    // Builds eight ports: two interfaces of one modem, two ACM interfaces of a model without a
    // serial number, an on-board UART, a product name too long for the list, a device known only
    // by its numbers, and a maker without a product. The && chain stops at the first failed plug
    // and leaves ok false. The three links below are attempted even then, and their results are
    // not checked.
    Devices() {
        ok = system.ok() &&
             devices.plugUsbSerial("ttyUSB2", {"2c7c", "0125", "Quectel", "EC25", "EC25A0001"}, "1-1.2", "02") &&
             devices.plugUsbSerial("ttyUSB3", {"2c7c", "0125", "Quectel", "EC25", "EC25A0001"}, "1-1.2", "03") &&
             devices.plugAcm("ttyACM0", {"1e2d", "0061", "Cinterion", "PHS8", ""}, "2-1", "00") &&
             devices.plugAcm("ttyACM1", {"1e2d", "0061", "Cinterion", "PHS8", ""}, "2-1", "02", "CDC ACM Data") &&
             devices.plugUart("ttyS0", "serial8250") &&
             devices.plugUsbSerial("ttyUSB9",
                                   {"10c4", "ea60", "Silicon Labs", "CP2102N USB to UART Bridge Controller", "0001"},
                                   "1-4", "00") &&
             devices.plugUsbSerial("ttyUSB12", {"1a86", "7523", "", "", ""}, "1-5", "00") &&
             devices.plugUsbSerial("ttyUSB13", {"0403", "6001", "FTDI", "", "A50285BI"}, "1-6", "00");
        // Two links to ttyUSB2 and one to ttyUSB13 supply the cases that expect "Ссылка" lines; no
        // other port has a link.
        devices.serialLink("by-id", "usb-Quectel_EC25_EC25A0001-if02-port0", "ttyUSB2");
        devices.serialLink("by-path", "pci-0000:00:14.0-usb-0:1.2:1.2-port0", "ttyUSB2");
        devices.serialLink("by-id", "usb-FTDI_A50285BI-if00-port0", "ttyUSB13");
    }

    // Declared before devices, so it is built first and devices{system} gets a constructed object.
    FakeSystem system;
    FakeDevices devices{system};
    // Stays false unless every plug succeeded; each case's SetUp checks it.
    bool ok = false;
};

// One expected description; title becomes the generated test's name.
struct DescriptionCase {
    const char* title;
    const char* tty;
    const char* label;
    const char* details; // {dev} stands for the device directory
};

// Describing changes nothing: the cases share one tree.
class Description : public ::testing::TestWithParam<DescriptionCase> {
  protected:
    // The tree is built once for the suite and freed after it, so all eight cases read the same
    // directories and no case may change them.
    static void SetUpTestSuite() { tree = std::make_unique<Devices>(); }
    static void TearDownTestSuite() { tree.reset(); }
    // Stops a case at once when the tree failed to build, rather than failing later on a missing
    // entry.
    void SetUp() override { ASSERT_TRUE(tree->ok); }

    static inline std::unique_ptr<Devices> tree;
};

TEST_P(Description, NamesTheDeviceShortlyAndWhollyInTheHint) {
    const DescriptionCase& c = GetParam();
    const std::string dev = tree->system.layout().devDir;
    // Lists every port of the tree anew, then picks this case's entry by its full path, the device
    // directory plus "/" and the tty name.
    const std::vector<PortEntry> entries = serial::describeSerialDevicesIn(tree->system.layout());
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [&](const PortEntry& e) { return e.name == dev + "/" + c.tty; });
    ASSERT_NE(entry, entries.end()) << c.tty << " is listed";
    EXPECT_EQ(entry->label, c.label);
    // The long-name case tests the cut here: "ttyUSB9 — CP2102N USB to…, интерфейс 00" is 39
    // characters, just within 40, while the whole product name would make 62.
    EXPECT_LE(characters(entry->label), ListRoom) << entry->label;
    // The expected text carries "{dev}", so it does not depend on where the fake tree lives.
    EXPECT_EQ(entry->details, replaced(c.details, "{dev}", dev));
}

// By these cases, a missing product name makes the label fall back to vendor:product (ttyUSB12) or
// to the maker (ttyUSB13). A missing serial number reads "нет", the ACM data interface adds its
// name in brackets, and the UART shows only its path and driver. Each title becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Devices, Description,
    ::testing::Values(DescriptionCase{"UsbModemInterface", "ttyUSB2", "ttyUSB2 — EC25, интерфейс 02",
                                      "{dev}/ttyUSB2\n"
                                      "Производитель: Quectel\n"
                                      "Устройство: EC25\n"
                                      "Серийный номер: EC25A0001\n"
                                      "Интерфейс: 02\n"
                                      "Драйвер: option1\n"
                                      "USB: 2c7c:0125, место на шине 1-1.2\n"
                                      "Ссылка: {dev}/serial/by-id/usb-Quectel_EC25_EC25A0001-if02-port0\n"
                                      "Ссылка: {dev}/serial/by-path/pci-0000:00:14.0-usb-0:1.2:1.2-port0"},
                      DescriptionCase{"AnotherInterfaceOfTheModem", "ttyUSB3", "ttyUSB3 — EC25, интерфейс 03",
                                      "{dev}/ttyUSB3\n"
                                      "Производитель: Quectel\n"
                                      "Устройство: EC25\n"
                                      "Серийный номер: EC25A0001\n"
                                      "Интерфейс: 03\n"
                                      "Драйвер: option1\n"
                                      "USB: 2c7c:0125, место на шине 1-1.2"},
                      DescriptionCase{"AcmFirstInterface", "ttyACM0", "ttyACM0 — PHS8, интерфейс 00",
                                      "{dev}/ttyACM0\n"
                                      "Производитель: Cinterion\n"
                                      "Устройство: PHS8\n"
                                      "Серийный номер: нет\n"
                                      "Интерфейс: 00\n"
                                      "Драйвер: cdc_acm\n"
                                      "USB: 1e2d:0061, место на шине 2-1"},
                      DescriptionCase{"AcmWithoutSerialNumber", "ttyACM1", "ttyACM1 — PHS8, интерфейс 02",
                                      "{dev}/ttyACM1\n"
                                      "Производитель: Cinterion\n"
                                      "Устройство: PHS8\n"
                                      "Серийный номер: нет\n"
                                      "Интерфейс: 02 (CDC ACM Data)\n"
                                      "Драйвер: cdc_acm\n"
                                      "USB: 1e2d:0061, место на шине 2-1"},
                      DescriptionCase{"OnBoardUartByItsDriver", "ttyS0", "ttyS0 — serial8250",
                                      "{dev}/ttyS0\nДрайвер: serial8250"},
                      DescriptionCase{"LongProductNameIsCut", "ttyUSB9", "ttyUSB9 — CP2102N USB to…, интерфейс 00",
                                      "{dev}/ttyUSB9\n"
                                      "Производитель: Silicon Labs\n"
                                      "Устройство: CP2102N USB to UART Bridge Controller\n"
                                      "Серийный номер: 0001\n"
                                      "Интерфейс: 00\n"
                                      "Драйвер: option1\n"
                                      "USB: 10c4:ea60, место на шине 1-4"},
                      DescriptionCase{"NoNamesButTheNumbers", "ttyUSB12", "ttyUSB12 — 1a86:7523, интерфейс 00",
                                      "{dev}/ttyUSB12\n"
                                      "Серийный номер: нет\n"
                                      "Интерфейс: 00\n"
                                      "Драйвер: option1\n"
                                      "USB: 1a86:7523, место на шине 1-5"},
                      DescriptionCase{"MakerWithoutProduct", "ttyUSB13", "ttyUSB13 — FTDI, интерфейс 00",
                                      "{dev}/ttyUSB13\n"
                                      "Производитель: FTDI\n"
                                      "Серийный номер: A50285BI\n"
                                      "Интерфейс: 00\n"
                                      "Драйвер: option1\n"
                                      "USB: 0403:6001, место на шине 1-6\n"
                                      "Ссылка: {dev}/serial/by-id/usb-FTDI_A50285BI-if00-port0"}),
    [](const auto& tested) { return std::string(tested.param.title); });

// Uses a tree of its own. The expected order is ttyACM, then ttyS, then ttyUSB, and within ttyUSB
// by number: ttyUSB9 comes before ttyUSB12, where a plain string sort would put ttyUSB12 before
// ttyUSB2.
TEST(PortDescription, DescribesEveryListedPortInTheListsOrder) {
    Devices tree;
    ASSERT_TRUE(tree.ok);
    const std::string dev = tree.system.layout().devDir;
    std::vector<std::string> names;
    for (const PortEntry& entry : serial::describeSerialDevicesIn(tree.system.layout()))
        names.push_back(entry.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{dev + "/ttyACM0", dev + "/ttyACM1", dev + "/ttyS0", dev + "/ttyUSB2",
                                        dev + "/ttyUSB3", dev + "/ttyUSB9", dev + "/ttyUSB12", dev + "/ttyUSB13"}));
}

} // namespace
