// The network's side of USSD as the simulator plays it: "*100#" tells the balance in Russian
// (UCS2, data coding scheme 72), "*102#" in English (GSM 7-bit packed, 15), "*111#" opens a
// menu that waits for the user's choice ("1" balance, "2" tariff). Other strings are not
// supported. Not thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace modemsim {

class UssdService {
  public:
    struct Reply {
        int status = 0; // +CUSD <m>: 0 done, 1 the network waits for an answer, 4 not supported
        std::u32string text;
        int dcs = 15;
    };

    Reply request(std::u32string_view text);
    void cancel() { inMenu_ = false; }
    bool sessionOpen() const { return inMenu_; }

  private:
    bool inMenu_ = false;
};

// "+CUSD: <m>[,"<str>",<dcs>]": the string as hex, UCS2 for dcs 72, packed 7-bit for dcs 15.
std::string ussdLine(const UssdService::Reply& reply);

} // namespace modemsim
