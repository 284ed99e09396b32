/*
 * Collects the bytes sent as an SMS text and matches the modem's echo lines against them. feed()
 * builds text_ up to maxBytes_ and ends on Ctrl-Z or Esc; before the first prompt it hands a line
 * IsCommandLine accepts back as a command. takeEcho() moves echoFrom_ forward through text_ as
 * echo lines arrive.
 */
#include "analyser/SmsBody.h"

#include "analyser/CommandLine.h"
#include "analyser/TypedLine.h"

namespace analyser {

namespace {

constexpr char CtrlZ = 0x1A;
constexpr char Esc = 0x1B;
constexpr char Backspace = 0x08;

} // namespace

SmsBody::Step SmsBody::feed(char c) {
    if (c == CtrlZ || c == Esc) {
        end_ = c == CtrlZ ? BodyEnd::CtrlZ : BodyEnd::Escape;
        collecting_ = false;
        return Step::Ended;
    }
    if (c == Backspace) {
        // lineStart_ sits just after the last kept CR, so a backspace never takes back an earlier
        // line of the text.
        if (text_.size() > lineStart_)
            text_.pop_back();
        return Step::Taken;
    }
    if (c == '\r' && !prompted_) {
        const std::string_view line = std::string_view(text_).substr(lineStart_);
        if (IsCommandLine(line)) {
            command_ = line;
            // The command line is cut out of the text, so the body keeps only what came before it.
            text_.resize(lineStart_);
            collecting_ = false;
            return Step::Command;
        }
    }
    // Past the limit a byte is dropped but still reported as Taken; a dropped CR does not move
    // lineStart_.
    if (text_.size() >= maxBytes_) {
        truncated_ = true;
        return Step::Taken;
    }
    text_.push_back(c);
    if (c == '\r')
        lineStart_ = text_.size();
    return Step::Taken;
}

SmsBody::Echo SmsBody::takeEcho(std::string_view line) {
    std::string cleaned = ApplyBackspaces(line);
    std::erase_if(cleaned, [](char c) { return c == CtrlZ || c == Esc; });
    std::string_view rest = cleaned;
    while (!rest.empty() && (rest.front() == '>' || rest.front() == ' '))
        rest.remove_prefix(1);
    // A line of only prompt characters and spaces counts as echo, so prompts never end the echo.
    if (rest.empty())
        return Echo::Line;
    const std::string_view text = text_;
    // Whole lines are tried first: with text_ "ab\rcd" and echoFrom_ 0, the line "ab" matches and
    // echoFrom_ becomes 3.
    for (std::size_t from = echoFrom_; from < text.size();) {
        const std::size_t cr = text.find('\r', from);
        const std::size_t end = cr == std::string_view::npos ? text.size() : cr;
        if (text.substr(from, end - from) == rest) {
            echoFrom_ = cr == std::string_view::npos ? end : end + 1; // more of the last line may follow
            return Echo::Line;
        }
        from = end + 1;
    }
    // Otherwise any occurrence after echoFrom_ counts as a Piece.
    const std::size_t at = echoFrom_ < text.size() ? text.find(rest, echoFrom_) : std::string_view::npos;
    if (at == std::string_view::npos)
        return Echo::None;
    echoFrom_ = at + rest.size();
    return Echo::Piece;
}

} // namespace analyser
