// ExerciseOrders: the exercise window's query of an investor's exercise orders. An
// ExerciseQueryRec on "EXRQRYRQ" becomes a TExerciseOrdersReq on "PELKRETQ"; every order of the
// "EXRQRYRP" pages whose contract the master knows becomes an ExerciseOrderRowRec on
// "UIEXORDQRYRP"; pages marked 'N' continue from the last order's stamp, the last page (or a
// failed answer) ends with 6.
#include <string>

#include "pelk/common/exercise_query_messages.h"
#include "pelk/common/lookups.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace exerciseorders {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

constexpr const char* kTitle = "Exercise Order";
constexpr int32_t kEnd = rec::kQueryEndExercises;

int32_t OnQueryRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnQueryReply(const char16_t* topic, const char16_t* key, void* data, intptr_t length);

constexpr pc::QueryTopic kTopics[] = {
    {"EXRQRYRQ", &OnQueryRequest},
    {"EXRQRYRP", &OnQueryReply},
};

pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

class ExerciseOrdersHandler final : public pc::QueryHandler {
public:
    ExerciseOrdersHandler() : QueryHandler(kTopics) {}
    static ExerciseOrdersHandler& GetInstance() {
        return pc::HandlerInstance<ExerciseOrdersHandler>();
    }

private:
    void BindLookups() override { Scrip().Bind(); }
};

struct State {
    pc::QueryFrame frame{ExerciseOrdersHandler::GetInstance(), "ExerciseOrders"};
    pc::TExerciseOrdersReq request;  // the saved query of the follow-ups
    std::string client;
    pc::TExerciseOrdersResp response;
};
State& S() {
    static State state;
    return state;
}

void SendPage(pc::QueryWork& work, State& s) {
    if (!work.Request("EXRQRYRQ", s.client, &s.request)) {
        work.End(kEnd, kTitle);
    }
}

int32_t OnQueryRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = rec::RecordIn<rec::ExerciseQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    const std::string resume = pc::RecordText(q->ResumeTime);
    State& s = S();
    const auto client = s.frame.ClientId(q->InvestorId);
    return s.frame.Run("Excercise Order Query Request Fail...", kEnd, kTitle,
                       [&](pc::QueryWork& work) {
                           if (!client) {
                               work.End(kEnd, kTitle);
                               return;
                           }
                           s.client = *client;
                           pc::TExerciseOrdersReq& r = s.request;
                           r = pc::TExerciseOrdersReq();
                           r.m_Product = q->Exchange == 2 ? 1 : q->Product;
                           r.m_CIFCode = q->InstrumentClass;
                           r.m_StartDate = q->StartDate;
                           r.m_EndDate = q->EndDate;
                           r.m_ExDestination = q->Exchange;
                           r.m_LastTradeDate = q->LastTradeDate;
                           r.m_LastModTime = pc::LeadingNumber64(resume);
                           SendPage(work, s);
                       });
}

// The wire character of a 1, 2, N flag as a number: 1, 2, or 0.
int32_t FlagNumber(int32_t index) {
    return index == 0 ? 1 : index == 1 ? 2 : 0;
}

int32_t OnQueryReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply) {
        return 0;
    }
    State& s = S();
    return s.frame.Run(
        "Excercise Order Query Response Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
            if (reply->responseCode != 0) {
                work.End(kEnd, kTitle);
                return;
            }
            pc::TExerciseOrdersResp& page = s.response;
            pc::UnpackPage<pc::TExerciseOrdersResp>(
                page, reply->body, [](const auto& p) -> int32_t { return p.m_NoofRecords; });
            const pc::TExerciseOrdersRespRec* last = page.GetLastEntry();
            if (last != nullptr && !pc::SameClient(pc::GetText(last->m_ClientID), s.client)) {
                work.Log("ExerciseOrders: a page of another investor's query dropped");
                page.DeleteAllEntries();
                return;
            }
            for (const pc::TExerciseOrdersRespRec& o : page.Entries()) {
                const std::string_view unique = pc::TrimPad(pc::GetText(o.m_Symbol), ' ');
                const std::string symbol =
                    Scrip().GetDerivSymbolByProdExch(unique, page.m_Product, page.m_ExDestination);
                // A contract the master does not know is not shown.
                if (pc::TrimPad(symbol, ' ').empty()) {
                    continue;
                }
                rec::ExerciseOrderRowRec r{};
                r.Int0 = page.m_Product;
                r.Int4 = page.m_CIFCode;
                r.Exchange = page.m_ExDestination;
                r.Int12 = FlagNumber(o.m_ExerciseFlag);
                r.ExerciseQty = o.m_ExcOrdQty;
                r.RejectedQty = o.m_ExcRejectedQty;
                r.RejectCode = o.m_Rejectedcode;
                r.Int28 = o.m_OrderStatus;
                r.ModifiedDate = o.m_EXchLmDate;
                r.ModifiedTime = o.m_EXchLmTime;
                r.RequestDate = o.m_PelkLmDate;
                pc::QueryDelivery& d = work.Row("UIEXORDQRYRP", true);
                r.OrderId = d.Text(pc::GetText(o.m_pelkORderID));
                r.ExchangeRef = d.Text(pc::GetText(o.m_ExchangeOrdID));
                r.InvestorId = d.Text(pc::GetText(o.m_ClientID));
                r.Text56 = d.Text(pc::GetText(o.m_LmUserID));
                r.Symbol = d.Text(symbol);
                r.Text64 = d.Text(Scrip().GetDerivSymbolByProdExch(
                    pc::GetText(o.m_DisplaySymbol), page.m_Product, page.m_ExDestination));
                r.ModifiedAt = d.Number(o.m_LastModTime);
                d.SetRecord(r);
            }
            if (page.m_EndOfBlock == 'N' && last != nullptr &&
                (last->m_PelkLmDate != s.request.m_LastTradeDate ||
                 last->m_LastModTime != s.request.m_LastModTime)) {
                s.request.m_Product = page.m_Product;
                s.request.m_CIFCode = page.m_CIFCode;
                s.request.m_ExDestination = page.m_ExDestination;
                s.request.m_LastTradeDate = last->m_PelkLmDate;
                s.request.m_LastModTime = last->m_LastModTime;
                SendPage(work, s);
            } else {
                work.End(kEnd, kTitle);
            }
            page.DeleteAllEntries();
        });
}

}  // namespace
}  // namespace exerciseorders

PELK_EXPORT int32_t InitialiseExerciseOrders() {
    exerciseorders::ExerciseOrdersHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseExerciseOrders() {
    exerciseorders::ExerciseOrdersHandler::GetInstance().UnInitialise();
    return 0;
}
