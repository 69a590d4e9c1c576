// The price and index chart windows offscreen: the symbol checks with their messages, the chart
// road (request, waiting for the file, loading, growing, ending), the scales and labels around
// the previous close, the web chart addresses, and screenshots of a day's chart as a line and as
// bars. The bus is the real one; what the windows send is recorded by a subscriber.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>

#include <QUrl>
#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/clsSectorDetails.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "market/ChartPanel.h"
#include "market/frmGraph.h"
#include "market/frmPriceGraph.h"
#include "pelk/platform/library.h"
#include "pelk/platform/process.h"
#include "pelk/records/framework.h"
#include "pelk/records/instruments.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchChartSeeds.h"
#include "web/BackOffice.h"
#include "widgets/BrowserView.h"
#include "widgets/ChartPane.h"
#include "widgets/LookAheadList.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stay in QString's own global
// namespace and not move into the unnamed one below. With it a failed comparison prints the text
// in quotes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

namespace rec = pelk::records;
namespace cp = market::chartpanel;
using widgets::ChartPane;

// One message seen on the bus. Both members are copies made inside the callback, so they stay
// valid after the publisher's record is gone.
struct Sent {
    QString topic;
    QString text;  // the record's first text
};

// Guards SentList. Record, Taken and SetUp hold it around each access, and a new user of the list
// has to do the same.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
// Static, because Record is a plain function without a pointer to the fixture. The list therefore
// outlives each test, and SetUp has to empty it.
std::vector<Sent>& SentList() {
    static std::vector<Sent> sent;
    return sent;
}

// The bus callback for the subscribed topics. It reduces each record to one text and appends it to
// SentList, where Taken picks it up by topic.
int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t) {
    const QString t = QString::fromUtf16(topic);
    Sent s{t, {}};
    if (t == QLatin1String("PGPRAPH")) {
        // The snapshot request carries its details one pointer further in. Symbol and exchange
        // code are joined with a bar, so a test can check both in one comparison, such as the
        // unique symbol followed by "|0".
        const auto* request = static_cast<const rec::SnapshotRequest*>(data);
        const auto* snap = static_cast<const rec::PriceGraphSnapRec*>(request->data);
        s.text = QString::fromUtf16(snap->UniqueSymbol) + QLatin1Char('|') +
                 QString::fromUtf16(snap->ExchangeCode);
    } else {
        // The other topics' records are read only as far as their first member, a pointer to
        // UTF-16 text. Copying the pointer's bytes avoids naming each record type; a topic whose
        // record begins differently needs a branch of its own, as PGPRAPH has.
        const char16_t* text = nullptr;
        std::memcpy(&text, data, sizeof text);
        s.text = text != nullptr ? QString::fromUtf16(text) : QString();
    }
    const std::lock_guard lock(Lock());
    SentList().push_back(s);
    return 0;
}

// Subscriptions last for the whole process while SetUp runs before every test. The static set lets
// each topic through once; a second subscription could record a message twice and upset the tests
// that expect exactly one.
void Subscribe(const char* topic) {
    static std::set<std::string> done;
    if (!done.insert(topic).second) {
        return;
    }
    const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    ASSERT_NE(bus, 0U);
    auto* subscribe = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
    int32_t id = 91;
    subscribe(&id, &topic, &topic, &Record);
}

// Returns copies of the texts for one topic, oldest first. The lock is released on return, so a
// caller can go on to make the windows publish more.
std::vector<QString> Taken(const char* topic) {
    const std::lock_guard lock(Lock());
    std::vector<QString> out;
    for (const Sent& s : SentList()) {
        if (s.topic == QLatin1String(topic)) {
            out.push_back(s.text);
        }
    }
    return out;
}

