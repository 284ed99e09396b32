// A small network serial server for tests, speaking the Telnet COM port control option from its
// own byte values (so a wrong constant in the library shows). It listens on a free loopback
// port, serves one client on a thread of its own, answers the option negotiation and the COM port
// commands as a line with settable settings would, records everything it received and sends what
// the test asks for.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace serial::testing {

using Bytes = std::vector<std::uint8_t>;

// 0xFF doubled, as Telnet carries data.
Bytes telnetEscaped(const Bytes& data);

struct ServerBehaviour {
    bool answerOptions = true;                     // false: never answers WILL and DO
    bool offerComPort = true;                      // false: answers WILL COM-PORT-OPTION with DONT
    std::set<std::uint8_t> silentCommands;         // COM port commands left unanswered
    std::map<std::uint8_t, std::uint8_t> answerAs; // answer this value to a one-byte command
};
// The simulated line; values as the option encodes them.
struct ServerLine {
    std::uint32_t baud = 9600;
    std::uint8_t dataSize = 8;
    std::uint8_t parity = 1;
    std::uint8_t stopSize = 1;
    std::uint8_t flow = 1;
};

class ComPortServer {
  public:
    using Behaviour = ServerBehaviour;
    using Line = ServerLine;

    explicit ComPortServer(Behaviour behaviour = {}, Line line = {});
    ~ComPortServer();
    ComPortServer(const ComPortServer&) = delete;
    ComPortServer& operator=(const ComPortServer&) = delete;

    bool listening() const { return listener_ >= 0; }
    int port() const { return port_; }
    std::string name() const { return "rfc2217://127.0.0.1:" + std::to_string(port_); }

    // What the client sent: data bytes with Telnet removed, the raw stream, the option verbs
    // (verb, option) and the COM port sub-negotiations (command, value...).
    Bytes data() const;
    Bytes raw() const;
    std::vector<Bytes> options() const;
    std::vector<Bytes> commands() const;
    bool connected() const;

    // Waits (polling) until `condition` holds; false after `timeoutMs`.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000) const;

    void sendRaw(const Bytes& bytes);
    void sendData(const Bytes& data) { sendRaw(telnetEscaped(data)); }
    void notifyModemState(std::uint8_t state);
    void dropClient();
    // From now on the command is left unanswered.
    void silence(std::uint8_t command);

  private:
    void serve();
    bool acceptClient();
    void take(std::uint8_t byte);
    void option(std::uint8_t verb, std::uint8_t option);
    void command(const Bytes& payload);
    void answer(const Bytes& payload);

    Behaviour behaviour_;
    Line line_;
    int listener_ = -1;
    int port_ = 0;
    int stop_ = -1;
    int client_ = -1;
    mutable std::mutex mutex_;
    std::mutex sendMutex_;
    Bytes data_;
    Bytes raw_;
    std::vector<Bytes> options_;
    std::vector<Bytes> commands_;
    bool dtrOn_ = true;
    bool rtsOn_ = true;
    // Parser state.
    int state_ = 0;
    Bytes sub_;
    std::thread thread_;
};

} // namespace serial::testing
