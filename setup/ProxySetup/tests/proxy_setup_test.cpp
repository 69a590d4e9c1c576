// The proxy settings: the line and its messages, loading with missing fields, the window's
// round trip, and the settings store reading what was saved.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <fstream>

#include "core/forms/FormRegistry.h"
#include "frmProxySetting.h"
#include "pelk/platform/library.h"
#include "pelk/platform/paths.h"
#include "pelk/testsupport/temp_root.h"
#include "proxy_file.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

TEST(ProxyLine, ModesAndMessages) {
    const struct {
        const char* mode;
        QStringList boxes;
        const char* port;
        const char* line;
        const char* message;
    } cases[] = {
        {"Manual", {"10", "0", "0", "1"}, "8080", "Manual|10.0.0.1|8080|\r\n", ""},
        {"IE", {"10", "0", "0", "1"}, "8080", "IE| ||\r\n", ""},
        {"NoProxy", {"", "", "", ""}, "", "NoProxy| ||\r\n", ""},
        {"Manual", {"10", "0", "", "1"}, "8080", "", "Invalid IP"},
        {"Manual", {"", "", "", ""}, "8080", "", "Manual Proxy IP is required"},
        {"Manual", {"", "", "", ""}, "", "", "Manual Proxy IP and Port is required"},
        {"Manual", {"10", "0", "0", "1"}, "", "", "Manual Proxy Port is required"},
    };
    for (const auto& c : cases) {
        const proxysetup::Composed got = proxysetup::ComposeLine(c.mode, c.boxes, c.port);
        EXPECT_EQ(got.line, c.line) << c.message;
        EXPECT_EQ(got.message, c.message);
    }
}

TEST(ProxyLine, MissingFieldsReadAsEmpty) {
    proxysetup::ProxySettings s = proxysetup::ParseProxyText("Manual|10.0");
    EXPECT_TRUE(s.read);
    EXPECT_EQ(s.port, "");
    EXPECT_EQ(s.addressParts, QStringList({"10", "0", "", ""}));
    EXPECT_FALSE(proxysetup::ParseProxyText("Manual").read);
    s = proxysetup::ParseProxyText("Manual|10|");
    EXPECT_EQ(s.addressParts, QStringList({"", "", "", ""}));
}

class ProxyWindow : public ::testing::Test {
protected:
    void TearDown() override { forms::FormRegistry::DestroyAll(); }
    QString fileText() {
        std::ifstream in(platform::MapPath("C:\\Corvane\\Pelk\\CFG\\ProxySettings.CFG"));
        return QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    const pelk::testing::TempRoot root_;
    uitest::ScriptedPrompt prompt_;
};

TEST_F(ProxyWindow, SavedManualProxyReloadsAndReachesTheSettingsStore) {
    {
        frmProxySetting& w = forms::FormRegistry::Get<frmProxySetting>();
        w.Show();
        // A fixed window: a title and a close box, no minimise or maximise button.
        const Qt::WindowFlags flags = w.container()->windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        // A window manager that minimises it anyway does not leave it iconic.
        w.container()->showMinimized();
        EXPECT_TRUE(
            uitest::WaitFor([&] { return w.container()->windowState() == Qt::WindowNoState; }));
        EXPECT_TRUE(w.container()->isVisible());
        w.option("Manual").setChecked(true);
        const char* parts[] = {"10", "0", "0", "1"};
        for (int i = 1; i <= 4; ++i) {
            w.edtIP(i).setText(parts[i - 1]);
        }
        w.edtProxyPort().setText("8080");
        w.Command_Click();
        EXPECT_TRUE(w.saved());
        EXPECT_EQ(prompt_.messageTexts().back(), "Proxy configuration updated.");
    }
    EXPECT_EQ(fileText(), "Manual|10.0.0.1|8080|\r\n");
    forms::FormRegistry::DestroyAll();
    frmProxySetting& again = forms::FormRegistry::Get<frmProxySetting>();
    again.Show();
    EXPECT_TRUE(again.option("Manual").isChecked());
    EXPECT_TRUE(again.frmSettings().isEnabled());
    EXPECT_EQ(again.edtIP(4).text(), "1");
    EXPECT_EQ(again.edtProxyPort().text(), "8080");

    const uint32_t store = platform::LoadLibrary("SettingStore");
    auto* set = platform::BindProc<int32_t()>(store, "SetProxyParameter");
    auto* mode = platform::BindProc<const char*()>(store, "GetProxySettings");
    auto* ip = platform::BindProc<const char*()>(store, "GetManualProxyIP");
    auto* port = platform::BindProc<int32_t()>(store, "GetManualProxyPort");
    ASSERT_TRUE(set && mode && ip && port);
    EXPECT_EQ(set(), 0);
    EXPECT_STREQ(mode(), "Manual");
    EXPECT_STREQ(ip(), "10.0.0.1");
    EXPECT_EQ(port(), 8080);
}

TEST_F(ProxyWindow, BrowserAndDirectModesKeepTheBoxesEmpty) {
    frmProxySetting& w = forms::FormRegistry::Get<frmProxySetting>();
    w.Show();
    EXPECT_TRUE(w.option("NoProxy").isChecked());
    EXPECT_FALSE(w.frmSettings().isEnabled());
    w.option("IE").setChecked(true);
    w.Command_Click();
    EXPECT_EQ(fileText(), "IE| ||\r\n");
    forms::FormRegistry::DestroyAll();
    frmProxySetting& again = forms::FormRegistry::Get<frmProxySetting>();
    again.Show();
    EXPECT_TRUE(again.option("IE").isChecked());
    again.option("Manual").setChecked(true);
    again.Command_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Manual Proxy IP and Port is required");
}

}  // namespace
