#pragma once
// The fund transaction ticket: one purchase, additional purchase, switch, redemption or
// systematic plan (SIP, SWP, STP) of one investor in the scheme in hand. The details strip
// chooses the client, the type and asks for the investor's details and holdings; one tab per
// type holds its panel; Accept checks the panel and sends the order record on "MFCKREQ". No
// command opens it; other windows use its filters, its scheme lookup and its applicant boxes.
// One instance, loaded hidden on first use; GUI thread only.

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/vb/VbArray.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

struct CMF;
namespace books {
class InvestorIdBox;
}
namespace funds {
class TicketChecks;
class TicketControls;
class TicketOrder;
}  // namespace funds

class frmMFTxns : public forms::VbForm, public funds::frmMFTxns {
    Q_OBJECT
public:
    frmMFTxns();
    ~frmMFTxns() override;

    // Which applicant row the joint-holder window fills: flg from the purchase tab's search
    // buttons (0 second, 1 third), PADDFlg from the additional purchase tab's (0, 1; -1 none).
    int flg = 0;
    int16_t PADDFlg = -1;

    Q_INVOKABLE void ClearData();
    // The investor-detail reply into the personal details and the first applicant's boxes.
    void CallResponse(const notification::InvestorDetailItem& item);
    void FormUpdate(const notification::InvestorDetailItem& item);
    // A delivered joint holder into the joint holders window and the folio's applicants.
    void CallResponseDet(const notification::JointItem& item);
    void FormUpdateDP(const notification::JointItem& item);
    void CallResponseHold(const notification::HoldingItem& item);
    // The leading run of letters and colons of a text: a depository name's first word.
    static QString GetLeadingWord(const QString& text);
    // The investor's bank and depository rows of their replies.
    void FormUpdateBank(const notification::BankItem& item);
    void FormUpdateDPDet(const notification::DpItem& item);
    // The ticket's handlers, public for the windows and tests that drive it.
    void cmdAccept_Click();
    void cmdGetDeatils_Click();
    void cmbTxnType_Click();
    void cmbClientType_Click();
    void cmbDelMode_Click();
    void cmbMode_Click();
    void Combo10_Click();
    void Combo15_Click();
    void Combo17_Click();
    void Frequency_Click(forms::VbComboBox* frequency);
    void Choice_Click(forms::VbComboBox* choice);
    void chkDivident_Click(int index);
    void UnitsAmount_LostFocus(QLineEdit* source);
    void cmdSearch_Click(int index);
    void Command1_Click();  // scheme to switch to
    void Command2_Click();  // scheme to transfer to
    void Command3_Click(int index);
    void OpenBankSearchPage();
    // The rows of the search window for a switch (true) or transfer (false) target.
    void FillSearchCandidates(bool forSwitch);
    // The bank search page address, before it is opened.
    static QString BankSearchAddress();

    // The ticket's controls (funds::TicketControls), by design name.
    books::InvestorIdBox* edtClientId() const;
    QLineEdit* Box(const char* name) const;
    forms::VbComboBox* List(const char* name) const;
    QGroupBox* Frame(const char* name) const;
    QCheckBox* Check(const char* name) const;
    QDateEdit* Picker(const char* name) const;
    QCheckBox* chkDivident(int i) const;
    forms::VbComboBox* cmbDivident(int i) const;
    QLabel* Label8(int i) const;
    QLabel* lblHolding(int i) const;
    QLabel* Label(const char* name) const;
    QTabWidget* SSTab1() const;
    QPushButton* cmdGetDeatils() const;
    grid::DataGrid* grdThis() const;
    int16_t HeldFolioCount() const { return heldFolioCount_; }
    int32_t lastSendResult() const { return lastSend_; }

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void Wire();
    void PopulateCombos();
    void PoulateSchemeData();
    void FillPayout(int index, int label, const CMF& scheme, bool dividendTest);
    void FillFrequency(forms::VbComboBox* list, const QString& letters);
    void SetHeight(double twips);
    bool Accept();

    std::unique_ptr<funds::TicketControls> controls_;
    std::unique_ptr<funds::TicketChecks> checks_;
    std::unique_ptr<funds::TicketOrder> order_;
    vb::Array<QString> heldFolios_;
    int16_t heldFolioCount_ = 0;
    int32_t lastSend_ = 0;
};
