// The NAV watch and the scheme search window without a server: the filter lists on opening and
// after each choice, the show-and-enable states after each command, the scheme and plan rows,
// the hand-off to the fund order window with its checks, the close steps, the news page, and
// the search window's rows and results. Screenshots go to the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QMdiArea>

#include <memory>

#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbArray.h"
#include "funds/FundOrderState.h"
#include "funds/frmFundOrders.h"
#include "funds/frmMFSearch.h"
#include "funds/frmMFView.h"
#include "funds/tests/LayoutChecks.h"
#include "pelk/platform/registry.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/BrowserView.h"

namespace {

class Quiet : public refdata::SettingSource {
public:
    Quiet() { previous_ = refdata::InstallSettings(this); }
    ~Quiet() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString&) override {}

private:
    refdata::SettingSource* previous_ = nullptr;
};

struct Scheme {
    const char* name;
    const char* plan;
    const char* exchange;
    const char* category;
    const char* subCategory;
    const char* house;
    double nav;
    bool purchase;
    bool recommended;
    const char* symbol;
};

// BSE, NSE and one scheme on every exchange; two categories differ only in letter case.
constexpr Scheme kSchemes[] = {
    {"Arvan Equity Fund", "Growth", "BSE", "Equity", "Large Cap", "Arvan Mutual Fund", 45.67, true,
     true, "ARVEQ"},
    {"Arvan Equity Fund", "Dividend", "BSE", "Equity", "Large Cap", "Arvan Mutual Fund", 0, true,
     false, ""},
    {"Bellmar Debt Fund", "Growth", "All", "Debt", "Liquid", "Bellmar Funds", 12.5, false, false,
     ""},
    {"Bellmar Gilt Fund", " Regular ", "NSE", "debt", "Gilt", "Bellmar Funds", 20, false, false,
     "  BGF "},
    {"Corven Tax Saver", "Growth", "NSE", "Equity", "ELSS", "Corven AMC", 30.1, true, true, ""},
};

QStringList Items(const forms::VbComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->ListCount(); ++i) {
        items << list->List(i);
    }
    return items;
}

QString Cell(const grid::DataGrid& g, int row, const char* field) {
    return g.valueAt(row, QString::fromLatin1(field)).toString();
}

// A point on the given row's first visible cell, in the grid's coordinates.
QPoint CellPoint(const grid::DataGrid& g, int row) {
    const QModelIndex index = g.view()->model()->index(g.viewRow(row), g.visibleColumns()[0]);
    const QRect r = g.view()->visualRect(index);
    return g.view()->viewport()->mapTo(&g, r.center());
}

class NavWatch : public ::testing::Test {
protected:
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().InvestorLogin = false;
        auto master = std::make_shared<CMFCollection>();
        int index = 1;
        for (const Scheme& s : kSchemes) {
            auto m = std::make_shared<CMF>();
            m->UIIndex = index;
            m->PelkUniquesymbol = QStringLiteral("MF%1").arg(index++);
            m->SchemeName = QString::fromLatin1(s.name);
            m->SchemePlan = QString::fromLatin1(s.plan);
            m->Exchange = QString::fromLatin1(s.exchange);
            m->SchemeCategory = QString::fromLatin1(s.category);
            m->SubCatogory = QString::fromLatin1(s.subCategory);
            m->AmcName = QString::fromLatin1(s.house);
            m->NAV = s.nav;
            m->IsPurchaseAvailable = m->IsAddPurchaseAvailable = s.purchase;
            m->TolmoRecFlag = s.recommended;
            m->IsSWPAvailable = m->SchemeName == QLatin1String("Bellmar Gilt Fund");
            m->symbol = QString::fromLatin1(s.symbol);
            m->series = QStringLiteral("EQ");
            m->SchemeType = QStringLiteral("Open Ended");
            m->NAVDate = QStringLiteral("24/12/2026");
            m->DivReInvest = QStringLiteral("Y");
            m->MinSubscriptionAmount(5000);
            m->IncrementalAmount = 1000;
            m->PANReqAmount(50000);
            master->Add(m);
        }
        refdata::MFMasterList() = master;
        refdata::MFDisplayList() = std::make_shared<CMFCollection>();
        vb::Array<QString>& exchanges = refdata::Master().MFExchangeList;
        exchanges.ReDim(2);
        exchanges(0) = QString();
        exchanges(1) = QStringLiteral("BSE");
        exchanges(2) = QStringLiteral("NSE");
        widgets::BrowserView::SetNavigateHook([this](const QString& url) { pages_ << url; });
    }
    void TearDown() override {
        widgets::BrowserView::SetNavigateHook({});
        forms::FormRegistry::DestroyAll();
        session::Session().InvestorLogin = false;
    }
    frmMFView& Shown() {
        auto& w = forms::FormRegistry::Get<frmMFView>();
        w.Show();
        return w;
    }
    // Plan-wise display, then the pointer moved onto a plan row, which is focused.
    frmMFView& PlanFocused(int row) {
        frmMFView& w = Shown();
        w.ChooseView(true);
        QCoreApplication::processEvents();
        w.grdMFPlan()->setFocusedRow(row);
        const QPoint p = CellPoint(*w.grdMFPlan(), row);
        w.grdMFPlan_OnMouseMove(p.x(), p.y());
        return w;
    }

    Quiet settings_;
    uitest::ScriptedPrompt prompt_;
    QStringList pages_;
};

