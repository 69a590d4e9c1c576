#pragma once
// The instrument details window: a picker (market, product, symbol with its look-ahead list,
// report type) and, from the server's answer, the security information of an equity and its
// trading statistics over five periods. One instance, hidden instead of unloaded until the
// program closes. GUI thread only.

#include <QString>

#include <cstdint>

#include "core/forms/LateBinding.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "pelk/records/info_request.h"
#include "pelk/records/queries.h"
#include "shell/notification/Items.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {
class FlexGrid;
}
namespace widgets {
class LookAheadList;
}

namespace notification {
struct QueryEnding;
}

class frmSecurityInfo : public forms::VbForm, public forms::Refreshable {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmSecurityInfo();

    Q_INVOKABLE void cmdrefresh_Click();
    void Refresh() override { cmdrefresh_Click(); }
    // Shows the answer the notification road holds.
    void CallResponse(const notification::InstrumentItem& item);
    void ShowAnswer(const pelk::records::InstrumentInfoReplyRec& reply, const QStringList& texts);
    Q_INVOKABLE void Initform();
    // The symbol check; sets SymbolInvalid.
    void CheckValidation();
    bool SymbolInvalid = false;
    void ClearDetails();
    void form_pos();

    // The request as Refresh builds it (its symbol points into `symbol`).
    pelk::records::InstrumentInfoRequestRec BuildRequest(std::u16string& symbol) const;

    forms::VbComboBox& cmbExchange() const { return *cmbExchange_; }
    forms::VbComboBox& cmbProduct() const { return *cmbProduct_; }
    forms::VbComboBox& cmbReportType() const { return *cmbReportType_; }
    QLineEdit& edtSymbol() const { return *edtSymbol_; }
    widgets::LookAheadList& lstDisp() const { return *lstDisp_; }
    QLabel& lbltxtBoard() const { return *lbltxtBoard_; }
    QPushButton& cmdRefresh() const { return *cmdRefresh_; }
    grid::FlexGrid& grdInstDetails() const { return *grid_; }
    QGroupBox& fraInstStatus() const { return *fraInstStatus_; }
    QGroupBox& fraInstDetails() const { return *fraInstDetails_; }
    // A text box of the information frame by its name.
    QLineEdit* Box(const char* name, const forms::Caller& caller = forms::Caller::current()) const;

    // Taking a look-ahead row (double-click, Escape, Enter or Tab in the list, or leaving it).
    void TakeRow(bool moveFocus, bool tab);

protected:
    void Load() override;
    void Activate() override;
    void showEvent(QShowEvent* event) override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    // The frames' row gaps were closed up for a short workspace.
    bool tightened_ = false;
    int32_t exchangesSerial_ = -1;  // the log-on whose markets the exchange box lists
    void PopulateEnums();
    void FillExchanges();
    void InitStatisticsGrid();
    void PopulateGridValues(const pelk::records::InstrumentInfoReplyRec& r,
                            const QStringList& texts);
    void cmbExchange_Click();
    void edtSymbol_Change();
    void edtSymbol_GotFocus();
    void edtSymbol_KeyPress(int16_t& key);
    void placeList();
    QString lookAheadKey() const;
    void armTimeout();

    forms::VbComboBox *cmbExchange_, *cmbProduct_, *cmbReportType_;
    QLineEdit* edtSymbol_;
    widgets::LookAheadList* lstDisp_;
    QLabel *lbltxtBoard_, *Label2_, *lblSeries_, *lblCeilingQty_;
    QPushButton* cmdRefresh_;
    QGroupBox *fraInstrument_, *fraInstStatus_, *fraInstDetails_;
    grid::FlexGrid* grid_;
    int requestNo_ = 0;
};
