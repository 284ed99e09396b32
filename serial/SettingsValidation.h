// The settings every port refuses before touching anything.
#pragma once

#include "serial/Port.h"

namespace serial {

// Rejects what no Linux terminal can do (1.5 stop bits) and values outside the record's range.
Status validateLineSettings(const LineSettings& settings);

} // namespace serial
