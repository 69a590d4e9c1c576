// ConversionLookup: the conversion query window's query of an investor's conversions. A
// ConversionQueryRec on "CTODQRYQ" becomes a TConvertToDeliveryQueryQ on "PELKRETQ", the typed
// symbol turned into the system's unique symbol; every conversion of the "CTODQRYP" pages becomes
// a ConversionQueryRowRec on "UICTDQRYP"; pages marked 'N' continue from the last conversion's
// stamp, the last page (or a failed answer) ends with 3. While the start-of-day conversion
// download runs, the settings store says so and answers are not read.
#include <atomic>
#include <string>

#include "pelk/common/conversion_query_messages.h"
#include "pelk/common/lookups.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace conversionlookup {
namespace {

namespace pc = pelk::common;
namespace cq = pelk::common::conversion_query;
namespace rec = pelk::records;

// Both the request and the reply path pass this title along with every end of a query.
constexpr const char* kTitle = "Converto Delivery";
// The end code a finished or a failed query sends, so the window sees the same 3 in both cases.
constexpr int32_t kEnd = rec::kQueryEndConversions;

// Declared ahead because the topic table below takes their addresses, while the bodies need the
// handler and the state defined after it.
int32_t OnQueryRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnQueryReply(const char16_t* topic, const char16_t* key, void* data, intptr_t length);

// The handler's constructor takes this table, so a topic added here also needs its callback
// declared above.
constexpr pc::QueryTopic kTopics[] = {
    {"CTODQRYQ", &OnQueryRequest},
    {"CTODQRYP", &OnQueryReply},
};

// Built on first use and filled by BindLookups; the symbol lookups of requests and replies all go
// through this one object.
pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

using DownloadStatusFn = int32_t();
// Null means the settings store was not loaded, and OnQueryReply then treats every answer as if no
// download were running. Atomic, so binding and a reply may touch it from different threads.
std::atomic<DownloadStatusFn*>& DownloadStatus() {
    static std::atomic<DownloadStatusFn*> entry{nullptr};
    return entry;
}

class ConversionLookupHandler final : public pc::QueryHandler {
public:
    ConversionLookupHandler() : QueryHandler(kTopics) {}
    static ConversionLookupHandler& GetInstance() {
        return pc::HandlerInstance<ConversionLookupHandler>();
    }

private:
    // Without the library the status entry is set to null instead of failing, so queries still
    // work and just skip the download check.
    void BindLookups() override {
        Scrip().Bind();
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        DownloadStatus() =
            store == 0 ? nullptr : platform::BindProc<DownloadStatusFn>(store, "GetDownloadStatus");
    }
};

// What a request leaves behind for its replies. There is one such state, so a new query overwrites
// the client, product and request of the one before, and pages are read against the latest query.
struct State {
    pc::QueryFrame frame{ConversionLookupHandler::GetInstance(), "ConversionLookup"};
    cq::TConvertToDeliveryQueryQ request;  // the saved query of the follow-ups
    int32_t product = 0;                   // the query's product, for the rows' symbols
    std::string client;
    cq::Tconverttodeliveryresponse response;
};
State& S() {
    static State state;
    return state;
}

constexpr bool IsDerivative(int32_t product) {
    return product == 0 || product == 1 || product == 5 || product == 8 || product == 9;
}

// Turns the typed symbol into the one the request carries. An empty result leaves the request's
// symbol blank: it comes from an empty symbol, from product 2 on an exchange other than 0 and 1,
// and from a product that is neither 2 nor in IsDerivative.
std::string UniqueSymbol(std::string_view symbol, int32_t product, int32_t exchange) {
    if (symbol.empty()) {
        return {};
    }
    if (product == 2 && exchange == 1) {
        return Scrip().GetUniqSymForBSESymSR(symbol);
    }
    if (product == 2 && exchange == 0) {
        return Scrip().GetUniqSymForNSESymSR(symbol);
    }
    if (IsDerivative(product)) {
        return Scrip().GetDerivUniqueSymbolByProdExch(symbol, product, exchange);
    }
    return {};
}

// Used for the first page and the follow-ups alike. When the request cannot be sent no reply will
// close the query, so it is ended here.
void SendPage(pc::QueryWork& work, State& s) {
    if (!work.Request("CTODQRYQ", s.client, &s.request)) {
        work.End(kEnd, kTitle);
    }
}

// A record that does not fit the topic is dropped before Run, with no end sent to the window. The
// work captures the locals by reference, so it has to run before this function returns.
int32_t OnQueryRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = rec::RecordIn<rec::ConversionQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    const std::string resume = pc::RecordText(q->ResumeTime);
    const std::string symbol = pc::RecordText(q->Symbol);
    State& s = S();
    const auto client = s.frame.ClientId(q->InvestorId);
    return s.frame.Run("ConversionLookup Request Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
        // An investor without a client id ends the query before the saved state is touched.
        if (!client) {
            work.End(kEnd, kTitle);
            return;
        }
        s.client = *client;
        s.product = q->Product;
        cq::TConvertToDeliveryQueryQ& r = s.request;
        // Starting from a fresh request clears the stamp and fields that the pages of an earlier
        // query left in it.
        r = cq::TConvertToDeliveryQueryQ();
        r.m_ExDestination = q->Exchange;
        // The exchange can override the product: 2 asks for product 1, 3 and 4 ask for product 0,
        // and the rest keep the window's product. The symbol lookup and the rows still use the
        // window's own product, kept in s.product.
        r.m_Product = q->Exchange == 2 ? 1 : q->Exchange == 3 || q->Exchange == 4 ? 0 : q->Product;
        r.m_CIFCode = q->InstrumentClass;
        pc::SetText(r.m_Symbol, UniqueSymbol(pc::TrimPad(symbol, ' '), q->Product, q->Exchange));
        r.m_StartDate = q->StartDate;
        r.m_EndDate = q->EndDate;
        r.m_TransactDate = q->TransactDate;
        // The window's resume text is the starting stamp; follow-up pages overwrite it with the
        // last conversion's.
        r.m_LastModTime = pc::LeadingNumber64(resume);
        SendPage(work, s);
    });
}

