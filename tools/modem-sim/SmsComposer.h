// Message text after AT+CMGS: typed after the "> " prompt, CR starts a new line with a new
// prompt, Ctrl-Z (0x1A) sends, ESC (0x1B) abandons the message.
#pragma once

#include <string>

namespace modemsim {

class SmsComposer {
  public:
    enum class Step { Typing, Send, Abandon };

    void start(std::string destination);
    // One byte; `echo` receives what the modem shows for it (the byte itself, or a new prompt).
    Step feed(char c, std::string& echo);

    const std::string& destination() const { return destination_; }
    const std::string& text() const { return text_; }

  private:
    std::string destination_;
    std::string text_;
};

} // namespace modemsim
