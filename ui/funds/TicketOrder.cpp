/*
 * Turns the ticket's controls into one fund order record and sends it as an "MFCKREQ" message.
 * send writes the slots common to all types, lets one Put method chosen by the type text add its
 * own, then lays the confirmed details, a nominee default and the delivery slots over them. That
 * sequence matters, because a later write to a slot replaces an earlier one. The record is shared
 * through OrderRecord(), so it is cleared at the start of each order. Folios, banks and target
 * schemes come from what TicketLookups left in the controls, the bank table and frmMFSearch.
 */
#include "funds/TicketOrder.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <optional>

#include "books/InvestorIdBox.h"
#include "core/forms/VbControls.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderRecord.h"
#include "funds/FundOrderState.h"
#include "funds/TicketControls.h"
#include "funds/TicketShared.h"
#include "funds/frmMFSearch.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "widgets/grid/DataGrid.h"

namespace funds {

namespace {

namespace s = funds::slot;
using funds::Personal;
using funds::txns::Blank;
using funds::txns::FindFolio;
using funds::txns::HeldField;
using funds::txns::kNew;
using funds::txns::kRegistered;

// Order record slots the other fund windows do not write.
constexpr int kFrequency = 68, kChequeCount = 84, kPayoutMechanism = 96, kToSchemeSymbol = 132,
              kToSchemeName = 144, kSalutation1 = 388, kSalutation2 = 392, kSalutation3 = 396,
              kToFolioNumber = 492;

// The frequency code of a list's text; -1 for a text the record has no code for.
int FrequencyCode(const QString& text) {
    // The position in this array is the code sent: "Weekly" gives 0, "Half Yearly" 3 and
    // "Fortnightly" 5. Reordering the names would change the codes, and a new name also needs the
    // loop's bound raised. The match is exact, including case.
    const char* const names[] = {"Weekly",      "Monthly", "Quarterly",
                                 "Half Yearly", "Yearly",  "Fortnightly"};
    for (int i = 0; i < 6; ++i) {
        if (text == QLatin1String(names[i])) {
            return i;
        }
    }
    return -1;
}

// Any text other than "Single" or "Joint", an empty one included, gives 2.
int32_t HoldingModeCode(const QString& text) {
    return text == QLatin1String("Single") ? 0 : text == QLatin1String("Joint") ? 1 : 2;
}

// Derives the dividend slots from which controls are enabled, not from whether the box is ticked.
// An enabled payout list gives option 3 and its mechanism: "DD", for example, writes 1. A text
// that is none of the three leaves the mechanism slot unwritten.
void PutDividend(funds::FundOrderRecord& r, QCheckBox* check, forms::VbComboBox* payout) {
    if (payout->isEnabled()) {
        const QString t = payout->Text();
        if (t == QLatin1String("Cheque")) {
            r.SetInt(kPayoutMechanism, 0);
        } else if (t == QLatin1String("DD")) {
            r.SetInt(kPayoutMechanism, 1);
        } else if (t == QLatin1String("ECS")) {
            r.SetInt(kPayoutMechanism, 2);
        }
        r.SetInt(s::DividendOption, 3);
    } else {
        r.SetInt(kPayoutMechanism, 3);
        r.SetInt(s::DividendOption, 2);
    }
    // Must follow the block above, as it replaces the 2 just written: payout list disabled with
    // the check box enabled stays 2, both disabled becomes 4.
    if (!payout->isEnabled() && !check->isEnabled()) {
        r.SetInt(s::DividendOption, 4);
    }
}

}  // namespace

TicketOrder::TicketOrder(const TicketControls& controls) : c_(controls) {}

// Builds and sends one order and returns Send's result, where 0 means it was sent. Either outcome
// is also logged to the message window.
int32_t TicketOrder::send(const QString& type) {
    const bool registered = c_.cmbClientType->Text() == kRegistered;
    funds::FundOrderRecord& r = funds::OrderRecord();
    // Without this, a slot that the current type does not write could go out with the previous
    // order's value.
    r.Zero();
    r.Reset();
    auto text = [&](int offset, const QString& value) { r.SetText(offset, value); };
    // The slots every type writes.
    r.SetInt(s::Exchange, 0);
    r.SetInt(s::Spare92, 0);
    r.SetInt(s::ClientAppType, 1);
    text(s::DescriptionFlag, QStringLiteral("Y"));
    text(s::ClientID, c_.edtClientId->text());
    text(s::UniqueSymbol, funds::SelectedSchemeSymbol());
    text(s::Description1, c_.lblSchemeName->text().trimmed());
    // Carries the quantity as typed, for the log line alone. Purchases and plans fill just the
    // amount and leave byAmount at SentQuantity's own initial value, so that default decides which
    // text is logged for them.
    SentQuantity sent;
    if (type == QLatin1String("Purchase") || type == QLatin1String("SIP")) {
        sent.amount = PutPurchase(r, type == QLatin1String("SIP"), registered);
    } else if (type == QLatin1String("Purchase Additional")) {
        sent.amount = PutAdditionalPurchase(r, registered);
    } else if (type == QLatin1String("Switch") || type == QLatin1String("Redeem")) {
        sent = PutSwitchOrRedeem(r, type == QLatin1String("Switch"), registered);
    } else {
        // Takes every type not named above. PutPlan in turn treats anything but "SWP" as a
        // transfer plan, so a new type needs its own branch before this one.
        sent.amount = PutPlan(r, type == QLatin1String("SWP"), registered);
    }
    // Runs after the Put methods, so a confirmed detail replaces what they wrote to the same slot.
    // The nominee flag is tested afterwards, because the confirmed details may have set it; "N" is
    // written just when it is still blank.
    funds::ApplyConfirmedDetails(r);
    if (r.TextOrEmpty(s::NomineeFlag).trimmed().isEmpty()) {
        text(s::NomineeFlag, QStringLiteral("N"));
    }
    // Comes last because it may change InfoKind: a redemption writes "M", and delivery other than
    // "Physical" turns it into "G".
    PutDelivery(r);
    // Held in a local so that the bytes stay alive until Send has returned.
    const auto wire = r.ToWire();
    const int32_t result = mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "MFCKREQ",
                                                    wire->data(), wire->length());
    if (result != 0) {
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  MF Order Not Sent - the fund order service is not "
                           "available (") +
                QString::number(result) + QStringLiteral(")"),
            4);
        return result;
    }
    messagecentre::RespLogMessages(
        QStringLiteral("   Pelk :  MF ") + QStringLiteral(" Order Sent ") +
            r.TextOrEmpty(s::Description1) + QStringLiteral(" ") + c_.lblPlan->text() +
            QStringLiteral(" - ") + c_.lblExch->text() + QStringLiteral(" - ") +
            c_.cmbDelMode->Text() + QStringLiteral(" - ") + type + QStringLiteral(" for ") +
            (sent.byAmount ? QStringLiteral(" Amount ") + sent.amount
                           : QStringLiteral(" Units ") + sent.units) +
            QStringLiteral(" for Client ") + c_.edtClientId->text(),
        4);
    // The investor's particulars, guardian and nominee stay for his next order; a new
    // investor's details replace them.
    return result;
}

