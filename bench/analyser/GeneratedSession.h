// A long session with a modem as a terminal sees it: commands typed or sent by a script, the
// modem's echo, answers with PDUs, SMS texts after the prompt, errors, unsolicited codes between
// and inside answers; received bytes in reads of the sizes a serial port gives. And a stream of
// random text with no command at all, every line of it a stray row.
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
    std::size_t lines = 0;    // received lines (stray text only)
};

// About `bytes` bytes of session.
GeneratedSession MakeSession(std::size_t bytes);
// `bytes` bytes of received CR LF lines of 0 to 80 random characters (Latin, Cyrillic, digits,
// punctuation), reproducible from `seed`, read in pieces of up to 4 KB, 1 ms apart.
GeneratedSession MakeStrayText(std::size_t bytes, unsigned seed);

} // namespace analyser::bench
