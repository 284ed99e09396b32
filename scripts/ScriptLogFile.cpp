#include "scripts/ScriptLogFile.h"

#include "scripts/ByteFiles.h"

#include <cerrno>

namespace scripts {

bool ScriptLogFile::create(const std::filesystem::path& file, std::string_view scriptName, std::string& reason) {
    close();
    errno = 0;
    file_.reset(std::fopen(file.c_str(), "wb"));
    if (!file_) {
        reason = systemReason(errno != 0 ? errno : ENOENT);
        return false;
    }
    std::string header = "SCRIPT:";
    header += scriptName;
    header += "\r\r\r";
    write(header);
    return true;
}

void ScriptLogFile::appendStep(std::string_view line) {
    std::string record = "***********\rCOMMAND:   ";
    record += line;
    record.push_back('\r');
    write(record);
}

void ScriptLogFile::appendReceived(const std::uint8_t* data, std::size_t count) {
    write(std::string_view(reinterpret_cast<const char*>(data), count));
}

void ScriptLogFile::appendStop(std::string_view reason) {
    std::string record = "***********\r";
    record += reason;
    record.push_back('\r');
    write(record);
}

void ScriptLogFile::close() {
    file_.reset();
}

void ScriptLogFile::write(std::string_view bytes) {
    if (!file_ || bytes.empty())
        return;
    // A failed append loses that piece of the protocol only; the run goes on.
    std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
    // Flushed at once so that a replay during a run shows everything so far.
    std::fflush(file_.get());
}

} // namespace scripts
