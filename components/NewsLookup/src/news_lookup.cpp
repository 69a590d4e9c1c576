// NewsLookup: the market news window's query. A NewsQueryRec on "MSGDLDRQ" becomes a
// TMktNewsQryREq on "PELKRETQ"; every news item of the "MSGDLDRP" blocks becomes a NewsRowRec on
// "UINEWSQRYP"; a block marked 'N' asks for the next one from its last item's stamp, the last
// block (or a failed answer) ends the query with 12.
#include <string>

#include "pelk/common/news_query_messages.h"
#include "pelk/common/query_frame.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace newslookup {
namespace {

namespace pc = pelk::common;
namespace nq = pelk::common::news_query;
namespace rec = pelk::records;

constexpr const char* kTitle = "Market News";
constexpr int32_t kEnd = rec::kQueryEndMarketNews;

int32_t NewsQueryCallBack(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t NewsReplyCallBack(const char16_t* topic, const char16_t* key, void* data, intptr_t length);

constexpr pc::QueryTopic kTopics[] = {
    {"MSGDLDRQ", &NewsQueryCallBack},
    {"MSGDLDRP", &NewsReplyCallBack},
};

using GetTextFn = const char*();
struct SettingEntries {
    GetTextFn* uniqueUserId = nullptr;
    GetTextFn* participantId = nullptr;
};
SettingEntries& Settings() {
    static SettingEntries entries;
    return entries;
}

void Err(const std::string& text) {
    platform::LogLine(platform::LogLevel::Err, "NewsLookup: " + text);
}

std::string SettingText(GetTextFn* get) {
    const char* text = get != nullptr ? get() : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

class TNewsLookup final : public pc::QueryHandler {
public:
    TNewsLookup() : QueryHandler(kTopics) {}
    static TNewsLookup& GetInstance() { return pc::HandlerInstance<TNewsLookup>(); }

private:
    void BindLookups() override {
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        SettingEntries& s = Settings();
        s.uniqueUserId =
            store == 0 ? nullptr : platform::BindProc<GetTextFn>(store, "GetUniqueUserID");
        s.participantId =
            store == 0 ? nullptr : platform::BindProc<GetTextFn>(store, "GetParticipantID");
    }
};

struct State {
    pc::QueryFrame frame{TNewsLookup::GetInstance(), "NewsLookup"};
    nq::TMktNewsQryREq request;
    nq::TMktNewsQryResp response;
    int32_t cursorPublishDate = 0;
    int64_t cursorPublishTime = 0;
    int32_t queryStartDate = 0;
    int32_t queryEndDate = 0;
    int32_t queryEndTime = 0;
};
State& S() {
    static State state;
    return state;
}

// Builds and queues one request from the cursor as it stands; ends the query when the session
// has no user or participant to name.
void SendNewsQuery(pc::QueryWork& work, State& s, int32_t kind, int32_t startDate, int32_t endDate,
                   int32_t endTime) {
    const std::string client = SettingText(Settings().uniqueUserId);
    const std::string participant = SettingText(Settings().participantId);
    if (client.empty() || participant.empty()) {
        Err("no user or participant of the session; the query ends");
        work.End(kEnd, kTitle);
        return;
    }
    nq::TMktNewsQryREq& r = s.request;
    r = nq::TMktNewsQryREq();
    pc::SetText(r.m_ParticipentId, participant);
    r.m_RoutingType = kind;
    r.m_StartDate = startDate;
    r.m_EndDate = endDate;
    r.m_EndTime = endTime;
    r.m_PublishDate = s.cursorPublishDate;
    r.m_PublishTime = s.cursorPublishTime;
    s.queryStartDate = startDate;
    s.queryEndDate = endDate;
    s.queryEndTime = endTime;
    if (!work.Request("MSGDLDRQ", client.substr(0, pc::kMaxClientIdChars), &r)) {
        work.End(kEnd, kTitle);
    }
}

using pc::news_query::CleanNewsText;

int32_t NewsQueryCallBack(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = rec::RecordIn<rec::NewsQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("MktNewsQry Request Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
        SendNewsQuery(work, s, q->Kind, q->StartDate, q->EndDate, q->EndTime);
    });
}

int32_t NewsReplyCallBack(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("MktNews Response Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
        if (!work.TakeReply("MSGDLDRP")) {
            return;
        }
        if (reply->responseCode != 0) {
            // The server link ends a failed query itself.
            work.Settle();
            return;
        }
        nq::TMktNewsQryResp& block = s.response;
        pc::UnpackPage<nq::TMktNewsQryResp>(block, reply->body,
                                            [](const auto& b) -> int32_t { return b.m_NoOfNews; });
        if (pc::GetText(block.m_ParticipantID) != SettingText(Settings().participantId)) {
            // Another participant's block: none of its items is ours, and no block of ours can
            // follow it, so the window is released rather than left waiting.
            Err("a news block for participant [" + std::string(pc::GetText(block.m_ParticipantID)) +
                "] dropped");
            s.cursorPublishDate = 0;
            s.cursorPublishTime = 0;
            work.End(kEnd, kTitle);
            block.DeleteAllEntries();
            return;
        }
        for (const nq::TMktNewsQryRec& item : block.Entries()) {
            work.Log("News query response Exchange " + std::to_string(item.m_ExDestination));
            rec::NewsRowRec row{};
            row.Int0 = item.m_PublishDate;
            row.Int4 = item.m_NewsLength;
            row.Source = item.m_ExDestination;
            row.Priority = item.m_Priority;
            pc::QueryDelivery& d = work.Row("UINEWSQRYP", true);
            row.Subject = d.Text(pc::GetText(item.m_NewsSubject));
            row.Time = d.Number(item.m_PublishTime);
            row.Text = d.Text(CleanNewsText(item.GetNewsmsg()));
            d.SetRecord(row);
            work.Log("News query response Priority " + std::to_string(item.m_Priority));
        }
        const nq::TMktNewsQryRec* last = block.GetLastEntry();
        if (block.m_EndOfBlock == 'N' && last != nullptr) {
            s.cursorPublishDate = last->m_PublishDate;
            s.cursorPublishTime = last->m_PublishTime;
            SendNewsQuery(work, s, block.m_RoutingType, s.queryStartDate, s.queryEndDate,
                          s.queryEndTime);
        } else {
            // A last block, or one that says more follow but carries no item to follow from.
            if (block.m_EndOfBlock == 'N') {
                Err("a continued news block without items; the query ends");
            }
            s.cursorPublishDate = 0;
            s.cursorPublishTime = 0;
            work.End(kEnd, kTitle);
        }
        block.DeleteAllEntries();
    });
}

}  // namespace
}  // namespace newslookup

PELK_EXPORT int32_t InitialiseNewsLookup() {
    newslookup::TNewsLookup::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseNewsLookup() {
    newslookup::TNewsLookup::GetInstance().UnInitialise();
    return 0;
}
