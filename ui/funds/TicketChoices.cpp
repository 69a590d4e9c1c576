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
    return (name == QLatin1String("Combo7") ? QStringLiteral("combo7") : name) +
           QStringLiteral("_Click");
}

}  // namespace

TicketChoices::TicketChoices(TicketControls& controls, forms::FormBase& ticket)
    : c_(controls), ticket_(ticket) {}

void TicketChoices::EnableButtons(const char* prefix, bool on) const {
    for (int i = 0; i < 2; ++i) {
        c_.Button(qPrintable(QLatin1String(prefix) + QString::number(i)))->setEnabled(on);
    }
}

// ---- the lists ------------------------------------------------------------------------------

void TicketChoices::fillLists() const {
    err::Guard(QStringLiteral("frmMFTxns.PopulateCombos"), [&] {
        // The design's fixed items.
        for (const char* sal : {"Combo22", "Combo23", "Combo2", "Combo12", "Combo3", "Combo1"}) {
            forms::VbComboBox* l = c_.List(sal);
            l->Clear();
            for (const char* t : {"Mr.", "Mrs.", "Ms."}) {
                l->AddItem(QString::fromLatin1(t));
            }
        }
        c_.List("Combo6")->Clear();
        c_.List("cmbUNRedemAmt")->Clear();
        c_.List("Combo9")->Clear();
        for (const char* t : {"Enter the Amount", "Entire Amount"}) {
            c_.List("Combo6")->AddItem(QString::fromLatin1(t));
            c_.List("cmbUNRedemAmt")->AddItem(QString::fromLatin1(t));
        }
        for (const char* t : {"Cheque", "DD"}) {
            c_.List("Combo9")->AddItem(QString::fromLatin1(t));
        }

        c_.List("cmbClientType")->Clear();
        c_.List("cmbClientType")->AddItem(kRegistered);
        c_.List("cmbClientType")->setListIndex(0);
        c_.List("cmbDelMode")->Clear();
        c_.List("cmbDelMode")->AddItem(QStringLiteral("Demat"));
        c_.List("cmbDelMode")->AddItem(QStringLiteral("Physical"));
        c_.List("cmbDelMode")->setListIndex(0);
        c_.List("cmbDepDet")->Clear();
        c_.List("cmbDepDet")->AddItem(QStringLiteral("NSDL"));
        c_.List("cmbDepDet")->setListIndex(0);
        c_.List("cmbMode")->Clear();
        c_.List("cmbMode")->AddItem(QStringLiteral("Single"));
        c_.List("cmbMode")->AddItem(QStringLiteral("Joint"));
        c_.List("cmbMode")->setListIndex(0);

        const std::shared_ptr<const CMF> mf = SchemeInHand();
        if (!mf) {
            return;
        }
        forms::VbComboBox* types = c_.List("cmbTxnType");
        types->Clear();
        if (mf->IsPurchaseAvailable) {
            types->AddItem(QStringLiteral("Purchase"));
            FillPayout(0, 5, *mf, true);
        }
        if (mf->IsAddPurchaseAvailable) {
            types->AddItem(QStringLiteral("Purchase Additional"));
        }
        if (mf->IsRedeemAvailable) {
            types->AddItem(QStringLiteral("Redeem"));
            FillPayout(2, 2, *mf, false);
        }
        if (mf->IsSwitchAvailable) {
            types->AddItem(QStringLiteral("Switch"));
            FillPayout(1, 1, *mf, true);
        }
        if (mf->IsSIPAvailable) {
            types->AddItem(QStringLiteral("SIP"));
            FillFrequency(c_.List("Combo14"), mf->SIPFreq);
            FillPayout(5, 0, *mf, true);
        }
        if (mf->IsSWPAvailable) {
            types->AddItem(QStringLiteral("SWP"));
            FillFrequency(c_.List("Combo7"), mf->SWPFreq);
            FillPayout(3, 3, *mf, true);
        }
        if (mf->IsSTPAvailable) {
            types->AddItem(QStringLiteral("STP"));
            FillFrequency(c_.List("Combo13"), mf->STPFreq);
            FillPayout(4, 4, *mf, true);
        }
        if (types->ListCount() > 0) {
            types->setListIndex(0);
        }
        c_.List("Combo15")->Clear();
        c_.List("Combo15")->AddItem(QStringLiteral("Single"));
        c_.List("Combo15")->AddItem(QStringLiteral("Joint"));
        c_.List("Combo15")->setListIndex(0);
        for (const char* l : {"Combo22", "Combo23", "Combo2", "Combo12", "Combo3", "Combo1",
                              "Combo5", "Combo6", "cmbUNRedemUnits", "cmbUNRedemAmt"}) {
            if (c_.List(l)->ListCount() > 0) {
                c_.List(l)->setListIndex(0);
            }
        }
        for (const char* p :
             {"DTPicker4", "DTPicker7", "DTPicker1", "DTPicker2", "DTPicker5", "DTPicker6"}) {
            c_.Picker(p)->setDate(QDate::currentDate());
        }
    });
}

