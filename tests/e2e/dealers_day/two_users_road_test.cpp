// Other users on the dealer's installation: a Rix dealer and a funds-only investor log on and
// off between two sessions of the dealer, and a log-off and log-on in one run. The dealer's
// watch list, workspace and settings files stay as his own session left them.

#include <QDateTimeEdit>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>

#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "DealersDay.h"
#include "core/err/HuntERR31.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "pelk/controls/tape_strip.h"
#include "shell/messagecentre/MessageFiles.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmShowLog.h"

namespace {

using namespace dealersday;

const QString kDefaultList = QStringLiteral("MY WATCH(DEFAULT)");
// The installation's default list: 24 instruments, of which the dealer's markets take 20 and
// the Rix dealer's (BSE and the two Rix markets) 6.
constexpr qsizetype kListRows = 24;
constexpr qsizetype kDealerRows = 20;
constexpr qsizetype kRixDealerRows = 6;
constexpr const char* kBoardRefusal =
    "The Auction, Bulk, Foreign and Odd Lot boards belong to the Vey market, which is not among "
    "your segments.";

QString Path(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

QByteArray Bytes(const std::filesystem::path& p) {
    QFile f(Path(p));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of the configuration folder, with the installation's registry store.
QMap<QString, QByteArray> SettingsFiles(const uitest::WorkstationRoad& road) {
    QMap<QString, QByteArray> files;
    QDirIterator it(Path(road.Config()), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QFileInfo(path).fileName()] = Bytes(path.toStdString());
    }
    files[QStringLiteral("registry.reg")] = Bytes(road.root() / "registry.reg");
    return files;
}

// The list's section as the file holds it, key by key.
QStringList Section(const uitest::WorkstationRoad& road, const QString& list) {
    const files::IniFile ini(Path(road.Config() / "MW.INI"));
    QStringList keys;
    for (const QString& key : ini.keys(list)) {
        keys << key + QLatin1Char('=') + ini.read(list, key);
    }
    return keys;
}

class TwoUsers : public DealersDay {
protected:
    // The symbols of the watch's rows, top to bottom.
    QStringList WatchSymbols() {
        QStringList symbols;
        for (int row = 1; row < Watch().grdMW().RowCount(); ++row) {
            const QString symbol = Watch().grdMW().IndexByValue(row, QStringLiteral("Symbol"));
            if (!symbol.trimmed().isEmpty()) {
                symbols << symbol.trimmed();
            }
        }
        return symbols;
    }

    // The log-on menu item (the start-up opens the window itself), then the user and the demo
    // password in the log-on window.
    void LogOnAs(const char* user, bool fromMenu = true) {
        if (fromMenu) {
            ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
        }
        std::string why;
        ASSERT_TRUE(
            road_.LogOn(QLatin1String(user), QString::fromStdString(road_.password()), &why))
            << why;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return road_.Main().stBarRix().panel(QStringLiteral("User"))->text() ==
                       QLatin1String(user);
            },
            kAnswerMs));
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
        uitest::ProcessEventsFor(500);
    }

    // The market of each watch row, by its unique symbol; -1 for one the demo has not.
    std::vector<int> RowSegments() {
        static const std::map<QString, pelk::gen::Segment> segments = [] {
            std::map<QString, pelk::gen::Segment> m;
            for (const pelk::gen::Instrument& i : Universe().instruments) {
                m[QStringLiteral("%1-%2").arg(pelk::gen::ProductIndexOf(i.segment)).arg(i.token)] =
                    i.segment;
            }
            return m;
        }();
        std::vector<int> out;
        for (int row = 1; row < Watch().grdMW().RowCount(); ++row) {
            const QString unique =
                Watch().grdMW().IndexByValue(row, QStringLiteral("UniqueSymbol")).trimmed();
            if (!unique.isEmpty()) {
                const auto it = segments.find(unique);
                out.push_back(it == segments.end() ? -1 : static_cast<int>(it->second));
            }
        }
        return out;
    }

    // Every row shows a last traded price.
    bool EveryRowPriced() {
        for (int row = 1; row < Watch().grdMW().RowCount(); ++row) {
            if (Watch()
                    .grdMW()
                    .IndexByValue(row, QStringLiteral("UniqueSymbol"))
                    .trimmed()
                    .isEmpty()) {
                continue;
            }
            QString ltp = Watch().grdMW().IndexByValue(row, QStringLiteral("LTP")).trimmed();
            if (ltp.remove(QLatin1Char(',')).toDouble() <= 0) {
                return false;
            }
        }
        return Watch().grdMW().RowCount() > 1;
    }

    // Each watch row's exchange, by its symbol.
    QStringList RowExchanges() {
        QStringList rows;
        for (int row = 1; row < Watch().grdMW().RowCount(); ++row) {
            const QString symbol =
                Watch().grdMW().IndexByValue(row, QStringLiteral("Symbol")).trimmed();
            if (!symbol.isEmpty()) {
                rows << symbol + QLatin1Char('/') +
                            Watch().grdMW().IndexByValue(row, QStringLiteral("Exchange")).trimmed();
            }
        }
        return rows;
    }

    void DealerBack() {
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
        LogOn();
        ASSERT_TRUE(uitest::WaitFor([&] { return WatchSymbols().size() >= 8; }, kAnswerMs))
            << Watch().Caption().toStdString();
    }

    // The dealer's saved first workspace: his own file, or the installation's while he has none.
    QByteArray DealerWorkspace() const {
        const std::filesystem::path own = road_.Config() / "DEALER01_TworkSpace1.txt";
        return Bytes(std::filesystem::exists(own) ? own : road_.Config() / "TworkSpace1.txt");
    }

    bool BoardShowing(const char* caption) {
        for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            if (f->Visible() && f->name() == QLatin1String("frmMwBoardTemplate") &&
                f->Caption().trimmed() == QLatin1String(caption)) {
                return true;
            }
        }
        return false;
    }

    bool DepthShowing() {
        for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            if (f->Visible() && f->name().endsWith(QLatin1String("StkQt"))) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(TwoUsers, ARixDealerAndAFundsInvestorLeaveTheDealersListAndWorkspaceAsTheyWere) {
    ASSERT_TRUE(uitest::WaitFor([&] { return WatchSymbols().size() == kDealerRows; }, kAnswerMs));
    const QStringList rows = WatchSymbols();
    const QStringList section = Section(road_, kDefaultList);
    ASSERT_EQ(section.filter(QRegularExpression(QStringLiteral("^S\\d+="))).size(), kListRows);
    LogOff();
    const QByteArray workspace = DealerWorkspace();
    ASSERT_TRUE(workspace.contains("MY WATCH(DEFAULT)"));

    // A dealer of BSE and the Rix markets: of the list he sees only his rows; he opens the odd
    // lot board his segments offer.
    LogOnAs("RIXDLR01");
    EXPECT_TRUE(uitest::WaitFor([&] { return WatchSymbols().size() == kRixDealerRows; }, kAnswerMs))
        << WatchSymbols().join('|').toStdString();
    // The banner names his own user id, from his own investor file.
    const QString banner = road_.Main().tckStatusbar()->Caption();
    EXPECT_TRUE(banner.contains(QLatin1String("User Id : RIXDLR01"))) << banner.toStdString();
    EXPECT_FALSE(banner.contains(QLatin1String("DEALER01"))) << banner.toStdString();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniOddLotWatch"))));
    ASSERT_TRUE(uitest::WaitFor([&] { return BoardShowing("Oddlot Watch"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    LogOff();
    EXPECT_EQ(Section(road_, kDefaultList), section);
    // An investor in funds and issues only.
    LogOnAs("INV0002");
    LogOff();
    EXPECT_EQ(Section(road_, kDefaultList), section);

    DealerBack();
    EXPECT_EQ(WatchSymbols(), rows);
    EXPECT_TRUE(Watch().Caption().endsWith(QLatin1String(" - 20 of 200")))
        << Watch().Caption().toStdString();
    EXPECT_FALSE(BoardShowing("Oddlot Watch")) << "the Rix dealer's board came back";
    EXPECT_EQ(DealerWorkspace(), workspace);
    EXPECT_FALSE(prompt_.messageTexts().contains(QLatin1String(kBoardRefusal)));
    ExpectMenusUsable();
    // His own log-off writes his rows again, all of them.
    LogOff();
    EXPECT_EQ(Section(road_, kDefaultList), section);
}

// The main window's caption names the session's own kind of user: an investor's session before
// leaves no investor caption for a dealer, and the first dealer gets his own back.
TEST_F(TwoUsers, TheMainCaptionFollowsEachUsersSession) {
    const QString dealers = road_.Main().windowTitle();
    ASSERT_FALSE(dealers.startsWith(QLatin1String("Pelk Investor"))) << dealers.toStdString();
    LogOff();
    LogOnAs("INV0001");
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    EXPECT_TRUE(road_.Main().windowTitle().startsWith(QLatin1String("Pelk Investor Workstation")))
        << road_.Main().windowTitle().toStdString();
    LogOff();
    // A dealer's session without the investor master writes no caption of its own.
    ASSERT_EQ(road_.sim().Command("set investor.master off"), "ok");
    LogOnAs("RIXDLR01");
    EXPECT_FALSE(road_.Main().windowTitle().startsWith(QLatin1String("Pelk Investor")))
        << road_.Main().windowTitle().toStdString();
    LogOff();
    ASSERT_EQ(road_.sim().Command("set investor.master on"), "ok");
    LogOnAs("RIXDLR01");
    EXPECT_TRUE(road_.Main().windowTitle().startsWith(QLatin1String("Pelk Kvo")))
        << road_.Main().windowTitle().toStdString();
    LogOff();
    DealerBack();
    EXPECT_EQ(road_.Main().windowTitle(), dealers);
}

// The installation keeps one local copy of the investor file for every user: when the
// investor's own does not come after the dealer's session, he holds none of the dealer's
// investors, his banner does not name the dealer, and he is told his file could not be had.
TEST_F(TwoUsers, AnInvestorWhoseOwnFileBreaksGetsNoneOfTheDealersInvestors) {
    std::string dealers;
    for (const auto& request : road_.sim().web().Requests()) {
        if (request.path.starts_with("/master/DEALER01/INV")) {
            dealers = request.path;
        }
    }
    ASSERT_FALSE(dealers.empty()) << "the dealer's session fetched no investor file";
    const std::string his = "/master/INV0001/" + dealers.substr(dealers.rfind('/') + 1);
    ASSERT_EQ(road_.sim().Command("set web " + his + " truncated"), "ok");
    LogOff();
    LogOnAs("INV0001");
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    EXPECT_TRUE(uitest::WaitFor([&] { return Told("Investor File not Found/Corrupt"); }, kAnswerMs))
        << AllTold().toStdString();
    const QString banner = road_.Main().tckStatusbar()->Caption();
    EXPECT_FALSE(banner.contains(QLatin1String("DEALER01"))) << banner.toStdString();
    EXPECT_EQ(mdlLineReader::InvestorMaster().RowCount(), 0) << "the dealer's investors";
    // His own file once come, it is his, and no more than his.
    LogOff();
    ASSERT_EQ(road_.sim().Command("set web " + his + " file"), "ok");
    LogOnAs("INV0001");
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    EXPECT_TRUE(road_.Main().tckStatusbar()->Caption().contains(QLatin1String("INV0001")));
    EXPECT_LT(mdlLineReader::InvestorMaster().RowCount(), 5);
}

// The dealer's alert tab filled past its limit archives its lines for "More"; the next user of
// the run finds no "More" and none of those alerts, and the dealer's lines stay in a file of
// his own beside the log.
TEST_F(TwoUsers, TheMessageArchiveOfOneSessionIsNotTheNextUsers) {
    auto* messages = dynamic_cast<frmMessageWindow*>(Form("frmMessageWindow"));
    ASSERT_NE(messages, nullptr);
    QPushButton* more = messages->cmdMore(3);
    for (int n = 0; n < 2000 && !more->property("Shown").toBool(); ++n) {
        ASSERT_EQ(road_.sim().Command("inject riskalert 1 INV0001 5000"), "ok");
        if (n % 50 == 49) {
            uitest::ProcessEventsFor(50);
        }
    }
    ASSERT_TRUE(uitest::WaitFor([&] { return more->property("Shown").toBool(); }, kAnswerMs))
        << "the alert tab was never archived";
    const QString archive = messagecentre::files::LocalPath(messagecentre::files::ArchiveFile(3));
    ASSERT_TRUE(QFile::exists(archive));

    LogOff();
    LogOnAs("RIXDLR01");
    QTabBar* tabs = messages->SSTab1()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(3).center());
    ASSERT_TRUE(
        uitest::WaitFor([&] { return messages->SSTab1()->currentIndex() == 3; }, kAnswerMs));
    EXPECT_FALSE(more->isVisible());
    EXPECT_FALSE(QFile::exists(archive)) << "the next user's More would open it";
    EXPECT_FALSE(Showing("frmShowLog"));
    const QStringList aside = QFileInfo(archive).dir().entryList(
        {QFileInfo(archive).completeBaseName() + QStringLiteral("-DEALER01-*.log")});
    EXPECT_EQ(aside.size(), 1) << "the dealer's archived lines are kept";
}

// View > Messages > Alert reads the installation's one alert file: the investor who logs on after
// the dealer reads none of the dealer's alerts there, and the dealer's file is kept aside under
// his name.
TEST_F(TwoUsers, TheAlertFileOfOneSessionIsNotTheNextUsers) {
    const QString file = messagecentre::files::LocalPath(messagecentre::files::AlertFile());
    ASSERT_EQ(road_.sim().Command("inject riskalert 1 INV0001 5000"), "ok");
    ASSERT_TRUE(uitest::WaitFor([&] { return QFileInfo(file).size() > 0; }, kAnswerMs))
        << "the dealer's alert was never filed";
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString dealers = QString::fromLatin1(in.readLine()).trimmed();
    in.close();
    ASSERT_FALSE(dealers.isEmpty());

    LogOff();
    LogOnAs("INV0002");
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("miAlert"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return Showing("frmShowLog") || prompt_.messageTexts().contains(
                                                QLatin1String("Alert Message file does not exist"));
        },
        kAnswerMs));
    if (Showing("frmShowLog")) {
        auto* viewer = dynamic_cast<frmShowLog*>(Form("frmShowLog"));
        ASSERT_NE(viewer, nullptr);
        const QString shown = viewer->txtLog()->toPlainText();
        EXPECT_FALSE(shown.contains(dealers)) << shown.toStdString();
    }
    const QStringList aside =
        QFileInfo(file).dir().entryList({QStringLiteral("AlertMess-DEALER01-*.txt")});
    EXPECT_EQ(aside.size(), 1) << "the dealer's alerts are kept";
}

// The watch-list window stays in the program between sessions: however the dealer left it (a
// list chosen, a new name typed, closed), the next user opens it as a first opening,
// with nothing of what the dealer typed or chose.
TEST_F(TwoUsers, TheWatchListWindowOpensAfreshForTheNextUser) {
    const auto open = [this] {
        AwayFromTheWatch();
        hands::Key(Qt::Key_D, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMwNavigatiion"); }, kAnswerMs));
    };
    ASSERT_NO_FATAL_FAILURE(open());
    auto* names = Control<QListWidget>("frmMwNavigatiion", "lstWatchName");
    ASSERT_GT(names->count(), 0);
    const auto buttons = [] {
        QStringList enabled;
        for (const char* button : {"cmdAdd", "cmdelete", "cmdclear", "cmdSave", "Command4"}) {
            enabled << QStringLiteral("%1 %2")
                           .arg(QLatin1String(button))
                           .arg(Control("frmMwNavigatiion", button)->isEnabled());
        }
        return enabled;
    };
    const int first = names->currentRow();
    const QStringList firstButtons = buttons();
    QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier,
                      names->visualItemRect(names->item(names->count() - 1)).center());
    hands::TypeInto(Control("frmMwNavigatiion", "Text1"), QStringLiteral("DLRNEW"));
    hands::Click(Control("frmMwNavigatiion", "cmdClose"));
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmMwNavigatiion"); }, kAnswerMs));

    LogOff();
    LogOnAs("RIXDLR01");
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(Text("frmMwNavigatiion", "Text1"), QString());
    names = Control<QListWidget>("frmMwNavigatiion", "lstWatchName");
    EXPECT_EQ(names->currentRow(), first);
    EXPECT_EQ(buttons(), firstButtons);
}

// The investor order and trade books stay loaded through a log-off: the status and the board
// the dealer chose in them, the books closed, are not the next user's; the investor opens each
// with its lists as at its first opening.
TEST_F(TwoUsers, TheInvestorBooksOpenWithTheirFirstListsForTheNextUser) {
    struct Book {
        Qt::Key key;
        const char* form;
        const char* split;
        std::vector<const char*> lists;
    };
    const Book books[] = {
        {Qt::Key_F1, "frmInvestorOrdBook", "frmInvestorOrdBook_Split", {"cmbStatus", "CmbBoards"}},
        {Qt::Key_F2, "frmInvestorTradeBook", "frmInvestorTradeBook_Split", {"CmbBoards"}},
    };
    const auto open = [this](const Book& book, const char*& form) {
        AwayFromTheWatch();
        hands::Key(book.key, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                form = Showing(book.split) ? book.split : Showing(book.form) ? book.form : nullptr;
                return form != nullptr;
            },
            kAnswerMs));
    };
    const auto texts = [](const Book& book, const char* form) {
        QStringList shown;
        for (const char* list : book.lists) {
            auto* combo = Control<forms::VbComboBox>(form, list);
            shown << QLatin1String(list) + QLatin1Char('=') +
                         (combo != nullptr ? combo->Text() : QStringLiteral("(none)"));
        }
        return shown;
    };
    std::vector<QStringList> first;
    for (const Book& book : books) {
        const char* form = nullptr;
        ASSERT_NO_FATAL_FAILURE(open(book, form));
        first.push_back(texts(book, form));
        for (const char* list : book.lists) {
            auto* combo = Control<forms::VbComboBox>(form, list);
            ASSERT_NE(combo, nullptr) << form << "." << list;
            if (combo->isVisible() && combo->count() > 2) {
                ASSERT_NO_FATAL_FAILURE(
                    PickInList(combo, combo->itemText(combo->currentIndex() == 1 ? 2 : 1)));
            }
        }
        ASSERT_NE(texts(book, form), first.back()) << form << ": no list to choose in";
        hands::Key(Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs)) << form;
    }

    LogOff();
    LogOnAs("INV0001");
    for (size_t n = 0; n < std::size(books); ++n) {
        const char* form = nullptr;
        ASSERT_NO_FATAL_FAILURE(open(books[n], form));
        EXPECT_EQ(texts(books[n], form), first[n]) << form;
        hands::Key(Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs)) << form;
    }
}

