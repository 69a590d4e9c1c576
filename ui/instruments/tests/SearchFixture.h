/*
 * Builds a universe of instruments, writes it out as master files and reads those files back, so
 * that searches run over tables filled by the real readers. The loaded data is made by the first
 * suite that needs it and then shared by the later ones, which is why tests should treat it as
 * read-only. Window tests add their own settings folder, feed and prompt on top, and tear their
 * windows down after each test. The helpers drive the search window the way a user would: choose,
 * type, tick.
 */
#pragma once
// The instrument search under test: the generator's masters with crafted "ZQ" shares read once
// for the suite, and the search window with a watch feed that records what it asks.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/mdlLineReader.h"
#include "core/refdata/tests/Fixtures.h"
#include "core/session/SessionState.h"
#include "instruments/InstrumentSearch.h"
#include "instruments/SearchGlobals.h"
#include "instruments/frmInstrumentSelect.h"
#include "pelk/gen/masters.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"
#include "widgets/grid/FlexGrid.h"

namespace searchtest {

namespace gen = pelk::gen;
using instruments::Globals;
using instruments::kTicked;
using instruments::kUnticked;
using instruments::Modes;
using instruments::SearchInput;

inline const refdata::DisplayNameSet& N() {
    return refdata::MarketDisplayNames();
}

// Makes a share with lot size 1 whose trading code is derived from the symbol, so "ZQA" gets
// "TCZQA".
inline gen::Instrument Share(const std::string& exchange, int token, const std::string& symbol,
                             const std::string& name, const std::string& series = "EQ",
                             const std::string& board = {}) {
    gen::Instrument i;
    // An exchange name that is none of the three tested falls through to the Vey segment, a
    // misspelt one included.
    i.segment = exchange == "NSE"   ? gen::Segment::NseEquity
                : exchange == "BSE" ? gen::Segment::BseEquity
                : exchange == "Rix" ? gen::Segment::RixEquity
                                    : gen::Segment::VeyEquity;
    i.exchange = exchange;
    i.token = token;
    i.symbol = symbol;
    i.securityName = name;
    i.series = series;
    i.tradingCode = "TC" + symbol;
    i.instrumentClass = "ES";
    // Without a board the series stands in: ZQA gets series EQ and board EQ, while ZQV, given
    // "NR", keeps series EQ with board NR.
    i.board = board.empty() ? series : board;
    i.lotSize = 1;
    return i;
}

// The generator's universe with crafted shares whose symbols begin "ZQ", read as at log-on.
class Masters {
public:
    // The order matters: settings and display names come before InitEnum, and all crafted
    // instruments must be in the universe before the files are written, since the tables are
    // filled from the files alone.
    Masters() {
        settings.EnableAll();
        refdatatest::SetDisplayNames();
        refdata::DisplayNameSet& shown = refdata::MarketDisplayNames();
        // The names the servers give the three NSE segments; the boxes list "NSE" alone.
        shown.NseEquity = QStringLiteral("NSE");
        shown.NseFo = QStringLiteral("NFO");
        shown.NseCurrency = QStringLiteral("CDS");
        mdlMain::InitEnum();
        universe = gen::BuildUniverse(1, gen::Size::Small, refdatatest::kSessionDate);
        auto& v = universe.instruments;
        // Symbols and names overlap on purpose: "ZQ" begins the others, "Zq" begins "Zqx" and
        // "Zqxy", and one symbol holds an ampersand.
        v.push_back(Share("NSE", 990001, "ZQA", "Zqx Tools"));
        v.push_back(Share("NSE", 990002, "ZQAB", "Zqx Corp", "BE"));
        v.push_back(Share("NSE", 990003, "ZQ", "Zqxy"));
        v.push_back(Share("NSE", 990004, "ZQC&D", "Zq"));
        v.push_back(Share("NSE", 990005, "ZQE", "Zqx"));
        // The same symbol and name as the first NSE share, so only the market tells the two apart.
        v.push_back(Share("BSE", 990006, "ZQA", "Zqx Tools", "A"));
        // The Rix markets' lines carry the series apart from the board.
        v.push_back(Share("Vey", 990007, "ZQV", "Zqv One", "EQ", "NR"));
        v.push_back(Share("Vey", 990008, "ZQW", "Zqv Two", "EQ", "XX"));
        v.push_back(Share("Rix", 990009, "ZQR", "Zqr One", "EQ", "NR"));
        // One contract of each kind again, its contract text joined by "-" as the exchange
        // files write it.
        std::vector<gen::Instrument> dashed;
        for (const char* head : {"FUTSTK", "OPTIDX", "FUTCUR", "OPTCUR"}) {
            for (const gen::Instrument& i : v) {
                // Takes the first contract of the kind that is not a spread; the break below stops
                // at one copy per kind.
                if (i.contractName.rfind(head, 0) == 0 && i.spreadBuyToken == 0) {
                    gen::Instrument copy = i;
                    std::replace(copy.contractName.begin(), copy.contractName.end(), ' ', '-');
                    copy.token += 5000000;
                    // Collected apart, because adding to the vector being looped over could
                    // reallocate it and leave the loop's iterators dangling.
                    dashed.push_back(copy);
                    break;
                }
            }
        }
        // A spread contract named as the exchange names spreads, ending in "SPD".
        for (const gen::Instrument& i : v) {
            if (i.spreadBuyToken != 0 && i.segment == gen::Segment::NseFo) {
                gen::Instrument copy = i;
                std::replace(copy.contractName.begin(), copy.contractName.end(), ' ', '-');
                copy.contractName += "-SPD";
                copy.token += 6000000;
                dashed.push_back(copy);
                break;
            }
        }
        v.insert(v.end(), dashed.begin(), dashed.end());
        // Symbols run from ZZCAP1000 to ZZCAP2499, all of one length, and tokens from 980000 to
        // 981499, below the crafted 990001 and up. They give a search more than a thousand
        // matches.
        for (int i = 0; i < 1500; ++i) {
            v.push_back(Share("NSE", 980000 + i, "ZZCAP" + std::to_string(1000 + i), "Cap"));
        }
        gen::WriteMasterFiles(universe, dir.path().toStdString());
        const gen::MasterFileNames names = gen::MasterNames(refdatatest::kSessionDate);
        const auto path = [&](const std::string& name) {
            return dir.path() + "/" + QString::fromStdString(name);
        };
        using namespace mdlLineReader;
        ScripFilesRead(path(names.equity), QStringLiteral("EQ"));
        ScripFilesRead(path(names.fo), QStringLiteral("FO"));
        ScripFilesRead(path(names.currency), QStringLiteral("FC"));
        ScripFilesRead_Commodity(path(names.commodity), QStringLiteral("NC"));
        IPOFileRead(path(names.ipo));
        // Every issue is open for bidding here.
        auto open = std::make_shared<CIPOCollection>();
        // A new collection is filled from the master list and then put in place of the display
        // list as a whole.
        for (const auto& issue : *refdata::gIPOMasterList()) {
            open->Add(issue);
        }
        refdata::gIPODisplayList() = open;
    }
    refdatatest::FakeSettings settings;
    QTemporaryDir dir;
    gen::Universe universe;
};

inline Masters* gMasters = nullptr;

class SearchData : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        // GoogleTest runs this for each suite built on the fixture; the check keeps the costly
        // load to the first of them.
        if (gMasters == nullptr) {
            gMasters = new Masters;
        }
    }
};

