// The investor ID box of both kinds, over a small investor master.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <memory>

#include "books/InvestorIdBox.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/LookAheadList.h"

namespace {

using books::InvestorIdBox;
using books::InvestorIdBoxOptions;
using Kind = InvestorIdBoxOptions::Kind;

// The master in its file order; slot 3 is empty.
const std::vector<QString> kIds = {"AB1", "ab2", "AC3", "", "ABC10", "AB"};
// AB1 and AC3 are the IDs with a name and a flag here; ab2, ABC10 and AB are in the master but
// look up as empty.
const std::map<QString, std::pair<QString, QString>> kNames = {{"AB1", {"First Investor", "Y"}},
                                                               {"AC3", {"Third Investor", "N"}}};

// The switches a test may flip. The source's callbacks read them at call time, so a change also
// reaches a box that is already built.
struct Fake {
    bool loaded = true;
    bool investorUser = false;
};

// The callbacks hold the shared pointer by value, so the fake lives as long as any copy of the
// source does. The ID and name callbacks capture nothing, since they read the constants above.
books::InvestorSource SourceOf(const std::shared_ptr<Fake>& fake) {
    books::InvestorSource s;
    s.masterLoaded = [fake] { return fake->loaded; };
    s.ids = [] { return kIds; };
    s.name = [](const QString& id) {
        const auto it = kNames.find(id);
        // An unknown ID gives an empty string, not an error; the ZZ9 step below depends on this.
        // The map lookup is case-sensitive, so "ab1" would not find AB1.
        return it == kNames.end() ? QString() : it->second.first;
    };
    s.flag = [](const QString& id) {
        const auto it = kNames.find(id);
        return it == kNames.end() ? QString() : it->second.second;
    };
    s.investorUser = [fake] { return fake->investorUser; };
    s.ownId = [] { return QStringLiteral("AB1"); };
    return s;
}

// Nothing is built until a test calls Make, so the test can first choose the options and set the
// fake's flags. The widget pointers are null before that call.
class InvestorIdBoxTest : public ::testing::Test {
protected:
    // May be called again within one test: assigning window_ destroys the previous window with its
    // children, and the raw pointers are then set to the new widgets. Don't keep an old box
    // pointer across a call.
    void Make(InvestorIdBoxOptions options = {}) {
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        box_ = new InvestorIdBox(window_.get(), options, SourceOf(fake_));
        refresh_ = new QPushButton(QStringLiteral("Refresh"), window_.get());
        caption_ = new QLabel(window_.get());
        name_ = new QLabel(window_.get());
        layout->addWidget(box_);
        layout->addWidget(refresh_);
        layout->addWidget(caption_);
        layout->addWidget(name_);
        box_->setFocusTarget(refresh_);
        box_->setNameLabels(caption_, name_);
        window_->show();
        // Keyboard focus is given to widgets of the active window, so the window is shown and
        // activated before the box asks for the focus. Handling the pending events then lets the
        // tests start from a settled state.
        QApplication::setActiveWindow(window_.get());
        box_->setFocus();
        QApplication::processEvents();
    }

    // The list counts its entries from 1, hence the loop bounds. The order is kept, so a
    // comparison checks the sorting as well as the content.
    QStringList Items() const {
        QStringList out;
        for (int i = 1; i <= box_->list().ListCount(); ++i) {
            out << box_->list().ItemText(i);
        }
        return out;
    }

    std::shared_ptr<Fake> fake_ = std::make_shared<Fake>();
    std::unique_ptr<QWidget> window_;
    // These four belong to window_ through Qt's parent link and must not be deleted here.
    InvestorIdBox* box_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* name_ = nullptr;
};

TEST_F(InvestorIdBoxTest, TheFilteredListHoldsThePrefixMatchesInMasterOrder) {
    Make();
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        {"ab", {"AB1", "ab2", "ABC10", "AB"}},              // case ignored on both sides
        {"   ", {"AB1", "ab2", "AC3", "", "ABC10", "AB"}},  // blanks match every slot
        {" AB", {}},                                        // leading blanks match nothing
        {"AB  ", {"AB1", "ab2", "ABC10", "AB"}},            // trailing blanks are ignored
        {"AC", {"AC3"}},                                    // one match still drops the list
        {"Z", {}},
    };
    // The cases share one box and run in order, so each also checks the change from the one
    // before: " AB" has to close the list that the blanks opened, and "Z" the one that "AC"
    // opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The text is set from code, with no key press, and the list is still expected to follow
        // it.
        box_->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(Items(), c.items);
        EXPECT_EQ(box_->list().isVisible(), !c.items.isEmpty());
        if (!c.items.isEmpty()) {
            EXPECT_EQ(box_->list().SelectedItem(), 1);
            EXPECT_TRUE(box_->picked());
        }
    }
    // Empty text differs from blanks: "   " lists all six slots, while no text at all closes the
    // list and clears the pick.
    box_->setText(QString());
    EXPECT_FALSE(box_->list().isVisible());
    EXPECT_FALSE(box_->picked());
}

