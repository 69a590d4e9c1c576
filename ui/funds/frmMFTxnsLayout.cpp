// The fund transaction ticket laid out by the dealer's choices: the client and transaction type,
// the delivery and holding modes, the folio chosen, the plan's frequency and the units or amount.
#include "funds/frmMFTxns.h"

#include <QDate>
#include <QPushButton>

#include <initializer_list>
#include <memory>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/FundIpoRecords.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderState.h"
#include "funds/TicketControls.h"
#include "funds/TicketShared.h"
#include "pelk/records/funds.h"
#include "shell/modules/MainRoutines.h"

namespace {

namespace rec = pelk::records;
using funds::txns::FindFolio;
using funds::txns::HeldField;
using funds::txns::Holdings;
using funds::txns::kCollapsedHeight;
using funds::txns::kNew;
using funds::txns::kRegistered;
using funds::txns::kTypes;
using funds::txns::kUnRegistered;
using funds::txns::SchemeInHand;
using funds::txns::Wide;

// The frequency and the units or amount lists share their handling; each reports its errors
// under its own name ("combo7" is written so).
QString ClickLabel(const QWidget& list) {
    // Only the exact name "Combo7" is altered: that list gives "combo7_Click", while Combo14 gives
    // "Combo14_Click".
    const QString name = list.objectName();
    return (name == QLatin1String("Combo7") ? QStringLiteral("combo7") : name) +
           QStringLiteral("_Click");
}

}  // namespace

// ---- layout ---------------------------------------------------------------------------------

void frmMFTxns::cmbClientType_Click() {
    // Switches the ticket between a registered and an unregistered client. A registered client
    // gets the investor ID box, the holding links and the "Get Details" caption; for any other
    // choice the ID is cleared and disabled, so cmbTxnType_Click finds no ID to query. The
    // button's caption is more than a label: cmdGetDeatils_Click reads it and does nothing unless
    // it says "Get Details". The guard's label begins with cmd, so look for errors under that
    // spelling.
    err::Guard(QStringLiteral("cmdClientType_Click"), [&] {
        ClearData();
        const bool registered = List("cmbClientType")->Text() == kRegistered;
        const QString type = List("cmbTxnType")->Text();
        const bool purchaseLike = type == QLatin1String("Purchase") || type == QLatin1String("SIP");
        for (QLabel* h : controls_->holdingLinks()) {
            h->setVisible(registered);
        }
        Label("Label71")->setEnabled(!registered);
        if (registered) {
            edtClientId()->setEnabled(true);
        } else {
            edtClientId()->clear();
            edtClientId()->setEnabled(false);
        }
        // Frame42 follows the client type only for Purchase and SIP; under the other types it
        // keeps the visibility it had.
        if (purchaseLike) {
            Frame("Frame42")->setVisible(registered);
        }
        cmdGetDeatils()->setText(registered ? QStringLiteral("Get Details")
                                            : QStringLiteral("Enter Details"));
        // A registered ticket starts collapsed and is opened by CallResponseHold once the holdings
        // are answered. The unregistered heights are set in cmbTxnType_Click.
        if (registered) {
            SetHeight(kCollapsedHeight * forms::VerticalScale());
        }
        // ECS is offered to registered clients alone. The lookup before adding keeps repeated
        // switching from listing it twice, and an empty payout list stays empty, so ECS never
        // appears as the only entry.
        for (forms::VbComboBox* payout : controls_->payoutLists()) {
            const int found = payout->findText(QStringLiteral("ECS"));
            if (registered && payout->ListCount() > 0 && found < 0) {
                payout->AddItem(QStringLiteral("ECS"));
            } else if (!registered && found >= 0) {
                payout->RemoveItem(found);
            }
        }
        // Both lists are rebuilt from nothing, so a client change cannot pile up entries: three
        // for a registered client, two otherwise. "Entire Investment" is left out for the
        // unregistered because Choice_Click fills it from a held folio.
        for (const char* l : {"Combo5", "cmbUNRedemUnits"}) {
            forms::VbComboBox* list = List(l);
            list->Clear();
            list->AddItem(QStringLiteral("No.of Units"));
            list->AddItem(QStringLiteral("Enter The Amount"));
            if (registered) {
                list->AddItem(QStringLiteral("Entire Investment"));
            }
            list->setListIndex(0);
        }
    });
}

