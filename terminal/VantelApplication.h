// Vantel's windows, created in their fixed order: the main window first (its start-up runs
// before the others exist), then the seven hidden ones.
#pragma once

#include "terminal/VantelServices.h"
#include "terminal/VantelWindows.h"

#include <memory>

namespace terminal {

class TForm1;

class VantelApplication {
public:
    explicit VantelApplication(VantelServices services);
    ~VantelApplication();
    TForm1& mainWindow() { return *form1_; }
    VantelWindows& windows() { return windows_; }

private:
    std::unique_ptr<TForm1> form1_;
    VantelWindows windows_;
};

} // namespace terminal
