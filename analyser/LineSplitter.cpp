#include "analyser/LineSplitter.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace analyser {

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The first CR or LF from `i` on, or the size. Eight bytes at a time: a line is mostly text.
std::size_t lineEnd(std::string_view bytes, std::size_t i) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highs = 0x8080808080808080u;
        for (; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            const std::uint64_t cr = word ^ (ones * '\r');
            const std::uint64_t lf = word ^ (ones * '\n');
            // The high bit of each byte that was CR or LF; bytes above the first may be marked
            // wrongly, the first never is.
            const std::uint64_t found = (((cr - ones) & ~cr) | ((lf - ones) & ~lf)) & highs;
            if (found != 0)
                return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        }
    }
    while (i < bytes.size() && !isLineEnd(bytes[i]))
        ++i;
    return i;
}

} // namespace

void LineSplitter::feed(std::string_view bytes, LineSink& sink) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (afterPrompt_) {
            afterPrompt_ = false;
            if (bytes[i] == ' ') {
                ++i;
                continue;
            }
        }
        if (partial_.empty() && bytes[i] == '>' && sink.promptOffered()) {
            afterPrompt_ = true;
            ++i;
            continue;
        }
        const std::size_t end = lineEnd(bytes, i);
        if (end == bytes.size()) {
            append(bytes.substr(i), sink);
            break;
        }
        if (partial_.empty()) {
            // The whole line is in this read: straight to the sink.
            passOn(bytes.substr(i, end - i), sink);
        } else {
            append(bytes.substr(i, end - i), sink);
            if (!partial_.empty()) {
                sink.lineReceived(partial_);
                partial_.clear();
            }
        }
        // Empty lines give nothing: the LF of CR LF and blank lines are passed at once.
        i = end + 1;
        while (i < bytes.size() && isLineEnd(bytes[i]))
            ++i;
    }
}

void LineSplitter::clear() {
    partial_.clear();
    afterPrompt_ = false;
}

void LineSplitter::append(std::string_view piece, LineSink& sink) {
    while (partial_.size() + piece.size() > maxLine_) {
        const std::size_t room = maxLine_ - partial_.size();
        partial_.append(piece.substr(0, room));
        piece.remove_prefix(room);
        sink.lineReceived(partial_);
        partial_.clear();
    }
    partial_.append(piece);
}

void LineSplitter::passOn(std::string_view line, LineSink& sink) const {
    while (line.size() > maxLine_) {
        sink.lineReceived(line.substr(0, maxLine_));
        line.remove_prefix(maxLine_);
    }
    if (!line.empty())
        sink.lineReceived(line);
}

} // namespace analyser
