// The simulated GSM modem: command mode with echo and result codes, calls between simulators
// with data mode and the "+++" escape, message entry after AT+CMGS, firmware loading after
// AT+WDWL and the restart after AT+CFUN=1. It does no I/O of its own: bytes and call events
// come in through the methods below with the current time, and everything it wants done goes
// out through ModemHost. Not thread-safe: one event loop drives it.
#pragma once

#include "CommandLineReader.h"
#include "CommandOutcome.h"
#include "EscapeDetector.h"
#include "ModemHost.h"
#include "ModemSettings.h"
#include "SmsComposer.h"
#include "XmodemReceiver.h"

#include <optional>
#include <string>
#include <vector>

namespace modemsim {

struct ModemConfig {
    ModemProfile profile; // at power-on; also what AT&F restores
    ModemTimings timings;
    ModemIdentity identity;
    std::vector<std::string> startupLines = {"+CFUN: 1", "+CPIN: READY"};
    int signalQuality = 20;
};

class Modem {
  public:
    enum class State { Command, Dialing, Online, Sms, Firmware, Restarting };

    Modem(ModemHost& host, ModemConfig config);

    void terminalInput(std::string_view bytes, sim::TimePoint now);

    // Call events from the transport.
    bool incomingCall(sim::TimePoint now); // false: busy, refuse it
    void callerGaveUp();                   // a ringing call was withdrawn
    void callAnswered(sim::TimePoint now); // the call we dialled was answered
    void callRefused();                    // the call we dialled was refused (busy)
    void peerInput(std::string_view bytes);
    void peerClosed();

    void tick(sim::TimePoint now);
    std::optional<sim::TimePoint> deadline() const;

    State state() const { return state_; }
    bool callUp() const { return callUp_; }
    bool ringing() const { return ringing_; }
    bool acceptsPeerData() const { return state_ == State::Online; }
    const ModemProfile& profile() const { return profile_; }

  private:
    void commandByte(char c, sim::TimePoint now);
    void smsByte(char c);
    void firmwareBytes(std::string_view bytes, sim::TimePoint now);
    void runLine(const CommandLine& line, sim::TimePoint now);
    void perform(const CommandOutcome& outcome, sim::TimePoint now);
    void dial(const std::string& number, sim::TimePoint now);
    void answerCall(sim::TimePoint now);
    void goOnline(sim::TimePoint now);
    void ring(sim::TimePoint now);
    void dropCall();
    void startFirmware(sim::TimePoint now, bool announce);
    void finishFirmware(XmodemReceiver::Status status, const std::string& reply, sim::TimePoint now);
    void finishRestart();
    void result(ResultCode code);
    void info(std::string_view line);
    void enterCommandMode();

    ModemHost& host_;
    ModemConfig config_;
    ModemProfile profile_;
    ModemProfile saved_;
    State state_ = State::Command;
    CommandLineReader reader_;
    EscapeDetector escape_;
    SmsComposer sms_;
    XmodemReceiver xmodem_;
    int messageReference_ = 0;
    bool callUp_ = false;
    bool ringing_ = false;
    int ringCount_ = 0;
    sim::TimePoint nextRing_{};
    sim::TimePoint stateDeadline_{};  // Dialing: give up; Restarting: come back
    sim::TimePoint nextImageUntil_{}; // a group of images: SOH in command mode starts the next
};

} // namespace modemsim