// The bank of a registered investor's folio, from his holdings.
void TicketOrder::PutHoldingBank(funds::FundOrderRecord& r, const QString& folio,
                                 bool registered) const {
    // FindFolio has to succeed first, since HeldField is given no folio and reads from the holding
    // that was found. For an unregistered client or an unknown folio the bank slots are not
    // touched.
    if (registered && FindFolio(folio)) {
        r.SetText(s::BankAccountNo, HeldField("BAcc"));
        r.SetText(s::BankName, HeldField("BName"));
    }
}

// A systematic plan's cheques, frequency and day of the month.
void TicketOrder::PutSystematic(funds::FundOrderRecord& r, const QLineEdit* cheques,
                                const forms::VbComboBox* frequency,
                                const forms::VbComboBox* dates) {
    r.SetInt(s::EnrolStartDate, 0);
    r.SetInt(s::EnrolEndDate, 0);
    // The cast drops a fraction, so 12.7 would be sent as 12.
    r.SetInt(kChequeCount, static_cast<int32_t>(funds::NumericValue(cheques->text().trimmed())));
    const int code = FrequencyCode(frequency->Text());
    // A text without a code leaves the frequency slot as the cleared record has it, so -1 is not
    // sent.
    if (code >= 0) {
        r.SetInt(kFrequency, code);
    }
    // A disabled date list counts as no day chosen and sends 0, whatever text it still shows.
    r.SetInt(s::InvestmentDay,
             dates->isEnabled() ? static_cast<int32_t>(funds::NumericValue(dates->Text())) : 0);
}

