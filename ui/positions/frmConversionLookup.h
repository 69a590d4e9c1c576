#pragma once
// The conversion query: which of one investor's positions were converted to delivery or
// carried forward between two dates, optionally for one symbol, one grid row per conversion.
// The exchange, product and symbol boxes pick the instrument; the investor box is the shared
// one of the query windows. Closing hides and resets the window. GUI thread only.

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace books {
class InvestorIdBox;
}
namespace widgets {
class LookAheadList;
}

namespace notification {
struct QueryEnding;
}

class frmConversionLookup : public forms::VbForm {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmConversionLookup();

    // Segment number and instrument-kind index of a product name.
    static std::pair<int32_t, int32_t> ProductNumbers(const QString& product);
    // "mm/dd/yyyy" of a yyyymmdd trade date, as the grid shows it.
    static QString TradeDateText(int32_t date);
    // The symbol list of an exchange and an instrument type; empty for a pair with none.
    static QString SymbolListName(const QString& exchange, const QString& type);

    void cmdRefresh_Click();
    void callCTODResponse(const notification::items::UICTDQRYP& item);
    void PopulateResponseData(const notification::items::UICTDQRYP& item);
    Q_INVOKABLE void BeforeUnLoad();
    bool CheckValidation();
    void ShowRejectReason(int tableRow, int column);

    grid::DataGrid& grid() { return *grid_; }
    forms::VbComboBox *cmbexcode, *cmbProduct;
    QLineEdit* edtSymbol;
    books::InvestorIdBox* cmbInvestorID;
    QDateEdit *dtpicStartDate, *dtpicEndDate;
    QPushButton *cmdRefresh, *cmdprint;
    bool ValidationFailed = false;
    bool SymSelect = false;

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrepareMemoryData();
    void SymbolChanged(const QString& text);
    void SymbolFocusIn();
    void TakeSymbol(QWidget* next);
    void Escape();

    grid::DataGrid* grid_;
    widgets::LookAheadList* lstDisp_;
    QLabel *lblInvestName_, *lbltxtInvName_;
    QPoint pointer_{-1, -1};
    QTimer timeout_;
};
