// Texts that must be read whole, however wide the installed fonts draw them: a label keeps its
// design size when the text fits and takes the largest smaller size at which it does otherwise.
#pragma once

#include <QString>

class QLabel;

namespace monitor {

// The size a label was designed with; setFittedText never goes above it.
void setDesignPixelSize(QLabel* label, int pixelSize);

void setFittedText(QLabel* label, const QString& text);

} // namespace monitor
