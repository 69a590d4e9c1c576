/*
 * Runs the look-ups behind the fund transaction ticket: a modal search for a target scheme, a web
 * page for banks, and two queries whose answers arrive later through the take methods. An ask
 * empties the tables its replies append to, since each reply adds to what is already there. The
 * boxes, lists and enabled states left behind are the input of TicketOrder, which reads the same
 * controls when an order goes out. The folio array and its counter are the object's own changing
 * state: askHoldings restarts the counter and takeHolding advances it.
 */
#include "funds/TicketLookups.h"

#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <utility>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/SettingSource.h"
#include "core/vb/VbError.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderState.h"
#include "funds/TicketControls.h"
#include "funds/TicketShared.h"
#include "funds/frmMFSearch.h"
#include "funds/frmMFView.h"
#include "pelk/records/funds.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/SessionStore.h"
#include "shell/notification/ReplyRoutes.h"
#include "web/BackOffice.h"
#include "widgets/grid/DataGrid.h"

namespace funds {

namespace {

namespace rec = pelk::records;
using funds::Personal;
using funds::txns::AddPayouts;
using funds::txns::Holdings;
using funds::txns::kCollapsedHeight;
using funds::txns::kExpandedHeight;
using funds::txns::kNew;
using funds::txns::kNoScheme;
using funds::txns::kRegistered;
using funds::txns::kTypes;
using funds::txns::OffersDividend;
using funds::txns::SetHeight;
using funds::txns::Wide;

}  // namespace

// Both arguments are kept as references, so the controls and the ticket window must outlive this
// object.
TicketLookups::TicketLookups(const TicketControls& controls, forms::FormBase& ticket)
    : c_(controls), ticket_(ticket) {}

// ---- searches -------------------------------------------------------------------------------

void TicketLookups::fillSearchCandidates(bool forSwitch) const {
    // Rebuilds the search window's rows from the master list. A scheme is kept when its flag
    // permits the move and its AmcName equals the FNAME held by frmMFView, both trimmed. When none
    // matches, the table ends up empty instead of keeping the previous search's rows.
    auto& search = forms::FormRegistry::Get<frmMFSearch>();
    grid::MemTable& t = search.grdSearch()->table();
    t.beginUpdate();
    t.clearRows();
    const QString house = forms::FormRegistry::Get<frmMFView>().FNAME.trimmed();
    for (const auto& mf : *refdata::MFMasterList()) {
        const bool allowed = forSwitch ? mf->IsSwitchAvailable : mf->IsSTPAvailable;
        if (allowed && mf->AmcName.trimmed() == house) {
            frmMFSearch::RandomAddRowsToGridDataSet1(t, *mf, 0);
        }
    }
    t.endUpdate();
    t.first();
}

// Waits in the modal search, then reads the choice from frmMFSearch's static sName() and uniq().
// The symbol is not copied here: PutSwitchOrRedeem calls uniq() again when the order is sent.
void TicketLookups::chooseSwitchTarget() {
    err::Guard(QStringLiteral("frmMFTxns.Command1_Click"), [&] {
        fillSearchCandidates(true);
        prompt::Prompt().showModal(forms::FormRegistry::Get<frmMFSearch>());
        c_.edtUNShtoSwitch->setEnabled(true);
        c_.edtUNShtoSwitch->setText(frmMFSearch::sName());
        if (frmMFSearch::uniq().trimmed().isEmpty()) {
            return;
        }
        // A target missing from the scheme list has no scheme to read: the dividend block
        // keeps what it shows.
        const int16_t at = frmMFTxns::GetMFNum(frmMFSearch::uniq());
        // kNoScheme is tested before Item is called, so the marker is not used as an index.
        const std::shared_ptr<const CMF> target =
            at == kNoScheme ? nullptr : refdata::MFDisplayList()->Item(at);
        // Raising here leaves the lambda before the target is dereferenced and before the payout
        // list is cleared.
        if (!target) {
            err::Raise(err::kObjectRequired);
        }
        forms::VbComboBox* payout = c_.cmbDivident[1];
        // The enabled states set below are data as well as looks, because PutDividend reads them
        // for index 1: with both controls enabled it writes dividend option 3, with both disabled
        // option 4.
        const bool offered = OffersDividend(*target);
        c_.chkDivident[1]->setEnabled(offered);
        c_.Label8[1]->setEnabled(offered);
        payout->Clear();
        payout->setEnabled(offered);
        if (offered) {
            AddPayouts(payout, target->PayoutMechanism);
        }
    });
}

// Follows the switch search with the STP candidates, but touches no dividend controls. PutPlan
// later sends Text40 as the target's name and uniq() as its symbol.
void TicketLookups::chooseTransferTarget() {
    err::Guard(QStringLiteral("frmMFTxns.Command2_Click"), [&] {
        fillSearchCandidates(false);
        prompt::Prompt().showModal(forms::FormRegistry::Get<frmMFSearch>());
        c_.Text40->setEnabled(true);
        c_.Text40->setText(frmMFSearch::sName());
    });
}

// The session context and user id are read from the store on each call, so the address belongs to
// the moment of opening and is not kept. The same user id fills both onbehalfid and sendersubid.
QString TicketLookups::bankSearchAddress() {
    const QString user = web::Store().UniqueUserId();
    return web::PageAddress(web::WebBaseURL())
        .text(u"/switchMod.do?prefix=/Sysadmin&page=/searchbank.jsp?Kvorequest=YES&sessioncontext=")
        .value(web::Store().SessionContext())
        .key(u"onbehalfid", user)
        .key(u"sendersubid", user)
        .key(u"kvoofficeid", refdata::Settings().OfficeID())
        .text(u"&form=form&bankid=bankid&dontDisable=dontDisable&dest=dest")
        .str();
}

void TicketLookups::openBankSearchPage() {
    web::OpenPage(QStringLiteral("Bank List"), bankSearchAddress(), QStringLiteral("Bank List  "));
}

// ---- investor details and holdings ----------------------------------------------------------

bool TicketLookups::mayAskInvestorDetails() const {
    // The button's caption serves as state: under any other caption the answer is a silent false.
    // A blank id gets a message and the focus, while an unregistered client type is again refused
    // silently by the last line.
    if (c_.cmdGetDeatils->text() != QLatin1String("Get Details")) {
        return false;
    }
    if (c_.edtClientId->text().trimmed().isEmpty()) {
        prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                       QStringLiteral("Investor ID field is required"));
        c_.edtClientId->setFocus();
        return false;
    }
    return c_.cmbClientType->Text() == kRegistered;
}