// Every demo user's first watch shows rows of each of his own markets, priced, and none of a
// market he does not trade; their sessions leave the dealer's rows as they were.
TEST_F(TwoUsers, EachUsersFirstWatchShowsPricedRowsOfHisOwnMarketsOnly) {
    using pelk::gen::Segment;
    const auto Of = [](std::initializer_list<Segment> segments) {
        std::set<int> out;
        for (const Segment s : segments) {
            out.insert(static_cast<int>(s));
        }
        return out;
    };
    const struct {
        const char* user;
        std::set<int> segments;
    } kUsers[] = {
        {"DEALER01",
         Of({Segment::NseEquity, Segment::BseEquity, Segment::NseFo, Segment::NseCurrency,
             Segment::McxCurrency, Segment::NcdCommodity, Segment::McdCommodity})},
        {"INV0011", Of({Segment::NseCurrency, Segment::McxCurrency})},
        {"INV0013", Of({Segment::NcdCommodity, Segment::McdCommodity})},
        {"RIXDLR01", Of({Segment::BseEquity, Segment::RixEquity, Segment::VeyEquity})},
        {"INV0001", Of({Segment::NseEquity, Segment::NseFo, Segment::BseEquity})},
    };
    ASSERT_TRUE(uitest::WaitFor([&] { return WatchSymbols().size() == kDealerRows; }, kAnswerMs));
    const QStringList rows = WatchSymbols();
    for (const auto& [user, segments] : kUsers) {
        SCOPED_TRACE(user);
        if (QLatin1String(user) != QLatin1String("DEALER01")) {
            LogOff();
            ASSERT_NO_FATAL_FAILURE(LogOnAs(user));
            ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
        }
        ASSERT_TRUE(uitest::WaitFor([&] { return EveryRowPriced(); }, kAnswerMs))
            << Watch().Caption().toStdString() << " " << WatchSymbols().join('|').toStdString();
        const std::vector<int> shown = RowSegments();
        EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), segments)
            << WatchSymbols().join('|').toStdString();
    }
    LogOff();
    DealerBack();
    EXPECT_EQ(WatchSymbols(), rows);
}

