/*
 * Runs the real page engine inside BrowserView against web servers on loopback, and the desktop
 * hook against a recording URL handler. The fixture starts two servers, names one as the session's
 * site and leaves the other foreign, and records the addresses meant for the user's browser
 * instead of opening them. Tests load pages and compare the view's text, address and status with
 * what the servers, the recorded addresses and the journal got. The session context has to reach
 * the site's own server whole, yet stay out of the journal and of addresses that lead elsewhere.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "core/refdata/SettingSource.h"
#include "pelk/platform/process.h"
#include "pelk/sim/http_files.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "webview/DesktopBrowser.h"
#include "widgets/BrowserView.h"

namespace {

using pelk::sim::HttpFileServer;

class Journal final : public refdata::SettingSource {
public:
    bool Enabled(refdata::Market) override { return false; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    // Both numbers are dropped: the tests judge a line by its text alone.
    void WriteLog(int32_t, int32_t, const QString& text) override { lines.push_back(text); }
    QStringList lines;
};

// One journal for the whole run: what is said once a process (the sandbox) stays in it.
Journal& TheJournal() {
    static Journal journal;
    return journal;
}

// A web server on loopback; its requests are what reached it.
struct Server {
    explicit Server(const QTemporaryDir& folder)
        : http(HttpFileServer::Options{folder.path().toStdString(), 0, {}, {}, {}}) {
        // A constructor cannot hold an ASSERT, so a server that does not start marks the test as
        // failed and the test still runs on.
        EXPECT_TRUE(http.Start());
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(http.port()); }
    HttpFileServer http;
};

HttpFileServer::Page Html(const std::string& body, int status = 200) {
    return {status, "text/html; charset=utf-8", "<html><body>" + body + "</body></html>"};
}

// The tests search for this text: it may stand in the addresses of the session's own server, but
// in no journal line and no masked address.
constexpr char kContext[] = "CTX0123456789SECRET";

class PageEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = refdata::InstallSettings(&TheJournal());
        // The journal already holds the lines of earlier tests; ExpectNoContextInJournal looks
        // only at those from this index on.
        from_ = TheJournal().lines.size();
        site_ = std::make_unique<Server>(folder_);
        // Same host and same folder as the session's server, but another port. IsSessionSite
        // compares ports too, so this server counts as foreign, and its request count shows
        // whether anything leaked to it.
        other_ = std::make_unique<Server>(folder_);
        const std::string elsewhere = other_->base().toStdString();
        // The page carries one case of each kind: a picture from the foreign server, a link there
        // with the context in it, and a link that stays on the site. The foreign base is captured
        // by value because the handler runs after SetUp has returned.
        site_->http.SetPage("/holdings.do", [elsewhere](const HttpFileServer::PageRequest& r) {
            const std::string* who = r.Find("onbehalfid");
            return Html("<p>Holdings of " + (who ? *who : std::string()) + "</p>" + "<img src='" +
                        elsewhere + "/pixel.png'>" + "<a id='out' href='" + elsewhere +
                        "/news?sessioncontext=" + kContext +
                        "'>news</a> <a id='in' href='/second.do?sessioncontext=" + kContext +
                        "&n=2'>more</a>");
        });
        site_->http.SetPage("/second.do", [](const HttpFileServer::PageRequest&) {
            return Html("<p>The second page</p>");
        });
        site_->http.SetPage("/refused.do", [](const HttpFileServer::PageRequest&) {
            return Html("<p>Log on again to see this page.</p>", 403);
        });
        const QString base = site_->base();
        widgets::SetSessionSite([base] { return base; });
        // Stands in the place of the desktop: what OpenExternally or an outside link hands on
        // lands in opened_, and no program is started.
        platform::SetOpenUrlHook([this](std::string_view url) {
            opened_ << QString::fromStdString(std::string(url));
            return true;
        });
    }
    void TearDown() override {
        // The hook holds this fixture's address, so it has to go before the fixture does.
        platform::SetOpenUrlHook({});
        widgets::SetSessionSite({});
        refdata::InstallSettings(previous_);
    }

    // The context stands between two other parameters, so masking has to stop at the next
    // ampersand: the shown address ends in "sessioncontext=***&x=1".
    QString Page(const QString& path) const {
        return site_->base() + path + QStringLiteral("?onbehalfid=INV0002&sessioncontext=") +
               QLatin1String(kContext) + QStringLiteral("&x=1");
    }
    // Navigates and waits for the page to come, well or not.
    bool Load(widgets::BrowserView& view, const QString& url) {
        bool done = false;
        bool ok = false;
        // Connected ahead of Navigate so that no early signal is missed, and cut again before
        // returning, because the lambda writes to locals of this call.
        const auto c = QObject::connect(&view, &widgets::BrowserView::pageLoaded, [&](bool good) {
            done = true;
            ok = good;
        });
        // Navigate returning true says only that the address was taken; whether the page came is
        // told later by pageLoaded. That signal comes only from a page inside the view, so this
        // helper is for addresses of the session's site.
        EXPECT_TRUE(view.Navigate(url));
        EXPECT_TRUE(uitest::WaitFor([&] { return done; }, 30000)) << url.toStdString();
        QObject::disconnect(c);
        return ok;
    }
    static QString Text(const widgets::BrowserView& view) {
        QString text;
        bool done = false;
        // PageText answers at once with an empty text when no page shows, and otherwise when the
        // engine has the text ready; the done flag serves both.
        view.PageText([&](const QString& t) {
            text = t;
            done = true;
        });
        EXPECT_TRUE(uitest::WaitFor([&] { return done; }, 10000));
        return text;
    }
    static void RunScript(widgets::BrowserView& view, const QString& script) {
        // The engine's view gets this object name when it is made, which happens at the first
        // address of the session's site. Before that there is nothing to find, and the failed
        // ASSERT leaves this helper only, not the calling test.
        auto* web = view.findChild<QWebEngineView*>(QStringLiteral("webPage"));
        ASSERT_NE(web, nullptr);
        web->page()->runJavaScript(script);
    }
    void ExpectNoContextInJournal() const {
        for (const QString& line : TheJournal().lines.mid(from_)) {
            EXPECT_FALSE(line.contains(QLatin1String(kContext))) << line.toStdString();
        }
    }

    QTemporaryDir folder_;
    qsizetype from_ = 0;
    refdata::SettingSource* previous_ = nullptr;
    std::unique_ptr<Server> site_;
    std::unique_ptr<Server> other_;
    QStringList opened_;
};

TEST_F(PageEngineTest, APageOfTheSessionServerShowsInsideWithTheContextMaskedAround) {
    widgets::BrowserView view;
    view.resize(800, 600);
    view.show();
    const QString url = Page(QStringLiteral("/holdings.do"));
    ASSERT_TRUE(Load(view, url));
    EXPECT_TRUE(view.ShowsPage());
    EXPECT_TRUE(Text(view).contains(QLatin1String("Holdings of INV0002")));
    // A page that came well clears the "Loading the page..." text, so the status line is empty
    // again.
    EXPECT_EQ(view.StatusText(), QString());
    EXPECT_EQ(view.ShownURL(), widgets::MaskSessionContext(url));
    EXPECT_TRUE(view.ShownURL().contains(QLatin1String("sessioncontext=***")));
    // The page's picture from another server was never asked for: no other server sees the
    // page's address.
    EXPECT_EQ(other_->http.Requests().size(), 0U);
    ExpectNoContextInJournal();

    // "Open in Browser" hands the session's own page on as it is: the page needs its context.
    view.openButton()->click();
    EXPECT_EQ(opened_, QStringList{url});

    // A link of the site loads inside and the address line follows it, masked.
    opened_.clear();
    RunScript(view, QStringLiteral("document.getElementById('in').click()"));
    // Waits for the address first and the text second: the address can change while the old page's
    // text is still there.
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return view.LocationURL().contains(QLatin1String("/second.do")); }, 30000));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return Text(view).contains(QLatin1String("The second page")); }, 10000));
    EXPECT_EQ(view.ShownURL(), widgets::MaskSessionContext(view.LocationURL()));
    EXPECT_FALSE(view.ShownURL().contains(QLatin1String(kContext)));

    // A link to anywhere else opens in the user's browser, without the context.
    RunScript(view, QStringLiteral("location.href = '/holdings.do?sessioncontext=") +
                        QLatin1String(kContext) + QStringLiteral("'"));
    // This address has no onbehalfid, so the page reads "Holdings of " with no name after it. The
    // test has to be back here because the link to the foreign server is on this page alone.
    ASSERT_TRUE(
        uitest::WaitFor([&] { return Text(view).contains(QLatin1String("Holdings of")); }, 30000));
    RunScript(view, QStringLiteral("document.getElementById('out').click()"));
    ASSERT_TRUE(uitest::WaitFor([&] { return !opened_.isEmpty(); }, 10000));
    EXPECT_EQ(opened_, QStringList{other_->base() + QStringLiteral("/news?sessioncontext=***")});
    // The engine refused the navigation and passed the link on, so the view keeps its page and its
    // address.
    EXPECT_TRUE(view.LocationURL().contains(QLatin1String("/holdings.do")));
    EXPECT_EQ(other_->http.Requests().size(), 0U);
    ExpectNoContextInJournal();
}

// An address with a blank in it ("sessioncontext= " and the context, as one page of the menu
// has it) goes as a browser sends it, the blank encoded, and its page shows inside.
TEST_F(PageEngineTest, AnAddressWithABlankGoesAsABrowserSendsIt) {
    std::string context;
    // The handler writes what the server received into the test's local, which is therefore read
    // only after Load has seen the page come.
    site_->http.SetPage("/ProfitNLoss.jsp", [&context](const HttpFileServer::PageRequest& r) {
        const std::string* value = r.Find("sessioncontext");
        context = value != nullptr ? *value : "(none)";
        return Html("<p>Profit and loss</p>");
    });
    widgets::BrowserView view;
    view.resize(640, 480);
    view.show();
    const QString url = site_->base() +
                        QStringLiteral("/ProfitNLoss.jsp?KvoInvrequest=YES&sessioncontext= ") +
                        QLatin1String(kContext) + QStringLiteral("&sendersubid=INV0002");
    ASSERT_TRUE(Load(view, url)) << view.StatusText().toStdString();
    EXPECT_TRUE(view.ShowsPage());
    EXPECT_TRUE(Text(view).contains(QLatin1String("Profit and loss")));
    // The blank travels encoded and the server decodes it, so the value it finds is one blank
    // followed by the context.
    EXPECT_EQ(context, std::string(" ") + kContext);
    EXPECT_TRUE(view.ShownURL().contains(QLatin1String("sessioncontext=***")));
    view.openButton()->click();
    // The engine reports the address with the blank encoded. pageUrlChanged compares the encoded
    // forms, finds them equal and keeps the address as written, so the browser gets it with the
    // plain blank.
    EXPECT_EQ(opened_, QStringList{url});

    // An address no browser could read says so in the view, which is never left blank.
    widgets::BrowserView bad;
    bad.show();
    // The base already ends in a port, so the address has two of them and QUrl finds it invalid.
    // Navigate still returns true: it took the address and says in the view why no page came.
    ASSERT_TRUE(bad.Navigate(site_->base() + QStringLiteral(":99999/p?sessioncontext=") +
                             QLatin1String(kContext)));
    EXPECT_FALSE(bad.ShowsPage());
    EXPECT_TRUE(bad.StatusText().contains(QLatin1String("cannot be read")));
    ExpectNoContextInJournal();
}

TEST_F(PageEngineTest, APageThatDoesNotComeSaysWhyAndTheViewIsNeverBlank) {
    // A port held bound and never listened on refuses every connection, and no other test's
    // server can take it meanwhile (a port merely freed can be).
    const int held = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(held, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    // The port is still zero here, which lets the system pick a free one; getsockname then writes
    // the chosen number back into the same structure.
    ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&at), &size), 0);
    // Closes the socket when the test ends, by whatever way. It points at held, which is declared
    // earlier and so is still there when the deleter reads it.
    const std::unique_ptr<const int, void (*)(const int*)> closeHeld(
        &held, [](const int* fd) { ::close(*fd); });
    const std::string downBase = "http://127.0.0.1:" + std::to_string(ntohs(at.sin_port));
    struct Case {
        QString base;
        const char* path;
        const char* says;
    };
    const QString siteBase = site_->base();
    site_->http.SetPage("/gone.do", [](const HttpFileServer::PageRequest&) {
        return Html("<p>No such page.</p>", 404);
    });
    // A file the server does not hold: 404 with nothing to show.
    site_->http.SetAnswer("/nofile.do", HttpFileServer::Answer::NotFound);
    // The cases take different branches of FailureText: a 404 with a body, a 404 without one that
    // the engine reports as a network error, a 403, and a refused connection.
    for (const Case& c :
         {Case{siteBase, "/gone.do", "not found"}, Case{siteBase, "/nofile.do", "no page"},
          Case{siteBase, "/refused.do", "refused the page"},
          Case{QString::fromStdString(downBase), "/holdings.do", "refused the connection"}}) {
        // The base of the case becomes the session's site. Without this the held port would be
        // foreign, Navigate would show the note instead of loading, and pageLoaded would not come.
        widgets::SetSessionSite([&c] { return c.base; });
        widgets::BrowserView view;
        view.resize(640, 480);
        view.show();
        EXPECT_FALSE(Load(view, c.base + QLatin1String(c.path) +
                                    QStringLiteral("?sessioncontext=") + QLatin1String(kContext)))
            << c.path;
        EXPECT_TRUE(view.StatusText().contains(QLatin1String(c.says)))
            << c.path << ": " << view.StatusText().toStdString();
        // After a failed load the page stays visible under the status line, and it too has to hold
        // some text.
        EXPECT_FALSE(Text(view).trimmed().isEmpty()) << c.path;
    }
    ExpectNoContextInJournal();
}

TEST_F(PageEngineTest, AnAddressOfAnotherServerStaysOutAndOpensOnlyMasked) {
    widgets::BrowserView view;
    view.show();
    const QString url =
        other_->base() + QStringLiteral("/page?sessioncontext=") + QLatin1String(kContext);
    ASSERT_TRUE(view.Navigate(url));
    EXPECT_FALSE(view.ShowsPage());
    // A request that must not happen cannot be waited for, so the events run for a while to give a
    // stray one time to arrive.
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(other_->http.Requests().size(), 0U);
    view.openButton()->click();
    EXPECT_EQ(opened_, QStringList{widgets::MaskSessionContext(url)});
    ExpectNoContextInJournal();
}

TEST_F(PageEngineTest, TheSandboxIsOffOnlyForRootWithAJournalLine) {
    widgets::BrowserView view;
    // The sandbox is decided when the profile is made for the first page, so a page has to load
    // before anything can be checked.
    ASSERT_TRUE(Load(view, Page(QStringLiteral("/second.do"))));
    // Searches the whole journal and not only this test's part: the line is written once a
    // process, perhaps during an earlier test.
    const bool said =
        TheJournal()
            .lines.join(QLatin1Char('\n'))
            .contains(QLatin1String("without Chromium's sandbox: the program runs as root"));
    EXPECT_EQ(said, ::geteuid() == 0);
    // For a user other than root this holds only if the environment did not already set the
    // variable to 1 before the run.
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") == QLatin1String("1"),
              ::geteuid() == 0);
}

// The desktop's browser gets the address as it is; where nothing opens it, one box says so,
// with the context masked, and the journal too.
class Recorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt calls this by the name given to setUrlHandler, so it has to stay a slot called open that
    // takes one QUrl.
    void open(const QUrl& url) { urls << url; }
};

TEST(DesktopBrowserTest, TheDesktopOpensTheAddressOrOneBoxSaysNothingCould) {
    // The fixture is not used here because it would put its own hook in place of the one under
    // test.
    Journal journal;
    refdata::SettingSource* previous = refdata::InstallSettings(&journal);
    webview::InstallDesktopBrowser();
    const QString url = QStringLiteral("http://127.0.0.1:9/p.do?sessioncontext=") +
                        QLatin1String(kContext) + QStringLiteral("&a=1");
    Recorder desktop;
    // While this is set, QDesktopServices::openUrl gives http addresses to the recorder and not to
    // the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &desktop, "open");
    EXPECT_TRUE(platform::OpenUrl(url.toStdString()));
    // The address is there as soon as OpenUrl returns, since a call on the GUI thread opens it
    // directly and queues nothing.
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls.front().toString(QUrl::FullyEncoded), url);
    // Without the handler the next OpenUrl reaches the desktop itself, which is the failing half
    // of the test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    // The offscreen desktop opens nothing.
    uitest::ScriptedPrompt prompt;
    EXPECT_FALSE(platform::OpenUrl(url.toStdString()));
    ASSERT_EQ(prompt.messageTexts().size(), 1);
    EXPECT_EQ(prompt.messageTexts().front(),
              QStringLiteral("No web browser could be started to open the page.\r\n") +
                  widgets::MaskSessionContext(url));
    EXPECT_TRUE(journal.lines.join(QLatin1Char('\n')).contains(widgets::MaskSessionContext(url)));
    for (const QString& line : journal.lines) {
        EXPECT_FALSE(line.contains(QLatin1String(kContext))) << line.toStdString();
    }
    platform::SetOpenUrlHook({});
    // The journal is a local, so the earlier settings have to be back before it goes out of scope.
    refdata::InstallSettings(previous);
}

}  // namespace

#include "page_engine_test.moc"
