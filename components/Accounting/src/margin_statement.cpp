// The margin statement block: one record per entry, then the limits of each product of the last
// entry with the running sums the margin window shows, then the end of the query.
#include <optional>
#include <string>

#include "accounting.h"
#include "pelk/common/checked_values.h"
#include "pelk/common/code_tables.h"
#include "pelk/platform/log.h"
#include "pelk/records/queries.h"

namespace accounting {

namespace pc = pelk::common;
namespace ac = pelk::common::accounts;
namespace rec = pelk::records;

namespace {

constexpr const char* kEndLine =
    "-----------------MarginStatment Query End "
    "--------------------------------------------------------------   ";

// The product number of a product index; nothing for the indexes that keep the previous one.
std::optional<int32_t> ProductNumber(int32_t index) {
    // Indexes 0, 1, 2 and 5 keep their number and 10 becomes 6. Any other index, such as 3, gives
    // nothing, and the caller then leaves both its current product and its payables as they were.
    switch (index) {
        case 0:
        case 1:
        case 2:
        case 5:
            return index;
        case 10:
            return 6;
        default:
            return std::nullopt;
    }
}

// A zero character gives an empty string rather than a string holding one NUL.
std::string Flag(char c) {
    return c != 0 ? std::string(1, c) : std::string();
}

}  // namespace

// The block is handled in a single call: there is no continuation request, and the query is ended
// on both the failed and the normal path.
void ProcessMarginStatement(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    ac::TMarginStatementResponse& m = s.margin;
    m.DeleteAllEntries();
    int offset = 0;
    if (m.Unpack(body, &offset) < 0) {
        m.DeleteAllEntries();
        ::platform::LogLine(::platform::LogLevel::Err,
                            "Accounting: the margin statement does not unpack; dropped");
        EndFamily(work, s, rec::kQueryEndMarginStatement, kEndLine);
        return;
    }
    for (const ac::TMarginStmt& e : m.Entries()) {
        pc::QueryDelivery& d = work.Row("UIMARVIEWP", true);
        const rec::MarginStatementRec r{
            d.Number(e.m_ClosingBalance),      d.Number(e.m_OtherBalance),
            d.Number(e.m_EquitySalesProceeds), d.Number(e.m_OptionPremiumReceived),
            d.Number(e.m_StockSale),           d.Number(e.m_Credits),
            d.Number(e.m_CreditAgainstStk),    d.Number(e.m_MarginFundingAgainststock),
            d.Number(e.m_EquityPurchase),      d.Number(e.m_OptionPremiumsPaid),
            d.Number(e.m_MTMNotationalLosses)};
        d.SetRecord(r);
        work.Log("ClosingBalance   --- >" + std::to_string(e.m_ClosingBalance));
        work.Log("EquitySalesProceeds   --- >" + std::to_string(e.m_EquitySalesProceeds));
        work.Log("Credits   --- >" + std::to_string(e.m_Credits));
    }
    // Only the last entry gets limit rows. An entry without segments adds none, so its statement
    // record stands alone.
    if (const ac::TMarginStmt* e = m.GetLastEntry()) {
        pc::Totals totals;
        // These two sums start from the entry's own amounts and then grow from segment to segment,
        // so each row shows the totals up to and including its segment. All additions go through
        // the same totals object, which is checked once after the loop.
        int64_t receivables = totals.Add(e->m_EquitySalesProceeds, e->m_OptionPremiumReceived);
        int64_t payables = totals.Add(e->m_EquityPurchase, e->m_OptionPremiumsPaid);
        int32_t product = 6;  // a first segment of another product shows as "other"
        const auto& segments = e->Entries();
        for (size_t j = 0; j < segments.size(); ++j) {
            const ac::TTrdSegmentMargin& g = segments[j];
            // A segment without a product number is published under the previous one. Its losses
            // still appear in its own row but are not added to the running payables, while its
            // gains below are always added.
            if (const auto number = ProductNumber(g.m_product)) {
                product = *number;
                payables = totals.Add(payables, g.m_Losses);
            }
            receivables = totals.Add(receivables, g.m_Gains);
            // Sources and usage are worked out afresh for each row, so stock sale, credits, margin
            // held and the notional losses never accumulate. With receivables 120, payables 60,
            // stock sale 30, credits 10 and notional losses 8, a segment of index 0 with gains 5,
            // losses 3 and margin held 7 gives sources 165 and usage 78. A following one of index
            // 3 with gains 2, losses 4 and margin held 1 gives 167 and 72.
            const int64_t sources =
                totals.Add(totals.Add(receivables, e->m_StockSale), e->m_Credits);
            const int64_t usage =
                totals.Add(totals.Add(payables, g.m_MarginHeld), e->m_MTMNotationalLosses);
            pc::QueryDelivery& d = work.Row("UIMARLIMITS", true);
            // The second field is -1 on the row of the last segment and 0 on those before it.
            const rec::MarginLimitsRec r{product,
                                         j + 1 == segments.size() ? -1 : 0,
                                         d.Number(g.m_IntraDayLimit),
                                         d.Number(g.m_DlvyCarryFwdLimit),
                                         d.Text(Flag(g.m_IntraDayFlag)),
                                         d.Text(Flag(g.m_DlvyCarryFwdFlag)),
                                         d.Number(sources),
                                         d.Number(g.m_Gains),
                                         d.Number(g.m_Losses),
                                         d.Number(g.m_MarginHeld),
                                         d.Number(receivables),
                                         d.Number(payables),
                                         d.Number(usage)};
            d.SetRecord(r);
            work.Log("Equity Limits " + std::to_string(g.m_IntraDayLimit) + ", FnoLimits " +
                     std::to_string(g.m_DlvyCarryFwdLimit));
        }
        // Checked after the loop, so the rows are already published and one warning covers the
        // whole entry.
        if (totals.stopped()) {
            ::platform::LogLine(::platform::LogLevel::Warn,
                                pc::OutcomeLine(pc::OutcomeOf(totals), "Accounting",
                                                "the margin statement's last entry"));
        }
    }
    // Cleared only now, because the last entry and its segments are used in place above.
    m.DeleteAllEntries();
    EndFamily(work, s, rec::kQueryEndMarginStatement, kEndLine);
}

}  // namespace accounting
