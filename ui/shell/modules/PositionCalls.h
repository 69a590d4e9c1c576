#pragma once
// What other areas ask of the position windows.

#include <QString>

#include "shell/modules/AreaCalls.h"

class QWidget;
namespace forms {
class FormBase;
}
namespace grid {
class DataGrid;
}

namespace modules {

// The position windows the message centre's reactions reach: the equity positions and the two
// derivative ones (one window kind, told apart by caption).
enum class PositionBook { Equity, EquityDerivatives, CurrencyDerivatives };

// A loaded position window with its square-off and bulk-convert buttons and its positions grid;
// all null when the window is not loaded.
struct PositionControls {
    forms::FormBase* window = nullptr;
    QWidget* squareOff = nullptr;
    QWidget* bulkConvert = nullptr;
    grid::DataGrid* positions = nullptr;
};

class PositionCalls {
public:
    virtual ~PositionCalls() = default;
    // The exercise window opened from the menu: shown with its books, and its investor boxes
    // given the account code (empty when none is retained) unless the request's box is locked.
    virtual void OpenExercise(const QString& accountCode) = 0;
    // The loaded window of that book, never created.
    virtual PositionControls LoadedPositions(PositionBook book) = 0;
};

template <>
class NotLoaded<PositionCalls> : public PositionCalls {
public:
    void OpenExercise(const QString&) override {
        NotAvailable(QStringLiteral("frmExerciseRequest"));
    }
    // Without the positions' library no position window is loaded.
    PositionControls LoadedPositions(PositionBook) override { return {}; }
};

inline PositionCalls& Positions() {
    return AreaCalls<PositionCalls>::Get();
}

}  // namespace modules
