#include "serial/Port.h"
#include "serial/Rfc2217Port.h"

namespace serial {

std::unique_ptr<Port> openNetworkPort(const std::string& name, Status& status) {
    return Rfc2217Port::open(name, NetworkPortOptions{}, status);
}

} // namespace serial
