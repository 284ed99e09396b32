// The extended commands by subject. Each handler gets the command's name, its form and what
// follows the '=' (Set form); it returns false for a command it does not accept as written
// (answered ERROR), and reports failures of the equipment, network or message service through
// CommandOutcome::fail(ModemError).
#pragma once

#include "CommandOutcome.h"
#include "CommandSyntax.h"

#include <string_view>

namespace modemsim::commands {

using Handler = bool (*)(std::string_view name, Form, std::string_view args, CommandContext&, CommandOutcome&);

// Network, signal, calls and errors (NetworkCommands.cpp).
bool signalQuality(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);         // +CSQ
bool extendedSignalQuality(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&); // +CESQ
bool registration(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);          // +CREG
bool operatorSelection(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);     // +COPS
bool supplementaryService(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);  // +CUSD
bool functionality(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);         // +CFUN
bool errorReport(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);           // +CMEE
bool callerId(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);              // +CLIP
bool ringFormat(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);            // +CRC
bool subscriberNumber(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);      // +CNUM

// Short messages (MessageCommands.cpp).
bool messageFormat(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);  // +CMGF
bool sendMessage(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);    // +CMGS
bool messageStorage(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&); // +CPMS
bool listMessages(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);   // +CMGL
bool readMessage(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);    // +CMGR
bool deleteMessage(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);  // +CMGD
bool newMessages(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);    // +CNMI
bool serviceCentre(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);  // +CSCA
bool messageService(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&); // +CSMS
bool characterSet(std::string_view, Form, std::string_view, CommandContext&, CommandOutcome&);   // +CSCS

// A number setting read back as "<name>: <value>", set within [0, max].
bool numberSetting(int& field, long max, std::string_view name, Form form, std::string_view args, CommandOutcome& out);

} // namespace modemsim::commands
