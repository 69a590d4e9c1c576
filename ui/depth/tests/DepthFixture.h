/*
 * Feeds depth windows from queues that the test fills and records what the windows ask for in
 * return. A record made by FiveLevels or Lists is pushed under a window's handle, the window's
 * CallResponse pulls it through the installed feed, and the test then reads grid cells, labels or
 * the request log. SetUp fixes the process-wide state the windows read (locale, edition, exchange
 * name, segments) before a window opens. TearDown resets the three window kinds while the feed is
 * still installed, because the fixture's members outlive it.
 */
#pragma once
// The depth windows' fixture: a recording depth feed, records of five levels or of level lists,
// the tickets asked for through the tickets' calls, and the windows opened and fed.

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/tests/Fixtures.h"
#include "core/session/SessionState.h"
#include "depth/DepthServices.h"
#include "depth/frmNBStkQt.h"
#include "depth/frmStkQt.h"
#include "depth/frmStkQtSpread.h"
#include "pelk/records/instruments.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/EntryCalls.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;

// A record with its level lists as texts.
struct Record {
    rec::DepthUpdateRec rec{};
    // Buy prices, quantities and orders come first, then the same three for the sell side; an
    // entry ends in "|".
    std::string lists[6];
};

// ScripMaster's depth queue and the bus, recorded.
class RecordingFeed : public depth::DepthFeed {
public:
    struct Request {
        std::string topic;
        int32_t handle;
        QString unique;
        int32_t refresh;
    };
    RecordingFeed() { previous_ = depth::InstallFeed(this); }
    // Putting the earlier feed back lets feeds nest, provided they go in the reverse order of
    // their making.
    ~RecordingFeed() override { depth::InstallFeed(previous_); }

    int32_t Pull(int32_t id, depth::PulledDepth& out, int32_t& status) override {
        auto& q = queues[id];
        if (q.empty()) {
            // Minus one means that there was nothing to pull. The last record of a queue gives 0
            // instead, the number still waiting.
            status = -1;
            return 0;
        }
        const Record& r = q.front();
        // The caller's six buffers are remembered before the whole-record assignment, which
        // overwrites their pointers with the queued record's own. The loop puts them back and
        // copies the texts in; strncpy fills the rest with zeros, so a short list keeps nothing of
        // a longer one before it.
        char* lists[6] = {out.rec.st_BuyPriceList,  out.rec.st_BuyQtyList,
                          out.rec.st_BuyOrdersList, out.rec.st_SellPriceList,
                          out.rec.st_SellQtyList,   out.rec.st_SellOrdersList};
        out.rec = r.rec;
        char** targets[6] = {&out.rec.st_BuyPriceList,  &out.rec.st_BuyQtyList,
                             &out.rec.st_BuyOrdersList, &out.rec.st_SellPriceList,
                             &out.rec.st_SellQtyList,   &out.rec.st_SellOrdersList};
        for (int i = 0; i < 6; ++i) {
            *targets[i] = lists[i];
            std::strncpy(lists[i], r.lists[i].c_str(), rec::kDepthListCapacity);
        }
        q.pop_front();
        status = static_cast<int32_t>(q.size());
        return 0;
    }
    int32_t Snapshot(int32_t id, const char* topic, void* data, int32_t) override {
        const auto* r = static_cast<const rec::DepthRequestRec*>(data);
        requests.push_back({topic, id, QString::fromStdU16String(r->st_UniqSymbol), r->st_Refresh});
        log.push_back(std::string(topic));
        return 0;
    }
    int32_t Send(int32_t sender, const char* topic, const void*, int32_t length) override {
        // A removal message carries four bytes of data; the window it concerns is told by the
        // sender.
        EXPECT_EQ(length, 4);
        removed.push_back(sender);
        log.push_back(std::string(topic));
        return 0;
    }

    std::map<int32_t, std::deque<Record>> queues;
    std::vector<Request> requests;
    std::vector<int32_t> removed;
    std::vector<std::string> log;

private:
    depth::DepthFeed* previous_ = nullptr;
};

