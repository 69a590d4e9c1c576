#pragma once
// The derivative margin details of one investor for one product family: a block per
// underlying (its line with the last traded price, a row per contract, then the margin
// summary rows) from the margin-detail query of PositionMargins. Three instances live side by
// side, one per family, told apart by their caption. GUI thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/forms/VbForm.h"
#include "shell/notification/FamilyWindows.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}
namespace grid {
class FlexGrid;
}

namespace margins {

// The captions of the three instances and the product family code each one asks for.
enum class FnoFamily { Equity = 0, Currency = 1, Commodity = 2 };
QString FnoCaption(FnoFamily family);
// 5 for the equity caption, 0 for the commodity one, 1 for anything else.
int32_t FnoProductOfCaption(const QString& caption);

// The investor the margin statement hands to the window it opens; Refresh takes it.
QString& MarginInvestorID();

// Heights in twips after rows were appended: the window, the grid and the foot-note's top.
struct FnoSizing {
    int formHeight = 0;
    int gridHeight = 0;
    int footNoteTop = 0;
};
// R grid rows after the append; the addend is 250 after an underlying line, else 200.
// Halves round to even.
FnoSizing FnoMarginSizing(int rows, int addend);

}  // namespace margins

namespace notification {
struct QueryEnding;
}

class frmFnoMarginCons : public forms::VbForm,
                         public notification::QueryOrdered,
                         public notification::AwaitsAnswer {
    Q_OBJECT
    // The order its query went out in: the notification road gives the answer to the earliest.
    Q_PROPERTY(qlonglong marginQuerySeq MEMBER marginQuerySeq_)
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    qint64 QueryNumber() const override { return marginQuerySeq_; }
    // Waiting while its refresh is greyed.
    bool WaitingForAnswer() override;
    frmFnoMarginCons();
    ~frmFnoMarginCons() override;

    // The instance of a family, created with its caption on first use.
    static frmFnoMarginCons& Of(margins::FnoFamily family);

    Q_INVOKABLE void cmdrefresh_Click();
    void CallFnoConsolHeader(const notification::ConsolidatedHeaderItem& header);
    void CallFnoSett(const notification::ConsolidatedRowItem& row);
    void CallFnoHeadFlag(int32_t flag);
    Q_INVOKABLE void BeforeFnoMUnLoad();
    void cmdExport_Click();

    grid::FlexGrid* grdCarryFwd() const { return grid_; }
    books::InvestorIdBox* cmbInvestorID() const { return investor_; }
    QPushButton* cmdrefresh() const { return cmdrefresh_; }
    const margins::FnoSizing& Sizing() const { return sizing_; }
    int GridWidthTwips() const { return gridWidthPlain_; }
    int FormWidthTwips() const { return formWidthScroll_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qlonglong marginQuerySeq_ = 0;
    void InitCarryFwdData();
    int AppendRow();
    void StyleRow(int row, int align, bool bold, const QColor& back);
    void ApplySizing(int addend);
    void SetHeightTwips(int twips);
    // A row as tall as the grid's text (the design's 255 twips, more where the text grew).
    int RowTwips() const;
    // Before any rows: the bar, the caption rows and the foot-note whole, at least 1200 twips.
    int EmptyHeightTwips() const;
    void SetWidthTwips(int twips);
    // The column widths for the grid's width: the contract column as wide as its longest name.
    void FitColumns();
    int ValueDecimals() const;
    QString Value(const QString& text) const;

    books::InvestorIdBox* investor_;
    QFrame* Frame1_;
    QLabel *lblInvestorId_, *lblInvestName_, *lbltxtInvName_, *Label3_;
    QFrame* Shape1_;
    QPushButton *cmdrefresh_, *cmdExport_;
    grid::FlexGrid* grid_;
    QLineEdit* edtFootNote_;
    QTimer timeout_;
    // The last underlying's record: its summary rows come with the flag that follows.
    std::optional<notification::ConsolidatedHeaderItem> lastHead_;
    std::vector<int16_t> colWidths_;
    margins::FnoSizing sizing_;
    int gridWidthPlain_ = 0, gridWidthScroll_ = 0, formWidthPlain_ = 0, formWidthScroll_ = 0;
    int contractTwips_ = 0;  // the longest contract name shown since the window was made
};
