#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolTip>

#include <vector>

#include "widgets/StatusPanels.h"

namespace {

// A bar too short for its panels' design widths: the panels with room to spare give it up
// before the broker's name is cut; where even the texts do not fit, the name ends in an
// ellipsis and shows whole in its tool-tip while the others stay whole.
TEST(StatusPanels, OthersGiveUpTheirSpareRoomBeforeTheNameIsCut) {
    QStatusBar bar;
    bar.setSizeGripEnabled(false);
    widgets::StatusPanels panels(&bar);
    QLabel* name = panels.addPanel(QStringLiteral("BrkID"), 60, true);
    QLabel* user = panels.addPanel(QStringLiteral("User"), 160);
    QLabel* status = panels.addPanel(QStringLiteral("Status"), 160);
    name->setText(QStringLiteral("Pelk Demo Broking Limited"));
    user->setText(QStringLiteral("DEALER01"));
    bar.show();
    const auto fit = [&bar](int width) {
        bar.resize(width, 22);
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    };
    const auto whole = [](const QLabel* panel) {
        return widgets::StatusPanels::ShownText(*panel) == panel->text() &&
               panel->fontMetrics().horizontalAdvance(panel->text()) <=
                   panel->contentsRect().width();
    };
    const int texts = name->fontMetrics().horizontalAdvance(name->text()) +
                      user->fontMetrics().horizontalAdvance(user->text());
    // Room for the texts, not for the design widths.
    ASSERT_LT(texts + 80, texts + 160 + 160);
    fit(texts + 80);
    EXPECT_TRUE(whole(name)) << widgets::StatusPanels::ShownText(*name).toStdString();
    EXPECT_TRUE(whole(user));
    EXPECT_TRUE(bar.rect().contains(status->geometry()));

    fit(texts / 2);
    EXPECT_TRUE(whole(user));
    const QString shown = widgets::StatusPanels::ShownText(*name);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    const QPoint middle = name->rect().center();
    QHelpEvent tip(QEvent::ToolTip, middle, name->mapToGlobal(middle));
    QApplication::sendEvent(name, &tip);
    EXPECT_EQ(QToolTip::text(), name->text());
    QToolTip::hideText();

    // Wide again, every panel takes its design width back.
    fit(texts + 600);
    EXPECT_TRUE(whole(name));
    EXPECT_GE(user->width(), 160);
}

// The bar makes its row again as items come and go: the panels stay close enough that a bar as
// wide as their texts still shows the broker's name whole.
TEST(StatusPanels, ABarAsWideAsTheTextsShowsThemWholeAfterItsRowIsMadeAgain) {
    QStatusBar bar;
    bar.setSizeGripEnabled(false);
    widgets::StatusPanels panels(&bar);
    QLabel* name = panels.addPanel(QStringLiteral("BrkID"), 10, true);
    name->setText(QStringLiteral("Pelk Demo Broking Limited"));
    std::vector<QLabel*> figures;
    for (const char* text : {"DEALER01", "ACTIVE", "Turnover : 9,876,543,210", "Vol: 987654321",
                             "987654", "Gainer: 1187", "Loser: 1003", "Unchanged: 2026"}) {
        figures.push_back(panels.addPanel(QString::fromLatin1(text).left(4), 10));
        figures.back()->setText(QString::fromLatin1(text));
    }
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    };
    // The row is made again: a widget added and taken away, and a panel's text grown taller.
    QLabel extra(QStringLiteral("extra"));
    bar.addPermanentWidget(&extra);
    bar.removeWidget(&extra);
    settle();
    QFont taller = figures.back()->font();
    taller.setPointSize(taller.pointSize() + 6);
    figures.back()->setFont(taller);
    settle();
    int texts = 0;
    for (int n = 1; n <= panels.count(); ++n) {
        texts += panels.panel(n)->sizeHint().width();
    }
    // The texts and a few pixels between and around the panels.
    bar.resize(texts + 2 * panels.count() + 4, 22);
    bar.show();
    settle();
    EXPECT_EQ(widgets::StatusPanels::ShownText(*name), name->text())
        << name->width() << " px of a " << bar.width() << "-px bar";
    for (const QLabel* figure : figures) {
        EXPECT_TRUE(bar.rect().contains(figure->geometry())) << figure->text().toStdString();
    }
}

}  // namespace
