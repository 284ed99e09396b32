/*
 * Collects the text of one message byte by byte after AT+CMGS, and tells the caller when to send
 * or abandon it.
 */
#include "SmsComposer.h"

namespace modemsim {

namespace {
constexpr char CtrlZ = 0x1a;
constexpr char Esc = 0x1b;
} // namespace

void SmsComposer::start(std::string destination) {
    destination_ = std::move(destination);
    text_.clear();
}

SmsComposer::Step SmsComposer::feed(char c, std::string& echo) {
    switch (c) {
    case CtrlZ:
        return Step::Send;
    case Esc:
        return Step::Abandon;
    case '\r':
        text_ += '\n';
        echo += "\r\n> ";
        return Step::Typing;
    case '\n':
        return Step::Typing;
    case '\b':
    case 0x7f:
        // Erasing stops at a line start, so the newline and the prompt echoed with it are never
        // erased.
        if (!text_.empty() && text_.back() != '\n') {
            text_.pop_back();
            echo += c;
        }
        return Step::Typing;
    default:
        text_ += c;
        echo += c;
        return Step::Typing;
    }
}

} // namespace modemsim