// Session answers for the web addresses. The constructor installs the object and keeps the store
// it replaced, and the destructor puts that one back, so stores must end in the reverse order of
// their creation.
class Store final : public web::SessionStore {
public:
    Store() { previous_ = web::InstallStore(this); }
    ~Store() override { web::InstallStore(previous_); }
    QString WebAddress() override { return QStringLiteral("127.0.0.1"); }
    int32_t WebPort() override { return 8443; }
    // The "&" and "=" would split the query string if they went in raw; the index chart test
    // expects ctx%261%3D2. The blank in the user id below serves the same purpose and becomes
    // U%207.
    QString SessionContext() override { return QStringLiteral("ctx&1=2"); }
    QString UniqueUserId() override { return QStringLiteral("U 7"); }
    int32_t PriceQueryFlag() override { return 0; }
    int32_t QueryType() override { return 1; }
    QString EditionText(int32_t) override { return QStringLiteral(" "); }
    bool MFEnabled() override { return false; }

private:
    web::SessionStore* previous_ = nullptr;
};

// Cuts to n characters first and then fills with blanks, so the result is exactly n long and the
// subtraction can't wrap below zero.
std::string Pad(const std::string& s, size_t n) {
    std::string out = s.substr(0, n);
    out.append(n - out.size(), ' ');
    return out;
}
// One trade record: 12 characters of key and three fields of 19, then the line end, 70 bytes in
// all. The price is stored times 10000, so 95.5 becomes 955000; llround keeps a binary fraction
// from losing the last digit.
std::string PriceLine(const std::string& unique, int hhmmss, double price) {
    return Pad(unique, 12) + Pad(std::to_string(hhmmss), 19) +
           Pad(std::to_string(std::llround(price * 10000)), 19) + Pad("100", 19) + "\n";
}
// One index record, 50 bytes with its line end. It has no quantity-like third field, and the value
// is stored times 100, not 10000: 18500.25 becomes 1850025.
std::string IndexLine(const std::string& name, int hhmmss, double value) {
    return Pad(name, 12) + Pad(std::to_string(hhmmss), 19) +
           Pad(std::to_string(std::llround(value * 100)), 19) + "\n";
}
// Turns minutes since 09:15 into an hhmmss number. 0 gives 91500, 45 gives 100000 and 374 gives
// 152900, so 375 one-minute steps run from 09:15 to 15:29.
int Clock(int minutesFrom0915) {
    const int total = 9 * 60 + 15 + minutesFrom0915;
    return (total / 60) * 10000 + (total % 60) * 100;
}

// Common ground for the chart tests. Go makes a window publish its request, which Record stores; a
// test then writes the data file with Append and calls ChartIt with the previous close, standing
// in for the notification. Addresses the windows open are caught in pages_ and never reach a
// browser page.
class Charts : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        generated_ = refdatatest::LoadGenerated(root_.path() / "data");
        session::Session().Edition = 1;
        session::Flags() = {};
        for (const char* topic : {"GRPHREQ", "GRPHEND", "PGPRAPH", "IGRPHREQ", "IGRPHEND"}) {
            Subscribe(topic);
        }
        {
            // Emptied after subscribing, so a test starts without the messages of earlier ones,
            // including anything sent while their windows were destroyed.
            const std::lock_guard lock(Lock());
            SentList().clear();
        }
        stats_ = watch::charts::StatsFolder().toStdString();
        std::filesystem::create_directories(stats_);
        // Both hooks capture the fixture, so TearDown has to remove them before it is destroyed.
        // The menu hook reads menuChoice_ when it is called, which lets a test set the choice
        // later.
        widgets::BrowserView::SetNavigateHook([this](const QString& url) { pages_ << url; });
        ChartPane::SetMenuChooser([this](QMenu&, const QPoint&) { return menuChoice_; });
    }
    void TearDown() override {
        // The windows go first, while the hooks and the session store are still in place for
        // whatever they do on the way out.
        forms::FormRegistry::DestroyAll();
        widgets::BrowserView::SetNavigateHook({});
        ChartPane::SetMenuChooser({});
    }
    // An NSE equity of the generated masters: its list text and unique symbol.
    std::pair<QString, QString> Equity(size_t n = 0) const {
        size_t seen = 0;
        for (const auto& i : generated_.universe.instruments) {
            // The counter moves only for equities, because && skips it for other segments; n is
            // thus a zero-based position among equities alone. With too few of them the function
            // returns two empty texts.
            if (i.segment == pelk::gen::Segment::NseEquity && seen++ == n) {
                return {QString::fromStdString(i.symbol + " (" + i.series + ")"),
                        QStringLiteral("2-") + QString::number(i.token)};
            }
        }
        return {};
    }
    frmPriceGraph& Price() {
        auto& w = forms::FormRegistry::Get<frmPriceGraph>();
        w.ensureLoaded();
        w.resize(760, 420);
        w.cmbExch().setText(refdata::MarketDisplayNames().NseEquity);
        w.cmbProduct().setText(QStringLiteral("EQUITY"));
        return w;
    }
    // ScripMaster's spelling of the file name (lower-case extension).
    std::filesystem::path PriceFile(const QString& unique) const {
        return stats_ /
               (std::to_string(platform::ProcessId16()) + "." + unique.toStdString() + ".csv");
    }
    // Binary mode keeps the line end at one byte on Windows too, so record lengths hold. The
    // stream is a temporary that closes at the end of the statement, so the bytes are in the file
    // before the next ChartIt.
    void Append(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
    }
    // A day of trades drifting about `base`.
    std::string Day(const std::string& key, double base, int minutes, bool index) {
        std::string out;
        for (int m = 0; m < minutes; ++m) {
            // Two sine waves of about 144 and 31 minutes plus a slow rise, with no random part, so
            // the same arguments give the same curve on each run.
            const double v = base + 6 * std::sin(m / 23.0) + 2.5 * std::sin(m / 5.0) + m * 0.01;
            out += index ? IndexLine(key, Clock(m), v) : PriceLine(key, Clock(m), v);
        }
        return out;
    }

    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    refdatatest::Generated generated_;
    std::filesystem::path stats_;
    QStringList pages_;
    int menuChoice_ = 0;
    // Declared last, so it is destroyed first and the previous store is back before the other
    // members go.
    Store store_;
};

