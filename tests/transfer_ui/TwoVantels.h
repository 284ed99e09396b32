// Two complete Vantels in one process, joined by one virtual cable, both on the file-transfer
// tab with their ports open; A offers, B receives.
#pragma once

#include "tests/support/WholeVantel.h"

#include "serial/VirtualCable.h"

namespace transfer_ui_test {

using namespace test_support;

class TwoVantels : public ::testing::Test {
  protected:
    void SetUp() override {
        cable = serial::VirtualCable::create("portA", "portB");
        ports.add("portA", cable, 0);
        ports.add("portB", cable, 1);
        a = std::make_unique<WholeVantel>(ports);
        b = std::make_unique<WholeVantel>(ports);
        ASSERT_TRUE(a->openPort("portA"));
        ASSERT_TRUE(b->openPort("portB"));
        a->selectTab(1);
        b->selectTab(1);
        a->clearMessages();
        b->clearMessages();
    }
    void TearDown() override {
        b.reset();
        a.reset();
    }

    // A chooses a file holding `bytes` and offers it; B's receive window shows the offer.
    void offer(const QString& name, const std::string& bytes) {
        source = a->path(name);
        ASSERT_TRUE(writeFile(source, bytes));
        a->answers.push_back(source);
        a->click("SpeedButton11");
        a->click("SpeedButton12");
        ASSERT_TRUE(waitFor([&] { return b->form5().isVisible(); })) << "no offer at B";
    }

    std::shared_ptr<serial::VirtualCable> cable;
    serial::VirtualPortProvider ports;
    std::unique_ptr<WholeVantel> a;
    std::unique_ptr<WholeVantel> b;
    QString source;
};

} // namespace transfer_ui_test
