// The stock statement blocks: the stock and auction reply ('M') publishes each stock once after
// all of its exchange figures and each auction detail with NOTIFY 2005; the stock statement
// reply ('C') publishes a stock once per exchange entry, as the window has always received it.
// A block marked 'N' asks for the next one with the block's keys, the last ends the query.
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

// Turns a reply block about an investor's stocks into rows on the bus, then either requests the
// next block or ends the query. Both reply handlers unpack into an object kept in State, build
// rows with Holding and Place, and hand them to Publish. While they walk the entries they leave
// the last exchange and auction key in State, and Continue later puts these into the next request,
// so the walk has to come first. A block that does not unpack publishes no row and ends the query
// at once.
constexpr uintptr_t kNotifyAuction = 2005;
// The title sits between 17 and 62 dashes, with three blanks at the end: "StockAuc" gives 17 + 8 +
// 11 + 62 + 3 = 101 characters.
std::string EndLine(const char* title) {
    return std::string(17, '-') + title + " Query End " + std::string(62, '-') + "   ";
}

// Fills only the figures that belong to the stock as a whole. The record starts zeroed, so an
// exchange column set that Place never touches is published as zeros.
rec::StockStatementRec Holding(const ac::TStockStmt& st) {
    rec::StockStatementRec r{};
    r.BalPOA = st.m_BalPOA;
    r.BalMrgn = st.m_BalMrgn;
    r.BalUnderStlBought = st.m_BalUnderStlBought;
    r.BalUnderStlSold = st.m_BalUnderStlSold;
    r.BalUnderStlShortSold = st.m_BalUnderStlShortSold;
    r.BalNetQty = st.m_BalNetQty;
    r.DPQty = st.m_DPQty;
    r.LmtNetAvailOrBlkUnderStl = st.m_LmtNetAvailOrBlkUnderStl;
    r.LmtFreeStkPOA = st.m_LmtFreeStkPOA;
    r.LmtFreeStkMrgn = st.m_LmtFreeStkMrgn;
    r.ShortSellFlag = st.m_shortsellflag;
    return r;
}

// Places an exchange entry in its column set: NSE in the first, BSE in the second; the stock
// and auction reply also puts codes outside the table in the first.
void Place(rec::StockStatementRec& r, const ac::TStkStmtExchgWise& x, bool unknownInFirst) {
    const int32_t exchange = pc::ExDestinationFromCode(pc::GetText(x.m_ExchangeID));
    // 8 is the number the lookup gives for a code outside its table. The figures are assigned, not
    // added, so a second entry for the same set replaces the first: NSE 5 followed by NSE 9 leaves
    // 9.
    if (exchange == 0 || (exchange == 8 && unknownInFirst)) {
        r.Set1CurrStlBought = x.m_BalCurrStlBought;
        r.Set1CurrStlSold = x.m_BalCurrStlSold;
        r.Set1CurrStlShortSold = x.m_BalCurrStlShortSold;
        r.Set1NetAvailOrBlkCurrStl = x.m_LmtNetAvailOrBlkCurrStl;
        r.Set1MaxAvailForSale = x.m_LmtMaxAvailForSale;
    } else if (exchange == 1) {
        r.Set2CurrStlBought = x.m_BalCurrStlBought;
        r.Set2CurrStlSold = x.m_BalCurrStlSold;
        r.Set2CurrStlShortSold = x.m_BalCurrStlShortSold;
        r.Set2NetAvailOrBlkCurrStl = x.m_LmtNetAvailOrBlkCurrStl;
        r.Set2MaxAvailForSale = x.m_LmtMaxAvailForSale;
    }
}

// Takes the record by value because the stock-only reply publishes the same record repeatedly
// while still filling it. The row is opened first, as its delivery makes the texts that the record
// carries.
void Publish(pc::QueryWork& work, rec::StockStatementRec r, const ac::TStockStmt& st) {
    pc::QueryDelivery& d = work.Row("UISTKVIEWP", true);
    r.MarketValue = d.Number(st.m_MktValue);
    r.Symbol = d.Text(pc::GetText(st.m_Symbol));
    r.Group = d.Text(pc::GetText(st.m_Group));
    r.UsrDPAcctNo = d.Text(pc::GetText(st.m_UsrDPAcctNo));
    d.SetRecord(r);
}

// Builds the follow-up request from the caller's keys and from those the walk left in State. The
// investor is the one saved for the query, not one read from the reply.
void Continue(pc::QueryWork& work, State& s, int32_t queryType, int32_t group, int32_t lastKey,
              std::string_view lastCode, int32_t continueType) {
    ac::TInvAccountviewReq& q = s.request;
    // The request object is reused, so it is reset to keep fields of the previous request out of
    // this one.
    q = ac::TInvAccountviewReq{};
    pc::SetText(q.m_InvestorID, s.stockInvestor);
    q.m_AcctQueryType = queryType;
    q.m_ViewType = ac::kViewDetail;
    q.m_Grouptype = group;
    pc::SetText(q.m_ExchangeID, s.lastExchange);
    q.m_LastKeyForStk = lastKey;
    pc::SetText(q.m_LastINSTrdCodeKey, lastCode);
    pc::SetText(q.m_CurrencyCode, "INS");
    q.m_StlType = ac::kAllSettlements;
    q.m_LastAcctHead = ac::kAcctHeadOpep;
    // Holds the date of the last auction detail, or 0 once a stock has been published after it.
    q.m_ContinueKey = s.lastAuctionKey;
    pc::SetText(q.m_ContinueExchangeID, s.lastExchange);
    q.m_ContinueQueryType = continueType;
    // Both callers return straight after Continue, so a request that fails must end the query
    // here.
    if (!work.Request("ACCVIEWQ", s.stockInvestor, &q)) {
        EndFamily(work, s, rec::kQueryEndStockStatement, EndLine("StockStatement"));
    }
}

}  // namespace

