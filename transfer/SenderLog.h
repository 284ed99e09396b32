// The transfer log Logs/FileLog.atl and the matching lines on the terminal. Single-byte text,
// lone CR line ends; created anew for each accepted transfer.
#pragma once

#include "transfer/ByteFile.h"
#include "transfer/Host.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace transfer {

class SenderLog {
  public:
    SenderLog(const Host& host, std::filesystem::path baseDir);

    static std::filesystem::path relativePath() { return "Logs/FileLog.atl"; }

    // Creates the log empty; on failure returns false with the text to show.
    bool create(std::string& error);
    // File path and size texts are UTF-8 as the tab shows them.
    void header(std::string_view fileText, std::string_view sizeText);
    void packetSent(std::uint32_t number);
    void packetWriteFailed(bool last);
    void packetGood();
    // The end marker; closes the log.
    void finish();
    // Why the transfer ended early (UTF-8), on the terminal in red; closes the log.
    void stopped(std::string_view reason);
    void close() { file_.close(); }

    // Replays the log on the terminal between its two markers; false with `error` when it
    // cannot be read.
    bool replay(std::string& error) const;

  private:
    void write(std::string_view bytes);

    const Host& host_;
    std::filesystem::path baseDir_;
    OutputFile file_;
};

} // namespace transfer
