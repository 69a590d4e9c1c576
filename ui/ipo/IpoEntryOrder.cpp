/*
 * Moves an application from the entry window into the shared IPO order record and into the
 * preview's labels. fill() rebuilds the record in place, puts its questions on the cheque amount
 * along the way, and tells by its result whether the application may go on. fillPreview() reads
 * the same controls and the applicant details dialog again, not the record. Both are const only
 * towards this class: what they change is program-wide state reached through IpoOrder() and the
 * Loaded() windows.
 */
#include "ipo/IpoEntryOrder.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "books/InvestorIdBox.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlEnum.h"
#include "core/vb/VbNumber.h"
#include "ipo/IpoEntryChecks.h"
#include "ipo/IpoEntryControls.h"
#include "ipo/IpoEntryState.h"
#include "ipo/IpoEntryValues.h"
#include "ipo/frmIPODetails.h"
#include "ipo/frmIPOOrderPreview.h"

namespace ipo {

namespace {

namespace s = ipo::slot;

double Num(const QString& text) {
    return vb::Val(text);
}

// The slots the applicant details dialog writes; Accept keeps them and rebuilds the rest.
bool DialogSlot(int offset) {
    // Slots lie four bytes apart, so the two text ranges also take in every slot between their
    // ends. PhoneNumber lies inside the first range but comes from the window. AddressHomeFlag
    // passes too, without effect, since fill() later overwrites it with "Y".
    return offset == s::ApplicantDOB || offset == s::PinCode ||
           (offset >= s::MiddleName && offset <= s::Occupation && offset != s::PhoneNumber) ||
           (offset >= s::ApplicantName2 && offset <= s::ApplicantSalutation3);
}

}  // namespace

// Holds references only, so the controls and the values must outlive this object.
EntryOrder::EntryOrder(const EntryControls& controls, const EntryValues& values)
    : c_(controls), values_(values) {}

// Works in a fixed order: save the dialog's slots, zero the record, put them back, then write the
// window's values and check the amounts. A false result leaves the record partly filled, because
// the issue, bidder and payment slots are written after the checks. The next call starts afresh
// and again keeps the dialog's slots.
bool EntryOrder::fill() const {
    funds::FundOrderRecord& r = ipo::IpoOrder();
    // Every slot but the applicant details dialog's is written afresh for each application.
    const funds::FundOrderRecord kept = r;
    // r is the shared record itself, so the copy has to be taken before this line or the dialog's
    // entries would be lost.
    r.Zero();
    for (int offset = 0; offset <= s::PartPayAmount + 4; offset += 4) {
        if (!DialogSlot(offset)) {
            continue;
        }
        // Offsets below kFirstText are carried as numbers (the birth date at 28 and the pin code
        // at 32), the others as texts. A text slot that holds nothing is skipped and stays as
        // Zero() left it.
        if (offset < funds::FundOrderRecord::kFirstText) {
            r.SetInt(offset, kept.Int(offset));
        } else if (const auto text = kept.Text(offset)) {
            r.SetText(offset, *text);
        }
    }
    // The applicant's details and joint holders the preview shows go with the application also
    // when the dialog was not confirmed.
    frmIPODetails::Loaded().CarryShown(r);
    const auto t = [](const QLineEdit* box) { return box->text(); };
    const bool cheque = c_.cmbInvestment->Text() == entry::kChequeOrDraft;
    r.SetText(s::ClientID, c_.edtClientId->text().trimmed());
    // "AB123" goes out as prefix "AB" and number "123"; "123" has an empty prefix.
    const ipo::AppNumber app = ipo::SplitAppNumber(t(c_.edtAppNum).trimmed());
    r.SetText(s::AppNoPrefix, app.prefix);
    r.SetText(s::AppNo, app.number);
    r.SetText(s::ClientName, t(c_.edtAppName));
    r.SetText(s::PhoneNumber, t(c_.edtContactNo));
    r.SetInt(s::Side, 0);
    r.SetText(s::InvestorTaxStatus, c_.cmbStatus->Text());
    r.SetText(s::PANNumber, t(c_.edtPAN1));
    r.SetText(s::DepName, t(c_.edtDepName));
    r.SetText(s::DPID, t(c_.edtDPID));
    r.SetText(s::DPAccNo, t(c_.edtDPAcc));
    QStringList quantities, prices;
    // Empty boxes are left out rather than sent as blanks: quantities 10, empty and 30 give
    // "10|30;" and two order legs. With no quantity at all the list is just ";" and the leg count
    // 0.
    for (size_t i = 0; i < 3; ++i) {
        const QString q = t(c_.edtBid[i]);
        const QString p = t(c_.edtPrice[i]);
        if (!q.isEmpty()) {
            quantities << q;
        }
        if (!p.isEmpty()) {
            prices << p;
        }
    }
    r.SetInt(s::NoOfOrderLegs, static_cast<int32_t>(quantities.size()));
    r.SetText(s::BidQtyList, quantities.join(u'|') + u';');
    r.SetText(s::BidPriceList, prices.join(u'|') + u';');
    r.SetText(s::PartDepName, c_.cmbDepDet->Text());
    const QDate date = c_.DetDTChqDate->date();
    r.SetInt(s::ChequeDate, ipo::DateNumber(date.year(), date.month(), date.day()));
    r.SetText(s::ChequeorDDNo, t(c_.edtChNum));
    r.SetText(s::BankName, t(c_.edtDrBank));
    r.SetText(s::BranchName, t(c_.edtBranch));
    // Both amount slots start with what is paid: the cheque box for a cheque or draft, the order
    // amount otherwise. The part-payment branch below changes Amount again.
    const QString paid = cheque ? t(c_.edtChAmt) : t(c_.edtAmt);
    r.SetText(s::ChequeAmount, paid);
    r.SetText(s::Amount, paid);
    // "X" stays only when the part-payment box is disabled; an enabled box turns it into "Y" or
    // "N" below.
    r.SetText(s::PartPayFlag, QStringLiteral("X"));
    r.SetText(s::PartPayAmount, QString());
    const double chequeAmount = Num(t(c_.edtChAmt));
    const QString moreQuestion = QStringLiteral(
        "Cheque Amount is Greater Than Order Value Amount. Do you want to continue?");
    // Shared by the part-payment and the full-payment check; any answer but Yes ends the fill.
    const auto askMore = [&] {
        return prompt::Prompt().message(moreQuestion, QStringLiteral("Pelk Workstation"),
                                        prompt::Icon::Question, prompt::Buttons::YesNo,
                                        1) == prompt::vbYes;
    };
    // With part payment the record carries two different sums. For an order of 1000 with a cheque
    // of 300, PartPayAmount and ChequeAmount are "300" while Amount is "1000".
    if (c_.ChkPPayment->isEnabled() && c_.ChkPPayment->isChecked()) {
        r.SetText(s::PartPayFlag, QStringLiteral("Y"));
        r.SetText(s::PartPayAmount, paid);
        r.SetText(s::ChequeAmount, paid);
        r.SetText(s::Amount, t(c_.edtAmt));
        // The cheque is measured against the part payment due, not the whole order. If 250 is due,
        // 300 brings the question, 200 is refused and 250 passes silently. Testing `cheque` first
        // keeps the question from appearing for other ways of paying.
        if (cheque && chequeAmount > Num(values_.mPartPayAmount) && !askMore()) {
            return false;
        }
        if (cheque && chequeAmount < Num(values_.mPartPayAmount)) {
            return Refuse(
                c_.edtChAmt,
                QStringLiteral("Cheque Amount is Less Than the Order Value Amount. Can't Proceed"),
                false);
        }
    } else if (c_.ChkPPayment->isEnabled()) {
        r.SetText(s::PartPayFlag, QStringLiteral("N"));
        r.SetText(s::PartPayAmount, QString());
    }
    r.SetText(s::OrderValue, t(c_.edtAmt));
    // Without part payment the cheque has to cover the whole order: for 1000, a cheque of 1200
    // brings the question, 900 is refused and 1000 passes.
    if (!c_.ChkPPayment->isChecked()) {
        if (Num(t(c_.edtAmt)) < chequeAmount && !askMore()) {
            return false;
        }
        if (cheque && Num(t(c_.edtAmt)) > chequeAmount) {
            return Refuse(
                nullptr, QStringLiteral(
                             "Cheque Amount is Less Than the Order Value Amount. . Can't Proceed"));
        }
    }
    r.SetText(s::AddressHomeFlag, QStringLiteral("Y"));
    // CurrentIssue() gives an empty record when there is no issue, so the pointer can be used
    // without a null check.
    const auto issue = ipo::CurrentIssue();
    r.SetText(s::IpoMfUniqueSymbol, issue->TeskInstrNo);
    r.SetText(s::Series, issue->ExchangeSeries);
    r.SetInt(s::ExDestination, mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(
                                                            issue->ExchangeID.trimmed().toUpper()))
                                   .toInt());
    r.SetText(s::Symbol, issue->ExchangeSymbol.trimmed());
    // The issue type is read back from the label that ShowIssueLabels() filled, so the band must
    // show this application's issue by now.
    const bool fixed = c_.issue.lblIssType->text() == entry::kFixedPrice;
    r.SetInt(s::BidType, fixed ? 0 : 1);
    // A fixed-price application is classed by its own amount: the recomputation keeps no order
    // value for such issues, and the last book-building application's must not decide.
    const double classed = fixed ? Num(t(c_.edtAmt)) : values_.OrderValue;
    // Only an amount above the limit makes the bidder "NIB"; one equal to it stays "RTL". With a
    // limit of 200000, an amount of 200000 gives "RTL" and 200001 gives "NIB".
    r.SetText(s::BidderType, Num(c_.issue.lblRMax->text()) < classed ? QStringLiteral("NIB")
                                                                     : QStringLiteral("RTL"));
    // The investment account is tested first, so Combo4 counts only for the other ways of paying.
    // fillPreview() chooses its payment text by the same tests in the same order; change both
    // together.
    r.SetInt(s::PaymentMode, c_.investmentAccount()                         ? 1
                             : c_.Combo4->Text() == QLatin1String("Cheque") ? 2
                                                                            : 3);
    // Read from the record, so this must come after the dialog's slots were put back and
    // CarryShown() has run. A second applicant and a father's or husband's name together give "A",
    // the applicant alone "D", the name alone "N", neither "I".
    const bool joint = !r.TextOrEmpty(s::ApplicantName2).isEmpty();
    const bool personal = !r.TextOrEmpty(s::FatherOrHusbandsName).isEmpty();
    r.SetText(s::NomineFlag, joint && personal ? QStringLiteral("A")
                             : joint           ? QStringLiteral("D")
                             : personal        ? QStringLiteral("N")
                                               : QStringLiteral("I"));
    r.SetText(s::IssueName, ipo::Entry().IssueName);
    r.SetText(s::IssueName2, ipo::Entry().IssueName);
    return true;
}

