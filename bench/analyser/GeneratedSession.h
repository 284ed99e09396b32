// A long session with a modem as a terminal sees it: commands typed or sent by a script, the
// modem's echo, answers with PDUs, SMS texts after the prompt, errors, unsolicited codes between
// and inside answers; received bytes in reads of the sizes a serial port gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace analyser::bench {

struct Piece {
    bool sent;         // written by the program; else read from the modem
    std::string bytes; // one write or one read
    std::int64_t ms;
};

struct GeneratedSession {
    std::vector<Piece> pieces;
    std::size_t bytes = 0;    // sent and received
    std::size_t commands = 0; // command lines in it
};

// About `bytes` bytes of session.
GeneratedSession MakeSession(std::size_t bytes);

} // namespace analyser::bench
