// The kept day as an unlucky user meets it: a disk that fills while orders are confirmed, and a
// day file pelksim cannot read all of (saved with CRLF line ends, of another version, a line
// holding a value no order has). Nothing confirmed is lost, nothing unread is written over, and
// the numbering goes on from the orders the file really holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "order_requests.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/strings.h"
#include "pelk/gen/logon_files.h"
#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::sim {
namespace {

namespace fs = std::filesystem;
namespace pc = pelk::common;
using pelk::testing::CallbackRecorder;

CallbackRecorder gKeptAnswers;
constexpr LinkCallback OnKeptAnswer = pelk::testing::Record<gKeptAnswers>;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// A dealer's session on a server keeping its day below a root of its own; Restart stops the
// server and starts another on the same root, as a restart the same day does.
class KeptDay : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    void Start() {
        gKeptAnswers.Clear();
        Options o;
        o.seed = 7;
        o.root = root_.path();
        o.controlPort = false;
        o.log = [this](std::string_view line) {
            const std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        };
        sim_ = std::make_unique<Simulator>(o);
        std::string error;
        ASSERT_TRUE(sim_->Start(&error)) << error;
        session_ = sim_->CreateSession(gen::kDemoUser);
        ASSERT_TRUE(session_);
        date_ = sim_->Date();
        ASSERT_EQ(link_.InitializeAppContext("127.0.0.1", static_cast<short>(sim_->ports().primary),
                                             "", 0, true, &ctx_, "/", OnKeptAnswer, false),
                  0);
    }
    void Stop() {
        if (!sim_) {
            return;
        }
        link_.ShutdownAppContext(ctx_, 1);
        sim_.reset();
    }
    void Restart() {
        Stop();
        Start();
    }
    // The day's engine, built at its first use: the day file is read then.
    std::shared_ptr<EquityOrders> Orders() const { return EquityOrdersOf(*sim_); }

    // A plain NSE equity of the market with both sides quoted.
    InstrumentState Equity() const {
        const auto found = BroadcastFeedOf(*sim_)->States([](const InstrumentState& s) {
            return !s.isIndex && !s.isIpo && s.product == 2 && s.exchange == 0 && s.board.empty() &&
                   !s.bids.empty() && !s.offers.empty();
        });
        EXPECT_FALSE(found.empty());
        return found.empty() ? InstrumentState{} : found.front();
    }
    // A buy of the client resting below the market, confirmed by the server: its number.
    std::string RestingBuy(std::string_view client = "INV0001") {
        const InstrumentState s = Equity();
        ReplyFields f;
        f.code = "EQORADRQ";
        f.sessionContext = session_->context;
        f.senderSubId = std::string(gen::kDemoUser);
        f.onBehalfOfSubId = std::string(client);
        std::vector<uint8_t> body(2048);
        const auto q = testing::EquityOrder(s, client, 0, 5, s.bids.front().price - 2 * s.tick);
        body.resize(static_cast<size_t>(std::max(0, q.Pack(body))));
        std::vector<uint8_t> m = BuildMessage(f, body);
        const size_t before = gKeptAnswers.All().size();
        EXPECT_EQ(link_.SendMessageA(ctx_, 'N', 'N', m.data(), static_cast<short>(m.size()),
                                     OnKeptAnswer),
                  0);
        EXPECT_TRUE(gKeptAnswers.WaitCount(before + 1, 10000));
        const auto all = gKeptAnswers.All();
        if (all.size() <= before) {
            return {};
        }
        pc::TEquityOrderAddResponse r;
        int offset = 0;
        r.Unpack(pc::ConstBytes(all[before].bytes).subspan(hdr::kSize), &offset);
        const std::string number(pc::TrimPad(r.GetPelkOrderID(), ' '));
        EXPECT_EQ(Orders()->OrderStatus(number), 0) << "the server confirmed " << number;
        return number;
    }
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (const DayOrderRecord& d : Orders()->OrdersOfDay()) {
            out.push_back(d.orderNo);
        }
        return out;
    }
    bool Holds(const std::string& number) const {
        const auto all = Numbers();
        return std::find(all.begin(), all.end(), number) != all.end();
    }

    fs::path DayFile() const {
        return root_.path() / "sim" / ("day-" + std::to_string(date_) + ".txt");
    }
    fs::path MarketFile() const {
        return root_.path() / "sim" / ("market-" + std::to_string(date_) + ".txt");
    }
    // The copies kept aside of a file: <name>.unread-<time>.
    std::vector<fs::path> Unread(const fs::path& file) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(file.parent_path())) {
            if (e.path().filename().string().starts_with(file.filename().string() + ".unread-")) {
                out.push_back(e.path());
            }
        }
        return out;
    }
    // The first line logged that holds every part; empty when none does.
    std::string Logged(std::string_view part, const std::vector<std::string>& also = {}) {
        const std::lock_guard lock(logMutex_);
        for (const std::string& line : log_) {
            if (line.find(part) != std::string::npos &&
                std::all_of(also.begin(), also.end(), [&](const std::string& a) {
                    return line.find(a) != std::string::npos;
                })) {
                return line;
            }
        }
        return {};
    }
    void ClearLog() {
        const std::lock_guard lock(logMutex_);
        log_.clear();
    }
    std::string Log() {
        const std::lock_guard lock(logMutex_);
        std::string out;
        for (const std::string& line : log_) {
            out += line + "\n";
        }
        return out;
    }

    pelk::testing::TempRoot root_;
    std::unique_ptr<Simulator> sim_;
    std::shared_ptr<Session> session_;
    LinkCore link_;
    void* ctx_ = nullptr;
    int32_t date_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// Every line of the day file ends with its line end: no write left one cut.
