/*
 * Works out an application's figures from the text of the entry window's boxes and writes the
 * results back as text, so the widgets themselves carry the data between steps. A quantity or
 * price handler fills a value box; recompute reads the three value boxes, picks the highest bid,
 * applies the discount and sets the order and cheque amounts. partPaymentTicked then replaces the
 * cheque amount, or puts back the full one that recompute remembered. Both split retail from
 * non-retail by comparing an amount with the lblRMax label.
 */
#include "ipo/IpoEntryValues.h"

#include <QLabel>
#include <QLineEdit>

#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/vb/VbNumber.h"
#include "ipo/IpoEntryControls.h"
#include "ipo/IpoEntryState.h"

namespace ipo {

namespace {

double Num(const QString& text) {
    return vb::Val(text);
}

QString NumText(double value) {
    return vb::CStr(value);
}

}  // namespace

// The controls are kept by reference, so they must outlive this object.
EntryValues::EntryValues(const EntryControls& controls) : c_(controls) {}

void EntryValues::cutOffTicked() {
    QLineEdit* price1 = c_.edtPrice[0];
    if (c_.ChkCuttOff->isChecked()) {
        // The first bid is tested at the cap price: 150 shares at a cap of 100 make 15000, which
        // passes a retail maximum of 200000. The price box then holds 0 and is locked; the
        // first-bid handlers read that 0 as the cap price.
        if (Num(c_.issue.lblRMax->text()) >=
            Num(c_.edtBid[0]->text()) * Num(c_.issue.lblCap->text())) {
            price1->setText(QStringLiteral("0"));
            price1->setEnabled(false);
        } else {
            prompt::MsgBox(
                QStringLiteral("Cut Off Price Value should not be Greater than Retail Value"),
                prompt::vbOKOnly);
        }
    } else {
        price1->clear();
        c_.edtVal[0]->clear();
        price1->setEnabled(true);
    }
}

void EntryValues::partPaymentTicked() {
    if (!c_.ChkPPayment->isChecked()) {
        c_.edtChAmt->setText(FullChequeAmt);
        c_.Label11->hide();
        c_.lblPartPaymentVal->hide();
        return;
    }
    const double q1 = Num(c_.edtBid[0]->text());
    const double q2 = Num(c_.edtBid[1]->text());
    const double q3 = Num(c_.edtBid[2]->text());
    // Bid 1 wins only when strictly larger than both others, and a tie between 2 and 3 goes to 3;
    // either way the result is the largest of the three quantities.
    MaxBidQty = (q2 < q1 && q3 < q1) ? q1 : (q3 >= q2 ? q3 : q2);
    const auto issue = ipo::CurrentIssue();
    // An order value equal to the retail maximum still counts as retail.
    const bool retail = Num(c_.issue.lblRMax->text()) >= Num(c_.edtAmt->text());
    const QString kind = (retail ? issue->RetailPartPayAvil : issue->NIPartPayAvil).trimmed();
    const QString perShare = (retail ? issue->RetailPartPayVal : issue->NIPartPayVal).trimmed();
    if (kind == QLatin1String("V")) {
        // Kind "V" is a fixed amount per share: 300 shares at 50 make a cheque of 15000.
        c_.edtChAmt->setText(NumText(MaxBidQty * Num(perShare)));
        mPartPayAmount = c_.edtChAmt->text();
        c_.lblPartPaymentVal->setText(perShare);
        c_.Label11->show();
        c_.lblPartPaymentVal->show();
    }
}

void EntryValues::firstQuantityChanged() {
    if (c_.edtPrice[0]->text().isEmpty()) {
        return;
    }
    const double typed = Num(c_.edtPrice[0]->text());
    // A price that reads as 0 stands for the cap price only while the cut-off box is ticked;
    // otherwise the value becomes 0.
    const double price =
        typed != 0 || !c_.ChkCuttOff->isChecked() ? typed : Num(c_.issue.lblCap->text());
    c_.edtVal[0]->setText(NumText(Num(c_.edtBid[0]->text()) * price));
}

void EntryValues::firstPriceChanged() {
    const double typed = Num(c_.edtPrice[0]->text());
    const double price = typed != 0 ? typed : Num(c_.issue.lblCap->text());
    c_.edtVal[0]->setText(NumText(Num(c_.edtBid[0]->text()) * price));
}

void EntryValues::bidChanged(int bid) {
    // Bids count from 1 but the control arrays from 0, so bid 2 is index 1.
    const auto at = static_cast<size_t>(bid - 1);
    c_.edtVal[at]->setText(NumText(Num(c_.edtBid[at]->text()) * Num(c_.edtPrice[at]->text())));
}

void EntryValues::amountChanged() {
    c_.ChkCuttOff->setEnabled(Num(c_.issue.lblRMax->text()) >= Num(c_.edtAmt->text()));
}

void EntryValues::quantityArrow(QLineEdit* box, int16_t& keyCode) {
    // The step is read from the lot size label at each key, so it follows the issue on show.
    BidLotStep = vb::CInt(Num(c_.issue.lblLotSize->text()));
    ipo::StepByLot(box, keyCode, BidLotStep);
}

void EntryValues::SetChequeAmount() {
    // An investment account gets an empty cheque box instead of the order value.
    c_.edtChAmt->setText(c_.investmentAccount() ? QString() : c_.edtAmt->text());
}

void EntryValues::recompute() {
    const auto value = [this](int i) { return Num(c_.edtVal[static_cast<size_t>(i - 1)]->text()); };
    const auto quantity = [this](int i) {
        return Num(c_.edtBid[static_cast<size_t>(i - 1)]->text());
    };
    const auto price = [this](int i) {
        return Num(c_.edtPrice[static_cast<size_t>(i - 1)]->text());
    };
    // Bid 1 only when above both others; equal values go to the later bid.
    const auto highest = [](double v1, double v2, double v3) {
        // Values 15000, 15000, 0 give bid 2; three equal values, three empty boxes included, give
        // bid 3.
        return v1 > v2 && v1 > v3 ? 1 : (v3 >= v2 ? 3 : 2);
    };
    QLineEdit* amt = c_.edtAmt;
    // A fixed price issue has its amount taken from the first bid alone, and the discount and
    // part-payment steps below are skipped.
    if (c_.issue.lblIssType->text() == entry::kFixedPrice) {
        amt->setText(NumText(ipo::RoundUp(value(1))));
        SetChequeAmount();
        return;
    }
    const int top = highest(value(1), value(2), value(3));
    amt->setText(NumText(ipo::RoundUp(value(top))));
    MaxBidQty = quantity(top);
    // Taken before the discount below lowers the amount box, so OrderValue stays the undiscounted
    // figure.
    OrderValue = Num(amt->text());
    SetChequeAmount();
    // At cut-off the first price box holds 0, so the cap price stands in; a discount worked on 0
    // would give a wrong value.
    const double reference[3] = {
        c_.ChkCuttOff->isChecked() ? Num(c_.issue.lblCap->text()) : price(1), price(2), price(3)};
    // Decided once on the undiscounted amount and used again for part payment, so a discount can't
    // move the order into another category halfway through.
    const bool retail = Num(c_.issue.lblRMax->text()) >= Num(amt->text());
    const auto issue = ipo::CurrentIssue();
    const QString kind = (retail ? issue->RetailDisAvil : issue->NIDisAvil).trimmed();
    const double d = Num((retail ? issue->RetailDisVal : issue->NIDisVal).trimmed());
    QLineEdit* const dis[3] = {c_.edtDis[0], c_.edtDis[1], c_.edtDis[2]};
    if (kind == QLatin1String("P") || kind == QLatin1String("V")) {
        for (int i = 0; i < 3; ++i) {
            const double p = reference[i];
            // With price 200, discount 5 and 150 shares, "P" gives 190 a share and 28500 in all,
            // "V" gives 195 and 29250.
            const double each = kind == QLatin1String("P") ? p - p * d / 100 : p - d;
            dis[i]->setText(NumText(each * quantity(i + 1)));
        }
    }
    if (kind != QLatin1String("N")) {
        const double d1 = Num(dis[0]->text()), d2 = Num(dis[1]->text()), d3 = Num(dis[2]->text());
        // Chosen anew, because a flat discount can change the order: 200 at 50 beats 98 at 100 by
        // 10000 to 9800, but 5 off a share makes it 9000 to 9310.
        const int best = highest(d1, d2, d3);
        amt->setText(NumText(ipo::RoundUp(best == 1 ? d1 : best == 2 ? d2 : d3)));
        SetChequeAmount();
    }
    // Stored before the box is unticked below, since partPaymentTicked writes this text back when
    // it finds the box unticked.
    FullChequeAmt = c_.edtChAmt->text();
    const QString partKind = (retail ? issue->RetailPartPayAvil : issue->NIPartPayAvil).trimmed();
    if (partKind == QLatin1String("P") || partKind == QLatin1String("V")) {
        c_.ChkPPayment->setEnabled(true);
        if (c_.ChkPPayment->isChecked()) {
            // A part payment worked out for the earlier bids no longer fits, so the tick is
            // dropped and has to be set again.
            c_.ChkPPayment->setValue(0);
        }
    } else {
        c_.ChkPPayment->setEnabled(false);
    }
}

void EntryValues::clearBids() {
    for (QLineEdit* box : {c_.edtBid[0], c_.edtBid[1], c_.edtBid[2], c_.edtPrice[0], c_.edtPrice[1],
                           c_.edtPrice[2], c_.edtAmt, c_.edtVal[0], c_.edtVal[1], c_.edtVal[2]}) {
        box->clear();
    }
    // amountChanged may have disabled the box for a large order; with the bids gone it is offered
    // again.
    c_.ChkCuttOff->setEnabled(true);
    c_.ChkCuttOff->setChecked(false);
}

}  // namespace ipo