// Runs each bad symbol through Go and checks the box, whether the field is emptied and that
// nothing was requested. A missing or unclosed bracket leaves the text for correction; a bracketed
// symbol that can't be resolved is cleared.
TEST_F(Charts, SymbolChecksAndTheirMessages) {
    const auto [listText, unique] = Equity();
    struct Case {
        QString text;
        int edition;
        QString message;
        bool emptied;
    };
    const Case cases[] = {
        {"RELIANCE", 1, "Enter Symbol with valid Series enclosed within ( )", false},
        {"RELIANCE (E", 1, "Enter Symbol with valid Series enclosed within ( )", false},
        {"RELIANCE", 4, "Enter Symbol with valid ScripGroup enclosed within ( )", false},
        {"ABC ((E)", 1, "Invalid Symbol.", true},
        {"NOSUCHSYM (EQ)", 1, "Invalid Symbol.", true},
    };
    for (const Case& c : cases) {
        // A fresh prompt for each case, so the count of one box below belongs to this symbol
        // alone.
        uitest::ScriptedPrompt prompt;
        session::Session().Edition = c.edition;
        auto& w = Price();
        w.txtSymbol().setText(c.text);
        w.lstDisp().hide();
        w.cmdGo_Click();
        ASSERT_EQ(prompt.calls().size(), 1u) << c.text.toStdString();
        EXPECT_EQ(prompt.calls()[0].text, c.message);
        if (c.message.startsWith("Enter")) {
            EXPECT_EQ(prompt.calls()[0].title, "Symbol field Validation");
            EXPECT_EQ(prompt.calls()[0].icon, prompt::Icon::Information);
        } else {
            EXPECT_EQ(prompt.calls()[0].icon, prompt::Icon::Critical);
        }
        EXPECT_EQ(w.txtSymbol().text().isEmpty(), c.emptied);
        EXPECT_TRUE(w.validateflag());
        EXPECT_TRUE(Taken("GRPHREQ").empty());
    }
    // Blank: nothing asked, no box.
    uitest::ScriptedPrompt prompt;
    session::Session().Edition = 1;
    auto& w = Price();
    w.txtSymbol().clear();
    w.cmdGo_Click();
    EXPECT_TRUE(prompt.calls().empty());
    EXPECT_TRUE(Taken("GRPHREQ").empty());
    // A two-letter series is a series; a derivative contract skips the form checks.
    w.txtSymbol().setText(listText);
    w.lstDisp().hide();
    w.cmdGo_Click();
    EXPECT_TRUE(prompt.calls().empty());
    ASSERT_EQ(Taken("GRPHREQ").size(), 1u);
    // The request names process id and unique symbol, the same stem that PriceFile completes with
    // ".csv". Both sides have to build it alike or the chart would look for another file.
    EXPECT_EQ(Taken("GRPHREQ")[0], QString::number(platform::ProcessId16()) + "." + unique);
}

