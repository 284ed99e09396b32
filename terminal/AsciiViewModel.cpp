/*
 * Stores one byte per line and builds a line's text only when asked. addBytes appends in pieces;
 * whenever the store is full, it empties it and bumps the generation.
 */
#include "terminal/AsciiViewModel.h"

#include "platform/Cp1251.h"

namespace terminal {

void AsciiViewModel::addBytes(const std::uint8_t* bytes, std::size_t count) {
    if (count == 0)
        return;
    if (bytes_.capacity() < MaxLines)
        bytes_.reserve(MaxLines);
    while (count > 0) {
        // For example, with 16380 stored and 10 arriving, 3 fill the store, it empties with
        // generation + 1, and the remaining 7 start it anew. linesChanged is emitted once.
        if (bytes_.size() >= MaxLines) {
            bytes_.clear();
            ++generation_;
        }
        const std::size_t room = MaxLines - bytes_.size();
        const std::size_t take = count < room ? count : room;
        bytes_.insert(bytes_.end(), bytes, bytes + take);
        bytes += take;
        count -= take;
    }
    emit linesChanged();
}

void AsciiViewModel::clearLines() {
    bytes_.clear();
    ++generation_;
    emit linesChanged();
}

QString AsciiViewModel::lineText(std::size_t row) const {
    const std::uint8_t byte = bytes_.at(row);
    return QString::number(byte) + QStringLiteral("  ") + QChar(cp1251::toUnicode(byte));
}

} // namespace terminal
