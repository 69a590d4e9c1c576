// The symbol strip of the tabbed depth window over the generated masters: the look-ahead of
// the symbol box, the keys that take an entry, the product kept in the box, and the exchange
// and product combos.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "depth/frmQuickWatch.h"
#include "depth/frmStkQt.h"
#include "instruments/SearchGlobals.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace {

using pelk::gen::Segment;
using refdatatest::Q;

class SymbolEntry : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        generated_ = refdatatest::LoadGenerated(std::filesystem::path(dir_.path().toStdString()));
        session::Session().Edition = 1;
    }
    void TearDown() override { frmStkQt::ResetForTests(); }

    const pelk::gen::Instrument& First(Segment segment) const {
        for (const auto& i : generated_.universe.instruments) {
            if (i.segment == segment && (segment != Segment::NseEquity || i.series == "EQ")) {
                return i;
            }
        }
        throw std::runtime_error("no instrument");
    }
    // An equity of the first market's "EQ" series other than `first`.
    const pelk::gen::Instrument* Another(const pelk::gen::Instrument& first) const {
        for (const auto& i : generated_.universe.instruments) {
            if (i.segment == Segment::NseEquity && i.series == "EQ" && i.token != first.token) {
                return &i;
            }
        }
        return nullptr;
    }
    frmStkQt& Open() {
        const auto& e = First(Segment::NseEquity);
        QString board = QStringLiteral("NR");
        frmStkQt* w =
            frmStkQt::GETSYMBOLCODE(Q(e.symbol) + " (EQ)", QStringLiteral("1-%1").arg(e.token), 0,
                                    refdata::MarketDisplayNames().NseEquity, QStringLiteral("EQ"),
                                    QStringLiteral("EQUITY"), board);
        if (w == nullptr) {
            throw std::runtime_error("no window");
        }
        w->Show();
        return *w;
    }
    static void TakeTheKeyboard(QWidget& box) {
        box.window()->activateWindow();
        QApplication::setActiveWindow(box.window());
        box.setFocus(Qt::MouseFocusReason);
        uitest::WaitFor([&box] { return QApplication::focusWidget() == &box; }, 2000);
        ASSERT_EQ(QApplication::focusWidget(), &box);
    }
    static void Type(frmStkQt& w, const QString& text) {
        for (const QChar c : text) {
            w.txtSymbol().setText(w.txtSymbol().text() + c);
        }
    }

    QTemporaryDir dir_;
    refdatatest::FakeSettings settings_;
    refdatatest::Generated generated_;
    uitest::ScriptedPrompt prompt_;
};

TEST_F(SymbolEntry, TheFirstLetterListsTheLaterOnesMoveAndEnterOpensTheTab) {
    frmStkQt& w = Open();
    const QString symbol = Q(First(Segment::NseEquity).symbol);
    w.cmbProduct().setText(QStringLiteral("EQUITY"));
    // The dealer types in the box: the list serves it while it has the keyboard.
    TakeTheKeyboard(w.txtSymbol());
    w.txtSymbol().clear();
    Type(w, symbol.left(1));
    widgets::LookAheadList& list = w.lstDisp();
    ASSERT_TRUE(list.isVisibleTo(&w));
    const int candidates = list.ListCount();
    EXPECT_GT(candidates, 1);
    EXPECT_TRUE(list.ItemText(1).endsWith(QLatin1String(")")));  // the equity display form
    Type(w, symbol.mid(1, 3));
    EXPECT_EQ(list.ListCount(), candidates);  // not rebuilt
    ASSERT_GT(list.SelectedItem(), 0);
    EXPECT_TRUE(list.ItemText(list.SelectedItem()).startsWith(symbol.left(4)));
    EXPECT_TRUE(list.isVisibleTo(&w));
    // Nothing begins so: hidden until the text is shortened to one letter again.
    Type(w, QStringLiteral("QQQQ"));
    EXPECT_FALSE(list.isVisibleTo(&w));
    w.txtSymbol().setText(symbol.left(1));
    EXPECT_TRUE(list.isVisibleTo(&w));
    Type(w, symbol.mid(1));
    uitest::ProcessEventsFor(30);
    w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmStkQt_lookahead.png"));
    const QString chosen = list.ItemText(list.SelectedItem()).trimmed();
    int16_t enter = 13;
    w.txtSymbol_KeyPress(enter);
    EXPECT_EQ(enter, 0);
    EXPECT_FALSE(list.isVisibleTo(&w));
    EXPECT_EQ(w.txtSymbol().text(), chosen);
    QTabBar& tabs = w.tabStkQt();
    EXPECT_EQ(tabs.tabText(tabs.currentIndex()).replace(QLatin1String("&&"), QLatin1String("&")),
              chosen);
}

