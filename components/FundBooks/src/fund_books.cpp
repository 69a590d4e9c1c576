// FundBooks: the fund and IPO windows' questions about order books, order details, holdings,
// bid histories, order histories and systematic plans. Each question becomes one
// TOrderLookupRequest (or TSystmaticDetailRequest) on "PELKRETQ"; an "IPORESCON" from
// RequestGate ends the waiting book with its own end code.
#include <cstdio>
#include <string>
#include <string_view>

#include "fund_books.h"
#include "pelk/common/query_frame.h"
#include "pelk/fundbooks/book_requests.h"
#include "pelk/fundbooks/holdings.h"
#include "pelk/fundbooks/order_book.h"
#include "pelk/fundbooks/order_detail.h"
#include "pelk/fundbooks/order_history.h"
#include "pelk/fundbooks/plan_book.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/records/funds.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"
#include "pelk/records/queries.h"

namespace fundbooks {
namespace {

namespace pc = pelk::common;
namespace fb = pelk::fundbooks;
namespace rec = pelk::records;

// The three systematic topics share one function, because OnSystematicRequest picks the record
// type and the work by topic name. A systematic topic added here needs a branch there too, or the
// call returns 0 without sending anything.
constexpr pc::QueryTopic kTopics[] = {
    {"UIIPOQRYRQ", &OnBookQuery},           {"IPOQRYRP", &OnQueryReply},
    {"IPORESCON", &OnQueryNotSent},         {"MFSYSORDBK", &OnSystematicRequest},
    {"MFSYSORDCANQ", &OnSystematicRequest}, {"MFSYSORDDETQ", &OnSystematicRequest},
};

// The handler is built from kTopics and holds no query data of its own; what must last between a
// question and its reply sits in State. State's frame is built on this same instance.
class FundBooksHandler final : public pc::QueryHandler {
public:
    FundBooksHandler() : QueryHandler(kTopics) {}
    static FundBooksHandler& GetInstance() { return pc::HandlerInstance<FundBooksHandler>(); }
};

// Tells OnQueryReply how to read the next reply body, since a reply other than an order history is
// matched by what was last asked. There is one value for the whole component, so a new question
// takes the place of the one still waiting, and None means that a reply is dropped.
enum class Pending { None, Detail, Summary, Holdings, HoldingDetail, BidHistory, Systematic };

// A question as the window sent it, its texts copied.
struct KeptQuery {
    // The numbers are addressed by position: 0 is the query kind, 2 the segment (7 for IPO, 9 for
    // funds), 3 the status, 4 the model, 5 the client type, 6 and 7 the start and end dates, 8 the
    // resume date, 9 the exchange and 10 the delivery mode. The reply handlers rewrite some of
    // them to ask for the next block.
    int32_t slots[11]{};
    std::string symbol, issueName, schemeName, orderNo, clientCode, resumeNo, resumeTime,
        exchangeRefNo, zeroHoldFlag;
};

// The component's query state, guarded by the frame's lock.
struct State {
    pc::QueryFrame frame{FundBooksHandler::GetInstance(), "FundBooks"};
    // It is also the memory of the last resume point sent: the reply handlers compare its
    // transaction date and time with those of the block just read to see whether the server moved
    // on.
    fb::TOrderLookupRequest request;  // one object: fields a question leaves keep their values
    fb::TSystmaticDetailRequest detail;
    fb::TQueryType queryType;
    fb::TOrderLookupSummaryResponse orderBook;
    fb::TSystmaticTxnsResp planBook;
    fb::TBidHistoryRes bidHistory;
    fb::TMfOrderHisRsp history;
    fb::TOrderLookupMFDetailResponse mfDetail;
    fb::TIPOOrderLookupRespo ipoDetail;
    fb::TMFHoldingsResponse holdings;
    fb::TMFAccountingResponse holdingDetail;
    int32_t lastTxnDate = 0;
    int64_t lastTxnTime = 0;
    // Cleared as the first step of the handler that takes the reply, and set again by
    // SendBookQuery when a further block is asked for, so a second reply to the same question
    // finds None and is dropped.
    Pending pending = Pending::None;
    // Chooses between the IPO and the fund variants of the end code, the row records and the
    // detail reply. The systematic cancellation and detail requests do not touch it.
    bool ipo = false;  // the segment of the kept request
    bool allSymbols = true;
    // The query kind of the last cancellation sent, or 0. OnSystematicReply needs it because a
    // cancellation's confirmation and a plan block both arrive under Pending::Systematic.
    int32_t lastSystematicKind = 0;
    KeptQuery kept;
};
// The state is built on the first call and lives until the program ends. Work on it belongs inside
// frame.Run, which is why callers fetch the reference first and read or change fields in the
// lambda.
State& S() {
    static State state;
    return state;
}

// The end code that releases the window waiting for a book.
int32_t EndCodeOf(Pending p, bool ipo) {
    // Detail, Summary, BidHistory and None all fall to the default, where the segment decides. A
    // new Pending value with a window of its own needs a case here, or the wrong window would be
    // released.
    switch (p) {
        case Pending::Holdings:
        case Pending::HoldingDetail:
            return rec::kQueryEndFundHoldings;
        case Pending::Systematic:
            return rec::kQueryEndSystematicPlans;
        default:
            return ipo ? rec::kQueryEndIpoOrders : rec::kQueryEndFundOrders;
    }
}
constexpr const char* kTitle = "FundBooks";

// A kind without a case gives None: the request is still sent, but its reply is then dropped
// unless it is an order history. The history kind has no case on purpose of that rule, as
// OnQueryReply recognises its replies by their own query type.
Pending PendingOf(int32_t kind) {
    switch (kind) {
        case fb::kDetailKind:
            return Pending::Detail;
        case fb::kSummaryKind:
        case fb::kSummaryAltKind:
            return Pending::Summary;
        case fb::kHoldingsKind:
        case fb::kPurchaseHoldingsKind:
        case fb::kOtherHoldingsKind:
            return Pending::Holdings;
        case fb::kHoldingTxnKind:
            return Pending::HoldingDetail;
        case fb::kBidHistoryKind:
            return Pending::BidHistory;
        default:
            return Pending::None;
    }
}

// A window's text narrowed; missing or empty reads as two blanks.
std::string SlotText(const char16_t* text) {
    // The result has at least two characters when the text is missing, so callers may take front()
    // of it. Two blanks also differ from the single blank that SendBookQuery tests for when it
    // sets allSymbols.
    std::string s = pc::RecordText(text);
    return s.empty() ? std::string("  ") : s;
}

KeptQuery Keep(const rec::FundQueryRec& q) {
    KeptQuery k;
    // Reads eleven integers in a row starting at QueryKind, so the slot numbers are the order of
    // the fields in FundQueryRec. A field inserted or moved among them would shift every later
    // slot without a compile error.
    const int32_t* ints = &q.QueryKind;
    for (int i = 0; i < 11; ++i) {
        k.slots[i] = ints[i];
    }
    k.symbol = SlotText(q.Symbol);
    k.issueName = SlotText(q.IssueName);
    k.schemeName = SlotText(q.SchemeName);
    k.orderNo = SlotText(q.OrderNo);
    k.clientCode = SlotText(q.ClientCode);
    k.resumeNo = SlotText(q.ResumeNo);
    k.resumeTime = SlotText(q.ResumeTime);
    k.exchangeRefNo = SlotText(q.ExchangeRefNo);
    k.zeroHoldFlag = SlotText(q.ZeroHoldFlag);
    return k;
}

// The header's client: "ALL" asks for every investor of the dealer and goes out as a blank.
// A code longer than the header's 12 characters is refused, so that no request names a cut
// client.
bool HeaderClient(std::string_view code, std::string* out) {
    // The length is tested before "ALL" is translated, and exactly 12 characters still pass. On
    // refusal *out is left as it was, so the caller has to stop and release its window itself.
    if (code.size() > pc::kMaxClientIdChars) {
        ::platform::LogLine(::platform::LogLevel::Err,
                            "FundBooks: client code longer than 12 characters; not sent");
        return false;
    }
    *out = code == "ALL" ? std::string(" ") : std::string(code);
    return true;
}

void Send(pc::QueryWork& work, State& s, std::string_view client, const pc::TBaseMessage& body,
          Pending pending) {
    // With no request under way no reply would release the window, so it is ended here at once.
    // The pending value comes in as an argument because a history block is sent while s.pending
    // may still name another book.
    if (!work.Request("IPOQRYRQ", client, &body)) {
        work.End(EndCodeOf(pending, s.ipo), kTitle);
    }
}

// Builds and sends the request of a book question (systematic: the plan book's, which leaves
// the exchange and delivery mode alone); the question becomes the kept request.
// A history follow-up leaves the kept question and the waiting book alone.
enum class Ask { Book, Systematic, HistoryBlock };

// Stores the question, checks the client, fills the shared request and sends it. The reply
// handlers call it again with an altered copy for each further block, so one window question can
// pass through here many times before its end record goes out.
void SendBookQuery(pc::QueryWork& work, State& s, const KeptQuery& k, Ask ask) {
    const bool systematic = ask == Ask::Systematic;
    const int32_t kind = k.slots[0];
    const bool ipo = k.slots[2] == 7;
    // The plan book is recognised by how it was asked and not by its kind, so PendingOf is not
    // consulted for it.
    const Pending pending = systematic ? Pending::Systematic : PendingOf(kind);
    if (systematic) {
        s.lastSystematicKind = 0;  // a plan book question replaces a cancellation still waiting
    }
    // A follow-up block's question replaces the kept one as well, so the next reply builds on the
    // latest resume point. The argument k may be s.kept itself, as OnSystematicReply passes it;
    // assigning it to itself changes nothing.
    if (ask != Ask::HistoryBlock) {
        s.kept = k;
        s.ipo = ipo;
        // True just for a symbol of one blank. OnHoldingsReply uses it to put the blank symbol
        // into the question for the next block.
        s.allSymbols = k.symbol == " ";
    }
    std::string client;
    // The refusal comes before the first setter, so the shared request still describes the last
    // question that passed this check. A history block is refused without an end record, since the
    // book that may be waiting is not its own.
    if (!HeaderClient(k.clientCode, &client)) {
        if (ask != Ask::HistoryBlock) {
            s.pending = Pending::None;
            // The local pending is used because s.pending was cleared on the line before;
            // EndCodeOf(None, ...) would give an order book's code even for holdings or plans.
            work.End(EndCodeOf(pending, ipo), kTitle);
        }
        return;
    }
    fb::TOrderLookupRequest& r = s.request;
    if (!systematic) {
        // Funds take the exchange and delivery mode from the question. An IPO question asks for
        // all exchanges and leaves the delivery mode that an earlier question set, and with
        // another segment number both keep their earlier values.
        if (k.slots[2] == 9) {
            r.SetExDestination(k.slots[9]);
            r.SetDelMode(k.slots[10]);
        } else if (ipo) {
            r.SetExDestination(fb::kAllExchanges);
        }
    }
    r.SetIPOQueryType(kind);
    r.SetCIFCode(k.slots[2]);
    r.SetIPOStatus(k.slots[3]);
    r.SetIpoMfModel(k.slots[4]);
    r.SetClientType(k.slots[5]);
    r.SetStartDate(k.slots[6]);
    r.SetEndDate(k.slots[7]);
    // This date and the time set below form the resume point. A reply whose last position equals
    // them counts as not having moved on, so they must hold exactly what was asked.
    r.SetLastTransactionDate(k.slots[8]);
    r.SetPelkUniqueSymbol(k.symbol);
    pc::TVarString issue;
    issue.Assign(k.issueName);
    r.SetIssueName(issue);
    r.SetSchemeName(pc::TVarString());
    r.SetOrderCode(k.orderNo);
    // The body carries the code as the window sent it. For "ALL" the body therefore says "ALL"
    // while the header has a blank.
    r.SetUserCode(k.clientCode);
    // The resume number is read as 64 bits and narrowed to 32, unlike the resume time, which keeps
    // its full width.
    r.SetMkiNo(static_cast<int32_t>(pc::LeadingNumber64(k.resumeNo)));
    r.SetLastTxnTime(pc::LeadingNumber64(k.resumeTime));
    r.SetExchangeRefNo(k.exchangeRefNo);
    // front() needs a text that is not empty: SlotText gives at least two blanks for a missing
    // one, and the history follow-up sets a single blank.
    r.SetZeroHoldFlag(k.zeroHoldFlag.front());
    r.SetDescriptionFlag('Y');
    // A history block must leave s.pending alone: a book may be waiting for its reply, and
    // overwriting the value would make OnQueryReply drop that reply.
    if (ask != Ask::HistoryBlock) {
        s.pending = pending;
    }
    work.Log("------IPOmfMode---- " + std::to_string(k.slots[4]));
    Send(work, s, client, r, pending);
}

// Sends a plan cancellation through the same request object as the book questions. The kept
// question is not replaced, and the reply is a plain confirmation that OnSystematicReply turns
// into a user message.
void SendSystematicCancel(pc::QueryWork& work, State& s, const rec::SystematicCancelRec& q) {
    const std::string clientCode = SlotText(q.ClientCode);
    // Remembered so that the reply is taken as a confirmation and not unpacked as a plan block.
    s.lastSystematicKind = q.QueryKind;
    s.pending = Pending::Systematic;
    std::string client;
    if (!HeaderClient(clientCode, &client)) {
        s.pending = Pending::None;
        work.End(rec::kQueryEndSystematicPlans, kTitle);
        return;
    }
    if (clientCode == "ALL") {
        client = clientCode;  // the cancellation's header carries the code unchanged
    }
    fb::TOrderLookupRequest& r = s.request;
    r.SetIPOQueryType(q.QueryKind);
    r.SetOrderCode(SlotText(q.PlanNo));
    r.SetUserCode(clientCode);
    // These fields are written with fixed values because the request object still holds those of
    // the last book question. The exchange and the delivery mode are not written and go out as
    // they were last set. The 9 is the segment number that SendBookQuery treats as funds.
    r.SetCIFCode(9);
    r.SetPelkUniqueSymbol(" ");
    r.SetIPOStatus(16);
    r.SetIpoMfModel(5);
    r.SetClientType(2);
    r.SetStartDate(0);
    r.SetEndDate(0);
    r.SetLastTransactionDate(0);
    r.SetLastTxnTime(0);
    r.SetMkiNo(0);
    r.SetExchangeRefNo("");
    r.SetZeroHoldFlag(' ');
    r.SetDescriptionFlag('Y');
    r.SetSchemeName(pc::TVarString());
    pc::TVarString issue;
    // The issue name is that of the last kept question, and an empty text while no question has
    // been kept.
    issue.Assign(s.kept.issueName);
    r.SetIssueName(issue);
    Send(work, s, client, r, Pending::Systematic);
}

// Asks for the detail of one plan order with its own body type on the same request topic. Neither
// s.request nor the kept question changes, and the reply comes back through OnSystematicReply.
void SendSystematicDetail(pc::QueryWork& work, State& s, const rec::SystematicDetailQueryRec& q) {
    const std::string clientCode = SlotText(q.ClientCode);
    s.pending = Pending::Systematic;
    std::string client;
    // Just the length check matters here. The send below passes clientCode and not the translated
    // client, so "ALL" stays "ALL" in this header.
    if (!HeaderClient(clientCode, &client)) {
        s.pending = Pending::None;
        work.End(rec::kQueryEndSystematicPlans, kTitle);
        return;
    }
    fb::TSystmaticDetailRequest& d = s.detail;
    d.SetSysQueryType(q.PlanKind);
    d.SetUserName(clientCode);
    d.SetCIFCode("MF");
    d.SetPelkOrderID(SlotText(q.OrderNo));
    d.SetStartDate(q.StartDate);
    d.SetEndDate(q.EndDate);
    d.SetTxnDate(0);
    d.SetTxnTime(0);
    Send(work, s, clientCode, d, Pending::Systematic);
}

// A text of a row; an empty field goes out as one blank.
std::string_view BlankIfEmpty(std::string_view text) {
    // The result may point into the caller's text, so it has to be used while the record or string
    // behind it is alive. The blank is a literal and lasts.
    return text.empty() ? std::string_view(" ") : text;
}

// The dividend option's letter of a row: 'Y', 'N', 'Z' for 2, 3, 4, else a blank.
std::string_view DividendLetter(int32_t flag) {
    switch (flag) {
        case 2:
            return "Y";
        case 3:
            return "N";
        case 4:
            return "Z";
        default:
            return " ";
    }
}

// The 32 bytes of integers and 24 texts that the fund and the IPO book rows share, in order.
template <typename Row>
void FillBookRow(pc::QueryDelivery& d, const fb::TOrderRecord& o, int32_t* ints, char16_t** texts) {
    // ints and texts point at the first field of a run in the row record, and the fields are
    // reached by index from there. The record must therefore hold eight 32-bit integers in a row
    // and, separately, 24 text pointers in a row, in this order.
    ints[0] = o.GetTxnType();
    ints[1] = o.GetOrderMode();
    ints[2] = o.GetStatus();
    ints[3] = o.GetPaymentMode();
    ints[4] = o.GetLastTxnDate();
    // The price arrives in ten-thousandths and leaves as a whole number: 1234500 becomes 123, and
    // the fraction is lost.
    ints[5] = o.GetBidPrice() / 10000;
    ints[6] = o.GetBidTypeorDividentReinvestFlag();
    ints[7] = o.GetOrderDate();
    // A one-character flag is turned into a terminated text. A flag of 0 makes it empty, which the
    // table below replaces by a blank so that the field is never empty.
    const char part[2] = {o.GetPartPaymentFlag(), 0};
    const char delivery[2] = {pc::PdToChar(o.GetDeliveryMode()), 0};
    // The prefix and the number are joined, so "AB" and 120 give "AB120". The table below holds a
    // view of this local string, and of the two flag arrays, so the texts must be made before the
    // function returns.
    const std::string appNo = std::string(o.GetAppNoPrefix()) + std::to_string(o.GetAppNo());
    // The position in this table is the position of the field in the record. An empty pair of
    // braces keeps the place of a number that is written after the loop; adding or removing an
    // entry shifts every later field and the fixed indexes below.
    const std::string_view shared[] = {
        BlankIfEmpty(o.GetExchange()),
        BlankIfEmpty(o.GetDPID()),
        BlankIfEmpty(o.GetDPAccountNo()),
        {},  // amount
        {},  // units
        appNo,
        o.GetPelkOrderNo(),
        BlankIfEmpty(pc::GetText(o.m_SchemeName)),
        BlankIfEmpty(pc::GetText(o.m_SwitchSchemeName)),
        pc::GetText(o.m_BidderCategory),
        o.GetPelkUniqueSymbol(),
        {},  // time
        DividendLetter(o.GetBidTypeorDividentReinvestFlag()),
        {},  // bid quantity
        BlankIfEmpty(o.GetBidderType()),
        BlankIfEmpty(o.GetClientID()),
        o.GetSenderUser(),
        o.GetRejectRemarks(),
        BlankIfEmpty(o.GetFolioNo()),
        part[0] == 0 ? std::string_view(" ") : std::string_view(part, 1),
        {},  // part payment amount
        o.GetInvestorTaxStatus(),
        {},  // allotted quantity
        delivery[0] == 0 ? std::string_view(" ") : std::string_view(delivery, 1),
    };
    // The loop runs first and puts empty texts in the six number places too. Moving the number
    // assignments above it would wipe them out.
    for (size_t i = 0; i < std::size(shared); ++i) {
        texts[i] = d.Text(shared[i]);
    }
    // Amounts, part payments and the allotted quantity are divided by 10000, so 2500000 goes out
    // as 250, while the units, the time and the bid quantity go out as they came. The indexes 3,
    // 4, 11, 13, 20 and 22 are the empty places of the table.
    texts[3] = d.Number(o.GetAmount() / 10000);
    texts[4] = d.Number(o.GetUnits());
    texts[11] = d.Number(o.GetLastTxnTime());
    texts[13] = d.Number(o.GetBidQty());
    texts[20] = d.Number(o.GetPartPaymentAmount() / 10000);
    texts[22] = d.Number(o.GetAllotedQty() / 10000);
    static_assert(sizeof(Row) >= 32 + 24 * sizeof(char16_t*));
}

// Logs the order and publishes it as a fund or an IPO row. s.ipo picks the topic and the record
// type together, and the part common to both comes from FillBookRow.
void PublishOrderRow(pc::QueryWork& work, const State& s, const fb::TOrderRecord& o) {
    work.Log("order id " + std::string(o.GetPelkOrderNo()) + " MF units " +
             std::to_string(o.GetUnits()) + " ,Amount " + std::to_string(o.GetAmount() / 10000));
    if (!s.ipo) {
        rec::FundOrderRowRec r{};
        pc::QueryDelivery& d = work.Row("UIPOQRYRP", uintptr_t{0});
        // The two addresses must be the first integer and the first text of the record's runs,
        // because FillBookRow writes on from them without knowing the field names.
        FillBookRow<rec::FundOrderRowRec>(d, o, &r.TransType, &r.Exch);
        r.ExchRefNo = d.Text(BlankIfEmpty(o.GetExchangeRefNo()));
        r.Text132 = d.Text(BlankIfEmpty(o.GetRTGSCode()));
        d.SetRecord(r);
        return;
    }
    rec::IPOBookRowRec r{};
    pc::QueryDelivery& d = work.Row("UIABCRYRP", uintptr_t{8888});
    FillBookRow<rec::IPOBookRowRec>(d, o, &r.Int0, &r.Text32);
    r.AppRtgsCode = d.Text(BlankIfEmpty(o.GetRTGSCode()));
    d.SetRecord(r);
}

// Reads a reply into its object from the start of the body. One that does not unpack is
// dropped with one ERR line and the waiting window is ended with its code.
template <typename Reply>
bool ReadReply(pc::QueryWork& work, Reply& reply, pc::ConstBytes body, const char* what,
               int32_t endCode) {
    // Starting at 0 means that the query type OnQueryReply has already read is read once more, as
    // part of the full reply.
    int offset = 0;
    if (reply.Unpack(body, &offset) >= 0) {
        return true;
    }
    ::platform::LogLine(::platform::LogLevel::Err,
                        std::string("FundBooks: ") + what + " does not unpack; dropped");
    // Callers clear s.pending before they call, so ending the window is all that is left to do and
    // they can simply return.
    work.End(endCode, kTitle);
    return false;
}

// One block of the fund order book or the IPO application book.
void OnOrderBookReply(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    // Cleared before anything can fail, so that each way out leaves no book waiting; the branch
    // that asks for the next block sets it again through SendBookQuery.
    s.pending = Pending::None;
    fb::TOrderLookupSummaryResponse& page = s.orderBook;
    // The page object is reused for every block, so the entries of an earlier one are removed
    // before unpacking.
    page.DeleteAllEntries();
    if (!ReadReply(work, page, body, "an order book block", EndCodeOf(Pending::Summary, s.ipo))) {
        return;
    }
    // The comparison is made while s.request still holds the resume point of this block and while
    // the entry exists. If the request asked from time 500 and the last record again has the same
    // date and time 500, moved is false and the book ends instead of asking for the same block for
    // ever.
    const fb::TOrderRecord* last = page.GetLastEntry();
    const bool moved =
        last != nullptr && (last->GetLastTxnDate() != s.request.GetLastTransactionDate() ||
                            last->GetLastTxnTime() != s.request.GetLastTxnTime());
    for (const fb::TOrderRecord& o : page.Entries()) {
        // Overwritten by each row, so after the loop both values are those of the block's last
        // record, which the next question resumes from.
        s.lastTxnDate = o.GetLastTxnDate();
        s.lastTxnTime = o.GetLastTxnTime();
        PublishOrderRow(work, s, o);
    }
    // A block marked 'N' continues from its last record; one that does not move on ends.
    if (page.GetEndOfBlock() == 'N' && moved) {
        // Everything but the resume date and time is taken over from the kept question, so the
        // filters stay the same from block to block.
        KeptQuery next = s.kept;
        next.slots[8] = s.lastTxnDate;
        next.resumeTime = std::to_string(s.lastTxnTime);
        page.DeleteAllEntries();
        SendBookQuery(work, s, next, Ask::Book);
        return;
    }
    page.DeleteAllEntries();
    // Reached after the last block, so the window gets a single end record behind the rows of all
    // blocks. An empty block also comes here, because moved is false without a last record.
    work.End(EndCodeOf(Pending::Summary, s.ipo), kTitle);
}

// Publishes one plan as one row. Amounts, units and balances are sent as they came, without the
// division by 10000 that the order book rows use.
void PublishPlanRow(pc::QueryWork& work, const fb::TSysTxnRec& p) {
    rec::SystematicOrderRowRec r{};
    r.BalTxn = p.GetBalanceTxns();
    r.Int4 = p.GetIPOOrderVerb();
    r.Int8 = p.GetIPOSysTxnSts();
    r.Period = p.GetNoOfTxns();
    r.RegDt = p.GetRegDate();
    r.StDt = p.GetSysTxnStartDate();
    r.EDt = p.GetSysTxnEndDate();
    r.LTxnDt = p.GetLastTxnDate();
    r.NTxnDt = p.GetNextTxnDate();
    r.SysStatus = p.GetIPOSysTxnSts();
    // The plan rows go out without a nudge of the component's own; the end record has one.
    pc::QueryDelivery& d = work.Row("UIMFSYSORBRES", false);
    // A frequency of 0 becomes an empty text here, not the blank that the order book rows use for
    // a missing flag.
    const char freq[2] = {p.GetInvestmentFreq(), 0};
    r.SDay = d.Text(p.GetSystmaticFreq());
    r.Amt = d.Number(p.GetAmount());
    r.SName = d.Text(BlankIfEmpty(pc::GetText(p.m_FromSchemeName)));
    r.Text52 = d.Text(BlankIfEmpty(pc::GetText(p.m_ToSchemeName)));
    r.Freq = d.Text(std::string_view(freq, freq[0] == 0 ? 0 : 1));
    r.TxnNo = d.Text(p.GetSystmaticTxnNo());
    r.Units = d.Number(p.GetUnits());
    r.Bal = d.Number(p.GetBalance());
    d.SetRecord(r);
}

// One block of a systematic plan book, or the confirmation of a plan cancellation.
void OnSystematicReply(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    s.pending = Pending::None;
    // The confirmation's body is not read; its arrival is enough for the message. The kind is
    // reset so that the next systematic reply is read as a plan block, and no end record follows
    // the message.
    if (s.lastSystematicKind == fb::kSystematicCancelKind) {
        s.lastSystematicKind = 0;
        rec::UserMessageRec m{};
        pc::QueryDelivery& d = work.Row("UIORDADDRSP", false);
        m.Kind = 4;
        m.Text = d.Text("    Pelk : Sysmatic Order Cancellation Executed ");
        d.SetRecord(m);
        return;
    }
    work.Log("SYSOrder Response  Received");
    fb::TSystmaticTxnsResp& page = s.planBook;
    page.ClearRecords();
    if (!ReadReply(work, page, body, "a systematic plan block", rec::kQueryEndSystematicPlans)) {
        return;
    }
    work.Log("SYSOrder Response  No. Records " + std::to_string(page.GetNoOfRecords()));
    for (const fb::TSysTxnRec& p : page.Records()) {
        PublishPlanRow(work, p);
    }
    // The kept question is asked again for the next block; an empty block marked 'N' ends.
    const bool more = page.GetEndOfBlock() == 'N' && !page.Records().empty();
    // Whether more is to come was worked out above, because after this call the record list is
    // empty and the test would fail.
    page.ClearRecords();
    if (more) {
        // Sending sets s.pending back to Systematic, which this function cleared at its start;
        // without that the next block would be dropped.
        SendBookQuery(work, s, s.kept, Ask::Systematic);
        return;
    }
    work.End(rec::kQueryEndSystematicPlans, kTitle);
}

// The bid history of one IPO application: one record per bid event, no end record.
void OnBidHistoryReply(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    // The end code is sent here just for a body that does not unpack; otherwise the rows are the
    // whole answer.
    s.pending = Pending::None;
    fb::TBidHistoryRes& page = s.bidHistory;
    page.DeleteAllEntries();
    if (!ReadReply(work, page, body, "a bid history", rec::kQueryEndIpoOrders)) {
        return;
    }
    for (const fb::TBidDetRec& b : page.Entries()) {
        rec::IpoBidHistoryRec r{};
        pc::QueryDelivery& d = work.Row("IPOBIDDET", uintptr_t{0});
        // Price and quantity both arrive in ten-thousandths in this reply, so 1500000 goes out as
        // 150.
        r.Price = b.GetPrice() / 10000;
        r.Date = b.GetDate();
        r.StatusCode = d.Text(b.GetBidStatus());
        r.BidQty = d.Number(b.GetBidQty() / 10000);
        r.Remarks = d.Text(b.GetRejectRemarks());
        r.UserCode = d.Text(b.GetUserCode());
        r.Time = d.Number(b.GetTime());
        d.SetRecord(r);
    }
    page.DeleteAllEntries();
}

// The payment records of a detail reply, one record each on the segment's topic; the payment
// mode picks their kind, and other modes publish none.
template <typename Reply>
void PublishPayments(pc::QueryWork& work, const Reply& reply, bool ipo) {
    // The payment mode belongs to the whole reply, so all its payment records are published as the
    // same kind. An entry the reply does not have is skipped and the rest still go out.
    for (int16_t j = 0; j < reply.m_NoOfPaymentRecs; ++j) {
        if (fb::PaysByInstrument(reply.m_PaymentMode)) {
            const fb::TBankInstrumentTransferRec* b = reply.GetBankInstrument(j);
            if (b == nullptr) {
                continue;
            }
            rec::ChequeRec r{};
            // The segment comes from the caller and not from State: each detail handler passes its
            // own fixed value, which keeps the topic in step with the reply type.
            pc::QueryDelivery& d = work.Row(ipo ? "IPODETBQRYRP" : "UIPODETBQRYRP", uintptr_t{0});
            r.ChequeDate = b->GetCheckOrDDdate();
            r.OutStation = b->GetCashInstrumentType();
            r.DrawnBank = d.Text(b->GetBankName());
            r.BranchName = d.Text(b->GetBranchName());
            r.ChequeNo = d.Text(b->GetChequeorDDNo());
            r.Text20 = d.Number(b->GetAmount());
            d.SetRecord(r);
        } else if (fb::PaysOnline(reply.m_PaymentMode)) {
            const fb::TOnlineBankTransferRec* o = reply.GetOnlineTransfer(j);
            if (o == nullptr) {
                continue;
            }
            rec::OnlineBankRec r{};
            pc::QueryDelivery& d = work.Row(ipo ? "IPONLINEBRSP" : "ONLINEBRSP", uintptr_t{0});
            r.BankTxnStatus = o->GetIPOOrderStatus();
            r.BankID = d.Text(o->GetBankID());
            r.Text8 = d.Text(o->GetBankAccNo());
            r.InvbkAccNo = d.Text(o->GetInvBankAccNo());
            r.BankAmt = d.Number(o->GetAmount());
            r.TranID = d.Text(o->GetBankTransactionID());
            r.Text24 = d.Text(o->GetUniqBnkTxnNoGenByBnk());
            r.Text28 = d.Text(o->GetPayeeID());
            d.SetRecord(r);
        }
    }
}

// The detail of one fund order: its legs, its payment records, then the order itself.
void OnMFOrderDetailReply(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    // A readable detail sends no end record; its order row comes last. The end code is used just
    // when the body does not unpack, and always as the fund one, since OnQueryReply comes here
    // with s.ipo false.
    s.pending = Pending::None;
    fb::TOrderLookupMFDetailResponse& reply = s.mfDetail;
    reply.Clear();
    if (!ReadReply(work, reply, body, "a fund order detail", EndCodeOf(Pending::Detail, false))) {
        return;
    }
    for (int16_t i = 0; i < reply.GetNoOfLegs(); ++i) {
        const fb::TMFLegRecord* leg = reply.GetMFLeg(i);
        // A missing leg is passed over without a row, so the window may get fewer leg rows than
        // GetNoOfLegs says.
        if (leg == nullptr) {
            continue;
        }
        rec::FundOrderLegRec r{};
        pc::QueryDelivery& d = work.Row("UIORDDETLEG", uintptr_t{0});
        r.LegStatus = leg->GetMFLegStatus();
        r.LegNo = leg->GetOrdLegNo();
        r.TxnSubType = d.Text(leg->GetTxnSubType());
        r.Units = d.Number(leg->GetUnits());
        r.Amount = d.Number(leg->GetAmount());
        r.LegText = d.Text(BlankIfEmpty(pc::GetText(leg->m_LegText)));
        r.RegProdCode = d.Text(leg->GetRegProdCode());
        d.SetRecord(r);
    }
    PublishPayments(work, reply, false);
    const fb::TMFAddInfoRec& bank = reply.m_MFAddInfo;
    rec::FundOrderDetailRec r{};
    pc::QueryDelivery& d = work.Row("UIPODETQRYRP", uintptr_t{0});
    r.ChequeIndicator = reply.GetPaymentMode();
    r.Int4 = reply.GetTxnDate();
    r.Text8 = d.Text(reply.GetOrderCode());
    r.Text12 = d.Text(BlankIfEmpty(reply.GetClientName()));
    r.Text16 = d.Text(BlankIfEmpty(bank.GetMFBankName()));
    r.Text20 = d.Text(BlankIfEmpty(bank.GetMFBranchName()));
    r.Text24 = d.Text(bank.GetBankCity());
    r.Text28 = d.Text(bank.GetAddressLine2());
    r.Text32 = d.Text(bank.GetMFBankAccountType());
    r.Text36 = d.Text(BlankIfEmpty(bank.GetBankAccountNo()));
    r.Text40 = d.Number(reply.GetTrailerValue());
    r.Text44 = d.Text(BlankIfEmpty(reply.GetUsrTxnNo()));
    r.Text48 = d.Text(BlankIfEmpty(reply.GetExchordID()));
    d.SetRecord(r);
    reply.Clear();
}

// The detail of one IPO application: its bids, its payment records, then the application.
void OnIPOOrderDetailReply(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    // The IPO twin of the fund detail, reached when s.ipo is true. It also finishes with its main
    // record and no end record.
    s.pending = Pending::None;
    fb::TIPOOrderLookupRespo& reply = s.ipoDetail;
    reply.Clear();
    if (!ReadReply(work, reply, body, "an IPO application detail",
                   EndCodeOf(Pending::Detail, true))) {
        return;
    }
    for (int16_t i = 0; i < reply.GetNoOfOrdLegs(); ++i) {
        const fb::TOrderLeg* leg = reply.GetOrderLeg(i);
        if (leg == nullptr) {
            continue;
        }
        rec::IpoBidLegRec r{};
        pc::QueryDelivery& d = work.Row("IPODETLEGP", uintptr_t{0});
        r.LegNo = leg->GetOrdLegNo();
        r.BidPrice = leg->GetBidPrice();
        r.RejectCode = leg->GetRejectCode();
        r.BidStatus = leg->GetIpoOrdStatus();
        r.SubStatus = leg->GetIpoOrdSubStatus();
        r.BidQty = d.Number(leg->GetBidQty());
        r.BidRefNo = d.Text(leg->GetExchangeRefNo());
        d.SetRecord(r);
    }
    PublishPayments(work, reply, true);
    fb::TIpoDPDetails dp;
    // The applicant and address texts are filled into this local, so they must be turned into
    // record texts before the function returns.
    reply.GetDPDetails(dp);
    rec::IPODetailRec r{};
    pc::QueryDelivery& d = work.Row("IPODETP", uintptr_t{0});
    r.IpoPayKind = reply.GetPaymentMode();
    r.ClientName = d.Text(reply.GetClientName());
    r.PelkOrderNo = d.Text(reply.GetPelkOrderNo());
    r.OrderValue = d.Number(reply.GetOrderValue());
    r.DPID = d.Text(reply.GetDPID());
    r.DPAccountNo = d.Text(reply.GetDPAccountNo());
    r.ApplicantName2 = d.Text(dp.GetApplicantName2());
    r.ApplicantPan2 = d.Text(dp.GetApplicantPan2());
    r.ApplicantCircle2 = d.Text(dp.GetApplicantCircle2());
    r.ApplicantName3 = d.Text(dp.GetApplicantName3());
    r.ApplicantPan3 = d.Text(dp.GetApplicantPan3());
    r.ApplicantCircle3 = d.Text(dp.GetApplicantCircle3());
    r.ApplicantCircle1 = d.Text(dp.GetApplicantCircle1());
    r.AddressLine1 = d.Text(dp.GetAddressLine1());
    r.AddressLine2 = d.Text(dp.GetAddressLine2());
    r.AddressLine3 = d.Text(dp.GetAddressLine3());
    r.ApplicantSalutation1 = d.Text(dp.GetApplicantSalutation1());
    r.ApplicantSalutation2 = d.Text(dp.GetApplicantSalutation2());
    r.ApplicantSalutation3 = d.Text(dp.GetApplicantSalutation3());
    r.ApplicantPan = d.Text(dp.GetApplicantPan());
    r.CutoffFlag = d.Text(dp.GetCutoffFlag());
    r.Int84 = 0;
    d.SetRecord(r);
    work.Log("----------------------IPO Order Detail------------------------");
    reply.Clear();
}

// The dividend option's index in its table, "5" for a character outside it.
std::string DividendOptionIndex(char option) {
    // 'F' gives "0", 'Y' "2", 'N' "3", 'Z' "4" and '-' "5", so an unknown character reads the same
    // as '-'. For 'Y', 'N' and 'Z' the index equals the flag value that DividendLetter maps to
    // that letter.
    static constexpr std::string_view kOptions = "FBYNZ-";
    const size_t at = option == 0 ? std::string_view::npos : kOptions.find(option);
    return std::to_string(at == std::string_view::npos ? 5 : at);
}

// One block of a client's holdings: one row per holding (a row of blanks for none), then the
// next block or the end.
void OnHoldingsReply(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    s.pending = Pending::None;
    fb::TMFHoldingsResponse& page = s.holdings;
    page.ClearRecords();
    if (!ReadReply(work, page, body, "a holdings block", rec::kQueryEndFundHoldings)) {
        return;
    }
    work.Log("NUMBER OF RECORDS ---> " + std::to_string(page.GetNoOfRecords()));
    // The reply is read by the kind of the kept question. The kind decides the topic and whether
    // the rows carry the holders' names and PANs, and it stays the same through all blocks, as the
    // follow-up changes other slots.
    const int32_t kind = s.kept.slots[0];
    const bool holders = fb::CarriesHolders(kind);
    const char* topic = holders ? "UITXNHOLQRYP" : "UIHOLQRYP";
    if (page.Records().empty()) {
        rec::HoldingRowRec r{};
        pc::QueryDelivery& d = work.Row(topic, uintptr_t{0});
        // Real rows are capped at 2 below, so 3 marks the row that stands for an empty block.
        r.HoldingType = 3;
        for (char16_t** text : {&r.SchemeName, &r.UniqueSymbol, &r.ClientId, &r.BankName,
                                &r.AccountNo, &r.MFBankAcNo, &r.AppPan1, &r.AppPan2, &r.AppPan3,
                                &r.FirstName, &r.JointName1, &r.JointName2, &r.ProdAccCode}) {
            *text = d.Text(" ");
        }
        for (char16_t** zero : {&r.UnitsHeld, &r.ROI, &r.AnnualisedROI, &r.Cost}) {
            *zero = d.Text("0");
        }
        // The same text DividendOptionIndex returns for an option it does not know.
        r.DivOption = d.Text("5");
        d.SetRecord(r);
    }
    bool first = true;
    for (const fb::THoldingsRec& h : page.Records()) {
        rec::HoldingRowRec r{};
        pc::QueryDelivery& d = work.Row(topic, uintptr_t{0});
        r.Nav = h.GetNAV();
        r.NavDate = h.GetNAVDate();
        // This counts the records of the current block, not those of the whole book.
        r.RecordCount = page.GetNoOfRecords();
        // Null when the kind carries no holders or when the record has no holder details; either
        // way the row gets holding type 0 and blank holder texts.
        const fb::THoldingDet* det = holders ? h.GetHoldingDet() : nullptr;
        // Types above 2 are sent as 2, so a type of 5 becomes 2 and cannot be taken for the empty
        // block's 3.
        r.HoldingType = det != nullptr ? std::min(det->GetHoldingType(), 2) : 0;
        r.SchemeName = d.Text(pc::GetText(h.m_SchemeName));
        r.UniqueSymbol = d.Text(h.GetPelkUniqueSymbol());
        r.ClientId = d.Text(h.GetClientID());
        r.UnitsHeld = d.Number(h.GetUnitsHeld());
        r.BankName = d.Text(h.GetBankName());
        r.AccountNo = d.Text(h.GetAccountNo());
        r.MFBankAcNo = d.Text(h.GetMFBankAcNo());
        const auto holder = [&](std::string_view text) {
            return d.Text(det != nullptr ? BlankIfEmpty(text) : std::string_view(" "));
        };
        // The null test is needed here as well as inside the lambda, because the argument is
        // evaluated before the lambda runs and would otherwise read through a null pointer.
        r.AppPan1 = holder(det != nullptr ? det->GetAppPan1() : "");
        r.AppPan2 = holder(det != nullptr ? det->GetAppPan2() : "");
        r.AppPan3 = holder(det != nullptr ? det->GetAppPan3() : "");
        r.FirstName = holder(det != nullptr ? det->GetFirstName() : "");
        r.JointName1 = holder(det != nullptr ? det->GetJointName1() : "");
        r.JointName2 = holder(det != nullptr ? det->GetJointName2() : "");
        r.ROI = d.Number(h.GetROI());
        r.AnnualisedROI = d.Number(h.GetAnnualisedROI());
        // The grand total goes out once, on the first row of the block marked 'Y'; the other rows
        // carry "0", so adding up the column does not count it twice.
        r.GrandTotal =
            first && page.GetEndOfBlock() == 'Y' ? d.Number(page.GetGrandTotal()) : d.Text("0");
        r.ProdAccCode = d.Text(h.GetProdAccCode());
        r.Cost = d.Number(h.GetCost());
        r.DivOption = d.Text(DividendOptionIndex(h.GetDivPType()));
        d.SetRecord(r);
        first = false;
    }
    // A block marked 'N' continues from its trailer; one whose trailer does not move on ends.
    const bool moved = page.GetLastTransactionDate() != s.request.GetLastTransactionDate() ||
                       page.GetLastTxnTime() != s.request.GetLastTxnTime();
    // Both conditions are needed: 'N' alone would repeat the same question without end if the
    // server kept returning the same trailer.
    if (page.GetEndOfBlock() == 'N' && moved) {
        KeptQuery next = s.kept;
        // With 9 here SendBookQuery sends the exchange and delivery mode of the kept slots 9 and
        // 10, and s.ipo becomes false.
        next.slots[2] = 9;
        next.slots[8] = page.GetLastTransactionDate();
        if (s.allSymbols) {
            next.symbol = " ";
        }
        next.issueName = next.schemeName = next.exchangeRefNo = " ";
        next.orderNo = "0";
        next.resumeNo = holders ? " " : "0";
        next.resumeTime = std::to_string(page.GetLastTxnTime());
        page.ClearRecords();
        // Sent as a book question, so next becomes the kept question and the fields blanked above
        // stay blank for all later blocks.
        SendBookQuery(work, s, next, Ask::Book);
        return;
    }
    page.ClearRecords();
    work.End(rec::kQueryEndFundHoldings, kTitle);
}

// One block of a holding's detail: each transaction of each record, then the block's last
// record in one row, then the next block; no end record.
void OnHoldingDetailReply(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    s.pending = Pending::None;
    fb::TMFAccountingResponse& page = s.holdingDetail;
    page.ClearRecords();
    if (!ReadReply(work, page, body, "a holding detail block", rec::kQueryEndFundHoldings)) {
        return;
    }
    // The date of the last transaction seen in this block, 0 if there was none. It becomes the
    // start date of the next question and is separate from s.lastTxnDate, which holds the date of
    // the accounting record.
    int32_t lastTxnDate = 0;
    int16_t index = 0;
    for (const fb::TAccountingResponse& a : page.Records()) {
        work.Log(" Holding Details record no " + std::to_string(index++) + " , schemname <--" +
                 std::string(pc::GetText(a.m_SchemeName)) + "-->");
        for (const fb::TSubscriptionRec& t : a.m_Subscriptions) {
            rec::HoldingTxnRec r{};
            pc::QueryDelivery& d = work.Row("UIHOLRECP", uintptr_t{0});
            const char type[2] = {t.GetTxnType(), 0};
            const char pair[2] = {t.GetPair(), 0};
            r.Nav = t.GetNAV();
            r.Date = t.GetDate();
            r.TxnType = d.Text(std::string_view(type, type[0] == 0 ? 0 : 1));
            r.Units = d.Number(t.GetUnits());
            r.Amount = d.Number(t.GetAmount());
            r.Description = d.Text(BlankIfEmpty(pc::GetText(t.m_Description)));
            r.BalanceUnits = d.Number(t.GetBalanceUnits());
            r.Pair = d.Text(std::string_view(pair, pair[0] == 0 ? 0 : 1));
            d.SetRecord(r);
        }
        s.lastTxnDate = a.GetDate();
        s.lastTxnTime = a.GetTime();
        // A record without transactions leaves the date found in an earlier record.
        if (const fb::TSubscriptionRec* t = a.GetLastSubscriptionRec()) {
            lastTxnDate = t->GetDate();
        }
    }
    rec::HoldingDetailRec r{};
    pc::QueryDelivery& d = work.Row("UIHOLDETQRYP", uintptr_t{0});
    // Null for an empty block, yet the summary row is still sent, with blank texts and zero
    // numbers. The guards on each field below exist for that case.
    const fb::TAccountingResponse* a = page.GetLastRecord();
    const fb::THoldingDet* det = a != nullptr ? a->GetHoldingDet() : nullptr;
    // The blank stands in just when the block has no record. With a record but no holder details
    // the holder fields go out as empty texts.
    const auto text = [&](std::string_view t) {
        return d.Text(a != nullptr ? t : std::string_view(" "));
    };
    const auto number = [&](int64_t v) { return d.Number(a != nullptr ? v : 0); };
    r.CurrentNav = a != nullptr ? a->GetCurrentNAV() : 0;
    r.HoldingType = det != nullptr ? det->GetHoldingType() : 0;
    r.UniqueSymbol = text(a != nullptr ? a->GetPelkUniqueSymbol() : "");
    r.OtherName = text(a != nullptr ? pc::GetText(a->m_OtherName) : "");
    r.SchemeName = text(a != nullptr ? pc::GetText(a->m_SchemeName) : "");
    r.UnitsHeld = number(a != nullptr ? a->GetUnitsHeld() : 0);
    r.HoldingValue = number(a != nullptr ? a->GetHoldingValue() : 0);
    r.ROI = number(a != nullptr ? a->GetROI() : 0);
    r.AnnualisedROI = number(a != nullptr ? a->GetAnnualisedROI() : 0);
    r.AppPan1 = text(det != nullptr ? det->GetAppPan1() : "");
    r.AppPan2 = text(det != nullptr ? det->GetAppPan2() : "");
    r.AppPan3 = text(det != nullptr ? det->GetAppPan3() : "");
    r.FirstName = text(det != nullptr ? det->GetFirstName() : "");
    r.JointName1 = text(det != nullptr ? det->GetJointName1() : "");
    r.JointName2 = text(det != nullptr ? det->GetJointName2() : "");
    r.UnitsSubscribed = number(a != nullptr ? a->GetUnitsSubscribed() : 0);
    r.OtherValue1 = number(a != nullptr ? a->GetOtherValue1() : 0);
    r.UnitsRedeemed = number(a != nullptr ? a->GetUnitsRedeemed() : 0);
    r.OtherValue2 = number(a != nullptr ? a->GetOtherValue2() : 0);
    r.DividendReceived = number(a != nullptr ? a->GetDividendReceived() : 0);
    d.SetRecord(r);
    // A block marked 'N' continues from its last record; one that does not move on ends.
    const bool moved = a != nullptr && (a->GetDate() != s.request.GetLastTransactionDate() ||
                                        a->GetTime() != s.request.GetLastTxnTime());
    // A true moved also means that a is not null, which the uses of a in this branch rely on.
    if (page.GetEndOfBlock() == 'N' && moved) {
        KeptQuery next = s.kept;
        next.slots[2] = 9;
        // The start date moves forward with each block, whereas the order book and the holdings
        // leave theirs as the window asked.
        next.slots[6] = lastTxnDate;
        next.slots[8] = a->GetDate();
        next.resumeNo = std::to_string(page.GetMkiNo());
        next.resumeTime = std::to_string(a->GetTime());
        // The record a points into the page, so its date and time are copied into next before the
        // page is cleared.
        page.ClearRecords();
        SendBookQuery(work, s, next, Ask::Book);
        return;
    }
    page.ClearRecords();
}

// One block of an order's history, recognised by its own query type whatever book waits.
void OnOrderEventsReply(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    // Neither reads nor changes s.pending, so a history can arrive while another book waits, and
    // that book's own reply is still accepted afterwards.
    fb::TMfOrderHisRsp& page = s.history;
    page.DeleteAllEntries();
    int offset = 0;
    // ReadReply is not used here because it would send an end code, and that could release a
    // window waiting for a different book.
    if (page.UnpackInPlace(body, &offset) < 0) {
        ::platform::LogLine(::platform::LogLevel::Err,
                            "FundBooks: an order history block does not unpack; dropped");
        return;
    }
    for (const fb::TMfOrderHisRec& e : page.Entries()) {
        rec::FundHistoryRowRec r{};
        pc::QueryDelivery& d = work.Row("UIMFORDHISP", uintptr_t{0});
        r.OrderEvent = e.GetOrderEvent();
        r.Date1 = e.GetPelkDate();
        r.Date2 = e.GetExchDate();
        // The reference number belongs to the whole reply and is repeated on every event row.
        r.HistCaption = d.Text(page.GetExchangeRefNo());
        r.Text16 = d.Text(e.GetUserCode());
        r.PelkTimestamp = d.Number(e.GetPelkTime());
        r.ExchangeTimestamp = d.Number(e.GetExchTime());
        r.HistAmt = d.Number(e.GetAmount());
        r.HistUnit = d.Number(e.GetUnits());
        r.Text36 = d.Text(e.GetRejectRemarks());
        d.SetRecord(r);
        work.Log(std::to_string(e.GetExchTime()) + " " + std::to_string(e.GetOrderEvent()) + " " +
                 std::string(e.GetUserCode()));
    }
    const fb::TMfOrderHisRec* last = page.GetLastEntry();
    // Only the time is compared here, not the date: a last event at 900 continues a request that
    // resumed at 700, and ends one that resumed at 900.
    if (page.GetEndOfBlock() == 'N' && last != nullptr &&
        last->GetPelkTime() != s.request.GetLastTxnTime()) {
        KeptQuery next = s.kept;
        // The kept question may belong to another book, so the kind, the segment and the order
        // number are set afresh and the filters are emptied. Slots 9 and 10 are not in the list
        // below, so the kept exchange and delivery mode are sent along.
        next.slots[0] = fb::kOrderHistoryKind;
        next.slots[2] = 9;
        for (const int i : {1, 3, 4, 5, 6, 7, 8}) {
            next.slots[i] = 0;
        }
        next.symbol = next.issueName = next.schemeName = next.clientCode = next.resumeNo =
            next.exchangeRefNo = next.zeroHoldFlag = " ";
        // Taken from the reply itself, which names the order whose history is being read, and
        // copied before the page is emptied below.
        next.orderNo = page.GetOrderCode();
        next.resumeTime = std::to_string(last->GetPelkTime());
        page.DeleteAllEntries();
        // Asked as a history block, so the altered copy does not become the kept question and
        // s.pending keeps its value.
        SendBookQuery(work, s, next, Ask::HistoryBlock);
        return;
    }
    page.DeleteAllEntries();
}

// Runs a question's work on a copy of its record; a short record is dropped.
template <typename Rec, typename Work>
int32_t RunQuestion(const char16_t* topic, const void* data, intptr_t length, Work work) {
    // The checked record stays in this function, and the lambda below refers to it, so the work
    // has to finish before Run returns. A record that is refused returns 0 before the state is
    // touched.
    const auto q = rec::RecordIn<Rec>(topic, data, length);
    if (!q) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("FundBooks Request Fail...", 0, kTitle,
                       [&](pc::QueryWork& w) { work(w, s, *q); });
}

}  // namespace

// The window's strings are its own only during the call: Keep copies them before the work.
int32_t OnBookQuery(const char16_t* topic, const char16_t* /*key*/, void* data, intptr_t length) {
    return RunQuestion<rec::FundQueryRec>(
        topic, data, length, [](pc::QueryWork& w, State& s, const rec::FundQueryRec& q) {
            SendBookQuery(w, s, Keep(q), Ask::Book);
        });
}

// The topics carry three different record types, so the name has to be known before the data is
// read. RunQuestion then checks the length against the type chosen, and an unknown topic returns 0
// with nothing done.
int32_t OnSystematicRequest(const char16_t* topic, const char16_t* /*key*/, void* data,
                            intptr_t length) {
    const std::string name = pc::RecordText(topic);
    if (name == "MFSYSORDBK") {
        return RunQuestion<rec::FundQueryRec>(
            topic, data, length, [](pc::QueryWork& w, State& s, const rec::FundQueryRec& q) {
                SendBookQuery(w, s, Keep(q), Ask::Systematic);
            });
    }
    if (name == "MFSYSORDCANQ") {
        return RunQuestion<rec::SystematicCancelRec>(topic, data, length, &SendSystematicCancel);
    }
    if (name == "MFSYSORDDETQ") {
        return RunQuestion<rec::SystematicDetailQueryRec>(topic, data, length,
                                                          &SendSystematicDetail);
    }
    return 0;
}

// The waiting book ends with its own code; with nothing waiting the fund order book's 4.
int32_t OnQueryNotSent(const char16_t* /*topic*/, const char16_t* /*key*/, void* data,
                       intptr_t /*length*/) {
    // A notice without data is ignored, and the waiting book goes on waiting.
    if (data == nullptr) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("FundBooks Response Fail...", 0, kTitle, [&](pc::QueryWork& work) {
        // EndCodeOf is bypassed when nothing waits, because for None it would give the IPO code if
        // the last book question was about an IPO.
        const int32_t code =
            s.pending == Pending::None ? rec::kQueryEndFundOrders : EndCodeOf(s.pending, s.ipo);
        s.pending = Pending::None;
        // A cancellation that did not go out must be forgotten too, or the next plan block would
        // be reported as its confirmation.
        s.lastSystematicKind = 0;
        work.End(code, kTitle);
    });
}

int32_t OnQueryReply(const char16_t* topic, const char16_t* /*key*/, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply || reply->responseCode != 0) {
        return 0;  // ReplyRouter ends the book of a refused question itself
    }
    State& s = S();
    return s.frame.Run("FundBooks Response Fail...", 0, kTitle, [&](pc::QueryWork& work) {
        int offset = 0;
        // The size is tested first, so a body of more than 6144 bytes is not unpacked at all. Just
        // the query type is read here, to route the reply; the handler chosen below reads the body
        // again from its start.
        if (reply->body.size() > 6144 || s.queryType.Unpack(reply->body, &offset) < 0) {
            work.Log("FundBooks: a reply without its query type; dropped");
            // Without a query type the reply cannot be routed, so the waiting book is released
            // rather than left open.
            if (s.pending != Pending::None) {
                work.End(EndCodeOf(s.pending, s.ipo), kTitle);
                s.pending = Pending::None;
            }
            return;
        }
        // This test has to come before the one for None: a history question from a window leaves
        // nothing pending, and its reply would otherwise be thrown away.
        if (s.queryType.GetAcctQueryType() == fb::kOrderHistoryKind) {
            OnOrderEventsReply(work, s, reply->body);
            return;
        }
        // Also catches a second reply to a question already answered, because the handlers clear
        // the value when they take the first one.
        if (s.pending == Pending::None) {
            return;  // nothing waits for it
        }
        if (s.pending == Pending::Summary) {
            OnOrderBookReply(work, s, reply->body);
            return;
        }
        if (s.pending == Pending::BidHistory) {
            OnBidHistoryReply(work, s, reply->body);
            return;
        }
        if (s.pending == Pending::Systematic) {
            OnSystematicReply(work, s, reply->body);
            return;
        }
        if (s.pending == Pending::Holdings) {
            OnHoldingsReply(work, s, reply->body);
            return;
        }
        if (s.pending == Pending::HoldingDetail) {
            OnHoldingDetailReply(work, s, reply->body);
            return;
        }
        if (s.pending == Pending::Detail) {
            // The two segments answer a detail question with different reply types, so the kept
            // segment decides which one is unpacked.
            if (s.ipo) {
                OnIPOOrderDetailReply(work, s, reply->body);
            } else {
                OnMFOrderDetailReply(work, s, reply->body);
            }
            return;
        }
        ::platform::LogLine(::platform::LogLevel::Err,
                            "FundBooks: a reply for no known book; dropped");
        // The tests above cover each Pending value there is now. This end is for a value added to
        // the enum without a branch here: its window is released instead of waiting on.
        work.End(EndCodeOf(s.pending, s.ipo), kTitle);
        s.pending = Pending::None;
        s.lastSystematicKind = 0;
    });
}

}  // namespace fundbooks

// The exported start of the component. It returns 0 whatever happens inside, so the caller cannot
// tell a failure from the result.
PELK_EXPORT int32_t InitialiseOBHQuery() {
    fundbooks::FundBooksHandler::GetInstance().Initialise();
    return 0;
}

// Stops the handler but does not reset State, so the kept question and the pending value are still
// there if the component is started again in the same process.
PELK_EXPORT int32_t UnInitialiseOBHQuery() {
    fundbooks::FundBooksHandler::GetInstance().UnInitialise();
    return 0;
}
