#include "analyser/LineSplitter.h"

namespace analyser {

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
        std::size_t end = i;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        append(bytes.substr(i, end - i), sink);
        if (end == bytes.size())
            break;
        if (!partial_.empty()) {
            sink.lineReceived(partial_);
            partial_.clear();
        }
        i = end + 1;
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

} // namespace analyser
