#include "scripts/ui/ScriptsPart.h"

#include "terminal/OKVHyperTerminal.h"
#include "terminal/VantelWindows.h"

namespace scripts_ui {

namespace {
std::unique_ptr<QWidget> hiddenWindow(const char* name, const QString& caption) {
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(caption);
    return window;
}
} // namespace

ScriptsPart::ScriptsPart(terminal::TForm1& form) : form_(form) {}
ScriptsPart::~ScriptsPart() = default;

std::unique_ptr<QWidget> ScriptsPart::createForm2() { return hiddenWindow("Form2", QStringLiteral("Form2")); }
std::unique_ptr<QWidget> ScriptsPart::createForm3() { return hiddenWindow("Form3", QStringLiteral("Form3")); }
std::unique_ptr<QWidget> ScriptsPart::createForm7() {
    return hiddenWindow("Form7", QStringLiteral("Создание скрипта AT команд при помощи формы"));
}
std::unique_ptr<QWidget> ScriptsPart::createForm8() {
    return hiddenWindow("Form8", QStringLiteral("Панель быстрых команд"));
}

void ScriptsPart::attach(terminal::VantelWindows&) {}

} // namespace scripts_ui
