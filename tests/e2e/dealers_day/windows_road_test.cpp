// The dealer's windows as the window model has them: the keys of the main window from the docked
// quick entry, the keys a window gives a meaning of its own, and windows opened from another over
// it with the keyboard.
#include <QFileInfo>
#include <QStyle>
#include <QTableView>

#include "DealersDay.h"
#include "shell/modules/MainState.h"

namespace dealersday {
namespace {

// The active workspace window's form.
QString ActiveName() {
    return forms::FormRegistry::ActiveFormName();
}

// The main window's keys work while the keyboard is in the docked quick entry: Quit asks, and
// the workspace keys switch to another workspace and back.
TEST_F(DealersDay, TheMainWindowsKeysWorkFromTheDockedQuickEntry) {
    forms::FormBase* quick = Form("frmQOrderEntry");
    ASSERT_TRUE(quick != nullptr && quick->Visible());
    EXPECT_FALSE(quick->container()->isWindow()) << "the quick entry is a window of its own";
    EXPECT_EQ(quick->widget()->window(), &road_.Main());
    QWidget* symbol = Control("frmQOrderEntry", "edtSymbol");
    hands::Click(symbol);
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == symbol; }, kAnswerMs));
    prompt_.answerMessage(prompt::vbNo);
    hands::Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(Told("Are you sure you want to close Pelk?"))
        << "Ctrl+Q did nothing from the quick entry";
    EXPECT_EQ(road_.ended(), 0);
    hands::Key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return mdlMainGenericCode::State().CurrentWorkSpace == 2; },
                                kAnswerMs))
        << "Ctrl+H did nothing from the quick entry";
    // The empty workspace leaves the keyboard in the quick entry; Ctrl+G brings the first back.
    hands::Click(symbol);
    hands::Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor(
        [] { return mdlMainGenericCode::State().CurrentWorkSpace == 1 && Showing("frmMW"); },
        kAnswerMs))
        << "Ctrl+G did not bring the first workspace back";
}

// A key the window's own grid gives a meaning reaches the grid, ahead of the main window's menu
// key of the same name: F5 in the watch saves the watch (the menu's F5 is Quick Watch), F6 in
// the IPO watch opens the IPO depth (the menu's F6 is the BBO depth).
TEST_F(DealersDay, AWindowsOwnKeysReachItAheadOfTheMenuKeys) {
    ClickWatchRow(1);
    const QString list = Watch().Caption().section(QStringLiteral(" :: "), 1, 1);
    ASSERT_FALSE(list.isEmpty()) << Watch().Caption().toStdString();
    const QString layout =
        QString::fromStdString((road_.Config() / (list.toStdString() + ".$$$")).string());
    QFile::remove(layout);
    hands::Key(Qt::Key_F5);
    EXPECT_TRUE(uitest::WaitFor([&] { return QFileInfo::exists(layout); }, kAnswerMs))
        << "F5 in the watch did not save it";
    EXPECT_FALSE(Showing("frmQuickWatch")) << "the menu took the watch's F5";

    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniIPOWatch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOView"); }, kAnswerMs));
    auto* grid = Control<grid::DataGrid>("frmIPOView", "grdIPO");
    ASSERT_TRUE(uitest::WaitFor([&] { return grid->rowCount() > 0; }, kAnswerMs));
    QTableView* view = grid->view();
    const QModelIndex cell = view->model()->index(0, grid->visibleColumns().front());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(cell).center());
    ASSERT_TRUE(
        uitest::WaitFor([] { return ActiveName() == QLatin1String("frmIPOView"); }, kAnswerMs));
    hands::KeyTo(view, Qt::Key_F6);
    EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmIPOStkQt"); }, kAnswerMs))
        << "F6 in the IPO watch opened no IPO depth";
    EXPECT_FALSE(Showing("frmStkQt")) << "the menu's BBO depth took the IPO watch's F6";
}