TEST_F(InvestorIdBoxTest, TypingUpperCasesAndEnterTakesTheFirstMatchAndShowsTheName) {
    Make();
    QTest::keyClicks(box_, "ab");
    EXPECT_EQ(box_->text(), QStringLiteral("AB"));
    QTest::keyClick(box_, Qt::Key_Return);
    // The master also holds AB itself, an exact match, but in its last slot. Enter takes the first
    // match in master order, which is AB1.
    EXPECT_EQ(box_->text(), QStringLiteral("AB1"));
    EXPECT_FALSE(box_->list().isVisible());
    EXPECT_TRUE(refresh_->hasFocus());
    EXPECT_EQ(name_->text(), QStringLiteral("First Investor"));
    // AB1 carries the flag "Y" and is shown in yellow.
    EXPECT_EQ(name_->palette().color(QPalette::WindowText), QColor(255, 255, 0));

    // An ID the master does not hold shows an empty name in green.
    box_->setFocus();
    box_->setText(QStringLiteral("ZZ9"));
    // ZZ9 matches nothing, so no list is open and there is no entry to take. Moving the focus away
    // is what brings the name label up to date.
    refresh_->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(name_->text().isEmpty());
    EXPECT_EQ(name_->palette().color(QPalette::WindowText), QColor(0, 255, 0));
}

TEST_F(InvestorIdBoxTest, DownMovesIntoTheListWithoutTakingAndLeavingTakesThePick) {
    Make();
    QTest::keyClick(box_, Qt::Key_Down);  // hidden list: nothing
    EXPECT_TRUE(box_->hasFocus());
    QTest::keyClicks(box_, "ac");
    QTest::keyClick(box_, Qt::Key_Down);
    EXPECT_TRUE(box_->list().hasFocus());
    EXPECT_EQ(box_->text(), QStringLiteral("AC"));  // nothing taken yet
    // Called directly here, it both copies the selected entry, AC3, into the box and passes the
    // focus to the target.
    box_->TakeFromList();
    EXPECT_EQ(box_->text(), QStringLiteral("AC3"));
    EXPECT_TRUE(refresh_->hasFocus());

    // Leaving the box while the list shows takes its selected entry.
    box_->setFocus();
    // ABC10 is the one ID that starts with ABC, so leaving the box completes the text to it.
    box_->setText(QStringLiteral("ABC"));
    refresh_->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box_->text(), QStringLiteral("ABC10"));
}

// A click on an entry takes that entry, not the first one the typing selected: in a workspace
// window the press gives the keyboard to the window's frame first, before the list selects the
// entry under it.
TEST(InvestorIdBoxInWorkspace, AClickOnAnEntryTakesThatEntry) {
    using Leave = InvestorIdBoxOptions::Leave;
    // A click has to give the same result under both leaving rules, although one takes the pick on
    // leaving and the other keeps the typed text.
    for (const Leave leave : {Leave::Pick, Leave::TypedToTarget}) {
        for (const bool twice : {false, true}) {
            SCOPED_TRACE(std::string(leave == Leave::Pick ? "pick" : "typed to target") +
                         (twice ? ", double click" : ", click, then a click elsewhere"));
            QMdiArea area;
            area.resize(800, 600);
            auto* page = new QWidget;
            auto* layout = new QVBoxLayout(page);
            InvestorIdBoxOptions o;
            o.leave = leave;
            auto fake = std::make_shared<Fake>();
            auto* box = new InvestorIdBox(page, o, SourceOf(fake));
            auto* refresh = new QPushButton(QStringLiteral("Refresh"), page);
            layout->addWidget(box);
            layout->addWidget(refresh);
            layout->addStretch();
            box->setFocusTarget(refresh);
            // The sub-window takes ownership of the page, and the area on the stack owns the
            // sub-window, so each round starts with fresh widgets.
            QMdiSubWindow* window = area.addSubWindow(page);
            window->resize(400, 300);
            area.show();
            QApplication::setActiveWindow(&area);
            area.setActiveSubWindow(window);
            box->setFocus();
            QTest::keyClicks(box, "ab");
            widgets::LookAheadList& list = box->list();
            ASSERT_TRUE(list.isVisible());
            ASSERT_GE(list.ListCount(), 2);
            // ItemText counts from 1 and model rows from 0, so entry 2 and row 1 are the same one.
            // For "ab" that is ab2, while typing had selected AB1.
            const QString second = list.ItemText(2);
            const QPoint at = list.visualRect(list.model()->index(1, 0)).center();
            if (twice) {
                // The double click must take the entry by itself, so the focus is not moved by
                // hand in this branch. The press goes to the viewport because visualRect gives
                // viewport coordinates.
                QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
            } else {
                QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
                refresh->setFocus(Qt::MouseFocusReason);
            }
            QApplication::processEvents();
            EXPECT_EQ(box->text(), second);
            EXPECT_FALSE(list.isVisible());
        }
    }
}

