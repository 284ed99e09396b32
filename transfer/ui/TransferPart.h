// The file-transfer and firmware part of Vantel: the tabs "ПЕРЕДАЧА ФАЙЛОВ" and
// "ПРОГРАММИРОВАНИЕ МОДЕМА" on the main window, and the windows TForm5 and TForm6.
#pragma once

#include <QWidget>
#include <memory>

namespace terminal {
class TForm1;
struct VantelWindows;
} // namespace terminal

namespace transfer_ui {

class TransferPart {
public:
    explicit TransferPart(terminal::TForm1& form);
    ~TransferPart();

    std::unique_ptr<QWidget> createForm5();
    std::unique_ptr<QWidget> createForm6();
    void attach(terminal::VantelWindows& windows);

private:
    terminal::TForm1& form_;
};

} // namespace transfer_ui
