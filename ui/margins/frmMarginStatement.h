#pragma once
// The margin statement of one investor and one margin group: where the margin comes from
// (closing cash, margin sources, additional credits and stock margins) against what uses it,
// and from these the margin of each product's trading lines beside the line's limit. The rows
// open the equity and derivative margin windows, the cash transfer window and back-office
// pages. One instance; GUI thread only.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}
namespace forms {
class VbComboBox;
}
namespace grid {
class FlexGrid;
}

namespace margins {

// The session's derivatives product switch (GetFNOProductEnable not 0); tests replace it.
std::function<bool()>& FnoProductSwitch();

// The statement sections a line's margin counts: A, B, C, D and the usage E.
struct StatementSections {
    double A = 0, B = 0, C = 0, D = 0, E = 0;
};
// The margin of a line by its flag: N A+B, C A+B+C, S A+B+D, A A+B+C+D, each less abs(E);
// nothing for any other flag (compared exactly, upper case).
std::optional<double> LineMargin(const QString& flag, const StatementSections& s);
// The flag's suffix to the line's label ("(A+B-E)"); empty for an unknown flag.
QString FlagSuffix(const QString& flag);
// An amount as a grid shows it, "##,###,##0.00".
QString StatementAmount(double value);
// A grid amount read back: separators dropped, an empty cell 0; nothing when it is no number.
std::optional<double> ReadAmount(const QString& cell);

}  // namespace margins

namespace notification {
struct QueryEnding;
}

class frmMarginStatement : public forms::VbForm {
    Q_OBJECT
    // Set while a statement request is out; the log-off clears it (ForgetRequest).
    Q_PROPERTY(bool Check MEMBER check_)
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmMarginStatement();
    ~frmMarginStatement() override;

    Q_INVOKABLE void cmdrefresh_Click();
    void ForgetRequest() { check_ = false; }
    void CallMarginStmt(const notification::MarginStatementItem& item);
    void CallResponse(const notification::MarginLimitsItem& item);
    Q_INVOKABLE void BeforeMarginUnLoad();
    void InitMarginStmtGrids(int rowDState);
    void CheckGroup();
    void Checkval();
    void cmdCheck_Click();
    void FGrid1_Click(int row, int col);
    // Once the groups are filled in: the group box shows the longest whole.
    void FitGroupBox();

    grid::FlexGrid* FGrid1() const { return grid1_; }
    grid::FlexGrid* FGrid2() const { return grid2_; }
    books::InvestorIdBox* cmbInvestorID() const { return investor_; }
    forms::VbComboBox* cmbGroup() const { return group_; }
    QLabel* lblGroup() const { return lblGroup_; }
    QPushButton* cmdCheck() const { return cmdCheck_; }
    QCheckBox* Check1() const { return check1_; }
    QPushButton* cmdrefresh() const { return cmdrefresh_; }
    // The four product marks of the selected group: "Equity", "Derivatives", "Currency",
    // "Commodity" or empty.
    const std::array<QString, 4>& ProductMarks() const { return marks_; }
    const QString& UrlAddress() const { return url_; }
    int StdRowHeight() const { return stdRowHeight_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void MarginStmt();
    void PopulatePosMarginStmt(const notification::MarginStatementItem& item);
    void CallMarginCalc(const QString& flag, int line);
    double Amount(int row) const;
    void SetAmount(int row, const QString& amountText);
    void ShowRow(grid::FlexGrid& g, int row, bool shown);
    void SizeGrids(int grid1Height, int grid2Height);
    int StripHeight() const;
    void OpenPage(const QString& caption, const QString& path, const QString& amountKey,
                  double amount, const QString& logLabel);
    void OpenCashTransfer();

    books::InvestorIdBox* investor_;
    QLabel *Label1_, *lblInvestName_, *lbltxtInvName_, *lblGroup_;
    forms::VbComboBox* group_;
    QPushButton *cmdrefresh_, *cmdCheck_;
    QCheckBox* check1_;
    grid::FlexGrid* grid1_;
    grid::FlexGrid* grid2_;
    QTimer timeout_;
    std::array<QString, 4> marks_;
    QString url_;
    QString requestInvestor_;
    int32_t groupNo_ = 0;
    bool check_ = false;
    int GridWidthPx() const;
    int StripHeightPx() const;
    void FitWindow(int heightPx);
    int stdRowHeight_ = 0;
    int gridWidth_ = 0;
    double marginAvailable_ = 0;
    QString closingBalance_, mtmLosses_;
};
