// The fund transaction ticket's lookups: the joint holder, scheme and bank searches, and the
// investor's details, holdings, banks and depository accounts asked for and answered.
#include "funds/frmMFTxns.h"

#include <QDate>

#include <memory>
#include <utility>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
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

namespace {

namespace rec = pelk::records;
using funds::txns::AddPayouts;
using funds::txns::Holdings;
using funds::txns::kCollapsedHeight;
using funds::txns::kExpandedHeight;
using funds::txns::kNew;
using funds::txns::kNoScheme;
using funds::txns::kRegistered;
using funds::txns::kSelectBank;
using funds::txns::kTypes;
using funds::txns::OffersDividend;
using funds::txns::OpenDialog;
using funds::txns::Personal;
using funds::txns::Wide;

}  // namespace

// ---- searches and dialogs -------------------------------------------------------------------

void frmMFTxns::cmdSearch_Click(int index) {
    // Notes which of the two buttons asked before the shared joint window opens; any other index
    // keeps the earlier value.
    if (index == 0 || index == 1) {
        flg = index;
    }
    OpenDialog(forms::FormRegistry::Get<frmMFJoint>());
}

void frmMFTxns::Command3_Click(int index) {
    // Opens the same joint window as cmdSearch_Click, but the button's index goes to a flag of its
    // own.
    PADDFlg = static_cast<int16_t>(index);
    OpenDialog(forms::FormRegistry::Get<frmMFJoint>());
}

