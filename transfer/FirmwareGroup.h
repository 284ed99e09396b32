// Uploads the ticked files of the group list one after another: a 100 ms tick starts the next
// file once the previous one completed and a one-second pause has passed.
#pragma once

#include "transfer/FirmwareLoader.h"
#include "transfer/GroupList.h"
#include "transfer/Host.h"
#include "transfer/Timer.h"

#include <memory>
#include <string>
#include <vector>

namespace transfer {

class FirmwareGroup {
  public:
    // Timers from `timers`: TimerProgrammingSeveralFiles, TimerRunNext.
    FirmwareGroup(FirmwareLoader& loader, Host host, TimerFactory& timers);
    FirmwareGroup(const FirmwareGroup&) = delete;
    FirmwareGroup& operator=(const FirmwareGroup&) = delete;

    // "Прошить группу файлов" with the list as it is now.
    void startGroup(const GroupList& list);
    bool running() const { return !files_.empty(); }
    // The port's device went away between two files (the loader ends a file under way and the
    // group with it): the group ends and no later file starts. Returns the message naming the
    // file that was to come (empty when no group ran); the caller shows it.
    std::string portLost();

  private:
    void tick();
    void stop();

    FirmwareLoader& loader_;
    Host host_;
    std::vector<std::string> files_;
    std::size_t groupIndex_ = 0;
    bool groupReady_ = false;
    std::unique_ptr<Timer> timerProgramming_;
    std::unique_ptr<Timer> timerRunNext_;
};

} // namespace transfer