int32_t OnQueryReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("ConversionLookup Response Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
        // A failed answer ends the query without its body being unpacked.
        if (reply->responseCode != 0) {
            work.End(kEnd, kTitle);
            return;
        }
        // Read once into a local, so the null test and the call use the same pointer.
        DownloadStatusFn* downloading = DownloadStatus().load();
        if (downloading != nullptr && downloading() != 0) {
            work.Log("ConversionLookup: an answer while the conversion download runs is ignored");
            // Leaves without an end, so the window gets neither rows nor the closing 3 from this
            // answer.
            return;
        }
        cq::Tconverttodeliveryresponse& page = s.response;
        pc::UnpackPage<cq::Tconverttodeliveryresponse>(
            page, reply->body, [](const auto& p) -> int32_t { return p.m_NoofRecords; });
        for (const cq::TCTDRecord& c : page.Entries()) {
            const std::string_view unique = pc::TrimPad(pc::GetText(c.m_Symbol), ' ');
            rec::ConversionQueryRowRec r{};
            r.Int0 = c.m_ExDestination;
            r.Int4 = c.m_ConvertQty;
            r.Int8 = c.m_Status;
            r.SettlementNo = c.m_SettlementNO;
            r.Int16 = c.m_TradeDate;
            r.Int20 = c.m_TransactDate;
            r.Int24 = c.m_Respcode;
            r.Int28 = c.m_BuySell;
            const std::string sender(pc::GetText(c.m_SenderUser));
            pc::QueryDelivery& d = work.Row("UICTDQRYP", true);
            // The way back to a readable symbol depends on the query's product but on the row's
            // own exchange, since the page's records name no product here.
            r.Text32 = d.Text(s.product == 2 ? Scrip().GetEquitySymbol(unique)
                                             : Scrip().GetDerivSymbolByProdExch(unique, s.product,
                                                                                c.m_ExDestination));
            r.Text36 = d.Text(Scrip().GetEquitySeries(unique));
            r.Text40 = d.Number(c.m_LastModTime);
            // A conversion without a sender shows a single blank instead of an empty text.
            r.SenderUser = d.Text(sender.empty() ? std::string(" ") : sender);
            r.Text48 = d.Text(pc::GetText(c.m_Remarks));
            d.SetRecord(r);
        }
        // Null when the page held no entries; such a page ends the query even if it is marked 'N'.
        const cq::TCTDRecord* last = page.GetLastEntry();
        // A follow-up needs a stamp that moved, or the same page would be asked for again without
        // end. From date 0 and time 0, a last row at time 555 asks again from 555; if the next
        // page ends on that same stamp too, the query ends.
        if (page.m_EndOfBlock == 'N' && last != nullptr &&
            (last->m_TransactDate != s.request.m_TransactDate ||
             last->m_LastModTime != s.request.m_LastModTime)) {
            s.request.m_TransactDate = last->m_TransactDate;
            s.request.m_LastModTime = last->m_LastModTime;
            SendPage(work, s);
        } else {
            work.End(kEnd, kTitle);
        }
        // Freed last, because the loop and the last pointer above read the page's own entries.
        page.DeleteAllEntries();
    });
}

}  // namespace
}  // namespace conversionlookup

// Reports 0 without looking at the outcome of Initialise.
PELK_EXPORT int32_t InitialiseConversionLookup() {
    conversionlookup::ConversionLookupHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseConversionLookup() {
    conversionlookup::ConversionLookupHandler::GetInstance().UnInitialise();
    return 0;
}
