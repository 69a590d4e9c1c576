/*
 * Decides whether the IPO application on screen may be accepted, reading the controls afresh on
 * each run and keeping no result. pass() chains the checks; each answers true, or puts its message
 * and answers false, while equalBids asks the user instead. The limits for the bids and the cheque
 * date come from the labels of the issue band, so the band has to be filled before pass() runs.
 * Issue dates that cannot be read, or a lot size of zero, end in a raised error and not in a
 * refusal.
 */
#include "ipo/IpoEntryChecks.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "core/err/Guard.h"
#include "core/forms/VbControls.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "ipo/IpoEntryControls.h"
#include "ipo/IpoEntryState.h"

namespace ipo {

namespace {

// An amount above this needs the applicant's PAN.
constexpr double kPanThreshold = 50000;

double Num(const QString& text) {
    return vb::Val(text);
}

QString Text(const QLineEdit* box) {
    return box->text();
}
// Blanks count as empty, so a box holding only spaces fails the required-field checks.
bool Empty(const QLineEdit* box) {
    return Text(box).trimmed().isEmpty();
}
double Number(const QLineEdit* box) {
    return Num(Text(box));
}

// Any answer other than OK counts as no and stops the acceptance.
bool Ask(const QString& question) {
    return prompt::MsgBox(question, prompt::vbOKCancel) == prompt::vbOK;
}

}  // namespace

bool Refuse(QWidget* focus, const QString& text, bool onlyIfEnabled) {
    // The message is answered before the focus moves, so the user comes back to the window in the
    // box to correct.
    prompt::MsgBox(text, prompt::vbOKOnly);
    // A null focus serves failures that belong to no single box, as in bidValues.
    if (focus != nullptr && (focus->isEnabled() || !onlyIfEnabled)) {
        focus->setFocus();
    }
    return false;
}

// Only a reference is kept, so the controls must outlive this object.
EntryChecks::EntryChecks(const EntryControls& controls) : c_(controls) {}

// The && stops at the first false, so this order decides which message is seen when several
// entries are wrong. With both the amount and the payment details missing, only the amount is
// reported.
bool EntryChecks::pass() const {
    return application() && applicantPan() && amount() && depository() && payment() &&
           equalBids() && bidValues() && lots() && minimumQuantities() && priceBand() &&
           bidsWhole();
}

// Bids count from 1, as their messages do.
QLineEdit* EntryChecks::quantity(int bid) const {
    // Bid 1 is element 0. The index is not range-checked, so callers pass 1 to 3.
    return c_.edtBid[static_cast<size_t>(bid - 1)];
}
QLineEdit* EntryChecks::price(int bid) const {
    return c_.edtPrice[static_cast<size_t>(bid - 1)];
}

bool EntryChecks::application() const {
    QLineEdit* appNum = c_.edtAppNum;
    // The number is required only for payment by cheque or draft, but the format test below runs
    // in every payment mode, so for the others IsValidAppNumber also decides on an empty one.
    if (c_.cmbInvestment->Text() == entry::kChequeOrDraft && Empty(c_.edtAppNum)) {
        return Refuse(appNum, QStringLiteral("Application Number cannot be empty"), false);
    }
    if (!ipo::IsValidAppNumber(Text(c_.edtAppNum).trimmed())) {
        return Refuse(appNum, QStringLiteral("Invalid Application Number"), false);
    }
    if (Empty(c_.edtAppName)) {
        return Refuse(c_.edtAppName, QStringLiteral("Applicant Name cannot be empty"));
    }
    return true;
}

bool EntryChecks::applicantPan() const {
    // The limit itself needs no PAN: 50000 passes without one, 50001 does not.
    if (Number(c_.edtAmt) > kPanThreshold && Empty(c_.edtPAN1)) {
        return Refuse(
            c_.edtPAN1,
            QStringLiteral("Applicant PAN cannot be empty if Amount is greater than 50000"));
    }
    if (!Empty(c_.edtPAN1)) {
        // The validator's verdict is read from this shared flag, so it is cleared first; a 1 left
        // by an earlier PAN would otherwise refuse a good one.
        funds::PanErrorFlag() = 0;
        if (Text(c_.edtPAN1).size() == 10) {
            funds::frmMFTxns::ValidatePanNumber(Text(c_.edtPAN1));
        }
        // Only a text of exactly 10 characters reaches the validator. Any other length is refused
        // here whatever the flag says, and surrounding blanks count towards the length.
        if (Text(c_.edtPAN1).size() != 10 || funds::PanErrorFlag() == 1) {
            prompt::MsgBox(QStringLiteral("Not a Valid PAN."), prompt::vbInformation,
                           QStringLiteral("Valid PAN is required"));
            if (c_.edtPAN1->isEnabled()) {
                c_.edtPAN1->setFocus();
            }
            return false;
        }
    }
    return true;
}

bool EntryChecks::amount() const {
    if (Empty(c_.edtAmt)) {
        return Refuse(c_.edtAmt, QStringLiteral("Amount cannot be empty"));
    }
    if (Number(c_.edtAmt) == 0) {
        return Refuse(c_.edtAmt, QStringLiteral("Amount cannot be Zero"));
    }
    return true;
}

bool EntryChecks::depository() const {
    const QString dep = c_.cmbDepDet->Text();
    // An unregistered client's account is typed in, so its shape is checked by depository: NSDL
    // takes an 8-character DP ID and an 8-character account, CDSL a blank DP ID and a 16-character
    // account. With any other depository only the name is required.
    if (c_.cmbClientType->Text() == entry::kUnRegistered) {
        if (Empty(c_.edtDepName)) {
            return Refuse(c_.edtDepName, QStringLiteral("Depository Name cannot be empty"), false);
        }
        if (dep == entry::kNSDL) {
            if (Text(c_.edtDPID).trimmed().size() != 8) {
                return Refuse(c_.edtDPID, QStringLiteral("Invalid DP ID (Check the length)"),
                              false);
            }
            if (Text(c_.edtDPAcc).trimmed().size() != 8) {
                return Refuse(c_.edtDPAcc, QStringLiteral("Invalid DP Account Number"), false);
            }
        } else if (dep == entry::kCDSL) {
            if (!Empty(c_.edtDPID)) {
                return Refuse(c_.edtDPID, QStringLiteral("DP ID should be blank"), false);
            }
            if (Text(c_.edtDPAcc).trimmed().size() != 16) {
                return Refuse(c_.edtDPAcc, QStringLiteral("Invalid DP Account Number"), false);
            }
        }
    } else if (c_.registered() &&
               (c_.Combo2->Text() == QLatin1String("Others") || dep == entry::kCDSL)) {
        if (Empty(c_.edtDepName)) {
            return Refuse(c_.edtDepName, QStringLiteral("Depository Name cannot be empty"));
        }
        if (Empty(c_.edtDPID)) {
            return Refuse(c_.edtDPID, QStringLiteral("DP ID cannot be empty"));
        }
        if (Empty(c_.edtDPAcc)) {
            return Refuse(c_.edtDPAcc, QStringLiteral("DP Account cannot be empty"));
        }
    }
    return true;
}

bool EntryChecks::payment() const {
    // No cheque is involved when the investment account pays, so none of the cheque fields is
    // looked at.
    if (c_.investmentAccount()) {
        return true;
    }
    if (Empty(c_.edtDrBank)) {
        return Refuse(c_.edtDrBank, QStringLiteral("Bank Drawn cannot be empty"));
    }
    if (Empty(c_.edtChNum)) {
        return Refuse(c_.edtChNum, QStringLiteral("Cheque/DD Number cannot be empty"));
    }
    if (Empty(c_.edtBranch)) {
        return Refuse(c_.edtBranch, QStringLiteral("Branch Name cannot be empty"));
    }
    // Written as "not above zero", so negative amounts are refused together with empty and zero
    // ones.
    if (!(Num(Text(c_.edtChAmt).trimmed()) > 0)) {
        return Refuse(c_.edtChAmt, QStringLiteral("Cheque Amount cannot be empty or Zero"), false);
    }
    const QDate start = refdata::IssueDate(c_.issue.lblStDt->text());
    const QDate end = refdata::IssueDate(c_.issue.lblEDate->text());
    // Without both ends of the issue period the range test below has no meaning, so this raises an
    // error instead of blaming the cheque date.
    if (!start.isValid() || !end.isValid()) {
        err::Raise(err::kTypeMismatch, QStringLiteral("Type mismatch"));
    }
    const QDate cheque = c_.DetDTChqDate->date();
    // Both ends are allowed: a cheque dated on the issue's first or last day passes.
    if (cheque < start || cheque > end) {
        return Refuse(c_.DetDTChqDate,
                      QStringLiteral("Cheque Date should be between IPO Start date and End date"),
                      false);
    }
    return true;
}

// Equal bids: the same quantity and price texts.
bool EntryChecks::equalBids() const {
    // Texts are compared, not numbers, so prices typed as 55 and 55.0 count as different.
    const auto same = [&](int a, int b) {
        return Text(quantity(a)).trimmed() == Text(quantity(b)).trimmed() &&
               Text(price(a)).trimmed() == Text(price(b)).trimmed();
    };
    // Bids left blank have equal texts too; asking for a price above zero keeps them from raising
    // a question.
    const auto priced = [&](int i) {
        const QString p = Text(price(i)).trimmed();
        return !p.isEmpty() && Num(p) > 0;
    };
    // Three equal bids get this one question and its answer is final. Past this point at most one
    // pair can be equal, since two equal pairs would make all three equal, so the user is never
    // asked twice.
    if (priced(2) && priced(3) && same(1, 2) && same(2, 3)) {
        return Ask(QStringLiteral(
            "Bid 1 value ,Bid 2 value and Bid3 value are Equal. Do u want to continue?"));
    }
    if (priced(2) && same(1, 2) &&
        !Ask(QStringLiteral("Bid 1 value and Bid 2 value are Equal. Do u want to continue?"))) {
        return false;
    }
    if (priced(3) && same(2, 3) &&
        !Ask(QStringLiteral("Bid 2 value and Bid 3 value are Equal. Do u want to continue?"))) {
        return false;
    }
    if (priced(3) && same(1, 3) &&
        !Ask(QStringLiteral("Bid 1 value and Bid 3 value are Equal. Do u want to continue?"))) {
        return false;
    }
    return true;
}

// Bids 2 and 3 must lie on the same side of the issue's limit as bid 1. With a limit of 200000 and
// bid 1 worth 195000, a bid of 210000 is refused, while one of exactly 200000 passes because both
// comparisons are strict. A value of 0 means no bid and is skipped. No box gets the focus, as the
// value boxes are disabled.
bool EntryChecks::bidValues() const {
    const double limit = Num(c_.issue.lblRMax->text());
    const double v1 = Number(c_.edtVal[0]);
    for (const QLineEdit* other : {c_.edtVal[1], c_.edtVal[2]}) {
        const double v = Number(other);
        if (v != 0 && ((v1 > limit && v < limit) || (v1 < limit && v > limit))) {
            return Refuse(nullptr, QStringLiteral("Bid Value should fall in a specified range"));
        }
    }
    return true;
}

bool EntryChecks::lots() const {
    const double lotNumber = Num(c_.issue.lblLotSize->text());
    const int32_t lot = vb::CLng(lotNumber);
    const auto notMultiple = [&](const QLineEdit* box) {
        // An integer remainder by zero is undefined in C++, so the error is raised before the % is
        // reached.
        if (lot == 0) {
            err::Raise(err::kDivisionByZero, QStringLiteral("Division by zero"));
        }
        // With a lot of 60, a quantity of 180 leaves 0 and passes, while 150 leaves 30 and is
        // refused.
        return vb::CLng(Number(box)) % lot != 0;
    };
    if (!Empty(c_.edtBid[0]) && notMultiple(c_.edtBid[0])) {
        return Refuse(c_.edtBid[0], QStringLiteral("Bid1 is not Multiple of Lot size"));
    }
    if (notMultiple(c_.edtBid[1])) {
        return Refuse(c_.edtBid[1], QStringLiteral("Bid2 is not Multiple of Lot size"));
    }
    if (notMultiple(c_.edtBid[2])) {
        return Refuse(c_.edtBid[2], QStringLiteral("Bid3 is not Multiple of Lot size"));
    }
    return true;
}

bool EntryChecks::minimumQuantities() const {
    const double minQty = Num(c_.issue.lblMinQ->text());
    // Bid 1 is compared even when its box is empty, whereas bids 2 and 3 are optional and compared
    // only when filled. A quantity equal to the minimum passes.
    if (Number(c_.edtBid[0]) < minQty) {
        return Refuse(c_.edtBid[0], QStringLiteral("Bid1 cannot be less than Minimum Qty"));
    }
    for (int i : {2, 3}) {
        QLineEdit* box = quantity(i);
        if (!Empty(box) && Number(box) < minQty) {
            return Refuse(box, QStringLiteral("Bid%1 cannot be less than Minimum Qty").arg(i));
        }
    }
    return true;
}

bool EntryChecks::priceBand() const {
    const double floor = Num(c_.issue.lblFloor->text());
    const double cap = Num(c_.issue.lblCap->text());
    for (int i : {1, 2, 3}) {
        QLineEdit* box = price(i);
        // At the cut-off price bid 1 is not held to the band; bids 2 and 3 still are.
        if (i == 1 && c_.ChkCuttOff->isChecked()) {
            continue;
        }
        const QString text = Text(box);
        // Floor and cap are themselves allowed: with a band of 100 to 110, a price of 110 passes
        // and 111 does not. An empty price is left to bidsWhole.
        if (!text.isEmpty() && (Num(text) > cap || Num(text) < floor)) {
            return Refuse(
                box,
                QStringLiteral("Price%1 cannot be more than Cap price and less than Floor price")
                    .arg(i));
        }
    }
    return true;
}

// Each bid has both its quantity and its price.
bool EntryChecks::bidsWhole() const {
    // Two passes, so a missing price on any bid is reported before a missing quantity. A bid with
    // both boxes empty passes, and ticking the cut-off price does not excuse bid 1 from having a
    // price.
    for (int i : {1, 2, 3}) {
        if (!Empty(quantity(i)) && Empty(price(i))) {
            return Refuse(price(i), QStringLiteral("Price%1 cannot be empty").arg(i));
        }
    }
    for (int i : {1, 2, 3}) {
        if (!Empty(price(i)) && (Empty(quantity(i)) || Number(quantity(i)) == 0)) {
            return Refuse(quantity(i), QStringLiteral("edtBid%1 cannot be Zero or empty").arg(i));
        }
    }
    return true;
}

}  // namespace ipo
