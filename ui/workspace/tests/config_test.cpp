// The configuration window: the import on an empty registry, the address checks, what
// "&Configure" writes, the search path and the administrator-only failure.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <fstream>

#include "core/forms/FormRegistry.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/Procedures.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "workspace/frmConfigWizard.h"

namespace {

using platform::Hive;

constexpr const char* kLink = "SOFTWARE\\Pelk\\LinkCore";
constexpr const char* kEnv = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

std::string Read(const char* key, const char* name) {
    return platform::ReadRegistryText(Hive::LocalMachine, key, name).value_or("<none>");
}

class ConfigWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetAdministratorForTests(true);
        // No server address: the window imports the installation's file.
        platform::DeleteRegistryKey(Hive::LocalMachine, kLink);
        // The folder has to exist first, as std::ofstream creates files but no folders. The stream
        // is a temporary, so the text is flushed and closed at the end of its statement, before a
        // test opens the window.
        platform::CreateDirs("C:\\Corvane\\Pelk\\Support\\");
        std::ofstream(platform::MapPath("C:\\Corvane\\Pelk\\Support\\pelkreg.reg"))
            << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\LinkCore]\n"
               "\"IPAddress\"=\"127.0.0.1\"\n\"ConvPort\"=\"47111\"\n\"URL\"=\"/\"\n\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\MASTERDOWNLOAD]\n\"PASSWORD\"=\"s3cret\"\n";
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        platform::SetAdministratorForTests(std::nullopt);
    }
    frmConfigWizard& open() {
        // Opened by the name of a menu handler, so the import and the filling of the boxes run as
        // that procedure does them. The window is then looked up by name, and the cast gives null
        // if it is of another type.
        mdlMainGenericCode::Procedures::Call("frmMainRix.mniConfig_Click");
        auto* w =
            dynamic_cast<frmConfigWizard*>(forms::FormRegistry::FindByName("frmConfigWizard"));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    const pelk::testing::TempRoot root_;
    uitest::ScriptedPrompt prompt_;
};

// SetUp puts the values only in the file, so port 47111 in a box means that open() imported first
// and filled the boxes afterwards.
TEST_F(ConfigWindow, AnEmptyRegistryIsImportedBeforeTheBoxesAreFilled) {
    frmConfigWizard& w = open();
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.supportFolder(), "C:\\Corvane\\Pelk\\Support");
    EXPECT_EQ(w.box(frmConfigWizard::Box::IPadd).text(), "127.0.0.1");
    EXPECT_EQ(w.box(frmConfigWizard::Box::ConvPort).text(), "47111");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\MASTERDOWNLOAD", "PASSWORD"), "s3cret");
    // The master-download password is never shown.
    EXPECT_EQ(w.box(frmConfigWizard::Box::Password).text(), "");
    w.grab().save(QCoreApplication::applicationDirPath() + "/../screenshot-frmConfigWizard.png");
}

// Each row makes one box wrong and leaves the other addresses valid, so the expected message can
// come only from that box. Too few parts, too many parts, a letter and an empty text are all
// refused.
TEST_F(ConfigWindow, AddressChecksRefuseAndWriteNothing) {
    frmConfigWizard& w = open();
    w.box(frmConfigWizard::Box::Path).setText("C:\\Apps");
    const struct {
        frmConfigWizard::Box box;
        const char* text;
        const char* message;
    } cases[] = {
        {frmConfigWizard::Box::IPadd, "10.0.1", "Enter IPAddress in this Format  XXX.XXX.XXX.XXX"},
        {frmConfigWizard::Box::IPadd, "10.0.0.1.2",
         "Enter IPAddress in this Format  XXX.XXX.XXX.XXX"},
        {frmConfigWizard::Box::IPadd, "10.a.0.1",
         "Enter IPAddress in this Format  XXX.XXX.XXX.XXX"},
        {frmConfigWizard::Box::WebIP, "1.2.3", "Enter WebIP in this Format  XXX.XXX.XXX.XXX"},
        {frmConfigWizard::Box::MCaddr, "", "Enter MCAdress in this Format  XXX.XXX.XXX.XXX"},
    };
    for (const auto& c : cases) {
        // Set afresh for each row, because the previous row's bad text would otherwise still be in
        // its box.
        w.box(frmConfigWizard::Box::IPadd).setText("1.2.3.4");
        w.box(frmConfigWizard::Box::WebIP).setText("1.2.3.5");
        w.box(frmConfigWizard::Box::MCaddr).setText("239.0.0.1");
        w.box(c.box).setText(c.text);
        w.Command1_Click();
        EXPECT_EQ(prompt_.messageTexts().back(), c.message) << c.text;
    }
    // The rows for WebIP and MCaddr had a valid new text in IPadd, and still the imported address
    // stands: one bad box keeps the good ones from being written too.
    EXPECT_EQ(Read(kLink, "IPAddress"), "127.0.0.1");
    w.box(frmConfigWizard::Box::Path).clear();
    w.Command1_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Path cannot be Empty");
}