// In a main window restored to a part of a large screen the watch is laid out for the workspace
// it opens in: no panel over another, no box past its panel or past the workspace.
TEST_F(NavWatch, InARestoredMainWindowTheWatchIsLaidOutForItsWorkspace) {
    const fundstest::RestoredWorkspace area;
    frmMFView& w = Shown();
    QCoreApplication::processEvents();
    EXPECT_EQ(fundstest::LayoutFaults(*w.widget()).join(QStringLiteral("; ")).toStdString(), "");
    EXPECT_LE(w.container()->width(), area.width());
}

TEST_F(NavWatch, FilterListsOnOpeningAndAfterChoices) {
    frmMFView& w = Shown();
    // Categories and sub-categories come from the schemes of no exchange or "All" only; the
    // fund houses from the first exchange, without "All".
    EXPECT_EQ(Items(w.cmbExch()), (QStringList{"BSE", "NSE"}));
    EXPECT_EQ(Items(w.cmbCategory()), (QStringList{"All", "Debt"}));
    EXPECT_EQ(Items(w.cmbSubCategory()), (QStringList{"All", "Liquid"}));
    EXPECT_EQ(Items(w.cmbFundName()), (QStringList{"Arvan Mutual Fund", "Bellmar Funds"}));
    EXPECT_EQ(w.cmbFundName()->Text(), "Arvan Mutual Fund");

    // An exchange changes the fund houses only.
    w.cmbExch()->setListIndex(1);
    EXPECT_EQ(Items(w.cmbFundName()), (QStringList{"Bellmar Funds", "Corven AMC"}));
    EXPECT_EQ(Items(w.cmbCategory()), (QStringList{"All", "Debt"}));

    // Recommended refills from the exchange shown: "debt" is the same category as "Debt" met
    // first; with a category chosen the sub-categories are its own.
    w.chkRec()->setValue(1);
    EXPECT_EQ(Items(w.cmbCategory()), (QStringList{"All", "Equity"}));
    w.cmbExch()->setListIndex(1);
    w.chkRec()->setValue(0);
    EXPECT_EQ(Items(w.cmbCategory()), (QStringList{"All", "Debt", "Equity"}));
    EXPECT_EQ(Items(w.cmbSubCategory()), (QStringList{"All", "Liquid", "Gilt", "ELSS"}));
    // The refill chose the first exchange again: a category's sub-categories are those of the
    // schemes of that exchange.
    EXPECT_EQ(w.cmbExch()->Text(), "BSE");
    w.cmbCategory()->setListIndex(2);
    EXPECT_EQ(Items(w.cmbSubCategory()), (QStringList{"All", "Large Cap"}));
    w.cmbCategory()->setListIndex(0);
    EXPECT_EQ(Items(w.cmbSubCategory()), (QStringList{"All"}));
    // A choice alone never fills a grid.
    EXPECT_EQ(w.grdMF()->table().recordCount(), 1);
}

