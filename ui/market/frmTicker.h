#pragma once
// The market ticker in its normal form: every instrument's trades on the shared label layout.

#include <QString>

#include <cstdint>

#include "market/LabelTicker.h"

class frmTicker : public market::LabelTicker {
    Q_OBJECT
public:
    frmTicker();

    static void CallResponse(int32_t serviceId);
    static QString CellStringBuilder(int16_t option, const QString& time, const QString& symbol,
                                     const QString& quantity, const QString& price,
                                     const QString& netChange);

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
};
