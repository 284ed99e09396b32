#include "analyser/TypedLine.h"

#include "analyser/CommandLine.h"

namespace analyser {

namespace {

constexpr char Backspace = 0x08;

} // namespace

std::string ApplyBackspaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != Backspace)
            out.push_back(c);
        else if (!out.empty())
            out.pop_back();
    }
    return out;
}

TypedLine::Event TypedLine::feed(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
        if (ended_)
            return Event::None; // an empty line: the modem ignores it
        ended_ = true;
        return Event::Ended;
    }
    if (ended_ && (byte >= 0x20 || c == Backspace)) {
        text_.clear();
        echoed_ = 0;
        ended_ = false;
    }
    if (c == Backspace) {
        if (!text_.empty())
            text_.pop_back();
        if (echoed_ > text_.size())
            echoed_ = text_.size();
        return Event::None;
    }
    if (byte < 0x20 || byte == 0x7F)
        return Event::None;
    if (text_.size() < maxBytes_)
        text_.push_back(c);
    if (IsRepeatLine(text_)) {
        ended_ = true;
        return Event::Repeat;
    }
    return Event::None;
}

bool TypedLine::takeEcho(std::string_view line) {
    if (line.empty() || echoed_ >= text_.size() || line.size() > text_.size() - echoed_)
        return false;
    if (std::string_view(text_).substr(echoed_, line.size()) != line)
        return false;
    echoed_ += line.size();
    return true;
}

void TypedLine::echoOver() {
    if (ended_)
        echoed_ = text_.size();
}

void TypedLine::reset() {
    text_.clear();
    echoed_ = 0;
    ended_ = true;
}

} // namespace analyser