// In the workspace, the dealer presses Go and waits: when the chart comes the keyboard is back at
// Go, where the keys reach it, and Escape closes the window.
TEST_F(Charts, EscapeClosesThePriceGraphAfterTheChartItWaitedFor) {
    uitest::ScriptedPrompt prompt;
    const uitest::NarrowWorkspace workspace(QSize(1024, 786));
    const auto [listText, unique] = Equity(1);
    auto& w = Price();
    w.Show();
    QApplication::setActiveWindow(w.window());
    w.txtSymbol().setText(listText);
    w.lstDisp().hide();
    w.cmdGo().setFocus();
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == &w.cmdGo(); }));
    // A real key press on the focused button, not cmdGo_Click, so the focus moves as it does for a
    // user.
    QTest::keyClick(&w.cmdGo(), Qt::Key_Space);
    ASSERT_EQ(w.uniqueSymbol(), unique);
    // ScripMaster has not written the file yet.
    w.ChartIt(0);
    ASSERT_TRUE(w.waitingForFile());
    // Gives queued work time to run while the window waits. Go is disabled during the wait and Qt
    // takes the focus from a disabled widget, which is why the chart must hand it back.
    uitest::ProcessEventsFor(50);
    Append(PriceFile(unique), PriceLine(unique.toStdString(), 91500, 95.5));
    w.ChartIt(102.5);
    ASSERT_FALSE(w.waitingForFile());
    QWidget* keys = QApplication::focusWidget();
    EXPECT_EQ(keys, &w.cmdGo()) << (keys != nullptr ? keys->metaObject()->className() : "none");
    // The key goes to whatever holds the focus, as it would from the keyboard. The top window is
    // used only when nothing has it, so the test doesn't pass a null widget.
    QTest::keyClick(keys != nullptr ? keys : w.window(), Qt::Key_Escape);
    // Escape unloads the window.
    EXPECT_TRUE(uitest::WaitFor([] {
        // The unloaded form may already be out of the registry, so a null result counts as closed
        // just as a hidden window does.
        const forms::FormBase* f = forms::FormRegistry::FindByName(QStringLiteral("frmPriceGraph"));
        return f == nullptr || !f->Visible();
    }));
}