TEST_F(SymbolEntry, AFuturesProductStaysInTheBoxAndListsItsContracts) {
    frmStkQt& w = Open();
    w.cmbProduct().setText(QStringLiteral("FUTIDX"));
    w.txtSymbol().setText(QStringLiteral("ABC (EQ)"));
    w.txtSymbol_GotFocus();
    EXPECT_EQ(w.txtSymbol().text(), QStringLiteral("FUTIDX-"));
    widgets::LookAheadList& list = w.lstDisp();
    ASSERT_GT(list.ListCount(), 0);
    for (int i = 1; i <= list.ListCount(); ++i) {
        EXPECT_TRUE(list.ItemText(i).contains(QLatin1String("FUTIDX"))) << i;
    }
    EXPECT_EQ(list.SelectedItem(), 1);
    EXPECT_EQ(w.txtSymbol().cursorPosition(), 7);

    // The bare product: Backspace and Space are swallowed, "." puts the product back, other
    // keys only while more than one character is selected.
    w.txtSymbol().setText(QStringLiteral("FUTIDX"));
    for (int16_t key : {8, 32, 46}) {
        int16_t k = key;
        w.txtSymbol_KeyPress(k);
        EXPECT_EQ(k, 0) << key;
        EXPECT_EQ(w.txtSymbol().text(), QStringLiteral("FUTIDX"));
    }
    int16_t letter = 'N';
    w.txtSymbol_KeyPress(letter);
    EXPECT_EQ(letter, 'N');
    w.txtSymbol().selectAll();
    w.txtSymbol_KeyPress(letter);
    EXPECT_EQ(letter, 0);

    // An equity product selects the whole text instead.
    w.cmbProduct().setText(QStringLiteral("EQUITY"));
    w.txtSymbol().setText(QStringLiteral("ABC (EQ)"));
    w.txtSymbol_GotFocus();
    EXPECT_EQ(w.txtSymbol().selectedText(), QStringLiteral("ABC (EQ)"));
    // Down arrow with the list hidden is swallowed and goes nowhere.
    w.lstDisp().hide();
    int16_t down = 40;
    w.txtSymbol_KeyDown(down);
    EXPECT_EQ(down, 0);
}

TEST_F(SymbolEntry, TheCombosFollowTheEnabledMarkets) {
    settings_.Only({refdata::Market::Mcx});
    frmStkQt& w = Open();
    forms::VbComboBox& exchanges = w.cmbexcode();
    ASSERT_EQ(exchanges.ListCount(), 1);
    EXPECT_EQ(exchanges.List(0), refdata::MarketDisplayNames().Mcx);
    w.PopulateEnums();
    forms::VbComboBox& products = w.cmbProduct();
    ASSERT_EQ(products.ListCount(), 2);
    EXPECT_EQ(products.List(0), QStringLiteral("FUTCUR"));
    EXPECT_EQ(products.List(1), QStringLiteral("OPTCUR"));
    EXPECT_EQ(products.Text(), QStringLiteral("FUTCUR"));
}

// The quick watch's symbol box: a futures product is put in the box with its dash and its
// contracts listed when the keyboard comes in, and the list goes when the keyboard leaves.
TEST_F(SymbolEntry, TheQuickWatchBoxTakesTheFuturesProductWhenTheKeyboardComesIn) {
    frmQuickWatch& q = forms::FormRegistry::Get<frmQuickWatch>();
    q.Show();
    // Activated first: the activation puts the first exchange and the placeholders back.
    TakeTheKeyboard(q.cmbProduct());
    uitest::WaitFor([] { return frmQuickWatch::QuickWatchActive(); }, 2000);
    QApplication::processEvents();
    forms::VbComboBox& exchanges = q.cmbexcode();
    int fo = -1;
    for (int i = 0; i < exchanges.ListCount(); ++i) {
        if (exchanges.List(i) == refdata::MarketDisplayNames().NseEquity) {
            fo = i;
        }
    }
    ASSERT_GE(fo, 0);
    exchanges.setListIndex(fo);
    q.cmbProduct().setText(QStringLiteral("FUTIDX"));
    q.edtSymbol().setText(QStringLiteral("ABC (EQ)"));
    q.lstDisp().hide();
    TakeTheKeyboard(q.edtSymbol());
    EXPECT_EQ(q.edtSymbol().text(), QStringLiteral("FUTIDX-"));
    EXPECT_EQ(q.edtSymbol().cursorPosition(), 7);
    widgets::LookAheadList& list = q.lstDisp();
    EXPECT_TRUE(list.isVisible());
    ASSERT_GT(list.ListCount(), 0);
    for (int i = 1; i <= list.ListCount(); ++i) {
        EXPECT_TRUE(list.ItemText(i).contains(QLatin1String("FUTIDX"))) << i;
    }
    EXPECT_EQ(list.SelectedItem(), 1);

    // Back to the product combo: no list is left open over it.
    TakeTheKeyboard(q.cmbProduct());
    EXPECT_TRUE(list.isHidden());
    // In again with the product already in the box: only the caret moves.
    TakeTheKeyboard(q.edtSymbol());
    EXPECT_EQ(q.edtSymbol().text(), QStringLiteral("FUTIDX-"));
    EXPECT_EQ(q.edtSymbol().cursorPosition(), 7);
    q.Hide();
}

}  // namespace

