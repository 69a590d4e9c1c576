// ExerciseTrades: the exercise window's query of an investor's exercises and assignments. An
// ExerciseQueryRec on "EXRASQRQ" becomes a TExerciseTradesReq on "PELKRETQ"; every record of the
// "EXRASQRP" pages whose contract the master knows becomes an ExerciseTradeRowRec on
// "UIEXTRDQRYRP"; pages marked 'N' continue from the last record's stamp, the last page (or a
// failed answer) ends with 6.
#include <string>

#include "pelk/common/exercise_query_messages.h"
#include "pelk/common/lookups.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace exercisetrades {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

constexpr const char* kTitle = "Exercise Trade";
constexpr int32_t kEnd = rec::kQueryEndExercises;

int32_t OnQueryRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnQueryReply(const char16_t* topic, const char16_t* key, void* data, intptr_t length);

constexpr pc::QueryTopic kTopics[] = {
    {"EXRASQRQ", &OnQueryRequest},
    {"EXRASQRP", &OnQueryReply},
};

pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

class ExerciseTradesHandler final : public pc::QueryHandler {
public:
    ExerciseTradesHandler() : QueryHandler(kTopics) {}
    static ExerciseTradesHandler& GetInstance() {
        return pc::HandlerInstance<ExerciseTradesHandler>();
    }

private:
    void BindLookups() override { Scrip().Bind(); }
};

struct State {
    pc::QueryFrame frame{ExerciseTradesHandler::GetInstance(), "ExerciseTrades"};
    pc::TExerciseTradesReq request;  // the saved query of the follow-ups
    std::string client;
    pc::TExerciseTradesResP response;
};
State& S() {
    static State state;
    return state;
}

void SendPage(pc::QueryWork& work, State& s) {
    if (!work.Request("EXRASQRQ", s.client, &s.request)) {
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
                           pc::TExerciseTradesReq& r = s.request;
                           r = pc::TExerciseTradesReq();  // the client travels in the header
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
        "Excercise Trade Query Response Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
            if (reply->responseCode != 0) {
                work.End(kEnd, kTitle);
                return;
            }
            pc::TExerciseTradesResP& page = s.response;
            pc::UnpackPage<pc::TExerciseTradesResP>(
                page, reply->body, [](const auto& p) -> int32_t { return p.m_NoofRecords; });
            const pc::TExerciseTradesRespRec* last = page.GetLastEntry();
            if (last != nullptr && !pc::SameClient(pc::GetText(last->m_ClientID), s.client)) {
                work.Log("ExerciseTrades: a page of another investor's query dropped");
                page.DeleteAllEntries();
                return;
            }
            for (const pc::TExerciseTradesRespRec& t : page.Entries()) {
                const std::string_view unique = pc::TrimPad(pc::GetText(t.m_Symbol), ' ');
                const std::string symbol =
                    Scrip().GetDerivSymbolByProdExch(unique, page.m_Product, page.m_ExDestination);
                if (pc::TrimPad(symbol, ' ').empty()) {
                    continue;
                }
                rec::ExerciseTradeRowRec r{};
                r.Int0 = t.m_ExcAssignDate;
                r.Product = Scrip().GetDisplayProductByProdExch(unique, page.m_Product,
                                                                page.m_ExDestination);
                r.Int8 = page.m_CIFCode;
                r.Exchange = page.m_ExDestination;
                r.ExerciseFlag = FlagNumber(t.m_AssignmentFlag);
                r.Quantity = t.m_ExAssignQty;
                r.Date = t.m_PelkLmDate;
                pc::QueryDelivery& d = work.Row("UIEXTRDQRYRP", true);
                r.Text28 = d.Number(t.m_LastModTime);
                r.InvestorId = d.Text(pc::GetText(t.m_ClientID));
                r.Amount = d.Number(t.m_Amount);
                r.Symbol = d.Text(symbol);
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
}  // namespace exercisetrades

PELK_EXPORT int32_t InitialiseExerciseTrades() {
    exercisetrades::ExerciseTradesHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseExerciseTrades() {
    exercisetrades::ExerciseTradesHandler::GetInstance().UnInitialise();
    return 0;
}
