#pragma once
// The customise ticker: the label ticker of the instruments the user chose in the settings
// window, shown above the market ticker.

#include <QString>

#include <cstdint>

#include "market/LabelTicker.h"

class frmCustomiseTicker : public market::LabelTicker {
    Q_OBJECT
public:
    frmCustomiseTicker();

    static void CallResponse(int32_t serviceId);
    static QString CellStringBuilder(int16_t option, const QString& time, const QString& symbol,
                                     const QString& quantity, const QString& price,
                                     const QString& netChange);
    // The stored selection as read at the last load, blanks kept.
    QString SymbolList() const { return settings().symbols; }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
};
