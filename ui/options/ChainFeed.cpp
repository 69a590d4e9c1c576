/*
 * Connects the option chain to the rest of the program: Feed returns the installed replacement or,
 * without one, the program's own implementation, which hands its calls on to ScripMaster, the bus
 * and the log. PulledChain points a record's seven texts at its own buffers, so a caller blanks
 * them with ResetTexts, calls Pull and then reads the texts through the record.
 */
#include "options/ChainFeed.h"

#include <cstring>
#include <utility>

#include "core/refdata/SettingSource.h"
#include "pelk/platform/library.h"
#include "pelk/scripmaster/exports.h"
#include "shell/modules/MainRoutines.h"
#include "shell/notification/MainSubscriptions.h"

namespace options {
namespace {

namespace rec = pelk::records;
namespace sm = pelk::scripmaster;

class ProgramFeed final : public ChainFeed {
public:
    int32_t Pull(int32_t id, PulledChain& record, int32_t& status) override {
        // The lookup runs once, on the first pull, and its result stays for the life of the
        // process: if the library fails to load then, later pulls also report -1.
        static auto* pull = [] {
            const uint32_t module = platform::LoadLibrary("ScripMaster");
            return module != 0 ? platform::BindProc<sm::MarketWatchCallBackFn>(
                                     module, "MarketWatchCallBack")
                               : nullptr;
        }();
        if (pull == nullptr) {
            status = -1;
            return 0;
        }
        return pull(id, &record.rec, &status);
    }
    int32_t Snapshot(int32_t id, const char* topic, void* data, int32_t length) override {
        return notification::MainSubscriptions::GetSnapshot(id, QString::fromLatin1(topic), data,
                                                            length);
    }
    int32_t Send(int32_t sender, const char* topic, const void* data, int32_t length) override {
        return mdlMainGenericCode::Send(sender, topic, data, length);
    }
    bool Subscribe(int32_t id, const char* topic) override {
        return notification::MainSubscriptions::Subscribe(id, QString::fromLatin1(topic));
    }
    void Trace(const QString& line) override { refdata::Settings().WriteLog(2, 1, line); }
};

// Not owned: whoever installs a feed keeps it alive until another call to InstallFeed replaces it.
ChainFeed* g_feed = nullptr;

}  // namespace

PulledChain::PulledChain() {
    // The order must match kWidths in ResetTexts: entries 3, 5 and 6 are symbols, the others
    // months.
    char** targets[7] = {&rec.st_UndlMonth1,   &rec.st_UndlMonth2, &rec.st_UndlMonth3,
                         &rec.st_EquitySymbol, &rec.st_ChainMonth, &rec.st_CUniqueSymbol,
                         &rec.st_PUniqueSymbol};
    for (size_t i = 0; i < texts.size(); ++i) {
        *targets[i] = texts[i].data();
    }
    ResetTexts();
}

void PulledChain::ResetTexts() {
    // Months get 9 blanks, symbols 13, each with its end.
    constexpr size_t kWidths[7] = {rec::kOptionMonthCapacity, rec::kOptionMonthCapacity,
                                   rec::kOptionMonthCapacity, rec::kOptionSymbolCapacity,
                                   rec::kOptionMonthCapacity, rec::kOptionSymbolCapacity,
                                   rec::kOptionSymbolCapacity};
    for (size_t i = 0; i < texts.size(); ++i) {
        std::memset(texts[i].data(), ' ', kWidths[i]);
        texts[i][kWidths[i]] = '\0';
    }
}

ChainFeed& Feed() {
    static ProgramFeed program;
    return g_feed != nullptr ? *g_feed : program;
}

ChainFeed* InstallFeed(ChainFeed* feed) {
    return std::exchange(g_feed, feed);
}

}  // namespace options