TEST_F(InvestorIdBoxTest, SortedListsAndTheFullListKind) {
    InvestorIdBoxOptions sorted;
    sorted.sortedList = true;
    Make(sorted);
    box_->setText(QStringLiteral("ab"));
    // The sort is case-sensitive: capitals come before small letters, so ab2 is last. Ignoring
    // case would put it before ABC10. The extra parentheses keep the commas in the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(Items(), (QStringList{"AB", "AB1", "ABC10", "ab2"}));

    InvestorIdBoxOptions full;
    full.kind = Kind::FullList;
    Make(full);
    box_->setText(QStringLiteral("ac"));
    EXPECT_EQ(box_->list().ListCount(), 5);  // every ID once, the blank slot left out
    // The full list is not narrowed by the text; typing moves the selection to the match instead.
    // The entry is checked by its text, so its position in the list does not matter.
    EXPECT_EQ(box_->list().ItemText(box_->list().SelectedItem()), QStringLiteral("AC3"));
    // Without a match even the full list closes.
    box_->setText(QStringLiteral("Q"));
    EXPECT_FALSE(box_->list().isVisible());
}

TEST_F(InvestorIdBoxTest, AnInvestorUserHasHisOwnIdLockedAndWithoutAMasterNoListShows) {
    fake_->investorUser = true;
    Make();
    // The user type takes effect through this call, so the flag has to be set before it.
    box_->ApplyUserType();
    EXPECT_EQ(box_->text(), QStringLiteral("AB1"));
    EXPECT_FALSE(box_->isEnabled());
    // AB1 matches an entry of the master, yet filling it in from code must not open the list.
    EXPECT_FALSE(box_->list().isVisible());

    fake_->investorUser = false;
    // The ID callback still returns the whole master, so the hidden list below comes from the
    // loaded flag and not from a lack of matches.
    fake_->loaded = false;
    Make();
    box_->ApplyUserType();
    EXPECT_TRUE(box_->isEnabled());
    QTest::keyClicks(box_, "ab");
    EXPECT_FALSE(box_->list().isVisible());
    // With no list there is nothing to take: Enter keeps the typed text and still moves on to the
    // target.
    QTest::keyClick(box_, Qt::Key_Return);
    EXPECT_EQ(box_->text(), QStringLiteral("AB"));
    EXPECT_TRUE(refresh_->hasFocus());
}

}  // namespace

namespace {

// The account windows' leaving and Enter rules.
TEST_F(InvestorIdBoxTest, TheStatementsTabGoesToRefreshAfterTypingAndTakesNothing) {
    InvestorIdBoxOptions o;
    o.selectFirstMatch = false;
    o.leave = InvestorIdBoxOptions::Leave::TabAfterTyping;
    o.targetFocusHidesList = true;
    o.targetLeaveEndsPick = true;
    Make(o);
    auto* other = new QPushButton(QStringLiteral("Other"), window_.get());
    window_->layout()->addWidget(other);
    // Other comes directly after the box in the tab order, so a plain Tab would end there. Finding
    // the focus on Refresh shows that the leaving rule redirected it.
    QWidget::setTabOrder(box_, other);
    QTest::keyClicks(box_, "AB");
    ASSERT_TRUE(box_->list().isVisible());
    QTest::keyClick(box_, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), refresh_) << "Tab after typing ends on Refresh";
    EXPECT_EQ(box_->text(), QStringLiteral("AB")) << "nothing is taken";
    EXPECT_FALSE(box_->list().isVisible()) << "Refresh getting the focus closes the list";
    // Enter after Down takes the first match, which Down selected; Refresh losing the focus
    // ends the pick.
    box_->setFocus();
    box_->setText(QStringLiteral("AC"));
    QTest::keyClick(box_, Qt::Key_Down);
    QTest::keyClick(&box_->list(), Qt::Key_Return);
    EXPECT_EQ(box_->text(), QStringLiteral("AC3"));
    // The pick outlasts the taking of the entry and lasts while Refresh has the focus.
    EXPECT_TRUE(box_->picked());
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(box_->picked());
}

