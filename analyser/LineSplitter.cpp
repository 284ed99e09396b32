#include "analyser/LineSplitter.h"

namespace analyser {

void LineSplitter::feed(std::string_view bytes, LineSink& sink) {
    // Where the next CR and LF are from i on; each is looked up again only once passed, so a read
    // of lines ended by one of them alone is not searched over and over for the other.
    std::size_t cr = 0;
    std::size_t lf = 0;
    bool crKnown = false;
    bool lfKnown = false;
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
        if (!crKnown || cr < i) {
            cr = bytes.find('\r', i);
            crKnown = true;
        }
        if (!lfKnown || lf < i) {
            lf = bytes.find('\n', i);
            lfKnown = true;
        }
        const std::size_t end = cr < lf ? cr : lf;
        if (end == std::string_view::npos) {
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

void LineSplitter::passOn(std::string_view line, LineSink& sink) const {
    while (line.size() > maxLine_) {
        sink.lineReceived(line.substr(0, maxLine_));
        line.remove_prefix(maxLine_);
    }
    if (!line.empty())
        sink.lineReceived(line);
}

} // namespace analyser
