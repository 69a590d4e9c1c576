#pragma once
// What the market phase routines ask of the index strip under the main window's tool bar.

#include <QString>

#include "shell/modules/AreaCalls.h"

class QWidget;

namespace modules {

class IndexStripCalls {
public:
    virtual ~IndexStripCalls() = default;
    // The strip's market phase caption; nothing when the strip is not loaded.
    virtual void SetPhaseCaption(const QString& word) = 0;
    // The strip's drop-down button while the strip is loaded; null otherwise.
    virtual QWidget* DropDownButton() = 0;
};

template <>
class NotLoaded<IndexStripCalls> : public IndexStripCalls {
public:
    void SetPhaseCaption(const QString&) override { NotAvailable(QStringLiteral("frmSensex")); }
    QWidget* DropDownButton() override {
        NotAvailable(QStringLiteral("frmSensex"));
        return nullptr;
    }
};

inline IndexStripCalls& IndexStrip() {
    return AreaCalls<IndexStripCalls>::Get();
}

}  // namespace modules