// Does two separate things: asks for the client's holdings when a registered client has an ID,
// then shows the panel, tab, height and folio list of the chosen type. The answer to the query
// comes later through CallResponseHold, which refills the folio lists prepared here.
void frmMFTxns::cmbTxnType_Click() {
    err::Guard(QStringLiteral("cmdTxnType_Click"), [&] {
        ClearData();
        const QString type = List("cmbTxnType")->Text();
        const QString client = List("cmbClientType")->Text();
        const QString id = edtClientId()->text().trimmed();
        if (client == kRegistered && !id.isEmpty()) {
            // With the count back at zero, the next CallResponseHold cuts the folio array down to
            // its first slot and begins again. Otherwise the previous client's folios would be
            // offered with the new ones.
            heldFolioCount_ = 0;
            // The query record holds only the raw pointers taken from these strings, so they must
            // stay alive until Send has returned.
            const platform::Bstr clientId = Wide(id);
            const platform::Bstr symbol = Wide(funds::SelectedSchemeSymbol());
            const platform::Bstr blank(" ");
            rec::FundQueryRec q{};
            q.QueryKind = type == QLatin1String("Purchase") || type == QLatin1String("SIP") ? 5 : 6;
            q.ClientCode = clientId.get();
            q.ResumeDate = 0;
            q.ResumeTime = blank.get();
            q.Symbol = symbol.get();
            q.PaymentMode = 2;
            q.ClientType = 2;
            q.Segment = 9;
            q.IpoStatus = 11;
            // Holding rows are added reply by reply, so both windows are emptied before the query
            // goes; rows left from an earlier client or type would stand among the new ones.
            Holdings().Hide();
            Holdings().grdHold()->table().clearRows();
            auto& joint = forms::FormRegistry::Get<frmMFJoint>();
            joint.Hide();
            joint.grdThis1()->table().clearRows();
            lastSend_ = mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "UIIPOQRYRQ",
                                                 &q, static_cast<int32_t>(sizeof q));
        }
        // The place of the type in kTypes picks its slot in four parallel arrays below: heights,
        // panels, tabs and folio lists. A type added or moved in kTypes needs the same change in
        // each of them and in the loop's limit of 7. A text that matches none leaves the layout as
        // it is, although the holdings query has already gone out.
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
        // The order decides the height for slot 0: a registered client keeps the collapsed height
        // times the screen's scale, while an unregistered one is then set to 9210. The
        // unregistered heights are used as they stand, without the scale.
        if (which == 0) {
            SetHeight(kCollapsedHeight * forms::VerticalScale());
        }
        if (client == kUnRegistered) {
            SetHeight(unregistered[which]);
        }
        // Slots 0 and 4 share Frame15, tab 0 and Combo10. The tab's caption and the two inner
        // frames, fraUNPurchase and Frame40, tell them apart.
        const char* const panels[] = {"Frame15", "Frame28", "Frame14", "Frame19",
                                      "Frame15", "Frame23", "Frame35"};
        const int tabOf[] = {0, 1, 2, 3, 0, 5, 6};
        if (which == 0 || which == 4) {
            controls_->tabs()->setTabText(0, QString::fromLatin1(kTypes[which]));
            Frame("fraUNPurchase")->setVisible(which == 0);
            Frame("Frame40")->setVisible(which == 4);
        }
        Frame(panels[which])->setVisible(true);
        if (which == 1) {
            Frame("Frame44")->setVisible(true);
        }
        controls_->showTab(tabOf[which]);
        const char* const folios[] = {"Combo10", "Combo17", "Combo18", "Combo19",
                                      "Combo10", "Combo20", "Combo21"};
        // Only slots 0 and 4 can open a new folio, so only they get the kNew entry. The other
        // lists stay empty until CallResponseHold puts the held folios in.
        forms::VbComboBox* folio = List(folios[which]);
        folio->Clear();
        if (which == 0 || which == 4) {
            folio->AddItem(kNew);
            folio->setListIndex(0);
        }
        if (which != 4) {
            for (const char* f :
                 {"Frame15", "Frame28", "Frame44", "Frame14", "Frame19", "Frame23", "Frame35"}) {
                if (QLatin1String(f) != QLatin1String(panels[which]) &&
                    !(which == 1 && QLatin1String(f) == QLatin1String("Frame44"))) {
                    Frame(f)->setVisible(false);
                }
            }
        }
    });
}

