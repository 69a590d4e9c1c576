// The fund and depository holding blocks: one record per scheme; a block marked 'N' asks again
// from the last scheme's symbol, the last one ends the query.
#include <cstdio>
#include <string>

#include "accounting.h"
#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/records/queries.h"

namespace accounting {

namespace pc = pelk::common;
namespace ac = pelk::common::accounts;
namespace rec = pelk::records;

namespace {

constexpr const char* kEndLine =
    "-----------------MFStock QUERY ENDS "
    "--------------------------------------------------------------   ";

}  // namespace

// Each call handles one block of the query. It either sends the follow-up request and leaves the
// query open, or calls EndFamily, so each path does just one of the two unless that request fails.
void ProcessFundHoldings(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    ac::TMfDpHoldingResp& r = s.holdings;
    r.DeleteAllEntries();
    int offset = 0;
    if (r.Unpack(body, &offset) < 0) {
        // Entries read before the failure are discarded, so no row is published from a block that
        // unpacked only in part; the query is still ended.
        r.DeleteAllEntries();
        ::platform::LogLine(::platform::LogLevel::Err,
                            "Accounting: the fund holding block does not unpack; dropped");
        EndFamily(work, s, rec::kQueryEndFundDpHoldings, kEndLine);
        return;
    }
    // Kept as a copy outside the loop because the entries are cleared before the next request is
    // built from it. It stays empty when the block has no scheme.
    std::string lastSymbol;
    for (const ac::TMfDpRec& m : r.Entries()) {
        lastSymbol = std::string(pc::GetText(m.m_ExchUniqSymbol));
        const std::string_view trimmed = pc::TrimPad(
            std::string_view(m.m_SchemeName, static_cast<size_t>(m.m_SchemeNameLength)), ' ');
        // A name that is blank after trimming is sent as a single space, so the record's name is
        // never empty.
        const std::string name = trimmed.empty() ? std::string(1, ' ') : std::string(trimmed);
        // Two longs of at most 20 characters each, 18 characters of fixed text and the terminator
        // need 59 bytes, so 64 is enough.
        char line[64];
        std::snprintf(line, sizeof line, "NAV -- %ld, NAV Date %ld", static_cast<long>(m.m_Nav),
                      static_cast<long>(m.m_NavDate));
        work.Log(line);
        pc::QueryDelivery& d = work.Row("STKMFRSP", true);
        const rec::FundHoldingRec row{m.m_Nav,
                                      m.m_NavDate,
                                      m.m_MktInstrNo,
                                      d.Number(m.m_MfHoldingValue),
                                      d.Number(m.m_MfBenQty),
                                      d.Number(m.m_MfPoaQty),
                                      d.Number(m.m_MfNonPoaQty),
                                      d.Number(m.m_MfTotalQty),
                                      d.Text(lastSymbol),
                                      d.Text(name)};
        d.SetRecord(row);
    }
    // Read before the entries are cleared, as the decision below depends on it.
    const bool more = r.m_EndOfBlock == 'N';
    r.DeleteAllEntries();
    if (more && !lastSymbol.empty()) {
        ac::TInvAccountviewReq& q = s.request;
        // The request object is shared with the other statement blocks; resetting it keeps their
        // continuation keys out of this query.
        q = ac::TInvAccountviewReq{};
        pc::SetText(q.m_InvestorID, s.holdingsInvestor);
        q.m_AcctQueryType = ac::kFundDpHoldings;
        q.m_ViewType = ac::kViewDetail;
        pc::SetText(q.m_LastINSTrdCodeKey, lastSymbol);
        pc::SetText(q.m_CurrencyCode, "INS");
        q.m_StlType = ac::kAllSettlements;
        q.m_LastAcctHead = ac::kAcctHeadOpep;
        q.m_ContinueQueryType = ac::kNoQueryType;
        q.m_Grouptype = s.savedGroup;
        // When the request goes out, the function returns without ending the query, because the
        // next block will carry it on. When it does not, no block would follow, so the query is
        // ended here.
        if (!work.Request("ACCVIEWQ", s.holdingsInvestor, &q)) {
            EndFamily(work, s, rec::kQueryEndFundDpHoldings, kEndLine);
        }
        return;
    }
    if (more) {
        ::platform::LogLine(::platform::LogLevel::Warn,
                            "Accounting: a fund holding block asks for more without a scheme; "
                            "the query is ended");
    }
    EndFamily(work, s, rec::kQueryEndFundDpHoldings, kEndLine);
}

}  // namespace accounting
