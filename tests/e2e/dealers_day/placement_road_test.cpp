// Where the docked windows stand when the dealer logs on again: the quick entry above the
// message window, and that as wide as the main window, exactly as at the first log-on.

#include <QObject>
#include <QToolBar>

#include "DealersDay.h"
#include "core/forms/Geometry.h"

namespace {

using namespace dealersday;

// Every place a window is shown at while it is watched, in screen terms.
class PlaceWatch : public QObject {
public:
    explicit PlaceWatch(QWidget* window) : window_(window) { window_->installEventFilter(this); }
    ~PlaceWatch() override {
        if (window_ != nullptr) {
            window_->removeEventFilter(this);
        }
    }
    PlaceWatch(const PlaceWatch&) = delete;
    PlaceWatch& operator=(const PlaceWatch&) = delete;
    const std::vector<QRect>& shownAt() const { return shownAt_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && window_->isVisible() &&
            (event->type() == QEvent::Show || event->type() == QEvent::Move ||
             event->type() == QEvent::Resize)) {
            shownAt_.push_back(window_->frameGeometry());
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::vector<QRect> shownAt_;
};

// A window of its own with its frame; a window inside the main window as it lies there.
QRect OnScreen(const QWidget* w) {
    return w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

TEST_F(DealersDay, AfterLoggingOnAgainTheQuickEntryAndMessagesDockWhereTheyDidAtTheFirst) {
    forms::FormBase* quick = Form("frmQOrderEntry");
    forms::FormBase* messages = Form("frmMessageWindow");
    ASSERT_NE(quick, nullptr);
    ASSERT_NE(messages, nullptr);
    ASSERT_TRUE(
        uitest::WaitFor([&] { return quick->Visible() && messages->Visible(); }, kAnswerMs));
    uitest::ProcessEventsFor(300);
    frmMainRix& main = road_.Main();
    const QRect quickFirst = OnScreen(quick->container());
    const QRect messagesFirst = OnScreen(messages->container());
    const QRect workspace = OnScreen(main.mdiArea());
    // The message window spans the workspace and ends at its foot, the quick entry sits on it.
    EXPECT_EQ(messagesFirst.width(), workspace.width());
    EXPECT_EQ(messagesFirst.bottom(), workspace.bottom());
    EXPECT_EQ(quickFirst.bottom() + 1, messagesFirst.top());

    PlaceWatch quickPlaces(quick->container());
    PlaceWatch messagePlaces(messages->container());
    LogOffAndOn();
    ASSERT_TRUE(
        uitest::WaitFor([&] { return quick->Visible() && messages->Visible(); }, kAnswerMs));
    uitest::ProcessEventsFor(300);

    EXPECT_EQ(OnScreen(quick->container()), quickFirst);
    EXPECT_EQ(OnScreen(messages->container()), messagesFirst);
    EXPECT_EQ(OnScreen(main.mdiArea()), workspace);
    // Nowhere on the way did the quick entry cover the toolbar, or the messages the workspace.
    const QRect toolBar = OnScreen(main.MenuTB());
    for (const QRect& at : quickPlaces.shownAt()) {
        EXPECT_FALSE(at.intersects(toolBar))
            << "the quick entry was shown at " << at.x() << "," << at.y() << " over the toolbar";
    }
    for (const QRect& at : messagePlaces.shownAt()) {
        EXPECT_LE(at.height(), messagesFirst.height() + 1)
            << "the message window was shown " << at.height() << " px high";
    }
    ExpectMenusUsable();
}

// The quick entry starts every session alike: the grey placeholders in its symbol and investor
// boxes and its order button off until an order is typed, after a log-off as at the first.
TEST_F(DealersDay, EveryLogOnStartsTheQuickEntryWithItsPlaceholders) {
    const auto state = [] {
        const auto* order = Control("frmQOrderEntry", "cmd_Order");
        return Text("frmQOrderEntry", "edtSymbol") + QLatin1Char('|') +
               Text("frmQOrderEntry", "edtInvestorid") + QLatin1Char('|') +
               (order != nullptr && order->isEnabled() ? QStringLiteral("enabled")
                                                       : QStringLiteral("disabled"));
    };
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmQOrderEntry"); }, kAnswerMs));
    uitest::ProcessEventsFor(300);
    const QString first = state();
    EXPECT_TRUE(first.startsWith(QLatin1String("SYMBOL|INVESTOR ID|"))) << first.toStdString();
    // An order typed in it, then a log-off and a log-on.
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), QStringLiteral("A"));
    hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"), QStringLiteral("INV0001"));
    LogOffAndOn();
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmQOrderEntry"); }, kAnswerMs));
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(state(), first);
}

}  // namespace

namespace {

using namespace dealersday;

// Instrument Search, opened from the watch with F4, stands at the workspace's left as high as
// the watch is tall, at every opening, not centred over the watch.
TEST_F(DealersDay, InstrumentSearchOpensAtTheLeftAsHighAsTheWatchIsTall) {
    const QRect room = forms::FormRegistry::WorkspaceRoomOnScreen();
    const int wantedTop = forms::Twips::toPx(std::max(0, Watch().Height() - 25));
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        QRect at;
        prompt_.onModal([&](forms::FormBase& search) {
            EXPECT_EQ(search.name(), QLatin1String("frmInstruAddition"));
            at = search.widget()->frameGeometry();
            hands::Key(Qt::Key_Escape);
        });
        ClickWatchRow(1);
        hands::Key(Qt::Key_F4);
        ASSERT_FALSE(at.isNull()) << "Instrument Search did not open";
        EXPECT_TRUE(room.contains(at))
            << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        EXPECT_LE(at.left(), room.left() + forms::Twips::toPx(100));
        EXPECT_LE(std::abs(at.top() - std::max(room.top(), wantedTop)), 2) << at.top();
    }
    ExpectMenusUsable();
}

}  // namespace