// The currency and the commodity investors log on and off on the dealer's installation, with
// the MCX currency rows standing before the commodities: the list's section stays byte for byte
// as the dealer's session wrote it, though the currency investor's session names NSE currency
// otherwise, and the dealer finds his rows in his order.
TEST_F(TwoUsers, CurrencyAndCommodityInvestorsLeaveTheDealersListByteForByte) {
    ASSERT_TRUE(uitest::WaitFor([&] { return WatchSymbols().size() == kDealerRows; }, kAnswerMs));
    LogOff();
    const std::filesystem::path mw = road_.Config() / "MW.INI";
    {
        // The MCX currency rows moved before the first commodity row.
        const files::IniFile ini(Path(mw));
        QList<std::pair<QString, QString>> scrips;
        QList<std::pair<QString, QString>> mcx;
        for (const QString& key : ini.keys(kDefaultList)) {
            if (key.startsWith(QLatin1Char('S'))) {
                const QString value = ini.read(kDefaultList, key);
                const QString unique =
                    ini.read(kDefaultList, QStringLiteral("USymbol") + key.mid(1));
                (value.endsWith(QLatin1String("/MCX-SX")) ? mcx : scrips).append({value, unique});
            }
        }
        ASSERT_EQ(mcx.size(), 2);
        qsizetype at = 0;
        while (at < scrips.size() && !scrips[at].first.endsWith(QLatin1String("/NCDEX"))) {
            ++at;
        }
        ASSERT_LT(at, scrips.size());
        for (qsizetype i = 0; i < mcx.size(); ++i) {
            scrips.insert(at + i, mcx[i]);
        }
        QList<std::pair<QString, QString>> keys;
        for (qsizetype i = 0; i < scrips.size(); ++i) {
            keys.append({QStringLiteral("S%1").arg(i + 1), scrips[i].first});
            keys.append({QStringLiteral("USymbol%1").arg(i + 1), scrips[i].second});
        }
        keys.append({QStringLiteral("THEME"), QStringLiteral("Pelk CLASSIC")});
        ASSERT_TRUE(files::IniFile(Path(mw)).rewriteSection(kDefaultList, keys));
    }
    DealerBack();
    ASSERT_TRUE(uitest::WaitFor([&] { return WatchSymbols().size() == kDealerRows; }, kAnswerMs));
    const QStringList rows = WatchSymbols();
    LogOff();
    const QByteArray before = Bytes(mw);
    ASSERT_LT(before.indexOf("/MCX-SX"), before.indexOf("/NCDEX"));

    for (const char* user : {"INV0011", "INV0013"}) {
        SCOPED_TRACE(user);
        ASSERT_NO_FATAL_FAILURE(LogOnAs(user));
        ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
        ASSERT_TRUE(uitest::WaitFor([&] { return EveryRowPriced(); }, kAnswerMs))
            << WatchSymbols().join('|').toStdString();
        LogOff();
        EXPECT_EQ(Bytes(mw).toStdString(), before.toStdString());
    }
    // What the currency investor removes is gone from the list, though his master no longer
    // resolves it at his log-off; the dealer's row of it under NSE goes with it.
    ASSERT_NO_FATAL_FAILURE(LogOnAs("INV0011"));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    ASSERT_TRUE(uitest::WaitFor([&] { return EveryRowPriced(); }, kAnswerMs));
    ClickWatchRow(1);
    const QString removed = WatchField("UniqueSymbol");
    ASSERT_FALSE(removed.isEmpty());
    prompt_.answerMessage(prompt::vbYes);
    const qsizetype shown = WatchSymbols().size();
    hands::Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return WatchSymbols().size() == shown - 1; }, kAnswerMs))
        << WatchSymbols().join('|').toStdString();
    LogOff();
    const QStringList left = Section(road_, kDefaultList);
    EXPECT_TRUE(
        left.filter(QRegularExpression(QStringLiteral("^USymbol\\d+=") +
                                       QRegularExpression::escape(removed) + QLatin1Char('$')))
            .isEmpty())
        << left.join('|').toStdString();
    EXPECT_EQ(left.filter(QRegularExpression(QStringLiteral("^S\\d+="))).size(), kListRows - 1);
    DealerBack();
    QStringList expected = rows;
    expected.removeAt(12);
    EXPECT_EQ(WatchSymbols(), expected);
}

