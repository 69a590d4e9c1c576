// The exercise road of the dealer's day: the investor's carried-forward call in the derivative
// position window, its Exercise cell, the exercise window filled from the position, and the
// request pelksim receives and answers.
#include <QTabBar>
#include <QTabWidget>

#include <vector>

#include "DealersDay.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/mdlLineReader.h"
#include "pelk/common/exercise_messages.h"
#include "pelk/gen/investor_books.h"
#include "pelk/sim/book_queries.h"

namespace dealersday {

class ExerciseRoad : public DealersDay {
protected:
    // The demo investor's carried-forward call found in the derivative position window and its
    // Exercise cell clicked: the exercise window opens filled from the position. With
    // `maximised` the position window is maximised first.
    void ExerciseFromThePositionWindow(bool maximised) {
        // The call the demo investor bought on an earlier day and still holds.
        const auto books = pelk::sim::BookQueriesOf(road_.sim());
        ASSERT_NE(books, nullptr);
        const QString investor = QString::fromLatin1(pelk::gen::kCarriedOptionInvestor);
        const pelk::gen::Instrument* call = nullptr;
        int32_t held = 0;
        for (const pelk::gen::BookTrade& t : books->AllTrades()) {
            if (QString::fromStdString(t.client) == investor && t.instrument != nullptr &&
                t.instrument->instrumentClass == "OC") {
                call = t.instrument;
                held += t.side == 0 ? t.quantity : -t.quantity;
            }
        }
        ASSERT_NE(call, nullptr) << "the demo has no carried-forward call";
        ASSERT_GT(held, 0);

        // Trading > Positions Query > Equity Derivative Position, the investor, Refresh.
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mnifnoPosition"))));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFNOTradePosition"); }, kAnswerMs));
        if (maximised) {
            Form("frmFNOTradePosition")->subWindow()->showMaximized();
            // The dealer has been in the docked quick entry meanwhile.
            hands::Click(Control("frmQOrderEntry", "edtSymbol"));
            uitest::ProcessEventsFor(100);
        }
        hands::TypeInto(Control("frmFNOTradePosition", "cmbInvestorID"), investor);
        hands::Key(Qt::Key_Return);
        auto* refresh = Control<QPushButton>("frmFNOTradePosition", "cmdrefresh");
        ASSERT_NE(refresh, nullptr);
        const size_t asked = road_.sim().RequestCount("EQPOSIRQ");
        hands::Click(refresh);
        ASSERT_TRUE(road_.sim().WaitRequests("EQPOSIRQ", asked + 1, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        auto* g = Control<grid::DataGrid>("frmFNOTradePosition", "grdFnoPos");
        ASSERT_NE(g, nullptr);
        const QString contract = QString::fromStdString(call->contractName);
        int row = -1;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                row = -1;
                for (int r = 0; r < g->rowCount() && row < 0; ++r) {
                    const int t = g->tableRow(r);
                    if (g->valueAt(t, QStringLiteral("Symbol")).toString().trimmed() == contract &&
                        !g->valueAt(t, QStringLiteral("Exercise")).toString().trimmed().isEmpty()) {
                        row = r;
                    }
                }
                return row >= 0 && refresh->isEnabled();
            },
            kAnswerMs))
            << contract.toStdString() << " has no exercisable row among:\n"
            << Rows("frmFNOTradePosition", "grdFnoPos").join('\n').toStdString();

        // A click on the row's Exercise cell opens the exercise window filled from the position.
        QTableView* view = g->view();
        const QModelIndex cell =
            view->model()->index(row, g->columnByField(QStringLiteral("Exercise")));
        // The first click brings the window to the front, as the window system does; then the
        // row is scrolled into sight, whole, as with the scroll bar.
        hands::Click(view->viewport());
        ASSERT_TRUE(uitest::WaitFor(
            [] { return forms::FormRegistry::ActiveFormName() == "frmFNOTradePosition"; },
            kAnswerMs));
        view->scrollTo(cell);
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return view->viewport()->rect().contains(view->visualRect(cell)); }, kAnswerMs));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(cell).center());
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmExerciseRequest"); }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString() << "\n"
            << Rows("frmFNOTradePosition", "grdFnoPos").join('\n').toStdString();
        EXPECT_EQ(Text("frmExerciseRequest", "edtContractCode").trimmed(), contract);
        EXPECT_EQ(Text("frmExerciseRequest", "edtInvestorID").trimmed(), investor);
        EXPECT_EQ(Text("frmExerciseRequest", "edtQuantity").trimmed(), QString::number(held));
        held_ = held;
        call_ = call;
        investor_ = investor;
    }
    int32_t held_ = 0;
    const pelk::gen::Instrument* call_ = nullptr;
    QString investor_;
};

