#include "monitor/ReceiveAccumulator.h"

#include <algorithm>

namespace monitor {

void ReceiveAccumulator::compact() {
    if (start_ == 0)
        return;
    buffer_.erase(0, start_);
    start_ = 0;
}

void ReceiveAccumulator::append(std::string_view filtered) {
    compact();
    buffer_.append(filtered);
    const std::size_t echo = buffer_.find(StartEcho);
    if (echo != std::string::npos)
        buffer_.erase(echo, StartEcho.size());
}

bool ReceiveAccumulator::nextFrame(std::string& frame) {
    const std::string_view rest = text();
    const std::size_t open = rest.find(OpeningTag);
    if (open == std::string_view::npos)
        return false;
    const std::size_t close = rest.find(ClosingTag, open + OpeningTag.size());
    if (close == std::string_view::npos)
        return false;
    const std::size_t end = close + ClosingTag.size();
    std::string_view cut = rest.substr(open, end - open);
    // The inner opening tag wins: what came before the last one is discarded.
    const std::size_t inner = cut.rfind(OpeningTag);
    frame.assign(cut.substr(inner));
    start_ += end;
    return true;
}

void ReceiveAccumulator::finishPoll() {
    const std::string_view rest = text();
    if (rest.find(OpeningTag) != std::string_view::npos)
        return;
    // A read may end inside an opening tag; its beginning must survive to the next poll.
    std::size_t keep = std::min(rest.size(), OpeningTag.size() - 1);
    while (keep > 0 && !OpeningTag.starts_with(rest.substr(rest.size() - keep)))
        --keep;
    buffer_.erase(0, buffer_.size() - keep);
    start_ = 0;
}

} // namespace monitor
