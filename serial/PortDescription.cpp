// The port lists' texts: a short label for the list and the whole description for its hint.
#include "serial/PortIdentity.h"
#include "serial/PortListing.h"
#include "serial/TtySysfs.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace serial {

namespace {

namespace fs = std::filesystem;

// What fits a port list without cutting: the name, the device and the interface.
constexpr std::size_t LabelLength = 40;

// Counts UTF-8 characters rather than bytes by skipping continuation bytes (those of the form
// 10xxxxxx). For example, "интерфейс" is 18 bytes but 9 characters, so the label's room is
// measured the way it shows.
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// The first `count` characters of UTF-8 `text`, with "…" when some were left out.
std::string shortened(const std::string& text, std::size_t count) {
    // Text that already fits is returned untouched with no mark. For example, shortened("Quectel
    // EC25", 20) is the same string, while shortened("abcdef", 4) gives "abc…", which is 4
    // characters including the mark.
    if (characters(text) <= count)
        return text;
    if (count == 0)
        return {};
    const std::size_t keep = count - 1; // and the mark
    std::size_t started = 0;
    std::size_t end = 0;
    // Stops at the byte where character number keep+1 begins, so end is the byte length of the
    // first keep characters and no multibyte character is split. For "abcdef" with keep 3, it
    // breaks at 'd', end is 3, and substr gives "abc".
    for (; end < text.size(); ++end)
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && started++ == keep)
            break;
    std::string kept = text.substr(0, end);
    // Trailing spaces are dropped so the mark sits right after a word instead of after a gap.
    while (!kept.empty() && kept.back() == ' ')
        kept.pop_back();
    return kept + "…";
}

// stat follows links on both paths, so a by-id link and the node it resolves to compare equal
// through their shared device and inode. The result is false when either path fails to stat.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // std::filesystem::equivalent refuses device nodes.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The links in `dir` that lead to the device `path` leads to.
std::vector<std::string> linksTo(const std::string& path, const std::string& dir) {
    // A missing directory sets error and leaves the loop empty, so a system without these link
    // directories gives no links rather than an exception.
    std::vector<std::string> links;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        std::error_code ignored;
        if (entry.is_symlink(ignored) && sameFile(entry.path().string(), path))
            links.push_back(entry.path().string());
    }
    // Sorted so the hint lists links in a stable order, whatever order the directory yields them
    // in.
    std::sort(links.begin(), links.end());
    return links;
}

// Falls back from product to manufacturer to the vendor and product ids, so a USB device always
// gets some name.
std::string usbDeviceName(const TtyDevice& tty) {
    if (!tty.product.empty())
        return tty.product;
    if (!tty.manufacturer.empty())
        return tty.manufacturer;
    return tty.vendorId + ":" + tty.productId;
}

// Worked example: entry "ttyUSB2" gives a head "ttyUSB2 — " of 10 characters and a tail ",
// интерфейс 02" of 14 characters, so 24 are used and the device name gets 16. When head and tail
// alone reach 40, room is 1 and the name shrinks to just "…".
std::string label(const std::string& entry, const std::optional<TtyDevice>& tty) {
    if (!tty || (!tty->usb && tty->driver.empty()))
        return entry;
    const std::string head = entry + " — ";
    const std::string tail = tty->usb ? ", интерфейс " + tty->interfaceNumber : std::string();
    const std::string what = tty->usb ? usbDeviceName(*tty) : tty->driver;
    const std::size_t used = characters(head) + characters(tail);
    const std::size_t room = LabelLength > used ? LabelLength - used : 1;
    return head + shortened(what, room) + tail;
}

// Empty values add no line, so fields sysfs did not give leave no blank captions.
void addLine(std::string& text, const std::string& caption, const std::string& value) {
    if (!value.empty())
        text += "\n" + caption + ": " + value;
}

// The first line is always the path, followed by the USB lines, the driver, the USB ids, and the
// links. The serial number line always appears for USB, showing "нет" when the device has none.
std::string details(const std::string& path, const std::optional<TtyDevice>& tty,
                    const std::vector<std::string>& links) {
    std::string text = path;
    if (tty && tty->usb) {
        addLine(text, "Производитель", tty->manufacturer);
        addLine(text, "Устройство", tty->product);
        addLine(text, "Серийный номер", tty->serialNumber.empty() ? "нет" : tty->serialNumber);
        addLine(text, "Интерфейс",
                tty->interfaceName.empty() ? tty->interfaceNumber
                                           : tty->interfaceNumber + " (" + tty->interfaceName + ")");
    }
    if (tty)
        addLine(text, "Драйвер", tty->driver);
    if (tty && tty->usb)
        addLine(text, "USB", tty->vendorId + ":" + tty->productId + ", место на шине " + tty->busPosition);
    for (const std::string& link : links)
        addLine(text, "Ссылка", link);
    return text;
}

} // namespace

// Each entry's details list the by-id links first and then the by-path links, each group sorted on
// its own by linksTo.
std::vector<PortEntry> describeSerialDevicesIn(const SystemLayout& layout) {
    std::vector<PortEntry> entries;
    for (const std::string& path : listSerialDevicesIn(layout)) {
        const std::string entry = fs::path(path).filename().string();
        const std::optional<TtyDevice> tty = readTtyDevice(entry, layout);
        std::vector<std::string> links = linksTo(path, layout.devDir + "/serial/by-id");
        for (std::string& link : linksTo(path, layout.devDir + "/serial/by-path"))
            links.push_back(std::move(link));
        entries.push_back(PortEntry{path, label(entry, tty), details(path, tty, links)});
    }
    return entries;
}

} // namespace serial
