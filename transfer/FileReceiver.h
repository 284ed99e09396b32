// The receiving side of a file transfer: the offer shown in the receive window, acceptance or
// refusal, storing each taken packet as it arrives, acknowledgements and the incomplete-frame
// report. A packet is taken when its frame, its length field and its number are exactly those
// of the next expected packet, so no more than the announced size is ever stored; a repeat of
// the packet stored last (its acknowledgement was lost) is acknowledged again. A packet is
// stored whole or not at all. The file is received under a hidden name beside its own and
// renamed to it once whole. A reception ends with a message: the file, its size and time, or
// how much of it arrived and where that part was left (under the first free one of the name
// with ".part", ".1.part", ... added), so a later reception never replaces a part kept before
// and a failed one never touches a finished file.
#pragma once

#include "transfer/ByteFile.h"
#include "transfer/ElapsedTime.h"
#include "transfer/FrameAssembler.h"
#include "transfer/Host.h"
#include "transfer/Settings.h"
#include "transfer/Timer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace transfer {

// The receive window "Прием файла" (UTF-8 texts).
struct ReceiveWindow {
    bool shown = false;
    std::string name;    // "Файл:" (Edit1), editable: the name used when accepting
    std::string size;    // "Размер:" (Edit2), editable: the size used when accepting
    std::string packets; // "Количество пакетов:"
    std::string packet;  // "Пакет №:", the digits as read from the last packet
    std::string elapsed; // "Время приема:" hh:mm:ss
    std::int32_t gaugeMax = 0;
    std::int32_t gaugePosition = 0;
};

class FileReceiver {
  public:
    FileReceiver(const Host& host, TimerFactory& timers, const Clock& clock, const Settings& settings,
                 FrameAssembler& assembler, std::filesystem::path baseDir);
    ~FileReceiver();
    FileReceiver(const FileReceiver&) = delete;
    FileReceiver& operator=(const FileReceiver&) = delete;

    static std::filesystem::path directory() { return "ReseiveFile"; }

    // The user edited a box of the receive window.
    void setNameText(std::string text) { window_.name = std::move(text); }
    void setSizeText(std::string text) { window_.size = std::move(text); }
    // "Принять".
    void acceptFile();
    // "Отмена": refuses the offer; during a reception it also ends it, keeping what arrived.
    void refuseFile();

    // Complete frames and assembler events addressed to the receiver.
    void announcementReceived(std::span<const std::uint8_t> bytes);
    void packetReceived(std::span<const std::uint8_t> bytes);
    void frameBegun();
    void frameDropped();
    // Any delivery while receiving: the link is alive.
    void bytesArrived();
    // The port's device went away: a reception ends as an unfinished one, keeping the part
    // received, and no timer is left to report or answer on the port when it opens anew. Returns
    // the message to show (empty when nothing was being received); the caller shows it.
    std::string portLost();

    bool receiving() const { return receiving_; }
    std::uint32_t receivedPackets() const { return receivedPacketNumber_; }
    std::int32_t expectedPackets() const { return expectedPackets_; }
    const ReceiveWindow& window() const { return window_; }

  private:
    bool fits(std::uint32_t number, std::span<const std::uint8_t> bytes) const;
    void takePacket(std::span<const std::uint8_t> bytes);
    std::string endPrevious();
    std::string keepPart();
    std::filesystem::path putInPlace();
    void endReception(const std::filesystem::path& stored);
    void idleTimedOut();
    void sendAnswer(std::string_view word);
    void sendPacketAck(std::uint32_t number);
    void sendErrorReports();
    void sendReport(std::string_view subject);
    void frameTimedOut();
    void elapsedTick();

    const Host& host_;
    const Settings& settings_;
    FrameAssembler& assembler_;
    std::filesystem::path baseDir_;
    Stopwatch stopwatch_;
    OutputFile file_;
    ReceiveWindow window_;

    std::uint32_t receivedPacketNumber_ = 0;
    std::int32_t expectedPackets_ = 0;
    std::uint32_t lastPacketLength_ = 0;
    std::int32_t announcedSize_ = 0;
    bool receiving_ = false; // from "Принять" to the last packet or "Отмена"
    bool complete_ = false;  // every packet stored: a repeat of the last one is acknowledged again

    std::unique_ptr<Timer> timerReceiveAll_;
    std::unique_ptr<Timer> timerReseiveFile_;
    std::unique_ptr<Timer> timerReceiveIdle_;
};

} // namespace transfer
