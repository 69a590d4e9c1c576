// The names the program keeps as strings (the by-name tables of controls, properties and window
// procedures): with every library of the program loaded, each name must be on the window its
// form name builds, so that a renamed or misspelt member fails here and not at a user's log-off.

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaObject>
#include <QWidget>

#include <string>

#include "core/forms/FormRegistry.h"
#include "shell/modules/ByNameTables.h"
#include "startup/Startup.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

using modules::MemberKind;

bool Resolves(MemberKind kind, const QObject& window, const QString& member) {
    switch (kind) {
        case MemberKind::Control:
            return window.findChild<QObject*>(member) != nullptr;
        case MemberKind::Property:
            return window.metaObject()->indexOfProperty(member.toLatin1().constData()) >= 0;
        case MemberKind::Procedure:
            break;
    }
    const QByteArray name = member.toLatin1();
    for (int i = 0; i < window.metaObject()->methodCount(); ++i) {
        if (window.metaObject()->method(i).name() == name) {
            return true;
        }
    }
    return false;
}

TEST(ByNameTables, EveryNameEachTableHoldsIsOnItsWindow) {
    // What main() installs beside the libraries: the main window's start asks for it.
    startup::InstallStartup();
    const std::pair<MemberKind, const char*> kinds[] = {{MemberKind::Control, "control"},
                                                        {MemberKind::Property, "property"},
                                                        {MemberKind::Procedure, "procedure"}};
    for (const auto& [kind, title] : kinds) {
        const std::vector<modules::NamedMember> names = modules::NamesOf(kind);
        EXPECT_FALSE(names.empty()) << title;
        for (const modules::NamedMember& n : names) {
            const std::string where = std::string(title) + " " + n.form.toStdString() + "." +
                                      n.member.toStdString() + " (" + n.reader.toStdString() + ")";
            forms::FormBase* window = forms::FormRegistry::GetByName(n.form);
            ASSERT_NE(window, nullptr) << where << ": no window of that name";
            EXPECT_TRUE(Resolves(kind, *window->widget(), n.member)) << where;
        }
    }
    forms::FormRegistry::DestroyAll();
}

}  // namespace
