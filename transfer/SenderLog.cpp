/*
 * Writes the sender's transfer log under baseDir_ and echoes matching lines on the terminal
 * through hostPrint, converting UTF-8 texts with toCp1251 before they are written. create must
 * succeed before write keeps anything, and finish, stopped and close end the file. After that,
 * later calls still print to the terminal but add nothing to the log. replay opens the same path
 * read-only and prints it whole between two markers.
 */
#include "transfer/SenderLog.h"

#include "transfer/Cp1251Text.h"
#include "transfer/Texts.h"

#include <vector>

namespace transfer {
namespace {
// A lone CR ends each line in both the log and the terminal output.
constexpr std::string_view Cr = "\r";
}

SenderLog::SenderLog(const Host& host, std::filesystem::path baseDir) : host_(host), baseDir_(std::move(baseDir)) {}

bool SenderLog::create(std::string& error) {
    return file_.create(baseDir_ / relativePath(), error);
}

void SenderLog::write(std::string_view bytes) {
    // A log that cannot be written does not stop the transfer.
    std::string ignored;
    // Bytes written before create succeeds, or after the log is closed, are dropped.
    if (file_.isOpen())
        file_.append(bytes, ignored);
}

void SenderLog::header(std::string_view fileText, std::string_view sizeText) {
    // The three CRs leave blank lines between the header and the first packet line.
    write(toCp1251(std::string(text::LogName) + std::string(fileText) + "   " + std::string(text::LogSize) +
                   std::string(sizeText) + std::string(text::LogBytes) + "\r\r\r"));
}

void SenderLog::packetSent(std::uint32_t number) {
    const std::string line = toCp1251(std::string(text::PacketLabel) + std::to_string(number) + "   ");
    write(line);
    hostPrint(host_, line, colour::Black);
    hostPrint(host_, Cr, colour::Black);
    write(line);
    write(Cr);
}

void SenderLog::packetWriteFailed(bool last) {
    write(last ? std::string(text::LogLastWriteFailed) : toCp1251(text::LogWriteFailed));
    write(Cr);
    hostPrint(host_, toCp1251(text::LogWriteFailed), colour::Black);
}

void SenderLog::packetGood() {
    const std::string good = toCp1251(text::PacketGood);
    write(good);
    write("\r\r");
    hostPrint(host_, good, colour::Maroon);
    hostPrint(host_, Cr, colour::Black);
}

void SenderLog::finish() {
    const std::string end = toCp1251(text::SendEnd);
    write(end);
    write("\r\r");
    hostPrint(host_, end, colour::Magenta);
    hostPrint(host_, Cr, colour::Black);
    // Closing here means a late acknowledgement cannot add lines to a finished log.
    file_.close();
}

void SenderLog::stopped(std::string_view reason) {
    const std::string line = toCp1251(reason);
    write(line);
    write("\r\r");
    // The leading CR puts the red reason on a line of its own.
    hostPrint(host_, Cr, colour::Black);
    hostPrint(host_, line, colour::Red);
    hostPrint(host_, Cr, colour::Black);
    file_.close();
}

bool SenderLog::replay(std::string& error) const {
    InputFile log;
    if (!log.open(baseDir_ / relativePath(), error))
        return false;
    std::string content;
    std::vector<std::uint8_t> chunk(4096);
    // The loop reads 4096-byte chunks until read returns 0, so the whole log is held in memory
    // before printing.
    while (const std::size_t got = log.read(chunk.data(), chunk.size()))
        content.append(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    hostPrint(host_, text::ProtocolBegin, colour::Green);
    hostPrint(host_, Cr, colour::Green);
    // The content is printed as stored, already single-byte text.
    hostPrint(host_, content, colour::Black);
    hostPrint(host_, text::ProtocolEnd, colour::Green);
    hostPrint(host_, Cr, colour::Green);
    return true;
}

} // namespace transfer
