#pragma once
// The applicant details dialog of the IPO application: the first applicant's personal details
// and up to two joint applicants. OK checks them and copies them into the IPO order record;
// the investor replies fill it (and lock what the server knows). Loaded once, hidden between
// showings; GUI thread only.

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"

namespace funds {
class FundOrderRecord;
}

class frmIPODetails : public forms::VbForm {
    Q_OBJECT
public:
    frmIPODetails();
    // The one instance, loaded.
    static frmIPODetails& Loaded();

    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    // From an investor reply: the personal fields, then locked.
    void FormUpdate(const notification::InvestorDetailItem& item);
    // From a depository reply: the entry window's depository lists, the joint applicants
    // and the preview's applicant lines.
    void FormUpdateDP(const notification::DpItem& item);
    // Every text box emptied and enabled, the date of birth today, the occupation list enabled.
    void ResetAll();
    // What the dialog shows, unconfirmed, into the slots of an application its OK left empty:
    // the replies fill it for an investor the server knows, and the preview shows it as the
    // application's. No checks: the replies' values are the server's.
    void CarryShown(funds::FundOrderRecord& r);

    QLineEdit* Text4() const { return Text4_; }  // the father's or husband's name
    QLineEdit* edtAddress1() const { return edtAddress1_; }
    QLineEdit* edtAddress2() const { return edtAddress2_; }
    QLineEdit* edtAddress3() const { return edtAddress3_; }
    QLineEdit* Text6() const { return Text6_; }  // the city
    QLineEdit* Text7() const { return Text7_; }  // the country
    QLineEdit* Text9() const { return Text9_; }  // the pin code
    QLineEdit* edtApplicaant2Name() const { return edtApplicaant2Name_; }
    QLineEdit* edtPAN2() const { return edtPAN2_; }
    QLineEdit* edtApplicaant3Name() const { return edtApplicaant3Name_; }
    QLineEdit* edtPAN3() const { return edtPAN3_; }
    QDateEdit* DetDTDOB() const { return DetDTDOB_; }
    forms::VbComboBox* cmbOccupation() const { return cmbOccupation_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    bool Fail(QWidget* focus, const QString& text);
    bool FailPan(const QString& text);
    static bool ValidPan(const QString& pan);
    bool PersonalGiven() const;
    bool JointGiven() const;
    // The blocks OK writes; only into empty slots for what Accept carries unconfirmed.
    void WritePersonal(funds::FundOrderRecord& r, bool emptyOnly) const;
    void WriteJoint(funds::FundOrderRecord& r, bool emptyOnly) const;

    QLineEdit *Text3_, *Text2_, *Text4_, *edtAddress1_, *edtAddress2_, *edtAddress3_, *Text6_,
        *Text7_, *Text13_, *Text9_, *edtEmailid_, *edtApplicaant2Name_, *edtPAN2_,
        *edtApplicaant3Name_, *edtPAN3_;
    forms::VbComboBox *cmbOccupation_, *Combo2_, *Combo3_;
    QDateEdit* DetDTDOB_;
    QPushButton *Command1_, *Command2_;
};
