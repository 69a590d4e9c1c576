#pragma once
// The market depth window a watch opens when the order-entry defaults ask for the split depth
// layout: the depth window itself, with its statistics beside the ladder instead of below it,
// so it stands low and wide under the watch. It shares the depth windows' slots, feed and
// hand-overs.

#include "depth/frmStkQt.h"

class frmMWStkQt : public frmStkQt {
    Q_OBJECT
public:
    frmMWStkQt();

    // Opens a window for the instrument in the first free depth slot, as frmStkQt's opener does.
    static frmStkQt* GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                   const QString& exch, const QString& series,
                                   const QString& product, QString& board);

protected:
    void Load() override;
    int WidthPx() const override;
    int DetailBelowPx() const override;

private:
    QWidget* grid_ = nullptr;
    QWidget* detail_ = nullptr;
};