TEST_F(Charts, PriceChartWaitsLoadsGrowsAndEnds) {
    uitest::ScriptedPrompt prompt;
    const auto [listText, unique] = Equity(1);
    auto& w = Price();
    w.Show();
    w.txtSymbol().setText(listText);
    w.lstDisp().hide();
    w.cmdGo_Click();
    ASSERT_EQ(w.uniqueSymbol(), unique);
    // The dealer is in the window, at Go.
    w.container()->activateWindow();
    QApplication::setActiveWindow(w.container());
    w.cmdGo().setFocus();
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == &w.cmdGo(); }));
    // ScripMaster has not written the file yet.
    w.ChartIt(0);
    EXPECT_TRUE(w.waitingForFile());
    EXPECT_EQ(w.Label4().text(), "Please Wait!!!");
    EXPECT_FALSE(w.pane().isVisibleTo(&w));
    EXPECT_FALSE(w.cmdGo().isEnabled());
    EXPECT_FALSE(w.txtSymbol().isEnabled());
    uitest::ProcessEventsFor(50);
    // The snapshot request is looked for only after events have run. Exactly one is expected for
    // the wait, carrying the unique symbol and exchange code 0.
    const auto asked = Taken("PGPRAPH");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], unique + "|0");
    EXPECT_EQ(w.Caption(), "Pelk Charter - Trades Graph");

    // The high, 100, and the low, 90, are not the first record, and the last trade is also the
    // low. The strip must therefore follow the last record, while the scale has to come from all
    // three.
    Append(PriceFile(unique), PriceLine(unique.toStdString(), 91500, 95.5) +
                                  PriceLine(unique.toStdString(), 91510, 100) +
                                  PriceLine(unique.toStdString(), 91520, 90));
    w.ChartIt(102.5);
    EXPECT_FALSE(w.waitingForFile());
    EXPECT_TRUE(w.pane().isVisibleTo(&w));
    EXPECT_TRUE(w.cmdGo().isEnabled());
    // The keyboard is back in the window, so Escape closes it.
    EXPECT_EQ(w.focusWidget(), &w.cmdGo());
    EXPECT_EQ(QApplication::focusWidget(), &w.cmdGo());
    EXPECT_EQ(w.pane().pointCount(), 3);
    EXPECT_EQ(w.strip().lblLTP->text(), "90.00");
    EXPECT_TRUE(w.strip().lblDate->text().endsWith(" 09:15:20"));
    EXPECT_EQ(w.strip().lblYCP->text(), "102.50");
    // (90 - 102.5) / 102.5 is -12.195 percent, shown with two decimals.
    EXPECT_EQ(w.strip().lblChange->text(), "-12.20%");
    // The half of 102.5 goes to the even neighbour: 102 + 10 down to 90 - 10.
    EXPECT_EQ(w.pane().scale(), std::make_pair(112.0, 80.0));
    EXPECT_EQ(w.pane().referenceLine(), 102.5);
    EXPECT_EQ(w.Caption(),
              "Pelk Charter - Price Watch [" + w.cmbExch().Text() + "/" + listText + "]");

    // Half a record waits; the rest comes with the next notification.
    const std::string next = PriceLine(unique.toStdString(), 91530, 104);
    // 30 of the 70 bytes: the key and 18 characters of the time field. The chart must leave such a
    // tail unconsumed, or the remaining 40 bytes would later be read from the wrong column.
    Append(PriceFile(unique), next.substr(0, 30));
    w.ChartIt(102.5);
    EXPECT_EQ(w.pane().pointCount(), 3);
    Append(PriceFile(unique), next.substr(30));
    w.ChartIt(102.5);
    EXPECT_EQ(w.pane().pointCount(), 4);
    // (104 - 102.5) / 102.5 is 1.46 percent. The change is now a rise, so the label turns black.
    EXPECT_EQ(w.strip().lblChange->text(), "1.46%");
    EXPECT_EQ(w.strip().lblChange->styleSheet().contains("black"), true);

    // Unloading ends the request and removes the form from the registry, unlike the index window,
    // which survives its close box.
    w.unloadForm(forms::UnloadMode::ControlMenu);
    ASSERT_EQ(Taken("GRPHEND").size(), 1u);
    EXPECT_EQ(Taken("GRPHEND")[0], "Graph End");
    EXPECT_FALSE(forms::FormRegistry::Exists<frmPriceGraph>());
}

TEST_F(Charts, PriceScaleAndChangeRules) {
    // The arguments are high, low and previous close. Each bound is rounded to a whole number and
    // moved out by 10, after the close has widened the range where it lies outside.
    EXPECT_EQ(cp::PriceScale(100, 90, 102.5), std::make_pair(112.0, 80.0));
    // A previous close of 0 means there is none; taken as a price it would drag the lower bound
    // below zero.
    EXPECT_EQ(cp::PriceScale(100, 90, 0), std::make_pair(110.0, 80.0));
    EXPECT_EQ(cp::PriceScale(100.4, 89.6, 95), std::make_pair(110.0, 80.0));
    // 85.5 lies below the low and goes to its even neighbour 86, which gives 76.
    EXPECT_EQ(cp::PriceScale(100, 90, 85.5), std::make_pair(110.0, 76.0));
    // Index: a fifth of the range either side, widened to the previous close.
    EXPECT_EQ(cp::IndexScale(110, 100, 0), std::make_pair(112.0, 98.0));
    // The close of 115 widens the range to 15, so the margin is 3: 115 + 3 and 100 - 3. In the
    // next case 95 does the same at the lower end.
    EXPECT_EQ(cp::IndexScale(110, 100, 115), std::make_pair(118.0, 97.0));
    EXPECT_EQ(cp::IndexScale(110, 100, 95), std::make_pair(113.0, 92.0));
    struct Case {
        double last, previous;
        const char* text;
        bool black;
    };
    // An unchanged price and a missing previous close both give an empty text, the latter because
    // there is nothing to divide by. Black marks a rise only.
    for (const Case& c : {Case{110, 100, "10.00%", true}, Case{90, 100, "-10.00%", false},
                          Case{100, 100, "", false}, Case{100, 0, "", false}}) {
        const cp::Change change = cp::ChangeOf(c.last, c.previous);
        EXPECT_EQ(change.text, c.text);
        EXPECT_EQ(change.black, c.black);
    }
}