TEST_F(NavWatch, ShowAndEnableAfterEachCommand) {
    struct State {
        bool schemes, panel, plans, filter, customize, transact, home, adverts;
    };
    auto state = [](const frmMFView& w) {
        return State{!w.grdMF()->isHidden(),        !w.Picture1()->isHidden(),
                     !w.grdMFPlan()->isHidden(),    w.cmdFilter()->isEnabled(),
                     w.cmdCustomize()->isEnabled(), w.cmdTransact()->isEnabled(),
                     w.cmdHome()->isEnabled(),      w.cmdAdvs()->isEnabled()};
    };
    const auto clickScheme = [](frmMFView& w) {
        w.cmdGo_Click();
        QCoreApplication::processEvents();
        const QPoint p = CellPoint(*w.grdMF(), 0);
        w.grdMF_OnMouseMove(p.x(), p.y());
        w.grdMF_OnClick();
        EXPECT_TRUE(w.optPlan()->isChecked());
    };
    const struct {
        const char* after;
        bool investor;
        std::function<void(frmMFView&)> run;
        State expected;
    } cases[] = {
        {"created",
         false,
         [](frmMFView&) {},
         {true, true, false, false, false, false, false, false}},
        {"scheme-wise display",
         false,
         [](frmMFView& w) { w.cmdGo_Click(); },
         {true, true, false, false, false, false, false, true}},
        {"plan-wise display",
         false,
         [](frmMFView& w) { w.ChooseView(true); },
         {false, false, true, true, true, true, true, false}},
        {"plan-wise display, investor",
         true,
         [](frmMFView& w) { w.ChooseView(true); },
         {false, false, true, true, true, false, true, false}},
        {"Home in plan-wise mode",
         false,
         [](frmMFView& w) {
             w.ChooseView(true);
             w.cmdHome_Click();
             EXPECT_TRUE(w.optPlan()->isChecked());
         },
         {true, true, false, false, false, false, false, false}},
        {"scheme clicked", false, clickScheme, {false, false, true, true, true, true, true, false}},
        {"scheme clicked, investor",
         true,
         clickScheme,
         {false, false, true, true, true, false, true, false}},
    };
    for (const auto& c : cases) {
        session::Session().InvestorLogin = c.investor;
        frmMFView& w = Shown();
        c.run(w);
        const State s = state(w);
        const State& e = c.expected;
        EXPECT_EQ(std::tie(s.schemes, s.panel, s.plans), std::tie(e.schemes, e.panel, e.plans))
            << c.after;
        EXPECT_EQ(std::tie(s.filter, s.customize, s.transact, s.home, s.adverts),
                  std::tie(e.filter, e.customize, e.transact, e.home, e.adverts))
            << c.after;
        forms::FormRegistry::DestroyAll();
    }
}

