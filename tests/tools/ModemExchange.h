// Small helpers for tests that talk to a modem simulator over its terminal: a command and its
// answer up to the final result, the time stamps and PDUs of message answers made
// comparable, and a bounded wait for the simulator's link to move.
#pragma once

#include "TestTerminal.h"

#include <chrono>
#include <climits>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>

namespace simtest {

inline const std::string OK = "\r\nOK\r\n";

// Sends `command` with CR; returns what came back up to and including `final`.
inline std::string ask(TestTerminal& terminal, const std::string& command, const std::string& final = OK,
                       Millis limit = 3000ms) {
    terminal.send(command + "\r");
    return terminal.waitFor(final, limit);
}

// Text-mode time stamps become "<time>".
inline std::string withoutTimes(const std::string& answer) {
    static const std::regex stamp(R"("\d\d/\d\d/\d\d,\d\d:\d\d:\d\d[+-]\d\d")");
    return std::regex_replace(answer, stamp, "\"<time>\"");
}

// Time stamps as above, and hex lines of a PDU become "<pdu>".
inline std::string comparable(const std::string& answer) {
    static const std::regex pdu(R"(\r\n[0-9A-F]{20,}\r\n)");
    return std::regex_replace(withoutTimes(answer), pdu, "\r\n<pdu>\r\n");
}

inline std::string readLink(const std::string& path) {
    char buf[PATH_MAX] = {};
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Looks every 2 ms (for at most `limit`) until `link` points somewhere other than `old`;
// returns the new target, or "" when it did not move in time.
inline std::string waitForLinkToMove(const std::string& link, const std::string& old, Millis limit = 3000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        std::string target = readLink(link);
        if (!target.empty() && target != old)
            return target;
        std::this_thread::sleep_for(2ms);
    } while (std::chrono::steady_clock::now() < end);
    return {};
}

} // namespace simtest
