// IndexBoard: every index update of the session ("INDXSTAT", "MKTINDX"), kept in arrival order
// and served to the index panels by snapshot ("INDXSNAP"); one 51-byte line per new update in the
// index's chart file; the chart's base value ("UIIDXGRPH") while a chart is open; and NIFTY and
// SENSEX values on "INCHNG" for the price alerts.
//
// The collection's lock guards the records and the panels; a second lock guards the board's own
// state (the new-arrival mark, the closes, the open chart). Neither is held while a panel's
// callback runs, NOTIFY is sent or a topic is published: the collection delivers its rows one at
// a time, in order, from its outbox.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "pelk/common/business_handler.h"
#include "pelk/common/cache_collection.h"
#include "pelk/common/log_binding.h"
#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/framework.h"
#include "pelk/records/instruments.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace indexboard {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

// Marks the chart as closed. Any other value of graphState_ counts as open.
constexpr std::string_view kGraphEnd = "Index Graph End";
// A chart line is a 12-character name, 19 for the time, 19 for the value and a newline: 12 + 19 +
// 19 + 1 = 51 bytes. Changing a width changes the layout of the files already written.
constexpr size_t kNameWidth = 12;
constexpr size_t kFieldWidth = 19;

// One update in a common form for both sources. Fields that a source does not supply stay 0, and
// exactly one of the two origin flags is set by the functions that build a record from a message.
struct IndexRecord {
    std::string name;
    int32_t exchange = 0;
    int32_t extra = 0;
    int32_t value = 0;
    int32_t netChange = 0;
    int32_t netChangePct = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t open = 0;
    int32_t close = 0;
    int32_t prevClose = 0;
    int32_t percentageChange = 0;
    int32_t yearlyHigh = 0;
    int32_t yearlyLow = 0;
    int32_t ups = 0;
    int32_t downs = 0;
    int32_t statB = 0;
    int32_t statC = 0;
    int16_t netChangeIndicator = 0;
    int32_t time = 0;
    int32_t trades = 0;
    int32_t volume = 0;
    int64_t turnover = 0;
    int32_t fromMktIndx = 0;
    int32_t fromIndxStat = 0;
    size_t seq = 0;  // position in the list, for the origin flags' first delivery
};

// The panels' filter: keeps the request's values and accepts every record.
class AcceptAllFilter final : public pc::CacheFilter<IndexRecord> {
public:
    AcceptAllFilter(int32_t a, int32_t b, std::string text)
        : a_(a), b_(b), text_(std::move(text)) {}
    bool Match(const IndexRecord&) const override { return true; }

private:
    [[maybe_unused]] int32_t a_;
    [[maybe_unused]] int32_t b_;
    std::string text_;
};

// The symbol field may fill its whole width without a terminator, so its length is bounded first;
// then the padding goes. Without the trim "NIFTY   " would fail the comparisons with "NIFTY"
// further down.
std::string TrimmedName(const char* field, size_t width) {
    return std::string(
        pc::TrimPad(std::string_view(field, strnlen(field, width)), ' ', pc::TrimMode::End));
}

// The time of a line: HHMMSSmmm cut to HHMMSS, a one-digit hour given its leading zero.
std::string LineTime(int32_t time) {
    // Eight digits mean a one-digit hour: 91500123 becomes 091500123 and then 091500. Nine digits
    // such as 101500250 give 101500. A time of any other length, except ten digits, is passed on
    // unchanged.
    std::string t = std::to_string(time);
    if (t.size() == 8) {
        t = ("0" + t).substr(0, 6);
    } else if (t.size() == 9 || t.size() == 10) {
        t = t.substr(0, 6);
    }
    return t;
}