TEST_F(NavWatch, SchemeRowsMergeByNameAndUniqueValuesKeepFirstMet) {
    frmMFView& w = Shown();
    w.cmdGo_Click();
    const grid::DataGrid& g = *w.grdMF();
    // Both BSE plans of one scheme: one row with the values of the last of them.
    ASSERT_EQ(g.table().recordCount(), 1);
    EXPECT_EQ(Cell(g, 0, "Scheme Name"), "Arvan Equity Fund");
    EXPECT_EQ(Cell(g, 0, "NAV"), " ");
    EXPECT_EQ(Cell(g, 0, "InstrNo"), "2");
    EXPECT_EQ(Cell(g, 0, "Plan"), "P");
    EXPECT_EQ(Cell(g, 0, "Min. Amount"), "5000");

    grid::MemTable t;
    for (const char* f :
         {"Fund House", "Scheme Name", "Plan", "Start Date", "NAV", "NAV Date", "Purchase Price",
          "Sale Price", "Cut-off Time", "Min. Amount", "Incr. Amount", "InstrNo"}) {
        t.addField(QString::fromLatin1(f), grid::FieldKind::Text, 100);
    }
    t.open();
    CMF a, b, c;
    a.SchemeName = b.SchemeName = c.SchemeName = QStringLiteral("Same");
    a.AmcName = QStringLiteral("First");
    b.AmcName = QStringLiteral("Second");
    c.AmcName = QStringLiteral("Third");
    c.IncrementalAmount = 0;
    for (const CMF* m : {&a, &b, &c}) {
        frmMFView::RandomAddRowsToGridDataSet(t, *m, 1);
    }
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.value(0, t.fieldIndex("Fund House")).toString(), "Third");
    EXPECT_EQ(t.value(0, t.fieldIndex("Incr. Amount")).toString(), " ");

    const struct {
        QStringList in, out;
    } unique[] = {
        {{"", "Debt", "Equity", "debt", "Equity"}, {"", "Debt", "Equity"}},
        {{"EQUITY", "equity"}, {"EQUITY"}},
        {{}, {}},
    };
    for (const auto& u : unique) {
        vb::Array<QString> in(1, static_cast<int>(u.in.size()));
        for (int i = 0; i < u.in.size(); ++i) {
            in(i + 1) = u.in[i];
        }
        const vb::Array<QString> out = frmMFView::UniqueValues(in);
        EXPECT_EQ(out.LBound(), 1);
        QStringList got(out.begin(), out.end());
        EXPECT_EQ(got, u.out);
    }
}

// On a small screen the schemes' fund houses show whole: the column is as wide as its names.
TEST_F(NavWatch, TheFundHouseShowsWholeOnASmallScreen) {
    const uitest::NarrowWorkspace workspace(QSize(800, 600));
    frmMFView& w = Shown();
    // The grid theme's text, as the program's themes give it.
    w.grdMF()->setColumnsFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    w.cmdGo_Click();
    QCoreApplication::processEvents();
    const grid::DataGrid& g = *w.grdMF();
    ASSERT_GT(g.table().recordCount(), 0);
    const int c = g.columnByField(QStringLiteral("Fund House"));
    const QString house = Cell(g, 0, "Fund House");
    const QRect cell = g.view()->visualRect(g.view()->model()->index(0, c));
    const QFont font = g.column(c).font.value_or(g.view()->font());
    EXPECT_GE(cell.width(), QFontMetrics(font).horizontalAdvance(house) + 4)
        << house.toStdString() << " is cut";
}

TEST_F(NavWatch, PlanRowsAsTheOrderWindowNeedsThem) {
    grid::MemTable t;
    auto& w = forms::FormRegistry::Get<frmMFView>();
    w.ensureLoaded();
    const grid::MemTable& fields = w.grdMFPlan()->table();
    for (const grid::FieldDef& f : fields.fields()) {
        t.addField(f.name, f.kind, f.size);
    }
    t.open();
    const struct {
        const char* symbol;
        double nav;
        bool nfo;
        const char* entryLoad;
        const char* shownSymbol;
        const char* shownNav;
        const char* shownNfo;
        QVariant shownLoad;
    } cases[] = {
        {"", 12.5, true, "1.5", " ", "12.5", "Yes", 1.5},
        {"ABC", 0, false, "Nil", "ABC (EQ)", " ", "No", QVariant()},
        {"  ABC ", -3, false, "", "ABC (EQ)", " ", "No", QVariant()},
    };
    for (const auto& c : cases) {
        CMF m;
        m.symbol = QString::fromLatin1(c.symbol);
        m.series = QStringLiteral("EQ");
        m.NAV = c.nav;
        m.IsNFO = c.nfo;
        m.EntryLoad = QString::fromLatin1(c.entryLoad);
        m.SchemePlan = QStringLiteral("  Growth ");
        m.PelkUniquesymbol = QStringLiteral(" U1 ");
        frmMFView::RandomAddRowsToGridDataSet1(t, m, 1);
        const int row = t.recordCount() - 1;
        auto v = [&](const char* f) { return t.value(row, t.fieldIndex(f)); };
        EXPECT_EQ(v("Symbol").toString(), c.shownSymbol) << c.symbol;
        EXPECT_EQ(v("NAV").toString(), c.shownNav) << c.nav;
        EXPECT_EQ(v("NFO").toString(), c.shownNfo);
        EXPECT_EQ(v("Entry Load"), c.shownLoad) << c.entryLoad;
        EXPECT_EQ(v("Scheme Plan").toString(), "Growth");
        EXPECT_EQ(v("InstrNo").toString(), "U1");
    }
    // The three locked columns stay hidden and cannot be customised.
    for (const char* f : {"Cut-off Time", "Minimum Amount", "Incremental Amount"}) {
        const grid::GridColumn& c = w.grdMFPlan()->column(w.grdMFPlan()->columnByField(f));
        EXPECT_FALSE(c.visible);
        EXPECT_TRUE(c.disableCustomizing);
    }
}

