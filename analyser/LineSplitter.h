// Cuts received bytes into lines at every CR and LF, whatever the reads were. Empty lines are
// skipped, so "\r\n" pairs, the V0 form "0\r" and lone LFs all work. A ">" that opens a line
// can be taken as the SMS text prompt, which has no line end; it and one space after it are
// then dropped. A line longer than the limit is passed on in pieces of the limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace analyser {

class LineSink {
  public:
    virtual ~LineSink() = default;
    // A complete line without its CR/LF; never empty. The view is valid during the call only.
    virtual void lineReceived(std::string_view line) = 0;
    // A ">" opens a line: return true to take it as the prompt.
    virtual bool promptOffered() = 0;
};

class LineSplitter {
  public:
    explicit LineSplitter(std::size_t maxLine) : maxLine_(maxLine < 1 ? 1 : maxLine) {}

    void feed(std::string_view bytes, LineSink& sink);
    // The bytes of the line not yet ended.
    std::string_view partial() const { return partial_; }
    // Forgets the line not yet ended.
    void clear();

  private:
    void append(std::string_view piece, LineSink& sink);
    // A whole line found within one read, passed on without a copy (in pieces when too long).
    void passOn(std::string_view line, LineSink& sink) const;

    std::size_t maxLine_;
    std::string partial_;
    bool afterPrompt_ = false;
};

} // namespace analyser
