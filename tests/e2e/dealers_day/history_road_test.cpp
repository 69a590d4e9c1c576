// The dealer's day around an order's history: a modify from the order book is an event of its
// own in the history, with the quantity and price it set.
#include <QToolBar>

#include "DealersDay.h"
#include "testsupport/Desktop.h"
#include "widgets/print/PrintPreview.h"

namespace dealersday {

TEST_F(DealersDay, AModifyFromTheBookShowsAsItsOwnRowInTheOrdersHistory) {
    const DayOrderRecord placed = PlaceRestingBuy(3, 5);
    ASSERT_FALSE(placed.orderNo.empty());
    const pelk::gen::Instrument& i = *placed.instrument;
    const QString lower = Price(placed.price - i.tickSize1e4);

    // The modify: quantity 7 at a tick lower, from the book's Modify button.
    OpenBookAt(placed);
    ClickBookButton("cmdmodify");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs))
        << "no ticket for the modify; " << prompt_.messageTexts().join('|').toStdString();
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("7"));
    hands::TypeInto(Control("frmEQOrderEntry", "edtprice"), lower);
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("EQORMORQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            const std::vector<DayOrderRecord> now = Received();
            return !now.empty() && now[0].quantity == 7;
        },
        kAnswerMs));
    if (Showing("frmEQOrderEntry")) {
        CloseTicket();
    }

    // Its history from the book: the entry, then the modification with what it set.
    OpenBookAt(placed);
    QStringList rows;
    prompt_.onModal([&](forms::FormBase& history) {
        if (history.name() != QLatin1String("frmOrderTrail")) {
            return;
        }
        uitest::WaitFor(
            [&] {
                rows = Rows("frmOrderTrail", "grdHist");
                rows.removeAll(QString());
                return rows.size() >= 3;  // the heading and two events
            },
            kAnswerMs);
        // Print: the preview opens over the modal history with the keyboard, and its Close
        // gives the history back.
        auto* print = Control<QPushButton>("frmOrderTrail", "cmdprint");
        ASSERT_TRUE(print != nullptr && print->isEnabled());
        hands::Click(print);
        const std::vector<print::PrintPreviewFrame*> previews = print::OpenPreviews();
        ASSERT_EQ(previews.size(), 1U);
        QWidget* preview = previews.front()->container();
        ASSERT_TRUE(uitest::WaitFor([&] { return preview->isActiveWindow(); }, kAnswerMs))
            << "the preview did not take the keyboard";
        EXPECT_TRUE(preview->isWindow());
        EXPECT_EQ(preview->parentWidget(), history.widget()) << "the preview is not the history's";
        // Whole inside the workspace's room where it fits there, else from the room's top
        // down; never over the menus and bars above the workspace.
        const QRect inner = forms::FormRegistry::WorkspaceRoom();
        const QRect room(road_.Main().mdiArea()->viewport()->mapToGlobal(inner.topLeft()),
                         inner.size());
        const auto placed = [&] {
            const QRect at = preview->frameGeometry();
            const bool fits = at.width() <= room.width() && at.height() <= room.height();
            return at.top() >= room.top() && (!fits || room.contains(at));
        };
        const auto show = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .toStdString();
        };
        EXPECT_TRUE(uitest::WaitFor(placed, kAnswerMs))
            << show(preview->frameGeometry()) << " in the room " << show(room);
        if (uitest::UnderWindowManager()) {
            const std::vector<unsigned long> stack = uitest::Stacking();
            EXPECT_GT(uitest::StackingLevel(stack, *preview),
                      uitest::StackingLevel(stack, *history.widget()))
                << "the preview lies under the history";
        }
        if (uitest::UnderWindowManager()) {
            // Clicks in the blocked main window's tool bar leave the keyboard with the preview,
            // the top of the modal chain, on the desktop as in the program.
            const std::string previewId = std::to_string(preview->winId());
            QWidget* bar = road_.Main().MenuTB();
            const QPoint at = bar->mapToGlobal(QPoint(bar->width() * 3 / 4, bar->height() / 2));
            for (int click = 0; click < 4; ++click) {
                uitest::XOutput("xdotool mousemove " + std::to_string(at.x() + click * 7) + " " +
                                std::to_string(at.y()) + " click 1");
                uitest::ProcessEventsFor(300);
                EXPECT_TRUE(preview->isActiveWindow())
                    << "click " << click << ": the keyboard went to "
                    << (QApplication::activeWindow() != nullptr
                            ? QApplication::activeWindow()->objectName().toStdString()
                            : std::string("no window"));
                EXPECT_TRUE(uitest::WaitFor(
                    [&] {
                        return uitest::XOutput("xdotool getwindowfocus").rfind(previewId, 0) == 0;
                    },
                    kAnswerMs))
                    << "click " << click << ": the desktop gave the keyboard to "
                    << uitest::XOutput("xdotool getwindowfocus getwindowname");
            }
        }
        auto* close = preview->findChild<QToolBar*>()->actions().last();
        close->trigger();
        ASSERT_TRUE(uitest::WaitFor([] { return print::OpenPreviews().empty(); }, kAnswerMs));
        EXPECT_TRUE(uitest::WaitFor([&] { return history.widget()->isActiveWindow(); }, kAnswerMs))
            << "the history did not take the keyboard back";
        if (uitest::UnderWindowManager()) {
            // The desktop's keyboard, not only the program's idea of it.
            const std::string id = std::to_string(history.widget()->winId());
            EXPECT_TRUE(uitest::WaitFor(
                [&] { return uitest::XOutput("xdotool getwindowfocus").rfind(id, 0) == 0; },
                kAnswerMs))
                << "the desktop gave the keyboard to "
                << uitest::XOutput("xdotool getwindowfocus getwindowname");
        }
        // Printed again, Escape closes the preview only: the history stays with the keyboard.
        hands::Click(print);
        ASSERT_EQ(print::OpenPreviews().size(), 1U);
        QWidget* again = print::OpenPreviews().front()->container();
        ASSERT_TRUE(uitest::WaitFor([&] { return again->isActiveWindow(); }, kAnswerMs));
        hands::Key(Qt::Key_Escape);
        EXPECT_TRUE(uitest::WaitFor([] { return print::OpenPreviews().empty(); }, kAnswerMs))
            << "Escape left the preview open";
        EXPECT_TRUE(history.Visible()) << "Escape in the preview closed the history";
        EXPECT_TRUE(uitest::WaitFor([&] { return history.widget()->isActiveWindow(); }, kAnswerMs))
            << "the history did not take the keyboard back";
        for (print::PrintPreviewFrame* left : print::OpenPreviews()) {
            left->container()->close();
        }
        QWidget* grid = Control("frmOrderTrail", "grdHist");
        uitest::WaitFor(
            [&] {
                hands::KeyTo(grid, Qt::Key_Escape);
                return !history.Visible();
            },
            kAnswerMs);
    });
    prompt_.setPrinterAvailable(true);
    const size_t asked = road_.sim().RequestCount("ORDHISRQ");
    ClickBookButton("cmdordhist");
    ASSERT_TRUE(road_.sim().WaitRequests("ORDHISRQ", asked + 1, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmOrderTrail"); }, kAnswerMs));
    ASSERT_GE(rows.size(), 3) << rows.join('\n').toStdString();
    const QStringList head = rows.front().split(QLatin1Char('\t'));
    const auto cell = [&](int row, const char* column) {
        const QStringList cells = rows[row].split(QLatin1Char('\t'));
        const auto c = head.indexOf(QString::fromLatin1(column));
        return c >= 0 && c < cells.size() ? cells[c].trimmed() : QString();
    };
    EXPECT_EQ(cell(1, "Order Event"), QStringLiteral("OrderEntry"))
        << rows.join('\n').toStdString();
    EXPECT_EQ(cell(1, "Tot.Qty"), QStringLiteral("5"));
    EXPECT_EQ(cell(2, "Order Event"), QStringLiteral("ModificationReq"));
    EXPECT_EQ(cell(2, "Tot.Qty"), QStringLiteral("7"));
    EXPECT_EQ(cell(2, "Price").toDouble(), lower.toDouble()) << cell(2, "Price").toStdString();
    // The book takes the next command.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ExpectMenusUsable();
}

}  // namespace dealersday
