// The windows' routines and the control property the program still reaches by name outside the
// by-name tables (whose names ByNameTables.EveryNameEachTableHoldsIsOnItsWindow resolves): each one
// named in the code must be there on the window that form name gives, or the call fails at run
// time.

#include <gtest/gtest.h>

#include <QWidget>

#include <string>

#include "core/forms/FormRegistry.h"
#include "shell/modules/LateBound.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

struct Member {
    const char* form;
    const char* name;
};

TEST(LateBoundNames, EveryNamedRoutineAndPropertyIsOnItsWindow) {
    const Member members[] = {
        {"frmMwBoardTemplate", "SetDefaultsToForm"}, {"frmMwBoardTemplate", "SetDefaultValues"},
        {"frmMwBoardTemplate", "OtherBookrequest"},  {"frmEQOrdBook", "Initform"},
        {"frmEQOrdBook_Split", "Initform"},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(std::string(m.form) + "." + m.name);
        forms::FormBase* form = forms::FormRegistry::GetByName(QLatin1String(m.form));
        ASSERT_NE(form, nullptr) << "no window of that name";
        // Resolved as the calls resolve it.
        EXPECT_NO_THROW(modules::MethodNamed(*form->widget(), m.name));
    }
    // A property of a window's control, set by name when its query ends.
    forms::FormBase* exercise =
        forms::FormRegistry::GetByName(QStringLiteral("frmExerciseRequest"));
    ASSERT_NE(exercise, nullptr);
    const QWidget& picker =
        modules::ControlNamed(*exercise->widget(), QStringLiteral("dtpicAssStartDate"));
    EXPECT_GE(picker.metaObject()->indexOfProperty("Value"), 0);
    forms::FormRegistry::DestroyAll();
}

}  // namespace
