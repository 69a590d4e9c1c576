#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "core/forms/LateBinding.h"
#include "core/forms/VbForm.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/LookAheadList.h"

namespace {

using widgets::LookAheadList;

TEST(LookAheadList, PrefixSearchWithoutCaseOnSortedAndUnsortedRows) {
    LookAheadList list;
    QAbstractItemModelTester tester(list.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.setColumns(2, 120, 0);
    for (const char* s : {"ACCORD", "ACCELYA", "BEL", "BHEL", "M&&M"}) {
        list.AddItem(QString::fromLatin1(s), QStringLiteral("EQ"));
    }
    EXPECT_EQ(list.ListCount(), 5);
    EXPECT_EQ(list.FindItem("acce"), 2);
    EXPECT_EQ(list.FindItem("B"), 3);
    EXPECT_EQ(list.FindItem("bh"), 4);
    EXPECT_EQ(list.FindItem("m&&"), 5);
    EXPECT_EQ(list.FindItem("Z"), 0);
    EXPECT_EQ(list.ItemText(1), QStringLiteral("ACCORD"));
    EXPECT_EQ(list.SubItemText(1), QStringLiteral("EQ"));
    EXPECT_TRUE(list.ItemText(6).isEmpty());
    EXPECT_TRUE(list.isColumnHidden(1));

    list.AddItem("AAA");  // out of order: the search falls back to a scan
    EXPECT_EQ(list.FindItem("aa"), 6);
    EXPECT_EQ(list.FindItem("ACCORD"), 1);
    list.Select(4);
    EXPECT_EQ(list.SelectedItem(), 4);
    list.Select(0);
    EXPECT_EQ(list.SelectedItem(), 0);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
}

TEST(LookAheadList, AWholeInstrumentTypeFillsAtOnce) {
    LookAheadList list;
    std::vector<widgets::LookAheadModel::Row> rows;
    for (int i = 0; i < 100000; ++i) {
        rows.emplace_back(QStringLiteral("NIFTY%1CE").arg(i, 6, 10, QLatin1Char('0')), QString());
    }
    list.setItems(std::move(rows));
    EXPECT_EQ(list.ListCount(), 100000);
    EXPECT_EQ(list.FindItem("nifty054321"), 54322);
}

TEST(LookAheadList, MouseDownRunsBeforeTheTextBoxLosesTheFocus) {
    forms::VbForm form(QStringLiteral("frmPicker"));
    auto* box = new QLineEdit(&form);
    auto* list = new LookAheadList(&form);
    list->setObjectName(QStringLiteral("lstSymbol"));
    list->AddItem("ACCORD");
    list->AddItem("BEL");
    form.resize(300, 300);
    form.show();
    QApplication::setActiveWindow(&form);
    box->setFocus();
    QStringList order;
    form.onLostFocus(box, [&] { order << "txt LostFocus"; });
    list->events.MouseDown = [&](int, int, int, int) { order << "lst MouseDown"; };
    list->events.GotFocus = [&] { order << "lst GotFocus"; };
    list->events.ItemClick = [&](int item) {
        order << QStringLiteral("lst ItemClick %1").arg(item);
    };
    list->events.Click = [&] { order << "lst Click"; };
    list->ShowBelow(box, 5);
    EXPECT_EQ(list->y(), box->y() + box->height());
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
    const QRect item = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(order, (QStringList{"lst MouseDown", "txt LostFocus", "lst GotFocus",
                                  "lst ItemClick 2", "lst Click"}));
    EXPECT_EQ(list->SelectedItem(), 2);
}

TEST(LookAheadList, AListTheWindowsBottomWouldCutOpensAboveItsBox) {
    forms::VbForm form(QStringLiteral("frmPicker"));
    auto* box = new QLineEdit(&form);
    auto* list = new LookAheadList(&form);
    for (const char* s : {"ACCORD", "BEL", "CIPLA", "DABUR"}) {
        list->AddItem(QLatin1String(s));
    }
    form.resize(300, 300);
    form.show();
    struct Case {
        int boxTop;
        bool below;
    };
    for (const Case c : {Case{10, true}, Case{270, false}}) {
        SCOPED_TRACE(c.boxTop);
        box->move(0, c.boxTop);
        list->ShowBelow(box, 6);
        EXPECT_EQ(list->y(), c.below ? box->y() + box->height() : box->y() - list->height());
        EXPECT_TRUE(form.rect().contains(list->geometry()));
    }
}

// A list opens whole by its box: below it, above it where there is no room below, else on the
// side with more room and no taller than that side; across, inside the room.
TEST(LookAheadList, AListOpensWholeOnTheSideOfItsBoxThatHoldsIt) {
    const QRect room(0, 0, 300, 200);
    struct Case {
        const char* what;
        QRect box;
        int width, height;
        QRect place;
    };
    for (const Case& c : {
             Case{"below", QRect(10, 20, 80, 20), 80, 100, QRect(10, 40, 80, 100)},
             Case{"above", QRect(10, 150, 80, 20), 80, 100, QRect(10, 50, 80, 100)},
             Case{"more room above", QRect(10, 120, 80, 20), 80, 150, QRect(10, 0, 80, 120)},
             Case{"more room below", QRect(10, 50, 80, 20), 80, 150, QRect(10, 70, 80, 130)},
             Case{"past the right edge", QRect(250, 20, 40, 20), 120, 50, QRect(180, 40, 120, 50)},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(widgets::ListPlace(room, c.box, c.width, c.height), c.place);
    }
}

// A strip too low for its list shows it whole over itself in the window that holds it: the list
// still answers to its name on the strip, hides with it and goes with it. A strip that is a
// window of its own keeps its list inside.
TEST(LookAheadList, AListItsStripCannotHoldOpensOverTheStripInItsWindow) {
    QWidget top;
    top.resize(400, 400);
    auto* strip = new QWidget(&top);
    strip->setGeometry(0, 150, 400, 40);
    auto* box = new QLineEdit(strip);
    box->setGeometry(10, 10, 100, 20);
    QPointer<LookAheadList> list = new LookAheadList(strip);
    list->setObjectName(QStringLiteral("lstDisp"));
    for (int i = 0; i < 20; ++i) {
        list->AddItem(QStringLiteral("ROW%1").arg(i));
    }
    top.show();
    list->ShowBelow(box, 6);
    ASSERT_EQ(list->parentWidget(), &top);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->geometry().top(), 180);
    EXPECT_GE(list->height(), 6 * list->sizeHintForRow(0));
    EXPECT_TRUE(top.rect().contains(list->geometry()));
    EXPECT_EQ(forms::FindControl<LookAheadList>(*strip, QStringLiteral("lstDisp")), list.data());
    EXPECT_EQ(forms::FindControl<LookAheadList>(top, QStringLiteral("lstDisp")), list.data());

    // Placed again, it stays whole; above the box where the window has no room below.
    strip->move(0, 340);
    list->ShowBelow(box, 6);
    EXPECT_EQ(list->geometry().bottom() + 1, 350);
    strip->hide();
    EXPECT_FALSE(list->isVisible());
    delete strip;
    EXPECT_TRUE(list.isNull());

    QWidget alone;
    alone.resize(400, 40);
    auto* own = new QLineEdit(&alone);
    own->setGeometry(10, 10, 100, 20);
    auto* kept = new LookAheadList(&alone);
    kept->AddItem(QStringLiteral("ROW"));
    alone.show();
    kept->ShowBelow(own, 6);
    EXPECT_EQ(kept->parentWidget(), &alone);
}

// A modal window that comes up (a download's progress, a message) takes the keyboard from the
// list's box, also one with nothing to take the keyboard itself: the list closes.
TEST(LookAheadList, AModalWindowComingUpClosesTheList) {
    for (const bool takesKeyboard : {false, true}) {
        SCOPED_TRACE(takesKeyboard ? "a modal window with a button" : "a modal window of labels");
        forms::VbForm form(QStringLiteral("frmPicker"));
        auto* box = new QLineEdit(&form);
        auto* list = new LookAheadList(&form);
        list->AddItem(QStringLiteral("ACCORD"));
        form.resize(300, 300);
        form.show();
        QApplication::setActiveWindow(&form);
        box->setFocus();
        list->ShowBelow(box, 5);
        ASSERT_TRUE(list->isVisible());
        QWidget modal;
        modal.setWindowModality(Qt::ApplicationModal);
        if (takesKeyboard) {
            new QPushButton(QStringLiteral("Cancel"), &modal);
        }
        modal.show();
        modal.activateWindow();
        QApplication::setActiveWindow(&modal);
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
        modal.hide();
    }
}

}  // namespace

// The list is open only while its box has the keyboard and shows: every road by which the
// keyboard goes to nothing, or the box stops serving, closes it, a list inside the box's window
// as well as one shown as a small window of its own (the one-row ticket's).
TEST(LookAheadList, AListClosesWhenItsBoxNoLongerHasTheKeyboard) {
    struct Road {
        const char* name;
        std::function<void(QWidget& window, QWidget& panel, QLineEdit& box)> take;
    };
    const std::vector<Road> roads = {
        {"the keyboard goes to nothing in the box's window",
         [](QWidget&, QWidget&, QLineEdit& box) { box.clearFocus(); }},
        {"a window with nothing to take the keyboard becomes active",
         [](QWidget&, QWidget&, QLineEdit&) {
             auto* other = new QWidget;
             other->setAttribute(Qt::WA_DeleteOnClose);
             other->show();
             QApplication::setActiveWindow(other);
             QApplication::processEvents();
             other->close();
         }},
        {"the application loses the keyboard",
         [](QWidget&, QWidget&, QLineEdit&) { QApplication::setActiveWindow(nullptr); }},
        {"the box hides", [](QWidget&, QWidget&, QLineEdit& box) { box.hide(); }},
        {"the box is disabled", [](QWidget&, QWidget&, QLineEdit& box) { box.setEnabled(false); }},
        {"the box's panel is disabled",
         [](QWidget&, QWidget& panel, QLineEdit&) { panel.setEnabled(false); }},
        {"the box's panel hides", [](QWidget&, QWidget& panel, QLineEdit&) { panel.hide(); }},
        {"the box's window hides", [](QWidget& window, QWidget&, QLineEdit&) { window.hide(); }},
    };
    for (const bool ownWindow : {false, true}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(ownWindow ? "a list of its own window: " : "a list inside: ") +
                         road.name);
            forms::VbForm form(QStringLiteral("frmPicker"));
            auto* panel = new QWidget(&form);
            panel->setGeometry(0, 0, 300, 60);
            auto* box = new QLineEdit(panel);
            auto* other = new QLineEdit(panel);
            other->move(0, 30);
            auto* list = new LookAheadList(&form);
            if (ownWindow) {
                list->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint |
                                     Qt::WindowDoesNotAcceptFocus);
                list->setAttribute(Qt::WA_ShowWithoutActivating);
            }
            list->AddItem(QStringLiteral("ACCORD"));
            form.resize(300, 300);
            form.show();
            QApplication::setActiveWindow(&form);
            box->setFocus();
            list->ShowBelow(box, 5);
            QApplication::processEvents();
            ASSERT_TRUE(list->isVisible()) << "the list opened under the box with the keyboard";
            road.take(form, *panel, *box);
            QApplication::processEvents();
            EXPECT_FALSE(list->isVisible());
            list->hide();
        }
    }
}

// A one-column list as narrow as a small screen's box shows its short entries whole, with no
// scroll bar across: its column follows the list's width instead of a default wider than it.
TEST(LookAheadList, AOneColumnListNarrowerThanTheDefaultColumnHasNoScrollBarAcross) {
    forms::VbForm form(QStringLiteral("frmPicker"));
    auto* box = new QLineEdit(&form);
    auto* list = new LookAheadList(&form);
    list->setColumns(1);
    for (const char* s : {"INV1", "INV2", "INV3"}) {
        list->AddItem(QLatin1String(s));
    }
    form.resize(300, 300);
    form.show();
    for (const int width : {60, 90, 200}) {
        SCOPED_TRACE(width);
        box->setGeometry(10, 10, width, 20);
        list->resize(width, list->height());
        list->ShowBelow(box, 6);
        QApplication::processEvents();
        EXPECT_EQ(list->width(), width);
        EXPECT_LE(list->header()->length(), list->viewport()->width());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    }
}