// Offers the schemes of one fund house that can be switched to, or that allow STP. The house is
// FNAME, which frmMFView stores when a plan is double-clicked, so a plan must have been chosen
// first. Names are compared without outer spaces but with regard to case. The whole master list is
// searched, since the display list may have been narrowed by the watch's filters.
void frmMFTxns::FillSearchCandidates(bool forSwitch) {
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

void frmMFTxns::Command1_Click() {
    // The search window is modal, so the lines after showModal run once the user has finished and
    // can read the choice from frmMFSearch. A blank symbol ends the method after the name box is
    // filled and leaves the dividend controls alone.
    err::Guard(QStringLiteral("frmMFTxns.Command1_Click"), [&] {
        FillSearchCandidates(true);
        prompt::Prompt().showModal(forms::FormRegistry::Get<frmMFSearch>());
        Box("edtUNShtoSwitch")->setEnabled(true);
        Box("edtUNShtoSwitch")->setText(frmMFSearch::sName());
        if (frmMFSearch::uniq().trimmed().isEmpty()) {
            return;
        }
        // A target missing from the scheme list has no scheme to read: the dividend block
        // keeps what it shows.
        const int16_t at = GetMFNum(frmMFSearch::uniq());
        const std::shared_ptr<const CMF> target =
            at == kNoScheme ? nullptr : refdata::MFDisplayList()->Item(at);
        if (!target) {
            err::Raise(err::kObjectRequired);
        }
        forms::VbComboBox* payout = cmbDivident(1);
        // The payout list is emptied before it is filled, so the payouts of a target chosen
        // earlier do not linger. A target without a dividend ends with the box, its label and the
        // empty list all disabled.
        const bool offered = OffersDividend(*target);
        chkDivident(1)->setEnabled(offered);
        Label8(1)->setEnabled(offered);
        payout->Clear();
        payout->setEnabled(offered);
        if (offered) {
            AddPayouts(payout, target->PayoutMechanism);
        }
    });
}

void frmMFTxns::Command2_Click() {
    // The STP target needs only its name here, so no scheme is looked up as in Command1_Click.
    err::Guard(QStringLiteral("frmMFTxns.Command2_Click"), [&] {
        FillSearchCandidates(false);
        prompt::Prompt().showModal(forms::FormRegistry::Get<frmMFSearch>());
        Box("Text40")->setEnabled(true);
        Box("Text40")->setText(frmMFSearch::sName());
    });
}

QString frmMFTxns::BankSearchAddress() {
    const QString user = web::Store().UniqueUserId();
    // The order of the pieces matters: the first text ends in "sessioncontext=", so the session's
    // value has to follow it directly. The same user is sent under both onbehalfid and
    // sendersubid.
    return web::PageAddress(web::WebBaseURL())
        .text(u"/switchMod.do?prefix=/Sysadmin&page=/searchbank.jsp?Kvorequest=YES&sessioncontext=")
        .value(web::Store().SessionContext())
        .key(u"onbehalfid", user)
        .key(u"sendersubid", user)
        .key(u"kvoofficeid", refdata::Settings().OfficeID())
        .text(u"&form=form&bankid=bankid&dontDisable=dontDisable&dest=dest")
        .str();
}

void frmMFTxns::OpenBankSearchPage() {
    web::OpenPage(QStringLiteral("Bank List"), BankSearchAddress(), QStringLiteral("Bank List  "));
}

// ---- investor details and holdings ----------------------------------------------------------

void frmMFTxns::cmdGetDeatils_Click() {
    // Asks for a registered investor's details and then, through cmbTxnType_Click, for the
    // holdings. The caption is tested first because cmbClientType_Click turns the same button into
    // "Enter Details" for unregistered clients, for whom nothing is asked here.
    err::Guard(QStringLiteral("frmMFTxns.cmdGetDeatils_Click"), [&] {
        if (cmdGetDeatils()->text() != QLatin1String("Get Details")) {
            return;
        }
        const QString id = edtClientId()->text().trimmed();
        if (id.isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            edtClientId()->setFocus();
            return;
        }
        if (List("cmbClientType")->Text() != kRegistered) {
            return;
        }
        Frame("Frame42")->setVisible(true);
        // These strings own the text that the record points to and must live until Send returns.
        // The record is filled by position, so its values have to stay in the order of the
        // record's fields.
        const platform::Bstr client = Wide(id);
        const platform::Bstr user = Wide(id);
        const platform::Bstr blank1(" ");
        const platform::Bstr blank2(" ");
        const platform::Bstr kind("MF");
        rec::InvestorDetailQueryRec q{client.get(), user.get(), blank1.get(), blank2.get(),
                                      kind.get()};
        // The purpose is set before the request is sent, so that it is already in place when the
        // reply comes.
        notification::AskInvestorDetailsFor(notification::InvestorDetailsFor::Fund);
        forms::FormRegistry::Get<frmMFJoint>().Hide();
        // FormUpdateBank and FormUpdateDPDet only add entries, one per reply. Without emptying the
        // lists here, the accounts of the last investor would stay among the new ones.
        List("cmbDPID")->Clear();
        List("cmbCombo1")->Clear();
        List("Combo8")->Clear();
        List("Combo8")->AddItem(kSelectBank);
        List("Combo8")->setListIndex(0);
        grdThis()->table().close();
        grdThis()->table().open();
        grdThis()->table().clearRows();
        ClearData();
        // A new investor: the last one's particulars, guardian and nominee go.
        Personal().Clear();
        funds::ClearConfirmedDetails();
        lastSend_ =
            mdlMainGenericCode::Send(hWnd(), "DTLQRYRQ", &q, static_cast<int32_t>(sizeof q));
        // Comes last because it sends the holdings query for the same ID and lays out the panel
        // again. When it does send, lastSend_ holds the result of that second request.
        cmbTxnType_Click();
    });
}

// Takes one holding row and rebuilds all folio lists from the rows received so far. After rows
// with folios A, B and A, the count is 3, Combo10 offers kNew, A and B, and the other lists offer
// A and B. A record count of 0 stands for an answer without holdings.
void frmMFTxns::CallResponseHold(const notification::HoldingItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFTxns.CallResponseHold"), [&] {
        const int32_t count = item.raw.RecordCount;
        const QString folio = item.text(&rec::HoldingRowRec::AccountNo);
        heldFolios_.ReDimPreserve(heldFolioCount_);
        const QString type = List("cmbTxnType")->Text();
        if (count != 0) {
            Holdings().Hide();
            Holdings().grdHold()->table().open();
            Holdings().RandomAddRowsToGrid(item);
            heldFolios_.ReDimPreserve(heldFolioCount_);
            // The new folio goes into the slot at the count, which the resize above has just made,
            // and the count moves on afterwards.
            heldFolios_(heldFolioCount_) = folio;
            ++heldFolioCount_;
            // One folio can hold several schemes and so arrive several times; the lists show it
            // once.
            const vb::Array<QString> distinct = frmMFView::UniqueValues(heldFolios_);
            List("Combo10")->Clear();
            List("Combo10")->AddItem(kNew);
            const char* const others[] = {"Combo17", "Combo18", "Combo19", "Combo20", "Combo21"};
            for (const char* l : others) {
                List(l)->Clear();
            }
            for (int i = distinct.LBound(); i <= distinct.UBound(); ++i) {
                const QString f = distinct(i).trimmed();
                List("Combo10")->AddItem(f);
                for (const char* l : others) {
                    List(l)->AddItem(f);
                }
            }
            // Each row puts the choice back on the first entry, so a folio picked while rows are
            // still arriving is dropped.
            List("Combo10")->setListIndex(0);
            for (const char* l : others) {
                if (List(l)->ListCount() > 0) {
                    List(l)->setListIndex(0);
                }
            }
        }
        const bool purchaseLike = type == QLatin1String("Purchase") || type == QLatin1String("SIP");
        bool known = false;
        for (const char* t : kTypes) {
            known = known || type == QLatin1String(t);
        }
        // Purchase and SIP can start a new folio, so the ticket opens for them even with no
        // holdings. The other types work on units already held: without any, the ticket collapses
        // and the dealer is told.
        if (purchaseLike || (known && count != 0)) {
            SetHeight(kExpandedHeight * forms::VerticalScale());
        } else if (count == 0) {
            SetHeight(kCollapsedHeight * forms::VerticalScale());
            prompt::MsgBox(QStringLiteral("Holding Not Available"), prompt::vbOKOnly);
        }
    });
}