int32_t TicketLookups::askInvestorDetails(int32_t handle) const {
    c_.Frame42->setVisible(true);
    const QString id = c_.edtClientId->text().trimmed();
    // The query record holds bare pointers into these strings, so they are named locals that live
    // until Send has returned. A temporary would be gone at the end of its statement and leave a
    // dangling pointer in the record.
    const platform::Bstr client = Wide(id);
    const platform::Bstr user = Wide(id);
    const platform::Bstr blank1(" ");
    const platform::Bstr blank2(" ");
    const platform::Bstr kind("MF");
    rec::InvestorDetailQueryRec q{client.get(), user.get(), blank1.get(), blank2.get(), kind.get()};
    // The purpose is noted before Send, so it is already in place when an answer comes.
    notification::AskInvestorDetailsFor(notification::InvestorDetailsFor::Fund);
    forms::FormRegistry::Get<frmMFJoint>().Hide();
    c_.cmbCombo1->Clear();
    // takeBank appends one row per reply, so the table must be open and empty before the query
    // leaves, or the last investor's accounts would stay among the new ones.
    grid::MemTable& banks = c_.grdThis->table();
    banks.close();
    banks.open();
    banks.clearRows();
    // A new investor: the last one's particulars, guardian and nominee go.
    Personal().Clear();
    funds::ClearConfirmedDetails();
    return mdlMainGenericCode::Send(handle, "DTLQRYRQ", &q, static_cast<int32_t>(sizeof q));
}

