// A pseudo-terminal pair as two serial ports: the slave opened by its path like any serial
// device, the master taken over as a terminal port. The link keeps a slave descriptor of its own
// open, so the master never sees a hang-up while the slave's user comes and goes.
#pragma once

#include "serial/Port.h"

#include <map>
#include <memory>
#include <string>

namespace transfer_ui_test {

class PtyLink {
  public:
    PtyLink();
    ~PtyLink();
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& slavePath() const { return slavePath_; }
    // A port on a duplicate of the master.
    std::unique_ptr<serial::Port> openMaster(const std::string& name, serial::Status& status) const;

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// Ports by name: the names given to addMaster open a link's master; any other name is opened as
// a terminal device path.
class PtyPortProvider final : public serial::PortProvider {
  public:
    void addMaster(const std::string& name, const PtyLink& link) { masters_[name] = &link; }
    std::unique_ptr<serial::Port> open(const std::string& name, serial::Status& status) override;
    std::vector<std::string> list() override { return {}; }

  private:
    std::map<std::string, const PtyLink*> masters_;
};

} // namespace transfer_ui_test
