/*
 * Carries ticks from ScripMaster's queue to the ticker windows and turns them into cell text.
 * RequestTicks asks for ticks under a window's handle; when a notification arrives, DrainTicks
 * pulls one tick at a time into a shared buffer, drops those without a known symbol and hands the
 * rest to the window's callback. MakeDisplayFields then makes the texts of a tick, and the two
 * cell builders join them by option and edition. All outside calls go through Feed(), so an
 * installed TickFeed replaces queue, snapshot and log together. Buffers and request texts are
 * statics that are reused, so their content lasts only until the next pull or request.
 */
#include "market/TickerFeed.h"

#include <QSet>
#include <cstring>
#include <utility>

#include "core/forms/FormRegistry.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "pelk/common/log_binding.h"
#include "pelk/platform/library.h"
#include "pelk/scripmaster/exports.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/MainSubscriptions.h"

using session::Edition;

namespace market {
namespace {

namespace rec = pelk::records;
namespace sm = pelk::scripmaster;

// A runaway queue cannot hold the window thread: the rest waits for the next notification.
constexpr int kMaxPullsPerDrain = 20000;

class ProgramFeed final : public TickFeed {
public:
    int32_t Pull(int32_t serviceId, PulledTick& tick, int32_t& status) override {
        // The static's initialiser runs on the first Pull only, so the library is loaded and bound
        // once. A failed load is remembered as well: later pulls find the null pointer and do not
        // try again.
        static auto* pull = [] {
            const uint32_t module = platform::LoadLibrary("ScripMaster");
            return module != 0 ? platform::BindProc<sm::MarketWatchCallBackFn>(
                                     module, "MarketWatchCallBack")
                               : nullptr;
        }();
        if (pull == nullptr) {
            // A negative status ends the loop in DrainTicks, so without the library a drain stops
            // at its first pull.
            status = -1;
            return 0;
        }
        return pull(serviceId, &tick.rec, &status);
    }
    int32_t Snapshot(int32_t asker, const char* topic, void* data, int32_t length) override {
        return notification::MainSubscriptions::GetSnapshot(asker, QString::fromLatin1(topic), data,
                                                            length);
    }
    // Every line of the feed comes with a tick: a trace-level line.
    void Log(const QString& line) override {
        refdata::Settings().WriteLog(pelk::common::kLogRecord, 1, line);
    }
};

// Not owned: whoever installs a feed keeps it alive until another one, or null, takes its place.
TickFeed* g_feed = nullptr;

// Record prices count ten-thousandths: 1234500 becomes "123.450000" and then goes to FormatPrice
// for two decimals.
QString Price(int32_t value) {
    return mdlGenericCodes::FormatPrice(QString::number(value / 10000.0, 'f', 6), 2);
}

}  // namespace

PulledTick::PulledTick() {
    // The record points into this object's own array. A copied object would still point at the
    // array of its source, which is why copying is deleted.
    rec.UniqueSymbol = symbol.data();
    Blank();
}

void PulledTick::Blank() {
    std::memset(symbol.data(), ' ', rec::kTickerSymbolCapacity);
    // SymbolId reads up to the first null character, so this terminator bounds the read even when
    // the blanks are fully overwritten.
    symbol[rec::kTickerSymbolCapacity] = '\0';
}

QString PulledTick::SymbolId() const {
    // An untouched buffer trims to an empty id, the case DrainTicks logs and passes over.
    return QString::fromLatin1(symbol.data()).trimmed();
}

PulledTick& MarketTickBuffer() {
    static PulledTick buffer;
    return buffer;
}

PulledTick& CustomiseTickBuffer() {
    static PulledTick buffer;
    return buffer;
}

TickFeed& Feed() {
    static ProgramFeed program;
    return g_feed != nullptr ? *g_feed : program;
}

TickFeed* InstallFeed(TickFeed* feed) {
    return std::exchange(g_feed, feed);
}

TickRequestTexts& MarketTickerRequest() {
    static TickRequestTexts texts;
    return texts;
}

TickRequestTexts& CustomiseTickerRequest() {
    static TickRequestTexts texts;
    return texts;
}

int32_t RequestTicks(int32_t serviceId, TickRequestTexts& texts, const QString& list) {
    // Both strings are filled before the record takes their addresses; assigning to them
    // afterwards could move their storage and leave the record pointing at freed memory.
    texts.list = list.toStdU16String();
    texts.scope = u"ALL";
    rec::TickRequestRec request{texts.list.data(), texts.scope.data()};
    return Feed().Snapshot(serviceId, "GETTICK", &request, static_cast<int32_t>(sizeof request));
}

void RequestMarketTicks() {
    const bool rolling = mdlMain::GetTickerMode() != 0;
    forms::FormBase* ticker = forms::FormRegistry::GetByName(
        rolling ? QStringLiteral("frmRollingTicker") : QStringLiteral("frmTicker"));
    if (ticker == nullptr) {
        return;
    }
    // Loaded before its handle is read, since that handle is the service id the ticks are
    // requested under.
    ticker->ensureLoaded();
    RequestTicks(ticker->hWnd(), MarketTickerRequest(), QStringLiteral("ALL;"));
    Feed().Log((rolling ? QStringLiteral("Rolling Ticker Loaded in Startup : ")
                        : QStringLiteral("Normal Ticker Loaded in Startup : ")) +
               QString::number(ticker->hWnd()));
}

DisplayFields MakeDisplayFields(const rec::TickRec& tick, const QString& symbolId) {
    DisplayFields f;
    f.time = modStrings::DispTime(QString::number(tick.TickTime));
    f.symbol = symbolId.isEmpty() ? QString() : mdlLineReader::GetSymbolByUniqueID(symbolId);
    f.quantity = QString::number(tick.TickQty);
    f.price = Price(tick.TickPrice);
    f.netChange = Price(tick.NetChange);
    f.direction = static_cast<int16_t>(tick.TickDirection);
    return f;
}

QString CellStringBuilder(int16_t option, const QString& time, const QString& symbol,
                          const QString& quantity, const QString& price, const QString& netChange) {
    // For example "10:15:00 ABC 50 @ 123.45 {1.20}": time, symbol, quantity, price and net change.
    const QString full = time + u' ' + symbol + u' ' + quantity + QStringLiteral(" @ ") + price +
                         QStringLiteral(" {") + netChange + u'}';
    // Here option 1 and unknown options give the short "symbol @ price", and the full text needs
    // option 5. In the other editions an unknown option gives the full text, so the same stored
    // number can mean different layouts.
    if (session::IsEdition(Edition::Ulvan)) {
        switch (option) {
            case 2:
                return symbol + QStringLiteral(" @ ") + price + QStringLiteral(" {") + netChange +
                       u'}';
            case 3:
                return symbol + u' ' + quantity + QStringLiteral(" @ ") + price;
            case 4:
                return symbol + u' ' + quantity + QStringLiteral(" @ ") + price +
                       QStringLiteral(" {") + netChange + u'}';
            case 5:
                return full;
            default:
                return symbol + QStringLiteral(" @ ") + price;
        }
    }
    switch (option) {
        case 2:
            return time + u' ' + symbol + QStringLiteral(" {") + netChange + u'}';
        case 3:
            return symbol + QStringLiteral(" {") + netChange + u'}';
        default:
            return full;
    }
}

QString RollingCellStringBuilder(int16_t option, const QString& time, const QString& symbol,
                                 const QString& quantity, const QString& price,
                                 const QString& netChange, bool includeSymbol) {
    // Outside this edition includeSymbol has no effect and the layouts are those of the normal
    // ticker.
    if (includeSymbol || !session::IsEdition(Edition::Ulvan)) {
        return CellStringBuilder(option, time, symbol, quantity, price, netChange);
    }
    switch (option) {
        case 2:
            return u' ' + price + QStringLiteral(" {") + netChange + u'}';
        case 3:
            return quantity + QStringLiteral(" @ ") + price;
        case 4:
            return quantity + QStringLiteral(" @ ") + price + QStringLiteral(" {") + netChange +
                   u'}';
        case 5:
            return time + u' ' + quantity + QStringLiteral(" @ ") + price + QStringLiteral(" {") +
                   netChange + u'}';
        default:
            return u' ' + price;
    }
}

namespace {

// Values are logged as the record holds them, before any scaling: a price of 123.45 appears as
// 1234500.
void DumpTick(TickFeed& feed, const PulledTick& tick) {
    const rec::TickRec& r = tick.rec;
    feed.Log(QStringLiteral("Dump For CustomizeTicker Starts"));
    feed.Log(QStringLiteral("Tick Symbol-------->") + QString::fromLatin1(tick.symbol.data()));
    feed.Log(QStringLiteral("Last Updated Time ->") + QString::number(r.TickTime));
    feed.Log(QStringLiteral("Quantity----------->") + QString::number(r.TickQty));
    feed.Log(QStringLiteral("LTP---------------->") + QString::number(r.TickPrice));
    feed.Log(QStringLiteral("NetChangeValue----->") + QString::number(r.NetChange));
    feed.Log(QStringLiteral("TickDirection------>") + QString::number(r.TickDirection));
    feed.Log(QStringLiteral("Dump For CustomizeTicker Ends"));
}

}  // namespace

void DrainTicks(int32_t handle, int32_t serviceId, PulledTick& buffer, const DrainTexts& texts,
                const std::function<void(const PulledTick&, const QString& id)>& show) {
    TickFeed& feed = Feed();
    feed.Log(texts.handleLine + QString::number(handle));
    feed.Log(texts.serviceLine + QString::number(serviceId));
    if (handle != serviceId) {
        return;
    }
    // Blanked once for the whole drain, so an id left from an earlier notification is not taken
    // for a new tick if the first pull writes none.
    buffer.Blank();
    // Starts non-negative so that the first pull takes place; Pull sets it from then on.
    int32_t status = 1;
    for (int i = 0; i < kMaxPullsPerDrain && status >= 0; ++i) {
        feed.Pull(serviceId, buffer, status);
        if (texts.dumpTicks) {
            feed.Log(QStringLiteral("Tick Symbol in CallResponse-------->") +
                     QString::fromLatin1(buffer.symbol.data()));
        }
        // Zero still delivers a tick. With three ticks queued the statuses run 2, 1, 0, -1: four
        // pulls, three of them with a tick to look at.
        if (status < 0) {
            return;
        }
        const QString id = buffer.SymbolId();
        if (id.isEmpty()) {
            feed.Log(texts.emptyPrefix + id);
            continue;
        }
        // An instrument outside the user's segments has no symbol here: a price alone tells
        // the user nothing, so the tick is left out.
        // Told once for each instrument: a market outside the segments ticks all day.
        if (mdlLineReader::GetSymbolByUniqueID(id).isEmpty()) {
            // Shared by every drain of every window and kept until the program ends, so an unknown
            // instrument is logged once in a run.
            static QSet<QString> told;
            if (!told.contains(id)) {
                told.insert(id);
                feed.Log(QStringLiteral("Ticker Unknown Symbol : ") + id);
            }
            continue;
        }
        if (texts.dumpTicks) {
            DumpTick(feed, buffer);
        }
        // The callback gets the shared buffer itself, which the next pull overwrites; it must copy
        // whatever it wants to keep.
        show(buffer, id);
    }
}

}  // namespace market
