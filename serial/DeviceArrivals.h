// Tells, without polling, when a device may have appeared: a descriptor that turns readable
// when something under the watched directories was created or moved in. The owner waits on the
// descriptor (a QSocketNotifier, poll) and then asks where the device is now.
//
// Threads: one owner thread calls everything; the descriptor may be polled from it only.
#pragma once

#include "serial/PortIdentity.h"
#include "serial/SystemLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace serial {

class DeviceArrivals {
  public:
    virtual ~DeviceArrivals() = default;
    // Readable when devices may have appeared; -1 when there is nothing to wait on and the
    // owner should look again now and then (a network server).
    virtual int descriptor() const = 0;
    // Takes what made the descriptor readable, so it waits again. Call it before looking for
    // the device: whatever happens after it makes the descriptor readable again.
    virtual void consume() = 0;
};

// inotify on `directories` (those that exist; a watched directory that is created later, such
// as /dev/serial, is watched from then on): creation, links, moves in and attribute changes
// (udev sets a node's group after it creates it). Null with `error` set when inotify fails.
std::unique_ptr<DeviceArrivals> watchDirectories(const std::vector<std::string>& directories, std::string& error);

// Nothing to wait on: descriptor() is -1 (a network server is looked for now and then).
std::unique_ptr<DeviceArrivals> unwatchedArrivals();

// Where the port of `identity` shows itself when it comes back: layout.devDir (the node), its
// serial/by-id and serial/by-path (udev's links, made a moment later), and the directory of the
// chosen name when that lies elsewhere (a link of the user's or a simulator's, moved to the new
// device). None for a network port.
std::vector<std::string> arrivalDirectories(const PortIdentity& identity, const SystemLayout& layout);

} // namespace serial
