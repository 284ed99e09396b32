// A session fed to the analyser by hand: what the program sends and what the modem answers,
// each at a time the test chooses, and the rows read back by kind.
#pragma once

#include "analyser/ExchangeAnalyser.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace analyser::test {

class Session {
  public:
    explicit Session(AnalyserLimits limits = {}) : analyser(limits) {}

    Session& send(std::string_view bytes, std::int64_t ms) {
        analyser.sent(bytes, ms);
        return *this;
    }
    Session& answer(std::string_view bytes, std::int64_t ms) {
        analyser.received(bytes, ms);
        return *this;
    }
    // The modem's bytes in reads of the given sizes; the rest in one last read.
    Session& answerInReads(std::string_view bytes, const std::vector<std::size_t>& sizes, std::int64_t ms) {
        for (std::size_t size : sizes) {
            const std::size_t n = size < bytes.size() ? size : bytes.size();
            analyser.received(bytes.substr(0, n), ms);
            bytes.remove_prefix(n);
        }
        analyser.received(bytes, ms);
        return *this;
    }
    Session& answerByteByByte(std::string_view bytes, std::int64_t ms) {
        for (char c : bytes)
            analyser.received(std::string_view(&c, 1), ms);
        return *this;
    }

    std::vector<Row> exchanges() const { return of(RowType::Exchange); }
    std::vector<Row> unsolicited() const { return of(RowType::Unsolicited); }

    ExchangeAnalyser analyser;

  private:
    std::vector<Row> of(RowType type) const {
        std::vector<Row> out;
        for (const Row& r : analyser.rows())
            if (r.type == type)
                out.push_back(r);
        return out;
    }
};

using Lines = std::vector<std::string>;

// One step of a scripted session: bytes sent ('>') or received ('<') at a time.
struct Step {
    char direction;
    std::string bytes;
    std::int64_t ms = 0;
};

inline void play(Session& s, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.direction == '>')
            s.send(step.bytes, step.ms);
        else
            s.answer(step.bytes, step.ms);
    }
}

// A row in one line: "AT+CSQ => +CSQ: 14,99 / OK" for an exchange (the result line, or the name
// of an ending without one), "~ RING" for an unsolicited code (its lines joined by " / ").
inline std::string describe(const Row& r) {
    std::string out = r.type == RowType::Exchange ? r.command + " =>" : "~";
    for (const std::string& line : r.lines)
        out += " " + line + " /";
    if (r.type == RowType::Unsolicited) {
        if (!r.lines.empty())
            out.resize(out.size() - 2);
        return out;
    }
    out += " " + (r.resultLine.empty() ? std::string(ResultKindText(r.result)) : r.resultLine);
    return out;
}

inline Lines describe(const std::deque<Row>& rows) {
    Lines out;
    for (const Row& r : rows)
        out.push_back(describe(r));
    return out;
}

} // namespace analyser::test
