#pragma once
// The investor picker of the order entry window: the investors whose ID or name begins with
// the typed text, sorted by name, and the chosen one written into the order entry window.
// Modal; a new instance for every opening. GUI thread only.

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <functional>
#include <vector>

#include "core/forms/VbForm.h"
#include "widgets/grid/FlexGrid.h"

namespace accounts {

struct InvestorEntry {
    QString id;
    QString name;
};
// The investors of the master whose ID (byName false) or name begins with the trimmed needle,
// without case, at most `capacity` of them, sorted on the name from Z to A (numbers as
// numbers). An empty needle finds nothing.
std::vector<InvestorEntry> SearchInvestors(const std::vector<InvestorEntry>& master,
                                           const QString& needle, bool byName, size_t capacity);
// The investor master in file order; tests replace the source.
std::function<std::vector<InvestorEntry>()>& InvestorMasterSource();
// Whether a typed character is kept by the ID box (digits too) or the name box.
bool PickerKeyTaken(QChar typed, bool idBox);

}  // namespace accounts

class frmInvstIDBrowser : public forms::VbForm {
    Q_OBJECT
public:
    frmInvstIDBrowser();
    void Search(bool byName);
    void Choose();
    int g_TotNoofRows = 0;

    QLineEdit* txtInvId() const { return txtInvId_; }
    QLineEdit* txtInvName() const { return txtInvName_; }
    grid::FlexGrid* grdInvlist() const { return grid_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Headers();
    void ColumnWidths();

    QWidget* frame_;
    QLineEdit *txtInvId_, *txtInvName_;
    QPushButton *cmdOK_, *cmdCancel_;
    grid::FlexGrid* grid_;
    int nextRow_ = 0;
    bool searching_ = false;
};
