/*
 * Applies one device frame to the state by running each recogniser in a fixed order over the same
 * text: versions, the "=" row, DTMF, dangerous voltage, value rows, the two generators, then the
 * GSM level. Each recogniser looks for its own marker and does nothing when it is absent, so one
 * frame can feed several of them. applyGenerator and applyGsmLevel change the caller's string, so
 * they come last. ApplyFrame returns false only when the sink refuses the GSM picture.
 */
#include "monitor/FrameParser.h"

#include <string_view>

#include "monitor/GsmLevel.h"
#include "monitor/MessageRows.h"
#include "monitor/NumberText.h"
#include "monitor/ValueRows.h"

namespace monitor {
namespace {

constexpr std::size_t npos = std::string::npos;

// The device's fields are given by 1-based position and length: a length may run past the end
// of the text (the rest is taken) or be zero or negative (nothing).
std::string_view copy(std::string_view s, std::ptrdiff_t start1, std::ptrdiff_t count) {
    // Example: copy("abcdef", 3, 10) gives "cdef"; a start of 0 or past the end gives nothing.
    const std::ptrdiff_t from = start1 - 1;
    if (count <= 0 || from < 0 || from >= static_cast<std::ptrdiff_t>(s.size()))
        return {};
    return s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

// 1-based position of `what`, 0 when missing.
std::ptrdiff_t pos(std::string_view s, std::string_view what) {
    const std::size_t at = s.find(what);
    return at == npos ? 0 : static_cast<std::ptrdiff_t>(at) + 1;
}

void deleteFront(std::string& s, std::ptrdiff_t count) {
    s.erase(0, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, count)));
}

void applyVersion(std::string_view frame, std::string_view prefix, const char* lead, std::string& version,
                  FrameSink& sink) {
    const std::size_t at = frame.find(prefix);
    if (at == npos)
        return;
    version = lead;
    // The version is capped at five characters including the lead: "V" or "H" leaves room for four
    // more, and an empty lead for five.
    version += frame.substr(at + prefix.size(), 5 - version.size());
    sink.versionsChanged();
}

void applyDtmf(std::string_view frame, FrameSink& sink) {
    if (frame.find("ZEL> DTMF:") == npos)
        return;
    // The text from position 12 onward, 16 characters shorter than the frame: 11 come off the
    // front and the last 5 come off the end.
    sink.addMemoLine(copy(frame, 12, static_cast<std::ptrdiff_t>(frame.size()) - 16));
}

void applyDangerousVoltage(std::string_view frame, DeviceState& s) {
    if (frame.find("ZEL> Ue >") != npos)
        InvalidateMeasurements(s, ValueStatus::DangerousVoltage);
}

// "ZEL> F1_GEN=" f " Hz " label7 t " ms " label7 p " ms <ZEL"; the labels are skipped.
void applyGenerator(std::string& frame, std::string_view prefix, int generator, FrameSink& sink) {
    const std::size_t at = frame.find(prefix);
    if (at == npos)
        return;
    // A 1-based position just past the prefix. Example: prefix at 0 with " Hz " found at position
    // 18 gives f = copy(13, 5); deleting 21 characters removes everything through " Hz ", so the
    // seven-character label starts the frame and the next value starts at position 8.
    const auto valueStart = static_cast<std::ptrdiff_t>(at + prefix.size()) + 1;
    std::ptrdiff_t s = pos(frame, " Hz ");
    const std::string f(Trimmed(copy(frame, valueStart, s - valueStart)));
    // When a marker is missing, s is 0, the value is empty, and three characters are still
    // removed.
    deleteFront(frame, s + 3);
    s = pos(frame, " ms ");
    const std::string t(Trimmed(copy(frame, 8, s - 8)));
    deleteFront(frame, s + 3);
    s = pos(frame, " ms ");
    const std::string p(Trimmed(copy(frame, 8, s - 8)));
    sink.generatorCaptions(generator, f, t, p);
}

// The level sits between the prefix and the last five characters (" <ZEL").
bool applyGsmLevel(std::string& frame, FrameTarget& t) {
    constexpr std::string_view prefix = "ZEL> GSM_Signal_Level = ";
    const std::size_t at = frame.find(prefix);
    if (at == npos)
        return true;
    const auto start = static_cast<std::ptrdiff_t>(at + prefix.size()) + 1;
    // The level runs from start to the sixth character from the end. Example: 40 characters with
    // the prefix at 0 give start 25 and count 11, which is positions 25-35.
    const auto count = static_cast<std::ptrdiff_t>(frame.size()) - 5 - start + 1;
    // The caller's frame is replaced by the trimmed level text.
    frame = std::string(Trimmed(copy(frame, start, count)));
    const auto level = ParseInteger(frame);
    // Text that is not a number, or a level with no class, leaves everything unchanged and still
    // counts as success.
    if (!level)
        return true;
    const auto c = ClassifyGsmLevel(*level);
    if (!c)
        return true;
    // When the picture is refused, the level blink is not updated.
    if (!t.sink.showGsmPicture(c->picture))
        return false;
    ApplyGsmLevel(*c, t.blinks.level);
    return true;
}

} // namespace

bool ApplyFrame(std::string& frame, FrameTarget t) {
    DeviceState& s = t.state;
    applyVersion(frame, "ZEL> Velmo_ZEL_", "", s.DeviceVersion, t.sink);
    applyVersion(frame, "ZEL> VERSION_ATMEGA = ", "V", s.AtmegaVersion, t.sink);
    applyVersion(frame, "ZEL> VERSION_HARD_ZEL = ", "H", s.HardVersion, t.sink);
    ApplyEqualsRow(frame, s, t.sink);
    applyDtmf(frame, t.sink);
    applyDangerousVoltage(frame, s);
    ApplyValueRows(frame, s);
    applyGenerator(frame, "ZEL> F1_GEN=", 1, t.sink);
    applyGenerator(frame, "ZEL> F2_GEN=", 2, t.sink);
    return applyGsmLevel(frame, t);
}

} // namespace monitor