// While the ticket modifies an order from the book, F2 is its own: it asks whether the
// modification is given up, and No keeps it.
TEST_F(DealersDay, F2InTheTicketDuringAModifyAsksToAbortIt) {
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    OpenBookAt(placed);
    ClickBookButton("cmdmodify");
    ASSERT_TRUE(uitest::WaitFor([] { return ActiveName() == QLatin1String("frmEQOrderEntry"); },
                                kAnswerMs));
    hands::Click(Control("frmEQOrderEntry", "edtQty"));
    prompt_.answerMessage(prompt::vbNo);
    hands::Key(Qt::Key_F2);
    EXPECT_TRUE(Told("Abort modification in progress?")) << "F2 went past the ticket";
    EXPECT_EQ(mdlMain::OrderEntryMode(), QStringLiteral("ORDBOOK"));
    EXPECT_TRUE(Showing("frmEQOrderEntry"));
    // Leaving it for the book asks too; Yes ends the modification: the ticket goes, nothing is
    // sent.
    const size_t asked = road_.sim().RequestCount("EQORMORQ");
    prompt_.answerMessage(prompt::vbYes);
    hands::Click(Control<grid::DataGrid>("frmEQOrdBook", "grdThis")->view()->viewport());
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrderEntry"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(mdlMain::OrderEntryMode(), QStringLiteral("DEFAULT"));
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(road_.sim().RequestCount("EQORMORQ"), asked);
    ExpectMenusUsable();
}

// The ticket's Investor Search opens over the ticket with the keyboard.
TEST_F(DealersDay, TheTicketsInvestorSearchOpensOverItWithTheKeyboard) {
    OpenTicketFromWatch(1, true);
    auto* link = Control<QLabel>("frmEQOrderEntry", "lnkInvesSearch");
    ASSERT_NE(link, nullptr);
    // A click on the link's first letters.
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(6, link->height() / 2));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorBrowser"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor([] { return ActiveName() == QLatin1String("frmInvestorBrowser"); },
                                kAnswerMs))
        << ActiveName().toStdString() << " is in front";
    const QMdiArea* area = road_.Main().mdiArea();
    const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
    EXPECT_GT(order.indexOf(Form("frmInvestorBrowser")->subWindow()),
              order.indexOf(Form("frmEQOrderEntry")->subWindow()))
        << "the investor search lies under the ticket";
}

// The spread legs panel is a borderless strip beside the ticket: no caption, let alone the
// window's internal name.
TEST_F(DealersDay, TheSpreadLegsPanelShowsNoInternalName) {
    QString spread;
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        const QString name = QString::fromStdString(i.contractName);
        if (spread.isEmpty() && name.startsWith(QLatin1String("FUTSTK-")) &&
            name.contains(QLatin1String("-SPD"))) {
            spread = name;
        }
    }
    ASSERT_FALSE(spread.isEmpty());
    OpenTicketFromWatch(1, true);
    Control<QLineEdit>("frmEQOrderEntry", "edtSymbol")->setText(spread);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQSpreadEntry"); }, kAnswerMs));
    forms::FormBase* panel = Form("frmEQSpreadEntry");
    ASSERT_NE(panel->subWindow(), nullptr) << "the legs panel is a window of its own";
    EXPECT_TRUE(panel->subWindow()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(panel->subWindow()->windowTitle().contains(QLatin1String("frm")));
}

// Holdings and Investor Details have a close box only: neither the frame's buttons nor a double
// click on the title maximise them over the workspace.
TEST_F(DealersDay, HoldingsAndInvestorDetailsNeitherMinimiseNorMaximise) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStockStatement"); }, kAnswerMs));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniInvestorDetails"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("FrmInvestorDetail"); }, kAnswerMs));
    for (const char* name : {"frmStockStatement", "FrmInvestorDetail"}) {
        SCOPED_TRACE(name);
        QMdiSubWindow* frame = Form(name)->subWindow();
        ASSERT_NE(frame, nullptr);
        const Qt::WindowFlags flags = frame->windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        QTest::mouseDClick(frame, Qt::LeftButton, Qt::NoModifier,
                           QPoint(frame->width() / 3, title / 2));
        uitest::ProcessEventsFor(100);
        EXPECT_FALSE(frame->isMaximized());
    }
    ExpectMenusUsable();
}

}  // namespace
}  // namespace dealersday