// An empty optional means nothing was sent, which the caller can tell apart from a result of 0
// returned by Send.
std::optional<int32_t> TicketLookups::askHoldings() {
    const QString id = c_.edtClientId->text().trimmed();
    if (c_.cmbClientType->Text() != kRegistered || id.isEmpty()) {
        return std::nullopt;
    }
    const QString type = c_.cmbTxnType->Text();
    // Restarting the counter is enough to drop the old folios: the next takeHolding resizes the
    // array to upper bound 0 and a holding overwrites that element.
    heldFolioCount_ = 0;
    const platform::Bstr clientId = Wide(id);
    const platform::Bstr symbol = Wide(funds::SelectedSchemeSymbol());
    const platform::Bstr blank(" ");
    rec::FundQueryRec q{};
    // The two comparisons bind tighter than the conditional, so both Purchase and SIP give 5 and
    // every other type gives 6.
    q.QueryKind = type == QLatin1String("Purchase") || type == QLatin1String("SIP") ? 5 : 6;
    q.ClientCode = clientId.get();
    q.ResumeDate = 0;
    q.ResumeTime = blank.get();
    q.Symbol = symbol.get();
    q.PaymentMode = 2;
    q.ClientType = 2;
    q.Segment = 9;
    q.IpoStatus = 11;
    Holdings().Hide();
    Holdings().grdHold()->table().clearRows();
    auto& joint = forms::FormRegistry::Get<frmMFJoint>();
    joint.Hide();
    joint.grdThis1()->table().clearRows();
    return mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "UIIPOQRYRQ", &q,
                                    static_cast<int32_t>(sizeof q));
}

// Handles one holding row, or the answer that there is none, which has a RecordCount of 0. The
// folio lists are rebuilt in full on each row, so they are right after any number of replies.
void TicketLookups::takeHolding(const notification::HoldingItem& item) {
    err::Guard(QStringLiteral("frmMFTxns.CallResponseHold"), [&] {
        const int32_t count = item.raw.RecordCount;
        const QString folio = item.text(&rec::HoldingRowRec::AccountNo);
        heldFolios_.ReDimPreserve(heldFolioCount_);
        const QString type = c_.cmbTxnType->Text();
        if (count != 0) {
            Holdings().Hide();
            Holdings().grdHold()->table().open();
            Holdings().RandomAddRowsToGrid(item);
            // ReDimPreserve takes an upper bound, not a size: with two folios stored the counter
            // is 2, elements 0 to 2 exist and the new folio goes into element 2. The counter
            // counts rows, so two holdings under one folio count twice.
            heldFolios_.ReDimPreserve(heldFolioCount_);
            heldFolios_(heldFolioCount_) = folio;
            ++heldFolioCount_;
            const vb::Array<QString> distinct = frmMFView::UniqueValues(heldFolios_);
            forms::VbComboBox* folios = c_.Combo10;
            folios->Clear();
            folios->AddItem(kNew);
            forms::VbComboBox* const others[] = {c_.Combo17, c_.Combo18, c_.Combo19, c_.Combo20,
                                                 c_.Combo21};
            for (forms::VbComboBox* l : others) {
                l->Clear();
            }
            for (int i = distinct.LBound(); i <= distinct.UBound(); ++i) {
                const QString f = distinct(i).trimmed();
                folios->AddItem(f);
                for (forms::VbComboBox* l : others) {
                    l->AddItem(f);
                }
            }
            // Combo10 has at least the kNew entry, so index 0 exists. The other lists hold folios
            // alone and may be empty, hence their count check.
            folios->setListIndex(0);
            for (forms::VbComboBox* l : others) {
                if (l->ListCount() > 0) {
                    l->setListIndex(0);
                }
            }
        }
        const bool purchaseLike = type == QLatin1String("Purchase") || type == QLatin1String("SIP");
        bool known = false;
        for (const char* t : kTypes) {
            known = known || type == QLatin1String(t);
        }
        // Purchase and SIP expand the ticket even without holdings, as they can open a new folio.
        // Redeem with a count of 0 collapses it and shows the message. A type outside kTypes that
        // does have holdings leaves the height alone.
        if (purchaseLike || (known && count != 0)) {
            SetHeight(ticket_, kExpandedHeight * forms::VerticalScale());
        } else if (count == 0) {
            SetHeight(ticket_, kCollapsedHeight * forms::VerticalScale());
            prompt::MsgBox(QStringLiteral("Holding Not Available"), prompt::vbOKOnly);
        }
    });
}

