// The script protocol Logs/ScriptLog.atl: a header, one record per step and the received bytes
// in between. The runner's records end their lines with CR alone; received bytes are copied
// unchanged. Main thread only (the receive dispatcher runs there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace scripts {

inline constexpr std::string_view ScriptLogPath = "Logs/ScriptLog.atl";

class ScriptLogFile {
  public:
    // Creates (truncates) the file and writes "SCRIPT:", the script's name and three CR.
    // Closes a file that was open before. False with the system's reason on failure.
    bool create(const std::filesystem::path& file, std::string_view scriptName, std::string& reason);
    // "***********", CR, "COMMAND:   ", the line, CR.
    void appendStep(std::string_view line);
    void appendReceived(const std::uint8_t* data, std::size_t count);
    // "***********", CR, why the run stopped early (Windows-1251), CR.
    void appendStop(std::string_view reason);
    void close();
    bool isOpen() const { return file_ != nullptr; }

  private:
    void write(std::string_view bytes);

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

} // namespace scripts
