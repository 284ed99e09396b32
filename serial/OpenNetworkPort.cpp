#include "serial/Port.h"
#include "serial/Rfc2217Port.h"

namespace serial {

std::unique_ptr<Port> openNetworkPort(const std::string& name, Status& status, const std::atomic<bool>* cancelled) {
    NetworkPortOptions options;
    options.cancelled = cancelled;
    return Rfc2217Port::open(name, options, status);
}

} // namespace serial
