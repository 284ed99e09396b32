// Finds a window's control by its name, the way a user finds it by its caption: tests, tools and
// benchmarks never reach into a window's members. A name that is not there ends the program.
#pragma once

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace test_support {

template <typename W> W* child(const QObject& parent, const char* name) {
    W* found = parent.findChild<W*>(QString::fromLatin1(name));
    if (found == nullptr) {
        std::fprintf(stderr, "no %s in %s\n", name, qPrintable(parent.objectName()));
        std::abort();
    }
    return found;
}

template <typename W> W* child(const QObject* parent, const char* name) {
    return child<W>(*parent, name);
}

} // namespace test_support
