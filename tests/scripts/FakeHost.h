// A stand-in for the main window: records what reaches the port, the screen and the message
// boxes, and holds Timer2, Gauge1 and ReceiveMode the way the window does.
#pragma once

#include "scripts/ScriptRunnerHost.h"

#include <functional>
#include <string>
#include <vector>

namespace scripts_test {

enum class Mode { Terminal, ScriptLog, FileTransfer, Programming, Test };

struct Printed {
    std::string bytes;
    scripts::TextColour colour;
    bool operator==(const Printed&) const = default;
};

class FakeHost : public scripts::ScriptRunnerHost {
  public:
    bool writePort(const std::uint8_t* data, std::size_t count) override {
        writes.emplace_back(reinterpret_cast<const char*>(data), count);
        screen += "[w]";
        return writeSucceeds;
    }
    void terminalPrint(std::string_view bytes, scripts::TextColour colour) override {
        printed.push_back({std::string(bytes), colour});
        screen += bytes;
    }
    void terminalNewLine() override { screen += "[nl]"; }
    void showMessage(const scripts::Message& message) override {
        messages.push_back(message);
        if (duringMessage)
            duringMessage();
    }

    void setStepTimer(bool enabled) override { timer = enabled; }
    void showProgress(int maximum) override {
        gaugeVisible = true;
        gaugeMax = maximum;
    }
    void setProgress(int position) override { gaugePosition = position; }
    void hideProgress() override { gaugeVisible = false; }
    bool receiveModeIsScriptLog() const override { return mode == Mode::ScriptLog; }
    void setReceiveModeScriptLog() override { mode = Mode::ScriptLog; }
    void setReceiveModeTerminal() override { mode = Mode::Terminal; }
    void clearActiveControl() override { ++focusCleared; }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : messages)
            texts.push_back(m.text);
        return texts;
    }

    bool writeSucceeds = true;
    std::vector<std::string> writes;
    std::vector<Printed> printed;
    std::string screen; // printed bytes with [nl] for new lines and [w] for writes, in order
    std::vector<scripts::Message> messages;
    std::function<void()> duringMessage; // runs while a "modal" box is open
    bool timer = false;
    bool gaugeVisible = false;
    int gaugeMax = -1;
    int gaugePosition = -1;
    Mode mode = Mode::Terminal;
    int focusCleared = 0;
};

} // namespace scripts_test
