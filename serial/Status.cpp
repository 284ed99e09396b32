/*
 * Builds a failure from an errno with the system's message, or with the caller's explanation.
 */
#include "serial/Port.h"

#include <cstring>

namespace serial {

Status Status::fromErrno(int err) {
    return Status{err, std::strerror(err)};
}
Status Status::failure(int err, std::string explanation) {
    return Status{err, std::move(explanation)};
}

} // namespace serial