void TicketChoices::FillPayout(int index, int label, const CMF& scheme, bool dividendTest) const {
    const auto at = static_cast<size_t>(index);
    forms::VbComboBox* list = c_.payoutLists()[at];
    if (!dividendTest) {
        c_.dividendChecks()[at]->setEnabled(true);
        list->setEnabled(true);
        AddPayouts(list, scheme.PayoutMechanism);
        return;
    }
    const bool offered = OffersDividend(scheme);
    c_.dividendChecks()[at]->setEnabled(offered);
    c_.payoutCaptions()[static_cast<size_t>(label)]->setEnabled(offered);
    if (!offered) {
        list->Clear();
    }
    list->setEnabled(offered);
    if (offered) {
        AddPayouts(list, scheme.PayoutMechanism);
    }
}

void TicketChoices::FillFrequency(forms::VbComboBox* list, const QString& letters) {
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
        forms::VbComboBox* dp = c_.List("cmbDPID");
        forms::VbComboBox* names = c_.List("cmbCombo1");
        if (dp->Text().trimmed().isEmpty() || dp->ListIndex() >= names->ListCount()) {
            return;
        }
        names->setListIndex(dp->ListIndex());
        const QString name = names->Text();
        const qsizetype dash = name.indexOf(u'-');
        if (dash < 0) {
            return;
        }
        c_.Box("edtDPID")->setText(name.left(dash));
        c_.Box("edtDepName")->setText(name.mid(dash + 1, 50));
        const QString acc = dp->Text();
        c_.Box("edtDPAcc")->setText(acc.mid(acc.indexOf(u'-') + 1, 50));
        for (const char* b : {"edtDepName", "edtDPID", "edtDPAcc"}) {
            c_.Box(b)->setEnabled(false);
        }
    });
}

// ---- what a choice does ---------------------------------------------------------------------

void TicketChoices::clientTypeChosen() const {
    const bool registered = c_.List("cmbClientType")->Text() == kRegistered;
    const QString type = c_.List("cmbTxnType")->Text();
    const bool purchaseLike = type == QLatin1String("Purchase") || type == QLatin1String("SIP");
    for (QLabel* h : c_.holdingLinks()) {
        h->setVisible(registered);
    }
    c_.Label("Label71")->setEnabled(!registered);
    if (registered) {
        c_.clientId()->setEnabled(true);
    } else {
        c_.clientId()->clear();
        c_.clientId()->setEnabled(false);
    }
    if (purchaseLike) {
        c_.Frame("Frame42")->setVisible(registered);
    }
    c_.getDetails()->setText(registered ? QStringLiteral("Get Details")
                                        : QStringLiteral("Enter Details"));
    if (registered) {
        SetHeight(ticket_, kCollapsedHeight * forms::VerticalScale());
    }
    for (forms::VbComboBox* payout : c_.payoutLists()) {
        const int found = payout->findText(QStringLiteral("ECS"));
        if (registered && payout->ListCount() > 0 && found < 0) {
            payout->AddItem(QStringLiteral("ECS"));
        } else if (!registered && found >= 0) {
            payout->RemoveItem(found);
        }
    }
    for (const char* l : {"Combo5", "cmbUNRedemUnits"}) {
        forms::VbComboBox* list = c_.List(l);
        list->Clear();
        list->AddItem(QStringLiteral("No.of Units"));
        list->AddItem(QStringLiteral("Enter The Amount"));
        if (registered) {
            list->AddItem(QStringLiteral("Entire Investment"));
        }
        list->setListIndex(0);
    }
}

