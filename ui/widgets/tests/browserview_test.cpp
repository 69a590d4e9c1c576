#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "core/refdata/SettingSource.h"
#include "pelk/platform/process.h"
#include "widgets/BrowserView.h"

namespace {

class LogOnly final : public refdata::SettingSource {
public:
    bool Enabled(refdata::Market) override { return false; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { lines.push_back(text); }
    QStringList lines;
};

class BrowserViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = refdata::InstallSettings(&log);
        widgets::BrowserView::SetNavigateHook([this](const QString& url) { seen.push_back(url); });
        platform::SetOpenUrlHook([this](std::string_view url) {
            opened.push_back(QString::fromStdString(std::string(url)));
            return true;
        });
    }
    void TearDown() override {
        widgets::BrowserView::SetNavigateHook({});
        platform::SetOpenUrlHook({});
        refdata::InstallSettings(previous_);
    }
    LogOnly log;
    QStringList seen;
    QStringList opened;
    refdata::SettingSource* previous_ = nullptr;
};

TEST_F(BrowserViewTest, TheHookGetsTheAddressUnchangedWhileShownAndLoggedAreMasked) {
    widgets::SetSessionSite([] { return QStringLiteral("https://bo.example.test"); });
    const QString url = QStringLiteral(
        "https://bo.example.test/report.aspx?user=D1&SessionContext=CTX0123456789ABCDE&seg=EQ");
    widgets::BrowserView view;
    ASSERT_TRUE(view.Navigate(url));
    EXPECT_EQ(seen, QStringList{url});
    EXPECT_EQ(view.LocationURL(), url);
    const QString masked =
        QStringLiteral("https://bo.example.test/report.aspx?user=D1&SessionContext=***&seg=EQ");
    EXPECT_EQ(view.ShownURL(), masked);
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(QLatin1String("CTX0123456789"))) << line.toStdString();
    }
    EXPECT_TRUE(log.lines.join(QLatin1Char('\n')).contains(masked));
    // Nothing opens until the user asks, then the real address does.
    EXPECT_TRUE(opened.isEmpty());
    view.openButton()->click();
    EXPECT_EQ(opened, QStringList{url});
    widgets::SetSessionSite({});
}

TEST_F(BrowserViewTest, OtherSchemesAreRefused) {
    widgets::BrowserView view;
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "JavaScript:x",
          " https://lead.example.test/", "ftp://host/x", "", "https://host/a\nb"}) {
        EXPECT_FALSE(view.Navigate(QString::fromLatin1(bad))) << bad;
    }
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(view.LocationURL().isEmpty());
    EXPECT_FALSE(view.OpenExternally());
    EXPECT_FALSE(view.openButton()->isEnabled());
}

// Without a page engine a page of the session's server shows as the note too; its button hands
// the address on as it is, while any other server gets it masked.
TEST_F(BrowserViewTest, OnlyTheSessionServerGetsTheContextFromTheButton) {
    widgets::SetSessionSite([] { return QStringLiteral("http://bo.example.test:8080"); });
    widgets::BrowserView view;
    const QString own =
        QStringLiteral("https://BO.example.test:8080/p.do?sessioncontext=CTX0123456789ABCDE");
    const QString other =
        QStringLiteral("https://bo.example.test:8443/p.do?sessioncontext=CTX0123456789ABCDE");
    ASSERT_TRUE(view.Navigate(own));
    view.openButton()->click();
    ASSERT_TRUE(view.Navigate(other));
    view.openButton()->click();
    EXPECT_EQ(opened, (QStringList{own, widgets::MaskSessionContext(other)}));
    EXPECT_FALSE(view.ShowsPage());
    // The empty page leaves nothing to open.
    ASSERT_TRUE(view.Navigate(QStringLiteral("about:blank")));
    EXPECT_TRUE(view.ShownURL().isEmpty());
    EXPECT_FALSE(view.OpenExternally());
    widgets::SetSessionSite({});
}

TEST(SessionSiteTest, HostAndPortOfTheBaseEitherScheme) {
    struct Case {
        const char* url;
        bool site;
    };
    widgets::SetSessionSite([] { return QStringLiteral("http://127.0.0.1:47705"); });
    for (const Case& c :
         {Case{"http://127.0.0.1:47705/a.do?x=1", true}, Case{"https://127.0.0.1:47705/", true},
          Case{"HTTP://127.0.0.1:47705//switchMod.do", true},
          Case{"http://127.0.0.1:47706/a.do", false}, Case{"http://127.0.0.1/a.do", false},
          Case{"http://localhost:47705/a.do", false},
          Case{"http://127.0.0.1:47705@evil.example/a.do", false},
          Case{"http://user@127.0.0.1:47705/a.do", false}, Case{"ftp://127.0.0.1:47705/a", false},
          Case{"file:///etc/passwd", false}}) {
        EXPECT_EQ(widgets::IsSessionSite(QUrl(QString::fromLatin1(c.url))), c.site) << c.url;
    }
    // Default ports count as written.
    widgets::SetSessionSite([] { return QStringLiteral("https://bo.example.test"); });
    EXPECT_TRUE(widgets::IsSessionSite(QUrl(QStringLiteral("https://bo.example.test:443/x"))));
    EXPECT_FALSE(widgets::IsSessionSite(QUrl(QStringLiteral("http://bo.example.test/x"))));
    // Before the log-on there is no site.
    widgets::SetSessionSite([] { return QString(); });
    EXPECT_FALSE(widgets::IsSessionSite(QUrl(QStringLiteral("http://127.0.0.1:47705/"))));
    widgets::SetSessionSite({});
}

TEST(MaskSessionContextTest, Table) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case{"http://h/p?sessioncontext=abc", "http://h/p?sessioncontext=***"},
          Case{"http://h/p?a=1&sessionContext=abc&b=2#top",
               "http://h/p?a=1&sessionContext=***&b=2#top"},
          Case{"http://h/p?a=1", "http://h/p?a=1"},
          Case{"http://h/p?sessioncontext=&x=1", "http://h/p?sessioncontext=***&x=1"}}) {
        EXPECT_EQ(widgets::MaskSessionContext(QString::fromLatin1(c.in)),
                  QString::fromLatin1(c.out));
    }
}

TEST_F(BrowserViewTest, EscapeClosesTheWindow) {
    widgets::BrowserView view;
    view.setCaption(QStringLiteral("Research"));
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Research"));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());

    // Inside the workspace only the page's own window closes, never the main window.
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* page = new widgets::BrowserView;
    QMdiSubWindow* sub = area->addSubWindow(page);
    main.show();
    sub->show();
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_TRUE(main.isVisible());
}

}  // namespace
