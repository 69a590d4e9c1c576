// The investor pages and the investor picker offscreen: the back-office addresses byte for
// byte with their masked log lines, the windows' checks, and the picker's searches.
#include <QLabel>
#include <QPushButton>

#include "PagesFixture.h"
#include "accounts/InvestorPages.h"
#include "accounts/frmInvstIDBrowser.h"
#include "books/InvestorIdBox.h"
#include "core/forms/Geometry.h"
#include "web/frmInvestorBrowser.h"
#include "widgets/BrowserView.h"

namespace {

using namespace accounts_test;

// The fixture's values carry characters with a meaning inside an address, so a value passed on raw
// would show. "S3ss&on=1" must arrive as S3ss%26on%3D1, "PART#9" as PART%239 and "DLR 07" as
// DLR%2007; an unencoded & would start a new parameter and a # would cut the query short.
TEST_F(Pages, AddressesKeepTheirPiecesAndEncodeEveryValue) {
    // The blanks around the id are dropped before encoding, while the & inside it stays and
    // becomes %26.
    EXPECT_EQ(accounts::InvestorDetailsAddress(QStringLiteral(" INV&1 ")),
              QStringLiteral("https://bo.pelk.test:8443/Sysadmin/InvestorBrowserAction.do?"
                             "KVOrequest=YES&investorcode=INV%261&parid=PART%239&searchkey=view&"
                             "noUpdate=yes&sessioncontext=S3ss%26on%3D1&sendersubid=DLR%2007&"
                             "onbehalfid=DLR%2007&kvoofficeid=&investor=YES"));
    // The second argument goes out as marginGroupNo, here 2, after the investor's clientid.
    EXPECT_EQ(accounts::NetWorthAddress(QStringLiteral("INV1001"), 2),
              QStringLiteral("https://bo.pelk.test:8443/marginriskalert.do?KVOInvrequest=YES&"
                             "sessioncontext=S3ss%26on%3D1&sendersubid=DLR%2007&onbehalfid=DLR%"
                             "2007&kvoofficeid=&investor=YES&clientid=INV1001&marginGroupNo=2"));
    // No investor is passed in: investorid is filled from the store's UniqueUserId, the same "DLR
    // 07" that goes as sendersubid.
    EXPECT_EQ(accounts::OnlineFundAddress(1),
              QStringLiteral("https://bo.pelk.test:8443/kvoMoneyTransfer.jsp?KVOInvrequest=YES&"
                             "sessioncontext=S3ss%26on%3D1&sendersubid=DLR%2007&onbehalfid=DLR%"
                             "2007&kvoofficeid=&investorType=IN&investorid=DLR%2007&"
                             "marginGroupNo=1"));
}

TEST_F(Pages, DetailsOpenInTheSharedBrowserAndNetWorthInItsOwn) {
    auto& details = forms::FormRegistry::Get<FrmInvestorDetail>();
    details.OpenFromMenu();
    // An id of blanks counts as empty. The whole message list is compared, so this must stay the
    // first click that raises a message.
    details.edtInvestorID()->setText(QStringLiteral("   "));
    details.Command1_Click();
    EXPECT_EQ(prompt_.messageTexts(), QStringList{QStringLiteral("Enter Investor ID.")});
    details.edtInvestorID()->setText(QStringLiteral("INV1001"));
    details.Command1_Click();
    auto& browser = forms::FormRegistry::Get<frmInvestorBrowser>();
    EXPECT_EQ(browser.Caption(), QStringLiteral("Investor Browser"));
    // Gives the newest log line holding the label, or an empty string when there is none, which
    // then fails the startsWith and contains checks below.
    const auto logged = [&](const char* label) {
        const QStringList lines = settings_.log.filter(QString::fromLatin1(label));
        return lines.isEmpty() ? QString() : lines.last();
    };
    EXPECT_TRUE(
        logged("Investor Details:  https://").startsWith(QStringLiteral("Investor Details")));
    EXPECT_TRUE(logged("Investor Details:").contains(QStringLiteral("sessioncontext=***&")));
    // The whole log is searched, not just the last line, so the session context may not slip out
    // through an earlier entry either.
    EXPECT_FALSE(settings_.log.join(QLatin1Char('\n')).contains(QStringLiteral("S3ss")));
    Shot(details, "FrmInvestorDetail.png");

    frmInvestorNetworth& net = frmInvestorNetworth::OpenNetWorth();
    EXPECT_EQ(&frmInvestorNetworth::OpenNetWorth(), &net);  // one window
    net.edtInvestorID()->setText(QStringLiteral("INV1001"));
    net.Command1_Click();
    // The expected address is built by the function whose text the first test pins, so this checks
    // only which investor and group the window passes: INV1001 and group 1.
    EXPECT_EQ(net.brwWebBrowser()->LocationURL(),
              accounts::NetWorthAddress(QStringLiteral("INV1001"), 1));
    EXPECT_TRUE(logged("NetWorth  https://").startsWith(QStringLiteral("NetWorth  https://")));
    EXPECT_EQ(net.Width(), 8100);
    Shot(net, "frmInvestorNetworth.png");

    // Unlike net worth, each call here opens a further window, though both kinds share one class.
    frmInvestorNetworth& fund1 = frmInvestorNetworth::OpenOnlineFund();
    frmInvestorNetworth& fund2 = frmInvestorNetworth::OpenOnlineFund();
    EXPECT_NE(&fund1, &fund2);
    EXPECT_NE(&fund1, &net);
    fund1.edtInvestorID()->setText(QStringLiteral("SOMEONE"));
    fund1.Command1_Click();  // the user's own id goes as investorid, whatever is typed
    EXPECT_EQ(fund1.brwWebBrowser()->LocationURL(), accounts::OnlineFundAddress(1));

    // No margin group: a message and no page.
    SetGroups({});
    // The returned reference can be dropped, because a repeated call gives back the window already
    // held as net.
    frmInvestorNetworth::OpenNetWorth();
    const QString before = net.brwWebBrowser()->LocationURL();
    net.Command1_Click();
    EXPECT_EQ(net.brwWebBrowser()->LocationURL(), before);
    EXPECT_EQ(prompt_.messageTexts().last(),
              QStringLiteral("No Margin Group is available for this user."));
}

TEST_F(Pages, PickerSearchesIdsAndNamesAndSortsByNameDescending) {
    const std::vector<accounts::InvestorEntry> master = {
        {"AB100", "MEERA SHAH"}, {"ab200", "ANIL KAPOOR"}, {"XY300", "ABHAY RAO"},
        {"AB400", "ZOYA KHAN"},  {"AC500", "ABHAY RAO"},   {"AB600", "1024"},
        {"AB700", "99"}};
    const auto ids = [](const std::vector<accounts::InvestorEntry>& v) {
        QStringList out;
        for (const auto& e : v) {
            out << e.id;
        }
        return out;
    };
    // The prefix matches without regard to case, so ab200 is found. Names run downwards with
    // letters ahead of digits: ZOYA, MEERA, ANIL, then 1024 and 99. Those two are ordered as
    // numbers; as plain text, descending, 99 would come first.
    EXPECT_EQ(ids(accounts::SearchInvestors(master, QStringLiteral("AB"), false, 999)),
              (QStringList{"AB400", "AB100", "ab200", "AB600", "AB700"}));
    // With true the text is matched against names. Both hits are called ABHAY RAO, and equal names
    // keep the order of the master list.
    EXPECT_EQ(ids(accounts::SearchInvestors(master, QStringLiteral("abh"), true, 199)),
              (QStringList{"XY300", "AC500"}));
    // A search of blanks finds nothing instead of listing every investor.
    EXPECT_TRUE(accounts::SearchInvestors(master, QStringLiteral("  "), false, 999).empty());
    // Six ids begin with A; the last argument caps the result at 2.
    EXPECT_EQ(accounts::SearchInvestors(master, QStringLiteral("A"), false, 2).size(), 2U);
    // The flag decides for digits: '7' is taken with true and not with false. With false a space
    // is not taken either, but a full stop is.
    EXPECT_TRUE(accounts::PickerKeyTaken(QLatin1Char('7'), true));
    EXPECT_FALSE(accounts::PickerKeyTaken(QLatin1Char('7'), false));
    EXPECT_FALSE(accounts::PickerKeyTaken(QLatin1Char(' '), false));
    EXPECT_TRUE(accounts::PickerKeyTaken(QLatin1Char('.'), false));
}

}  // namespace

// On an 800-pixel screen the entry strip of a net worth window shrinks with the screen.
TEST_F(Pages, TheNetWorthWindowScalesToTheScreenAtLoad) {
    // The override has to come before the window is opened, since the layout is scaled while it
    // loads.
    forms::SetScreenSizeOverride(QSize(800, 600));
    frmInvestorNetworth& w = frmInvestorNetworth::OpenOnlineFund();
    QWidget* frame = w.findChild<QWidget*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    // 4215 * 800 / 1024 is 3292 in whole twips; the margin of 40 absorbs the rounding to pixels.
    EXPECT_NEAR(forms::Twips::fromPx(frame->width()), 4215 * 800 / 1024, 40);
    forms::SetScreenSizeOverride(std::nullopt);
}
