#pragma once
// The IPO application window: one application for one issue. Get Details asks FundOrders about
// the investor and the issue; the replies fill the applicant and his depository accounts and
// expand the window. The bids keep their values, the order value, the cheque amount and the
// part-payment offer up to date (ipo::EntryValues); Accept checks the application
// (ipo::EntryChecks), fills the IPO order record and shows the preview (ipo::EntryOrder), whose
// Submit sends it. Its controls are ipo::EntryControls, laid out by ipo::EntryLayout. One
// instance, hidden instead of closed; GUI thread only.

#include <cstdint>
#include <memory>

#include "core/forms/VbForm.h"
#include "ipo/IpoEntryLayout.h"
#include "shell/notification/Items.h"

#include <QStringList>

namespace ipo {
class EntryChecks;
class EntryControls;
class EntryOrder;
class EntryValues;
}  // namespace ipo

class frmIPOOrderEntry : public forms::VbForm {
    Q_OBJECT
public:
    static constexpr int kCollapsed = ipo::EntryLayout::kCollapsed;
    static constexpr int kExpanded = ipo::EntryLayout::kExpanded;

    frmIPOOrderEntry();
    ~frmIPOOrderEntry() override;

    // Opening for the issue at a 1-based position of the display list: the issue the application
    // carries (its name, its excluded categories), its labels (the watch writes the discount
    // formatted, the depth window as the issue file has it), the cut-off box for book building;
    // then shown in front with the focus in the id box. Fields typed for another issue stay.
    void OpenForIssue(int position, bool formattedDiscount);

    void PopulateCombos();
    void Clear();
    void ClearData();
    void ClearPaymentDetails();
    void CallResponse(const notification::IpoStatusItem& item);
    void CallResponseINV(const notification::InvestorDetailItem& item);
    void CallResponseDP(const notification::DpItem& item);
    // The answer to a new application: a refusal gives Accept back with its code.
    void ApplicationResponse(const notification::IpoStatusItem& item);
    // The message centre logged an "IPO Order Entry Response" with this code.
    void EntryResponse(int32_t code);

    void cmdGetDeatils_Click();
    void cmdAccept_Click();
    void cmdCancel_Click();
    void Label5_Click();

    void SetWindowHeight(int twips);

    // The window's controls, each a member under its design name.
    const ipo::EntryControls& controls() const { return *controls_; }
    // The bids' figures the window remembers across applications.
    ipo::EntryValues& values() { return *values_; }
    // The result of the last send of a query.
    int32_t lastSendResult() const { return lastSend_; }

protected:
    void Load() override;
    void resizeEvent(QResizeEvent* event) override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void InitSubscribes();
    void WireHandlers();
    void WireKeyFilters();
    void cmbClientType_Click();
    void cmbInvestment_Click();
    void cmbDepDet_Click();
    void Combo2_Click();
    void FillStatus(const QStringList& codes);

    const std::unique_ptr<const ipo::EntryControls> controls_;
    const std::unique_ptr<ipo::EntryValues> values_;
    const std::unique_ptr<const ipo::EntryChecks> checks_;
    const std::unique_ptr<const ipo::EntryOrder> order_;
    ipo::EntryLayout layout_;
    int32_t lastSend_ = 0;
    bool refusedShown_ = false;
    // The refusal code of the last application's own answer, until the message centre's line
    // of the same answer has been seen.
    int32_t lastRefusal_ = 0;
};
