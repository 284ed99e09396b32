// A serial port on a network serial server, reached over TCP with the Telnet COM port control
// option (RFC 2217). One thread of the port's own owns the socket: it polls the socket and a
// wake-up eventfd, decodes what arrives into the input queue and the server's answers, and sends
// what the callers queued. The callers wait on a condition variable for input, space or an
// answer, so close() (which stops the thread) always wakes them. When the server goes away, the
// port behaves like an unplugged device: what was received can still be read, then every
// operation fails with the reason the connection ended.
#pragma once

#include "serial/NetworkAddress.h"
#include "serial/OperationGate.h"
#include "serial/Port.h"
#include "serial/TelnetCodec.h"

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace serial {

struct NetworkPortOptions {
    int connectTimeoutMs = 5000; // the name lookup and the connection together
    int answerTimeoutMs = 3000;  // for the option negotiation and each setting the server confirms
    // Opening gives up with ECANCELED soon after this turns true; may be null. Only the opening
    // looks at it.
    const std::atomic<bool>* cancelled = nullptr;
    Resolver resolve = systemResolve;
};

class Rfc2217Port final : public Port {
  public:
    // Connects to the `rfc2217://HOST:PORT` of `name`, negotiates the option and reads the line
    // settings. Null with `status` saying why on failure. Blocks for up to the two time-outs:
    // call it off the GUI thread.
    static std::unique_ptr<Rfc2217Port> open(const std::string& name, const NetworkPortOptions& options,
                                             Status& status);
    ~Rfc2217Port() override;

    const std::string& name() const override { return name_; }
    bool isOpen() const override { return !gate_.closing(); }
    void close() override;

    // The settings the server last confirmed, with DTR and RTS as last asked.
    Status readSettings(LineSettings& out) override;
    // Sends what differs from the confirmed settings and waits for the server's answers; a value
    // the server answers differently is refused with EINVAL.
    Status writeSettings(const LineSettings& settings) override;
    Status setQueueSizes(std::size_t input, std::size_t output) override;

    WaitResult waitForInput(int timeoutMs, Status* failure = nullptr) override;
    WaitResult rest(int timeoutMs) override;
    void interruptWait() override;
    void clearInterrupt() override;
    Status queuedInput(std::size_t& count) override;
    Status read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) override;
    Status write(const std::uint8_t* data, std::size_t count, std::size_t& written, int timeoutMs = -1) override;
    Status purge(unsigned flags) override;
    Status drain() override;

    // The lines of the server's last modem state notice.
    Status modemLines(ModemLines& out) override;
    Status setBreak(bool on) override;

  private:
    // What the callers wait for: one counter per kind of answer, raised as each arrives.
    enum Answer {
        BaudAnswer,
        DataSizeAnswer,
        ParityAnswer,
        StopSizeAnswer,
        FlowAnswer,
        BreakAnswer,
        PurgeAnswer,
        AnswerKinds
    };
    using Counters = std::array<unsigned, AnswerKinds>;

    Rfc2217Port(std::string name, int socket, int wakeEvent, const NetworkPortOptions& options);

    Status negotiate();
    bool waitForAnswer(std::unique_lock<std::mutex>& lock, const std::function<bool()>& answered);
    bool openingCancelled() const;
    Status exchange(const telnet::Bytes& message, const std::vector<Answer>& answers);
    void queue(const telnet::Bytes& bytes); // mutex held
    Status unusable() const;                // mutex held: why no operation can run, or ok

    // The socket thread.
    void run();
    bool receive();
    bool transmit();
    void lose(Status why);
    void wake();
    // A wait ends Closed: the port is closing, or an interrupt came (it is taken). Mutex held.
    bool takeClose();
    void handle(const telnet::Command& command); // mutex held
    void handleOption(std::uint8_t verb, std::uint8_t option);
    void handleComPort(const telnet::Bytes& payload);

    std::string name_;
    int socket_;
    int wakeEvent_;
    NetworkPortOptions options_;
    OperationGate gate_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool interruptPending_ = false;
    Status lost_; // why the connection ended; ok while it lasts
    telnet::Decoder decoder_;
    telnet::Bytes input_;
    std::size_t inputHead_ = 0;
    telnet::Bytes output_;
    std::size_t outputHead_ = 0;
    Counters answers_{};
    LineSettings settings_;
    ModemLines lines_;
    // Option state: what we offered or asked for, and what the server agreed to.
    bool comPortRefused_ = false;
    std::array<bool, 256> localOffered_{}; // we sent WILL
    std::array<bool, 256> localOn_{};      // the server said DO
    std::array<bool, 256> remoteAsked_{};  // we sent DO
    std::array<bool, 256> remoteOn_{};     // the server said WILL
};

} // namespace serial
