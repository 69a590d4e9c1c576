// The investor detail query: the request on "PELKRETQ", and each page of the answer handed to
// the windows as records, one topic per kind, each followed by NOTIFY; the next page is asked
// for until the last, then the end marker.
#include <mutex>
#include <string>
#include <vector>

#include "fund_orders.h"
#include "pelk/common/client_notify.h"
#include "pelk/common/strings.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/platform/bstr.h"

namespace fundorders {
namespace {

namespace rec = pelk::records;
namespace pf = pelk::funds;
using pelk::common::WideToChar;

// The kind and client of the latest query; a reply is read with the values current when it
// arrives.
struct QueryState {
    // Guards both texts, which belong together: a page is read with its kind and the next page is
    // asked for with its client.
    std::mutex mutex;
    std::string kind;
    std::string clientId;
};

QueryState& State() {
    static QueryState state;
    return state;
}

// The platform strings of one record, alive until it has been published.
class Strings {
public:
    // The record gets a bare pointer while the platform string stays in held_. The publishing
    // functions therefore keep one Strings object for the whole call and publish before it goes
    // out of scope.
    char16_t* operator()(std::string_view text) {
        held_.push_back(pelk::common::CharToWide(text));
        return held_.back().get();
    }
    // A zero character becomes an empty text and not a text holding a zero. The temporary
    // one-character string lives until the call has finished, by which time it has been converted.
    char16_t* Char(char c) { return (*this)(c == '\0' ? std::string_view() : std::string(1, c)); }
    // Without its trailing blanks; a single blank when nothing is left.
    char16_t* Trimmed(std::string_view text) {
        const std::string_view t = pelk::common::TrimPad(text, ' ', pelk::common::TrimMode::End);
        return (*this)(t.empty() ? std::string_view(" ") : t);
    }

private:
    std::vector<platform::Bstr> held_;
};

// Record first, then the notification, so the data has been published by the time the window is
// told to look.
void PublishNotified(std::string_view topic, const void* data, int32_t length) {
    Publish(topic, data, length);
    pelk::common::NotifyClientWindow();
}

// Ends one query for the windows. PublishInvestorDetails calls it on each path where no further
// page has been asked for.
void PublishEnd() {
    const int32_t code = kInvestorQueryEnd;
    PublishNotified("UIQURYEND", &code, sizeof code);
}

// Sends the nominee and the guardian as one record. It takes no kind, because fund and IPO queries
// use the same topic here.
void PublishNominee(const pf::TInvestorDetailResp& page) {
    pf::TInvNomineDtls n;
    page.GetNomineeDetails(n);
    // The flag is accepted in either case. The cast to unsigned char is needed because toupper is
    // undefined for negative values other than EOF.
    const bool guarded = std::toupper(static_cast<unsigned char>(n.m_NomGuardiAvilFlag)) == 'Y';
    pf::TNomineGuardDtls g;
    if (guarded) {
        n.GetGuardianDetails(g);
    }
    Strings s;
    // Without a guardian each of the guardian texts becomes a single blank, while the guardian's
    // date of birth is 0. The empty record g may still be read, as its values are then not used.
    const auto guardian = [&](std::string_view text) { return s(guarded ? text : " "); };
    rec::InvestorNomineeRec r{};
    r.Int0 = n.m_NomDateOfBirth;
    r.Int4 = guarded ? g.m_NomineGuardDOB : 0;
    r.Text8 = s(n.GetNomineName());
    r.Text12 = s(n.GetNomAddrLine1());
    r.Text16 = s(n.GetNomAddrLine2());
    r.Text20 = s(n.GetNomCity());
    r.Text24 = s(n.GetNomState());
    r.Text28 = s(n.GetNomPin());
    r.Text32 = s(n.GetNomCountry());
    r.Text36 = s(n.GetNomPan());
    r.Text40 = s(n.GetNomineRelation());
    r.Text44 = s.Char(n.m_KycFlag);
    r.Text48 = s(n.GetKycReference());
    r.Text52 = guardian(g.GetNomineGuardName());
    r.Text56 = guardian(g.GetNomGurdAddrLine1());
    r.Text60 = guardian(g.GetNomGurdAddrLine2());
    r.Text64 = guardian(g.GetNomGurdCity());
    r.Text68 = guardian(g.GetNomGurdState());
    r.Text72 = guardian(g.GetNomGurdPin());
    r.Text76 = guardian(g.GetNomGurdCountry());
    r.Text80 = guardian(g.GetNomGurdPan());
    r.Text84 = guardian(g.GetNomGurdRelation());
    Log("investor Nominee details sent to ui");
    PublishNotified("UINONMINIP", &r, sizeof r);
}

// Called once per joint holder; the kind of the query changes only the topic, not the record.
void PublishJointDetail(const pf::TInvJointDetail& e, bool mf) {
    Strings s;
    rec::InvestorJointRec r{};
    r.JointName = s(e.GetJointApplicantName());
    r.AppPan = s(e.GetJointApplicantPAN());
    r.Sal = s(e.GetJointdetailsalutation());
    PublishNotified(mf ? "UIMFINVDTLRP" : "IPOINVDTLRP", &r, sizeof r);
}

void PublishDpInformation(const pf::TDPInformation& e, bool mf) {
    Strings s;
    rec::InvestorDpRec r{};
    r.DepId = s(e.GetDpNo());
    r.DepAccNo = s(e.GetInvDpAccNo());
    r.Text8 = s(e.GetInvAccType());
    r.Text12 = s(e.GetInvAccStatus());
    // Names and PAN numbers of the three holders lose their trailing blanks, so "RAO   " is shown
    // as "RAO". The other texts of this record are passed on as the getters return them.
    r.DepName = s.Trimmed(e.GetInvPrimAccHoldName());
    r.Text20 = s.Trimmed(e.GetInvSecAccHoldName());
    r.Text24 = s.Trimmed(e.GetInvThirdAccHoldName());
    r.Text28 = s.Trimmed(e.GetInvPrimHoldPan());
    r.Text32 = s.Trimmed(e.GetInvSecHoldPan());
    r.Text36 = s.Trimmed(e.GetInvThirdHoldPan());
    r.Text40 = s(e.GetInvPrimITCircle());
    r.Text44 = s(e.GetInvSecITCircle());
    r.Text48 = s(e.GetInvThirdITCircle());
    r.Text52 = s(e.GetInvAddrLine1());
    r.Text56 = s(e.GetInvAddrLine2());
    r.Text60 = s(e.GetInvAddrLine3());
    r.Text64 = s.Char(e.m_InvPayoutAccFlag);
    r.Text68 = s(e.GetInvRegNo());
    PublishNotified(mf ? "UIDTLQRYDPRP" : "UIIPODTLRP", &r, sizeof r);
}

void PublishBankDetails(const pf::TInvBankDetails& e, bool mf) {
    Strings s;
    rec::InvestorBankRec r{};
    r.Bacc = s(e.GetInvBankAccNo());
    r.BaccType = s(e.GetInvBankAccType());
    r.Text8 = s(e.GetInvBankAccStatus());
    r.Text12 = s.Char(e.m_InvBankPoaFlag);
    r.BID = s(e.GetInvBankID());
    r.BName = s(e.GetInvBankName());
    r.Branch = s(e.GetInvBankBranchName());
    r.Addr = s(e.GetInvBankBranchAddr1());
    r.Text32 = s(e.GetInvBankBranchAddr2());
    r.Text36 = s(e.GetInvBankBranchAddr3());
    r.Text40 = s(e.GetInvBankBranchPin());
    PublishNotified(mf ? "UIDTLQRYBNRP" : "IPODTLQRYBNRP", &r, sizeof r);
}

// Sent last for each page, after the nominee, joint, DP and bank records, and sent even when the
// page has none of those.
void PublishInvestor(const pf::TInvestorDetailResp& p, bool mf) {
    Strings s;
    rec::InvestorDetailRec r{};
    r.Int0 = p.m_InvDateOfBirth;
    r.Text4 = s(p.GetUserCode());
    r.Text8 = s(p.GetInvFirstName());
    r.Text12 = s(p.GetInvMiddleName());
    r.Text16 = s(p.GetInvLastName());
    r.Text20 = s(p.GetInvFatherName());
    r.Text24 = s(p.GetInvCity());
    r.Text28 = s(p.GetInvState());
    r.Text32 = s(p.GetInvCountry());
    r.Text36 = s(p.GetInvPinCode());
    r.Text40 = s(p.GetInvContactNo());
    r.Text44 = s.Char(p.m_InvOccupation);
    r.Text48 = s(p.GetInvOfficeTelNo());
    r.Text52 = s(p.GetInvResTelNo());
    r.Text56 = s(p.GetInvFaxNo());
    r.Text60 = s(p.GetInvNationality());
    r.Text64 = s(p.GetInvEmailId());
    r.Text68 = s(p.GetInvPan());
    r.Text72 = s(p.GetInvResidAddrLine1());
    r.Text76 = s(p.GetInvResidAddrLine2());
    r.Text80 = s(p.GetInvResidAddrLine3());
    r.Text84 = s(p.GetInvOfficeAddrLine1());
    r.Text88 = s(p.GetInvOfficeAddrLine2());
    r.Text92 = s(p.GetInvOfficeAddrLine3());
    r.Text96 = s(p.GetInrInvestorType());
    if (mf) {
        Log("investor details sent to ui");
    }
    PublishNotified(mf ? "UIDTLQRYRP" : "UIIPODTYRP", &r, sizeof r);
    Log("after intvestor info sent to ui");
}

// Sends one query; false when a text does not fit its field.
bool SendQuery(const std::string& clientId, const std::string& userCode, const std::string& dpNo,
               const std::string& bankId, const std::string& kind) {
    // Tested before the state is touched, so a refused query leaves the kind and client of the
    // earlier one in place.
    if (clientId.size() > kClientIdWidth || userCode.size() > kClientIdWidth) {
        LogError("DTLQRYRQ: client id longer than 12 characters; not sent");
        return false;
    }
    {
        // Written before the request goes out, because the reply thread reads these values when
        // the first page arrives. The scope ends the lock before anything is published.
        QueryState& state = State();
        const std::lock_guard lock(state.mutex);
        state.clientId = clientId;
        state.kind = kind;
    }
    pf::TInvestorDetailReq m;
    m.SetUserCode(userCode);
    m.SetDpNo(dpNo);
    m.SetBankId(bankId);
    // Any other kind leaves the flag as the message was constructed. The request still goes out,
    // but PublishInvestorDetails drops a page that arrives while such a kind is current.
    if (kind == "MF") {
        m.SetMFIPOFlag('M');
    } else if (kind == "IPO") {
        m.SetMFIPOFlag('I');
    }
    std::vector<uint8_t> body(64, 0);
    // A negative result from Pack is raised to 0, which would otherwise turn into a huge size in
    // the cast. The body is then empty, and SendRequest refuses it with an error line.
    body.resize(static_cast<size_t>(std::max(m.Pack(body), 0)));
    SendRequest("DTLQRYRQ", clientId, body);
    Log("-----------------FundOrdersRequest   ----------   ");
    return true;
}

}  // namespace

// Starts a query at its first page, with the DP number and bank id the window gave. Later pages
// are asked for by PublishInvestorDetails through the same SendQuery.
void RequestInvestorDetails(const rec::InvestorDetailQueryRec& r) {
    SendQuery(WideToChar(r.ClientId), WideToChar(r.UserCode), WideToChar(r.DpNo),
              WideToChar(r.BankId), WideToChar(r.QueryKind));
}

// Publishes one page and decides whether the query goes on. With a first page marked 'N' and a
// second marked otherwise, the windows get the records of both pages and a single end marker after
// the second.
void PublishInvestorDetails(ConstBytes body) {
    std::string kind;
    std::string clientId;
    {
        // Copied out so that the lock is gone before the rest runs. SendQuery below locks the same
        // mutex, and a std::mutex must not be locked twice by one thread.
        QueryState& state = State();
        const std::lock_guard lock(state.mutex);
        kind = state.kind;
        clientId = state.clientId;
    }
    pf::TInvestorDetailResp page;
    if (!UnpackBody("DTLQRYRP", body, page)) {
        // The windows are not left waiting for a page that will not come.
        PublishEnd();
        return;
    }
    if (kind != "MF" && kind != "IPO") {
        LogWarn("DTLQRYRP: no investor query of a known kind is pending; page dropped");
        PublishEnd();
        return;
    }
    // From here the kind is either "MF" or "IPO", so a single bool is enough to choose the topics.
    const bool mf = kind == "MF";
    char line[128];
    // The first two counts are promoted to int and match %d; the bank count is cast to long to
    // match %ld. A longer line would be cut to the buffer, never written past it.
    std::snprintf(line, sizeof line,
                  "Dp count ->[%d] JointDetailCount ->[%d] bankdetals count[%ld]",
                  page.m_InvDpInfoCount, page.m_InvJointDetailCount,
                  static_cast<long>(page.m_InvBankDetailsCount));
    Log(line);
    if (std::toupper(static_cast<unsigned char>(page.m_NomiAvilFlag)) == 'Y') {
        PublishNominee(page);
    }
    for (int16_t i = 0; i < page.m_InvJointDetailCount; ++i) {
        // The count comes from the page, so an entry that the getter does not return is skipped
        // and the rest still go out. The two loops below work the same way.
        if (const auto* e = page.GetInvJointDetail(i)) {
            PublishJointDetail(*e, mf);
        }
    }
    for (int16_t i = 0; i < page.m_InvDpInfoCount; ++i) {
        if (const auto* e = page.GetDPInformation(i)) {
            PublishDpInformation(*e, mf);
        }
    }
    for (int16_t i = 0; i < page.m_InvBankDetailsCount; ++i) {
        if (const auto* e = page.GetInvBankDetails(i)) {
            PublishBankDetails(*e, mf);
        }
    }
    PublishInvestor(page, mf);
    // Only 'N' asks for another page; any other value, a zero character included, ends the query.
    if (page.m_EndOfFlag == 'N') {
        // The client id serves as the user code too, and the last DP number and bank id of this
        // page tell the server where to go on. The kind is passed along so that the next page is
        // published on the same topics.
        if (!SendQuery(clientId, clientId, std::string(page.GetLastUsedDpNo()),
                       std::string(page.GetLastUsedBankId()), kind)) {
            // No request went out in this case, so no later page would bring the end marker.
            PublishEnd();
        }
        // Returns without the end marker, which is left to the reply for the next page.
        return;
    }
    PublishEnd();
}

}  // namespace fundorders
