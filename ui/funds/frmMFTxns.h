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

namespace books {
class InvestorIdBox;
}
namespace funds {
class TicketChecks;
class TicketChoices;
class TicketControls;
class TicketLookups;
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
    // The replies, for the windows and tests that deliver them (funds::TicketLookups).
    void CallResponse(const notification::InvestorDetailItem& item);
    void CallResponseHold(const notification::HoldingItem& item);
    void FormUpdateBank(const notification::BankItem& item);
    void FormUpdateDPDet(const notification::DpItem& item);
    // A delivered joint holder into the joint holders window and the folio's applicants.
    void CallResponseDet(const notification::JointItem& item);
    static QString GetLeadingWord(const QString& text);
    // The buttons the windows and tests press.
    void cmdAccept_Click();
    void cmdGetDeatils_Click();
    void Command1_Click();  // scheme to switch to
    void Command2_Click();  // scheme to transfer to
    void OpenBankSearchPage();
    static QString BankSearchAddress();

    // The ticket's controls, each a member under its design name.
    const funds::TicketControls& controls() const { return *controls_; }
    // The client type chosen is an unregistered client's.
    bool UnregisteredClient() const;
    // The joint holder chosen in the joint holders window, into the applicant row its search
    // button named (flg, PADDFlg).
    void TakeJointHolder(const QString& name, const QString& pan);
    int16_t HeldFolioCount() const;
    int32_t lastSendResult() const { return lastSend_; }

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void Wire();
    void PoulateSchemeData();
    // The choices that reset the ticket before they lay it out.
    void cmbClientType_Click();
    void cmbTxnType_Click();
    // The joint holder searches: which applicant row the joint holders window fills.
    void cmdSearch_Click(int index);
    void Command3_Click(int index);
    bool Accept();

    std::unique_ptr<funds::TicketControls> controls_;
    std::unique_ptr<funds::TicketChecks> checks_;
    std::unique_ptr<funds::TicketOrder> order_;
    std::unique_ptr<funds::TicketLookups> lookups_;
    std::unique_ptr<funds::TicketChoices> choices_;
    int32_t lastSend_ = 0;
};
