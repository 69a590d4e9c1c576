// The investor's-day fixture: the dealer's-day fixture with the demo investor of funds and
// issues, INV0002, logged on for himself through the log-on window's fields.
#pragma once
#include "DealersDay.h"

namespace investorsday {

using namespace dealersday;

inline constexpr const char* kInvestor = "INV0002";

class InvestorsDay : public DealersDay {
protected:
    void SetUp() override {
        orders_ = pelk::sim::EquityOrdersOf(road_.sim());
        ASSERT_NE(orders_, nullptr);
        road_.Start();
        AnswerThePasswordPrompt();
        std::string why;
        ASSERT_TRUE(
            road_.LogOn(QLatin1String(kInvestor), QString::fromStdString(road_.password()), &why))
            << why;
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
    }
    // Over a maximised main window (a desktop's) his password prompt after the next log-on is
    // modal: he answers it with his password, as he would.
    void AnswerThePasswordPrompt() {
        if (road_.Main().window()->isMaximized()) {
            prompt_.onModal([this](forms::FormBase& prompt) {
                EXPECT_EQ(prompt.name(), QLatin1String("frmAuthentication"));
                hands::TypeInto(Control("frmAuthentication", "edtPassword"),
                                QString::fromStdString(road_.password()));
                hands::Click(Control("frmAuthentication", "cmdSubmit"));
            });
        }
    }
};

}  // namespace investorsday