// An investor's server order book left open at her log-off leaves nothing for the users after
// her: the next investor's log-off reports no error, and the dealer's Window menu lists none of
// their windows.
TEST_F(TwoUsers, AnInvestorsOpenServerBookLeavesNothingForTheNextUsers) {
    LogOff();
    LogOnAs("INV0001");
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniInvestorOrderBook"))));
    const auto bookShown = [] {
        for (const char* name : {"frmInvestorOrdBook", "frmInvestorOrdBook_Split"}) {
            const forms::FormBase* book = forms::FormRegistry::FindByName(QLatin1String(name));
            if (book != nullptr && book->Visible()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(uitest::WaitFor(bookShown, kAnswerMs));
    const QString report = err::ReportText();
    LogOff();
    LogOnAs("INV0002");
    EXPECT_FALSE(bookShown()) << "the first investor's book came back";
    LogOff();
    EXPECT_EQ(err::ReportText(), report);

    DealerBack();
    EXPECT_EQ(err::ReportText(), report);
    // The Window menu lists the windows on show.
    QStringList listed;
    for (const forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        if (form->Visible()) {
            listed << form->name();
        }
    }
    for (const char* theirs : {"frmInvestorOrdBook", "frmInvestorOrdBook_Split", "frmShowError"}) {
        EXPECT_FALSE(listed.contains(QLatin1String(theirs)))
            << theirs << " in " << listed.join(QLatin1Char('|')).toStdString();
    }
    ExpectMenusUsable();
}

// The dealer's fund and IPO books, filled and closed, keep nothing of his for the users after
// him: none of them is left holding his rows through an investor's session, and opened again
// in his next session each is empty, as at its first opening.
TEST_F(TwoUsers, TheFundAndIpoBooksKeepNothingOfTheDealerForTheNextUsers) {
    // The day's fund orders are of several investors; the fund investor of the demo has folios.
    // The period the plan and IPO books start with, today, lists nothing of the demo's: they are
    // asked all the same, as the dealer would.
    struct Book {
        const char* menu;
        const char* form;
        const char* grid;
        const char* clientBox;
        QString client;
        bool hasRows;
    };
    const Book books[] = {
        {"mniMFOrderBook", "frmMFOrderBook", "grdThis", "edtClientID", "ALL", true},
        {"mniHoldingBook", "frmMFHoldingBook", "grdHold", "edtClientID", "INV0002", true},
        {"mniSysBook", "frmMFSysOrderBook", "grdThis", "edtClientID", "INV0002", false},
        {"mniIPOOrdBook", "frmIPOOrderBook", "dxDBGrid1", "edtClientId", "INV0002", false}};
    const auto rows = [](const Book& b) {
        const auto* g = Control<grid::DataGrid>(b.form, b.grid);
        return g == nullptr ? 0 : g->table().recordCount();
    };
    const auto open = [&](const Book& b) {
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QLatin1String(b.menu))));
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing(b.form); }, kAnswerMs)) << b.form;
    };
    const auto close = [&](const Book& b) {
        hands::KeyTo(Control<grid::DataGrid>(b.form, b.grid)->view(), Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(b.form); }, kAnswerMs)) << b.form;
    };
    for (const Book& b : books) {
        ASSERT_NO_FATAL_FAILURE(open(b));
        hands::TypeInto(Control(b.form, b.clientBox), b.client);
        auto* refresh = Control<QPushButton>(b.form, "cmdrefresh");
        ASSERT_NE(refresh, nullptr) << b.form;
        hands::Click(refresh);
        EXPECT_TRUE(uitest::WaitFor(
            [&] { return refresh->isEnabled() && (rows(b) > 0 || !b.hasRows); }, kAnswerMs))
            << b.form << " lists nothing for " << b.client.toStdString();
        ASSERT_NO_FATAL_FAILURE(close(b));
    }
    const auto held = [&] {
        QStringList forms;
        for (const Book& b : books) {
            if (forms::FormRegistry::FindByName(QLatin1String(b.form)) != nullptr && rows(b) > 0) {
                forms << QLatin1String(b.form);
            }
        }
        return forms.join(u' ').toStdString();
    };
    LogOff();
    EXPECT_EQ(held(), "") << "kept over the log-off";
    LogOnAs("INV0002");
    EXPECT_EQ(held(), "") << "kept into the investor's session";
    LogOff();

    DealerBack();
    for (const Book& b : books) {
        ASSERT_NO_FATAL_FAILURE(open(b));
        EXPECT_EQ(rows(b), 0) << b.form << " shows the last session's rows";
        EXPECT_TRUE(b.client == QLatin1String("ALL") || Text(b.form, b.clientBox) != b.client)
            << b.form << " keeps the last investor";
        ASSERT_NO_FATAL_FAILURE(close(b));
    }
    ExpectMenusUsable();
}