// Takes its texts from the controls and the dialog as they stand at the call, so an edit made
// after fill() would show here without being in the record.
void EntryOrder::fillPreview() const {
    frmIPOOrderPreview& preview = frmIPOOrderPreview::Loaded();
    const frmIPOOrderPreview::Values& p = preview.values();
    const frmIPODetails& d = frmIPODetails::Loaded();
    const auto t = [](const QLineEdit* box) { return box->text().trimmed(); };
    p.Label1->setText(t(c_.edtAppName) + QStringLiteral(" / ") + t(c_.edtPAN1));
    p.Label2->setText(d.edtApplicaant2Name()->text());
    p.Label3->setText(d.edtApplicaant3Name()->text());
    QString address = d.edtAddress1()->text();
    // Empty lines are skipped with their separator: "Flat 2", empty, "Park Road" and empty give
    // "Flat 2 , Park Road".
    for (const QLineEdit* e : {d.edtAddress2(), d.edtAddress3(), d.Text6()}) {
        if (!e->text().isEmpty()) {
            address += QStringLiteral(" , ") + e->text();
        }
    }
    p.Label4->setText(address);
    p.Label10->setText(t(c_.edtChAmt));
    p.Label6->setText(t(c_.edtDrBank));
    for (size_t i = 0; i < 3; ++i) {
        p.bids[i].quantity->setText(t(c_.edtBid[i]));
        p.bids[i].price->setText(t(c_.edtPrice[i]));
        p.bids[i].value->setText(t(c_.edtVal[i]));
    }
    p.Label47->setText(t(c_.edtAmt));
    // Looks only at the quantities of the second and third bids; a price left in those rows
    // doesn't count.
    const bool onlyBid1 = c_.edtBid[1]->text().isEmpty() && c_.edtBid[2]->text().isEmpty();
    // The cheque amount is blank only for a single bid paid from the investment account; with more
    // bids it shows for that account too.
    p.Label49->setText(onlyBid1 && c_.investmentAccount() ? QString() : t(c_.edtChAmt));
    p.Label5->setText(c_.investmentAccount()                         ? entry::kInvestmentAccount
                      : c_.Combo4->Text() == QLatin1String("Cheque") ? QStringLiteral("Cheque")
                                                                     : QStringLiteral("DD"));
    p.Label7->setText(t(c_.edtBranch));
    p.Label8->setText(t(c_.edtChNum));
    // A date edit holds a date even when none was entered, so for the investment account the label
    // is emptied instead of showing one that means nothing.
    p.Label9->setText(c_.investmentAccount()
                          ? QString()
                          : QLocale().toString(c_.DetDTChqDate->date(), QLocale::ShortFormat));
    preview.ShowBidRows(!onlyBid1);
}

}  // namespace ipo