// Enter in the exchange and product combos passes the keyboard on to the next field; Esc in
// either hides the window.
TEST_F(SymbolEntry, TheQuickWatchCombosTakeEnterAndEscape) {
    frmQuickWatch& q = forms::FormRegistry::Get<frmQuickWatch>();
    q.Show();
    TakeTheKeyboard(q.cmbexcode());
    QTest::keyClick(&q.cmbexcode(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &q.cmbProduct());
    QTest::keyClick(&q.cmbProduct(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &q.edtSymbol());
    for (forms::VbComboBox* combo : {&q.cmbexcode(), &q.cmbProduct()}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        q.Show();
        TakeTheKeyboard(*combo);
        QTest::keyClick(combo, Qt::Key_Escape);
        EXPECT_FALSE(q.Visible());
    }
}

// The window is one row high: its look-ahead list shows whole, at least one entry high, and is
// not cut off by the window's foot.
TEST_F(SymbolEntry, TheQuickWatchListShowsWhole) {
    // On the design screen and on a small one, where the window's row is lower still.
    for (const QSize screen : {QSize(1024, 786), QSize(800, 600)}) {
        SCOPED_TRACE(screen.width());
        const uitest::NarrowWorkspace workspace(
            screen, QRect(0, 60, screen.width(), screen.height() - 200));
        frmQuickWatch& q = forms::FormRegistry::Get<frmQuickWatch>();
        q.Show();
        QApplication::processEvents();
        forms::VbComboBox& exchanges = q.cmbexcode();
        for (int i = 0; i < exchanges.ListCount(); ++i) {
            if (exchanges.List(i) == refdata::MarketDisplayNames().NseEquity) {
                exchanges.setListIndex(i);
            }
        }
        q.cmbProduct().setText(QStringLiteral("EQUITY"));
        ASSERT_EQ(q.cmbProduct().Text(), QStringLiteral("EQUITY"));
        q.edtSymbol().clear();
        q.edtSymbol().setText(Q(First(Segment::NseEquity).symbol).left(1));
        QApplication::processEvents();
        widgets::LookAheadList& list = q.lstDisp();
        ASSERT_TRUE(list.isVisible());
        ASSERT_GT(list.ListCount(), 0);
        // An entry's row fits inside its frame and scroll bars.
        EXPECT_GE(list.viewport()->height(), list.sizeHintForRow(0));
        const QRect shown = list.visibleRegion().boundingRect();
        EXPECT_EQ(shown.height(), list.height()) << "of " << list.height() << " pixels";
        // Beside the symbol box, as wide as it: under it, or over it where the window's own room
        // holds the list there; never over the box itself.
        const QRect box(q.edtSymbol().mapToGlobal(QPoint(0, 0)), q.edtSymbol().size());
        const QRect at(list.mapToGlobal(QPoint(0, 0)), list.size());
        EXPECT_EQ(at.x(), box.x());
        EXPECT_FALSE(at.intersects(box));
        EXPECT_TRUE(std::abs(at.top() - box.bottom()) <= 4 ||
                    std::abs(box.top() - at.bottom()) <= 4)
            << at.top() << "-" << at.bottom() << " by " << box.top() << "-" << box.bottom();
        EXPECT_EQ(list.width(), q.edtSymbol().width());
        q.Hide();
    }
}

TEST_F(SymbolEntry, TheSearchButtonOpensTheSearchInDepthModeAndShowsThePick) {
    frmStkQt& w = Open();
    const QString before = w.Caption();
    // Another instrument of the masters, as the look-ahead lists it.
    w.txtSymbol().setText(Q(First(Segment::NseEquity).symbol).left(1));
    ASSERT_GT(w.lstDisp().ListCount(), 1);
    const QString picked = w.lstDisp().ItemText(2).trimmed();
    w.txtSymbol().clear();
    const QString nse = refdata::MarketDisplayNames().NseEquity;
    // Closed without a pick: the window keeps what it shows.
    prompt_.onModal([&](forms::FormBase& search) {
        EXPECT_EQ(search.name(), "frmInstrumentSelect");
        EXPECT_TRUE(instruments::Modes().GetSymbolToDepth);
        EXPECT_EQ(instruments::Globals().DepthExchange, nse);
        EXPECT_EQ(instruments::Globals().DepthProduct, "EQUITY");
        search.Hide();
    });
    w.cmdGetSymbol_Click();
    EXPECT_EQ(w.Caption(), before);
    EXPECT_TRUE(instruments::Modes().GetSymbolToDepth);
    // A pick: the strip, the caption and the tab take the picked instrument.
    prompt_.onModal([&](forms::FormBase& search) {
        instruments::SearchGlobals& g = instruments::Globals();
        g.DExch = nse;
        g.DSeries = "EQUITY";
        g.DSymbol = picked;
        g.DUNQID = QStringLiteral("1-1");  // shown as given
        g.DBoard = "NR";
        search.Hide();
    });
    w.cmdGetSymbol_Click();
    EXPECT_FALSE(instruments::Modes().GetSymbolToDepth);
    EXPECT_EQ(w.txtSymbol().text(), picked);
    EXPECT_TRUE(w.Caption().startsWith("Market Depth - [" + nse + "/EQUITY] - "))
        << w.Caption().toStdString();
    // "Go" then finds the pick in the market the strip names: an NSE pick gets its tab, and the
    // window shows that tab's instrument as the master holds it.
    EXPECT_FALSE(prompt_.messageTexts().contains("Invalid Symbol. Try again."));
    EXPECT_EQ(w.tabStkQt().tabText(w.tabStkQt().currentIndex()), picked);
    QString token;
    for (const auto& i : generated_.universe.instruments) {
        if (i.segment == Segment::NseEquity && picked == Q(i.symbol + " (" + i.series + ")")) {
            token = QString::number(i.token);
        }
    }
    ASSERT_FALSE(token.isEmpty()) << picked.toStdString();
    EXPECT_TRUE(w.DepthName().endsWith(QLatin1Char('-') + token)) << w.DepthName().toStdString();
    instruments::ResetSearchState();
}

// Go with another instrument shows it at once in the new tab; a tab chosen from code (as a
// workspace restore selects the first) or clicked shows its own instrument again, and the text
// a tab puts in the symbol box opens no look-ahead list over the statistics.
TEST_F(SymbolEntry, EveryTabShowsItsOwnInstrument) {
    frmStkQt& w = Open();
    const auto& first = First(Segment::NseEquity);
    const pelk::gen::Instrument* second = Another(first);
    ASSERT_NE(second, nullptr);
    const auto shows = [&w](const pelk::gen::Instrument& i) {
        return w.DepthName().endsWith(QStringLiteral("-%1").arg(i.token));
    };
    w.txtSymbol().setText(Q(second->symbol) + " (EQ)");
    w.cmdDepth_Click();
    ASSERT_EQ(w.tabStkQt().count(), 2);
    EXPECT_EQ(w.tabStkQt().currentIndex(), 1);
    EXPECT_TRUE(shows(*second)) << w.DepthName().toStdString();
    EXPECT_TRUE(w.Caption().endsWith(Q(second->symbol) + " (EQ)")) << w.Caption().toStdString();

    w.SelectTab(0);
    EXPECT_TRUE(shows(first)) << w.DepthName().toStdString();

    w.tabStkQt_MouseDown(1);
    w.tabStkQt().setCurrentIndex(1);
    EXPECT_TRUE(shows(*second)) << w.DepthName().toStdString();
    EXPECT_FALSE(w.lstDisp().isVisible());
}

// A right press on the strip leaves the selection it changes without a switch; selecting the tab
// already shown from code asks for nothing again, unless told to.
TEST_F(SymbolEntry, ARightPressAndTheShownTabSwitchNothing) {
    frmStkQt& w = Open();
    const pelk::gen::Instrument* second = Another(First(Segment::NseEquity));
    ASSERT_NE(second, nullptr);
    const QString secondText = Q(second->symbol) + " (EQ)";
    w.txtSymbol().setText(secondText);
    w.cmdDepth_Click();
    const QString shown = w.DepthName();
    ASSERT_TRUE(shown.endsWith(QStringLiteral("-%1").arg(second->token)));

    w.tabStkQt_MouseDown(2);
    w.tabStkQt().setCurrentIndex(0);
    EXPECT_EQ(w.DepthName(), shown);
    EXPECT_EQ(w.txtSymbol().text(), secondText);

    w.txtSymbol().setText(QStringLiteral("TYPED"));
    w.SelectTab(1);
    EXPECT_EQ(w.tabStkQt().currentIndex(), 1);
    EXPECT_EQ(w.txtSymbol().text(), QStringLiteral("TYPED"));
    w.SelectTab(1, true);
    EXPECT_EQ(w.txtSymbol().text(), secondText);
    EXPECT_EQ(w.DepthName(), shown);
    w.SelectTab(5);  // no such tab
    EXPECT_EQ(w.tabStkQt().currentIndex(), 1);
}