// One bank account of the investor of a bank reply: a row of the bank table and
// an entry of the bank list, which keeps "Select a New Bank" chosen.
void TicketLookups::takeBank(const notification::BankItem& item) const {
    err::Guard(QStringLiteral("FormUpdateBank"), [&] {
        using B = rec::InvestorBankRec;
        grid::MemTable& t = c_.grdThis->table();
        t.append();
        // PutPurchase reads the row back by these column names, so a rename has to be made in both
        // places.
        const std::pair<const char*, char16_t * B::*> fields[] = {
            {"Bacc", &B::Bacc},     {"BaccType", &B::BaccType}, {"Addr", &B::Addr},
            {"Branch", &B::Branch}, {"BName", &B::BName},       {"BID", &B::BID}};
        for (const auto& [column, field] : fields) {
            t.setFieldByName(QString::fromLatin1(column), item.text(field));
        }
        t.post();
        c_.Combo8->AddItem(item.text(&B::BName) + u'-' + item.text(&B::Bacc));
        c_.Combo8->setListIndex(0);
    });
}

// Stops at the first character that is not an ASCII letter or colon: "ABC:DP 12" gives "ABC:DP",
// and a text starting with a digit or space gives an empty string.
QString TicketLookups::leadingWord(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && ((text[n] >= u'A' && text[n] <= u'Z') ||
                               (text[n] >= u'a' && text[n] <= u'z') || text[n] == u':')) {
        ++n;
    }
    return text.left(n);
}

void TicketLookups::takeInvestorDetail(const notification::InvestorDetailItem& item) const {
    err::Guard(QStringLiteral("frmMFTxns.FormUpdate"), [&] {
        using D = rec::InvestorDetailRec;
        auto& personal = forms::FormRegistry::Get<frmMFDetailsPer>();
        const QDate birth = personal.FillFromReply(item);
        // The validity test comes first, so no age is worked out from a missing birth date. An age
        // of exactly 18 still enables the label.
        c_.Label46->setEnabled(birth.isValid() && funds::AgeInYears(birth) <= 18);
        // The first applicant's name and PAN on every panel of the ticket.
        for (QLineEdit* name :
             {c_.edtAppName, c_.Text56, c_.Text17, c_.Text20, c_.Text23, c_.Text46}) {
            name->setText(item.text(&D::Text8));
            name->setEnabled(false);
        }
        // The PAN boxes are not in the order of the name boxes. TicketOrder pairs them as
        // edtAppName with edtPAN1, Text56 with Text1, Text17 with Text18, Text20 with Text21,
        // Text23 with Text22 and Text46 with Text45.
        for (QLineEdit* pan : {c_.edtPAN1, c_.Text1, c_.Text45, c_.Text22, c_.Text21, c_.Text18}) {
            pan->setText(item.text(&D::Text68));
            pan->setEnabled(false);
        }
        c_.Combo1->setEnabled(false);
    });
}

// One depository account of a depository reply.
void TicketLookups::takeDepository(const notification::DpItem& item) const {
    err::Guard(QStringLiteral("frmMFTxns.FormUpdateDPDet"), [&] {
        using P = rec::InvestorDpRec;
        // For id "D1", account "42" and holder "Alpha Beta", cmbCombo1 gains "D1-Alpha" and
        // cmbDPID gains "D1-42". PutDelivery sends the three text boxes, not these list entries.
        const QString id = item.text(&P::DepId);
        const QString account = item.text(&P::DepAccNo);
        const QString holder = item.text(&P::DepName);
        c_.cmbCombo1->AddItem(id + u'-' + leadingWord(holder));
        c_.cmbDPID->AddItem(id + u'-' + account);
        c_.edtDPAcc->setText(account);
        c_.edtDPID->setText(id);
        c_.edtDepName->setText(holder);
        for (QLineEdit* b : {c_.edtDepName, c_.edtDPID, c_.edtDPAcc}) {
            b->setEnabled(false);
        }
        c_.cmbCombo1->setListIndex(0);
        c_.cmbDPID->setListIndex(0);
    });
}

}  // namespace funds
