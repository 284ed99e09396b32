// Effects of the device's frames that go beyond DeviceState: the log memo, the version and
// generator captions, and the GSM level picture. The window implements it.
#pragma once

#include <string>
#include <string_view>

namespace monitor {

class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // Adds one line to the log memo.
    virtual void addMemoLine(std::string_view line) = 0;
    // A version text of DeviceState changed; shown at once.
    virtual void versionsChanged() = 0;
    // Captions of generator 1 or 2: frequency, duration and pause, as received.
    virtual void generatorCaptions(int generator, std::string_view frequency, std::string_view duration,
                                   std::string_view pause) = 0;
    // Shows a GSM level picture file; false when it cannot be loaded.
    virtual bool showGsmPicture(const std::string& file) = 0;
};

// A sink that ignores everything and loads every picture (for benchmarks and state tests).
class NullFrameSink final : public FrameSink {
  public:
    void addMemoLine(std::string_view) override {}
    void versionsChanged() override {}
    void generatorCaptions(int, std::string_view, std::string_view, std::string_view) override {}
    bool showGsmPicture(const std::string&) override { return true; }
};

} // namespace monitor