TEST_F(InvestorIdBoxTest, TheCashTransferKeepsTheTypedIdOnEnterAndLeavesForRefresh) {
    InvestorIdBoxOptions o;
    o.maxLength = 12;
    o.selectFirstMatch = false;
    o.leave = InvestorIdBoxOptions::Leave::TypedToTarget;
    o.enterTakesSelection = false;
    o.takeBlankEntry = false;
    Make(o);
    QTest::keyClicks(box_, "AB");
    // An entry is selected by hand because selectFirstMatch is off. Otherwise Enter would have
    // nothing to take and the check below would prove little.
    box_->list().Select(1);
    QTest::keyClick(box_, Qt::Key_Return);
    EXPECT_EQ(box_->text(), QStringLiteral("AB")) << "Enter never takes the list's entry";
    EXPECT_EQ(QApplication::focusWidget(), refresh_);
    // Leaving after typing closes the list and goes to Refresh, with no pick.
    box_->setFocus();
    // The key is added to the AB already there, giving AB1, which has a match and so opens the
    // list again.
    QTest::keyClicks(box_, "1");
    ASSERT_TRUE(box_->list().isVisible());
    auto* other = new QPushButton(QStringLiteral("Other"), window_.get());
    window_->layout()->addWidget(other);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(box_->list().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), refresh_);
    EXPECT_FALSE(box_->picked());
    // A blank entry of the master is never taken.
    box_->setFocus();
    box_->setText(QStringLiteral("   "));
    // Three blanks list all six slots in master order, so entry 4, counted from 1, is the empty
    // slot 3.
    box_->list().Select(4);
    box_->TakeFromList();
    EXPECT_EQ(box_->text(), QStringLiteral("   "));
    // Down, then Enter in the list, takes the first match rather than the typed prefix.
    box_->setText(QString());
    QTest::keyClicks(box_, "AB");
    ASSERT_TRUE(box_->list().isVisible());
    QTest::keyClick(box_, Qt::Key_Down);
    // This Enter goes to the list, not the box. Turning enterTakesSelection off stops the box's
    // Enter from taking an entry, but not the list's.
    QTest::keyClick(&box_->list(), Qt::Key_Return);
    EXPECT_EQ(box_->text(), QStringLiteral("AB1"));
}

}  // namespace

// The position windows' box: leaving it with a pick takes Refresh, but not when the workspace
// hands the keyboard to another window (a tool bar button's), which stays in front.
TEST(InvestorIdBoxInWorkspace, AnotherWindowMadeActiveKeepsTheKeyboard) {
    QMdiArea area;
    area.resize(800, 600);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    InvestorIdBoxOptions o;
    o.kind = Kind::Filtered;
    o.leavingMovesFocus = true;
    o.listKeyDownTakes = true;
    auto fake = std::make_shared<Fake>();
    auto* box = new InvestorIdBox(page, o, SourceOf(fake));
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), page);
    layout->addWidget(box);
    layout->addWidget(refresh);
    box->setFocusTarget(refresh);
    QMdiSubWindow* positions = area.addSubWindow(page);
    auto* other = new QPushButton(QStringLiteral("Book"));
    QMdiSubWindow* book = area.addSubWindow(other);
    area.show();
    QApplication::setActiveWindow(&area);
    area.setActiveSubWindow(positions);
    box->setFocus();
    QTest::keyClicks(box, "AB");
    ASSERT_TRUE(box->list().isVisible());
    // The pick must be pending before the other window is activated, or leaving the box would have
    // no reason to go to Refresh.
    ASSERT_TRUE(box->picked());

    book->raise();
    area.setActiveSubWindow(book);
    QApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), book);
    EXPECT_FALSE(refresh->hasFocus());

    // Within its own window, leaving still goes to Refresh.
    area.setActiveSubWindow(positions);
    box->setFocus();
    box->setText(QStringLiteral("AC"));
    ASSERT_TRUE(box->list().isVisible());
    auto* next = new QPushButton(QStringLiteral("Next"), page);
    layout->addWidget(next);
    // Next is on the same page as the box, so the active window does not change and the focus is
    // expected to pass on from Next to Refresh.
    next->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), positions);
    EXPECT_TRUE(refresh->hasFocus());
}
