#include "apps/vantel/VantelApplication.h"

#include "analyser/ui/ExchangePart.h"
#include "linetests/LineTests.h"
#include "scripts/ui/ScriptsPart.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/OutCHARinASCII.h"
#include "transfer/ui/TransferPart.h"

namespace terminal {

VantelApplication::VantelApplication(VantelServices services) : form1_(std::make_unique<TForm1>(std::move(services))) {
    const PartContext context = form1_->partContext();
    const MainWindowPlaces places = form1_->places();
    scripts_ = std::make_unique<scripts_ui::ScriptsPart>(context, places.commands);
    transfer_ = std::make_unique<transfer_ui::TransferPart>(context, places.transfer);
    lineTests_ = std::make_unique<linetests::LineTests>(context, places.test);
    // Fed from the start, so the window shows the session from its first byte.
    exchange_ = std::make_unique<analyser_ui::ExchangePart>(
        context, analyser_ui::ExchangePart::Options{[this] { return scripts_->runner().running(); }});
    if (form1_->FormCreate())
        scripts_->loadStartupCommandList();
    windows_.Form2 = scripts_->createForm2();
    windows_.Form3 = scripts_->createForm3();
    windows_.Form5 = transfer_->createForm5();
    windows_.Form6 = transfer_->createForm6();
    windows_.Form7 = scripts_->createForm7();
    windows_.Form4 = std::make_unique<TForm4>(form1_->asciiLines());
    windows_.Form8 = scripts_->createForm8();
    windows_.FormExchange = exchange_->createForm();
    form1_->attachWindows(&windows_);
    scripts_->attach(windows_);
    transfer_->attach(windows_);
    form1_->keepFocusOffButtons();
}

VantelApplication::~VantelApplication() {
    // The main window's shut-down stops the reader and the sender before the parts go.
    form1_->shutDown();
    // The exchange window leans on its part: it goes first.
    windows_.FormExchange.reset();
    exchange_.reset();
    lineTests_.reset();
    transfer_.reset();
    scripts_.reset();
    form1_.reset();
}

} // namespace terminal
