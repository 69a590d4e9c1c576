#pragma once
// The cash statement of one investor and margin group: a summary grid of balances and, below
// it, the settlements line by line in two sections (settled, and under or in the current
// settlement), each closed by its net total. One instance, hidden instead of closed; GUI
// thread only.

#include <QLabel>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <vector>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/FlexGrid.h"

namespace books {
class InvestorIdBox;
}
namespace accounts {
class QueryWait;
}
class QLineEdit;
class QFrame;

namespace accounts {

// The texts of columns 0 to 2 of a detail row and whether it shows, by section and settlement
// type; exchange is the exchange's display name, settlementNo its number as text.
struct DetailTexts {
    QString exchange, type, number;
    bool hidden = false;
};
DetailTexts CashDetailTexts(int32_t section, int32_t settlementType, const QString& exchange,
                            const QString& settlementNo, bool fno);

}  // namespace accounts

namespace notification {
struct QueryEnding;
}

class frmCashStatement : public forms::VbForm {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmCashStatement();

    Q_INVOKABLE void CashStmtSummary();
    void CallCashStmtSummary(const notification::CashSummaryItem& item);
    void CallCashStmtDetail(const notification::CashDetailItem& item);
    void CallcashstmtNetCash(const notification::NetCashItem& item);
    Q_INVOKABLE void cmdrefresh_Click();
    Q_INVOKABLE void cmdDetails_Click();
    Q_INVOKABLE void beforeCshstLoad();
    Q_INVOKABLE void ResetFormState();
    Q_INVOKABLE void form_pos();
    // The menu command "Cash": the investor box prefilled, the groups filled, the window shown.
    void OpenFromMenu();
    void grdState_Click();

    grid::FlexGrid* grdState() const { return grdState_; }
    grid::FlexGrid* grdCash() const { return grdCash_; }
    books::InvestorIdBox* cmbInvestorID() const { return investor_; }
    forms::VbComboBox* cmbGroup() const { return cmbGroup_; }
    QLabel* lblGroup() const { return lblGroup_; }
    double SettledTotal() const { return settledTotal_; }
    double UnsettledTotal() const { return unsettledTotal_; }

protected:
    void Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void InitCashStatementData();
    void InitCashSettlement();
    void PopulatePosCashStmtSummary(const notification::CashSummaryItem& item);
    void PopulatePosCashStmtDetail(const notification::CashDetailItem& item);
    void PopulatePoscashstmtNetCash(const notification::NetCashItem& item);
    void RebuildDetails();
    void ClearDetails();
    void CaptionRow(grid::FlexGrid& g, int row, const QString& text, int lastColumn);
    void ShadeRow(int row);
    void HeaderSpans();
    void LayoutGrids();
    int DetailRowsTwips() const;
    int SummaryHeight() const;
    int DetailsHeight() const;
    QSize WindowSize(int twips, const QWidget& lastShown) const;
    void SetWindowHeight(int twips, const QWidget& lastShown);
    void SetWindowWidth(int twips);
    void Prefill();

    QFrame* Frame1_;
    QLabel *lblInvestorId_, *lblInvestName_, *lbltxtInvName_, *lblGroup_, *Label1_, *Label2_,
        *Label3_;
    QFrame *Shape1_, *Picture2_, *Picture1_;
    books::InvestorIdBox* investor_;
    forms::VbComboBox* cmbGroup_;
    QPushButton *cmdrefresh_, *cmdDetails_;
    grid::FlexGrid *grdState_, *grdCash_;
    QLineEdit* edtFootNote_;
    accounts::QueryWait* wait_;
    // The statement's lines by section, and which net cash records came: the grid is drawn
    // from them, so that it does not depend on the order in which the road hands over the
    // records of different kinds.
    struct Line {
        QString cells[7];
        bool hidden = false;
        double net = 0;
    };
    std::vector<Line> settled_, unsettled_;
    bool settledNet_ = false, unsettledNet_ = false;
    // Detail lines arrived since the last Refresh; the window shows them under the summary.
    bool hasDetails_ = false;
    bool detailsOpen_ = false;
    int settledMark_ = 5;
    double settledTotal_ = 0;
    double unsettledTotal_ = 0;
    int footNoteTop_ = 0;
    int standardWidth_ = 0;
    // The detail grid's column widths as last fitted (twips, one spare entry).
    std::vector<int16_t> cashColWidths_;
};