// Any text but "Demat", an empty one included, turns the depository fields off. Their contents are
// not cleared here.
void frmMFTxns::cmbDelMode_Click() {
    const bool demat = List("cmbDelMode")->Text() == QLatin1String("Demat");
    Frame("Frame2")->setEnabled(demat);
    funds::PaintField(List("cmbDPID"), demat);
    for (const char* b : {"edtDepName", "edtDPID", "edtDPAcc"}) {
        funds::PaintField(Box(b), demat, false);
    }
}

void frmMFTxns::cmbMode_Click() {
    // Single and Joint are the only texts acted on; anything else leaves the applicants' fields
    // untouched. Going to Single also wipes the names and PANs of the second and third applicants,
    // so that a joint holder typed earlier does not stay on the ticket.
    err::Guard(QStringLiteral("cmdMode_Click"), [&] {
        const QString mode = List("cmbMode")->Text();
        const bool joint = mode == QLatin1String("Joint");
        if (mode != QLatin1String("Single") && !joint) {
            return;
        }
        Frame("Frame8")->setEnabled(joint);
        if (!joint) {
            Check("Check1")->setChecked(false);
        }
        funds::PaintField(List("Combo2"), joint, false);
        funds::PaintField(List("Combo3"), joint, false);
        if (!joint) {
            List("Combo3")->setEnabled(true);
        }
        for (const char* b : {"edtApplicaant2Name", "edtApplicaant3Name", "edtPAN2", "edtPAN3"}) {
            QLineEdit* box = Box(b);
            funds::PaintField(box, joint, false);
            if (!joint) {
                box->clear();
            }
            // This comes after PaintField so that it has the last word on the enabled state: all
            // four boxes under Joint, and the third applicant's two under Single.
            if (joint || QLatin1String(b) == QLatin1String("edtApplicaant3Name") ||
                QLatin1String(b) == QLatin1String("edtPAN3")) {
                box->setEnabled(true);
            }
        }
    });
}

void frmMFTxns::Combo10_Click() {
    // Sets the holding mode from the folio chosen. A held folio brings its own mode and joint
    // holders, which are filled in and locked. A new folio takes its joint holders from the grid
    // of the frmMFJoint window instead. FormUpdateDP runs this again after each joint holder
    // delivered, so it has to give the same result when repeated.
    err::Guard(QStringLiteral("Combo10_Click"), [&] {
        if (List("Combo10")->ListIndex() < 0) {
            return;  // the reset's list, nothing chosen
        }
        forms::VbComboBox* mode = List("cmbMode");
        // The buttons are found by name and used without a check, so cmdSearch_0 and cmdSearch_1
        // must both exist on the form.
        auto searches = [this](bool on) {
            for (int i = 0; i < 2; ++i) {
                findChild<QPushButton*>(QStringLiteral("cmdSearch_%1").arg(i))->setEnabled(on);
            }
        };
        if (List("Combo10")->Text() != kNew) {
            // HeldField is given no folio, so it may be read only after FindFolio has succeeded.
            if (FindFolio(List("Combo10")->Text())) {
                // 0 means Single and 1 means Joint; any other number leaves the mode alone. A text
                // that is not a number converts to 0 and so counts as Single.
                const int hold = HeldField("Hold").toInt();
                if (hold == 0 || hold == 1) {
                    mode->setText(hold == 0 ? QStringLiteral("Single") : QStringLiteral("Joint"));
                }
                mode->setEnabled(false);
                const bool joint = mode->Text() == QLatin1String("Joint");
                Box("edtApplicaant2Name")->setText(HeldField("Joint1"));
                Box("edtApplicaant3Name")->setText(HeldField("Joint2"));
                Box("edtPAN2")->setText(HeldField("AppPan2"));
                Box("edtPAN3")->setText(HeldField("AppPan3"));
                if (joint && !HeldField("Joint1").trimmed().isEmpty()) {
                    Check("Check1")->setChecked(true);
                }
                if (joint && !HeldField("Joint2").trimmed().isEmpty()) {
                    Check("Check2")->setChecked(true);
                }
                for (QWidget* w : std::initializer_list<QWidget*>{
                         Box("edtApplicaant2Name"), Box("edtApplicaant3Name"), Box("edtPAN2"),
                         Box("edtPAN3"), List("Combo2"), List("Combo3"), Check("Check1"),
                         Check("Check2")}) {
                    w->setEnabled(false);
                }
                searches(false);
            }
            // The bank list is closed for every held folio, even one that FindFolio did not find.
            List("Combo8")->setEnabled(false);
            return;
        }
        List("Combo8")->setEnabled(true);
        // The number of rows decides the mode: none gives Single, one fills the second applicant,
        // two or more fill the second and third. Records count from 0, so with three rows numbers
        // 0 and 1 are used and the last is ignored.
        grid::MemTable& joint = forms::FormRegistry::Get<frmMFJoint>().grdThis1()->table();
        if (joint.recordCount() == 0) {
            mode->setText(QStringLiteral("Single"));
            mode->setEnabled(false);
            return;
        }
        joint.setRecNo(0);
        mode->setText(QStringLiteral("Joint"));
        mode->setEnabled(false);
        Check("Check1")->setChecked(true);
        Box("edtApplicaant2Name")
            ->setText(joint.fieldByName(QStringLiteral("JointName")).toString());
        Box("edtPAN2")->setText(joint.fieldByName(QStringLiteral("AppPan")).toString());
        Box("edtApplicaant2Name")->setEnabled(false);
        Box("edtPAN2")->setEnabled(false);
        if (joint.recordCount() > 1) {
            joint.setRecNo(1);
            Check("Check2")->setChecked(true);
            Box("edtApplicaant3Name")
                ->setText(joint.fieldByName(QStringLiteral("JointName")).toString());
            Box("edtPAN3")->setText(joint.fieldByName(QStringLiteral("AppPan")).toString());
            Box("edtApplicaant3Name")->setEnabled(false);
            Box("edtPAN3")->setEnabled(false);
        }
        searches(false);
    });
}

