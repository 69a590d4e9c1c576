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
#include <optional>
#include <vector>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace funds {

class FundOrderRecord;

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

    // The applicant's boxes, by design name.
    struct Boxes {
        QLineEdit* Text3;  // middle name
        QLineEdit* Text2;  // last name
        QLineEdit* Text4;  // father's or husband's name
        QLineEdit* edtAddress1;
        QLineEdit* edtAddress2;
        QLineEdit* edtAddress3;
        QLineEdit* Text6;   // city
        QLineEdit* Text7;   // country
        QLineEdit* Text13;  // state
        QLineEdit* Text9;   // pin code
        QLineEdit* edtContactNo;
        QLineEdit* Text10;  // office telephone
        QLineEdit* Text8;   // residence telephone
        QLineEdit* Text5;   // fax
        QLineEdit* Text12;  // nationality
        QLineEdit* edtEmailid;
    };
    const Boxes& boxes() const { return boxes_; }
    // The applicant's boxes into the order record slots both order windows write (the city and
    // the pin code each window writes its own way), the occupation, and the birth date while
    // the picker is open; gives that birth date.
    std::optional<QDate> PutApplicant(funds::FundOrderRecord& r) const;
    // The applicant's city and pin code as typed, which each order window writes its own way.
    QString City() const { return boxes_.Text6->text(); }
    QString PinCode() const { return boxes_.Text9->text(); }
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
    Boxes boxes_{};
    forms::VbComboBox* cmbOccupation_;
    QDateEdit* DetDTDOB_;
    QCheckBox* Check7_;
};

class frmMFDetails : public forms::VbForm {
    Q_OBJECT
public:
    frmMFDetails();

    // The boxes of the guardian look, the nominee's and the nominee's guardian's, by design name.
    struct Boxes {
        QLineEdit* txtName;
        QLineEdit* txtPan;
        QLineEdit* txtAddress1;
        QLineEdit* txtAddress2;
        QLineEdit* txtAddress3;
        QLineEdit* txtCity;
        QLineEdit* txtPincode;
        QLineEdit* Text32;  // the nominee's name
        QLineEdit* Text30;  // the nominee's PAN
        QLineEdit* Text29;  // the nominee's first address line
        QLineEdit* Text31;  // the nominee's second address line
        QLineEdit* Text27;  // the nominee's city
        QLineEdit* Text25;  // the nominee's state
        QLineEdit* Text26;  // the nominee's pin code
        QLineEdit* Text1;   // the nominee's country
        QLineEdit* Text17;  // the nominee's guardian's name
        QLineEdit* Text19;  // the nominee's guardian's PAN
        QLineEdit* Text20;  // the nominee's guardian's first address line
        QLineEdit* Text18;  // the nominee's guardian's second address line
        QLineEdit* Text22;  // the nominee's guardian's city
        QLineEdit* Text24;  // the nominee's guardian's state
        QLineEdit* Text23;  // the nominee's guardian's pin code
        QLineEdit* Text2;   // the nominee's guardian's country
    };
    const Boxes& boxes() const { return boxes_; }
    QDateEdit* Picker(int n) const;  // DTPicker1 .. DTPicker3
    forms::VbComboBox* cmbSalutation() const { return cmbSalutation_; }
    // The links of both windows: show in guardian or nominee mode.
    void OpenGuardian();
    void OpenNominee();
    void cmdOK_Click();
    void Command1_Click();
    // The clear action of the windows: every box empty, the pickers today, hidden.
    void ClearBoxes();
    // The nominee and his guardian of a nominee reply.
    void FillFromNominee(const notification::NomineeItem& item);

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void Open();
    void setLookHeight(int height);
    bool Require(QWidget* box, const QString& text, const QString& message);
    bool PanPasses(QLineEdit* box, const QString& message);
    int nomineeGuardTop_ = 0;  // the nominee's guardian frame's top in the nominee look
    int frameGap_ = 0;         // the band between the frames, and below the last
    Boxes boxes_{};
    QDateEdit *DTPicker1_, *DTPicker2_, *DTPicker3_;
    forms::VbComboBox* cmbSalutation_;
    QGroupBox *frmGuardianOnly_, *fraNom_, *fraGuard_;
};

class frmMFJoint : public forms::VbForm {
    Q_OBJECT
public:
    frmMFJoint();
    grid::DataGrid* grdThis1() const { return grid_; }
    struct Holder {
        QString name, pan;
    };
    // The holder of a row, which becomes the grid's current row as a click on it would make it;
    // none past the last row.
    std::optional<Holder> HolderAt(int row);
    int HolderCount() const;
    // Hidden, with no holders.
    void Reset();
    // One joint holder of a joint-holder reply; the order window shows him.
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
    // Hidden, with no holdings.
    void Reset();
    // One holding of a holding reply.
    void RandomAddRowsToGrid(const notification::HoldingItem& item);

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    grid::DataGrid* grid_;
};

namespace funds {

// The applicant's personal details and the guardian and nominee window, loaded.
frmMFDetailsPer& Personal();
frmMFDetails& Nominee();

}  // namespace funds
