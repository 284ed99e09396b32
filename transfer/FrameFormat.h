// The wire format of the file-transfer protocol: five frame types, each opened by its code
// written twice and "0", closed by the code written twice and "1". No checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace transfer::frame {

enum class Type { Announcement, Answer, DataPacket, PacketAck, ErrorReport };

// The order in which tags are tested.
inline constexpr std::array<Type, 5> TestOrder = {Type::Announcement, Type::Answer, Type::DataPacket, Type::PacketAck,
                                                  Type::ErrorReport};

inline constexpr std::size_t TagSize = 5;
inline constexpr std::size_t MaxFrameSize = 32796;
inline constexpr std::size_t PacketDataSize = 32768;
inline constexpr std::size_t PacketOverhead = 28; // tags, number and length fields
inline constexpr std::size_t PacketNumberOffset = 5;
inline constexpr std::size_t PacketNumberWidth = 10;
inline constexpr std::size_t PacketLengthOffset = 15;
inline constexpr std::size_t PacketLengthWidth = 8;
inline constexpr std::size_t PacketDataOffset = 23;

inline constexpr std::size_t AnnouncementSize = 80;
inline constexpr std::size_t NameOffset = 5;
inline constexpr std::size_t NameWidth = 50;
inline constexpr std::size_t MaxNameLength = 48;
inline constexpr std::size_t SizeOffset = 55;
inline constexpr std::size_t SizeWidth = 20;

inline constexpr std::size_t AnswerSize = 19;
inline constexpr std::size_t AnswerWordOffset = 5;
inline constexpr std::size_t AnswerWordWidth = 9;
inline constexpr std::size_t AckSize = 20;
inline constexpr std::size_t ReportSize = 18;
inline constexpr std::size_t SubjectOffset = 5;
inline constexpr std::size_t SubjectWidth = 8;

inline constexpr std::string_view WordAccept = "RECEIVEOK";
inline constexpr std::string_view WordRefuse = "RECEIVENO";
inline constexpr std::string_view SubjectName = "FILENAME";
inline constexpr std::string_view SubjectData = "DATASEND";

using Bytes = std::vector<std::uint8_t>;
using NameField = std::array<std::uint8_t, NameWidth>;
using SizeField = std::array<std::uint8_t, SizeWidth>;

std::string_view openingTag(Type type);
std::string_view closingTag(Type type);
// True when the five bytes at `at` are `tag`.
bool tagAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag);

Bytes announcement(const NameField& name, const SizeField& size);
Bytes answer(std::string_view word);
Bytes packetAck(std::uint32_t number);
Bytes errorReport(std::string_view subject);

// Writes the tags and fields of a data packet of `dataSize` bytes around data already placed
// at PacketDataOffset; `frame` holds dataSize + PacketOverhead bytes.
void framePacket(std::span<std::uint8_t> frame, std::uint32_t number, std::size_t dataSize);

// The bytes of a field from its first byte up to the first zero, within the field and the frame.
std::string_view fieldText(std::span<const std::uint8_t> frame, std::size_t offset, std::size_t width);
// Writes `value` in decimal from the field's first byte; the rest of the field is left as is.
void writeNumber(std::span<std::uint8_t> frame, std::size_t offset, std::uint32_t value);

} // namespace transfer::frame