void ExpectWholeLines(const std::string& text) {
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the file ends inside a line";
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

// The disk fills after the day began: three orders the server confirms cannot reach the file.
// They stay due, the log names them, the file keeps only whole lines, and once there is room
// again they are written with the next change: a restart finds all four.
TEST_F(KeptDay, OrdersConfirmedOnAFullDiskAreKeptOnceThereIsRoom) {
    ASSERT_TRUE(Orders());
    const std::string first = RestingBuy();
    ASSERT_TRUE(WaitFor([&] { return ReadText(DayFile()).find(first) != std::string::npos; }));
    // Room for part of a line only: the disk takes some of the next write, then no more.
    ASSERT_EQ(sim_->Command("set disk full 120"), "ok");
    const std::vector<std::string> confirmed = {RestingBuy(), RestingBuy("INV0005"), RestingBuy()};
    EXPECT_TRUE(WaitFor([&] { return !Logged("not yet kept", confirmed).empty(); }))
        << "the log does not name the three:\n"
        << Log();
    const std::string full = ReadText(DayFile());
    ExpectWholeLines(full);
    for (const std::string& n : confirmed) {
        EXPECT_EQ(full.find(n), std::string::npos) << n;
    }

    ASSERT_EQ(sim_->Command("set disk free"), "ok");
    const std::string fourth = RestingBuy();
    ASSERT_TRUE(WaitFor([&] { return ReadText(DayFile()).find(fourth) != std::string::npos; }));
    const std::string freed = ReadText(DayFile());
    ExpectWholeLines(freed);
    for (const std::string& n : confirmed) {
        EXPECT_NE(freed.find(n), std::string::npos) << n << " was lost";
    }
    EXPECT_FALSE(Logged("written again").empty()) << Log();

    Restart();
    for (const std::string& n : confirmed) {
        EXPECT_TRUE(Holds(n)) << n << " is gone after the restart";
        EXPECT_NE(sim_->Command("state dump orders").find("order " + n + " "), std::string::npos);
    }
    EXPECT_TRUE(Holds(fourth));
    EXPECT_TRUE(Logged("passed over").empty()) << Log();
}

// A server that starts on a full disk cannot write the day's file at all: the day waits in
// memory, and the whole of it goes to the file once a write succeeds.
TEST_F(KeptDay, ADayBegunOnAFullDiskIsWrittenWholeOnceThereIsRoom) {
    ASSERT_EQ(sim_->Command("set disk full"), "ok");
    ASSERT_TRUE(Orders());
    const std::string placed = RestingBuy();
    EXPECT_TRUE(WaitFor([&] { return !Logged("not yet kept", {placed}).empty(); })) << Log();
    EXPECT_FALSE(fs::exists(DayFile()));

    ASSERT_EQ(sim_->Command("set disk free"), "ok");
    ASSERT_TRUE(WaitFor([&] { return ReadText(DayFile()).find(placed) != std::string::npos; }));
    const std::string again = RestingBuy();
    ASSERT_TRUE(WaitFor([&] { return ReadText(DayFile()).find(again) != std::string::npos; }));
    Restart();
    EXPECT_TRUE(Holds(placed));
    EXPECT_TRUE(Holds(again));
}

// A day file of three orders, written by the server and then changed as the case says; the
// server started again on it.
class KeptDayFile : public KeptDay {
protected:
    void SetUp() override {
        KeptDay::SetUp();
        ASSERT_TRUE(Orders());
        for (int n = 0; n < 3; ++n) {
            placed_.push_back(RestingBuy());
        }
        // Started again, the server folds the file into one line per order.
        Restart();
        ASSERT_TRUE(Orders());
        Stop();
        original_ = ReadText(DayFile());
        ASSERT_NE(OrderLine(placed_.back()), "");
        ClearLog();
    }
    void StartOn(const std::string& text) {
        WriteText(DayFile(), text);
        Start();
        ASSERT_TRUE(Orders());
    }
    // The order's line as the file holds it.
    std::string OrderLine(const std::string& number) const {
        std::istringstream in(original_);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("order\t") && line.find("\t=" + number + "\t") != line.npos) {
                return line;
            }
        }
        return {};
    }
    std::vector<std::string> placed_;
    std::string original_;
};

