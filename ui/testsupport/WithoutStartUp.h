#pragma once
// For a road test that builds the main window without the start-up main() installs: the main
// window's load and first steps, which that start-up answers by name, are skipped on purpose
// (they would otherwise write the journal's line of a lost call). For the test's scope.

#include <QString>
#include <QStringList>

#include "shell/modules/Procedures.h"

namespace uitest {

class WithoutStartUp {
public:
    WithoutStartUp() {
        for (const char* step : {"MainLoad", "MainInitialize"}) {
            const QString name = QLatin1String(step);
            if (!mdlMainGenericCode::Procedures::Has(name)) {
                mdlMainGenericCode::Procedures::Register(name, [] {});
                skipped_ << name;
            }
        }
    }
    ~WithoutStartUp() {
        for (const QString& name : skipped_) {
            mdlMainGenericCode::Procedures::Unregister(name);
        }
    }
    WithoutStartUp(const WithoutStartUp&) = delete;
    WithoutStartUp& operator=(const WithoutStartUp&) = delete;

private:
    QStringList skipped_;
};

}  // namespace uitest
