// A frame sink that records what the parser asked the window to show.
#pragma once

#include <string>
#include <vector>

#include "monitor/FrameSink.h"

namespace monitor::test {

// One recorded generatorCaptions call, with the three texts copied into owned strings; the
// defaulted == lets a test compare the whole recorded list against expected calls.
struct GeneratorCall {
    int generator;
    std::string frequency, duration, pause;
    bool operator==(const GeneratorCall&) const = default;
};

class RecordingSink final : public FrameSink {
  public:
    void addMemoLine(std::string_view line) override { memo.emplace_back(line); }
    void versionsChanged() override { ++versionCalls; }
    void generatorCaptions(int g, std::string_view f, std::string_view t, std::string_view p) override {
        generators.push_back({g, std::string(f), std::string(t), std::string(p)});
    }
    // Each requested file name is kept in call order, and the result is whatever picturesLoad
    // holds, so a test sets it false to make every picture load report failure.
    bool showGsmPicture(const std::string& file) override {
        pictures.push_back(file);
        return picturesLoad;
    }

    std::vector<std::string> memo;
    int versionCalls = 0;
    std::vector<GeneratorCall> generators;
    std::vector<std::string> pictures;
    bool picturesLoad = true;
};

} // namespace monitor::test
