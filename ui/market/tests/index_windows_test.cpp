// The index windows offscreen, fed through the notification road as IndexBoard feeds them: the
// index watch's rows, states and theme, the two-index panel's lines, the indices window's
// cells and the configuration's list, Apply and saved section; screenshots with live values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>

#include <deque>
#include <string>

#include "Fixtures.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/clsSectorDetails.h"
#include "core/session/SessionState.h"
#include "core/themes/ThemeValues.h"
#include "market/TickerSettings.h"
#include "market/frmIndex.h"
#include "market/frmIndexConfig.h"
#include "market/frmIndexIndices.h"
#include "market/frmSensex.h"
#include "pelk/records/queries.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/mdlCallBack.h"
#include "testsupport/NarrowWorkspace.h"
#include "widgets/Transparent.h"
#include "widgets/style/ThemeFonts.h"

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

namespace rec = pelk::records;

struct Update {
    const char* name;
    int32_t value;      // hundredths, ten-thousandths for a currency pair
    int32_t change;     // ten-thousandths
    int32_t stats = 1;  // the index-statistics flag; 0 for a market-index update
    int32_t time = 93015;
};

class IndexWindows : public ::testing::Test {
protected:
    void SetUp() override {
        session::Session().ConfigFolder = QString::fromStdString(root_.path().string()) + "/";
        session::Session().Edition = 1;
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        session::Flags() = {};
        mdlMain::ThemesIni() = files::IniFile(market::ThemesPath());
        mdlMain::OrderEntryDefaults().ClassicIndexView = 0;
        Transparent::UpArrowColor() = Transparent::DownArrowColor() = 0;
        refdata::Sectors() = std::make_shared<refdata::SectorCollection>();
        for (const char* name :
             {"NIFTY", "SENSEX", "UVO", "ZET", "USDINR", "GBPINR", "JPYINR", "EURINR", "IDXBANKING",
              "IDXENERGY", "IDXPHARMA", "IDXMETALS", "IDXTELECOM"}) {
            clsSectorDetails s;
            s.SectorID = s.SectorDescription = QString::fromLatin1(name);
            mdlMainGenericCode::AddSector(s);
        }
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    void Deliver(std::initializer_list<Update> updates) {
        auto row = notification::RowCallbackFor(QStringLiteral("INDXSNAP"));
        for (const Update& u : updates) {
            texts_.emplace_back(QString::fromLatin1(u.name).toStdU16String());
            texts_.emplace_back(u"1250000000");
            rec::IndexRowRec r{};
            r.Marker1 = u.stats == 0 ? 1 : 0;
            r.Marker2 = u.stats;
            r.Value = u.value;
            r.NetChange = u.change;
            r.NetChangePct = 45;
            r.High = u.value + 500;
            r.Low = u.value - 500;
            r.PrevClose = u.value - u.change / 100;
            r.Time = u.time;
            r.Trades = 1200;
            r.Volume = 0;
            r.IndexId = texts_[texts_.size() - 2].data();
            r.Turnover = texts_.back().data();
            row(1, &r);
            notification::DispatchNotify(0, 0);
        }
    }
    void Section(std::initializer_list<std::pair<const char*, const char*>> keys) {
        for (const auto& [key, value] : keys) {
            mdlMain::ThemesIni().write(QStringLiteral("GINDEXWATCH"), QLatin1String(key),
                                       QLatin1String(value));
        }
    }
    static QString Cell(const grid::DataGrid& g, int row, const char* field) {
        return g.valueAt(row, QLatin1String(field)).toString();
    }
    frmSensex& Panel() {
        auto& p = forms::FormRegistry::Get<frmSensex>();
        p.ensureLoaded();
        p.resize(900, p.height());
        p.InitSubscribes();
        return p;
    }

    pelk::testing::TempRoot root_;
    std::deque<std::u16string> texts_;
};

TEST(IndexWatchRules, UpDownAndColourCodes) {
    EXPECT_EQ(frmIndex::CheckUpDown("", "1.00"), 1);
    EXPECT_EQ(frmIndex::CheckUpDown("12,345.65", "12,345.65"), 0);
    EXPECT_EQ(frmIndex::CheckUpDown("12,345.65", "12,345.60"), 2);
    const struct {
        const char* text;
        int position, state;
        const char* out;
    } codes[] = {{"000", 1, 1, "100"}, {"000", 2, 2, "020"}, {"000", 3, 1, "001"},
                 {"000", 4, 1, ""},    {"", 1, 1, ""},       {"120", 1, 0, "020"}};
    for (const auto& c : codes) {
        EXPECT_EQ(frmIndex::SetColourCode(c.text, c.position, c.state), c.out) << c.text;
    }
}

TEST_F(IndexWindows, WatchRowsFollowTheirIndicesByTickOrBySign) {
    Section({{"INDEX1", "UVO"}, {"INDEX2", "ZET"}, {"GRID0", "UVO"}, {"GRID1", "EURINR"}});
    Panel();
    frmIndex& w = forms::FormRegistry::Get<frmIndex>();
    const grid::DataGrid& g = w.grdThis();
    ASSERT_EQ(g.table().recordCount(), 2);
    EXPECT_EQ(Cell(g, 0, "COLOR"), "000");
    EXPECT_EQ(Cell(g, 0, "Image"), "2");
    // A first tick on an empty row rises; the same value again is unchanged.
    Deliver({{"UVO", 1854320, 231000}});
    EXPECT_EQ(Cell(g, 0, "Indexval"), "18,543.20");
    EXPECT_EQ(Cell(g, 0, "NetChange"), " [ 23.10 ]");
    EXPECT_EQ(Cell(g, 0, "COLOR"), "100");
    EXPECT_EQ(Cell(g, 0, "Image"), "0");
    Deliver({{"UVO", 1854320, 231000}});
    EXPECT_EQ(Cell(g, 0, "COLOR"), "000");
    EXPECT_EQ(w.StateBackColour(u'0'), w.lBack());
    // A currency pair: four decimals, no change text, but the text handed on has four.
    Deliver({{"EURINR", 904567, -1500}});
    EXPECT_EQ(Cell(g, 1, "Indexval"), "90.4567");
    EXPECT_EQ(Cell(g, 1, "NetChange"), " ");
    EXPECT_EQ(Cell(g, 1, "Image"), "1");
    // Not a row of the watch: nothing changes, nothing is added.
    Deliver({{"IDXPHARMA", 3000000, 100}});
    EXPECT_EQ(g.table().recordCount(), 3);  // the configuration saw a new index: one row more
    EXPECT_EQ(Cell(g, 2, "Symbol"), "IDXPHARMA");
    // Edition 3 goes by the sign of the change.
    session::Session().Edition = 3;
    Deliver({{"UVO", 1854320, -125000}});
    EXPECT_EQ(Cell(g, 0, "COLOR"), "200");
    EXPECT_EQ(Cell(g, 0, "NetChange"), " [ -12.50 ]");
    EXPECT_EQ(Cell(g, 0, "Image"), "1");
}

// The current row is drawn in its up or down colours as every other row is.
TEST_F(IndexWindows, TheCurrentRowKeepsItsUpOrDownColour) {
    Section({{"INDEX1", "UVO"}, {"INDEX2", "ZET"}, {"GRID0", "UVO"}, {"GRID1", "ZET"}});
    Panel();
    frmIndex& w = forms::FormRegistry::Get<frmIndex>();
    w.Show();
    grid::DataGrid& g = w.grdThis();
    Deliver({{"UVO", 1854320, 231000}, {"ZET", 2149959, -4300}});
    Deliver({{"UVO", 1850000, -43200}, {"ZET", 2150000, 4100}});
    ASSERT_EQ(Cell(g, 0, "COLOR").left(1), "2");
    ASSERT_EQ(Cell(g, 1, "COLOR").left(1), "1");
    QTableView& view = *g.view();
    const auto drawn = [&](int row) {
        const QModelIndex cell = view.model()->index(row, 1);
        view.viewport()->repaint();
        const QImage image = view.viewport()->grab().toImage();
        // The value is right-aligned: the cell's left end shows its background.
        const QRect at = view.visualRect(cell);
        return image.pixelColor(at.left() + 3, at.center().y());
    };
    for (int current : {0, 1}) {
        view.setCurrentIndex(view.model()->index(current, 0));
        view.selectRow(current);
        ASSERT_TRUE(view.selectionModel()->isRowSelected(current, {}));
        EXPECT_EQ(drawn(0), w.lDown()) << "current row " << current;
        EXPECT_EQ(drawn(1), w.lUp()) << "current row " << current;
    }
}

TEST_F(IndexWindows, TheClassicThemeGivesTheWatchItsColoursAndTheTickerItsArrows) {
    files::IniFile& ini = mdlMain::ThemesIni();
    for (int i = 0; i < 23; ++i) {
        ini.write(workspace::kDefaultTheme, QLatin1String(workspace::kThemeKeys[i]),
                  QLatin1String(workspace::kResetValues[i]));
    }
    ini.write(workspace::kDefaultTheme, QStringLiteral("UTC"), QString::number(0x00FF00));
    ini.write(workspace::kDefaultTheme, QStringLiteral("DTFC"), QString::number(0x0000AA));
    ini.write(QStringLiteral("TradeTicker"), QStringLiteral("NPC"), QString::number(0x00AA00));
    frmIndex& w = forms::FormRegistry::Get<frmIndex>();
    w.ensureLoaded();
    // Loaded: the theme first, then the ticker's up and down colours.
    EXPECT_EQ(w.lUp(), QColor(0, 170, 0));
    EXPECT_EQ(w.lDown(), QColor(255, 0, 0));
    EXPECT_EQ(w.lFDown(), QColor(170, 0, 0));
    w.ApplyTheme(QStringLiteral("frmIndex"), workspace::kDefaultTheme);
    EXPECT_EQ(w.lUp(), QColor(0, 255, 0));
    // Another window's name leaves this one as it is.
    w.ApplyTheme(QStringLiteral("frmMW"), QStringLiteral("NO SUCH"));
    EXPECT_EQ(w.lUp(), QColor(0, 255, 0));
}

// On a wide screen the watch, its text and its least size grow with it; the font the books
// take from its grid stays the design's, or each book would grow it once more.
TEST_F(IndexWindows, TheWatchFollowsTheScreenAndGivesTheBooksTheDesignFont) {
    files::IniFile& ini = mdlMain::ThemesIni();
    for (int i = 0; i < 23; ++i) {
        ini.write(workspace::kDefaultTheme, QLatin1String(workspace::kThemeKeys[i]),
                  QLatin1String(workspace::kResetValues[i]));
    }
    const uitest::NarrowWorkspace wide(QSize(1920, 1080));
    frmIndex& w = forms::FormRegistry::Get<frmIndex>();
    w.ensureLoaded();
    const double h = 1920.0 / 1024;
    const double v = 1080.0 / 786;
    EXPECT_NEAR(w.width(), forms::Twips::toPx(9240) * h, 2);
    const std::optional<QFont> cells = w.grdThis().column(0).font;
    ASSERT_TRUE(cells.has_value());
    EXPECT_NEAR(cells->pointSizeF(), 8 * v, 0.05);
    EXPECT_NEAR(style::ThemeFonts::gridFont().pointSizeF(), 8, 0.05);
    w.Show();
    w.resize(100, 50);
    EXPECT_GE(w.width(), static_cast<int>(forms::Twips::toPx(9240) * h));
    EXPECT_GE(w.height(), static_cast<int>(forms::Twips::toPx(1680) * v));
    w.Hide();
}

// Borderless, the watch opens inside the workspace in its top right corner, below the strips
// docked along the workspace's top, on a small screen and a large one; pressing its title and
// dragging moves it, never out of the workspace.
TEST_F(IndexWindows, TheWatchOpensInsideTheWorkspaceAndItsTitleMovesIt) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        const uitest::NarrowWorkspace workspace(screen);
        const QMdiArea* area = forms::FormRegistry::MdiArea();
        forms::FormRegistry::SetWorkspaceRoom(
            [area] { return area->viewport()->rect().adjusted(0, 40, 0, 0); });
        frmIndex& w = forms::FormRegistry::Get<frmIndex>();
        w.Show();
        ASSERT_NE(w.subWindow(), nullptr);
        QWidget* frame = w.container();
        EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
        const QRect room = forms::FormRegistry::WorkspaceRoom();
        EXPECT_TRUE(room.contains(frame->geometry()));
        EXPECT_EQ(frame->geometry().top(), room.top());
        EXPECT_EQ(frame->geometry().right(), room.right());

