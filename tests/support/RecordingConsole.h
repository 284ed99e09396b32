// The one stand-in for the terminal's console in the tests of the plain cores: records what
// reaches the port, the screen and the message boxes, in order. Header-only.
#pragma once

#include "terminal/Console.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class RecordingConsole : public terminal::Console {
  public:
    using Bytes = std::vector<std::uint8_t>;
    struct Printed {
        std::string bytes;
        terminal::Rgb colour;
        bool operator==(const Printed&) const = default;
    };

    bool writePort(const std::uint8_t* data, std::size_t count) override {
        writes.emplace_back(data, data + count);
        trace += "[w]";
        if (writeSucceeds && onWrite)
            onWrite(writes.back());
        return writeSucceeds;
    }
    void print(std::string_view bytes, terminal::Rgb colour) override {
        prints.push_back({std::string(bytes), colour});
        trace += bytes;
    }
    void newLine() override { trace += "[nl]"; }
    void showMessage(const terminal::Message& message) override {
        messages.push_back(message);
        if (duringMessage)
            duringMessage();
    }

    // Each write as a string of its bytes.
    std::vector<std::string> writtenTexts() const {
        std::vector<std::string> texts;
        for (const Bytes& w : writes)
            texts.emplace_back(w.begin(), w.end());
        return texts;
    }
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : messages)
            texts.push_back(m.text);
        return texts;
    }
    // Everything written, in order, as one string.
    std::string wire() const {
        std::string all;
        for (const Bytes& w : writes)
            all.append(w.begin(), w.end());
        return all;
    }
    // Everything printed, colours ignored.
    std::string screen() const {
        std::string all;
        for (const Printed& p : prints)
            all += p.bytes;
        return all;
    }
    void clearConsole() {
        writes.clear();
        prints.clear();
        messages.clear();
        trace.clear();
    }

    bool writeSucceeds = true; // a failed write is recorded all the same
    std::vector<Bytes> writes;
    std::vector<Printed> prints;
    std::vector<terminal::Message> messages;
    std::string trace; // printed bytes, with [nl] for new lines and [w] for writes, in order
    // Runs after each successful write is recorded (to pass it on to a peer).
    std::function<void(const Bytes&)> onWrite;
    std::function<void()> duringMessage; // runs while a "modal" box is open
};

} // namespace test_support