void frmMFTxns::Combo17_Click() {
    // Does for Combo15 and the Text boxes what Combo10_Click does for cmbMode, without the joint
    // window's grid. The locks come after the mode is set, because Combo15_Click enables these
    // same controls and would open them again if it ran later.
    err::Guard(QStringLiteral("Combo17_Click"), [&] {
        auto buttons = [this](bool on) {
            for (int i = 0; i < 2; ++i) {
                findChild<QPushButton*>(QStringLiteral("Command3_%1").arg(i))->setEnabled(on);
            }
        };
        if (List("Combo17")->Text() == kNew) {
            List("Combo15")->setEnabled(true);
            buttons(true);
            return;
        }
        if (!FindFolio(List("Combo17")->Text())) {
            return;
        }
        const int hold = HeldField("Hold").toInt();
        if (hold == 0 || hold == 1) {
            List("Combo15")->setText(hold == 0 ? QStringLiteral("Single")
                                               : QStringLiteral("Joint"));
        }
        List("Combo15")->setEnabled(false);
        const std::pair<const char*, const char*> boxes[] = {{"Text24", "Joint1"},
                                                             {"Text27", "Joint2"},
                                                             {"Text43", "AppPan2"},
                                                             {"Text38", "AppPan3"}};
        for (const auto& [box, column] : boxes) {
            Box(box)->setText(HeldField(column));
            Box(box)->setEnabled(false);
        }
        List("Combo22")->setEnabled(false);
        List("Combo23")->setEnabled(false);
        buttons(false);
    });
}

void frmMFTxns::Combo15_Click() {
    // The counterpart of cmbMode_Click for this panel. Unlike that one, it clears no names or PANs
    // on the way to Single.
    err::Guard(QStringLiteral("Combo15_Click"), [&] {
        const QString mode = List("Combo15")->Text();
        const bool joint = mode == QLatin1String("Joint");
        if (mode != QLatin1String("Single") && !joint) {
            return;
        }
        Frame("Frame44")->setEnabled(joint);
        for (const char* l : {"Combo22", "Combo23"}) {
            funds::PaintField(List(l), joint, false);
        }
        for (const char* b : {"Text24", "Text27", "Text43", "Text38"}) {
            funds::PaintField(Box(b), joint, false);
        }
        if (joint) {
            for (const char* b : {"Text24", "Text27", "Text43", "Text38"}) {
                Box(b)->setEnabled(true);
            }
        } else {
            List("Combo23")->setEnabled(true);
            Box("Text27")->setEnabled(true);
            Box("Text38")->setEnabled(true);
        }
    });
}