// Five levels a side from a best price down in steps of 0.05, quantities 100, 200, ...
inline Record FiveLevels(int32_t bestBuy, int32_t ltp = 1000000) {
    Record r;
    // Prices are whole ten-thousandths: 1000000 is 100.00 and 500 is 0.05. With that best price,
    // level 2 (counted from 0) buys at 99.90 and sells at 100.15, 300 a side.
    for (int i = 0; i < 5; ++i) {
        r.rec.st_BuyPrice[i] = bestBuy - i * 500;
        r.rec.st_SellPrice[i] = bestBuy + 500 + i * 500;
        r.rec.st_BuyQty[i] = r.rec.st_SellQty[i] = (i + 1) * 100;
        r.rec.st_BuyOrders[i] = r.rec.st_SellOrders[i] = i + 1;
    }
    r.rec.st_BuyLevels = r.rec.st_SellLevels = 5;
    r.rec.st_LTP = ltp;
    r.rec.st_Open = 999500;
    r.rec.st_TotBuyQty = 1500;
    r.rec.st_NetChange = 500;
    // The time is packed as digits; the windows show 93015 as 09:30:15.
    r.rec.st_LTT = 93015;
    return r;
}

// Levels in the lists: `buy` and `sell` levels.
inline Record Lists(int buy, int sell) {
    // The five-level arrays stay zero here, so a view that shows prices from such a record has
    // read the lists.
    Record r;
    r.rec.st_BuyLevels = buy;
    r.rec.st_SellLevels = sell;
    for (int i = 0; i < buy; ++i) {
        r.lists[0] += std::to_string(1000000 - i * 500) + "|";
        r.lists[1] += std::to_string(10 * (i + 1)) + "|";
        r.lists[2] += "1|";
    }
    for (int i = 0; i < sell; ++i) {
        r.lists[3] += std::to_string(1000500 + i * 500) + "|";
        r.lists[4] += std::to_string(10 * (i + 1)) + "|";
        r.lists[5] += "2|";
    }
    return r;
}

inline QString Cell(grid::DataGrid& g, int row, const char* field) {
    return g.valueAt(row, QString::fromLatin1(field)).toString();
}

// The order windows of colleagues: which one was asked, through the tickets' calls.
inline QStringList& AskedTickets() {
    // The recorder is made per test but this list lives for the whole process, hence the clear in
    // SetUp.
    static QStringList asked;
    return asked;
}
struct TicketRecorder final : modules::NotLoaded<modules::EntryCalls> {
    mdlMain::OrderTicket* Ticket(bool specialBoard) override {
        AskedTickets() << (specialBoard ? "frmEQOddLotOrderEntry" : "frmEQOrderEntry");
        return nullptr;
    }
    mdlMain::OrderTicket* QuickTicket() override {
        AskedTickets() << QStringLiteral("frmQOrderEntry");
        return nullptr;
    }
};

class DepthWindows : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        session::Session().Edition = 1;
        AskedTickets().clear();
        // The tests read cells straight after CallResponse, so drawing must not wait for an
        // interval.
        frmStkQt::SetDrawIntervalMs(0);
        // The dealer's segments hold the market of the windows' exchange.
        settings_.Only({refdata::Market::NseEquity});
        nse_ = std::exchange(refdata::MarketDisplayNames().NseEquity, QStringLiteral("NSE"));
    }
    void TearDown() override {
        refdata::MarketDisplayNames().NseEquity = nse_;
        frmStkQt::ResetForTests();
        frmNBStkQt::ResetForTests();
        frmStkQtSpread::ResetForTests();
        QLocale::setDefault(QLocale::c());
    }
    frmStkQt* Open(const QString& symbol = QStringLiteral("ABC (EQ)"),
                   const QString& unique = QStringLiteral("1-22"),
                   const QString& exch = QStringLiteral("NSE")) {
        QString board = QStringLiteral("NR");
        return frmStkQt::GETSYMBOLCODE(symbol, unique, 0, exch, QStringLiteral("EQ"),
                                       QStringLiteral("EQUITY"), board);
    }
    void Feed(frmStkQt& w, const Record& r) {
        // The record has to be queued before the notice, since the window pulls during
        // CallResponse.
        feed_.queues[w.hWnd()].push_back(r);
        frmStkQt::CallResponse(w.hWnd());
    }

    RecordingFeed feed_;
    uitest::ScriptedPrompt prompt_;
    refdatatest::FakeSettings settings_;
    QString nse_;
};

}  // namespace
