/*
 * Builds the benchmark input as a list of timed pieces. MakeSession repeats a fixed round of
 * commands through a Builder, which writes each line whole or one byte at a time, then reads back
 * the echo and the answer in reads of cycling sizes, until the byte total reaches the target.
 * MakeStrayText makes seeded random CR LF lines and cuts them into reads one millisecond apart.
 * Builder's clock `ms` only moves forward, and `readIndex` carries on across answers, so read
 * sizes do not restart with each answer.
 */
#include "GeneratedSession.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>

namespace analyser::bench {

namespace {

const std::string Ok = "\r\nOK\r\n";
const std::string Pdu = "0791974101000070040B919761214365F700004250100100000003C8341B";

struct Builder {
    GeneratedSession s;
    std::int64_t ms = 0;
    std::size_t readIndex = 0;

    // Each write starts 40 ms after the previous piece; typed key by key, each character is its
    // own piece a further 120 ms on, so "AT\r" from ms 0 gives pieces at 160, 280 and 400.
    void send(const std::string& bytes, bool keyByKey) {
        ms += 40;
        if (keyByKey) {
            for (char c : bytes)
                add(true, std::string(1, c), ms += 120);
        } else {
            add(true, bytes, ms);
        }
    }
    // The modem's bytes in reads of varying size, as a port driver hands them over.
    void receive(const std::string& bytes, std::int64_t after) {
        static constexpr std::array<std::size_t, 6> Reads{7, 31, 64, 128, 1, 200};
        ms += after;
        std::string_view rest = bytes;
        while (!rest.empty()) {
            // Sizes cycle 7, 31, 64, 128, 1, 200, and the last is capped by what is left. A
            // 300-byte answer starting at index 0 becomes reads of 7, 31, 64, 128, 1 and 69 bytes,
            // all stamped with the same ms.
            const std::size_t n = std::min(Reads[readIndex++ % Reads.size()], rest.size());
            add(false, std::string(rest.substr(0, n)), ms);
            rest.remove_prefix(n);
        }
    }
    void add(bool sent, std::string bytes, std::int64_t at) {
        // The size is counted before the move empties `bytes`.
        s.bytes += bytes.size();
        s.pieces.push_back({sent, std::move(bytes), at});
    }
    // A command with echo on and its answer, sometimes with a code inside the answer.
    void command(const std::string& line, const std::string& answer, std::int64_t after, bool keyByKey,
                 const std::string& inside = {}) {
        ++s.commands;
        send(line + "\r", keyByKey);
        // The search starts at 2 to pass the answer's leading CR LF, so `cut` is the end of the
        // first answer line. A code in `inside` lands between that line and the rest; with no
        // `inside`, or no such pair, the answer goes out unchanged.
        const std::size_t cut = answer.find("\r\n", 2);
        if (inside.empty() || cut == std::string::npos)
            receive(line + "\r" + answer, after);
        else
            receive(line + "\r" + answer.substr(0, cut) + inside + answer.substr(cut), after);
    }
};

} // namespace

GeneratedSession MakeSession(std::size_t bytes) {
    Builder b;
    // The target is checked only between rounds, so the session can overshoot by up to one round.
    for (unsigned round = 0; b.s.bytes < bytes; ++round) {
        // Rounds 0, 7, 14 and so on type AT+CSQ and ATI key by key.
        const bool typed = round % 7 == 0;
        // The reported level cycles through 10 to 29.
        const std::string signal = std::to_string(10 + round % 20);
        b.command("AT+CSQ", "\r\n+CSQ: " + signal + ",99\r\n" + Ok, 30, typed);
        b.command("AT+CREG?", "\r\n+CREG: 2,1,\"1A2B\",\"0000C3D4\",7\r\n" + Ok, 25, false,
                  round % 3 == 0 ? "\r\n+CREG: 1,\"1A2C\",\"0000C3D5\",7\r\n" : "");
        b.command("AT+COPS?", "\r\n+COPS: 0,0,\"MTS RUS\",7\r\n" + Ok, 40, false);
        std::string list = "\r\n";
        for (int i = 1; i <= 3; ++i)
            list += "+CMGL: " + std::to_string(i) + ",1,,22\r\n" + Pdu + "\r\n";
        b.command("AT+CMGL=4", list + Ok, 300, false, round % 2 == 0 ? "\r\n+CMTI: \"SM\",4\r\n" : "");
        b.command("ATI", "\r\nModem X\r\nRevision 1.0.4\r\nIMEI 490154203237518\r\n" + Ok, 20, typed);
        b.command("AT+CMGR=9", "\r\n+CMS ERROR: 321\r\n", 50, false);
        // An SMS in PDU mode: the prompt, the PDU up to Ctrl-Z, its echo and the reference.
        ++b.s.commands;
        b.send("AT+CMGS=19\r", false);
        b.receive("AT+CMGS=19\r\r\n> ", 20);
        b.send("0011000B919761214365F70000AA05E8329BFD06\x1A", false);
        b.receive("0011000B919761214365F70000AA05E8329BFD06\r\n+CMGS: " + std::to_string(round % 256) + "\r\n" + Ok,
                  2500);
        // RING every fifth round and +CMT every eleventh arrive with no command sent before them.
        if (round % 5 == 0)
            b.receive("\r\nRING\r\n\r\n+CLIP: \"+79161234567\",145,,,,0\r\n", 1000);
        if (round % 11 == 0)
            b.receive("\r\n+CMT: ,22\r\n" + Pdu + "\r\n", 700);
    }
    return std::move(b.s);
}

GeneratedSession MakeStrayText(std::size_t bytes, unsigned seed) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,.:;+-=()\"'?!"
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xE0\xE1\xE2\xE3\xE4"
        "\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";
    std::mt19937 random(seed);
    std::string text;
    // A line is at most 80 characters plus CR LF, and the loop stops once the size reaches
    // `bytes`. The text can therefore end at most 81 bytes past `bytes`, which this reserve
    // covers.
    text.reserve(bytes + 82);
    std::size_t lines = 0;
    while (text.size() < bytes) {
        // Lengths run from 0 to 80, so empty lines occur.
        const std::size_t length = random() % 81;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(alphabet[random() % alphabet.size()]);
        text += "\r\n";
        ++lines;
    }
    // A port read hands over what came since the last one: a few bytes when idle, kilobytes in a burst.
    static constexpr std::array<std::size_t, 5> Reads{4096, 1024, 31, 4096, 256};
    GeneratedSession s;
    s.lines = lines;
    std::string_view rest = text;
    for (std::size_t i = 0; !rest.empty(); ++i) {
        const std::size_t n = std::min(Reads[i % Reads.size()], rest.size());
        // Every piece is received, and its ms is its index.
        s.pieces.push_back({false, std::string(rest.substr(0, n)), static_cast<std::int64_t>(i)});
        s.bytes += n;
        rest.remove_prefix(n);
    }
    return s;
}

} // namespace analyser::bench