// Sections are published in the order they stand in the block; a section with any other identifier
// yields no row and leaves the continuation keys as they were.
void ProcessStockAndAuctions(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    ac::TStockAndAuctionDetResp& r = s.stockAuctions;
    r.DeleteAllEntries();
    int offset = 0;
    // Rows are published only after the whole block has unpacked, so a truncated block cannot
    // leave half of its stocks in the window.
    if (r.Unpack(body, &offset) < 0) {
        r.DeleteAllEntries();
        ::platform::LogLine(::platform::LogLevel::Err,
                            "Accounting: the stock statement block does not unpack; dropped");
        EndFamily(work, s, rec::kQueryEndStockStatement, EndLine("StockAuc"));
        return;
    }
    for (const ac::TSectionRcvd& section : r.Entries()) {
        if (section.m_SectionID == ac::kAuctions) {
            // Cleared for each section, so an exchange from an earlier section is not carried into
            // one without entries.
            s.lastExchange.clear();
            for (const ac::TAuctionDetails& a : section.AuctionDetails()) {
                // Overwritten for each detail, so the last one remains: dates 20240110 and
                // 20240111 leave 20240111.
                s.lastAuctionKey = a.m_AucDate;
                s.lastExchange = std::string(pc::GetText(a.m_AucExchangeID));
                pc::QueryDelivery& d = work.Row("UISTACRP", kNotifyAuction);
                d.SetRecord(rec::StockAuctionDetailRec{pc::ExDestinationFromCode(s.lastExchange),
                                                       a.m_AucSettlementNo, a.m_AucSettlementDate,
                                                       a.m_AucBS, a.m_AucSS, a.m_AucDate,
                                                       d.Text(pc::GetText(a.m_AucSymbol))});
            }
        } else if (section.m_SectionID == ac::kStockStatement) {
            s.lastExchange.clear();
            for (const ac::TStockStmt& st : section.StockStmtRecord()) {
                // The record is built outside the exchange loop and published after it, which puts
                // NSE 5 and BSE 7 into one row. A stock without exchange entries still gets its
                // row.
                rec::StockStatementRec row = Holding(st);
                for (const ac::TStkStmtExchgWise& x : st.Entries()) {
                    Place(row, x, true);
                    s.lastExchange = std::string(pc::GetText(x.m_ExchangeID));
                }
                // A stock has no auction date, so the date left by an earlier auction section must
                // not reach the next request. The exchange is not reset here: after a stock with
                // XYZ and one with no entries, XYZ remains.
                s.lastAuctionKey = 0;
                Publish(work, row, st);
            }
        }
    }
    const bool more = r.m_EndOfBlock == 'N';
    // The closing keys are copied before the reply is emptied, so Continue does not depend on what
    // the emptied object still holds.
    const int32_t lastKey = r.m_LastMktInstrNo;
    const std::string lastCode(pc::GetText(r.m_LastINSCode));
    const int32_t lastSection = r.m_LastSectionRcvd;
    r.DeleteAllEntries();
    if (more) {
        // The saved group keeps later blocks in the grouping of the first request, and the last
        // section received tells where to resume.
        Continue(work, s, ac::kStockWithAuctions, s.savedGroup, lastKey, lastCode, lastSection);
        return;
    }
    EndFamily(work, s, rec::kQueryEndStockStatement, EndLine("StockAuc"));
}

// Publishes inside the exchange loop, so a stock without exchange entries gives no row, and a code
// outside the table gives a row with nothing placed for it.
void ProcessStockStatement(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    ac::TStockStmtResponse& r = s.stocks;
    r.DeleteAllEntries();
    int offset = 0;
    if (r.Unpack(body, &offset) < 0) {
        r.DeleteAllEntries();
        ::platform::LogLine(::platform::LogLevel::Err,
                            "Accounting: the stock statement block does not unpack; dropped");
        EndFamily(work, s, rec::kQueryEndStockStatement, EndLine("StockStatement"));
        return;
    }
    s.lastExchange.clear();
    for (const ac::TStockStmt& st : r.Entries()) {
        // The record lives across the stock's entries, so rows build up: NSE 5 then BSE 7 gives a
        // row with 5 and 0, then one with 5 and 7.
        rec::StockStatementRec row = Holding(st);
        for (const ac::TStkStmtExchgWise& x : st.Entries()) {
            Place(row, x, false);
            s.lastExchange = std::string(pc::GetText(x.m_ExchangeID));
            s.lastAuctionKey = 0;
            Publish(work, row, st);
        }
    }
    const bool more = r.m_EndOfBlock == 'N';
    const std::string lastCode(pc::GetText(r.m_LastINSTrdCodeKey));
    const int32_t queryType = r.m_AcctQueryType;
    r.DeleteAllEntries();
    if (more) {
        // This reply resumes by its last code alone: the numeric key is 0, the group is fixed at
        // 1, and the reply's own query type goes back as the continuation type.
        Continue(work, s, ac::kStockStatement, 1, 0, lastCode, queryType);
        return;
    }
    EndFamily(work, s, rec::kQueryEndStockStatement, EndLine("StockStatement"));
}

}  // namespace accounting
