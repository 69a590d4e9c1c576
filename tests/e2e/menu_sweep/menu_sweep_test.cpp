// Each demo user logs on and opens every window his menus enable, one at a time, and closes it
// with Escape: a window that picks a market, product or list entry the user does not have must
// not meet an error on the way. After each window: no step fault, no Error Report, and no line at
// ERR in the day journal.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Checks.h"
#include "MenuWindows.h"
#include "WorkstationRoad.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "mainwindow/frmMainRix.h"
#include "pelk/platform/registry.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace hands = uitest::hands;
constexpr int kAnswerMs = 10000;

using uitest::kOpenings;
using uitest::Opening;

// The item and every menu above it enabled: the user's menus offer it.
bool Enabled(const QAction* item) {
    if (item == nullptr || !item->isEnabled() || !item->isVisible()) {
        return false;
    }
    for (const QObject* o : item->associatedObjects()) {
        for (auto* m = qobject_cast<const QMenu*>(o); m != nullptr;
             m = qobject_cast<const QMenu*>(m->parent())) {
            if (!m->menuAction()->isEnabled()) {
                return false;
            }
        }
    }
    return true;
}

class MenuSweep : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The day journal written to a folder of the test's own, for its lines at ERR.
        const std::filesystem::path logs = road_.root() / "Logs";
        std::filesystem::create_directories(logs);
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "File_Log",
                                    logs.string() + "/");
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "1");
        journal_ = std::make_unique<explorer::FolderLines>(logs, "DayJournal");
        road_.Start();
        std::string why;
        ASSERT_TRUE(road_.LogOn(QString::fromLatin1(GetParam()),
                                QString::fromStdString(road_.password()), &why))
            << why;
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
        uitest::ProcessEventsFor(200);
        AnswerAuthentication();
        for (const forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            if (f->Visible()) {
                standing_.insert(f->name());
            }
        }
    }

    // An investor's session asks for the password again.
    void AnswerAuthentication() {
        auto* box = forms::FormRegistry::FindByName(QStringLiteral("frmAuthentication"));
        if (box == nullptr || !box->Visible()) {
            return;
        }
        hands::TypeInto(forms::FindControl<QWidget>(*box->widget(), QStringLiteral("edtPassword")),
                        QString::fromStdString(road_.password()));
        hands::Click(forms::FindControl<QWidget>(*box->widget(), QStringLiteral("cmdSubmit")));
        ASSERT_TRUE(uitest::WaitFor([box] { return !box->Visible(); }, kAnswerMs));
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
    }

    std::vector<forms::FormBase*> Opened() const {
        std::vector<forms::FormBase*> shown;
        for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            if (!standing_.contains(f->name()) && f->Visible()) {
                shown.push_back(f);
            }
        }
        return shown;
    }

    // What went wrong since the last call, each named with the step.
    void Check(const QString& step, QStringList& faults) {
        for (const QString& fault : uitest::StepFaults()) {
            faults << step + QStringLiteral(": ") + fault;
        }
        const QString report = err::ReportText();
        if (report != lastReport_ && !report.trimmed().isEmpty()) {
            faults << step + QStringLiteral(": an Error Report: ") +
                          report.trimmed().section(QLatin1Char('\n'), 0, 2);
        }
        lastReport_ = report;
        if (auto* shown = forms::FormRegistry::FindByName(QStringLiteral("frmShowError"));
            shown != nullptr && shown->Visible()) {
            shown->Hide();
        }
        for (const std::string& line : explorer::UnshownJournalErrors(journal_->Take(), false)) {
            faults << step + QStringLiteral(": the journal: ") + QString::fromStdString(line);
        }
    }

    uitest::WorkstationRoad road_;
    uitest::ScriptedPrompt prompt_;
    std::unique_ptr<explorer::FolderLines> journal_;
    std::set<QString> standing_;
    QString lastReport_;
};

TEST_P(MenuSweep, EveryWindowOfHisMenusOpensAndClosesWithoutAnError) {
    QStringList faults;
    Check(QStringLiteral("log-on"), faults);
    int opened = 0;
    for (const Opening& opening : kOpenings) {
        QAction* item = road_.Main().Action(QString::fromLatin1(opening.action));
        if (!Enabled(item)) {
            continue;
        }
        const QString step = QString::fromLatin1(opening.action);
        // A window that opens modally (for some users only) is closed as the others are.
        bool closed = false;
        prompt_.onModal([&closed](forms::FormBase& dialog) {
            uitest::ProcessEventsFor(100);
            hands::Key(Qt::Key_Escape);
            if (dialog.Visible()) {
                dialog.Hide();
            }
            closed = true;
        });
        ASSERT_TRUE(hands::Pick(item)) << opening.action;
        if (opening.modal) {
            EXPECT_TRUE(uitest::WaitFor([&closed] { return closed; }, kAnswerMs)) << opening.action;
        } else {
            uitest::WaitFor([this] { return !Opened().empty(); }, 1500);
            uitest::ProcessEventsFor(150);
            AnswerAuthentication();
            for (const forms::FormBase* form : Opened()) {
                ++opened;
                // Escape may unload the window: it is looked up again by its name.
                const QString name = form->name();
                const auto shown = [&name] {
                    forms::FormBase* f = forms::FormRegistry::FindByName(name);
                    return f != nullptr && f->Visible() ? f : nullptr;
                };
                hands::Key(Qt::Key_Escape);
                uitest::WaitFor([&shown] { return shown() == nullptr; }, 300);
                // Where Escape does not close it, its close button does.
                if (forms::FormBase* f = shown()) {
                    if (auto* frame = qobject_cast<QMdiSubWindow*>(f->container())) {
                        frame->close();
                    } else {
                        f->Hide();
                    }
                }
            }
        }
        uitest::ProcessEventsFor(20);
        Check(step, faults);
    }
    EXPECT_GT(opened, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Users, MenuSweep,
                         ::testing::Values("DEALER01", "RIXDLR01", "INV0001", "INV0002", "INV0011",
                                           "INV0013"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