// Cuts as well as pads, so a text longer than its column cannot push the following columns out of
// place.
std::string PadToWidth(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// Declared ahead because the handler's Subscribe takes their addresses, while their bodies need
// the handler and the board defined below.
int32_t OnIndexUpdate(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
// The last argument carries the panel's row callback here, where the other three topics have the
// data length.
int32_t OnIndexSnapshot(const char16_t* topic, const char16_t* key, void* data, intptr_t callback);
int32_t OnGraphRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnGraphEnd(const char16_t* topic, const char16_t* key, void* data, intptr_t length);

// Connects the bus to the board: it subscribes the free functions, which turn messages into calls
// on TIndexBoard, and it sends and logs on the board's behalf.
class TIndexBoardHandler final : public pc::BusinessHandler {
public:
    static TIndexBoardHandler& GetInstance() { return pc::HandlerInstance<TIndexBoardHandler>(); }

    // Returns the result of the last subscription; the results of the first four are not looked
    // at.
    int32_t Subscribe() override {
        SubscribeTopic("MKTINDX", &OnIndexUpdate);
        SubscribeTopic("INDXSTAT", &OnIndexUpdate);
        SubscribeTopic("INDXSNAP", &OnIndexSnapshot);
        SubscribeTopic("IGRPHREQ", &OnGraphRequest);
        return SubscribeTopic("IGRPHEND", &OnGraphEnd);
    }
    // The snapshot and the chart request stay subscribed.
    int32_t UnSubscribe() override {
        UnSubscribeTopic("MKTINDX");
        UnSubscribeTopic("INDXSTAT");
        return UnSubscribeTopic("IGRPHEND");
    }
    int32_t Initialise() override {
        AttachDispatcher();
        return Subscribe();
    }
    // Topics are dropped first, so the two update topics are no longer subscribed when the base
    // class finishes the shutdown.
    int32_t UnInitialise() override {
        UnSubscribe();
        return UnInitialiseTail();
    }
    void Log(std::string_view text) const { WriteLog(2, 2, text); }
    // A line of each index record.
    void Trace(std::string_view text) const { WriteLog(pc::kLogRecord, 2, text); }
};

// AddRecord puts an update into the collection, which calls SendToUI for each row it delivers to a
// panel. The chart file is written from there, so an update reaches its file through a delivery
// and not on arrival.
class TIndexBoard final : public pc::CacheCollection<IndexRecord> {
public:
    static TIndexBoard& Get() {
        // Created on first use; the language makes this initialisation happen once even when
        // several threads arrive together.
        static TIndexBoard board;
        return board;
    }

    // The folder of the index files; empty when File_Stats is not set.
    void SetFolder(std::string folder) {
        // A new folder also rearms the message about a missing one, so it is logged at most once
        // per call of SetFolder.
        const std::lock_guard lock(stateMutex_);
        folder_ = std::move(folder);
        refusedLogged_ = false;
    }

    // The state is updated before the record enters the collection, so a delivery that follows at
    // once already finds the new-arrival mark and the new close.
    void AddRecord(IndexRecord record, bool fromMktIndx) {
        {
            // The block ends the lock before the price alert is published and before the
            // collection takes its own lock, so the two are not nested here.
            const std::lock_guard lock(stateMutex_);
            newArrival_ = true;
            // A MKTINDX record has no closing values; letting it through would overwrite the two
            // closes with 0.
            if (!fromMktIndx) {
                if (record.name == "NIFTY") {
                    niftyClose_ = record.close;
                } else if (record.name == "SENSEX") {
                    sensexClose_ = record.close;
                }
                // Entries are added at the end and looked up from the front, so the first previous
                // close received for an index stays the one in use.
                closeMap_.emplace_back(record.name, record.prevClose);
            }
        }
        if (fromMktIndx && (record.name == "NIFTY" || record.name == "SENSEX")) {
            PublishIndexChange(record);
        }
        Locked([&](Book& book) {
            // Taken under the collection's lock, so the number equals the position the record
            // gets: 0 for the first, 1 for the second. The delivered_ flags depend on this.
            record.seq = book.size();
            book.AddClient(std::move(record));
        });
    }

    void GraphRequest(std::string symbol) {
        {
            const std::lock_guard lock(stateMutex_);
            // Cut to the width of the name column; the copy below is taken under the lock so that
            // it can be used after the lock is released.
            uniqSymbol_ = symbol.substr(0, kNameWidth);
            // Anything but kGraphEnd reopens the chart; this must happen before the base value
            // goes out, so that later updates are followed by one too.
            graphState_ = " ";
            symbol = uniqSymbol_;
        }
        Handler().Log("[" + symbol + "] TIndexBoard::m_UniqSymbol ");
        SendGraphBaseValue(symbol);
    }

    void GraphEnd() {
        Handler().Log("IN GetInfoforStockGraphEnd Function Call ");
        const std::lock_guard lock(stateMutex_);
        // The requested symbol is kept; the state alone stops the base values that follow chart
        // lines.
        graphState_ = kGraphEnd;
    }

protected:
    // Runs once per row and panel, so the same record can pass here several times. What must
    // happen once, the origin flags and the chart line, is decided by state under stateMutex_.
    void SendToUI(const Delivery& d) override {
        const IndexRecord& r = d.row;
        bool firstDelivery = false;
        {
            const std::lock_guard lock(stateMutex_);
            // The flags grow on demand: a row with position 4 needs five entries, and those added
            // start as not delivered.
            if (delivered_.size() <= r.seq) {
                delivered_.resize(r.seq + 1, false);
            }
            // Read and set under one lock, so that of two deliveries of the same row just one
            // counts as the first.
            firstDelivery = !delivered_[r.seq];
            delivered_[r.seq] = true;
        }
        const std::string name = r.name.empty() ? std::string(" ") : r.name;
        // A row without a time or a value writes no line, and since WriteLine is not entered, the
        // new-arrival mark stays set for a later row.
        if (r.time > 0 && r.value > 0) {
            Handler().Trace("[" + name + "] Index Symbol in SendToUI");
            Handler().Trace(std::to_string(r.prevClose));
            WriteLine(name, PadToWidth(name, kNameWidth) +
                                PadToWidth(LineTime(r.time), kFieldWidth) +
                                PadToWidth(std::to_string(r.value), kFieldWidth) + "\n");
        }
        Handler().Trace("Before Updatebook in Send to UI");
        rec::IndexRowRec row{};
        // The origin markers are for the first delivery of the record to any panel; later ones
        // send 0 in both.
        row.Marker1 = firstDelivery ? r.fromMktIndx : 0;
        row.Marker2 = firstDelivery ? r.fromIndxStat : 0;
        row.Exchange = r.exchange;
        row.Int12 = r.extra;
        row.Value = r.value;
        row.NetChange = r.netChange;
        row.NetChangePct = r.netChangePct;
        row.High = r.high;
        row.Low = r.low;
        row.Open = r.open;
        row.Int40 = r.close;
        row.PrevClose = r.prevClose;
        row.Int48 = r.percentageChange;
        row.YearHigh = r.yearlyHigh;
        row.YearLow = r.yearlyLow;
        row.Int60 = r.ups;
        row.Int64 = r.downs;
        row.Int68 = r.statB;
        row.Int72 = r.statC;
        row.Int76 = r.netChangeIndicator;
        row.Time = r.time;
        row.Trades = r.trades;
        row.Volume = r.volume;
        // The row holds bare pointers into these two texts, which are released when the method
        // returns. They must therefore outlive the callback, and a panel may not keep the
        // pointers.
        const platform::Bstr id = pc::CharToWide(name);
        // The turnover is a 64-bit number and travels as text.
        const platform::Bstr turnover = pc::CharToWide(std::to_string(r.turnover));
        row.IndexId = id.get();
        row.Turnover = turnover.get();
        if (d.callback != nullptr) {
            d.callback(d.asker, &row);
        }
        // Sent after the callback, so the panel already has the row when the notification comes; a
        // row without a callback is still notified.
        pc::NotifyAsker(d.window, 0);
        Handler().Trace("Before RETURN in Send to UI");
    }

private:
    static TIndexBoardHandler& Handler() { return TIndexBoardHandler::GetInstance(); }

    static void PublishIndexChange(const IndexRecord& r) {
        rec::IndexChangeRec change{};
        change.IndexValue = r.value;
        change.One = 1;
        // At most size - 1 characters are copied into a zeroed record, so the name is terminated
        // even when it had to be cut.
        std::strncpy(change.IndexName, r.name.c_str(), sizeof change.IndexName - 1);
        Handler().SendMsg("INCHNG", &change, sizeof change);
    }

    // Appends the line of the first delivery after an update, then follows it with the chart's
    // base value when the chart of that index is open.
    void WriteLine(const std::string& name, const std::string& line) {
        // The state is copied under the lock and used after it, so that neither file access nor a
        // publish holds up incoming updates.
        std::string folder;
        bool graphOpen = false;
        {
            const std::lock_guard lock(stateMutex_);
            // The mark limits the file to one line per new arrival: when a second panel gets the
            // same row, the mark is already cleared and nothing is written.
            if (!newArrival_) {
                return;
            }
            // Cleared even when no folder is set, so a missing folder costs the line but does not
            // stop the base value below.
            newArrival_ = false;
            folder = folder_;
            graphOpen = graphState_ != kGraphEnd;
            if (folder.empty()) {
                if (!refusedLogged_) {
                    refusedLogged_ = true;
                    platform::LogLine(
                        platform::LogLevel::Err,
                        "IndexBoard: File_Stats is not set; no index file is written");
                }
            }
        }
        if (!folder.empty()) {
            AppendLine(folder, name, line);
        }
        if (name != "NIFTY") {
            Handler().Trace("[" + name + "] ENDGRAPH");
        }
        if (graphOpen) {
            Handler().Trace(" [" + name + "]-->lIndexObj->m_Symbol" +
                            (name == "SENSEX" ? " SENSEX" : ""));
            // Called for whichever index was written; the method itself drops names other than the
            // one the chart asked for.
            SendGraphBaseValue(name);
        }
    }

    static void AppendLine(const std::string& folder, const std::string& name,
                           const std::string& line) {
        const std::string file = platform::IndexFileNamePart(name) + ".CSV";
        const std::filesystem::path path = platform::JoinPlainName(platform::MapPath(folder), file);
        std::ofstream out;
        if (!path.empty()) {
            out.open(path, std::ios::app | std::ios::binary);
        }
        if (!out) {
            platform::LogLine(platform::LogLevel::Err,
                              "IndexBoard: " + file + " cannot be opened; index line lost");
            return;
        }
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }

    // Sends just when the name is the one the chart asked for. Before the first request the stored
    // symbol is empty and nothing goes out.
    void SendGraphBaseValue(const std::string& name) {
        int32_t base = 0;
        {
            const std::lock_guard lock(stateMutex_);
            const std::string symbol(pc::TrimPad(uniqSymbol_, ' ', pc::TrimMode::End));
            if (symbol.empty() || symbol != name) {
                return;
            }
            // These two have their latest close kept separately; other indices use the previous
            // close from the list.
            if (symbol == "NIFTY") {
                base = niftyClose_;
            } else if (symbol == "SENSEX") {
                base = sensexClose_;
            } else {
                for (const auto& [index, prevClose] : closeMap_) {
                    if (index == symbol) {
                        base = prevClose;
                        break;
                    }
                }
            }
        }
        // An index with no close yet, or with a negative one, is sent as 0, so the chart gets an
        // answer in any case.
        if (base < 1) {
            base = 0;
        }
        Handler().Log("Index close price " + std::to_string(base));
        Handler().SendMsg("UIIDXGRPH", &base, sizeof base);
    }

    std::mutex stateMutex_;
    std::string folder_;
    bool refusedLogged_ = false;
    // One mark for the whole board, not one per index or record: the next row that reaches
    // WriteLine takes it.
    bool newArrival_ = false;
    std::string uniqSymbol_;
    // Starts empty, which already counts as open; the empty uniqSymbol_ keeps base values from
    // going out until a chart is requested.
    std::string graphState_;
    int32_t niftyClose_ = 0;
    int32_t sensexClose_ = 0;
    std::vector<std::pair<std::string, int32_t>> closeMap_;
    // Indexed by the records' seq.
    std::vector<bool> delivered_;
};

IndexRecord RecordFromIndexStats(const rec::IndexStatsRec& s) {
    IndexRecord r;
    r.name = TrimmedName(s.Symbol, sizeof s.Symbol);
    r.exchange = s.Exchange;
    r.value = s.IndexValue;
    r.netChange = s.NetChangeValue;
    r.netChangePct = s.NetChangePct;
    r.high = s.HighIndexValue;
    r.low = s.LowIndexValue;
    r.open = s.OpenIndex;
    r.close = s.CloseIndex;
    r.prevClose = s.PrevCloseIndex;
    r.percentageChange = s.PercentageChange;
    r.yearlyHigh = s.YearlyHigh;
    r.yearlyLow = s.YearlyLow;
    r.ups = s.NoOfUps;
    r.downs = s.NoOfLows;
    // Keeps the low 32 bits: 4294967301, which is 2^32 + 5, becomes 5. The step through uint32_t
    // makes the cut explicit.
    r.statB = static_cast<int32_t>(static_cast<uint32_t>(s.EightByteValue));
    r.statC = s.Reserved96;
    r.netChangeIndicator = static_cast<int16_t>(s.NetChangeIndicator);
    r.time = s.IndexTime;
    r.trades = s.TotalTrades;
    r.volume = s.TotalVolume;
    r.turnover = s.LastEightByteValue;
    r.fromIndxStat = 1;
    return r;
}

// This message has no high, low, open, closes or volume, so those fields reach the panels as 0.
IndexRecord RecordFromIndexValue(const rec::IndexValueRec& v) {
    IndexRecord r;
    r.name = TrimmedName(v.Symbol, sizeof v.Symbol);
    r.exchange = v.Exchange;
    r.extra = v.Reserved;
    r.value = v.IndexValue;
    r.netChange = v.NetChangeValue;
    r.netChangePct = v.NetChangePct;
    r.time = v.IndexTime;
    r.fromMktIndx = 1;
    return r;
}

int32_t OnIndexUpdate(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    // One function serves both update topics, and the topic's text decides how the bytes are read;
    // whatever is not INDXSTAT is read as an index value.
    const std::string code = platform::NarrowLowBytes(topic);
    if (code == "INDXSTAT") {
        // An empty result means the message was not accepted as a record of this type; it is
        // dropped before anything is stored.
        const auto s = rec::RecordIn<rec::IndexStatsRec>(topic, data, length);
        if (!s) {
            return 0;
        }
        IndexRecord r = RecordFromIndexStats(*s);
        TIndexBoardHandler::GetInstance().Trace(
            "Symbol [" + r.name + "] [" + std::to_string(r.volume) +
            "] Volume received  PreviousClosing[" + std::to_string(r.prevClose) + "]-->>");
        TIndexBoard::Get().AddRecord(std::move(r), false);
    } else {
        const auto v = rec::RecordIn<rec::IndexValueRec>(topic, data, length);
        if (!v) {
            return 0;
        }
        TIndexBoard::Get().AddRecord(RecordFromIndexValue(*v), true);
    }
    return 0;
}

int32_t OnIndexSnapshot(const char16_t*, const char16_t*, void* data, intptr_t callback) {
    const auto* request = static_cast<const rec::SnapshotRequest*>(data);
    const auto rowCallback = reinterpret_cast<rec::SnapshotRowCallback>(callback);
    // Checked before the request is used: without data there is nothing to read, and without a
    // callback the panel could not receive its rows.
    if (request == nullptr || request->data == nullptr || rowCallback == nullptr) {
        platform::LogLine(platform::LogLevel::Err, "IndexBoard: a snapshot request without data");
        return 0;
    }
    // The record holds a text reference: a short one would have us read a pointer past its end.
    if (request->length < static_cast<int32_t>(sizeof(rec::IndexSnapRequestRec))) {
        platform::LogLine(platform::LogLevel::Err,
                          "IndexBoard: a snapshot request of " + std::to_string(request->length) +
                              " bytes is refused, " +
                              std::to_string(sizeof(rec::IndexSnapRequestRec)) + " are needed");
        return 0;
    }
    rec::IndexSnapRequestRec ask{};
    // Copied into a local record, so the sender's buffer needs no particular alignment and is not
    // referred to later.
    std::memcpy(&ask, request->data, sizeof ask);
    std::string text = platform::NarrowLowBytes(ask.IndexId);
    // Shortens a longer text to 51 characters and leaves a shorter one as it is.
    text.resize(std::min<size_t>(text.size(), 51));
    TIndexBoard::Get().AddToFilter(request->askerId, rowCallback,
                                   std::make_unique<AcceptAllFilter>(ask.Int0, ask.Int4, text));
    return 0;
}

int32_t OnGraphRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    // The message's data is a text pointer itself, not the text, so the record read here is the
    // pointer.
    const auto ref = rec::RecordIn<const char16_t*>(topic, data, length);
    if (!ref) {
        return 0;
    }
    const std::string id = platform::NarrowLowBytes(*ref);
    TIndexBoardHandler::GetInstance().Log(id);
    TIndexBoard::Get().GraphRequest(id);
    return 0;
}

int32_t OnGraphEnd(const char16_t*, const char16_t*, void*, intptr_t) {
    TIndexBoard::Get().GraphEnd();
    return 0;
}

}  // namespace
}  // namespace indexboard

// Can be called again after UnInitialiseIndexBoard: the registry is read anew and the folder
// replaced, while the board goes on with the records it has.
PELK_EXPORT int32_t InitialiseIndexBoard() {
    indexboard::TIndexBoardHandler::GetInstance().Initialise();
    const auto folder = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                   "SOFTWARE\\Pelk\\Kvo", "File_Stats");
    // A missing value and an empty one both end as an empty folder, which switches the index files
    // off but leaves panels and charts working.
    indexboard::TIndexBoard::Get().SetFolder(folder.value_or(std::string()));
    if (!folder || folder->empty()) {
        platform::LogLine(platform::LogLevel::Err,
                          "IndexBoard: File_Stats is not set; no index file is written");
    }
    return 0;
}

PELK_EXPORT int32_t UnInitialiseIndexBoard() {
    // Stops through the handler alone; this function clears none of the board's records, closes or
    // chart state.
    indexboard::TIndexBoardHandler::GetInstance().UnInitialise();
    return 0;
}
