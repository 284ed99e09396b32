#include "transfer/ui/TransferPart.h"

#include "terminal/OKVHyperTerminal.h"
#include "terminal/VantelWindows.h"

namespace transfer_ui {

namespace {
std::unique_ptr<QWidget> hiddenWindow(const char* name, const QString& caption) {
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(caption);
    return window;
}
} // namespace

TransferPart::TransferPart(terminal::TForm1& form) : form_(form) {}
TransferPart::~TransferPart() = default;

std::unique_ptr<QWidget> TransferPart::createForm5() { return hiddenWindow("Form5", QStringLiteral("Прием файла")); }
std::unique_ptr<QWidget> TransferPart::createForm6() { return hiddenWindow("Form6", QStringLiteral("Передача файла")); }

void TransferPart::attach(terminal::VantelWindows&) {}

} // namespace transfer_ui
