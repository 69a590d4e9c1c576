#pragma once
// The dialogs of fund order entry: the applicant's personal details, the guardian and nominee
// details, the joint holders and the current holdings. One instance each, hidden instead of
// closed; GUI thread only.

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <map>
#include <span>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace funds {

// A box's key handler: upper-cases where asked, then the filter; `limit` as the filter takes it.
enum class BoxFilter { None, Name, Address, Number, AlphaNo, Digits, NameText, AddressText };
void FilterKey(BoxFilter filter, int16_t& key, const QString& text, int16_t limit);
// Installs the filter on a box of a form, with its maximum length.
void FilterBox(forms::FormBase& form, QLineEdit* box, BoxFilter filter, int16_t limit, bool upper,
               int maxLength);

// A field's open or closed look: the caption-text background when open, the inactive-border
// one when closed; its enabled state follows unless setEnabled is false.
void PaintField(QWidget* field, bool open, bool setEnabled = true);

// yyyymmdd of a picker's date.
int32_t DateNumber(const QDate& date);
// The age rule: the current calendar year minus the birth year.
int AgeInYears(const QDate& birth);

}  // namespace funds

class frmMFDetailsPer : public forms::VbForm {
    Q_OBJECT
public:
    frmMFDetailsPer();

    QLineEdit* Box(const char* name) const;
    // The applicant's boxes and the order record slots they fill, for both order windows (the
    // city box is written only by the fund order window, so it is not among them).
    struct RecordBox {
        int offset;
        const char* box;
    };
    static std::span<const RecordBox> ApplicantBoxes();
    forms::VbComboBox* cmbOccupation() const { return cmbOccupation_; }
    QDateEdit* DetDTDOB() const { return DetDTDOB_; }
    QCheckBox* Check7() const { return Check7_; }
    // Empties every box and opens them again (a new investor).
    void Clear();
    // The investor's details from an investor-detail reply, each box closed after it is set;
    // gives the birth date (invalid, and the picker at today, when the reply has none).
    QDate FillFromReply(const notification::InvestorDetailItem& item);

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void Check7_Click();
    std::map<QString, QLineEdit*> boxes_;
    forms::VbComboBox* cmbOccupation_;
    QDateEdit* DetDTDOB_;
    QCheckBox* Check7_;
};

class frmMFDetails : public forms::VbForm {
    Q_OBJECT
public:
    frmMFDetails();

    QLineEdit* Box(const char* name) const;
    QDateEdit* Picker(int n) const;  // DTPicker1 .. DTPicker3
    forms::VbComboBox* cmbSalutation() const { return cmbSalutation_; }
    // The links of both windows: show in guardian or nominee mode.
    void OpenGuardian();
    void OpenNominee();
    void cmdOK_Click();
    void Command1_Click();
    // The clear action of the windows: every box empty, the pickers today, hidden.
    void ClearBoxes();

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void Open();
    bool Require(QWidget* box, const QString& text, const QString& message);
    bool PanPasses(QLineEdit* box, const QString& message);
    std::map<QString, QLineEdit*> boxes_;
    QDateEdit *DTPicker1_, *DTPicker2_, *DTPicker3_;
    forms::VbComboBox* cmbSalutation_;
    QGroupBox *frmGuardianOnly_, *fraNom_, *fraGuard_;
};

class frmMFJoint : public forms::VbForm {
    Q_OBJECT
public:
    frmMFJoint();
    grid::DataGrid* grdThis1() const { return grid_; }
    // One joint holder of a joint-holder reply; updates the order window's labels.
    void RandomAddRowsToGrid(const notification::JointItem& item);
    // A delivered joint holder: the window hidden, the holder logged and added to the grid.
    void TakeDeliveredHolder(const notification::JointItem& item, int32_t logType);
    void Command1_Click();

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    grid::DataGrid* grid_;
};

class frmMFCurrentHold : public forms::VbForm {
    Q_OBJECT
public:
    frmMFCurrentHold();
    grid::DataGrid* grdHold() const { return grid_; }
    // One holding of a holding reply.
    void RandomAddRowsToGrid(const notification::HoldingItem& item);

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    grid::DataGrid* grid_;
};
