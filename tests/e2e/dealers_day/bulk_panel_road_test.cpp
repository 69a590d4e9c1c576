// The entry panel of Trading > Batch Upload as the dealer types one order row into it: the
// symbol list under the symbol box, the number boxes' keys and steps, the investor list, and
// Enter walking the panel.
#include <QCheckBox>

#include "BulkRoad.h"
#include "widgets/LookAheadList.h"

namespace dealersday {

TEST_F(BulkRoad, ThePanelsBoxesOfferTheirListsFilterTheirKeysAndWalkByEnter) {
    const pelk::gen::Instrument& i = *NseEquities(1).front();
    const QString symbol = QString::fromStdString(i.symbol);
    QStringList expected;
    for (const pelk::gen::Instrument& e : Universe().instruments) {
        if (e.segment == pelk::gen::Segment::NseEquity && e.symbol.front() == i.symbol.front()) {
            expected << QString::fromStdString(e.symbol + " (" + e.series + ")");
        }
    }
    bool ran = false;
    prompt_.onModal([&](forms::FormBase& w) {
        ran = true;
        const auto box = [](const char* name) { return Control<QLineEdit>("frmBulkOrder", name); };
        if (Control("frmBulkOrder", "Picture1")->isHidden()) {
            hands::Click(Control<QPushButton>("frmBulkOrder", "Command4"));
        }
        ASSERT_TRUE(Control("frmBulkOrder", "Picture1")->isVisible());
        EXPECT_EQ(Control<forms::VbComboBox>("frmBulkOrder", "cmbexcode")->Text(),
                  refdata::MarketDisplayNames().NseEquity);

        // The first letter, typed small: the market's equities beginning with it, in capitals.
        auto* list = Control<widgets::LookAheadList>("frmBulkOrder", "lstDisp");
        ASSERT_NE(list, nullptr);
        hands::TypeInto(box("edtSymbol"), symbol.left(1).toLower());
        EXPECT_EQ(box("edtSymbol")->text(), symbol.left(1));
        ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
        QStringList rows;
        for (int item = 1; item <= list->ListCount(); ++item) {
            rows << list->ItemText(item);
        }
        EXPECT_EQ(rows, expected);
        // Typed on, the list chooses the instrument; Enter takes it and moves to buy/sell.
        hands::TypeInto(box("edtSymbol"), symbol);
        ASSERT_TRUE(list->isVisible());
        EXPECT_TRUE(list->ItemText(list->SelectedItem()).startsWith(symbol));
        hands::Key(Qt::Key_Return);
        EXPECT_EQ(box("edtSymbol")->text(),
                  symbol + QStringLiteral(" (") + QString::fromStdString(i.series) + u')');
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), Control("frmBulkOrder", "Combo1"));

        // The number boxes take digits and one point only, and Up and Down step them.
        hands::TypeInto(box("edtQty"), QStringLiteral("7a-8."));
        EXPECT_EQ(box("edtQty")->text(), QStringLiteral("78"));
        hands::Key(Qt::Key_Up);
        const int step = box("edtQty")->text().toInt() - 78;
        EXPECT_GT(step, 0) << box("edtQty")->text().toStdString();
        hands::Key(Qt::Key_Down);
        EXPECT_EQ(box("edtQty")->text(), QStringLiteral("78"));
        hands::Key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), box("edtprice"));
        hands::TypeInto(box("edtprice"), QStringLiteral("1a2,5.3"));
        EXPECT_EQ(box("edtprice")->text(), QStringLiteral("12.53"));
        hands::Key(Qt::Key_Up);
        EXPECT_EQ(box("edtprice")->text(), QStringLiteral("12.58"));

        // The investor: typed small, shown in capitals with the dealer's investors beginning
        // so; Down into the list and Enter take the first.
        auto* investors = Control("frmBulkOrder", "lstInvID");
        hands::TypeInto(box("edtInvestorID"), QStringLiteral("inv000"));
        EXPECT_EQ(box("edtInvestorID")->text(), QStringLiteral("INV000"));
        ASSERT_TRUE(uitest::WaitFor([&] { return investors->isVisible(); }, kAnswerMs));
        hands::Key(Qt::Key_Down);
        hands::Key(Qt::Key_Return);
        EXPECT_EQ(box("edtInvestorID")->text(), QStringLiteral("INV0001"));
        EXPECT_FALSE(investors->isVisible());

        hands::Click(Control<QPushButton>("frmBulkOrder", "Command2"));
        if (w.Visible()) {
            w.Hide();
        }
    });
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniBulkOrder"))));
    ASSERT_TRUE(ran) << "the bulk order window did not open";
    ExpectMenusUsable();
}

// What he typed into the panel and closed without submitting is gone when he opens the window
// again: the boxes start empty, and what he types next is all they hold.
TEST_F(BulkRoad, ThePanelOpenedAgainStartsEmpty) {
    const char* const boxes[] = {"edtSymbol", "edtQty", "edtprice", "edtInvestorID"};
    int openings = 0;
    QStringList left;
    const auto opening = [&](forms::FormBase& w) {
        ++openings;
        if (Control("frmBulkOrder", "Picture1")->isHidden()) {
            hands::Click(Control<QPushButton>("frmBulkOrder", "Command4"));
        }
        if (openings == 1) {
            hands::TypeInto(Control<QLineEdit>("frmBulkOrder", "edtSymbol"), QStringLiteral("D"));
            hands::TypeInto(Control<QLineEdit>("frmBulkOrder", "edtQty"), QStringLiteral("7"));
            hands::TypeInto(Control<QLineEdit>("frmBulkOrder", "edtprice"), QStringLiteral("12"));
            hands::TypeInto(Control<QLineEdit>("frmBulkOrder", "edtInvestorID"),
                            QStringLiteral("INV0002"));
        } else {
            for (const char* name : boxes) {
                const QString text = Control<QLineEdit>("frmBulkOrder", name)->text();
                if (!text.isEmpty()) {
                    left << QString::fromLatin1(name) + u'=' + text;
                }
            }
            hands::TypeInto(Control<QLineEdit>("frmBulkOrder", "edtQty"), QStringLiteral("1"));
            EXPECT_EQ(Control<QLineEdit>("frmBulkOrder", "edtQty")->text(), QStringLiteral("1"));
        }
        prompt_.answerMessage(prompt::vbNo);
        hands::Click(Control<QPushButton>("frmBulkOrder", "Command2"));
        if (w.Visible()) {
            w.Hide();
        }
    };
    for (int i = 0; i < 2; ++i) {
        prompt_.onModal(opening);
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniBulkOrder"))));
    }
    ASSERT_EQ(openings, 2) << "the bulk order window did not open twice";
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    ExpectMenusUsable();
}

}  // namespace dealersday
