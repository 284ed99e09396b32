// A decoded SMS PDU in Russian, one fact a line: its type, the service centre, the address,
// times, coding, the header's parts and ports, the text last (so a long text does not hide the
// rest), and what was wrong with the PDU when something was.
#pragma once

#include "analyser/decode/SmsPdu.h"

#include <string>

namespace analyser::decode {

// The status of a status report: delivered, still trying, or given up, and why.
std::string deliveryStatusText(int status);
// A protocol identifier worth mentioning; empty for 00, the ordinary message.
std::string protocolIdText(std::uint8_t pid);

std::string describeSms(const SmsPdu& pdu);

} // namespace analyser::decode
