/*
 * Fills the ticket's lists for the scheme in hand and carries out what a choice in them changes,
 * working on the shared controls behind c_ and keeping no state of its own. fillLists lays down
 * fixed items first, then what the scheme permits. A type choice picks the panel, tab and folio
 * list; a client type choice settles payouts, unit choices and the registered height. Folio
 * choices call FindFolio first and read columns with HeldField after it succeeds. Choices are
 * recognised by their exact text, so the wording in a fill and in the matching test has to change
 * together.
 */
#include "funds/TicketChoices.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <initializer_list>
#include <memory>
#include <utility>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/FundIpoRecords.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderState.h"
#include "funds/TicketControls.h"
#include "funds/TicketShared.h"
#include "widgets/grid/DataGrid.h"

namespace funds {

namespace {

using funds::txns::AddPayouts;
using funds::txns::FindFolio;
using funds::txns::HeldField;
using funds::txns::kCollapsedHeight;
using funds::txns::kNew;
using funds::txns::kRegistered;
using funds::txns::kTypes;
using funds::txns::kUnRegistered;
using funds::txns::OffersDividend;
using funds::txns::SchemeInHand;
using funds::txns::SetHeight;

// The frequency and the units or amount lists share their handling; each reports its errors
// under its own name ("combo7" is written so).
QString ClickLabel(const QWidget& list) {
    const QString name = list.objectName();
    // The label is built from the object name TicketControls gives the list: Combo14 reports as
    // "Combo14_Click", Combo7 as "combo7_Click". Renaming a control there changes the label here.
    return (name == QLatin1String("Combo7") ? QStringLiteral("combo7") : name) +
           QStringLiteral("_Click");
}

}  // namespace

// Both arguments are kept as references, so the controls and the ticket window must outlive this
// object.
TicketChoices::TicketChoices(const TicketControls& controls, forms::FormBase& ticket)
    : c_(controls), ticket_(ticket) {}

void TicketChoices::EnableButtons(std::initializer_list<QPushButton*> buttons, bool on) {
    for (QPushButton* b : buttons) {
        b->setEnabled(on);
    }
}

// ---- the lists ------------------------------------------------------------------------------

void TicketChoices::fillLists() const {
    err::Guard(QStringLiteral("frmMFTxns.PopulateCombos"), [&] {
        // The design's fixed items.
        for (forms::VbComboBox* l :
             {c_.Combo22, c_.Combo23, c_.Combo2, c_.Combo12, c_.Combo3, c_.Combo1}) {
            // Emptied before filling, so that a second call for another scheme does not double the
            // entries.
            l->Clear();
            for (const char* t : {"Mr.", "Mrs.", "Ms."}) {
                l->AddItem(QString::fromLatin1(t));
            }
        }
        c_.Combo6->Clear();
        c_.cmbUNRedemAmt->Clear();
        c_.Combo9->Clear();
        for (const char* t : {"Enter the Amount", "Entire Amount"}) {
            // quantityChosen compares Combo6 with the text "Entire Amount"; if the wording changed
            // here alone, the choice would be handled there as a partial amount.
            c_.Combo6->AddItem(QString::fromLatin1(t));
            c_.cmbUNRedemAmt->AddItem(QString::fromLatin1(t));
        }
        for (const char* t : {"Cheque", "DD"}) {
            c_.Combo9->AddItem(QString::fromLatin1(t));
        }

        c_.cmbClientType->Clear();
        // clientTypeChosen tests the list's text against this same constant, so the item selected
        // on the next line leads to its registered branch.
        c_.cmbClientType->AddItem(kRegistered);
        c_.cmbClientType->setListIndex(0);
        c_.cmbDelMode->Clear();
        c_.cmbDelMode->AddItem(QStringLiteral("Demat"));
        c_.cmbDelMode->AddItem(QStringLiteral("Physical"));
        c_.cmbDelMode->setListIndex(0);
        c_.cmbDepDet->Clear();
        c_.cmbDepDet->AddItem(QStringLiteral("NSDL"));
        c_.cmbDepDet->setListIndex(0);
        c_.cmbMode->Clear();
        c_.cmbMode->AddItem(QStringLiteral("Single"));
        c_.cmbMode->AddItem(QStringLiteral("Joint"));
        c_.cmbMode->setListIndex(0);

        // Without a scheme the lambda returns here: the fixed items above are in place, while the
        // type list, Combo15, the first-item selections and the dates keep what they had.
        const std::shared_ptr<const CMF> mf = SchemeInHand();
        if (!mf) {
            return;
        }
        forms::VbComboBox* types = c_.cmbTxnType;
        types->Clear();
        // The order of these blocks is the order of the type list, and the first type added
        // becomes the selected one below. A scheme that allows redeeming and SIP but no purchase
        // or switch opens on "Redeem".
        if (mf->IsPurchaseAvailable) {
            types->AddItem(QStringLiteral("Purchase"));
            // The two numbers pick the dividend block and its caption, and they must match the
            // DividendBlock call that built the panel: purchase is block 0 with caption 5, SIP is
            // block 5 with caption 0, and the other panels use equal numbers.
            FillPayout(0, 5, *mf, true);
        }
        if (mf->IsAddPurchaseAvailable) {
            // No payout is filled for this type, because its panel has a single reinvest box,
            // Check5, and no payout list.
            types->AddItem(QStringLiteral("Purchase Additional"));
        }
        if (mf->IsRedeemAvailable) {
            types->AddItem(QStringLiteral("Redeem"));
            // Redeem passes false, so its payout list is filled and enabled whether or not the
            // scheme offers a dividend.
            FillPayout(2, 2, *mf, false);
        }
        if (mf->IsSwitchAvailable) {
            types->AddItem(QStringLiteral("Switch"));
            FillPayout(1, 1, *mf, true);
        }
        if (mf->IsSIPAvailable) {
            types->AddItem(QStringLiteral("SIP"));
            FillFrequency(c_.Combo14, mf->SIPFreq);
            FillPayout(5, 0, *mf, true);
        }
        if (mf->IsSWPAvailable) {
            types->AddItem(QStringLiteral("SWP"));
            FillFrequency(c_.Combo7, mf->SWPFreq);
            FillPayout(3, 3, *mf, true);
        }
        if (mf->IsSTPAvailable) {
            types->AddItem(QStringLiteral("STP"));
            FillFrequency(c_.Combo13, mf->STPFreq);
            FillPayout(4, 4, *mf, true);
        }
        // A scheme that permits no type at all leaves the list empty, with nothing to select.
        if (types->ListCount() > 0) {
            types->setListIndex(0);
        }
        c_.Combo15->Clear();
        c_.Combo15->AddItem(QStringLiteral("Single"));
        c_.Combo15->AddItem(QStringLiteral("Joint"));
        c_.Combo15->setListIndex(0);
        for (forms::VbComboBox* l :
             {c_.Combo22, c_.Combo23, c_.Combo2, c_.Combo12, c_.Combo3, c_.Combo1, c_.Combo5,
              c_.Combo6, c_.cmbUNRedemUnits, c_.cmbUNRedemAmt}) {
            // Combo5 and cmbUNRedemUnits get their items in clientTypeChosen, not here, so they
            // may still be empty at this point; the count test passes over them.
            if (l->ListCount() > 0) {
                l->setListIndex(0);
            }
        }
        for (QDateEdit* p :
             {c_.DTPicker4, c_.DTPicker7, c_.DTPicker1, c_.DTPicker2, c_.DTPicker5, c_.DTPicker6}) {
            // The pickers are built with a fixed date in 2000, so the enrolment periods would
            // start there without this step.
            p->setDate(QDate::currentDate());
        }
    });
}

// Sets up one dividend block for the scheme. index selects the reinvest box and the payout list,
// label selects the caption in Label8, and neither is range checked. With dividendTest the whole
// block follows OffersDividend; without it the block is enabled and filled regardless, and the
// caption is left as it is.
void TicketChoices::FillPayout(int index, int label, const CMF& scheme, bool dividendTest) const {
    const auto at = static_cast<size_t>(index);
    forms::VbComboBox* list = c_.cmbDivident[at];
    if (!dividendTest) {
        c_.chkDivident[at]->setEnabled(true);
        list->setEnabled(true);
        AddPayouts(list, scheme.PayoutMechanism);
        return;
    }
    const bool offered = OffersDividend(scheme);
    c_.chkDivident[at]->setEnabled(offered);
    c_.Label8[static_cast<size_t>(label)]->setEnabled(offered);
    // The list is emptied as well as disabled, so no payout of an earlier scheme stays readable in
    // it. clientTypeChosen relies on the empty list too: it adds "ECS" to lists that already have
    // entries and passes over empty ones.
    if (!offered) {
        list->Clear();
    }
    list->setEnabled(offered);
    if (offered) {
        AddPayouts(list, scheme.PayoutMechanism);
    }
}

// Turns the scheme's frequency codes into names, in the order the scheme gives them. "M/Q" adds
// Monthly and Quarterly; a piece has to equal a code exactly, so "m" or "X" adds nothing.
void TicketChoices::FillFrequency(forms::VbComboBox* list, const QString& letters) {
    // frequencyChosen works back from the first letter of these names. F, W, M, Q and H are also
    // the codes, but A is shown as "Yearly", which is why that method treats Y as A.
    const std::pair<const char*, const char*> names[] = {{"F", "Fortnightly"}, {"W", "Weekly"},
                                                         {"M", "Monthly"},     {"Q", "Quarterly"},
                                                         {"H", "Half Yearly"}, {"A", "Yearly"}};
    for (const QString& piece : letters.split(u'/')) {
        for (const auto& [code, name] : names) {
            if (piece == QLatin1String(code)) {
                list->AddItem(QString::fromLatin1(name));
            }
        }
        if (list->ListCount() > 0) {
            list->setListIndex(0);
        }
    }
}

void TicketChoices::depositoryChosen() const {
    err::Guard(QStringLiteral("frmMFTxns.cmbDPID_Click"), [&] {
        forms::VbComboBox* dp = c_.cmbDPID;
        forms::VbComboBox* names = c_.cmbCombo1;
        // A blank account, or a row that cmbCombo1 does not have, leaves the boxes as they were.
        if (dp->Text().trimmed().isEmpty() || dp->ListIndex() >= names->ListCount()) {
            return;
        }
        // cmbCombo1 is a hidden list that runs parallel to cmbDPID: row n there holds the
        // depository's id and name for account row n here. Whatever fills one has to fill the
        // other in the same order.
        names->setListIndex(dp->ListIndex());
        const QString name = names->Text();
        // The text is split at its first dash, so "ID1-North-East" gives the id "ID1" and the name
        // "North-East", the name being cut at 50 characters. Without a dash the boxes are left
        // alone.
        const qsizetype dash = name.indexOf(u'-');
        if (dash < 0) {
            return;
        }
        c_.edtDPID->setText(name.left(dash));
        c_.edtDepName->setText(name.mid(dash + 1, 50));
        const QString acc = dp->Text();
        // If the account has no dash, indexOf gives -1 and the copy starts at 0, so the text is
        // taken from its beginning; "ID1-778" gives "778".
        c_.edtDPAcc->setText(acc.mid(acc.indexOf(u'-') + 1, 50));
        for (QLineEdit* b : {c_.edtDepName, c_.edtDPID, c_.edtDPAcc}) {
            // The three values belong to the chosen account, so they are closed to typing once
            // filled.
            b->setEnabled(false);
        }
    });
}

// ---- what a choice does ---------------------------------------------------------------------

void TicketChoices::clientTypeChosen() const {
    const bool registered = c_.cmbClientType->Text() == kRegistered;
    const QString type = c_.cmbTxnType->Text();
    // These two types share Frame15, where the bank account frame Frame42 stands. For the other
    // types its visibility is left untouched.
    const bool purchaseLike = type == QLatin1String("Purchase") || type == QLatin1String("SIP");
    for (QLabel* h : c_.lblHolding) {
        h->setVisible(registered);
    }
    c_.Label71->setEnabled(!registered);
    if (registered) {
        c_.edtClientId->setEnabled(true);
    } else {
        // An unregistered client has no ID to look up, so an ID typed earlier is removed before
        // the box is closed.
        c_.edtClientId->clear();
        c_.edtClientId->setEnabled(false);
    }
    if (purchaseLike) {
        c_.Frame42->setVisible(registered);
    }
    c_.cmdGetDeatils->setText(registered ? QStringLiteral("Get Details")
                                         : QStringLiteral("Enter Details"));
    // Registered clients get the collapsed height here. The heights for unregistered clients
    // depend on the type and are set in typeChosen.
    if (registered) {
        SetHeight(ticket_, kCollapsedHeight * forms::VerticalScale());
    }
    for (forms::VbComboBox* payout : c_.cmbDivident) {
        const int found = payout->findText(QStringLiteral("ECS"));
        // "ECS" belongs to registered clients. The search keeps it from being added twice when the
        // client type is chosen again, and the count test keeps a list emptied by FillPayout
        // empty.
        if (registered && payout->ListCount() > 0 && found < 0) {
            payout->AddItem(QStringLiteral("ECS"));
        } else if (!registered && found >= 0) {
            payout->RemoveItem(found);
        }
    }
    for (forms::VbComboBox* list : {c_.Combo5, c_.cmbUNRedemUnits}) {
        list->Clear();
        list->AddItem(QStringLiteral("No.of Units"));
        list->AddItem(QStringLiteral("Enter The Amount"));
        // "Entire Investment" is filled in by quantityChosen from the units held in a folio, and
        // it is offered to registered clients alone. The lists are rebuilt from nothing, so the
        // entry also goes away on a change back.
        if (registered) {
            list->AddItem(QStringLiteral("Entire Investment"));
        }
        list->setListIndex(0);
    }
}

// Translates the type's text into its position in kTypes and uses that position for the height,
// panel, tab and folio list. The four arrays and the loop bound of 7 follow the order of kTypes,
// so a new type needs an entry in each of them. A text not found there changes nothing.
void TicketChoices::typeChosen() const {
    const QString type = c_.cmbTxnType->Text();
    const QString client = c_.cmbClientType->Text();
    int which = -1;
    for (int i = 0; i < 7; ++i) {
        if (type == QLatin1String(kTypes[i])) {
            which = i;
            break;
        }
    }
    if (which < 0) {
        return;
    }
    // Fixed heights of the unregistered layout, by type.
    const int unregistered[] = {9210, 7035, 5445, 5445, 9210, 5115, 5880};
    if (which == 0) {
        SetHeight(ticket_, kCollapsedHeight * forms::VerticalScale());
    }
    // Comes after the purchase height so that it wins: an unregistered purchase is first collapsed
    // and then set to 9210.
    if (client == kUnRegistered) {
        SetHeight(ticket_, unregistered[which]);
    }
    QGroupBox* const panels[] = {c_.Frame15, c_.Frame28, c_.Frame14, c_.Frame19,
                                 c_.Frame15, c_.Frame23, c_.Frame35};
    // SIP, position 4, points to tab 0 because it shares Frame15 with Purchase; the page created
    // for position 4 gets no panel of its own.
    const int tabOf[] = {0, 1, 2, 3, 0, 5, 6};
    // The shared tab is retitled for the type. fraUNPurchase and Frame40 occupy the same rectangle
    // in Frame15, so exactly one of the two is shown.
    if (which == 0 || which == 4) {
        c_.SSTab1->setTabText(0, QString::fromLatin1(kTypes[which]));
        c_.fraUNPurchase->setVisible(which == 0);
        c_.Frame40->setVisible(which == 4);
    }
    panels[which]->setVisible(true);
    // The joint details of an additional purchase lie on the tab beside Frame28, not inside it, so
    // they have to be shown separately.
    if (which == 1) {
        c_.Frame44->setVisible(true);
    }
    c_.showTab(tabOf[which]);
    forms::VbComboBox* const folios[] = {c_.Combo10, c_.Combo17, c_.Combo18, c_.Combo19,
                                         c_.Combo10, c_.Combo20, c_.Combo21};
    forms::VbComboBox* folio = folios[which];
    folio->Clear();
    // Purchase and SIP may open a new folio and start on that entry. For the other types the list
    // is left empty here and has to be filled with existing folios afterwards.
    if (which == 0 || which == 4) {
        folio->AddItem(kNew);
        folio->setListIndex(0);
    }
    // Hides the panels of the other types, sparing Frame44 for an additional purchase since it
    // goes with Frame28. SIP skips this pass; the other panels then keep their state, but they lie
    // on tabs that showTab has hidden.
    if (which != 4) {
        for (QGroupBox* f :
             {c_.Frame15, c_.Frame28, c_.Frame44, c_.Frame14, c_.Frame19, c_.Frame23, c_.Frame35}) {
            if (f != panels[which] && !(which == 1 && f == c_.Frame44)) {
                f->setVisible(false);
            }
        }
    }
}

void TicketChoices::deliveryChosen() const {
    const bool demat = c_.cmbDelMode->Text() == QLatin1String("Demat");
    // Disabling the frame also disables what is on it in Qt, so physical delivery closes the
    // depository's Search button without naming it.
    c_.Frame2->setEnabled(demat);
    funds::PaintField(c_.cmbDPID, demat);
    for (QLineEdit* b : {c_.edtDepName, c_.edtDPID, c_.edtDPAcc}) {
        funds::PaintField(b, demat, false);
    }
}

void TicketChoices::modeChosen() const {
    err::Guard(QStringLiteral("cmdMode_Click"), [&] {
        const QString mode = c_.cmbMode->Text();
        const bool joint = mode == QLatin1String("Joint");
        // A text other than the two modes, such as that of an empty selection, leaves the panel as
        // it is.
        if (mode != QLatin1String("Single") && !joint) {
            return;
        }
        c_.Frame8->setEnabled(joint);
        if (!joint) {
            c_.Check1->setChecked(false);
        }
        funds::PaintField(c_.Combo2, joint, false);
        funds::PaintField(c_.Combo3, joint, false);
        if (!joint) {
            // Frame8 is disabled in Single mode, and Qt keeps a child disabled while its parent
            // is. Enabling it here lifts the child's own disabled flag, so it opens as soon as the
            // frame does. The third applicant's boxes below are handled the same way.
            c_.Combo3->setEnabled(true);
        }
        for (QLineEdit* box :
             {c_.edtApplicaant2Name, c_.edtApplicaant3Name, c_.edtPAN2, c_.edtPAN3}) {
            funds::PaintField(box, joint, false);
            if (!joint) {
                // Going back to Single removes the second and third applicants' names and PANs, so
                // they do not stay on a ticket with one holder.
                box->clear();
            }
            if (joint || box == c_.edtApplicaant3Name || box == c_.edtPAN3) {
                box->setEnabled(true);
            }
        }
    });
}

void TicketChoices::folioChosen() const {
    err::Guard(QStringLiteral("Combo10_Click"), [&] {
        if (c_.Combo10->ListIndex() < 0) {
            return;  // the reset's list, nothing chosen
        }
        forms::VbComboBox* mode = c_.cmbMode;
        if (c_.Combo10->Text() != kNew) {
            if (FindFolio(c_.Combo10->Text())) {
                // 0 means Single and 1 Joint; another number leaves the mode as it was. toInt
                // gives 0 for text that is not a number, so a blank column also reads as Single.
                const int hold = HeldField("Hold").toInt();
                if (hold == 0 || hold == 1) {
                    mode->setText(hold == 0 ? QStringLiteral("Single") : QStringLiteral("Joint"));
                }
                mode->setEnabled(false);
                const bool joint = mode->Text() == QLatin1String("Joint");
                // The boxes are filled after the mode has been set. modeChosen empties them for
                // Single, so running it after these lines would wipe the names.
                c_.edtApplicaant2Name->setText(HeldField("Joint1"));
                c_.edtApplicaant3Name->setText(HeldField("Joint2"));
                c_.edtPAN2->setText(HeldField("AppPan2"));
                c_.edtPAN3->setText(HeldField("AppPan3"));
                // A holder's box is ticked when the folio is joint and the name is not blank, so a
                // folio with two holders ticks Check1 and leaves Check2.
                if (joint && !HeldField("Joint1").trimmed().isEmpty()) {
                    c_.Check1->setChecked(true);
                }
                if (joint && !HeldField("Joint2").trimmed().isEmpty()) {
                    c_.Check2->setChecked(true);
                }
                // An existing folio already fixes its holders, so their details and the search
                // buttons are closed to change.
                for (QWidget* w : std::initializer_list<QWidget*>{
                         c_.edtApplicaant2Name, c_.edtApplicaant3Name, c_.edtPAN2, c_.edtPAN3,
                         c_.Combo2, c_.Combo3, c_.Check1, c_.Check2}) {
                    w->setEnabled(false);
                }
                EnableButtons({c_.cmdSearch[0], c_.cmdSearch[1]}, false);
            }
            // The bank account list is closed for any existing folio, even when the lookup above
            // did not find it.
            c_.Combo8->setEnabled(false);
            return;
        }
        c_.Combo8->setEnabled(true);
        // A new folio has no holders on record, so they are taken from the grid of the joint
        // holder form. The mode follows from its row count and is locked in both cases.
        grid::MemTable& joint = forms::FormRegistry::Get<frmMFJoint>().grdThis1()->table();
        if (joint.recordCount() == 0) {
            mode->setText(QStringLiteral("Single"));
            mode->setEnabled(false);
            return;
        }
        // Rows are counted from 0: row 0 is the second applicant and row 1 the third. Further rows
        // are not read.
        joint.setRecNo(0);
        mode->setText(QStringLiteral("Joint"));
        mode->setEnabled(false);
        c_.Check1->setChecked(true);
        c_.edtApplicaant2Name->setText(joint.fieldByName(QStringLiteral("JointName")).toString());
        c_.edtPAN2->setText(joint.fieldByName(QStringLiteral("AppPan")).toString());
        c_.edtApplicaant2Name->setEnabled(false);
        c_.edtPAN2->setEnabled(false);
        if (joint.recordCount() > 1) {
            joint.setRecNo(1);
            c_.Check2->setChecked(true);
            c_.edtApplicaant3Name->setText(
                joint.fieldByName(QStringLiteral("JointName")).toString());
            c_.edtPAN3->setText(joint.fieldByName(QStringLiteral("AppPan")).toString());
            c_.edtApplicaant3Name->setEnabled(false);
            c_.edtPAN3->setEnabled(false);
        }
        EnableButtons({c_.cmdSearch[0], c_.cmdSearch[1]}, false);
    });
}

void TicketChoices::additionalFolioChosen() const {
    err::Guard(QStringLiteral("Combo17_Click"), [&] {
        // A new folio reopens the mode and the search buttons that choosing an existing folio
        // closes further down.
        if (c_.Combo17->Text() == kNew) {
            c_.Combo15->setEnabled(true);
            EnableButtons({c_.Command3[0], c_.Command3[1]}, true);
            return;
        }
        if (!FindFolio(c_.Combo17->Text())) {
            return;
        }
        const int hold = HeldField("Hold").toInt();
        if (hold == 0 || hold == 1) {
            // Same reading of Hold as in folioChosen, and again set before the boxes are filled.
            c_.Combo15->setText(hold == 0 ? QStringLiteral("Single") : QStringLiteral("Joint"));
        }
        c_.Combo15->setEnabled(false);
        const std::pair<QLineEdit*, const char*> boxes[] = {{c_.Text24, "Joint1"},
                                                            {c_.Text27, "Joint2"},
                                                            {c_.Text43, "AppPan2"},
                                                            {c_.Text38, "AppPan3"}};
        for (const auto& [box, column] : boxes) {
            box->setText(HeldField(column));
            box->setEnabled(false);
        }
        c_.Combo22->setEnabled(false);
        c_.Combo23->setEnabled(false);
        EnableButtons({c_.Command3[0], c_.Command3[1]}, false);
    });
}

// The counterpart of modeChosen for the additional purchase. It has no step that empties the
// boxes, so names filled from a folio are not cleared by it.
void TicketChoices::additionalModeChosen() const {
    err::Guard(QStringLiteral("Combo15_Click"), [&] {
        const QString mode = c_.Combo15->Text();
        const bool joint = mode == QLatin1String("Joint");
        if (mode != QLatin1String("Single") && !joint) {
            return;
        }
        c_.Frame44->setEnabled(joint);
        for (forms::VbComboBox* l : {c_.Combo22, c_.Combo23}) {
            funds::PaintField(l, joint, false);
        }
        for (QLineEdit* b : {c_.Text24, c_.Text27, c_.Text43, c_.Text38}) {
            funds::PaintField(b, joint, false);
        }
        if (joint) {
            for (QLineEdit* b : {c_.Text24, c_.Text27, c_.Text43, c_.Text38}) {
                b->setEnabled(true);
            }
        } else {
            // As in modeChosen, these are children of a frame just disabled, so they stay closed
            // until Joint enables Frame44.
            c_.Combo23->setEnabled(true);
            c_.Text27->setEnabled(true);
            c_.Text38->setEnabled(true);
        }
    });
}

// Offers the days on which a plan of the chosen frequency may run. The list passed in decides the
// plan: Combo14 is SIP, Combo13 is STP, and anything else is taken as SWP.
void TicketChoices::frequencyChosen(forms::VbComboBox* frequency) const {
    err::Guard(ClickLabel(*frequency), [&] {
        const std::shared_ptr<const CMF> mf = SchemeInHand();
        if (!mf) {
            return;
        }
        forms::VbComboBox* dates = nullptr;
        QString text;
        if (frequency == c_.Combo14) {
            dates = c_.cmbSIPDate;
            text = mf->SIPDates;
        } else if (frequency == c_.Combo13) {
            dates = c_.cmbSTPDate;
            text = mf->STPDates;
        } else {
            dates = c_.cmbSWPDate;
            text = mf->SWPDates;
        }
        // Emptied before the checks that follow, so a frequency without days does not keep the
        // days of the previous one.
        dates->Clear();
        const QString chosen = frequency->Text();
        if (chosen.isEmpty()) {
            return;
        }
        const QChar letter = chosen[0];
        // Weekly and fortnightly plans run on any day of the month when no list of days is given.
        const bool anyDay = letter == u'W' || letter == u'F';
        // Entries are parted by '#'. In each, the first character is the frequency code, the
        // second is skipped, and days follow parted by '/'. With Monthly chosen,
        // "M:1/10/20#Q:5/15" yields 1, 10 and 20; the quarterly entry does not match.
        for (const QString& entry : text.isEmpty() ? QStringList() : text.split(u'#')) {
            if (entry.isEmpty()) {
                continue;
            }
            const bool match = entry[0] == letter || (letter == u'Y' && entry[0] == u'A');
            if (!match) {
                continue;
            }
            const QStringList pieces = entry.mid(2).split(u'/');
            // Splitting an empty text still gives one empty piece, so an entry without days is
            // recognised by a size of at most 1, not 0.
            if (pieces.size() <= 1 && anyDay) {
                for (int day = 1; day <= 31; ++day) {
                    dates->AddItem(QString::number(day));
                }
                continue;
            }
            for (const QString& p : pieces) {
                dates->AddItem(p);
            }
        }
        if (dates->ListCount() > 0) {
            dates->setListIndex(0);
        }
    });
}

// Fills or frees the box beside a units or amount list. The list decides the box, the text that
// means the whole holding, and the folio list to read: Combo18 for the switch, Combo19 for the
// redemption.
void TicketChoices::quantityChosen(forms::VbComboBox* choice) const {
    err::Guard(ClickLabel(*choice), [&] {
        QLineEdit* target = nullptr;
        QString whole;
        QString folio;
        if (choice == c_.Combo5) {
            target = c_.edtUNSwtUnits;
            whole = QStringLiteral("Entire Investment");
            folio = c_.Combo18->Text();
            if (!target->isEnabled()) {
                return;
            }
        } else if (choice == c_.Combo6) {
            target = c_.edtUNSwtAmt;
            whole = QStringLiteral("Entire Amount");
            folio = c_.Combo18->Text();
            if (!target->isEnabled()) {
                return;
            }
        } else {
            target = c_.edtUNRedemUnits;
            whole = QStringLiteral("Entire Investment");
            folio = c_.Combo19->Text();
            if (!choice->isEnabled()) {
                return;
            }
        }
        // A partial quantity is typed by the user, so the box is opened and any figure from an
        // earlier whole-holding choice is removed.
        if (choice->Text() != whole) {
            target->setReadOnly(false);
            target->clear();
            return;
        }
        // Locked before the folio is looked up, so with an unknown folio the box stays read-only
        // and keeps its text.
        target->setReadOnly(true);
        if (!FindFolio(folio)) {
            return;
        }
        const QString held = HeldField("UHeld");
        if (choice == c_.Combo6) {
            // The whole amount is the units held times the NAV on display: 125.5 units at 20 give
            // "2510". Up to 15 significant digits are written, without trailing zeros.
            const double value = funds::NumericValue(held) * funds::NumericValue(c_.lblNAV->text());
            target->setText(QString::number(value, 'g', 15));
        } else {
            target->setText(held);
        }
    });
}

// Reinvesting and paying out exclude each other, so a tick closes the payout list and clearing it
// reopens the list. The index is the block number given to DividendBlock and is not range checked.
void TicketChoices::dividendTicked(int index) const {
    const auto at = static_cast<size_t>(index);
    c_.cmbDivident[at]->setEnabled(!c_.chkDivident[at]->isChecked());
}

void TicketChoices::quantityLeft(QLineEdit* source) const {
    QLineEdit* other = source == c_.edtUNSwtUnits ? c_.edtUNSwtAmt
                       : source == c_.edtUNSwtAmt ? c_.edtUNSwtUnits
                                                  : c_.edtUNRedemUnits;
    // Units and amount are alternatives. Text in the box being left clears the other box and
    // paints it off; an empty box paints the other one on again, so the user can change sides.
    if (!source->text().isEmpty()) {
        other->clear();
        funds::PaintField(other, false);
    } else {
        funds::PaintField(other, true);
    }
}

}  // namespace funds
