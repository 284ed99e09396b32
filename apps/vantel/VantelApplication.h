// Vantel's windows, created in their fixed order: the main window first (its start-up runs
// before the others exist), then the seven hidden ones and the exchange analysis. The parts build their controls on the
// main window before its start-up.
#pragma once

#include "terminal/VantelServices.h"
#include "terminal/VantelWindows.h"

#include <memory>

namespace scripts_ui {
class ScriptsPart;
}
namespace transfer_ui {
class TransferPart;
}
namespace linetests {
class LineTests;
}
namespace analyser_ui {
class ExchangePart;
}

namespace terminal {

class TForm1;

class VantelApplication {
  public:
    explicit VantelApplication(VantelServices services);
    ~VantelApplication();
    TForm1& mainWindow() { return *form1_; }
    VantelWindows& windows() { return windows_; }
    scripts_ui::ScriptsPart& scripts() { return *scripts_; }
    transfer_ui::TransferPart& transfer() { return *transfer_; }
    linetests::LineTests& lineTests() { return *lineTests_; }
    analyser_ui::ExchangePart& exchange() { return *exchange_; }

  private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<scripts_ui::ScriptsPart> scripts_;
    std::unique_ptr<transfer_ui::TransferPart> transfer_;
    std::unique_ptr<linetests::LineTests> lineTests_;
    std::unique_ptr<analyser_ui::ExchangePart> exchange_;
    VantelWindows windows_;
};

} // namespace terminal
