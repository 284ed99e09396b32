/*
 * Builds the application's windows in a fixed order and tears them down in a chosen order. The
 * main window is made and its FormCreate() run before any other window exists. After that come the
 * top-level hidden windows, the ASCII view built on the main window's lines, and finally the
 * hand-over of the whole set to the main window.
 */
#include "terminal/VantelApplication.h"

#include "terminal/OKVHyperTerminal.h"
#include "terminal/OutCHARinASCII.h"

namespace terminal {

namespace {

std::unique_ptr<QWidget> hiddenWindow(const char* name, const QString& caption) {
    // No parent and not shown here, so each is an independent top-level window.
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(caption);
    return window;
}

} // namespace

VantelApplication::VantelApplication(VantelServices services)
    : form1_(std::make_unique<TForm1>(std::move(services))) {
    form1_->FormCreate();
    windows_.Form2 = hiddenWindow("Form2", QStringLiteral("Form2"));
    windows_.Form3 = hiddenWindow("Form3", QStringLiteral("Form3"));
    windows_.Form5 = hiddenWindow("Form5", QStringLiteral("Прием файла"));
    windows_.Form6 = hiddenWindow("Form6", QStringLiteral("Передача файла"));
    windows_.Form7 = hiddenWindow("Form7", QStringLiteral("Создание скрипта AT команд при помощи формы"));
    windows_.Form4 = std::make_unique<TForm4>(form1_->asciiLines());
    windows_.Form8 = hiddenWindow("Form8", QStringLiteral("Панель быстрых команд"));
    // Done last, so the main window is only given the set once every window in it exists.
    form1_->attachWindows(&windows_);
}

VantelApplication::~VantelApplication() {
    // The main window goes first: its shut-down stops the reader before anything else is freed.
    form1_.reset();
}

} // namespace terminal