TEST_F(ConfigWindow, ConfigureWritesTheValuesAndAppendsTheSearchPathOnce) {
    platform::WriteRegistryText(Hive::LocalMachine, kEnv, "path", "%SystemRoot%\\bin",
                                platform::RegType::ExpandSz);
    frmConfigWizard& w = open();
    w.box(frmConfigWizard::Box::Path).setText("C:\\Apps");
    w.box(frmConfigWizard::Box::IPadd).setText("010.000.000.001");
    w.box(frmConfigWizard::Box::ConvPort).setText("47200");
    w.box(frmConfigWizard::Box::WebIP).setText("10.0.0.2");
    w.box(frmConfigWizard::Box::MCaddr).setText("239.1.1.1");
    w.box(frmConfigWizard::Box::UserName).clear();
    w.edtInternet().setChecked(true);
    w.Command1_Click();
    EXPECT_EQ(prompt_.messageTexts().mid(prompt_.messageTexts().size() - 2),
              QStringList({"Registered Successfully",
                           "Changes will be Applicable only after You Restart the Application"}));
    // The zero-padded address typed above is saved in two forms: the link's value loses the
    // leading zeros, while SERVERNAME keeps the text as typed.
    EXPECT_EQ(Read(kLink, "IPAddress"), "10.0.0.1");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\MASTERDOWNLOAD", "SERVERNAME"), "010.000.000.001");
    // The link reads the saved port at its next start under its own spelling.
    EXPECT_EQ(Read(kLink, "ConvPORT"), "47200");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\MASTERDOWNLOAD", "USERNAME"), "\"");
    // No program reads a master-download password: the one brought in is not kept.
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\MASTERDOWNLOAD", "PASSWORD"), "<none>");
    EXPECT_FALSE(w.box(frmConfigWizard::Box::Password).isEnabled());
    // The Internet box decides this value: 5000 when ticked as here, 0 in the second run below.
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\Kvo", "PollTime"), "5000");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\Kvo", "File_CFG"), "C:\\Apps\\pelk\\CFG\\");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\MASTERDOWNLOAD", "LOCALFILEPATH"), "C:\\Apps\\pelk\\Data\\");
    EXPECT_EQ(Read(kEnv, "path"), "%SystemRoot%\\bin;C:\\Apps\\pelk\\Support");
    // The type has to survive the rewrite, since Windows expands %SystemRoot% only in a value of
    // the expandable type.
    EXPECT_EQ(platform::ReadRegistry(Hive::LocalMachine, kEnv, "path")->type,
              platform::RegType::ExpandSz);
    w.edtInternet().setChecked(false);
    // The same folder in other letter case: the entry already there must be recognised, so that
    // the search path stays as it is instead of growing by a second entry.
    w.box(frmConfigWizard::Box::Path).setText("c:\\APPS");
    w.Command1_Click();
    EXPECT_EQ(Read(kEnv, "path"), "%SystemRoot%\\bin;C:\\Apps\\pelk\\Support");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\Kvo", "PollTime"), "0");
    w.Command2_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Make Dll Successfull");
    EXPECT_TRUE(platform::IsServerRegistered("c:\\APPS\\pelk\\Support\\CaptionBook.DLL"));
}

TEST_F(ConfigWindow, WithoutRightsThePathStepFailsAndKeepsWhatWasThere) {
    frmConfigWizard& w = open();
    // The window was opened with rights, so the import has already stored port 47111; the rights
    // are withdrawn only for the save. The box then says 1, and finding 47111 afterwards shows
    // that the port was not written.
    platform::SetAdministratorForTests(false);
    w.box(frmConfigWizard::Box::Path).setText("C:\\Apps");
    w.box(frmConfigWizard::Box::WebIP).setText("10.0.0.2");
    w.box(frmConfigWizard::Box::MCaddr).setText("239.1.1.1");
    w.box(frmConfigWizard::Box::ConvPort).setText("1");
    w.Command1_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Administrator only have rights to Change Path");
    EXPECT_EQ(Read(kLink, "ConvPort"), "47111");
}

TEST_F(ConfigWindow, KeyFilters) {
    frmConfigWizard& w = open();
    QLineEdit& bcast = w.box(frmConfigWizard::Box::Bcast);
    bcast.setText("1234");
    // With a selection the key would replace text, and the limit of four characters would not be
    // reached.
    bcast.deselect();
    QTest::keyClick(&bcast, Qt::Key_5);
    EXPECT_EQ(bcast.text(), "1234");
    bcast.selectAll();
    QTest::keyClick(&bcast, Qt::Key_5);
    // Replacing the selection leaves a single character, so the limit does not refuse this digit.
    EXPECT_EQ(bcast.text(), "5");
    // There is room for more now, so the letter is refused for what it is and not for the length.
    QTest::keyClick(&bcast, Qt::Key_A);
    EXPECT_EQ(bcast.text(), "5");
}