TEST_F(KeptDayFile, AFileSavedWithCrlfLineEndsIsReadWhole) {
    std::string crlf;
    for (const char c : original_) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    StartOn(crlf);
    for (const std::string& n : placed_) {
        EXPECT_TRUE(Holds(n)) << n << "\n" << Log();
    }
    EXPECT_TRUE(Logged("not read").empty()) << Log();
    EXPECT_TRUE(Logged("passed over").empty()) << Log();
}

TEST_F(KeptDayFile, AFileOfAnotherVersionIsKeptAsideBeforeANewDayIsWritten) {
    std::string other = original_;
    other.replace(0, other.find('\t'), "pelksim-day 2");
    StartOn(other);
    EXPECT_FALSE(Logged("not read").empty()) << Log();
    const auto aside = Unread(DayFile());
    ASSERT_EQ(aside.size(), 1u) << Log();
    EXPECT_EQ(ReadText(aside.front()), other) << "the copy holds the file as it was";
    EXPECT_NE(Logged(aside.front().string()), "") << "the log names the copy:\n" << Log();
}

// One value of the second order's line changed to one no order holds: that line is passed
// over and kept aside, the others are read, and numbering goes on after the orders read.
TEST_F(KeptDayFile, ALineHoldingAValueNoOrderHasIsPassedOverAndKeptAside) {
    // The fields after the kind: 15 the order type, 16 the side, 17 the price, 4 the number.
    struct Case {
        const char* what;
        size_t field;
        const char* value;
    };
    for (const Case& c :
         {Case{"side", 16, "9"}, Case{"order type", 15, "7"}, Case{"price", 17, "-500"},
          Case{"quantity", 20, "-5"}, Case{"order number", 4, "=18446744073709551615"},
          Case{"order number", 4, "=1000000000x"}}) {
        SCOPED_TRACE(std::string(c.what) + " " + c.value);
        const std::string line = OrderLine(placed_[1]);
        ASSERT_FALSE(line.empty());
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string f; std::getline(split, f, '\t');) {
            fields.push_back(f);
        }
        ASSERT_GT(fields.size(), c.field);
        fields[c.field] = c.value;
        std::string changed;
        for (const std::string& f : fields) {
            changed += (changed.empty() ? "" : "\t") + f;
        }
        std::string text = original_;
        text.replace(text.find(line), line.size(), changed);
        for (const fs::path& p : Unread(DayFile())) {
            fs::remove(p);
        }
        ClearLog();
        StartOn(text);
        EXPECT_FALSE(Logged("1 lines passed over").empty()) << Log();
        EXPECT_TRUE(Holds(placed_[0]));
        EXPECT_TRUE(Holds(placed_[2]));
        const auto aside = Unread(DayFile());
        EXPECT_EQ(aside.size(), 1u) << Log();
        if (!aside.empty()) {
            EXPECT_NE(ReadText(aside.front()).find(changed), std::string::npos);
            EXPECT_NE(Logged(aside.front().string()), "") << Log();
        }
        // The next order is numbered after the last one read, not after a number no order
        // of the day has.
        const std::string next = RestingBuy();
        EXPECT_EQ(next, std::to_string(std::stoull(placed_[2]) + 1));
        Stop();
    }
}

// The market's day file is read as the day file is: CRLF line ends taken, a line holding a
// price no day reaches passed over and the file kept aside, the other figures read.
TEST_F(KeptDay, TheMarketsDayFileKeepsAsideWhatItCannotRead) {
    const auto feed = BroadcastFeedOf(*sim_);
    for (int n = 0; n < 100; ++n) {
        feed->SendPrices(20);
    }
    const auto moved = [](const InstrumentState& s) { return s.totalTrades > 0 && !s.isIndex; };
    const std::vector<InstrumentState> before = feed->States(moved);
    ASSERT_GT(before.size(), 2u);
    Stop();
    std::string text;
    std::istringstream in(ReadText(MarketFile()));
    const std::string spoiled = "i\t=" + before[0].symbol + "\t";
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(spoiled)) {
            line.replace(line.find('\t', spoiled.size()) + 1, 0, "-");  // a last price below 0
        }
        text += line + "\r\n";
    }
    WriteText(MarketFile(), text);
    ClearLog();
    Start();
    const std::vector<InstrumentState> after = BroadcastFeedOf(*sim_)->States(moved);
    EXPECT_FALSE(Logged("1 lines passed over").empty()) << Log();
    const auto aside = Unread(MarketFile());
    ASSERT_EQ(aside.size(), 1u) << Log();
    EXPECT_EQ(ReadText(aside.front()), text);
    EXPECT_FALSE(Logged(aside.front().string()).empty()) << Log();
    ASSERT_FALSE(after.empty());
    EXPECT_NE(after.front().symbol, before[0].symbol) << "the spoiled line was taken";
    EXPECT_EQ(after.front().symbol, before[1].symbol);
    EXPECT_EQ(after.front().totalQuantity, before[1].totalQuantity);
    EXPECT_EQ(after.front().lastPrice, before[1].lastPrice);
}

}  // namespace
}  // namespace pelk::sim
