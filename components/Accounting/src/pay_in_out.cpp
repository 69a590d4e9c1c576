// The pay-in and pay-out blocks: one record per stock of every settlement, the settlement's
// ordinal counted within its exchange; a block marked 'N' asks for the next one with its
// resumption keys, the last one ends the statement.
#include <string>

#include "accounting.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/records/accounts.h"
#include "pelk/records/queries.h"

namespace accounting {

namespace pc = pelk::common;
namespace ac = pelk::common::accounts;
namespace rec = pelk::records;

namespace {

constexpr const char* kEndLine =
    "-----------------Order Query End 2"
    "--------------------------------------------------------------   ";

}  // namespace

void ProcessPayInOut(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    ac::TPayInOutStkSummaryResponse& r = s.payInOut;
    r.DeleteAllEntries();
    int offset = 0;
    if (r.Unpack(body, &offset) < 0) {
        r.DeleteAllEntries();
        ::platform::LogLine(::platform::LogLevel::Err,
                            "Accounting: the pay-in and pay-out block does not unpack; dropped");
        EndFamily(work, s, rec::kQueryEndPayInOut, kEndLine);
        return;
    }
    for (const ac::TExchgWiseCashOrStockPayInOut& x : r.Entries()) {
        int32_t ordinal = 0;
        int32_t lastSettlement = 0;
        const int32_t exchange = pc::ExDestinationFromCode(pc::GetText(x.m_ExchangeID));
        for (const ac::TDateWisePayInOutStockSumm& d : x.Entries()) {
            if (d.m_SettlNo != lastSettlement) {
                lastSettlement = d.m_SettlNo;
                ++ordinal;
            }
            for (const ac::TPayInOutStockSummary& stock : d.Entries()) {
                const std::string symbol(pc::TrimPad(pc::GetText(stock.m_ExchgSymbol), ' '));
                pc::QueryDelivery& out = work.Row("UIPAYSTMTRP", true);
                const std::string series = Scrip().GetEquitySeries(symbol);
                const rec::PayInOutRec row{
                    ordinal,         exchange,         d.m_SettlEndDate,
                    d.m_SettlNo,     stock.m_Quantity, out.Text(Scrip().GetAllExchSymbol(symbol)),
                    out.Text(series)};
                out.SetRecord(row);
            }
        }
    }
    if (r.m_EndOfBlock == 'N') {
        // The next block of the same investor: the query's own, kept from its first request,
        // so that a dealer's statement never continues with another client.
        ac::TInvAccountviewReq& q = s.request;
        q = ac::TInvAccountviewReq{};
        pc::SetText(q.m_InvestorID, s.payInOutInvestor);
        q.m_AcctQueryType = ac::kPayInOut;
        q.m_ViewType = ac::kViewSummary;
        pc::SetText(q.m_ExchangeID, "ALL");
        q.m_LastKeyForStk = r.m_LastKey;
        pc::SetText(q.m_CurrencyCode, "INR");
        q.m_StlType = ac::kAllSettlements;
        q.m_LastAcctHead = ac::kAcctHeadOpep;
        q.m_ContinueKey = r.m_LastDate;
        if (const auto* last = r.GetLastEntry()) {
            pc::SetText(q.m_ContinueExchangeID, pc::GetText(last->m_ExchangeID));
        }
        q.m_ContinueQueryType = r.m_AcctQueryType;
        q.m_Grouptype = s.payInOutGroup;
        r.DeleteAllEntries();
        if (!work.Request("ACCVIEWQ", s.payInOutInvestor, &q)) {
            EndFamily(work, s, rec::kQueryEndPayInOut, kEndLine);
        }
        return;
    }
    r.DeleteAllEntries();
    work.Row("UIPAYSTMEND", true).SetRecord(rec::PayInOutEndRec{1});
    EndFamily(work, s, rec::kQueryEndPayInOut, kEndLine);
}

}  // namespace accounting
