// Tells an unsolicited result code from an answer line, given the command that runs.
//
// A "+NAME: ..." line belongs to the running command when NAME is one of its extended commands,
// and is unsolicited otherwise. Codes that a command of the same name also answers with are told
// apart by their shape (analyser/README.md has the rule):
//   +CREG/+CGREG/+CEREG/+C5GREG: the answer to the query has at least two fields and an
//     unquoted second one (<n>,<stat>); the unsolicited form is <stat> alone or <stat>,"<lac>",...
//   +CLIP/+CCWA: the unsolicited form starts with the quoted number; the answer with <n>.
//   +CUSD: the answer to AT+CUSD? is <n> alone; every other +CUSD line is the network's.
// The answer to a test command (=?) is always the command's own.
#pragma once

#include "analyser/CommandLine.h"
#include "analyser/Row.h"

#include <optional>
#include <string_view>

namespace analyser {

struct UnsolicitedMatch {
    std::string_view name; // a view into the line, or a static text
    UnsolicitedKind kind = UnsolicitedKind::Listed;
    bool hasBody = false; // the next line belongs to it: +CMT, +CBM, and +CDS in PDU mode
};

// The name of a "+NAME:" line (any extended prefix: + ^ $ % # @ * !), or empty.
std::string_view CodeName(std::string_view line);

// Classifies a received line (spaces around it removed). `running` is the command line in
// progress, or nullptr. `numeric` reads "2" as RING. Final results are not looked at here.
std::optional<UnsolicitedMatch> ClassifyUnsolicited(std::string_view line, const CommandLine* running, bool numeric);

} // namespace analyser
