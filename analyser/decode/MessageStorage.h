// Where messages are kept and what became of one sent or written: "+CMTI"/"+CDSI"/"+CBMI"
// (a new message in memory <mem> at <index>), "+CPMS" (memories in use), "+CMGS"/"+CMSS"
// (the network's reference of a sent message), "+CMGW" (the index written), "+CSCA" (the
// service centre's number) and "+CMGF" (PDU or text mode).
#pragma once

#include <string>
#include <string_view>

namespace analyser::decode {

// "SM" → "SIM-карта" ...; the name itself for memories the standard does not name.
std::string memoryText(std::string_view mem);

// The fields after one of the names above; empty when the name is not one of them or the
// fields do not parse.
std::string describeStorageCode(std::string_view name, std::string_view fields);

} // namespace analyser::decode