TEST_F(Charts, EntireDayGraphAddress) {
    uitest::ScriptedPrompt prompt;
    const auto [listText, unique] = Equity(2);
    auto& w = Price();
    w.txtSymbol().setText(listText);
    w.lstDisp().hide();
    w.cmdGo_Click();
    w.Label11_Click();
    ASSERT_FALSE(pages_.isEmpty());
    // The address takes the symbol without its series, so everything from the blank before the
    // bracket is cut off.
    const QString bare = listText.left(listText.indexOf(" ("));
    // The scheme is the one the link's TLS switch names.
    EXPECT_EQ(pages_.last(), web::WebBaseURL() + "/Charts.jsp?exchange=" +
                                 mdlGenericCodes::GetExchangeCodeByDisplayName(w.cmbExch().Text()) +
                                 "&scrip=" + QUrl::toPercentEncoding(bare) + "&chartReq=firstTime");
}

TEST_F(Charts, IndexChartAsksReadsAndEnds) {
    uitest::ScriptedPrompt prompt;
    auto& w = forms::FormRegistry::Get<frmGraph>();
    w.ensureLoaded();
    w.cmbIndex().AddItem(QStringLiteral("NIFTY"));
    w.cmbIndex().AddItem(QStringLiteral("S&P X"));
    w.cmbIndex().setListIndex(0);
    w.cmbExch().setText(refdata::MarketDisplayNames().NseEquity);
    w.cmdGo_Click();
    EXPECT_TRUE(prompt.calls().empty());
    ASSERT_EQ(Taken("IGRPHREQ").size(), 1u);
    EXPECT_EQ(Taken("IGRPHREQ")[0], "NIFTY");
    bool logged = false;
    for (const QString& line : settings_.log) {
        // The log keeps the index name, but in the logged web address the session context must be
        // masked, although the page itself gets the full value.
        logged |= line.endsWith("Invalid Index Graph Symbol : [ID] : NIFTY");
        if (line.contains("Price Graph Web:")) {
            EXPECT_TRUE(line.contains("sessioncontext=***")) << line.toStdString();
            EXPECT_FALSE(line.contains("ctx")) << line.toStdString();
        }
    }
    EXPECT_TRUE(logged);
    ASSERT_EQ(pages_.size(), 1);
    EXPECT_EQ(pages_[0], web::WebBaseURL() +
                             "/KvoCharts.jsp?sessioncontext=ctx%261%3D2&sendersubid=U%207"
                             "&chartType=index&exchange=NSE&scrip=NIFTY");
    // The page is told the market whose index is meant: the exchange's code, the second Rix
    // market's own.
    for (const auto& [market, code] : {std::pair{refdata::MarketDisplayNames().BseEquity, "BSE"},
                                       std::pair{refdata::MarketDisplayNames().RixFirst, "Rix"},
                                       std::pair{refdata::MarketDisplayNames().RixSecond, "Vey"}}) {
        // Only the market changes between presses, so a different code in the address can come
        // from nowhere else.
        w.cmbExch().setText(market);
        w.cmdGo_Click();
        EXPECT_TRUE(pages_.last().endsWith(QStringLiteral("&exchange=%1&scrip=NIFTY").arg(code)))
            << pages_.last().toStdString();
    }
    w.cmbExch().setText(refdata::MarketDisplayNames().NseEquity);

    // No file yet: the missing-file box; then the file IndexBoard writes.
    w.ChartIt(0);
    ASSERT_EQ(prompt.calls().size(), 1u);
    EXPECT_EQ(prompt.calls()[0].text, "Data file not found. Unable to initialize graph.");
    Append(stats_ / "NIFTY.CSV", IndexLine("NIFTY", 91500, 18500.25) +
                                     IndexLine("NIFTY", 91600, 18400) +
                                     IndexLine("NIFTY", 91700, 18600));
    w.ChartIt(18000);
    EXPECT_EQ(w.pane().pointCount(), 3);
    // The labels group digits by the current locale, so the expected text is built through QLocale
    // and not written out.
    EXPECT_EQ(w.strip().lblLTP->text(), QLocale().toString(18600.0, 'f', 2));
    EXPECT_EQ(w.strip().lblYCP->text(), QLocale().toString(18000.0, 'f', 2));
    EXPECT_EQ(w.strip().lblChange->text(), "3.33%");
    EXPECT_EQ(w.Caption(), "Pelk Charter - Index Watch [NIFTY]");
    // The previous close of 18000 widens the range to 600; a fifth is 120, which gives 18600 + 120
    // and 18000 - 120.
    EXPECT_EQ(w.pane().scale(), std::make_pair(18720.0, 17880.0));

    // An "&" in an index name is encoded.
    w.cmbIndex().setListIndex(1);
    w.cmdGo_Click();
    EXPECT_TRUE(pages_.last().endsWith("&scrip=S%26P%20X"));

    // The close box ends the request and empties the labels; the window stays loaded.
    w.Show();
    w.widget()->close();
    uitest::ProcessEventsFor(20);
    // Go was pressed five times in this test, yet closing sends a single end message.
    EXPECT_EQ(Taken("IGRPHEND").size(), 1u);
    EXPECT_EQ(Taken("IGRPHEND")[0], "Index Graph End");
    EXPECT_TRUE(w.strip().lblLTP->text().isEmpty());
    EXPECT_TRUE(forms::FormRegistry::Exists<frmGraph>());
    // The second index was selected before closing, so this shows that the close box also returns
    // the list to its first entry.
    EXPECT_EQ(w.cmbIndex().Text(), "NIFTY");
}

