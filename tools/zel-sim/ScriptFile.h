// A fixed sequence for the device's log, read from a text file:
//
//   # a comment; blank lines are ignored too
//   ZEL> LINE 1 <ZEL          a message: written as it stands, followed by CR LF
//   sleep 500                 a pause of 500 ms before the next line's bytes
//   raw ZEL> LINE 2 <Z        bytes written without CR LF (here the first part of a frame)
//
// Message and raw lines may hold the escapes \r \n \t \\ and \xHH. A trailing CR (a file
// with CR LF line ends) is not part of the line.
#pragma once

#include "StreamSource.h"

#include <string>
#include <vector>

namespace zelsim {

// Parses the script text into pieces. On a malformed line returns false with `error` naming
// the line.
bool parseScript(const std::string& text, std::vector<Piece>& pieces, std::string& error);

// Plays parsed pieces once, or over and over.
class ScriptSource : public StreamSource {
  public:
    ScriptSource(std::vector<Piece> pieces, bool loop) : pieces_(std::move(pieces)), loop_(loop) {}
    std::optional<Piece> next() override;

  private:
    std::vector<Piece> pieces_;
    bool loop_;
    std::size_t index_ = 0;
};

} // namespace zelsim