// Fills the list of days for a plan from the scheme's text. Entries are parted by "#"; the first
// character of each is the frequency's letter, the second is skipped and the rest are days parted
// by "/". With "M:1/5/10#Q:15" and "Monthly" chosen, the list gets 1, 5 and 10.
void frmMFTxns::Frequency_Click(forms::VbComboBox* frequency) {
    err::Guard(ClickLabel(*frequency), [&] {
        const std::shared_ptr<const CMF> mf = SchemeInHand();
        if (!mf) {
            return;
        }
        forms::VbComboBox* dates = nullptr;
        QString text;
        if (frequency == List("Combo14")) {
            dates = List("cmbSIPDate");
            text = mf->SIPDates;
        } else if (frequency == List("Combo13")) {
            dates = List("cmbSTPDate");
            text = mf->STPDates;
        } else {
            dates = List("cmbSWPDate");
            text = mf->SWPDates;
        }
        // Cleared before the frequency is looked at, so a frequency the scheme has no entry for
        // ends with an empty list and not with the last one's days.
        dates->Clear();
        const QString chosen = frequency->Text();
        if (chosen.isEmpty()) {
            return;
        }
        const QChar letter = chosen[0];
        // Weekly and fortnightly plans run on any day of the month when no list of days is given.
        const bool anyDay = letter == u'W' || letter == u'F';
        for (const QString& entry : text.isEmpty() ? QStringList() : text.split(u'#')) {
            if (entry.isEmpty()) {
                continue;
            }
            // A yearly choice also accepts entries that begin with A.
            const bool match = entry[0] == letter || (letter == u'Y' && entry[0] == u'A');
            if (!match) {
                continue;
            }
            const QStringList pieces = entry.mid(2).split(u'/');
            // Splitting an empty text still gives one piece, so "no days given" shows as a size of
            // 1. An entry "W:" therefore offers 1 to 31, while "W:2/9" offers just 2 and 9.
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

// Shared by the three units or amount lists. Choosing the whole holding locks the box and fills it
// from the folio; any other choice opens the box and empties it, so a figure filled in earlier is
// not taken for a typed one.
void frmMFTxns::Choice_Click(forms::VbComboBox* choice) {
    err::Guard(ClickLabel(*choice), [&] {
        QLineEdit* target = nullptr;
        QString whole;
        QString folio;
        if (choice == List("Combo5")) {
            target = Box("edtUNSwtUnits");
            whole = QStringLiteral("Entire Investment");
            folio = List("Combo18")->Text();
            if (!target->isEnabled()) {
                return;
            }
        } else if (choice == List("Combo6")) {
            target = Box("edtUNSwtAmt");
            whole = QStringLiteral("Entire Amount");
            folio = List("Combo18")->Text();
            if (!target->isEnabled()) {
                return;
            }
        } else {
            target = Box("edtUNRedemUnits");
            whole = QStringLiteral("Entire Investment");
            folio = List("Combo19")->Text();
            if (!choice->isEnabled()) {
                return;
            }
        }
        if (choice->Text() != whole) {
            target->setReadOnly(false);
            target->clear();
            return;
        }
        target->setReadOnly(true);
        if (!FindFolio(folio)) {
            return;
        }
        const QString held = HeldField("UHeld");
        if (choice == List("Combo6")) {
            // The holding is kept in units, so the amount is worked out from the NAV on the
            // ticket: 100.5 units at 20 give "2010". Fifteen significant digits keep a large
            // amount out of exponent form.
            const double value =
                funds::NumericValue(held) * funds::NumericValue(Label("lblNAV")->text());
            target->setText(QString::number(value, 'g', 15));
        } else {
            target->setText(held);
        }
    });
}

void frmMFTxns::chkDivident_Click(int index) {
    // A ticked box closes the payout list of the same index.
    cmbDivident(index)->setEnabled(!chkDivident(index)->isChecked());
}

// Units and amount exclude each other in a switch: leaving a filled box empties the opposite one
// and paints it off, and leaving an empty box paints the opposite one on again.
void frmMFTxns::UnitsAmount_LostFocus(QLineEdit* source) {
    QLineEdit* other = source == Box("edtUNSwtUnits") ? Box("edtUNSwtAmt")
                       : source == Box("edtUNSwtAmt") ? Box("edtUNSwtUnits")
                                                      : Box("edtUNRedemUnits");
    if (!source->text().isEmpty()) {
        other->clear();
        funds::PaintField(other, false);
    } else {
        funds::PaintField(other, true);
    }
}