// Draws a full day in both windows, as a line and as bars, and saves the pictures in the current
// directory. They are for looking at; the test compares no pixels.
TEST_F(Charts, Screenshots) {
    uitest::ScriptedPrompt prompt;
    const auto [listText, unique] = Equity(3);
    auto& w = Price();
    w.Show();
    w.txtSymbol().setText(listText);
    w.lstDisp().hide();
    w.cmdGo_Click();
    Append(PriceFile(unique), Day(unique.toStdString(), 1450, 375, false));
    w.ChartIt(1452.35);
    uitest::ProcessEventsFor(80);
    w.widget()->grab().save(QDir::current().absoluteFilePath("frmPriceGraph_line.png"));
    w.pane().show();
    // Set before the menu is opened, because the chooser hook returns this value in place of a
    // user's click.
    menuChoice_ = ChartPane::BarChart;
    EXPECT_EQ(w.pane().DisplayPopupMenu({10, 10}), ChartPane::BarChart);
    uitest::ProcessEventsFor(80);
    w.widget()->grab().save(QDir::current().absoluteFilePath("frmPriceGraph_bars.png"));

    auto& g = forms::FormRegistry::Get<frmGraph>();
    g.ensureLoaded();
    g.resize(760, 460);
    g.cmbIndex().AddItem(QStringLiteral("NIFTY"));
    g.cmbIndex().setListIndex(0);
    g.Show();
    g.cmdGo_Click();
    Append(stats_ / "NIFTY.CSV", Day("NIFTY", 18540, 375, true));
    g.ChartIt(18530.6);
    uitest::ProcessEventsFor(80);
    g.widget()->grab().save(QDir::current().absoluteFilePath("frmGraph_line.png"));
    // The index chart is switched directly, without the menu that the price chart went through
    // above.
    g.pane().ShowForm(ChartPane::Form::Bars);
    uitest::ProcessEventsFor(80);
    g.widget()->grab().save(QDir::current().absoluteFilePath("frmGraph_bars.png"));
}

}  // namespace