TEST_F(NavWatch, HandOffChecksAndOpensTheOrderWindow) {
    // The plan-wise rows on BSE for "Arvan Mutual Fund": Growth (NAV 45.67) and Dividend (no NAV).
    {
        frmMFView& w = PlanFocused(1);
        w.grdMFPlan_OnDblClick();
        EXPECT_EQ(prompt_.messageTexts(),
                  QStringList{"Sorry.. Transaction not allowed since NAV is empty"});
        // The context was written before the check.
        EXPECT_EQ(funds::SelectedScheme().Plan, "Dividend");
        EXPECT_EQ(funds::SelectedSchemeSymbol(), "MF2");
        EXPECT_EQ(w.FNAME, "Arvan Mutual Fund");
        EXPECT_FALSE(forms::FormRegistry::Exists<frmFundOrders>());
    }
    forms::FormRegistry::DestroyAll();
    {
        frmMFView& w = PlanFocused(0);
        w.cmdTransact_Click();
        ASSERT_TRUE(forms::FormRegistry::Exists<frmFundOrders>());
        auto& orders = forms::FormRegistry::Get<frmFundOrders>();
        EXPECT_TRUE(orders.Visible());
        EXPECT_EQ(orders.txtschename()->text(), "Arvan Equity Fund - Growth");
        EXPECT_EQ(orders.lblSearch()->text(), "Symbol Search");
        EXPECT_EQ(funds::SelectedScheme().NAV, "45.67");
        EXPECT_EQ(funds::SelectedScheme().PANReqAmount, "50000");
        EXPECT_EQ(funds::SelectedScheme().Exchange, "BSE");
        EXPECT_EQ(funds::SelectedSchemeSymbol(), "MF1");
    }
    forms::FormRegistry::DestroyAll();
    // A plan no longer in the display list (another exchange chosen since) is an error of the
    // hand-off, reported with its place; nothing opens.
    {
        frmMFView& w = PlanFocused(0);
        w.cmbExch()->setListIndex(1);
        w.grdMFPlan_OnDblClick();
        EXPECT_TRUE(err::ReportText().contains("grdMFPlan_OnDblClick", Qt::CaseInsensitive))
            << err::ReportText().toStdString();
        EXPECT_FALSE(forms::FormRegistry::Exists<frmFundOrders>());
    }
    forms::FormRegistry::DestroyAll();
    // A scheme that allows no transaction; the pointer off the rows; an investor.
    {
        frmMFView& w = Shown();
        w.cmbExch()->setListIndex(1);
        w.cmbFundName()->setListIndex(0);  // Bellmar Funds: no transaction on the All scheme
        w.ChooseView(true);
        QCoreApplication::processEvents();
        ASSERT_EQ(w.grdMFPlan()->table().recordCount(), 2);
        w.grdMFPlan()->setFocusedRow(0);
        const QPoint p = CellPoint(*w.grdMFPlan(), 0);
        w.grdMFPlan_OnMouseMove(p.x(), p.y());
        w.grdMFPlan_OnDblClick();
        EXPECT_EQ(prompt_.messageTexts().last(), "Sorry.. No Transaction allowed for this Scheme");
        const qsizetype boxes = prompt_.messageTexts().size();
        // The second plan allows a withdrawal plan, but the pointer rests below the rows.
        w.grdMFPlan()->setFocusedRow(1);
        const QPoint below(p.x(), w.grdMFPlan()->height() - 5);
        w.grdMFPlan_OnMouseMove(below.x(), below.y());
        w.grdMFPlan_OnDblClick();
        EXPECT_EQ(prompt_.messageTexts().size(), boxes);
        EXPECT_FALSE(forms::FormRegistry::Exists<frmFundOrders>());
    }
    forms::FormRegistry::DestroyAll();
    session::Session().InvestorLogin = true;
    {
        frmMFView& w = PlanFocused(0);
        EXPECT_EQ(w.planPointer(), QPoint(0, 0));
        w.grdMFPlan_OnDblClick();
        EXPECT_FALSE(forms::FormRegistry::Exists<frmFundOrders>());
    }
}

