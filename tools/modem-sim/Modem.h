// The simulated GSM modem: command mode with echo, result codes and +CME/+CMS errors; calls
// between simulators with data mode and the "+++" escape; registration, signal and USSD;
// message storage and message entry after AT+CMGS; firmware loading after AT+WDWL; the soft
// restart of AT+CFUN=1 and the full restart (port lost and found again) of AT+CFUN=1,1 and of
// a completed upload. It does no I/O of its own: bytes, calls and messages come in through the
// methods below with the current time, and everything it wants done goes out through
// ModemHost. Unsolicited codes go out at once in command mode (also while a slow command
// runs) and wait for command mode otherwise. Not thread-safe: one event loop drives it.
#pragma once

#include "CommandLineReader.h"
#include "CommandOutcome.h"
#include "EscapeDetector.h"
#include "MessageStore.h"
#include "ModemHost.h"
#include "ModemSettings.h"
#include "Network.h"
#include "SignalModel.h"
#include "SmsComposer.h"
#include "UssdService.h"
#include "XmodemReceiver.h"

#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace modemsim {

struct ModemConfig {
    ModemProfile profile; // at power-on; also what AT&F restores
    ModemTimings timings;
    ModemIdentity identity;
    std::vector<std::string> startupLines = {"+CFUN: 1", "+CPIN: READY"};
    std::optional<int> fixedCsq; // a signal that does not wander (+CSQ value)
    unsigned seed = 1;           // the signal's walk, the cells, the operator scan times
};

class Modem {
  public:
    enum class State { Command, Busy, Dialing, Online, Sms, Firmware, Restarting, Off };

    Modem(ModemHost& host, ModemConfig config, sim::TimePoint now);

    // The modem's own number: the originator of its messages, the caller others see.
    void setOwnNumber(std::string number) { ownNumber_ = std::move(number); }

    void terminalInput(std::string_view bytes, sim::TimePoint now);

    // Call events from the transport.
    bool incomingCall(sim::TimePoint now, const std::string& caller); // false: busy, refuse it
    void callerGaveUp();                                              // a ringing call was withdrawn
    void callAnswered(sim::TimePoint now);                            // the call we dialled was answered
    void callRefused();                                               // the call we dialled was refused (busy)
    void peerInput(std::string_view bytes);
    void peerClosed();

    // An SMS-DELIVER from the network; false when the modem is off or its memory is full.
    bool messageArrived(const Octets& tpdu);
    // A message from `from` (a number or a name) with `text` (UTF-8), in as many parts as it needs.
    void injectMessage(const std::string& from, const std::string& text, sim::TimePoint now);
    void setRegistration(int status, sim::TimePoint now);

    // The port has gone (a restart); powerOn() brings the modem back with its stored settings,
    // fresh registration and the firmware last uploaded.
    void powerOff();
    void powerOn(sim::TimePoint now);

    void tick(sim::TimePoint now);
    std::optional<sim::TimePoint> deadline() const;

    State state() const { return state_; }
    bool callUp() const { return callUp_; }
    bool ringing() const { return ringing_; }
    bool acceptsPeerData() const { return state_ == State::Online; }
    const ModemProfile& profile() const { return profile_; }
    const std::string& revision() const { return identity_.revision; }

  private:
    CommandContext context(sim::TimePoint now);
    void commandByte(char c, sim::TimePoint now);
    void runLine(const CommandLine& line, sim::TimePoint now);
    void execute(std::string_view body, sim::TimePoint now);
    void complete(CommandOutcome& outcome, sim::TimePoint now);
    void finishBusy(sim::TimePoint now);
    void perform(const CommandOutcome& outcome, sim::TimePoint now);
    void scheduleLater(const CommandOutcome& outcome, sim::TimePoint now);
    void announceRegistration();
    void beginRestart();

    // Calls (ModemCalls.cpp).
    void dial(const std::string& number, sim::TimePoint now);
    void answerCall(sim::TimePoint now);
    void goOnline(sim::TimePoint now);
    void ring(sim::TimePoint now);
    void dropCall();

    // Messages (ModemMessages.cpp).
    void smsByte(char c, sim::TimePoint now);
    void sendComposed(sim::TimePoint now);

    // Firmware (ModemFirmware.cpp).
    void firmwareBytes(std::string_view bytes, sim::TimePoint now);
    void startFirmware(sim::TimePoint now, bool announce);
    void finishFirmware(XmodemReceiver::Status status, const std::string& reply, sim::TimePoint now);
    void finishRestart();

    void result(ResultCode code, const std::optional<ModemError>& error = std::nullopt);
    void info(std::string_view line);
    void unsolicited(std::string line);
    void enterCommandMode();

    ModemHost& host_;
    ModemConfig config_;
    ModemIdentity identity_; // the revision changes with uploaded firmware
    ModemProfile profile_;
    ModemProfile saved_;
    State state_ = State::Command;
    CommandLineReader reader_;
    EscapeDetector escape_;
    SmsComposer sms_;
    XmodemReceiver xmodem_;
    Network network_;
    SignalModel signal_;
    MessageStore messages_;
    UssdService ussd_;
    std::mt19937 random_;
    std::string ownNumber_;
    int functionality_ = 1;
    int messageReference_ = 0;
    std::uint8_t concatReference_ = 0;
    bool smsTextMode_ = false; // the mode the message being typed was started in
    int smsPduLength_ = 0;
    bool callUp_ = false;
    bool ringing_ = false;
    int ringCount_ = 0;
    std::string caller_;
    sim::TimePoint nextRing_{};
    sim::TimePoint stateDeadline_{};  // Dialing: give up; Restarting: come back; Busy: answer
    sim::TimePoint nextImageUntil_{}; // a group of images: SOH in command mode starts the next
    std::optional<sim::TimePoint> uploadRestartAt_;
    std::optional<std::string> newFirmware_;
    CommandOutcome busy_;             // the answer of a slow command, given at stateDeadline_
    std::deque<std::string> waiting_; // unsolicited lines held back until command mode
    std::vector<std::pair<sim::TimePoint, std::string>> scheduled_;
    struct Reported {
        int status = -1;
        unsigned area = 0, cell = 0;
    } reported_;
};

} // namespace modemsim
