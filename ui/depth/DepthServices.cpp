/*
 * Connects the depth windows to the ScripMaster queue, the bus and the prompts through a
 * replaceable DepthFeed. Feed() picks the installed feed or the program's own, and both DrainQueue
 * and RemoveFilter go through it. Pulling ends in a library routine that is bound on first use.
 */
#include "depth/DepthServices.h"

#include <utility>

#include "core/prompt/Prompt.h"
#include "pelk/platform/library.h"
#include "pelk/scripmaster/exports.h"
#include "shell/modules/MainRoutines.h"
#include "shell/notification/MainSubscriptions.h"

namespace depth {
namespace {

namespace sm = pelk::scripmaster;

// Binding is tried once, on the first call. A failure is remembered as null too, so it is not
// tried again while the program runs.
sm::MarketWatchCallBackFn* BoundPull() {
    static auto* pull = [] {
        const uint32_t module = platform::LoadLibrary("ScripMaster");
        return module != 0
                   ? platform::BindProc<sm::MarketWatchCallBackFn>(module, "MarketWatchCallBack")
                   : nullptr;
    }();
    return pull;
}

int32_t PullInto(int32_t id, void* record, int32_t& status) {
    sm::MarketWatchCallBackFn* pull = BoundPull();
    if (pull == nullptr) {
        // Reports the same status as an empty queue, which lets DrainQueue stop normally when the
        // library is absent.
        status = -1;
        return 0;
    }
    return pull(id, record, &status);
}

class ProgramFeed final : public DepthFeed {
public:
    int32_t Pull(int32_t id, PulledDepth& record, int32_t& status) override {
        return PullInto(id, &record.rec, status);
    }
    int32_t Snapshot(int32_t id, const char* topic, void* data, int32_t length) override {
        return notification::MainSubscriptions::GetSnapshot(id, QString::fromLatin1(topic), data,
                                                            length);
    }
    int32_t Send(int32_t sender, const char* topic, const void* data, int32_t length) override {
        return mdlMainGenericCode::Send(sender, topic, data, length);
    }
};

// Not owned here: whoever installs a feed keeps it alive until it is replaced.
DepthFeed* g_feed = nullptr;

}  // namespace

// Goes straight to the library, so an installed feed that does not override it still pulls from
// the real queue.
int32_t DepthFeed::PullIpo(int32_t id, pelk::records::IpoQuoteRec& record, int32_t& status) {
    return PullInto(id, &record, status);
}

// Points the record's six list fields at this object's own buffers. A copy would point into the
// source's buffers, which is why copying is deleted.
PulledDepth::PulledDepth() {
    char** targets[6] = {&rec.st_BuyPriceList,  &rec.st_BuyQtyList,  &rec.st_BuyOrdersList,
                         &rec.st_SellPriceList, &rec.st_SellQtyList, &rec.st_SellOrdersList};
    for (size_t i = 0; i < 6; ++i) {
        *targets[i] = lists[i].data();
    }
}

DepthFeed& Feed() {
    static ProgramFeed program;
    return g_feed != nullptr ? *g_feed : program;
}

DepthFeed* InstallFeed(DepthFeed* feed) {
    return std::exchange(g_feed, feed);
}

bool DrainQueue(int32_t handle,
                const std::function<void(const pelk::records::DepthUpdateRec&)>& take) {
    // One record is reused for every pull and every window. The take callback must copy what it
    // wants to keep and must not drain a queue itself, or the record in its hands is overwritten.
    static PulledDepth pulled;
    bool taken = false;
    int32_t status = 1;
    while (true) {
        Feed().Pull(handle, pulled, status);
        // Zero still means a record came, the last one queued. Two queued records give 1, 0 and
        // then -1, so take runs twice.
        if (status < 0) {
            return taken;
        }
        take(pulled.rec);
        taken = true;
    }
}

void RemoveFilter(int32_t handle) {
    Feed().Send(handle, "RMFILTER", &handle, sizeof handle);
}

void RemoveFilterLogged(int32_t handle, const QString& caption) {
    mdlMainGenericCode::Log(QStringLiteral("<--Remove Filter---> : ") + caption +
                            QStringLiteral(" : ") + QString::number(handle));
    RemoveFilter(handle);
}

// Any answer other than Yes counts as no.
bool AskSaveLayout() {
    return prompt::MsgBox(QStringLiteral("Do you want to save the current layout of the Grid?"),
                          prompt::vbQuestion | prompt::vbYesNo,
                          QStringLiteral("Save Market Depth Layout?")) == prompt::vbYes;
}

}  // namespace depth