TEST_F(NavWatch, CloseResetsFiltersAndNewsPageLoadsOnce) {
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "MFNewsURL",
                                "https://mfnews.example.org/today");
    frmMFView& w = Shown();
    EXPECT_EQ(w.cmdAdvs()->text(), "Show Advs");
    EXPECT_TRUE(w.wbMFAdds()->isHidden());
    w.cmdGo_Click();
    EXPECT_TRUE(w.Timer1()->Enabled());
    EXPECT_EQ(w.Timer1()->Interval(), 500);
    w.Timer1_Timer();
    EXPECT_EQ(pages_, QStringList{"https://mfnews.example.org/today"});
    EXPECT_FALSE(w.Timer1()->Enabled());
    w.cmdAdvs_Click();
    EXPECT_EQ(w.cmdAdvs()->text(), "Hide Advs");
    EXPECT_FALSE(w.wbMFAdds()->isHidden());

    w.cmbCategory()->setListIndex(1);
    w.cmbFundName()->setListIndex(1);
    int16_t esc = 27;
    w.grdMFPlan()->events.OnKeyPress(esc);
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(w.cmbCategory()->Text(), "All");
    EXPECT_EQ(w.cmbFundName()->ListIndex(), 0);
    EXPECT_EQ(w.cmdAdvs()->text(), "Show Advs");
    EXPECT_TRUE(w.wbMFAdds()->isHidden());
    // Shown again: the same window, no second page, no second timer.
    w.Show();
    w.cmdGo_Click();
    EXPECT_FALSE(w.Timer1()->Enabled());
    EXPECT_EQ(pages_.size(), 1);
    // The close box hides it too.
    w.close();
    EXPECT_FALSE(w.Visible());
    EXPECT_TRUE(forms::FormRegistry::Exists<frmMFView>());

    // The panel's texts and the page take its width.
    w.Show();
    w.Picture1()->resize(300, w.Picture1()->height());
    for (const char* label : {"Label2", "Label3", "Label4", "Label12"}) {
        EXPECT_EQ(w.Picture1()->findChild<QLabel*>(label)->width(), 300) << label;
    }
    EXPECT_EQ(w.wbMFAdds()->width(), 300);

    // Without a page address nothing is asked for.
    forms::FormRegistry::DestroyAll();
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "MFNewsURL",
                                "");
    frmMFView& again = Shown();
    again.cmdGo_Click();
    again.Timer1_Timer();
    EXPECT_EQ(pages_.size(), 1);
}

// The menu command reaches the window and its scheme grid by name.
TEST_F(NavWatch, TheMenuCommandsLateBoundRefill) {
    frmMFView& w = Shown();
    QWidget& grid = modules::ControlNamed(w, QStringLiteral("grdMF"));
    modules::CallMethod(grid, "BeforeGridUpdate");
    EXPECT_TRUE(w.grdMF()->table().suspended());
    ASSERT_TRUE(QMetaObject::invokeMethod(
        &w, "PopulateGridData", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("All")),
        Q_ARG(QString, QStringLiteral("All")), Q_ARG(QString, QStringLiteral("Arvan Mutual Fund")),
        Q_ARG(bool, true)));
    modules::CallMethod(grid, "AfterGridUpdate");
    EXPECT_FALSE(w.grdMF()->table().suspended());
    EXPECT_EQ(w.grdMF()->table().recordCount(), 1);
    EXPECT_EQ(w.grdMF()->table().keyField(), "InstrNo");
}

