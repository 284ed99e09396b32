// Comparing pictures of widgets pixel by pixel.
#pragma once

#include <QImage>

namespace test_support {

// How many pixels differ between the two pictures (alpha aside); -1 when their sizes differ.
inline int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            count += first.pixel(x, y) != second.pixel(x, y);
    return count;
}

} // namespace test_support
