// The dealer's books in the running program: the real main window with the components behind
// it logs on to pelksim through the log-on window, and the order book, the ticket, the order
// history and the local trade position are worked by their menus, buttons and keys as the
// dealer works them. Modify and its end, the history's close, a cancel of the day's order
// after a second log-on with the exchange's time, and the day's trades in the local positions.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <cstdlib>

#include "books/frmEQOrdBook.h"
#include "books/frmOrderTrail.h"
#include "core/forms/FormRegistry.h"
#include "mainwindow/frmMainRix.h"
#include "positions/frmEQTradePos.h"
#include "running_program.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/OrderEntry.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/StatusPanels.h"
#include "widgets/grid/DataGrid.h"

namespace {

using program_road::WaitUntil;

class DealerRoad : public program_road::RunningProgram {
protected:
    bool MenusEnabled() {
        return Main().Menu(QStringLiteral("mnuTrading"))->menuAction()->isEnabled() &&
               Main().Menu(QStringLiteral("mnuMarkets"))->menuAction()->isEnabled();
    }

    QString Panel(const char* key) {
        QLabel* panel = Main().stBarRix().panel(QString::fromLatin1(key));
        return panel != nullptr ? panel->text() : QString();
    }
    // Logs off by the menu; the status strip no longer names the user. Then Log On again.
    void LogOff() {
        EXPECT_EQ(Panel("User"), QStringLiteral("DEALER01"));
        EXPECT_EQ(Panel("UserStatus"), QStringLiteral("ACTIVE"));
        Main().Action(QStringLiteral("mniLogoff"))->trigger();
        ASSERT_TRUE(WaitUntil([&] { return !startup::State().LogonCompleted; }, 10000));
        ASSERT_TRUE(WaitUntil(
            [&] { return Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, 10000));
        EXPECT_EQ(Panel("User"), QString());
        EXPECT_EQ(Panel("UserStatus"), QString());
        // F8 opens the log-on window again.
        QTest::keyClick(Main().widget(), Qt::Key_F8);
        uitest::ProcessEventsFor(50);
        auto* logon = Window<forms::FormBase>("frmLogOn");
        ASSERT_TRUE(logon != nullptr && logon->Visible());
    }

    // The order book from its menu, once the day's orders are in it. The watch the log-on
    // opens is closed first, as its close box does: over a watch the command shows the
    // watch row's own orders.
    frmEQOrdBook& OrderBook() {
        if (forms::FormBase* watch = forms::FormRegistry::FindByName(QStringLiteral("frmMW"))) {
            watch->container()->close();
            uitest::ProcessEventsFor(20);
        }
        Main().Action(QStringLiteral("mniOrderBook"))->trigger();
        auto* book = Window<frmEQOrdBook>("frmEQOrdBook");
        EXPECT_NE(book, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return Table(*book).recordCount() > 10; }, 10000))
            << host_.SimLog();
        return *book;
    }
    static grid::MemTable& Table(frmEQOrdBook& book) { return book.grdThis()->table(); }
    static QString Field(frmEQOrdBook& book, int row, const char* name) {
        grid::MemTable& t = Table(book);
        return t.value(row, t.fieldIndex(QString::fromLatin1(name))).toString();
    }
    // The first row of an open, plain equity order, made current as a click on it does.
    static int PickOpenOrder(frmEQOrdBook& book) {
        grid::MemTable& t = Table(book);
        for (int r = 0; r < t.recordCount(); ++r) {
            if (Field(book, r, "Status") == QLatin1String("PENDING") &&
                Field(book, r, "OrdSubStatus") == QLatin1String("NONE") &&
                Field(book, r, "Product") == QLatin1String("EQUITY") &&
                Field(book, r, "Board") == QLatin1String("Normal")) {
                book.grdThis()->setFocusedRow(r);
                book.FixControls();
                return r;
            }
        }
        return -1;
    }
    static QPushButton* Button(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static void Press(QPushButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    uitest::ScriptedPrompt prompt_;
};

TEST_F(DealerRoad, ModifyFromTheBookOpensTheTicketAndItsEndBringsTheMenusBack) {
    LogOn();
    frmEQOrdBook& book = OrderBook();
    const int row = PickOpenOrder(book);
    ASSERT_GE(row, 0);
    const QString pending = Field(book, row, "Pend.Qty");

    Press(Button(book, "cmdmodify"));
    auto* ticket = Window<forms::FormBase>("frmEQOrderEntry");
    ASSERT_NE(ticket, nullptr);
    uitest::ProcessEventsFor(50);
    EXPECT_TRUE(ticket->Visible());
    EXPECT_EQ(mdlMain::OrderEntryMode(), QStringLiteral("ORDBOOK"));
    EXPECT_EQ(ticket->widget()->findChild<QLineEdit*>(QStringLiteral("edtQty"))->text(), pending);
    EXPECT_FALSE(MenusEnabled());

    // Esc on the ticket asks; leaving the modification hides it and unlocks the menus.
    prompt_.answerMessage(prompt::vbYes);
    QTest::keyClick(ticket->widget(), Qt::Key_Escape);
    uitest::ProcessEventsFor(50);
    EXPECT_TRUE(prompt_.messageTexts().contains(QStringLiteral("Abort modification in progress?")));
    EXPECT_FALSE(ticket->Visible());
    EXPECT_TRUE(MenusEnabled());

    // Closing the book while its modification is open hides the ticket and unlocks them too.
    ASSERT_GE(PickOpenOrder(book), 0);
    Press(Button(book, "cmdmodify"));
    uitest::ProcessEventsFor(50);
    ASSERT_TRUE(ticket->Visible());
    ASSERT_FALSE(MenusEnabled());
    Press(Button(book, "Command1"));
    uitest::ProcessEventsFor(50);
    EXPECT_FALSE(ticket->Visible());
    EXPECT_TRUE(MenusEnabled());
}

TEST_F(DealerRoad, AClosedOrderHistoryLeavesTheProgramTakingInput) {
    LogOn();
    frmEQOrdBook& book = OrderBook();
    ASSERT_GE(PickOpenOrder(book), 0);
    // The history ends while its window is on screen, as it does against a distant server:
    // the close box comes back then, which redraws the window's frame.
    ASSERT_EQ(host_.sim().Command("set delay ORDHISRQ 2000"), "ok");
    QPointer<QWidget> trail;
    bool closeWasGreyed = false;
    QTimer user;  // the dealer presses Close once it can be pressed
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (QPushButton* close = trail ? Button(*trail, "cmdClose") : nullptr;
            close != nullptr && close->isEnabled()) {
            user.stop();
            QTest::mouseClick(close, Qt::LeftButton);
        }
    });
    prompt_.onModal([&](forms::FormBase& form) {
        trail = form.widget();
        closeWasGreyed = !Button(*trail, "cmdClose")->isEnabled();
        user.start();
    });
    Press(Button(book, "cmdordhist"));
    ASSERT_TRUE(trail);
    EXPECT_TRUE(closeWasGreyed);
    ASSERT_TRUE(WaitUntil([&] { return !user.isActive() && !trail->isVisible(); }, 10000))
        << host_.SimLog();
    uitest::ProcessEventsFor(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_TRUE(!w->isVisible() || w->windowModality() == Qt::NonModal)
            << w->objectName().toStdString();
    }
    EXPECT_TRUE(MenusEnabled());
}

