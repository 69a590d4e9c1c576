// The auction detail blocks: one record per detail; a block marked 'N' asks for the next one
// after the last detail's auction date and exchange, the last one ends the query.
#include <string>

#include "accounting.h"
#include "pelk/common/code_tables.h"
#include "pelk/platform/log.h"
#include "pelk/records/queries.h"

namespace accounting {

namespace pc = pelk::common;
namespace ac = pelk::common::accounts;
namespace rec = pelk::records;

namespace {

constexpr const char* kEndLine =
    "-----------------Stock Auction Query End "
    "--------------------------------------------------------------   ";

}  // namespace

void ProcessAuctions(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    ac::TAuctionDetResp& r = s.auctions;
    r.DeleteAllEntries();
    int offset = 0;
    if (r.Unpack(body, &offset) < 0) {
        r.DeleteAllEntries();
        ::platform::LogLine(::platform::LogLevel::Err,
                            "Accounting: the auction block does not unpack; dropped");
        EndFamily(work, s, rec::kQueryEndStockStatement, kEndLine);
        return;
    }
    s.lastExchange.clear();
    for (const ac::TAuctionDetails& d : r.Entries()) {
        s.lastAuctionKey = d.m_AucDate;
        s.lastExchange = std::string(pc::GetText(d.m_AucExchangeID));
        pc::QueryDelivery& out = work.Row("UIAUCVIEWP", true);
        const rec::AuctionDetailRec row{pc::ExDestinationFromCode(s.lastExchange),
                                        d.m_AucSettlementNo,
                                        d.m_AucSettlementDate,
                                        d.m_AucBS,
                                        d.m_AucSS,
                                        d.m_AucDate,
                                        out.Text(pc::GetText(d.m_AucSymbol))};
        out.SetRecord(row);
    }
    const bool more = r.m_EndOfBlock == 'N';
    const bool empty = r.Entries().empty();
    const int32_t queryType = r.m_AcctQueryType;
    r.DeleteAllEntries();
    if (more && !empty) {
        // The next block of the query's own investor, after the last detail published.
        ac::TInvAccountviewReq& q = s.request;
        q = ac::TInvAccountviewReq{};
        pc::SetText(q.m_InvestorID, s.auctionInvestor);
        q.m_AcctQueryType = ac::kAuctions;
        q.m_ViewType = ac::kViewDetail;
        q.m_Grouptype = 1;
        pc::SetText(q.m_CurrencyCode, "INS");
        q.m_StlType = ac::kAllSettlements;
        q.m_LastAcctHead = ac::kAcctHeadOpep;
        q.m_ContinueKey = s.lastAuctionKey;
        pc::SetText(q.m_ContinueExchangeID, s.lastExchange);
        q.m_ContinueQueryType = queryType;
        if (!work.Request("ACCVIEWQ", s.auctionInvestor, &q)) {
            EndFamily(work, s, rec::kQueryEndStockStatement, kEndLine);
        }
        return;
    }
    if (more) {
        // Asking for more with nothing to resume after would repeat the same block.
        ::platform::LogLine(::platform::LogLevel::Warn,
                            "Accounting: an auction block asks for more without a detail; "
                            "the query is ended");
    }
    EndFamily(work, s, rec::kQueryEndStockStatement, kEndLine);
}

}  // namespace accounting
