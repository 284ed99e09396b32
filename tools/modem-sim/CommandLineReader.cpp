/*
 * Fed one byte at a time, it runs a three-state machine: Idle waits for 'A', GotA waits for 'T' or
 * '/', and InLine collects the body until CR. At CR the body and its overflow flag are returned
 * and kept in `previous_`, which "A/" replays at once without waiting for CR.
 */
#include "CommandLineReader.h"

namespace modemsim {

namespace {
constexpr char CR = '\r';
constexpr char BS = '\b';
constexpr char DEL = 0x7f;
} // namespace

std::optional<CommandLine> CommandLineReader::feed(char c) {
    switch (state_) {
    case State::Idle:
        if (c == 'A' || c == 'a')
            state_ = State::GotA;
        return std::nullopt;
    case State::GotA:
        if (c == 'T' || c == 't') {
            state_ = State::InLine;
            body_.clear();
            tooLong_ = false;
        } else if (c == '/') {
            state_ = State::Idle;
            // "A/" returns the previous body with the overflow flag cleared; before any line has
            // ended, that body is empty.
            return CommandLine{previous_, false};
        } else if (c != 'A' && c != 'a') {
            state_ = State::Idle;
        }
        return std::nullopt;
    case State::InLine:
        break;
    }
    if (c == CR) {
        state_ = State::Idle;
        previous_ = body_;
        return CommandLine{body_, tooLong_};
    }
    if (c == BS || c == DEL) {
        // A backspace with nothing typed undoes the 'T' and returns to GotA, so typing 'T' again
        // restarts the line.
        if (body_.empty())
            state_ = State::GotA;
        else
            body_.pop_back();
    } else if (static_cast<unsigned char>(c) >= 0x20) {
        // Characters beyond maxLength are discarded but flagged, and the line still ends at the
        // next CR.
        if (body_.size() < maxLength)
            body_ += c;
        else
            tooLong_ = true;
    }
    return std::nullopt;
}

} // namespace modemsim
