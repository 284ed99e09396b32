// TForm1: the help menu prints its pages on the terminal screen.
#include "terminal/OKVHyperTerminal.h"

#include "platform/Cp1251.h"

#include <QFile>

namespace terminal {

void TForm1::showHelpPage(const QString& file, const QString& title) {
    ClearScreen();
    services_.startDirectory.makeCurrent();
    QFile page(services_.startDirectory.resolve(QStringLiteral("Menu/Contane/") + file));
    if (!page.open(QIODevice::ReadOnly)) {
        showMessage(QStringLiteral("Нету файла с информацией"));
        return;
    }
    const QColor red(255, 0, 0);
    TerminalPrint(QByteArray::fromStdString(cp1251::encode(title)), red);
    TerminalPrint(QByteArray("\r"), red);
    const QByteArray text = page.readAll();
    if (page.error() != QFileDevice::NoError) {
        showMessage(QStringLiteral("Нету файла с информацией"));
        return;
    }
    TerminalPrint(text, Qt::black);
}

} // namespace terminal
