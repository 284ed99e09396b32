// Windows-1251 codec. Files and port traffic stay bytes; texts are converted only where they
// meet a widget. All 256 bytes decode to distinct code points and encode back to themselves.
#pragma once

#include "platform/Cp1251Table.h"

#include <QString>
#include <string>
#include <string_view>

namespace cp1251 {

QString decode(std::string_view bytes);
std::string encode(const QString& text);

} // namespace cp1251