// A purchase or SIP: the applicants, the personal details and the bank of a new folio.
QString TicketOrder::PutPurchase(funds::FundOrderRecord& r, bool sip, bool registered) {
    auto text = [&](int offset, const QString& value) { r.SetText(offset, value); };
    // The SIP panel has its own amount box. The text is sent as typed in both amount slots and
    // returned for the log line.
    const QString amount = sip ? c_.Text48->text() : c_.edtAmount->text();
    text(s::ClientName, c_.edtAppName->text());
    text(s::ApplicantName, c_.edtAppName->text());
    r.SetInt(s::HoldingMode, HoldingModeCode(c_.cmbMode->Text()));
    text(s::InfoKind, QStringLiteral("G"));
    text(s::AddressHomeFlag, QStringLiteral("Y"));
    r.SetInt(s::Side, sip ? 11 : 0);
    if (sip) {
        PutSystematic(r, c_.Text49, c_.Combo14, c_.cmbSIPDate);
    }
    text(s::Amount, amount);
    text(s::TransferAmount, amount);
    // The dividend controls are indexed by type: 0 purchase, 1 switch, 2 redeem, 3 SWP, 4 STP and
    // 5 SIP.
    PutDividend(r, c_.chkDivident[sip ? 5 : 0], c_.cmbDivident[sip ? 5 : 0]);
    const QString folio = c_.Combo10->Text();
    // The kNew entry is a label for the user and not a folio number, so it goes out as an empty
    // folio.
    text(s::FolioNo, folio == kNew ? QString() : folio);
    text(kSalutation1, c_.Combo1->Text());
    text(kSalutation2, c_.Combo2->Text());
    text(kSalutation3, c_.Combo3->Text());
    text(s::ApplicantName2, c_.edtApplicaant2Name->text());
    text(s::ApplicantName3, c_.edtApplicaant3Name->text());
    text(s::ApplicantPAN2, c_.edtPAN2->text());
    text(s::ApplicantPAN3, c_.edtPAN3->text());
    text(s::PANNumber, c_.edtPAN1->text());
    const frmMFDetailsPer& p = Personal();
    const std::optional<QDate> birth = p.PutApplicant(r);
    const int birthYear = birth ? birth->year() : 0;
    const QString pin = p.PinCode();
    // A blank pin code leaves the slot unwritten instead of sending the number a blank text would
    // convert to.
    if (!pin.trimmed().isEmpty()) {
        r.SetInt(s::ApplicantPinCode, static_cast<int32_t>(funds::NumericValue(pin)));
    }
    r.SetInt(s::CashInstrType, 1);
    r.SetInt(s::PaymentMode, 1);
    text(s::MapInId, QStringLiteral("MAPIN ID"));
    // A known folio brings its bank from the holdings. A new folio of a registered investor takes
    // the account chosen in Combo8, whose details are in the table that takeBank filled.
    if (registered && folio != kNew) {
        PutHoldingBank(r, folio, registered);
    } else if (registered) {
        grid::MemTable& banks = c_.grdThis->table();
        // Entry 0 of Combo8 is the prompt, so entry 3 is table row 2. The prompt itself gives -1,
        // fails the range check below and leaves the bank slots unwritten.
        const int row = c_.Combo8->ListIndex() - 1;
        if (row >= 0 && row < banks.recordCount()) {
            // fieldByName reads the current record, so the row has to be selected before the
            // fields are taken.
            banks.setRecNo(row);
            const auto f = [&](const char* name) {
                return banks.fieldByName(QString::fromLatin1(name)).toString();
            };
            text(s::BankAccountNo, f("Bacc"));
            text(s::BankAccountType, f("BaccType"));
            text(s::BankAddress, f("Addr"));
            text(s::BranchName, f("Branch"));
            text(s::BankName, f("BName"));
            text(s::ClientBankID, f("BID"));
        }
    }
    // An unregistered client's bank fields stay empty: the ticket has no boxes for them.
    text(s::BankCodeKind, QStringLiteral("IFSC"));
    text(s::MinorFlag,
         QDate::currentDate().year() - birthYear > 17 ? QStringLiteral("N") : QStringLiteral("Y"));
    return amount;
}

