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
        std::string why;
        ASSERT_TRUE(
            road_.LogOn(QLatin1String(kInvestor), QString::fromStdString(road_.password()), &why))
            << why;
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
    }
    // The dealer's application for the client from the IPO watch: its first issue, one lot at
    // the floor paid by cheque, submitted through its preview. Done once pelksim holds it; the
    // lot and the floor as the window showed them, and its height as it opened.
    void ApplyFromTheIpoWatch(const char* client, QString* lot, QString* floor, int* opened) {
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniIPOWatch"))));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOView"); }, kAnswerMs));
        auto* grid = Control<grid::DataGrid>("frmIPOView", "grdIPO");
        ASSERT_TRUE(uitest::WaitFor([&] { return grid->rowCount() > 0; }, kAnswerMs));
        hands::Click(grid->view()->viewport());
        hands::Click(Control<QPushButton>("frmIPOView", "Command1"));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderEntry"); }, kAnswerMs));
        *opened = Form("frmIPOOrderEntry")->Height();
        hands::TypeInto(Control("frmIPOOrderEntry", "edtClientId"), QLatin1String(client));
        hands::Click(Control("frmIPOOrderEntry", "cmdGetDeatils"));
        ASSERT_TRUE(uitest::WaitFor(
            [] { return !Text("frmIPOOrderEntry", "edtAppName").isEmpty(); }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        *lot = Control<QLabel>("frmIPOOrderEntry", "lblLotSize")->text();
        *floor = Control<QLabel>("frmIPOOrderEntry", "lblFloor")->text();
        hands::TypeInto(Control("frmIPOOrderEntry", "edtAppNum"), QStringLiteral("CD54321"));
        hands::TypeInto(Control("frmIPOOrderEntry", "edtBid1"), *lot);
        hands::TypeInto(Control("frmIPOOrderEntry", "edtPrice1"), *floor);
        hands::TypeInto(Control("frmIPOOrderEntry", "edtDrBank"), QStringLiteral("HARBOR BANK"));
        hands::TypeInto(Control("frmIPOOrderEntry", "edtChNum"), QStringLiteral("200234"));
        hands::TypeInto(Control("frmIPOOrderEntry", "edtBranch"), QStringLiteral("FORT"));
        hands::TypeInto(Control("frmIPOOrderEntry", "edtChAmt"),
                        QString::number(lot->toLongLong() * floor->toLongLong()));
        prompt_.onModal([](forms::FormBase& preview) {
            hands::Click(preview.widget()->findChild<QPushButton*>(QStringLiteral("Command1")));
        });
        hands::Click(Control("frmIPOOrderEntry", "cmdAccept"));
        const auto funds = pelk::sim::FundOrdersOf(road_.sim());
        ASSERT_TRUE(
            uitest::WaitFor([&] { return !funds->ApplicationsOf(client).empty(); }, kAnswerMs))
            << "pelksim has no application; told: "
            << prompt_.messageTexts().join('|').toStdString();
    }
};

}  // namespace investorsday
