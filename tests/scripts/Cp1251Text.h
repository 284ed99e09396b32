// Russian texts of the tests, written in UTF-8, as the Windows-1251 bytes the files hold.
#pragma once

#include "platform/Cp1251.h"

#include <QString>
#include <string>
#include <string_view>

namespace scripts_test {

inline std::string cp(std::string_view utf8) {
    return cp1251::encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

} // namespace scripts_test