// Adds money to a folio picked from Combo17, which takeHolding fills with held folios and no kNew
// entry. The bank therefore comes from the holdings alone, and no dividend slots are written here.
QString TicketOrder::PutAdditionalPurchase(funds::FundOrderRecord& r, bool registered) {
    auto text = [&](int offset, const QString& value) { r.SetText(offset, value); };
    const QString amount = c_.Text34->text();
    r.SetInt(s::HoldingMode, HoldingModeCode(c_.Combo15->Text()));
    text(kSalutation1, c_.Combo12->Text());
    text(kSalutation2, c_.Combo22->Text());
    text(kSalutation3, c_.Combo23->Text());
    text(s::ApplicantName2, c_.Text24->text());
    text(s::ApplicantName3, c_.Text27->text());
    text(s::ApplicantPAN2, c_.Text43->text());
    text(s::ApplicantPAN3, c_.Text38->text());
    text(s::InfoKind, QStringLiteral("M"));
    r.SetInt(s::Side, 1);
    text(s::Nationality, QStringLiteral("INDIAN"));
    r.SetInt(s::PaymentMode, 1);
    r.SetInt(s::CashInstrType, 1);
    text(s::ClientName, c_.Text56->text());
    text(s::ApplicantName, c_.Text56->text());
    text(s::PANNumber, c_.Text1->text());
    text(s::FolioNo, c_.Combo17->Text());
    text(s::Amount, amount);
    text(s::TransferAmount, amount);
    PutHoldingBank(r, c_.Combo17->Text(), registered);
    return amount;
}

// A switch or redemption: units or an amount, or the entire holding.
TicketOrder::SentQuantity TicketOrder::PutSwitchOrRedeem(funds::FundOrderRecord& r, bool sw,
                                                         bool registered) {
    auto text = [&](int offset, const QString& value) { r.SetText(offset, value); };
    SentQuantity sent;
    const QLineEdit* unitsBox = sw ? c_.edtUNSwtUnits : c_.edtUNRedemUnits;
    const QLineEdit* amountBox = sw ? c_.edtUNSwtAmt : c_.edtUNRedemAmt;
    const forms::VbComboBox* unitsChoice = sw ? c_.Combo5 : c_.cmbUNRedemUnits;
    const forms::VbComboBox* amountChoice = sw ? c_.Combo6 : c_.cmbUNRedemAmt;
    // The units box wins when both boxes are filled, and the amount box is then not read. For a
    // redemption, "50" in the units box goes to the Units slot under "No.of Units" and to the
    // Amount slot under any other choice. A switch treats the box as units whatever the choice.
    if (!Blank(unitsBox)) {
        // The redeem units box holds an amount while "Enter The Amount" is chosen.
        sent.byAmount = !sw && unitsChoice->Text() != QLatin1String("No.of Units");
        if (sent.byAmount) {
            sent.amount = unitsBox->text();
            text(s::Amount, sent.amount);
        } else {
            sent.units = unitsBox->text();
            text(s::Units, sent.units);
        }
    } else {
        sent.amount = amountBox->text();
        text(s::Amount, sent.amount);
        text(s::TransferAmount, sent.amount);
    }
    text(s::AllUnitsFlag, QStringLiteral("N"));
    // Has to run after the quantities are written: choosing the entire holding in either list
    // resets all three slots to "0" and lets the flag speak, so a number left in a box does not
    // limit the order.
    if (unitsChoice->Text() == QLatin1String("Entire Investment") ||
        amountChoice->Text() == QLatin1String("Entire Amount")) {
        for (int offset : {s::TransferAmount, s::Amount, s::Units}) {
            text(offset, QStringLiteral("0"));
        }
        text(s::AllUnitsFlag, QStringLiteral("Y"));
    }
    text(s::InfoKind, QStringLiteral("M"));
    r.SetInt(s::Side, sw ? 2 : 3);
    r.SetInt(s::PaymentMode, sw ? 1 : 5);
    const QString name = (sw ? c_.Text17 : c_.Text20)->text();
    text(s::ClientName, name);
    text(s::ApplicantName, name);
    text(s::PANNumber, (sw ? c_.Text18 : c_.Text21)->text());
    const QString folio = (sw ? c_.Combo18 : c_.Combo19)->Text();
    text(s::FolioNo, folio);
    if (sw) {
        text(s::Nationality, QStringLiteral("INDIAN"));
        // The symbol is whatever frmMFSearch holds at this moment, while the name comes from the
        // ticket's box. Both were set by chooseSwitchTarget, so a search made in between changes
        // the symbol.
        text(kToSchemeSymbol, frmMFSearch::uniq());
        text(kToSchemeName, c_.edtUNShtoSwitch->text());
    }
    PutHoldingBank(r, folio, registered);
    // For a switch these are the controls that chooseSwitchTarget adjusted to the target scheme,
    // so the option sent describes the target and not the scheme being left.
    PutDividend(r, c_.chkDivident[sw ? 1 : 2], c_.cmbDivident[sw ? 1 : 2]);
    return sent;
}