// A fresh run whose first user is an investor: the dealer's session after his leaves nothing
// of it behind, and his second session names his markets as his first did: the nine names the
// log-on logs, the Exchange cells of his watch and the rows his log-off writes.
class InvestorFirst : public TwoUsers {
protected:
    void SetUp() override { road_.Start(); }

    static QStringList Names() {
        const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        return {n.NseEquity, n.NseFo, n.NseCurrency, n.BseEquity, n.Mcx,
                n.Ncd,       n.Mcd,   n.RixFirst,    n.RixSecond};
    }

    struct Seen {
        QStringList names;
        QStringList exchanges;  // symbol/exchange of each watch row
        QStringList written;    // the list's rows after his log-off
    };

    void InvestorSession(bool fromMenu, Seen* seen) {
        ASSERT_NO_FATAL_FAILURE(LogOnAs("INV0013", fromMenu));
        ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
        ASSERT_TRUE(uitest::WaitFor([&] { return EveryRowPriced(); }, kAnswerMs))
            << WatchSymbols().join('|').toStdString();
        seen->names = Names();
        seen->exchanges = RowExchanges();
        LogOff();
        seen->written = Section(road_, kDefaultList);
    }
};

TEST_F(InvestorFirst, HisSecondSessionAfterTheDealersNamesHisMarketsAsHisFirstDid) {
    const QRegularExpression noExchange(QStringLiteral("/$"));
    Seen first;
    ASSERT_NO_FATAL_FAILURE(InvestorSession(false, &first));
    EXPECT_FALSE(first.names[6].isEmpty()) << first.names.join('|').toStdString();
    EXPECT_TRUE(first.exchanges.filter(noExchange).isEmpty())
        << first.exchanges.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(DealerBack());
    LogOff();
    Seen again;
    ASSERT_NO_FATAL_FAILURE(InvestorSession(true, &again));
    EXPECT_EQ(again.names, first.names);
    EXPECT_EQ(again.exchanges, first.exchanges);
    EXPECT_EQ(again.written, first.written);
    EXPECT_TRUE(again.written.filter(noExchange).isEmpty())
        << again.written.join('|').toStdString();
}

