// The simulated device's state and how it reacts to commands: "AT@1n" selects a line (0 off),
// "AT@2n" a switch position, "AT@30".."AT@37" and "AT@41".."AT@47" a mode ("AT@33=<Hz>" also
// sets generator 1's frequency), and "AT@02" (sent when the monitor starts) reports the
// versions and the whole state. Each change is reported with its message; other commands are
// accepted without a report; "AT@00" restarts the device (restarts() tells the simulator).
// The state also follows the frames the device's log writes (a script's "LINE 1" selects
// line 1), so "AT@02" reports what the log last said.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelsim {

struct DeviceState {
    int line = 0;
    int commutator = 0;
    int mode = 0;
    bool connected = true;
    int gsmLevel = -75;
    int generatorHertz[2] = {1020, 2188};
};

struct Versions {
    std::string device = "1.08a";
    std::string atmega = "2.15";
    std::string hardware = "1.03";
};

class ZelDevice {
  public:
    explicit ZelDevice(Versions versions = {}) : versions_(std::move(versions)) {}

    // The messages a command causes (without its echo and "OK").
    std::vector<std::string> command(std::string_view text);
    // Whether a command restarts the device (after its echo and "OK").
    static bool restarts(std::string_view text) { return text == "AT@00"; }

    // A whole frame the log has written: a report of line, switch position, mode, connection,
    // GSM level, a version or generator 1's frequency becomes the state. Others change nothing.
    void follow(std::string_view frame);

    std::vector<std::string> versionMessages() const;
    std::vector<std::string> stateMessages() const;

    const DeviceState& state() const { return state_; }
    // Changes made by the random run; each returns the message that reports it.
    std::string setLine(int line);
    std::string setCommutator(int position);
    std::string setMode(int mode);
    std::string setConnected(bool connected);
    std::string setGsmLevel(int level);

  private:
    Versions versions_;
    DeviceState state_;
};

} // namespace zelsim