void TicketChoices::typeChosen() const {
    const QString type = c_.List("cmbTxnType")->Text();
    const QString client = c_.List("cmbClientType")->Text();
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
    if (client == kUnRegistered) {
        SetHeight(ticket_, unregistered[which]);
    }
    const char* const panels[] = {"Frame15", "Frame28", "Frame14", "Frame19",
                                  "Frame15", "Frame23", "Frame35"};
    const int tabOf[] = {0, 1, 2, 3, 0, 5, 6};
    if (which == 0 || which == 4) {
        c_.tabs()->setTabText(0, QString::fromLatin1(kTypes[which]));
        c_.Frame("fraUNPurchase")->setVisible(which == 0);
        c_.Frame("Frame40")->setVisible(which == 4);
    }
    c_.Frame(panels[which])->setVisible(true);
    if (which == 1) {
        c_.Frame("Frame44")->setVisible(true);
    }
    c_.showTab(tabOf[which]);
    const char* const folios[] = {"Combo10", "Combo17", "Combo18", "Combo19",
                                  "Combo10", "Combo20", "Combo21"};
    forms::VbComboBox* folio = c_.List(folios[which]);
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
                c_.Frame(f)->setVisible(false);
            }
        }
    }
}

void TicketChoices::deliveryChosen() const {
    const bool demat = c_.List("cmbDelMode")->Text() == QLatin1String("Demat");
    c_.Frame("Frame2")->setEnabled(demat);
    funds::PaintField(c_.List("cmbDPID"), demat);
    for (const char* b : {"edtDepName", "edtDPID", "edtDPAcc"}) {
        funds::PaintField(c_.Box(b), demat, false);
    }
}

void TicketChoices::modeChosen() const {
    err::Guard(QStringLiteral("cmdMode_Click"), [&] {
        const QString mode = c_.List("cmbMode")->Text();
        const bool joint = mode == QLatin1String("Joint");
        if (mode != QLatin1String("Single") && !joint) {
            return;
        }
        c_.Frame("Frame8")->setEnabled(joint);
        if (!joint) {
            c_.Check("Check1")->setChecked(false);
        }
        funds::PaintField(c_.List("Combo2"), joint, false);
        funds::PaintField(c_.List("Combo3"), joint, false);
        if (!joint) {
            c_.List("Combo3")->setEnabled(true);
        }
        for (const char* b : {"edtApplicaant2Name", "edtApplicaant3Name", "edtPAN2", "edtPAN3"}) {
            QLineEdit* box = c_.Box(b);
            funds::PaintField(box, joint, false);
            if (!joint) {
                box->clear();
            }
            if (joint || QLatin1String(b) == QLatin1String("edtApplicaant3Name") ||
                QLatin1String(b) == QLatin1String("edtPAN3")) {
                box->setEnabled(true);
            }
        }
    });
}

