// The investor's IPO road: his IPO watch and IPO order book are the back office's pages, asked
// of the session's web server for himself; an application of his, placed through his dealer,
// names his joint holder in its detail and is modified and cancelled from the dealer's IPO book
// once he has logged off.
#include <QLabel>
#include <QMdiSubWindow>

#include "InvestorsDay.h"
#include "core/refdata/FundIpoRecords.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/logon_files.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"
#include "web/BackOffice.h"

namespace {

using namespace investorsday;
namespace hands = uitest::hands;

// The investor's user number, as the session knows him.
QString Number() {
    for (const pelk::gen::UserRecord& u : pelk::gen::DefaultUsers()) {
        if (u.id == kInvestor) {
            return QString::fromStdString(u.number);
        }
    }
    return {};
}

TEST_F(InvestorsDay, HisIpoWatchAndBookAreHisPagesAndHisApplicationIsModifiedAndCancelled) {
    for (const auto& [item, page] : {std::pair{"mniIPOWatch", "/iposummary.do"},
                                     std::pair{"mniIPOOrdBook", "/ipoorderbook.do"}}) {
        SCOPED_TRACE(item);
        QAction* action = road_.Main().Action(QLatin1String(item));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(uitest::WaitFor([&] { return hands::Pick(action); }, kAnswerMs))
            << "the menu item cannot be picked";
        // The session's web server's page, for himself.
        const QString address = web::CurrentPageURL();
        const QString web = QStringLiteral("127.0.0.1:") + QString::number(road_.sim().ports().web);
        EXPECT_TRUE(address.contains(web + QLatin1String(page))) << address.toStdString();
        EXPECT_TRUE(address.contains(QStringLiteral("sendersubid=") + Number() + u'&'))
            << address.toStdString();
        EXPECT_TRUE(Showing("frmInvestorBrowser"));
        EXPECT_FALSE(Showing("frmIPOView")) << "an investor's IPO watch is his page";
        // The page window opens whole in the room above his message centre, sized for a page.
        uitest::ProcessEventsFor(100);
        const QRect room = forms::FormRegistry::WorkspaceRoom();
        const QRect page = Form("frmInvestorBrowser")->subWindow()->geometry();
        EXPECT_TRUE(room.contains(page))
            << page.y() << "+" << page.height() << " in " << room.y() << "+" << room.height();
        EXPECT_FALSE(page.intersects(Form("frmMessageWindow")->subWindow()->geometry()));
        EXPECT_GE(page.height(), room.height() * 3 / 4 - 1);
        EXPECT_GE(page.width(), room.width() * 3 / 4 - 1);
    }
    LogOff();

    // His dealer applies for him from the IPO watch; the application is then modified and
    // cancelled from the dealer's IPO book.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    QString lot;
    QString floor;
    int opened = 0;
    ASSERT_NO_FATAL_FAILURE(ApplyFromTheIpoWatch(kInvestor, &lot, &floor, &opened));
    // Submitted, the window stays as it opened, whole and empty, for the next application.
    EXPECT_TRUE(Showing("frmIPOOrderEntry"));
    EXPECT_EQ(Form("frmIPOOrderEntry")->Height(), opened);
    EXPECT_TRUE(Text("frmIPOOrderEntry", "edtAppNum").isEmpty());

    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniIPOOrdBook"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderBook"); }, kAnswerMs));
    hands::TypeInto(Control<QLineEdit>("frmIPOOrderBook", "edtClientId"), QLatin1String(kInvestor));
    hands::Click(Control("frmIPOOrderBook", "cmdrefresh"));
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return Column(Rows("frmIPOOrderBook", "dxDBGrid1"), "Client ID")
                .contains(QLatin1String(kInvestor));
        },
        kAnswerMs))
        << Rows("frmIPOOrderBook", "dxDBGrid1").mid(0, 3).join('\n').toStdString();
    // Its detail names his joint holder and his address, which the application carried.
    const std::vector<pelk::gen::FundProfile> profiles =
        pelk::gen::BuildFundProfiles(pelk::sim::FundOptions(road_.sim().options().seed));
    const pelk::gen::FundProfile* profile = nullptr;
    for (const pelk::gen::FundProfile& p : profiles) {
        profile = p.id == kInvestor ? &p : profile;
    }
    ASSERT_NE(profile, nullptr);
    ASSERT_FALSE(profile->jointHolders.empty());
    auto* book = Control<grid::DataGrid>("frmIPOOrderBook", "dxDBGrid1");
    QTableView* rows = book->view();
    const QModelIndex order =
        rows->model()->index(book->viewRow(0), book->columnByField(QStringLiteral("OrderID")));
    const QPoint at = rows->visualRect(order).center();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderDetail"); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return Text("frmIPOOrderDetail", "Text2").trimmed() ==
                   QString::fromStdString(profile->jointHolders[0].name);
        },
        kAnswerMs))
        << Text("frmIPOOrderDetail", "Text2").toStdString();
    EXPECT_EQ(Text("frmIPOOrderDetail", "Text4").trimmed(),
              QString::fromStdString(profile->address));
    hands::Key(Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmIPOOrderDetail"); }, kAnswerMs));
    ModifyAndCancelFromTheIpoBook(kInvestor, lot.toLongLong(), floor.toLongLong());
    ExpectMenusUsable();
}

}  // namespace