inline QStringList Symbols(const instruments::SearchOutcome& o) {
    QStringList s;
    for (const auto& r : o.rows) {
        s << r[2];
    }
    return s;
}

// A derivative symbol of the masters with the product prefix, and its first letter.
inline QString FirstSymbol(const QString& product, bool options) {
    const refdata::MasterData& m = refdata::Master();
    QString found;
    // The visit goes through the whole table even after a match, so the emptiness test is what
    // keeps the first symbol. The "-" after the product requires the whole product word. With no
    // match the result stays empty.
    const auto look = [&](const auto& table, auto col) {
        table.ForEachFilled([&](int r) {
            const QString s = table.Text(r, col);
            if (found.isEmpty() && s.startsWith(product + "-")) {
                found = s;
            }
        });
    };
    if (options) {
        look(m.OptionMaster, refdata::OptionCol::Symbol);
    } else {
        look(m.DerivMaster, refdata::DerivCol::Symbol);
    }
    return found;
}

class RecordingFeed final : public watch::WatchFeed {
public:
    int32_t Pull(int32_t, pelk::records::PriceUpdateRec&, int32_t& status) override {
        status = -1;
        return 0;
    }
    void NameClient(int32_t) override {}
    void SeedCharts(const QString& keys) override { seeded << keys; }
    bool SeedAddedCharts(const QString& keys) override {
        seeded << keys;
        return true;
    }
    // The symbol list is copied into a QString, so it stays readable after the caller's record is
    // gone. Topics and lists grow together: equal indexes belong to one call.
    int32_t Snapshot(int32_t, const char* topic, void* data, int32_t) override {
        topics.push_back(topic);
        lists.push_back(
            QString::fromUtf16(static_cast<pelk::records::MWInfoRequestRec*>(data)->SymbolList));
        return 0;
    }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }
    int32_t MaxInstruments() override { return most; }
    int32_t MaxWatches() override { return 4; }
    QStringList seeded, lists;
    std::vector<std::string> topics;
    // Tests may change the capacity at any time, as it is read on each call.
    int32_t most = 5;
};

class SearchWindow : public SearchData {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        session::Session().ConfigFolder = dir.path() + "/";
        session::Session().Edition = 1;
        watch::InstallFeed(&feed);
        instruments::ResetSearchState();
    }
    // Windows go first, while the feed they may use is still installed. The feed is a member of
    // the test object, so its pointer must be withdrawn before that object dies.
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        frmMW::ResetForTests();
        watch::InstallFeed(nullptr);
    }
    frmInstrumentSelect& form() { return forms::FormRegistry::Get<frmInstrumentSelect>(); }
    // Types into the symbol box after choosing the market.
    void search(const QString& exchange, const QString& product, const QString& text) {
        frmInstrumentSelect& f = form();
        f.cmbExch().setText(exchange);
        f.cmbEq().setText(product);
        // Set last, so that the change of text is handled with the market and product already
        // chosen.
        f.edtsymb().setText(text);
    }
    void tick(int row) {
        form().grdInstrulist().setRow(row);
        form().ToggleCheck(static_cast<int16_t>(row), 7);
    }
    frmMW& watchWith(const QStringList& symbols) {
        // The counter gives each watch of a test its own name: W1, W2 and so on. EXPECT is used
        // because ASSERT cannot return from a function with a result.
        EXPECT_TRUE(frmMW::CheckMaximumWatches("W" + QString::number(++watches)));
        // The symbols travel between two empty entries: one symbol "A" becomes {"", "A", ""}.
        QStringList list = {""};
        list << symbols << "";
        frmMW::CallMyWatch(list);
        frmMW::PrepareGetsnapshot();
        return *frmMW::Window(frmMW::CurrentWatch());
    }
    QTemporaryDir dir;
    RecordingFeed feed;
    uitest::ScriptedPrompt prompt;
    int watches = 0;
};

}  // namespace searchtest
