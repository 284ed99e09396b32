// The windows besides the main one, created hidden at start-up in a fixed order: the seven of
// the terminal, then the exchange analysis.
#pragma once

#include <QWidget>
#include <memory>

namespace terminal {

class TForm1;

struct VantelWindows {
    std::unique_ptr<QWidget> Form2; // command list editor
    std::unique_ptr<QWidget> Form3; // script editor
    std::unique_ptr<QWidget> Form5; // receive-file progress
    std::unique_ptr<QWidget> Form6; // send-file progress
    std::unique_ptr<QWidget> Form7; // script builder
    std::unique_ptr<QWidget> Form4; // ASCII view
    std::unique_ptr<QWidget> Form8; // quick command panel
    // "Анализ обмена"
    std::unique_ptr<QWidget> FormExchange;
};

} // namespace terminal
