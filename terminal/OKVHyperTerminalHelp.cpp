// TForm1: the help menu prints its pages on the terminal screen.
#include "terminal/OKVHyperTerminal.h"

#include "platform/Cp1251.h"

#include <QFile>

namespace terminal {

void TForm1::showHelpPage(const QString& file, const QString& title) {
    ClearScreen();
    QFile page(services_.startDirectory.resolve(QStringLiteral("Menu/Contane/") + file));
    // The box names the page and the system's reason, so the user knows what to put back.
    auto missing = [&] {
        showMessage(QStringLiteral("Нету файла с информацией\n%1\n(%2)").arg(page.fileName(), page.errorString()));
    };
    if (!page.open(QIODevice::ReadOnly))
        return missing();
    const QColor red(255, 0, 0);
    TerminalPrint(QByteArray::fromStdString(cp1251::encode(title)), red);
    TerminalPrint(QByteArray("\r"), red);
    const QByteArray text = page.readAll();
    if (page.error() != QFileDevice::NoError)
        return missing();
    TerminalPrint(text, Qt::black);
}

} // namespace terminal
