/*
 * Builds the fixed-size frames that the file-transfer protocol exchanges and reads their fields
 * back. Each builder starts from a zero-filled buffer with the type's opening tag at offset 0 and
 * its closing tag in the last five bytes, then copies text or decimal digits into the fields.
 * Unused field bytes therefore stay zero, and fieldText stops at the first of them. A data packet
 * is framed in place, around data already stored at PacketDataOffset.
 */
#include "transfer/FrameFormat.h"

#include <algorithm>
#include <string>

namespace transfer::frame {
namespace {

void putText(std::span<std::uint8_t> frame, std::size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), frame.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A frame of `size` zero bytes with the type's tags at both ends.
Bytes tagged(Type type, std::size_t size) {
    Bytes frame(size, 0);
    putText(frame, 0, openingTag(type));
    // For AnswerSize 19 the closing tag fills bytes 14..18, right after the word field at 5..13;
    // for ReportSize 18 it fills 13..17, after the subject at 5..12.
    putText(frame, size - TagSize, closingTag(type));
    return frame;
}

} // namespace

std::string_view openingTag(Type type) {
    switch (type) {
    case Type::Announcement:
        return "FNFN0";
    case Type::Answer:
        return "FOFO0";
    case Type::DataPacket:
        return "DTDT0";
    case Type::PacketAck:
        return "DODO0";
    case Type::ErrorReport:
        return "ERER0";
    }
    // Reached only for a value outside the five enumerators.
    return {};
}

std::string_view closingTag(Type type) {
    switch (type) {
    case Type::Announcement:
        return "FNFN1";
    case Type::Answer:
        return "FOFO1";
    case Type::DataPacket:
        return "DTDT1";
    case Type::PacketAck:
        return "DODO1";
    case Type::ErrorReport:
        return "ERER1";
    }
    return {};
}

bool tagAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
    // A tag that would run past the end of the bytes never matches, so a frame still arriving
    // cannot match a tag too early.
    if (at + tag.size() > bytes.size())
        return false;
    return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char t, std::uint8_t b) { return static_cast<std::uint8_t>(t) == b; });
}

Bytes announcement(const NameField& name, const SizeField& size) {
    Bytes frame = tagged(Type::Announcement, AnnouncementSize);
    std::copy(name.begin(), name.end(), frame.begin() + NameOffset);
    std::copy(size.begin(), size.end(), frame.begin() + SizeOffset);
    return frame;
}

Bytes answer(std::string_view word) {
    Bytes frame = tagged(Type::Answer, AnswerSize);
    // Cutting the word to the field width keeps the closing tag intact; WordAccept and WordRefuse
    // are exactly nine bytes, so they fill the field with no zero after them.
    putText(frame, AnswerWordOffset, word.substr(0, AnswerWordWidth));
    return frame;
}

Bytes packetAck(std::uint32_t number) {
    Bytes frame = tagged(Type::PacketAck, AckSize);
    // Number 42 writes "42" at bytes 5 and 6, leaving 7..14 zero before the closing tag at 15..19.
    writeNumber(frame, PacketNumberOffset, number);
    return frame;
}

Bytes errorReport(std::string_view subject) {
    Bytes frame = tagged(Type::ErrorReport, ReportSize);
    putText(frame, SubjectOffset, subject.substr(0, SubjectWidth));
    return frame;
}

void framePacket(std::span<std::uint8_t> frame, std::uint32_t number, std::size_t dataSize) {
    // Only the header is zeroed, so the data already at 23 stays; for packet 3 with 100 data
    // bytes, "3" goes at 5, "100" at 15..17, and the closing tag at 123..127, giving 128 bytes in
    // all.
    std::fill_n(frame.begin(), PacketDataOffset, std::uint8_t{0});
    putText(frame, 0, openingTag(Type::DataPacket));
    writeNumber(frame, PacketNumberOffset, number);
    writeNumber(frame, PacketLengthOffset, static_cast<std::uint32_t>(dataSize));
    putText(frame, PacketDataOffset + dataSize, closingTag(Type::DataPacket));
}

std::string_view fieldText(std::span<const std::uint8_t> frame, std::size_t offset, std::size_t width) {
    if (offset >= frame.size())
        return {};
    // The field is clipped to the frame, so for a header still arriving it yields only the digits
    // held so far.
    const std::size_t end = std::min(offset + width, frame.size());
    const auto first = frame.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto stop = std::find(first, frame.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{0});
    return {reinterpret_cast<const char*>(&*first), static_cast<std::size_t>(stop - first)};
}

void writeNumber(std::span<std::uint8_t> frame, std::size_t offset, std::uint32_t value) {
    putText(frame, offset, std::to_string(value));
}

} // namespace transfer::frame