// The exercise window, closed before a log-off, shows nothing of the dealer's to the investor
// who logs on next.
TEST_F(ExerciseRoad, ClosedBeforeALogOffTheWindowKeepsNothingForTheNextUser) {
    ExerciseFromThePositionWindow(false);
    ASSERT_FALSE(HasFatalFailure());
    Form("frmExerciseRequest")->Hide();
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0001")));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("miExcercise"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmExerciseRequest"); }, kAnswerMs));
    EXPECT_EQ(Text("frmExerciseRequest", "edtContractCode").trimmed(), QString());
    EXPECT_NE(Text("frmExerciseRequest", "edtInvestorID").trimmed(), investor_);
    EXPECT_EQ(Text("frmExerciseRequest", "edtQuantity").trimmed(), QString());
    ExpectMenusUsable();
}

TEST_F(ExerciseRoad, ACarriedForwardCallIsExercisedFromTheDerivativePositionWindow) {
    ExerciseFromThePositionWindow(false);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t held = held_;
    const pelk::gen::Instrument* call = call_;
    const QString investor = investor_;

    // Exercise: pelksim receives the request for the contract, the investor and the quantity.
    const size_t sent = road_.sim().RequestCount("EXRTXNRQ");
    hands::Click(Control("frmExerciseRequest", "cmdExercise"));
    ASSERT_TRUE(road_.sim().WaitRequests("EXRTXNRQ", sent + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    const std::vector<uint8_t> body = road_.sim().LastRequestBody("EXRTXNRQ");
    pelk::common::TExerciseDesk request;
    int offset = 0;
    ASSERT_GE(request.Unpack(body, &offset), 0);
    EXPECT_EQ(QString::fromStdString(std::string(request.GetClientID())).trimmed(), investor);
    EXPECT_EQ(QString::fromStdString(std::string(request.GetSymbol())).trimmed(),
              QString::number(call->token));
    EXPECT_EQ(request.GetExrDontExrQty(), held);
    EXPECT_EQ(request.GetExrType(), 0);
    // The answer reaches the dealer, and the window takes the next request.
    EXPECT_TRUE(uitest::WaitFor([&] { return Told("Exercise is Sucessfull"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(Control("frmExerciseRequest", "cmdExercise")->isEnabled());
    ExpectMenusUsable();
}

// EX in a maximised position window opens the exercise window at its own size inside the
// workspace, framed, in front of the position window. That one is shown normal behind it: kept
// maximised, it would keep the main window's caption and the frame buttons of the menu bar
// while the dealer works in the exercise window.
TEST_F(ExerciseRoad, ExerciseOpensAtItsOwnSizeFromAMaximisedPositionWindow) {
    ExerciseFromThePositionWindow(true);
    ASSERT_FALSE(HasFatalFailure());
    uitest::ProcessEventsFor(100);
    const QMdiSubWindow* exercise = Form("frmExerciseRequest")->subWindow();
    ASSERT_NE(exercise, nullptr);
    EXPECT_FALSE(exercise->isMaximized()) << "the exercise window opened maximised";
    EXPECT_FALSE(exercise->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QMdiSubWindow* position = Form("frmFNOTradePosition")->subWindow();
    EXPECT_FALSE(position->isMaximized());
    EXPECT_FALSE(road_.Main().windowTitle().contains(position->windowTitle()))
        << road_.Main().windowTitle().toStdString();
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    EXPECT_TRUE(room.contains(exercise->geometry()))
        << exercise->x() << "," << exercise->y() << " " << exercise->width() << "x"
        << exercise->height();
    EXPECT_EQ(forms::FormRegistry::ActiveFormName(), QStringLiteral("frmExerciseRequest"));
}

// The dealer opens the exercise window from its key and types the investor at once: it lands in
// the order tab's box, at the first opening and again after the window was closed.
TEST_F(ExerciseRoad, TheInvestorTypedAtOpeningLandsInTheOrderTabsBox) {
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        hands::Key(Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmExerciseRequest"); }, kAnswerMs));
        uitest::ProcessEventsFor(100);
        QWidget* focused = hands::Focused();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, QStringLiteral("INV0001"));
        EXPECT_EQ(Text("frmExerciseRequest", "edtOrdClientID"), QStringLiteral("INV0001"))
            << "the investor went to " << focused->objectName().toStdString();
        hands::Key(Qt::Key_F4, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmExerciseRequest"); }, kAnswerMs));
    }
    ExpectMenusUsable();
}

// Enter in a tab's investor box moves to its Refresh and shows the investor's name whole beside
// the box, the window still inside the workspace; the next Enter asks pelksim for the investor's
// exercise orders, or his assignments.
TEST_F(ExerciseRoad, EnterInATabsInvestorBoxGoesToItsRefresh) {
    const QString investor = QStringLiteral("INV0002");
    const QString name = mdlLineReader::GetInvestorName(investor);
    ASSERT_FALSE(name.trimmed().isEmpty());
    hands::Key(Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmExerciseRequest"); }, kAnswerMs));
    auto* tabs = Control<QTabWidget>("frmExerciseRequest", "GrdExOrd");
    ASSERT_NE(tabs, nullptr);
    const struct {
        int tab;
        const char* box;
        const char* refresh;
        std::vector<const char*> nameLabels;
        const char* query;
    } cases[] = {
        {1, "edtOrdClientID", "cmdOrdRefresh", {"lblname", "lbltxtname"}, "EXRQRYRQ"},
        {2, "edtAssClientID", "cmdAssRefresh", {"lblnam"}, "EXRASQRQ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                          tabs->tabBar()->tabRect(c.tab).center());
        ASSERT_EQ(tabs->currentIndex(), c.tab);
        hands::TypeInto(Control("frmExerciseRequest", c.box), investor);
        hands::Key(Qt::Key_Return);
        auto* refresh = Control<QPushButton>("frmExerciseRequest", c.refresh);
        ASSERT_TRUE(uitest::WaitFor([&] { return refresh->hasFocus(); }, kAnswerMs))
            << "Enter left the keyboard in "
            << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
        for (const char* labelName : c.nameLabels) {
            const auto* label = Control<QLabel>("frmExerciseRequest", labelName);
            ASSERT_NE(label, nullptr) << labelName;
            EXPECT_TRUE(label->isVisible()) << labelName;
            EXPECT_EQ(label->text(), name) << labelName;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(name), label->contentsRect().width())
                << labelName << " cuts the name";
        }
        const QRect room = forms::FormRegistry::MdiArea()->viewport()->rect();
        EXPECT_TRUE(room.contains(Form("frmExerciseRequest")->container()->geometry()))
            << "past the workspace's edge";
        const size_t asked = road_.sim().RequestCount(c.query);
        hands::Key(Qt::Key_Return);
        EXPECT_TRUE(road_.sim().WaitRequests(c.query, asked + 1, kAnswerMs));
        ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
    }
    ExpectMenusUsable();
}

// A modify of the investor's exercise order begun from the order tab, then another investor
// typed into the tab's box and taken from its list by a click on the menu bar: neither the
// order's row nor its modify stands for him, and nothing goes out for him.
TEST_F(ExerciseRoad, AModifyOfOneInvestorsOrderNeverGoesOutForTheNextInTheBox) {
    ExerciseFromThePositionWindow(false);
    ASSERT_FALSE(HasFatalFailure());
    const size_t exercised = road_.sim().RequestCount("EXRTXNRQ");
    hands::Click(Control("frmExerciseRequest", "cmdExercise"));
    ASSERT_TRUE(road_.sim().WaitRequests("EXRTXNRQ", exercised + 1, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("Exercise is Sucessfull"); }, kAnswerMs));

    // The order tab, the investor's orders of the day, his acknowledged one picked, Modify.
    auto* tabs = Control<QTabWidget>("frmExerciseRequest", "GrdExOrd");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      tabs->tabBar()->tabRect(1).center());
    auto* box = Control<QLineEdit>("frmExerciseRequest", "edtOrdClientID");
    hands::TypeInto(box, investor_);
    auto* refresh = Control<QPushButton>("frmExerciseRequest", "cmdOrdRefresh");
    hands::Click(refresh);
    auto* g = Control<grid::DataGrid>("frmExerciseRequest", "Grdord");
    int row = -1;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (int r = 0; r < g->rowCount() && row < 0; ++r) {
                if (g->valueAt(g->tableRow(r), QStringLiteral("OrdStatus")).toString().trimmed() ==
                    QLatin1String("Acknowledged")) {
                    row = r;
                }
            }
            return refresh->isEnabled() && row >= 0;
        },
        kAnswerMs))
        << Rows("frmExerciseRequest", "Grdord").join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(ClickCell(*g, row, "OrdStatus"));
    auto* modify = Control<QPushButton>("frmExerciseRequest", "cmdModify");
    ASSERT_TRUE(modify->isEnabled());
    hands::Click(modify);
    auto* exercise = Control<QPushButton>("frmExerciseRequest", "cmdExercise");
    ASSERT_TRUE(exercise->isVisible());

    hands::TypeInto(box, QStringLiteral("INV001"));
    ASSERT_NO_FATAL_FAILURE(ReachForTheMenuBar());
    const QString other = box->text().trimmed();
    ASSERT_NE(other, investor_);
    const size_t asked = road_.sim().RequestCount("EXRTXNRQ");
    if (exercise->isVisible() && exercise->isEnabled()) {
        hands::Click(exercise);
    }
    EXPECT_FALSE(road_.sim().WaitRequests("EXRTXNRQ", asked + 1, 1500))
        << "a modify of " << investor_.toStdString() << "'s order went out for "
        << other.toStdString();
    EXPECT_EQ(g->rowCount(), 0) << Rows("frmExerciseRequest", "Grdord").join('\n').toStdString();
    ExpectMenusUsable();
}

}  // namespace dealersday