void TicketChoices::folioChosen() const {
    err::Guard(QStringLiteral("Combo10_Click"), [&] {
        if (c_.List("Combo10")->ListIndex() < 0) {
            return;  // the reset's list, nothing chosen
        }
        forms::VbComboBox* mode = c_.List("cmbMode");
        if (c_.List("Combo10")->Text() != kNew) {
            if (FindFolio(c_.List("Combo10")->Text())) {
                const int hold = HeldField("Hold").toInt();
                if (hold == 0 || hold == 1) {
                    mode->setText(hold == 0 ? QStringLiteral("Single") : QStringLiteral("Joint"));
                }
                mode->setEnabled(false);
                const bool joint = mode->Text() == QLatin1String("Joint");
                c_.Box("edtApplicaant2Name")->setText(HeldField("Joint1"));
                c_.Box("edtApplicaant3Name")->setText(HeldField("Joint2"));
                c_.Box("edtPAN2")->setText(HeldField("AppPan2"));
                c_.Box("edtPAN3")->setText(HeldField("AppPan3"));
                if (joint && !HeldField("Joint1").trimmed().isEmpty()) {
                    c_.Check("Check1")->setChecked(true);
                }
                if (joint && !HeldField("Joint2").trimmed().isEmpty()) {
                    c_.Check("Check2")->setChecked(true);
                }
                for (QWidget* w : std::initializer_list<QWidget*>{
                         c_.Box("edtApplicaant2Name"), c_.Box("edtApplicaant3Name"),
                         c_.Box("edtPAN2"), c_.Box("edtPAN3"), c_.List("Combo2"), c_.List("Combo3"),
                         c_.Check("Check1"), c_.Check("Check2")}) {
                    w->setEnabled(false);
                }
                EnableButtons("cmdSearch_", false);
            }
            c_.List("Combo8")->setEnabled(false);
            return;
        }
        c_.List("Combo8")->setEnabled(true);
        grid::MemTable& joint = forms::FormRegistry::Get<frmMFJoint>().grdThis1()->table();
        if (joint.recordCount() == 0) {
            mode->setText(QStringLiteral("Single"));
            mode->setEnabled(false);
            return;
        }
        joint.setRecNo(0);
        mode->setText(QStringLiteral("Joint"));
        mode->setEnabled(false);
        c_.Check("Check1")->setChecked(true);
        c_.Box("edtApplicaant2Name")
            ->setText(joint.fieldByName(QStringLiteral("JointName")).toString());
        c_.Box("edtPAN2")->setText(joint.fieldByName(QStringLiteral("AppPan")).toString());
        c_.Box("edtApplicaant2Name")->setEnabled(false);
        c_.Box("edtPAN2")->setEnabled(false);
        if (joint.recordCount() > 1) {
            joint.setRecNo(1);
            c_.Check("Check2")->setChecked(true);
            c_.Box("edtApplicaant3Name")
                ->setText(joint.fieldByName(QStringLiteral("JointName")).toString());
            c_.Box("edtPAN3")->setText(joint.fieldByName(QStringLiteral("AppPan")).toString());
            c_.Box("edtApplicaant3Name")->setEnabled(false);
            c_.Box("edtPAN3")->setEnabled(false);
        }
        EnableButtons("cmdSearch_", false);
    });
}

void TicketChoices::additionalFolioChosen() const {
    err::Guard(QStringLiteral("Combo17_Click"), [&] {
        if (c_.List("Combo17")->Text() == kNew) {
            c_.List("Combo15")->setEnabled(true);
            EnableButtons("Command3_", true);
            return;
        }
        if (!FindFolio(c_.List("Combo17")->Text())) {
            return;
        }
        const int hold = HeldField("Hold").toInt();
        if (hold == 0 || hold == 1) {
            c_.List("Combo15")->setText(hold == 0 ? QStringLiteral("Single")
                                                  : QStringLiteral("Joint"));
        }
        c_.List("Combo15")->setEnabled(false);
        const std::pair<const char*, const char*> boxes[] = {{"Text24", "Joint1"},
                                                             {"Text27", "Joint2"},
                                                             {"Text43", "AppPan2"},
                                                             {"Text38", "AppPan3"}};
        for (const auto& [box, column] : boxes) {
            c_.Box(box)->setText(HeldField(column));
            c_.Box(box)->setEnabled(false);
        }
        c_.List("Combo22")->setEnabled(false);
        c_.List("Combo23")->setEnabled(false);
        EnableButtons("Command3_", false);
    });
}

