/*
 * Keeps two slot memories, each a map from index to message with its own capacity, and picks the
 * map through slots(): SM selects the SIM map and any other value the modem map. store() looks for
 * the lowest free index from 1 up to total(), so freed slots are used again before higher ones.
 * Status and memory names convert to and from their AT texts.
 */
#include "MessageStore.h"

namespace modemsim {

namespace {
// The order matches MessageStatus's numeric values 0 to 3, and both conversions below rely on the
// index being the enum value.
constexpr std::array<std::string_view, 4> statusTexts = {"REC UNREAD", "REC READ", "STO UNSENT", "STO SENT"};
} // namespace

std::string_view statusText(MessageStatus status) {
    // Indexes by the enum's numeric value, so only the four defined statuses have a text.
    return statusTexts[static_cast<std::size_t>(status)];
}

std::optional<MessageStatus> statusFromText(std::string_view text) {
    for (std::size_t i = 0; i < statusTexts.size(); ++i)
        if (statusTexts[i] == text)
            return static_cast<MessageStatus>(i);
    // Only an exact, case-sensitive match counts, so "rec unread" gives nothing.
    return std::nullopt;
}

std::string_view MessageStore::name(Memory memory) {
    return memory == Memory::SM ? "SM" : "ME";
}

// Only the exact uppercase names are accepted.
std::optional<MessageStore::Memory> MessageStore::fromName(std::string_view name) {
    if (name == "SM")
        return Memory::SM;
    if (name == "ME")
        return Memory::ME;
    return std::nullopt;
}

MessageStore::MessageStore(int simSlots, int modemSlots) : simSlots_(simSlots), modemSlots_(modemSlots) {}

std::optional<int> MessageStore::store(Memory memory, StoredMessage message) {
    auto& s = slots(memory);
    // A linear scan: with slots 1, 2 and 4 in use and a total of 30, the message goes into 3.
    for (int index = 1; index <= total(memory); ++index)
        if (!s.contains(index)) {
            s.emplace(index, std::move(message));
            return index;
        }
    return std::nullopt;
}

StoredMessage* MessageStore::find(Memory memory, int index) {
    auto& s = slots(memory);
    auto it = s.find(index);
    return it == s.end() ? nullptr : &it->second;
}

bool MessageStore::erase(Memory memory, int index) {
    // False when the index was already free.
    return slots(memory).erase(index) > 0;
}

std::vector<int> MessageStore::indexes(Memory memory) const {
    std::vector<int> out;
    // std::map iterates in key order, which gives indexes() its lowest-first order.
    for (const auto& [index, message] : slots(memory))
        out.push_back(index);
    return out;
}

int MessageStore::used(Memory memory) const {
    return static_cast<int>(slots(memory).size());
}

int MessageStore::total(Memory memory) const {
    return memory == Memory::SM ? simSlots_ : modemSlots_;
}

} // namespace modemsim