// A systematic withdrawal or transfer plan.
QString TicketOrder::PutPlan(funds::FundOrderRecord& r, bool swp, bool registered) {
    auto text = [&](int offset, const QString& value) { r.SetText(offset, value); };
    const QString amount = (swp ? c_.Text28 : c_.Text41)->text();
    text(s::InfoKind, QStringLiteral("M"));
    r.SetInt(s::Side, swp ? 12 : 13);
    r.SetInt(s::PaymentMode, 1);
    // The plans have no nationality box: the ticket's own default goes out.
    text(s::Nationality, QStringLiteral("INDIAN"));
    const QString name = (swp ? c_.Text23 : c_.Text46)->text();
    text(s::ClientName, name);
    text(s::ApplicantName, name);
    text(s::PANNumber, (swp ? c_.Text22 : c_.Text45)->text());
    const QString folio = (swp ? c_.Combo20 : c_.Combo21)->Text();
    if (swp) {
        text(kToFolioNumber, folio);
    } else {
        text(s::FolioNo, folio);
        // As with a switch, the symbol is read from the search window at send time and the name
        // from the box that chooseTransferTarget filled.
        text(kToSchemeSymbol, frmMFSearch::uniq());
        text(kToSchemeName, c_.Text40->text());
    }
    text(s::Amount, amount);
    text(s::TransferAmount, amount);
    // Each plan has its own cheque, frequency and date controls; a mixed-up pair here would send
    // the other panel's entries.
    PutSystematic(r, swp ? c_.Text51 : c_.Text53, swp ? c_.Combo7 : c_.Combo13,
                  swp ? c_.cmbSWPDate : c_.cmbSTPDate);
    PutDividend(r, c_.chkDivident[swp ? 3 : 4], c_.cmbDivident[swp ? 3 : 4]);
    PutHoldingBank(r, folio, registered);
    return amount;
}

void TicketOrder::PutDelivery(funds::FundOrderRecord& r) {
    auto text = [&](int offset, const QString& value) { r.SetText(offset, value); };
    // Any text but exactly "Physical", an empty one included, is taken as depository delivery.
    if (c_.cmbDelMode->Text() != QLatin1String("Physical")) {
        r.SetInt(s::DeliveryMode, 1);
        text(s::InfoKind, QStringLiteral("G"));
        text(s::DepName, c_.edtDepName->text());
        text(s::DPID, c_.edtDPID->text());
        text(s::DPAccNo, c_.edtDPAcc->text());
        text(s::PartDepName, c_.cmbDepDet->Text());
    } else {
        r.SetInt(s::DeliveryMode, 0);
        // The depository slots are emptied explicitly, so nothing an earlier step put there goes
        // out with a physical order, even if the boxes still show an account.
        for (int offset : {s::DepName, s::DPID, s::DPAccNo, s::PartDepName}) {
            text(offset, QString());
        }
    }
}

}  // namespace funds