void TicketChoices::additionalModeChosen() const {
    err::Guard(QStringLiteral("Combo15_Click"), [&] {
        const QString mode = c_.List("Combo15")->Text();
        const bool joint = mode == QLatin1String("Joint");
        if (mode != QLatin1String("Single") && !joint) {
            return;
        }
        c_.Frame("Frame44")->setEnabled(joint);
        for (const char* l : {"Combo22", "Combo23"}) {
            funds::PaintField(c_.List(l), joint, false);
        }
        for (const char* b : {"Text24", "Text27", "Text43", "Text38"}) {
            funds::PaintField(c_.Box(b), joint, false);
        }
        if (joint) {
            for (const char* b : {"Text24", "Text27", "Text43", "Text38"}) {
                c_.Box(b)->setEnabled(true);
            }
        } else {
            c_.List("Combo23")->setEnabled(true);
            c_.Box("Text27")->setEnabled(true);
            c_.Box("Text38")->setEnabled(true);
        }
    });
}

void TicketChoices::frequencyChosen(forms::VbComboBox* frequency) const {
    err::Guard(ClickLabel(*frequency), [&] {
        const std::shared_ptr<const CMF> mf = SchemeInHand();
        if (!mf) {
            return;
        }
        forms::VbComboBox* dates = nullptr;
        QString text;
        if (frequency == c_.List("Combo14")) {
            dates = c_.List("cmbSIPDate");
            text = mf->SIPDates;
        } else if (frequency == c_.List("Combo13")) {
            dates = c_.List("cmbSTPDate");
            text = mf->STPDates;
        } else {
            dates = c_.List("cmbSWPDate");
            text = mf->SWPDates;
        }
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
            const bool match = entry[0] == letter || (letter == u'Y' && entry[0] == u'A');
            if (!match) {
                continue;
            }
            const QStringList pieces = entry.mid(2).split(u'/');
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

void TicketChoices::quantityChosen(forms::VbComboBox* choice) const {
    err::Guard(ClickLabel(*choice), [&] {
        QLineEdit* target = nullptr;
        QString whole;
        QString folio;
        if (choice == c_.List("Combo5")) {
            target = c_.Box("edtUNSwtUnits");
            whole = QStringLiteral("Entire Investment");
            folio = c_.List("Combo18")->Text();
            if (!target->isEnabled()) {
                return;
            }
        } else if (choice == c_.List("Combo6")) {
            target = c_.Box("edtUNSwtAmt");
            whole = QStringLiteral("Entire Amount");
            folio = c_.List("Combo18")->Text();
            if (!target->isEnabled()) {
                return;
            }
        } else {
            target = c_.Box("edtUNRedemUnits");
            whole = QStringLiteral("Entire Investment");
            folio = c_.List("Combo19")->Text();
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
        if (choice == c_.List("Combo6")) {
            const double value =
                funds::NumericValue(held) * funds::NumericValue(c_.Label("lblNAV")->text());
            target->setText(QString::number(value, 'g', 15));
        } else {
            target->setText(held);
        }
    });
}

void TicketChoices::dividendTicked(int index) const {
    const auto at = static_cast<size_t>(index);
    c_.payoutLists()[at]->setEnabled(!c_.dividendChecks()[at]->isChecked());
}

void TicketChoices::quantityLeft(QLineEdit* source) const {
    QLineEdit* other = source == c_.Box("edtUNSwtUnits") ? c_.Box("edtUNSwtAmt")
                       : source == c_.Box("edtUNSwtAmt") ? c_.Box("edtUNSwtUnits")
                                                         : c_.Box("edtUNRedemUnits");
    if (!source->text().isEmpty()) {
        other->clear();
        funds::PaintField(other, false);
    } else {
        funds::PaintField(other, true);
    }
}

}  // namespace funds