TEST_F(NavWatch, Screenshots) {
    frmMFView& w = Shown();
    w.cmdGo_Click();
    QCoreApplication::processEvents();
    const QDir dir(QStringLiteral(PELK_TEST_OUTPUT_DIR));
    EXPECT_TRUE(w.grab().save(dir.filePath("frmMFView_schemes.png")));
    w.cmbExch()->setListIndex(1);
    w.cmbFundName()->setListIndex(0);
    w.ChooseView(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir.filePath("frmMFView_plans.png")));
}

// ---- The scheme search window ----

TEST_F(NavWatch, SearchRowsAndResults) {
    auto add = [](frmMFSearch& s) {
        grid::MemTable& t = s.grdSearch()->table();
        for (const auto& m : *refdata::MFMasterList()) {
            frmMFSearch::RandomAddRowsToGridDataSet1(t, *m, 1);
        }
        t.first();
    };
    {
        auto& s = forms::FormRegistry::Get<frmMFSearch>();
        add(s);
        const grid::DataGrid& g = *s.grdSearch();
        ASSERT_EQ(g.table().recordCount(), 5);
        EXPECT_EQ(Cell(g, 1, "NAV"), " ");
        EXPECT_EQ(Cell(g, 2, "NAV"), "12.5");
        EXPECT_EQ(Cell(g, 3, "SOption"), "Regular");
        EXPECT_EQ(Cell(g, 0, "MinAmt"), "5000");
        EXPECT_EQ(Cell(g, 0, "UniSymb"), "MF1");
        const QDir dir(QStringLiteral(PELK_TEST_OUTPUT_DIR));
        s.Show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(s.grab().save(dir.filePath("frmMFSearch.png")));
        // Closed at once: the first row, which the opener made current.
        int16_t esc = 27;
        s.grdSearch()->events.OnKeyPress(esc);
        EXPECT_EQ(frmMFSearch::sName(), "Arvan Equity Fund");
        EXPECT_EQ(frmMFSearch::uniq(), "MF1");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        // A fresh window: Esc on the second of its rows; a double click on the fourth.
        auto& s = forms::FormRegistry::Get<frmMFSearch>();
        EXPECT_EQ(s.grdSearch()->table().recordCount(), 0);
        add(s);
        s.grdSearch()->table().setRecNo(1);
        EXPECT_TRUE(s.unloadForm(forms::UnloadMode::ControlMenu));
        EXPECT_EQ(frmMFSearch::uniq(), "MF2");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        auto& s = forms::FormRegistry::Get<frmMFSearch>();
        add(s);
        s.grdSearch()->table().setRecNo(3);
        s.grdSearch_DblClick();
        EXPECT_EQ(frmMFSearch::sName(), "Bellmar Gilt Fund");
        EXPECT_EQ(frmMFSearch::uniq(), "MF4");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        // An empty grid reports no choice.
        auto& s = forms::FormRegistry::Get<frmMFSearch>();
        s.grdSearch();
        int16_t esc = 27;
        s.grdSearch()->events.OnKeyPress(esc);
        EXPECT_EQ(frmMFSearch::sName(), "");
        EXPECT_EQ(frmMFSearch::uniq(), "");
    }
}

TEST_F(NavWatch, GetMFNumFindsTheExactSymbol) {
    CMFCollection::GetDisplayList_Rec("All", "All", "All", "NSE");  // MF3, MF4, MF5
    const struct {
        const char* symbol;
        int16_t expected;
    } cases[] = {{"MF4", 2}, {"MF3", 1}, {"mf4", 9999}, {" MF4", 9999}, {"MF1", 9999}, {"", 9999}};
    for (const auto& c : cases) {
        EXPECT_EQ(funds::frmMFTxns::GetMFNum(QString::fromLatin1(c.symbol)), c.expected)
            << c.symbol;
    }
}

}  // namespace
