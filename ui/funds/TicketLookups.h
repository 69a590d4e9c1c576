#pragma once
// The fund transaction ticket's look-ups: the scheme and bank searches, and the investor's
// details, holdings, banks and depository accounts asked for and answered. It keeps the folios
// the investor holds in the scheme; the ticket wires it and records what its asks sent.

#include <QString>

#include <cstdint>
#include <optional>

#include "core/vb/VbArray.h"
#include "shell/notification/Items.h"

namespace forms {
class FormBase;
}

namespace funds {

class TicketControls;

class TicketLookups {
public:
    // ticket is the window the controls are on: the holdings' reply sets its height.
    TicketLookups(const TicketControls& controls, forms::FormBase& ticket);

    // The scheme to switch to (true) or transfer to (false), chosen in the search window.
    void chooseSwitchTarget();
    void chooseTransferTarget();
    // The rows of the search window for a switch (true) or transfer (false) target.
    void fillSearchCandidates(bool forSwitch) const;
    static QString bankSearchAddress();
    static void openBankSearchPage();

    // Whether the investor's details may be asked: an id entered (else its message) of a
    // registered client, while the button asks for them.
    bool mayAskInvestorDetails() const;
    // Asks for the investor's details from the ticket's handle; the send's result.
    int32_t askInvestorDetails(int32_t handle) const;
    // Asks for the investor's holdings in the scheme in hand when an id of a registered client is
    // entered; the send's result, none when nothing was asked.
    std::optional<int32_t> askHoldings();

    // The replies.
    void takeHolding(const notification::HoldingItem& item);
    void takeInvestorDetail(const notification::InvestorDetailItem& item) const;
    void takeBank(const notification::BankItem& item) const;
    void takeDepository(const notification::DpItem& item) const;
    int16_t heldFolioCount() const { return heldFolioCount_; }

    // The leading run of letters and colons of a text: a depository name's first word.
    static QString leadingWord(const QString& text);

private:
    const TicketControls& c_;
    forms::FormBase& ticket_;
    vb::Array<QString> heldFolios_;
    int16_t heldFolioCount_ = 0;
};

}  // namespace funds
