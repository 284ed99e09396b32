// The modem's message memories: "SM" on the SIM and "ME" in the modem. Each slot holds a
// message's status and its PDU as received (service centre field and TPDU). Indexes count
// from 1. +CPMS chooses the memory that reading, listing and deleting use (mem1), the one
// writing and sending use (mem2) and the one new messages go to (mem3). The memories survive
// a restart; the choice does not. Not thread-safe.
#pragma once

#include "GsmAlphabet.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

enum class MessageStatus { ReceivedUnread = 0, ReceivedRead = 1, StoredUnsent = 2, StoredSent = 3 };

std::string_view statusText(MessageStatus status); // "REC UNREAD", ...
std::optional<MessageStatus> statusFromText(std::string_view text);

struct StoredMessage {
    MessageStatus status = MessageStatus::ReceivedUnread;
    Octets pdu;
};

class MessageStore {
  public:
    enum class Memory { SM, ME };
    static std::string_view name(Memory memory);
    static std::optional<Memory> fromName(std::string_view name);

    explicit MessageStore(int simSlots = 30, int modemSlots = 100);

    // Into the lowest free slot; its index, or nothing when the memory is full.
    std::optional<int> store(Memory memory, StoredMessage message);
    StoredMessage* find(Memory memory, int index);
    bool erase(Memory memory, int index);
    // The indexes in use, lowest first.
    std::vector<int> indexes(Memory memory) const;
    int used(Memory memory) const;
    int total(Memory memory) const;

    std::array<Memory, 3> selected = {Memory::SM, Memory::SM, Memory::SM}; // mem1, mem2, mem3

  private:
    std::map<int, StoredMessage>& slots(Memory memory) { return memory == Memory::SM ? sim_ : modem_; }
    const std::map<int, StoredMessage>& slots(Memory memory) const { return memory == Memory::SM ? sim_ : modem_; }

    std::map<int, StoredMessage> sim_;
    std::map<int, StoredMessage> modem_;
    int simSlots_;
    int modemSlots_;
};

} // namespace modemsim