// One bank account of the investor of a bank reply: a row of the bank table and
// an entry of the bank list, which keeps "Select a New Bank" chosen.
void frmMFTxns::FormUpdateBank(const notification::BankItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("FormUpdateBank"), [&] {
        using B = rec::InvestorBankRec;
        grid::MemTable& t = grdThis()->table();
        t.append();
        // Pairs each table column with the record member of the same name, so a further column
        // needs only one more pair here.
        const std::pair<const char*, char16_t * B::*> fields[] = {
            {"Bacc", &B::Bacc},     {"BaccType", &B::BaccType}, {"Addr", &B::Addr},
            {"Branch", &B::Branch}, {"BName", &B::BName},       {"BID", &B::BID}};
        for (const auto& [column, field] : fields) {
            t.setFieldByName(QString::fromLatin1(column), item.text(field));
        }
        t.post();
        // A bank "ABC" with account "123" is listed as "ABC-123".
        List("Combo8")->AddItem(item.text(&B::BName) + u'-' + item.text(&B::Bacc));
        List("Combo8")->setListIndex(0);
    });
}

// Returns the run of plain letters and colons at the start: "Main: Branch 2" gives "Main:", and
// "12 Main" gives an empty text. Accented letters end the run too.
QString frmMFTxns::GetLeadingWord(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && ((text[n] >= u'A' && text[n] <= u'Z') ||
                               (text[n] >= u'a' && text[n] <= u'z') || text[n] == u':')) {
        ++n;
    }
    return text.left(n);
}

void frmMFTxns::CallResponse(const notification::InvestorDetailItem& item) {
    ensureLoaded();
    FormUpdate(item);
}

void frmMFTxns::FormUpdate(const notification::InvestorDetailItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFTxns.FormUpdate"), [&] {
        using D = rec::InvestorDetailRec;
        auto& personal = forms::FormRegistry::Get<frmMFDetailsPer>();
        // The reply goes to the particulars window first, since that call also yields the birth
        // date used here. Label46 opens only for a valid date and an age up to and including 18.
        const QDate birth = personal.FillFromReply(item);
        Label("Label46")->setEnabled(birth.isValid() && funds::AgeInYears(birth) <= 18);
        // The first applicant's name and PAN on every panel of the ticket.
        for (const char* name : {"edtAppName", "Text56", "Text17", "Text20", "Text23", "Text46"}) {
            Box(name)->setText(item.text(&D::Text8));
            Box(name)->setEnabled(false);
        }
        for (const char* pan : {"edtPAN1", "Text1", "Text45", "Text22", "Text21", "Text18"}) {
            Box(pan)->setText(item.text(&D::Text68));
            Box(pan)->setEnabled(false);
        }
        List("Combo1")->setEnabled(false);
    });
}

void frmMFTxns::CallResponseDet(const notification::JointItem& item) {
    ensureLoaded();
    FormUpdateDP(item);
}

// Stores the holder in the joint window's grid and then runs Combo10_Click, which counts the rows
// of that grid when a new folio is chosen. The other order would leave out the holder just
// delivered.
void frmMFTxns::FormUpdateDP(const notification::JointItem& item) {
    forms::FormRegistry::Get<frmMFJoint>().TakeDeliveredHolder(item, session::Session().LogTrace);
    Combo10_Click();
}

// One depository account of a depository reply.
void frmMFTxns::FormUpdateDPDet(const notification::DpItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFTxns.FormUpdateDPDet"), [&] {
        using P = rec::InvestorDpRec;
        const QString id = item.text(&P::DepId);
        const QString account = item.text(&P::DepAccNo);
        const QString holder = item.text(&P::DepName);
        // Both lists get an entry for each reply, so equal positions stand for the same account.
        // ID "D1", account "77" and holder "Main: X" give "D1-Main:" and "D1-77".
        List("cmbCombo1")->AddItem(id + u'-' + GetLeadingWord(holder));
        List("cmbDPID")->AddItem(id + u'-' + account);
        Box("edtDPAcc")->setText(account);
        Box("edtDPID")->setText(id);
        Box("edtDepName")->setText(holder);
        for (const char* b : {"edtDepName", "edtDPID", "edtDPAcc"}) {
            Box(b)->setEnabled(false);
        }
        List("cmbCombo1")->setListIndex(0);
        List("cmbDPID")->setListIndex(0);
    });
}