// Another workspace window with a box of its own.
class frmElsewhere : public forms::VbForm {
public:
    frmElsewhere() : VbForm(QStringLiteral("frmElsewhere")) {
        setMdiChild(true);
        edit = new QLineEdit(this);
    }
    QLineEdit* edit;
};

// The server name is checked when the keyboard moves on within the window; gone on to another
// window, it stays there and the window left stays behind; put away, unloaded by the log-off, or
// the keyboard taken by a menu (File > Logoff), the window says nothing.
TEST_F(ConfigWindow, TheServerNameIsCheckedOnlyWhenLeftForAnotherBoxOfTheWindow) {
    enum class Leave { ToBox, ToWindow, ByEscape, ToMenu, ByUnload };
    // The rule is stricter than for IPadd: four single-digit parts, which the address test uses as
    // valid there, bring a complaint here, while parts padded to three digits pass. The same bad
    // texts must stay silent for the other ways of leaving.
    const struct {
        const char* text;
        Leave leave;
        bool complains;
    } cases[] = {
        {"1.2.3.4", Leave::ToBox, true},          {"", Leave::ToBox, true},
        {"192.168.001.010", Leave::ToBox, false}, {"", Leave::ToWindow, false},
        {"1.2.3.4", Leave::ToWindow, false},      {"", Leave::ByEscape, false},
        {"1.2.3.4", Leave::ToMenu, false},        {"1.2.3.4", Leave::ByUnload, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\", leaving " +
                     (c.leave == Leave::ToBox      ? "to another box"
                      : c.leave == Leave::ToWindow ? "to another window"
                      : c.leave == Leave::ToMenu   ? "to a menu"
                      : c.leave == Leave::ByUnload ? "by the log-off's unloading"
                                                   : "by Escape"));
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(1024, 768);
        main.show();
        // Qt gives the keyboard focus only to a widget in the active window, so hasFocus() below
        // would otherwise stay false.
        QApplication::setActiveWindow(&main);
        forms::FormRegistry::SetMdiArea(area);
        frmConfigWizard& w = open();
        QLineEdit& name = w.box(frmConfigWizard::Box::SevName);
        name.setText(QString::fromLatin1(c.text));
        name.setFocus();
        ASSERT_TRUE(uitest::WaitFor([&] { return name.hasFocus(); }));
        // prompt_ collects the messages of all rounds, so a complaint is recognised by the list
        // growing.
        const auto before = prompt_.messageTexts().size();
        QWidget* next = &w.box(frmConfigWizard::Box::LocPath);
        if (c.leave == Leave::ToWindow) {
            frmElsewhere& other = forms::FormRegistry::Get<frmElsewhere>();
            other.Show();
            other.edit->setFocus();
            next = other.edit;
        } else if (c.leave == Leave::ByEscape) {
            QTest::keyClick(&name, Qt::Key_Escape);
        } else if (c.leave == Leave::ByUnload) {
            // The log-off unloads every window of the session; the box's focus moves on first.
            ASSERT_TRUE(w.unloadForm());
            // The second turn handles what the first one queued, so a check put off to a later
            // event would have spoken by now.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(prompt_.messageTexts().size(), before);
            forms::FormRegistry::DestroyAll();
            forms::FormRegistry::SetMdiArea(nullptr);
            // The shared checks below use w and name, which need not outlive the unloading, so
            // this branch does its own check and cleanup and skips them.
            continue;
        } else if (c.leave == Leave::ToMenu) {
            // A menu of the main window's bar holds the keyboard while it is open.
            QMenu* file = main.menuBar()->addMenu(QStringLiteral("&File"));
            file->addAction(QStringLiteral("&Logoff"));
            // popup() returns at once, unlike exec(), so the test goes on while the menu is open.
            // The box gives up the focus only after this call, and no other box of the window
            // takes it.
            file->popup(main.mapToGlobal(QPoint(10, 10)));
            name.clearFocus();
            ASSERT_TRUE(uitest::WaitFor([&] { return file->isVisible(); }));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            file->close();
            next = &name;
        } else {
            next->setFocus();
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const bool complained = prompt_.messageTexts().size() > before;
        EXPECT_EQ(complained, c.complains);
        if (complained) {
            EXPECT_EQ(prompt_.messageTexts().back(), "Enter IP in this Format  XXX.XXX.XXX.XXX");
        }
        if (c.leave == Leave::ByEscape) {
            EXPECT_FALSE(w.Visible());
        } else if (c.leave != Leave::ToMenu) {
            // After a complaint the keyboard is back in the server name box; otherwise it stays
            // where it was sent.
            EXPECT_TRUE((c.complains ? static_cast<QWidget*>(&name) : next)->hasFocus());
        }
        if (c.leave == Leave::ToWindow) {
            EXPECT_EQ(forms::FormRegistry::ActiveFormName().toStdString(), "frmElsewhere");
        }
        // The area dies with main at the end of the round, so the windows are destroyed and the
        // registry's pointer is cleared before that.
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetMdiArea(nullptr);
    }
}

}  // namespace