// The dialogs of the fund order window, filled with an investor's particulars by the dealer,
// keep none of them for the users after him: not over the log-off, not in the investor's own
// session, not in the dealer's next one.
TEST_F(TwoUsers, TheFundDialogsKeepNothingOfTheDealersInvestorForTheNextUsers) {
    const char* dialogs[] = {"frmMFDetailsPer", "frmMFDetails", "frmMFJoint", "frmMFCurrentHold"};
    // Every text the dialogs hold: their boxes and their grids' cells.
    const auto held = [&] {
        QSet<QString> texts;
        for (const char* name : dialogs) {
            const forms::FormBase* form = Form(name);
            if (form == nullptr) {
                continue;
            }
            for (const QLineEdit* box : form->widget()->findChildren<QLineEdit*>()) {
                // A date picker starts at today in every session.
                const auto* picker = qobject_cast<const QDateTimeEdit*>(box->parent());
                const bool today = picker != nullptr && picker->date() == QDate::currentDate();
                if (!box->text().trimmed().isEmpty() && !today) {
                    texts << QLatin1String(name) + u'.' + box->objectName() + u'=' + box->text();
                }
            }
            for (grid::DataGrid* g : form->widget()->findChildren<grid::DataGrid*>()) {
                const QString rows = QString::number(g->table().recordCount());
                if (g->table().recordCount() > 0) {
                    texts << QLatin1String(name) + u'.' + g->objectName() +
                                 QStringLiteral(" rows ") + rows;
                }
            }
        }
        return texts;
    };
    AwayFromTheWatch();
    hands::Key(Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFundOrders"); }, kAnswerMs));
    const QSet<QString> fresh = held();
    hands::TypeInto(Control("frmFundOrders", "edtClientId"), QStringLiteral("INV0002"));
    hands::Click(Control("frmFundOrders", "cmdget"));
    ASSERT_TRUE(
        uitest::WaitFor([&] { return !Text("frmMFDetailsPer", "Text2").isEmpty(); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    // The applicant's particulars, the holdings and the nominee, each opened from its link.
    for (const auto& [link, dialog] :
         {std::pair{"Label17", "frmMFDetailsPer"}, std::pair{"lblHolding", "frmMFCurrentHold"},
          std::pair{"Label47", "frmMFDetails"}}) {
        hands::Click(Control("frmFundOrders", link));
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing(dialog); }, kAnswerMs)) << dialog;
    }
    const QSet<QString> dealers = held() - fresh;
    ASSERT_FALSE(dealers.isEmpty());
    const auto kept = [&] {
        return QStringList((held() & dealers).values()).join(u'|').toStdString();
    };

    LogOff();
    EXPECT_EQ(kept(), "") << "kept over the log-off";
    LogOnAs("INV0002");
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    EXPECT_EQ(kept(), "") << "kept into the investor's session";
    LogOff();
    DealerBack();
    AwayFromTheWatch();
    hands::Key(Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFundOrders"); }, kAnswerMs));
    hands::Click(Control("frmFundOrders", "Label17"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMFDetailsPer"); }, kAnswerMs));
    EXPECT_EQ(kept(), "") << "shown again in the dealer's next session";
    ExpectMenusUsable();
}

// One symbol on two exchanges is two rows of the shared list: a Rix dealer who adds the dealer's
// NSE symbol on BSE leaves the dealer's NSE row where it stood, and his own row beside it.
TEST_F(TwoUsers, OneSymbolOnTwoExchangesKeepsEachUsersRow) {
    ASSERT_TRUE(uitest::WaitFor([&] { return WatchSymbols().size() == kDealerRows; }, kAnswerMs));
    const QStringList rows = WatchSymbols();
    const QString symbol = rows.front();
    const QString nseRow = symbol + QStringLiteral("/NSE");
    ASSERT_TRUE(Section(road_, kDefaultList)
                    .filter(QRegularExpression(QStringLiteral("^S\\d+=")))
                    .contains(QStringLiteral("S1=") + nseRow))
        << Section(road_, kDefaultList).join('|').toStdString();
    LogOff();

    LogOnAs("RIXDLR01");
    ASSERT_TRUE(
        uitest::WaitFor([&] { return WatchSymbols().size() == kRixDealerRows; }, kAnswerMs));
    const QStringList rixRows = WatchSymbols();
    ASSERT_FALSE(rixRows.contains(symbol));
    // Add Scrip on his watch: the symbol on BSE, picked from the search's list.
    prompt_.onModal([&](forms::FormBase& search) {
        QWidget* w = search.widget();
        auto* exchange = w->findChild<forms::VbComboBox*>(QStringLiteral("cmbExch"));
        ASSERT_NE(exchange, nullptr);
        ASSERT_NO_FATAL_FAILURE(PickInList(exchange, QStringLiteral("BSE")));
        // The window manager's part: the list has closed, the search is the active window.
        w->window()->activateWindow();
        QApplication::setActiveWindow(w->window());
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("edtsymb"));
        hands::Click(box);
        ASSERT_TRUE(uitest::WaitFor([&] { return box->hasFocus(); }, kAnswerMs));
        hands::KeyTo(box, Qt::Key_End);
        // Typed as a dealer starts a name; the row reached with the arrow keys.
        QTest::keyClicks(box, symbol.left(3).toLower());
        uitest::ProcessEventsFor(50);
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdInstrulist"));
        ASSERT_NE(grid, nullptr);
        int row = -1;
        for (int r = 1; r < grid->rowCount() && row < 0; ++r) {
            if (grid->item(r, 2) != nullptr && grid->item(r, 2)->text().trimmed() == symbol) {
                row = r;
            }
        }
        ASSERT_GT(row, 0) << box->text().toStdString() << " lists " << grid->rowCount();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualItemRect(grid->item(row, 2)).center());
        hands::Key(Qt::Key_Space);
        hands::Key(Qt::Key_Return);
        hands::Click(w->findChild<QPushButton*>(QStringLiteral("cmdClose")));
    });
    hands::Click(Watch().grdMW().widget());
    hands::Key(Qt::Key_F4, Qt::ShiftModifier);
    ASSERT_TRUE(
        uitest::WaitFor([&] { return WatchSymbols() == QStringList{symbol} + rixRows; }, kAnswerMs))
        << WatchSymbols().join('|').toStdString() << " "
        << prompt_.messageTexts().join('|').toStdString();
    LogOff();
    const QStringList scrips =
        Section(road_, kDefaultList).filter(QRegularExpression(QStringLiteral("^S\\d+=")));
    EXPECT_TRUE(scrips.contains(QStringLiteral("S1=") + nseRow)) << scrips.join('|').toStdString();
    EXPECT_EQ(scrips
                  .filter(QRegularExpression(QStringLiteral("^S\\d+=") + symbol +
                                             QStringLiteral("/BSE$")))
                  .size(),
              1)
        << scrips.join('|').toStdString();
    EXPECT_EQ(scrips.size(), kListRows + 1) << scrips.join('|').toStdString();

    // The dealer finds his own rows in their order, his NSE row first; the list's BSE row,
    // which his segments also take, stands among them where the Rix dealer put it.
    DealerBack();
    QStringList back = WatchSymbols();
    EXPECT_EQ(back.count(symbol), 2) << back.join('|').toStdString();
    back.removeAt(back.lastIndexOf(symbol));
    EXPECT_EQ(back, rows);
    ClickWatchRow(1);
    EXPECT_EQ(WatchField("Symbol"), symbol);
    EXPECT_EQ(WatchField("Exchange"), QStringLiteral("NSE"));
}

// An installation whose workspace an earlier version kept for every user: each user brings
// back of it only the windows his segments take, and no session writes it.
TEST_F(TwoUsers, AWorkspaceSharedByEveryUserBringsBackOnlyWhatEachUsersSegmentsTake) {
    ClickWatchRow(3);
    auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       view->visualRect(view->model()->index(2, 1)).center());
    ASSERT_TRUE(uitest::WaitFor([&] { return DepthShowing(); }, kAnswerMs));
    LogOff();
    // The dealer's saved windows and a Rix dealer's board, as the shared files held them.
    const std::filesystem::path own = road_.Config() / "DEALER01_TworkSpace1.txt";
    QByteArray shared = Bytes(own);
    ASSERT_TRUE(shared.contains("frmStkQt")) << shared.toStdString();
    shared += "1, frmMwBoardTemplate, 0, 0,Oddlot Watch,,\r\n";
    for (const char* name : {"DEALER01_TworkSpace1.txt", "DEALER01_WS.txt"}) {
        ASSERT_TRUE(std::filesystem::remove(road_.Config() / name));
    }
    const auto write = [](const std::filesystem::path& p, const QByteArray& bytes) {
        QFile f(Path(p));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(road_.Config() / "TworkSpace1.txt", shared);
    write(road_.Config() / "WS.txt", "1\r\n");

    DealerBack();
    EXPECT_TRUE(DepthShowing());
    EXPECT_FALSE(BoardShowing("Oddlot Watch"));
    EXPECT_FALSE(prompt_.messageTexts().contains(QLatin1String(kBoardRefusal)));
    LogOff();
    EXPECT_EQ(Bytes(road_.Config() / "TworkSpace1.txt"), shared);
    EXPECT_TRUE(std::filesystem::exists(own));

    // The Rix dealer has no files of his own yet: the shared ones give him the board, not the
    // depth of a market he lacks, and F2 finds no such window to fail on.
    LogOnAs("RIXDLR01");
    EXPECT_TRUE(BoardShowing("Oddlot Watch"));
    EXPECT_FALSE(DepthShowing());
    LogOff();
    EXPECT_EQ(Bytes(road_.Config() / "TworkSpace1.txt"), shared);
    EXPECT_TRUE(std::filesystem::exists(road_.Config() / "RIXDLR01_TworkSpace1.txt"));
}

// The announcements one dealer opened are his alone, however he left them (shown, hidden by
// Escape, minimised, in the workspace he switched away from, a query under way): the next dealer's
// session does not bring them up, an investor's neither, and the dealer's own come back with his
// own workspace.
TEST_F(TwoUsers, TheAnnouncementsOneUserOpenedComeBackOnlyForHim) {
    const auto openNews = [&] {
        AwayFromTheWatch();
        hands::Key(Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMktNews"); }, kAnswerMs));
    };
    enum class Left { Shown, HiddenByEscape, Minimised, InAnotherWorkspace, Querying };
    bool first = true;
    for (const Left left : {Left::Shown, Left::HiddenByEscape, Left::Minimised,
                            Left::InAnotherWorkspace, Left::Querying}) {
        SCOPED_TRACE(static_cast<int>(left));
        LogOff();
        LogOnAs("RIXDLR01");
        // Later rounds may bring back his own.
        if (std::exchange(first, false)) {
            EXPECT_FALSE(Showing("frmMktNews"));
        }
        ASSERT_NO_FATAL_FAILURE(openNews());
        if (left == Left::HiddenByEscape) {
            hands::KeyTo(Form("frmMktNews")->widget(), Qt::Key_Escape);
            ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmMktNews"); }, kAnswerMs));
        } else if (left == Left::Minimised) {
            QMdiSubWindow* frame = Form("frmMktNews")->subWindow();
            ASSERT_NE(frame, nullptr);
            frame->showMinimized();
            ASSERT_TRUE(uitest::WaitFor([&] { return frame->isMinimized(); }, kAnswerMs));
        } else if (left == Left::InAnotherWorkspace) {
            hands::Key(Qt::Key_H, Qt::ControlModifier);
            uitest::ProcessEventsFor(1500);
        } else if (left == Left::Querying) {
            hands::Click(Control("frmMktNews", "cmdRefresh"));
        }
        LogOff();
        DealerBack();
        uitest::ProcessEventsFor(1500);
        EXPECT_FALSE(Showing("frmMktNews")) << "the Rix dealer's announcements came up";
        if (Showing("frmMktNews")) {
            Form("frmMktNews")->Hide();
        }
    }

    ASSERT_NO_FATAL_FAILURE(openNews());
    LogOff();
    LogOnAs("INV0002");
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    uitest::ProcessEventsFor(500);
    EXPECT_FALSE(Showing("frmMktNews")) << "the dealer's announcements came up";
    LogOff();
    DealerBack();
    EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmMktNews"); }, kAnswerMs))
        << "the dealer's own announcements did not come back";
}

// A log-off and a log-on in one run: the second session's start rewrites no settings file
// (the index strip's choice among them), and its log-off saves what the first saved.
TEST_F(TwoUsers, ALogOffAndLogOnInOneRunLeaveEverySettingsFileAsItWas) {
    const QMap<QString, QByteArray> first = SettingsFiles(road_);
    ASSERT_TRUE(first.value(QStringLiteral("themes.ini")).contains("GRID3=ZET"));
    LogOff();
    // The dealer reads the password notice while the indices come in again.
    prompt_.holdNextMessage(
        [] {
            const auto* list = Control<grid::DataGrid>("frmIndexConfig", "grdThis");
            return list != nullptr && list->table().recordCount() > 1;
        },
        kAnswerMs);
    DealerBack();
    // On a loaded machine the indices may come in after the notice was read.
    EXPECT_TRUE(uitest::WaitFor(
        [] {
            return Control<grid::DataGrid>("frmIndexConfig", "grdThis")->table().recordCount() > 1;
        },
        kAnswerMs));
    EXPECT_GE(Control<grid::DataGrid>("frmIndex", "grdThis")->table().recordCount(), 4);
    uitest::ProcessEventsFor(2000);  // the indices flow again
    QMap<QString, QByteArray> now = SettingsFiles(road_);
    for (const QString& name :
         {QStringLiteral("themes.ini"), QStringLiteral("MW.INI"), QStringLiteral("registry.reg")}) {
        EXPECT_EQ(now.value(name).toStdString(), first.value(name).toStdString())
            << name.toStdString();
    }
    const QMap<QString, QByteArray> saved = now;
    LogOff();
    DealerBack();
    uitest::ProcessEventsFor(2000);
    now = SettingsFiles(road_);
    EXPECT_EQ(now.keys(), saved.keys());
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        EXPECT_EQ(now.value(it.key()).toStdString(), it.value().toStdString())
            << it.key().toStdString();
    }
    ExpectMenusUsable();
}

}  // namespace
