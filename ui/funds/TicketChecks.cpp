/*
 * Checks the ticket's boxes for one transaction type before an order goes out. The checks run in a
 * fixed order and stop at the first failure, which shows its message, usually moves the focus to
 * the box concerned and makes the result false. Purchase and SIP share a branch that depends on
 * the client type; the other types start with the same applicant checks and then test their own
 * amounts, units and schemes.
 */
#include "funds/TicketChecks.h"

#include <QCheckBox>
#include <QLineEdit>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/VbControls.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "funds/FundOrderState.h"
#include "funds/TicketControls.h"
#include "funds/TicketShared.h"
#include "shell/modules/OrderEntry.h"

namespace funds {

namespace {

using funds::txns::Blank;
using funds::txns::kNew;
using funds::txns::kRegistered;
using funds::txns::kSelectBank;
using funds::txns::kUnRegistered;

// A failed check: the message, then the focus (only to an enabled box when asked).
bool Fail(QWidget* focus, const QString& text, bool onlyIfEnabled = false) {
    prompt::MsgBox(text, prompt::vbOKOnly);
    // A null focus is allowed, for failures that have no single box to return to.
    if (focus != nullptr && (!onlyIfEnabled || focus->isEnabled())) {
        focus->setFocus();
    }
    return false;
}

// The PAN check of a box: a blank box passes; a short or malformed one fails.
bool PanPasses(QLineEdit* box, const QString& text, bool onlyIfEnabled = false) {
    if (Blank(box)) {
        return true;
    }
    // The length is that of the raw text, spaces included. A short PAN padded with spaces to ten
    // gets past this test but fails the next, where each missing place counts as a mismatch.
    bool bad = box->text().size() < 10;
    if (!bad) {
        // The validator only ever sets the flag, so without this reset one bad PAN would fail
        // every later one.
        funds::PanErrorFlag() = 0;
        frmMFTxns::ValidatePanNumber(box->text());
        bad = funds::PanErrorFlag() == 1;
    }
    if (!bad) {
        return true;
    }
    prompt::MsgBox(text, prompt::vbInformation, QStringLiteral("Valid PAN is required"));
    if (!onlyIfEnabled || box->isEnabled()) {
        box->setFocus();
    }
    return false;
}

// One or two leading letters, then digits; without a letter, digits but not ten of them.
bool ApplicationNumberPasses(const QString& s) {
    // "A123" and "AB123" pass, "ABC1" fails at its third letter. "123456789" passes, while
    // "1234567890" fails for having ten digits. An empty text would pass, so the caller refuses it
    // beforehand.
    auto isLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    auto digitsFrom = [&](qsizetype from) {
        for (qsizetype i = from; i < s.size(); ++i) {
            if (s[i] < u'0' || s[i] > u'9') {
                return false;
            }
        }
        return true;
    };
    if (!s.isEmpty() && isLetter(s[0])) {
        return s.size() > 1 && isLetter(s[1]) ? digitsFrom(2) : digitsFrom(1);
    }
    return s.size() != 10 && digitsFrom(0);
}

}  // namespace

TicketChecks::TicketChecks(const TicketControls& controls) : c_(controls) {}

// At most one message appears per call, so the order of the checks decides which of several
// mistakes the user hears about first.
bool TicketChecks::pass(const QString& type) const {
    const bool registered = c_.cmbClientType->Text() == kRegistered;
    // A blank limit reads as 0, and then any positive amount calls for a PAN where the limit
    // applies.
    const double panAmount = funds::NumericValue(funds::SelectedScheme().PANReqAmount);
    const QString pan1Text = QStringLiteral("Applicant PAN is Not a Valid PAN.");
    auto amountChecks = [](QLineEdit* amount, bool onlyIfEnabled) {
        // Blank is tested first because NumericValue reads an empty box as 0, which would bring up
        // the zero message instead.
        if (Blank(amount)) {
            return Fail(amount, QStringLiteral("Amount cannot be empty"), onlyIfEnabled);
        }
        if (funds::NumericValue(amount->text()) == 0) {
            return Fail(amount, QStringLiteral("Amount cannot be Zero"), onlyIfEnabled);
        }
        return true;
    };
    // A blank PAN passes here; the name and the folio are what must be filled.
    auto applicantChecks = [&](QLineEdit* name, QLineEdit* pan, forms::VbComboBox* folio,
                               bool panFocusIfEnabled) {
        if (Blank(name)) {
            return Fail(name, QStringLiteral("Applicant Name cannot be empty"));
        }
        if (!PanPasses(pan, pan1Text, panFocusIfEnabled)) {
            return false;
        }
        if (folio->Text().trimmed().isEmpty()) {
            return Fail(folio, QStringLiteral("Applicant Folio Acc. No. cannot be empty"));
        }
        return true;
    };
    // Under "Joint" each ticked holder's PAN is checked and at least one holder must be ticked.
    // "Survivor" checks the second PAN whatever the ticks, and any other mode passes. A ticked
    // holder's blank PAN is accepted.
    auto jointChecks = [&](const QString& pan2Text, const QString& pan3Text) {
        const QString mode = c_.cmbMode->Text();
        if (mode == QLatin1String("Joint")) {
            const bool c1 = c_.Check1->isChecked();
            const bool c2 = c_.Check2->isChecked();
            if (c1 && !PanPasses(c_.edtPAN2, pan2Text, true)) {
                return false;
            }
            if (c2 && !PanPasses(c_.edtPAN3, pan3Text, true)) {
                return false;
            }
            if (!c1 && !c2) {
                return Fail(nullptr, QStringLiteral("Please Choose any one Joint Applicant"));
            }
        } else if (mode == QLatin1String("Survivor")) {
            return PanPasses(c_.edtPAN2, pan2Text, true);
        }
        return true;
    };

    const bool purchase = type == QLatin1String("Purchase");
    const bool sip = type == QLatin1String("SIP");
    if (purchase || sip) {
        const QString pan2 = QStringLiteral("Applicant2 PAN is Not a Valid PAN.");
        const QString pan3 = QStringLiteral("Applicant3 PAN is Not a Valid PAN.");
        // The box compared with the scheme's PAN limit further down; SIP has its own amount box.
        QLineEdit* amountBox = sip ? c_.Text48 : c_.edtAmount;
        // Registered clients skip the name, application number and PAN limit checks, which apply
        // to unregistered ones alone.
        if (registered) {
            if (!PanPasses(c_.edtPAN1, QStringLiteral("Not a Valid PAN."), true) ||
                !jointChecks(pan2, pan3)) {
                return false;
            }
        } else if (c_.cmbClientType->Text() == kUnRegistered) {
            if (Blank(c_.edtAppName)) {
                return Fail(c_.edtAppName, QStringLiteral("Applicant Name cannot be empty"));
            }
            if (purchase) {
                const QString num = c_.edtAppNum->text().trimmed();
                if (num.isEmpty()) {
                    return Fail(c_.edtAppNum, QStringLiteral("Application Number cannot be empty"));
                }
                if (!ApplicationNumberPasses(num)) {
                    return Fail(c_.edtAppNum, QStringLiteral("Invalid Application Number"));
                }
            }
            // A PAN becomes compulsory only for a new folio and an amount strictly above the
            // limit: with a limit of 50000, an amount of 50000 needs none and 50001 does. An empty
            // amount counts as 0 here and is caught by the amount checks below.
            if (Blank(c_.edtPAN1) && c_.Combo10->Text() == kNew &&
                funds::NumericValue(amountBox->text()) > panAmount) {
                return Fail(c_.edtPAN1, QStringLiteral("Applicant1 PAN cannot be empty"));
            }
            if (!PanPasses(c_.edtPAN1, QStringLiteral("Applicant1 PAN is Not a Valid PAN.")) ||
                !jointChecks(pan2, pan3)) {
                return false;
            }
        }
        if (sip) {
            // Both boxes are tested for blank before either is tested for zero, so a missing
            // amount is reported ahead of a zero cheque count.
            if (Blank(c_.Text49)) {
                return Fail(c_.Text49, QStringLiteral("No. of Cheques cannot be empty"));
            }
            if (Blank(c_.Text48)) {
                return Fail(c_.Text48, QStringLiteral("Amount cannot be empty"));
            }
            if (funds::NumericValue(c_.Text48->text()) == 0) {
                return Fail(c_.Text48, QStringLiteral("Amount cannot be Zero"));
            }
            if (funds::NumericValue(c_.Text49->text()) == 0) {
                return Fail(c_.Text49, QStringLiteral("No Of Cheque cannot be zero "));
            }
        } else if (!amountChecks(c_.edtAmount, true)) {
            return false;
        }
        // The folio is asked for only when the first PAN is blank as well; a filled PAN is enough
        // to go on.
        if (Blank(c_.edtPAN1) && c_.Combo10->Text().isEmpty()) {
            return Fail(c_.Combo10, QStringLiteral("Folio Account No cannot be empty"));
        }
        // An index below 1 covers both no selection and the first entry of the list, so a bank has
        // to be picked from the second entry on.
        if (registered && c_.Combo10->Text() == kNew &&
            (c_.Combo8->Text() == kSelectBank || c_.Combo8->ListIndex() < 1)) {
            return Fail(c_.Combo8, QStringLiteral("Please Choose a Bank"), true);
        }
    } else if (type == QLatin1String("Purchase Additional")) {
        if (!applicantChecks(c_.Text56, c_.Text1, c_.Combo17, false) ||
            !amountChecks(c_.Text34, false)) {
            return false;
        }
    } else if (type == QLatin1String("Switch")) {
        if (!applicantChecks(c_.Text17, c_.Text18, c_.Combo18, false)) {
            return false;
        }
        // The scheme box gets no focus on failure; only the message is shown.
        if (Blank(c_.edtUNShtoSwitch)) {
            return Fail(nullptr, QStringLiteral("Scheme to Switch cannot be empty"));
        }
        QLineEdit* units = c_.edtUNSwtUnits;
        QLineEdit* amount = c_.edtUNSwtAmt;
        if (Blank(units) && Blank(amount)) {
            return Fail(units, QStringLiteral("Switch Units or Amount cannot be empty"));
        }
        // This comes before the either-or test, so units of 5 with an amount of 0 report the zero
        // amount, not the double entry.
        if (!Blank(amount) && funds::NumericValue(amount->text()) == 0) {
            return Fail(amount, QStringLiteral("Amount cannot be Zero"));
        }
        // Exactly one of the two may be filled: the neither case was refused above, and this
        // refuses both.
        if (!Blank(units) && !Blank(amount)) {
            return Fail(units, QStringLiteral("Enter either Units or Amount"), true);
        }
    } else if (type == QLatin1String("Redeem")) {
        if (!applicantChecks(c_.Text20, c_.Text21, c_.Combo19, true)) {
            return false;
        }
        QLineEdit* units = c_.edtUNRedemUnits;
        QLineEdit* amount = c_.edtUNRedemAmt;
        // Unlike in the Switch branch, the zero test precedes the neither test; the outcome is the
        // same, since an amount of "0" is not blank.
        if (!Blank(amount) && funds::NumericValue(amount->text()) == 0) {
            return Fail(amount, QStringLiteral("Amount cannot be Zero"));
        }
        if (Blank(units) && Blank(amount)) {
            return Fail(units, QStringLiteral("Redeem Units or Amount cannot be empty"));
        }
        if (!Blank(units) && !Blank(amount)) {
            return Fail(units, QStringLiteral("Enter either Units or Amount"), true);
        }
    } else if (type == QLatin1String("SWP")) {
        if (!applicantChecks(c_.Text23, c_.Text22, c_.Combo20, true) ||
            !amountChecks(c_.Text28, false)) {
            return false;
        }
        if (Blank(c_.Text51)) {
            return Fail(c_.Text51, QStringLiteral("No. of Cheques cannot be empty"));
        }
    } else if (type == QLatin1String("STP")) {
        if (!applicantChecks(c_.Text46, c_.Text45, c_.Combo21, true)) {
            return false;
        }
        QLineEdit* amount = c_.Text41;
        // This looks at the raw text, so an amount made only of spaces is reported as zero, and a
        // truly empty one falls through to the next test.
        if (!amount->text().isEmpty() && funds::NumericValue(amount->text()) == 0) {
            return Fail(amount, QStringLiteral("Amount cannot be Zero"));
        }
        if (Blank(amount)) {
            return Fail(amount, QStringLiteral("Amount cannot be empty"));
        }
        if (Blank(c_.Text40)) {
            return Fail(nullptr, QStringLiteral("Scheme to Transfer cannot be empty"));
        }
        if (Blank(c_.Text53)) {
            return Fail(c_.Text53, QStringLiteral("No. of Cheques cannot be empty"));
        }
    } else {
        // This refusal shows no message, unlike the failed checks above.
        return false;  // no type of the list: nothing is sent
    }
    return true;
}

}  // namespace funds
