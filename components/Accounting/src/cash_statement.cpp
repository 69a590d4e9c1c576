// The cash statement block: one summary, the settlement lines section by section, the net cash
// records that close the settled section and the last one, then the end of the query. The
// window relies on this order.
#include <cstdio>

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
    "-----------------CshStatement Query End "
    "--------------------------------------------------------------   ";

void PublishNetCash(pc::QueryWork& work, int32_t section, int64_t netCash) {
    pc::QueryDelivery& d = work.Row("UINETCASH", true);
    d.SetRecord(rec::NetCashRec{section, d.Number(netCash)});
}

}  // namespace

void ProcessCashStatement(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    ac::TCashSettled& cash = s.cash;
    cash.DeleteAllEntries();
    int offset = 0;
    if (cash.Unpack(body, &offset) < 0) {
        cash.DeleteAllEntries();
        ::platform::LogLine(::platform::LogLevel::Err,
                            "Accounting: the cash statement does not unpack; dropped");
        EndFamily(work, s, rec::kQueryEndCashStatement, kEndLine);
        return;
    }
    {
        const auto& a = cash.m_CashAmount;
        pc::QueryDelivery& d = work.Row("UICASHSMRY", true);
        rec::CashSummaryRec summary{
            cash.m_PrevSYPDate, cash.m_CurrSYPDate, d.Number(a[0]), d.Number(a[2]), d.Number(a[3]),
            d.Number(a[4]),     d.Number(a[5]),     d.Number(a[6]), d.Number(a[7]), d.Number(a[8]),
            d.Number(a[9]),     d.Number(a[10]),    d.Number(a[12])};
        d.SetRecord(summary);
    }
    bool noSettledLineYet = true;
    int64_t lastNetCash = 0;
    for (const ac::TSectionStatus& section : cash.SectionStatus()) {
        const char status = section.m_SectionStatus;
        lastNetCash = section.m_NetCash;
        for (const ac::TExchgWiseCashStmt& line : section.Entries()) {
            int32_t part = 2;
            if (status == 'D') {
                part = 1;
                noSettledLineYet = false;
            }
            if (part == 2 && noSettledLineYet) {
                // The first line under way with no settled line before it: the settled section
                // is closed first, so that the window opens the second one.
                noSettledLineYet = false;
                PublishNetCash(work, 1, section.m_NetCash);
            }
            char text[80];
            std::snprintf(text, sizeof text, "--------> Settlement Type received %ld %c",
                          static_cast<long>(line.m_StlTypeForCashStmt), status != 0 ? status : ' ');
            work.Log(text);
            pc::QueryDelivery& d = work.Row("UICASHDETL", true);
            rec::CashDetailRec detail{part,
                                      pc::ExDestinationFromCode(pc::GetText(line.m_ExchangeID)),
                                      line.m_StlTypeForCashStmt,
                                      line.m_SettlementNo,
                                      line.m_SettlDate,
                                      d.Number(line.m_Receivable),
                                      d.Number(line.m_Payable),
                                      d.Number(line.m_NetPayRecv)};
            d.SetRecord(detail);
        }
        if (status == 'D') {
            PublishNetCash(work, 1, section.m_NetCash);
        }
    }
    // With no section the last net cash is 0.
    PublishNetCash(work, 2, lastNetCash);
    EndFamily(work, s, rec::kQueryEndCashStatement, kEndLine);
}

}  // namespace accounting
