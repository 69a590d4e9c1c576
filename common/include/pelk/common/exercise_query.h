// The paged query of the exercise window, shared by ExerciseOrders and ExerciseTrades: an
// ExerciseQueryRec on the request topic becomes the component's request on "PELKRETQ"; every
// entry of the reply pages whose contract the master knows becomes one row on the row topic;
// pages marked 'N' continue from the last entry's stamp, the last page (or a failed answer)
// ends with kQueryEndExercises. A query names its topics, texts, messages and its row in a
// traits type:
//
//   struct Traits {
//       static constexpr const char* kName, kTitle, kRequestTopic, kReplyTopic, kRowTopic,
//                                    kRequestFail, kReplyFail;
//       using Request = ...; using Page = ...; using Entry = ...;
//       // Fills and delivers the row of an entry whose contract the master knows.
//       static void Row(QueryDelivery&, ScripLookups&, const Page&, const Entry&,
//                       std::string_view unique, const std::string& symbol);
//   };
#pragma once

#include <string>
#include <string_view>

#include "pelk/common/exercise_query_messages.h"
#include "pelk/common/lookups.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace pelk::common {

// The wire character of a 1, 2, N flag as a number: 1, 2, or 0.
constexpr int32_t ExerciseFlagNumber(int32_t index) {
    return index == 0 ? 1 : index == 1 ? 2 : 0;
}

template <typename Traits>
class ExerciseQuery {
public:
    class Handler final : public QueryHandler {
    public:
        Handler() : QueryHandler(kTopics) {}
        static Handler& GetInstance() { return HandlerInstance<Handler>(); }

    private:
        void BindLookups() override { Scrip().Bind(); }
    };

private:
    using Request = typename Traits::Request;
    using Page = typename Traits::Page;
    using Entry = typename Traits::Entry;
    static constexpr int32_t kEnd = pelk::records::kQueryEndExercises;

    struct State {
        QueryFrame frame{Handler::GetInstance(), Traits::kName};
        Request request;  // the saved query of the follow-ups
        std::string client;
        Page response;
    };
    static State& S() {
        static State state;
        return state;
    }
    static ScripLookups& Scrip() {
        static ScripLookups lookups;
        return lookups;
    }

    static void SendPage(QueryWork& work, State& s) {
        if (!work.Request(Traits::kRequestTopic, s.client, &s.request)) {
            work.End(kEnd, Traits::kTitle);
        }
    }

    static int32_t OnQueryRequest(const char16_t* topic, const char16_t*, void* data,
                                  intptr_t length) {
        namespace rec = pelk::records;
        const auto q = rec::RecordIn<rec::ExerciseQueryRec>(topic, data, length);
        if (!q) {
            return 0;
        }
        const std::string resume = RecordText(q->ResumeTime);
        State& s = S();
        const auto client = s.frame.ClientId(q->InvestorId);
        return s.frame.Run(Traits::kRequestFail, kEnd, Traits::kTitle, [&](QueryWork& work) {
            if (!client) {
                work.End(kEnd, Traits::kTitle);
                return;
            }
            s.client = *client;
            // The client travels in the header.
            Request& r = s.request;
            r = Request();
            r.m_Product = q->Exchange == 2 ? 1 : q->Product;
            r.m_CIFCode = q->InstrumentClass;
            r.m_StartDate = q->StartDate;
            r.m_EndDate = q->EndDate;
            r.m_ExDestination = q->Exchange;
            r.m_LastTradeDate = q->LastTradeDate;
            r.m_LastModTime = LeadingNumber64(resume);
            SendPage(work, s);
        });
    }

    static int32_t OnQueryReply(const char16_t* topic, const char16_t*, void* data,
                                intptr_t length) {
        const auto reply = ReplyIn(topic, data, length);
        if (!reply) {
            return 0;
        }
        State& s = S();
        return s.frame.Run(Traits::kReplyFail, kEnd, Traits::kTitle, [&](QueryWork& work) {
            if (reply->responseCode != 0) {
                work.End(kEnd, Traits::kTitle);
                return;
            }
            Page& page = s.response;
            UnpackPage<Page>(page, reply->body,
                             [](const auto& p) -> int32_t { return p.m_NoofRecords; });
            const Entry* last = page.GetLastEntry();
            if (last != nullptr && !SameClient(GetText(last->m_ClientID), s.client)) {
                work.Log(std::string(Traits::kName) +
                         ": a page of another investor's query dropped");
                page.DeleteAllEntries();
                return;
            }
            for (const Entry& e : page.Entries()) {
                const std::string_view unique = TrimPad(GetText(e.m_Symbol), ' ');
                const std::string symbol =
                    Scrip().GetDerivSymbolByProdExch(unique, page.m_Product, page.m_ExDestination);
                // A contract the master does not know is not shown.
                if (TrimPad(symbol, ' ').empty()) {
                    continue;
                }
                Traits::Row(work.Row(Traits::kRowTopic, true), Scrip(), page, e, unique, symbol);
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
                work.End(kEnd, Traits::kTitle);
            }
            page.DeleteAllEntries();
        });
    }

    static constexpr QueryTopic kTopics[] = {
        {Traits::kRequestTopic, &OnQueryRequest},
        {Traits::kReplyTopic, &OnQueryReply},
    };
};

}  // namespace pelk::common