TEST_F(DealerRoad, AfterASecondLogOnTheDaysOrderIsCancelledAndShowsTheExchangeTime) {
    LogOn();
    LogOff();
    LogOn();
    frmEQOrdBook& book = OrderBook();
    const int row = PickOpenOrder(book);
    ASSERT_GE(row, 0);
    const QString ref = Field(book, row, "OrderRefNo");
    // "dd/mm/yyyy hh:mm:ss" with a time of day.
    const QString stamp = Field(book, row, "Exch TimeStamp");
    const QStringList time = stamp.section(QLatin1Char(' '), 1).split(QLatin1Char(':'));
    ASSERT_EQ(time.size(), 3) << stamp.toStdString();
    EXPECT_LT(time[0].toInt(), 24) << stamp.toStdString();
    EXPECT_LT(time[1].toInt(), 60) << stamp.toStdString();
    EXPECT_LT(time[2].toInt(), 60) << stamp.toStdString();

    Press(Button(book, "cmdcancel"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const int at = Table(book).findKey(ref);
            return at >= 0 && Field(book, at, "Status") == QLatin1String("CANCELED");
        },
        10000))
        << host_.SimLog();

    // The line of the cancel carries the exchange's clock, which the workstation keeps from
    // the server and stamps its lines with.
    auto* messages = Window<frmMessageWindow>("frmMessageWindow");
    ASSERT_NE(messages, nullptr);
    QString line;
    for (int pane = 0; pane <= 4 && line.isEmpty(); ++pane) {
        for (const QString& l : messages->Log_txt(pane)->toPlainText().split(QLatin1Char('\n'))) {
            if (l.contains(QLatin1String("Order Cancel Sent"))) {
                line = l;
            }
        }
    }
    ASSERT_FALSE(line.isEmpty());
    const QTime stamped = QTime::fromString(line.mid(11, 8), QStringLiteral("HH:mm:ss"));
    const int32_t t = host_.sim().Time();
    const QTime server(t / 10000000, t / 100000 % 100, t / 1000 % 100);
    ASSERT_TRUE(stamped.isValid()) << line.toStdString();
    EXPECT_LE(std::abs(stamped.secsTo(server)), 5)
        << line.toStdString() << " / " << server.toString().toStdString();
}

TEST_F(DealerRoad, TheLocalTradePositionHoldsTheDaysTrades) {
    LogOn();
    Main().Action(QStringLiteral("mniTradePos"))->trigger();
    auto* positions = Window<frmEQTradePos>("frmEQTradePos");
    ASSERT_NE(positions, nullptr);
    EXPECT_TRUE(positions->Visible());
    // The day's equity trades (downloaded only) and its futures (whose lookup gives no lot)
    // both come in with a value.
    grid::MemTable& t = positions->grdTradeStk().table();
    const auto holds = [&](const char* prefix) {
        for (int r = 0; r < t.recordCount(); ++r) {
            const QString product = t.value(r, t.fieldIndex(QStringLiteral("Product"))).toString();
            const double bought = t.value(r, t.fieldIndex(QStringLiteral("Bvalue"))).toDouble();
            const double sold = t.value(r, t.fieldIndex(QStringLiteral("SValue"))).toDouble();
            if (product.startsWith(QLatin1String(prefix)) && (bought != 0 || sold != 0)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(WaitUntil([&] { return holds("EQUITY"); }, 15000)) << t.recordCount();
    EXPECT_TRUE(WaitUntil([&] { return holds("FUT"); }, 15000)) << t.recordCount();
}

}  // namespace