        auto* title = w.findChild<QLabel*>(QStringLiteral("Label8"));
        ASSERT_NE(title, nullptr);
        const QPoint grip = title->mapToGlobal(QPoint(4, 4));
        const auto send = [title, grip](QEvent::Type type, QPoint by, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(4, 4) + by, QPointF(grip + by),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, {});
            QApplication::sendEvent(title, &e);
        };
        const QPoint from = frame->pos();
        send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(-200, 60), Qt::LeftButton);
        EXPECT_EQ(frame->pos(), from + QPoint(-200, 60));
        // Dragged over the strips, it stops at the workspace's top.
        send(QEvent::MouseMove, QPoint(-200, -500), Qt::LeftButton);
        EXPECT_EQ(frame->pos(), QPoint(from.x() - 200, room.top()));
        send(QEvent::MouseButtonRelease, QPoint(-200, -500), Qt::NoButton);
        send(QEvent::MouseMove, QPoint(-300, 100), Qt::NoButton);
        EXPECT_EQ(frame->pos(), QPoint(from.x() - 200, room.top()));
        forms::FormRegistry::SetWorkspaceRoom(nullptr);
    }
}

TEST_F(IndexWindows, PanelLinesShowTheirOwnIndexOnly) {
    // Written by hand: a key in other case is a key of its own in the file.
    QFile file(market::ThemesPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[GINDEXWATCH]\r\nINDEX1=NONE\r\nINDEX2=USDINR\r\nindex1=UVO\r\n");
    file.close();
    frmSensex& p = Panel();
    EXPECT_FALSE(p.Frame(0).isVisibleTo(&p));
    EXPECT_EQ(p.Frame(1).title(), "USDINR");
    Deliver({{"ZET", 962275, 10000}});
    EXPECT_EQ(p.lblNifty(1).text(), "USDINR");
    Deliver({{"USDINR", 831234, -1500, 1, 93015}});
    EXPECT_EQ(p.lblNifty(1).text(), "USDINR [ 83.1234  -0.15 ]");
    EXPECT_EQ(p.lblNifty(1).toolTip(), "09:30:15");
    // First update black; then higher in the up colour, the down arrow by the change's sign.
    EXPECT_EQ(p.lblNifty(1).palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(p.picNetchange(3).isVisibleTo(&p));
    EXPECT_FALSE(p.picNetchange(2).isVisibleTo(&p));
    Deliver({{"USDINR", 831300, 0, 1, 930}});
    EXPECT_EQ(p.lblNifty(1).palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(p.picNetchange(3).isVisibleTo(&p));
    EXPECT_EQ(p.lblNifty(1).toolTip(), "");
    // Classic view: white text on the down colour when the change is not above zero.
    mdlMain::OrderEntryDefaults().ClassicIndexView = 1;
    Deliver({{"USDINR", 831300, 0}});
    EXPECT_EQ(p.lblNifty(1).palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(p.Back(1).palette().color(QPalette::Window), QColor(255, 0, 0));
}

TEST_F(IndexWindows, IndicesWindowKeepsOneRowPerIndexFromStatisticsOnly) {
    frmIndexIndices& w = forms::FormRegistry::Get<frmIndexIndices>();
    w.PrepareMemoryData();
    EXPECT_FALSE(w.cmdprint().isEnabled());
    const grid::DataGrid& g = w.grdIndexBoard();
    Deliver({{"ZET", 962275, 0, 0}});  // a market-index update alone
    EXPECT_EQ(g.table().recordCount(), 0);
    Deliver({{"GBPINR", 1052180, 1500}, {"NIFTY", 0, 0}, {"GBPINR", 1052190, 2500}});
    ASSERT_EQ(g.table().recordCount(), 2);
    EXPECT_TRUE(w.cmdprint().isEnabled());
    EXPECT_EQ(Cell(g, 0, "Value"), "105.2190");
    EXPECT_EQ(Cell(g, 0, "Prev.Close"), "105.22");
    EXPECT_EQ(Cell(g, 0, "HighValue"), "10,526.90");
    EXPECT_EQ(Cell(g, 0, "NetChange"), "0.25");
    EXPECT_EQ(Cell(g, 0, "Net Change %"), "0.45");
    EXPECT_EQ(Cell(g, 0, "TurnOver"), "125000");
    EXPECT_EQ(Cell(g, 0, "Volume"), " ");
    EXPECT_EQ(Cell(g, 0, "Trades"), "1200");
    EXPECT_EQ(Cell(g, 1, "Value"), " ");
    EXPECT_EQ(Cell(g, 1, "NetChange"), " ");
}

TEST_F(IndexWindows, ConfigurationListsIndicesAndApplySavesTheChoice) {
    frmIndexConfig& c = forms::FormRegistry::Get<frmIndexConfig>();
    frmSensex& p = Panel();
    EXPECT_EQ(c.cmbInd1().count(), 1);
    c.cmdApply_Click();  // an empty list: nothing at all
    EXPECT_TRUE(mdlMain::ThemesIni().keys("GINDEXWATCH").isEmpty());
    Deliver({{"UVO", 1234565, 10000},
             {"ZET", 962275, 0},
             {"USDINR", 831234, -12345},
             {"UVO", 1234570, 10000},
             {"NIFTY", 2150000, 0}});
    const grid::DataGrid& g = c.grdThis();
    ASSERT_EQ(g.table().recordCount(), 4);  // NIFTY too: the strip shows it by default
    EXPECT_EQ(Cell(g, 3, "Index"), "NIFTY");
    EXPECT_EQ(c.cmbInd2().count(), 5);
    EXPECT_EQ(Cell(g, 0, "Indexval"), "12,345.70");
    EXPECT_EQ(Cell(g, 2, "Indexval"), "83.12");
    EXPECT_EQ(Cell(g, 2, "NetChange"), "-1.2345");
    EXPECT_EQ(Cell(g, 0, "Select"), "q");
    // Each newly seen index became one watch row, however often it came.
    frmIndex& w = forms::FormRegistry::Get<frmIndex>();
    EXPECT_EQ(w.grdThis().table().recordCount(), 4);
    for (int row : {0, 1, 2}) {
        c.Toggle(row);
    }
    c.Toggle(1);  // and off again
    c.cmbInd1().setCurrentIndex(0);
    c.cmbInd2().setCurrentText("USDINR");
    c.cmdApply_Click();
    EXPECT_FALSE(p.Frame(0).isVisibleTo(&p));
    EXPECT_EQ(p.lblNifty(1).text(), "USDINR [ 83.12  -1.2345 ]");
    const files::IniFile& ini = mdlMain::ThemesIni();
    EXPECT_EQ(ini.keys("GINDEXWATCH"), (QStringList{"INDEX1", "INDEX2", "GRID0", "GRID1"}));
    EXPECT_EQ(ini.read("GINDEXWATCH", "INDEX1"), "NONE");
    EXPECT_EQ(ini.read("GINDEXWATCH", "GRID1"), "USDINR");
    ASSERT_EQ(w.grdThis().table().recordCount(), 2);
    EXPECT_EQ(Cell(w.grdThis(), 1, "Symbol"), "USDINR");
    // InitData ticks what the watch shows and selects the panel's lines.
    c.cmbInd2().setCurrentIndex(0);
    c.InitData();
    EXPECT_EQ(c.cmbInd2().currentText(), "USDINR");
}

TEST_F(IndexWindows, ALogOffAndLogOnKeepTheSavedChoiceAndTheWatchsRows) {
    Section({{"INDEX1", "UVO"},
             {"INDEX2", "ZET"},
             {"GRID0", "NIFTY"},
             {"GRID1", "SENSEX"},
             {"GRID2", "UVO"},
             {"GRID3", "ZET"}});
    const auto saved = [] {
        QStringList pairs;
        const files::IniFile& ini = mdlMain::ThemesIni();
        for (const QString& key : ini.keys("GINDEXWATCH")) {
            pairs << key + "=" + ini.read("GINDEXWATCH", key);
        }
        return pairs;
    };
    const QStringList before = saved();
    frmSensex& p = Panel();
    frmIndexConfig& c = forms::FormRegistry::Get<frmIndexConfig>();
    frmIndex& w = forms::FormRegistry::Get<frmIndex>();
    Deliver({{"UVO", 1234565, 10000}, {"ZET", 962275, 0}});
    // The log-off's reset empties the list; the next log-on's panel work reads the section,
    // the indices come again, and the log-on work runs Apply with the panel's two lines chosen.
    c.ClearList();
    p.InitSubscribes();
    Deliver({{"UVO", 1234570, 10000}, {"ZET", 962280, 500}});
    ASSERT_EQ(c.grdThis().table().recordCount(), 2);
    modules::Market().RestoreIndexPanel();
    EXPECT_EQ(c.cmbInd1().currentText(), "UVO");
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(p.Frame(0).isVisibleTo(&p));
    EXPECT_TRUE(p.lblNifty(0).text().startsWith("UVO [ 12,345.70"))
        << p.lblNifty(0).text().toStdString();
    EXPECT_TRUE(p.Frame(1).isVisibleTo(&p));
    QStringList rows;
    for (int r = 0; r < w.grdThis().table().recordCount(); ++r) {
        rows << Cell(w.grdThis(), r, "Symbol");
    }
    EXPECT_EQ(rows, (QStringList{"NIFTY", "SENSEX", "UVO", "ZET"}));

    // The dealer's own Apply saves what he ticked; saved rows not delivered since the list was
    // emptied stay, as he could not untick them.
    c.InitData();
    c.Toggle(1);  // ZET off
    c.cmdApply_Click();
    EXPECT_EQ(saved(), (QStringList{"INDEX1=UVO", "INDEX2=ZET", "GRID0=UVO", "GRID1=NIFTY",
                                    "GRID2=SENSEX"}));
}

TEST_F(IndexWindows, ScreenshotsWithLiveValues) {
    Section({{"INDEX1", "UVO"},
             {"INDEX2", "ZET"},
             {"GRID0", "UVO"},
             {"GRID1", "ZET"},
             {"GRID2", "USDINR"},
             {"GRID3", "GBPINR"},
             {"GRID4", "JPYINR"},
             {"GRID5", "EURINR"},
             {"GRID6", "IDXBANKING"},
             {"GRID7", "IDXENERGY"},
             {"GRID8", "IDXPHARMA"},
             {"GRID9", "IDXMETALS"}});
    frmSensex& p = Panel();
    Deliver({{"UVO", 1854320, 0},
             {"ZET", 962275, 0},
             {"USDINR", 831234, 0},
             {"GBPINR", 1052180, 0},
             {"JPYINR", 5612, 0},
             {"EURINR", 904567, 0},
             {"IDXBANKING", 3125040, 0},
             {"IDXENERGY", 3737410, 0},
             {"IDXPHARMA", 4349780, 0},
             {"IDXMETALS", 4962150, 0}});
    Deliver({{"UVO", 1856105, 178500},
             {"ZET", 961010, -126500},
             {"USDINR", 831410, 1760},
             {"GBPINR", 1051920, -2600},
             {"JPYINR", 5612, 0},
             {"EURINR", 904880, 3130},
             {"IDXBANKING", 3131200, 616000},
             {"IDXENERGY", 3730015, -739500},
             {"IDXPHARMA", 4349780, 0},
             {"IDXMETALS", 4970010, 786000}});
    frmIndex& w = forms::FormRegistry::Get<frmIndex>();
    w.Show();
    w.resize(w.width(), 260);
    EXPECT_EQ(w.grdThis().table().recordCount(), 10);
    EXPECT_TRUE(w.grab().save(QDir::current().absoluteFilePath("frmIndex.png")));
    p.Show();
    EXPECT_TRUE(p.grab().save(QDir::current().absoluteFilePath("frmSensex.png")));
    frmIndexIndices& indices = forms::FormRegistry::Get<frmIndexIndices>();
    indices.PrepareMemoryData();
    Deliver({{"UVO", 1856105, 178500}, {"USDINR", 831410, 1760}});
    indices.Show();
    EXPECT_TRUE(indices.grab().save(QDir::current().absoluteFilePath("frmIndexIndices.png")));
    frmIndexConfig& c = forms::FormRegistry::Get<frmIndexConfig>();
    c.Toggle(0);
    c.Show();
    EXPECT_TRUE(c.grab().save(QDir::current().absoluteFilePath("frmIndexConfig.png")));
}

}  // namespace
