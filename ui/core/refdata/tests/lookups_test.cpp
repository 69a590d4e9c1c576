// The lookups over the master tables: the generator's universe answers with its known values;
// small files pin the first-match, last-match and enable-flag rules.
#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <string>

#include "Fixtures.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/Report.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using namespace refdatatest;
using namespace mdlLineReader;
using namespace mdlGenericCodes;
using pelk::gen::Instrument;
using pelk::gen::Segment;
using refdata::DisplayNameSet;

// Builds the unique id that the lookups take: the product digit of the segment, a hyphen and the
// token. An NSE equity with token 5 becomes "2-5"; the Rix equities have the digit 2 as well, so
// the digit alone does not name the exchange.
QString Id(const Instrument& i) {
    return QStringLiteral("%1-%2").arg(pelk::gen::ProductIndexOf(i.segment)).arg(i.token);
}

// The form in which a symbol is shown with its series, such as "ABC (EQ)". The single blank before
// the bracket is part of it: CheckSymbolValidation refuses the text without it.
QString DisplayOf(const Instrument& i) {
    return Q(i.symbol) + QStringLiteral(" (") + Q(i.series) + QLatin1Char(')');
}

// Turns the generator's date into the form that GetExpiryDate answers with: 2024-01-25 becomes
// 25-Jan-2024. A text that is no date would give an empty string.
QString Expiry(const Instrument& i) {
    return QDate::fromString(Q(i.expiry), QStringLiteral("yyyy-MM-dd")).toString("dd-MMM-yyyy");
}

// Tells the segments whose instruments are known by a contract name from those known by a symbol;
// the tests use it to choose which of the two texts to expect.
bool IsDerivative(Segment s) {
    return s == Segment::NseFo || s == Segment::NseCurrency || s == Segment::McxCurrency ||
           s == Segment::NcdCommodity || s == Segment::McdCommodity;
}

class RefDataGenerated : public ::testing::Test {
protected:
    // The flags and display names are set and the generated files read again for each test, since
    // GoogleTest builds a new fixture each time. If one of the five reads does not return 0, the
    // fatal assertion keeps the test body from running on half-filled tables.
    void SetUp() override {
        settings.EnableAll();
        SetDisplayNames();
        generated = LoadGenerated(root.path() / "data");
        ASSERT_EQ(generated.results, (std::vector<int32_t>{0, 0, 0, 0, 0}));
    }
    // The first instrument of the segment that passes the test.
    template <typename Pred>
    const Instrument& First(Segment segment, Pred pred) const {
        // The result refers into generated.universe, so it stays valid as long as the fixture
        // lives and the list of instruments is not changed.
        for (const Instrument& i : generated.universe.instruments) {
            if (i.segment == segment && pred(i)) {
                return i;
            }
        }
        // GoogleTest reports the exception as a failure of the test, so a universe without the
        // wanted kind of instrument shows up here and not as a wrong lookup later.
        throw std::runtime_error("no such instrument");
    }
    // Accepts the first instrument of the segment, whatever its other fields.
    const Instrument& First(Segment segment) const {
        return First(segment, [](const Instrument&) { return true; });
    }

    pelk::testing::TempRoot root;
    // The lookups read their enable flags and the edition number from this object, so changing it
    // in the middle of a test takes effect at the next lookup.
    FakeSettings settings;
    Generated generated;
};

// Walks the whole universe and asks the unique-id lookups about each instrument. The expected text
// comes from the generator's record, with exceptions for issues, for Rix lines off the normal
// board and for currency options.
TEST_F(RefDataGenerated, EveryInstrumentIsFoundByItsUniqueId) {
    size_t checked = 0;
    for (const Instrument& i : generated.universe.instruments) {
        const QString id = Id(i);
        // These lines are expected to have no symbol, no exchange and no enabled segment, although
        // their series and rating are still found further down.
        const bool rixOtherBoard = i.segment == Segment::RixEquity && i.board != "NR";
        // An issue has no symbol in the tables, yet its segment counts as enabled while the IPO
        // flag is set. It leaves the loop here and is not counted in checked.
        if (i.segment == Segment::Ipo) {
            EXPECT_EQ(GetSymbolByUniqueID(id), "");
            EXPECT_TRUE(IsUniqueIDSegmentEnabled(id)) << id.toStdString();
            continue;
        }
        // A derivative is found under its contract name, anything else under its bare symbol
        // without the series.
        const QString symbol = IsDerivative(i.segment) ? Q(i.contractName) : Q(i.symbol);
        // A Rix line of another board than NR is in no equity table.
        EXPECT_EQ(GetSymbolByUniqueID(id), rixOtherBoard ? QString() : symbol) << id.toStdString();
        EXPECT_EQ(GetExchangeByUniqueID(id), rixOtherBoard ? QString() : Q(i.exchange));
        EXPECT_EQ(IsUniqueIDSegmentEnabled(id), !rixOtherBoard);
        if (IsDerivative(i.segment)) {
            // Currency options are futures-table rows, not asked for an "OPT" type.
            const bool currencyOption = i.contractName.starts_with("OPTCUR");
            EXPECT_EQ(GetExpiryDate(id, Q(i.contractName)), currencyOption ? QString() : Expiry(i))
                << id.toStdString();
        } else {
            // The unique-id rows keep every active equity line, the Rix spot lines too.
            EXPECT_EQ(GetSeriesByUniqueID(id), Q(i.series));
            // The generator derives the rating from the token, so it lies in 1..5 and can be
            // worked out again here: token 12 gives 12 % 5 + 1 = 3.
            EXPECT_EQ(GetScripRating(id), QString::number(i.token % 5 + 1));
        }
        ++checked;
    }
    // Guards against a loop that passes because it had nothing to check.
    EXPECT_GT(checked, 1900u);
}

// A session that names the NSE currency market otherwise ("CDS") still finds its contracts'
// ticks and lots: a tick of 0 refuses every price tested against it.
TEST_F(RefDataGenerated, TheNseMarketsAreFoundUnderTheSessionsOwnName) {
    // n is the shared set itself and kept is a copy of it. The checks up to the restoring line are
    // non-fatal, so a failure among them still lets the old names come back for the next test.
    DisplayNameSet& n = refdata::MarketDisplayNames();
    const DisplayNameSet kept = n;
    n.NseCurrency = QStringLiteral("CDS");
    size_t checked = 0;
    for (const Instrument& i : generated.universe.instruments) {
        // Takes the futures alone, as the lookups below are asked with the futures kind "FX".
        if (i.segment == Segment::NseCurrency && i.contractName.starts_with("FUTCUR")) {
            // The generator holds ticks in ten-thousandths: a stored 25 is a tick of 0.0025, and
            // 500 is 0.05.
            EXPECT_DOUBLE_EQ(GetTickSize(Q(i.contractName), "CDS", "FX"), i.tickSize1e4 / 10000.0)
                << i.contractName;
            EXPECT_EQ(GetLotSize(Q(i.contractName), "CDS", "FX"), i.lotSize);
            ++checked;
        }
    }
    n = kept;
    // Without this the test would also pass if the universe had no NSE currency future.
    EXPECT_GT(checked, 0u);
}

// Compares lot, tick and master row with the generator's record, first for the contracts in a loop
// and then for chosen equities. A result of 0 for a lot or tick means not found, and -1 does so
// for a row.
TEST_F(RefDataGenerated, LotsTicksAndRowsOfContracts) {
    const DisplayNameSet& n = refdata::MarketDisplayNames();
    for (const Instrument& i : generated.universe.instruments) {
        const QString c = Q(i.contractName);
        switch (i.segment) {
            case Segment::NseFo: {
                // The class decides which kind the lookup is asked for: a class that begins with O
                // is an option, "OP", and the rest are futures, "FX". The tick lookup below gets
                // "op" and " fx " on purpose, as it ignores case and outer blanks.
                const bool option = i.instrumentClass.starts_with("O");
                EXPECT_EQ(GetLotSize(c, n.NseFo, option ? "OP" : "FX"), i.lotSize)
                    << i.contractName;
                // The contract's own tick, which the order windows test prices against.
                EXPECT_DOUBLE_EQ(GetTickSize(c, n.NseFo, option ? "op" : " fx "),
                                 i.tickSize1e4 / 10000.0)
                    << i.contractName;
                if (!option) {
                    // The middle argument chooses the table: 1 gives a row of DerivMaster, 0 a row
                    // of CommodityMaster, and 2 finds nothing and gives -1. The row is good for
                    // that one table alone.
                    const int row = GetContractIndex(c, 1, "NSE");
                    // Fatal, because a row of -1 would be passed to Get on the next line.
                    ASSERT_GE(row, 0);
                    EXPECT_EQ(DerivMaster().Get(row, refdata::DerivCol::Symbol), c);
                }
                break;
            }
            case Segment::NseCurrency:
            case Segment::McxCurrency: {
                // The two currency segments share this branch and the same types; the display name
                // is what leads the lookup to the right market's rows.
                const QString place = i.segment == Segment::McxCurrency ? n.Mcx : n.NseCurrency;
                const bool option = i.contractName.starts_with("OPTCUR");
                EXPECT_EQ(GetLotSize(c, place, option ? "OP" : "FX"), i.lotSize) << i.contractName;
                // Options too, which the currency master holds with the futures.
                EXPECT_DOUBLE_EQ(GetTickSize(c, place, option ? "OP" : "FX"),
                                 i.tickSize1e4 / 10000.0)
                    << i.contractName;
                break;
            }
            case Segment::NcdCommodity:
            case Segment::McdCommodity: {
                const bool ncd = i.segment == Segment::NcdCommodity;
                EXPECT_EQ(GetLotSize(c, ncd ? n.Ncd : n.Mcd, "FX"), i.lotSize);
                EXPECT_DOUBLE_EQ(GetTickSize(c, ncd ? n.Ncd : n.Mcd, "FX"),
                                 i.tickSize1e4 / 10000.0);
                // One extra letter is enough to miss: contract names are matched whole, not by
                // their beginning.
                EXPECT_EQ(GetTickSize(c + "X", ncd ? n.Ncd : n.Mcd, "FX"), 0.0);
                const int row = GetCommodityIndex(c, Q(i.exchange));
                ASSERT_GE(row, 0);
                EXPECT_EQ(CommodityMaster().Get(row, refdata::CommodityCol::UniqueId), Id(i));
                // Both lookups must agree on the row, as callers may use either one to reach the
                // same commodity line.
                EXPECT_EQ(GetContractIndex(c, 0, Q(i.exchange)), row);
                break;
            }
            default:
                break;
        }
    }
    const Instrument& nse = First(Segment::NseEquity);
    // NSE equities trade in lots of 1; an unknown symbol gives 0 below, so the two cases stay
    // apart.
    EXPECT_EQ(GetLotSize(Q(nse.symbol), n.NseEquity, "EQUITY"), 1);
    EXPECT_DOUBLE_EQ(GetTickSize(Q(nse.symbol), n.NseEquity, "EQUITY"), nse.tickSize1e4 / 10000.0);
    const Instrument& bse = First(Segment::BseEquity);
    EXPECT_DOUBLE_EQ(GetTickSize(Q(bse.symbol), n.BseEquity, "EQUITY"), bse.tickSize1e4 / 10000.0);
    EXPECT_EQ(GetLotSize("NOSUCH", n.NseEquity, "EQUITY"), 0);
    EXPECT_EQ(GetContractIndex(Q(First(Segment::NseFo).contractName), 2, "NSE"), -1);
    // A Rix equity: its own lot and tick; with a board code no row of the symbol carries, 0.
    const Instrument& rix =
        First(Segment::RixEquity, [](const Instrument& i) { return i.board == "NR"; });
    EXPECT_EQ(GetLotSize(Q(rix.symbol), n.RixFirst, "EQUITY"), rix.lotSize);
    // Naming the board "NR" finds the same row as leaving it out. "SP", which no row of this
    // symbol carries, gives 0 and does not fall back to the normal board.
    EXPECT_EQ(GetLotSize(Q(rix.symbol), n.RixFirst, "EQUITY", "NR"), rix.lotSize);
    EXPECT_EQ(GetLotSize(Q(rix.symbol), n.RixFirst, "EQUITY", "SP"), 0);
    EXPECT_DOUBLE_EQ(GetTickSize(Q(rix.symbol), n.RixFirst, "EQUITY"), 0.05);
    // Edition 4 shows Rix equities with their series, and the lookups compare that form.
    settings.company = 4;
    // The bare symbol, which was found a few lines above, now gives 0. Code for edition 4 must
    // pass the symbol as shown, "SYMBOL (SERIES)", unless it also names the board for the tick.
    EXPECT_EQ(GetLotSize(Q(rix.symbol), n.RixFirst, "EQUITY"), 0);
    EXPECT_EQ(GetLotSize(DisplayOf(rix), n.RixFirst, "EQUITY"), rix.lotSize);
    EXPECT_DOUBLE_EQ(GetTickSize(DisplayOf(rix), n.RixFirst, "EQUITY"), 0.05);
    EXPECT_EQ(GetTickSize(Q(rix.symbol), n.RixFirst, "EQUITY"), 0.0);
    // With its board named, the tick is that board's, and the bare symbol finds it too.
    EXPECT_DOUBLE_EQ(GetTickSize(Q(rix.symbol), n.RixFirst, "EQUITY", "NR"), 0.05);
    // A board that doesn't exist gives 0 even though the symbol does; a named board is a
    // condition, not a hint.
    EXPECT_EQ(GetTickSize(Q(rix.symbol), n.RixFirst, "EQUITY", "XX"), 0.0);
    EXPECT_EQ(GetTickSize("NOSUCH", n.RixFirst, "EQUITY", "NR"), 0.0);
    const Instrument& odd =
        First(Segment::VeyEquity, [](const Instrument& i) { return i.board == "OD"; });
    // Takes the normal-board line of the same symbol, so that the two rows can be told apart by
    // their board and a lookup that ignored it would be caught.
    const Instrument& normal = First(Segment::VeyEquity, [&](const Instrument& i) {
        return i.board == "NR" && i.symbol == odd.symbol;
    });
    // If the two ticks were equal, the loop below would pass whichever row had answered.
    ASSERT_NE(odd.tickSize1e4, normal.tickSize1e4);
    for (const Instrument* i : {&odd, &normal}) {
        const QString board = Q(i->board);
        EXPECT_DOUBLE_EQ(GetTickSize(Q(i->symbol), n.RixSecond, "EQUITY", board),
                         i->tickSize1e4 / 10000.0)
            << i->board;
        // With the board named, the symbol with its series is accepted just like the bare symbol
        // above.
        EXPECT_DOUBLE_EQ(GetTickSize(DisplayOf(*i), n.RixSecond, "EQUITY", board),
                         i->tickSize1e4 / 10000.0)
            << i->board;
    }
}

// A spread is a contract that names two others by token. GetSpreadContract turns its name into the
// two tokens, and GetSpreadSymbol turns the tokens into the names of the legs, so the output of
// one is the input of the other.
TEST_F(RefDataGenerated, SpreadContractsAndTheirLegs) {
    size_t spreads = 0;
    for (const Instrument& i : generated.universe.instruments) {
        // A buy token of 0 marks an instrument that is not a spread.
        if (i.spreadBuyToken == 0) {
            continue;
        }
        // The buy leg comes first and each token is followed by a bar, the last one too: tokens 11
        // and 12 give "11|12|".
        const QString legs = QStringLiteral("%1|%2|").arg(i.spreadBuyToken).arg(i.spreadSellToken);
        EXPECT_EQ(GetSpreadContract(Q(i.contractName)), legs);
        // Finds the legs in the generator's list by token, independently of the tables under test.
        const auto near = std::find_if(
            generated.universe.instruments.begin(), generated.universe.instruments.end(),
            [&](const Instrument& f) { return f.token == i.spreadBuyToken; });
        const auto far = std::find_if(
            generated.universe.instruments.begin(), generated.universe.instruments.end(),
            [&](const Instrument& f) { return f.token == i.spreadSellToken; });
        // The order of the legs and the closing bar are kept when tokens become names.
        EXPECT_EQ(GetSpreadSymbol(legs), Q(near->contractName) + '|' + Q(far->contractName) + '|');
        ++spreads;
    }
    EXPECT_GT(spreads, 0u);
    // A future without legs gives the tokens 0 and 0; they name no contract.
    const Instrument& future = First(Segment::NseFo, [](const Instrument& i) {
        return i.instrumentClass == "FX" && i.spreadBuyToken == 0;
    });
    // The answer for a plain future is "0|0|", not an empty text, so code that asks whether a
    // contract is a spread has to look at the tokens. An option name gives an empty text.
    EXPECT_EQ(GetSpreadContract(Q(future.contractName)), "0|0|");
    EXPECT_EQ(GetSpreadSymbol("0|0|"), "||");
    EXPECT_EQ(GetSpreadContract("OPTIDX X"), "");
    settings.Only({Market::NseEquity});
    // With the F&O market switched off the same future gives an empty text, so that answer can
    // also mean that the market is not enabled.
    EXPECT_EQ(GetSpreadContract(Q(future.contractName)), "");
}

// Follows the equities through the lookups by symbol, symbol code and exchange. The point to watch
// is how strict each one is about case, blanks, series and board, as they differ from one another.
TEST_F(RefDataGenerated, EquitiesBySymbolSymbolCodeAndExchange) {
    const DisplayNameSet& n = refdata::MarketDisplayNames();
    const Instrument& nse = First(Segment::NseEquity);
    const QString symbol = Q(nse.symbol);
    EXPECT_EQ(GetUniqueIDByExchange(symbol, "NSE", "ES", "EQ"), Id(nse));
    // The symbol and the exchange are compared without case here, while the series on NSE must be
    // given exactly, as the next line shows.
    EXPECT_EQ(GetInstrumentUniqueID(symbol.toLower(), "nse", "ES", "EQ", ""), Id(nse));
    EXPECT_EQ(GetInstrumentUniqueID(symbol, "NSE", "ES", "eq", ""), "");  // the series as passed
    EXPECT_EQ(GetEquityUniqueID(symbol.toLower(), "nse", "ES"), Id(nse));
    // In GetEquityUniqueID the symbol and exchange may be in lower case, but the instrument code
    // may not.
    EXPECT_EQ(GetEquityUniqueID(symbol, "NSE", "es"), "");
    EXPECT_EQ(GetSecurityName(symbol, "NSE", ""), Q(nse.securityName));
    EXPECT_EQ(GetSymbolCode(symbol), Q(nse.tradingCode));
    // Goes back from the symbol code to the shown name, and sets the NSE match flag as a side
    // effect because the code was found on NSE.
    EXPECT_EQ(GetScripDisplayName(Q(nse.tradingCode)), symbol + " (EQ)");
    EXPECT_TRUE(NseMatchFlag());
    EXPECT_EQ(GetInstrumentCode(Q(nse.tradingCode)), "ES");
    // The check drops blanks at both ends and compares the rest exactly: the inner blank, the case
    // and the series all have to be right.
    EXPECT_TRUE(CheckSymbolValidation(symbol + " (EQ)", n.NseEquity, "EQUITY"));
    EXPECT_TRUE(CheckSymbolValidation("  " + symbol + " (EQ) ", n.NseEquity, "EQUITY"));
    EXPECT_FALSE(CheckSymbolValidation(symbol + "(EQ)", n.NseEquity, "EQUITY"));
    EXPECT_FALSE(CheckSymbolValidation(symbol.toLower() + " (EQ)", n.NseEquity, "EQUITY"));
    EXPECT_FALSE(CheckSymbolValidation(symbol, n.NseEquity, "EQUITY"));

    // A company listed on BSE only: its display name without the NSE flag.
    const Instrument& bseOnly = First(Segment::BseEquity, [&](const Instrument& b) {
        // Rejects a BSE line whose symbol is also listed on NSE; for such a company
        // GetScripDisplayName could answer with the NSE line and set the flag.
        for (const Instrument& i : generated.universe.instruments) {
            if (i.segment == Segment::NseEquity && i.symbol == b.symbol) {
                return false;
            }
        }
        return true;
    });
    EXPECT_EQ(GetScripDisplayName(Q(bseOnly.tradingCode)), DisplayOf(bseOnly));
    // The flag was true from the lookup before, so this shows that a lookup which ends on BSE
    // clears it. It describes the latest call and has to be read before the next one.
    EXPECT_FALSE(NseMatchFlag());
    EXPECT_EQ(GetUniqueIDByExchange(Q(bseOnly.symbol), "BSE", "ES", Q(bseOnly.series)),
              Id(bseOnly));

    // The Rix markets: board, sector, market P/E, the symbol-code lookups.
    const Instrument& rix =
        First(Segment::RixEquity, [](const Instrument& i) { return i.board == "NR"; });
    const Instrument& spot =
        First(Segment::RixEquity, [](const Instrument& i) { return i.board == "SP"; });
    const Instrument& vey = First(Segment::VeyEquity);
    // The id must belong to the market that is named: the first Rix market's id has the board "NR"
    // there and none under the second. NSE lines have no board to give.
    EXPECT_EQ(GetBoardByUniqueID(Id(rix), n.RixFirst), "NR");
    EXPECT_EQ(GetBoardByUniqueID(Id(rix), n.RixSecond), "");
    EXPECT_EQ(GetBoardByUniqueID(Id(vey), n.RixSecond), "NR");
    EXPECT_EQ(GetBoardByUniqueID(Id(nse), n.NseEquity), "");
    EXPECT_EQ(GetRixBoardByUniqueID(Id(rix)), "NR");
    // The generator derives the sector from the token: token 85 gives 85 % 40 + 1 = 6. The symbol
    // is found in lower case too.
    EXPECT_EQ(GetRixSectorID(Q(rix.symbol).toLower()), QString::number(rix.token % 40 + 1));
    // The market P/E comes from the second Rix market's line; an id of the first gives an empty
    // text.
    EXPECT_EQ(GetRixMarketPE(Id(vey)), "18.5");
    EXPECT_EQ(GetRixMarketPE(Id(rix)), "");
    // The face value of the master line, on every equity market; none for an unknown id.
    for (const Instrument* i : {&nse, &bseOnly, &rix, &vey}) {
        EXPECT_EQ(GetFaceValueByUniqueID(Id(*i)), "10") << i->symbol;
    }
    // No line has this token, so the answer is empty and not a default value.
    EXPECT_EQ(GetFaceValueByUniqueID("2-999999999"), "");
    EXPECT_EQ(GetRixBoard(Id(rix)), "NR");
    EXPECT_EQ(GetRixBoard(Id(spot)), "SP");
    // An unknown id gives "SP" as well, so that answer does not prove that the instrument exists
    // or is on the spot board.
    EXPECT_EQ(GetRixBoard("2-999999999"), "SP");
    // By symbol code: a code no normal-board row holds, or no row at all, is "SP"; the NSE
    // match flag the statement window reads is cleared.
    EXPECT_EQ(GetScripDisplayName(Q(nse.tradingCode)), symbol + " (EQ)");
    // The flag has to be true before the next call, or finding it false afterwards would show
    // nothing.
    ASSERT_TRUE(NseMatchFlag());
    EXPECT_EQ(GetRixBoardOfSymbolCode(Q(rix.tradingCode)), "NR");
    EXPECT_FALSE(NseMatchFlag());
    EXPECT_EQ(GetRixBoardOfSymbolCode(Q(spot.tradingCode)), "SP");
    EXPECT_EQ(GetRixBoardOfSymbolCode("NOSUCH"), "SP");
    // The order symbol by unique symbol: the second Rix market's row with its group.
    EXPECT_EQ(GetDisplaySymbol(Id(vey)), Q(vey.symbol) + " (" + Q(vey.series) + ")");
    EXPECT_EQ(GetDisplaySymbol("2-999999999"), "");
    QString code = Q(rix.tradingCode) + "/X/Y";
    // GetUniqueIDBySymbol changes its argument: it cuts the text at the first slash, so "CODE/X/Y"
    // is left as "CODE". This is why the code is held in a variable, and a caller that still needs
    // the full text must keep a copy.
    EXPECT_EQ(GetUniqueIDBySymbol(code, -1), Id(rix));
    EXPECT_EQ(code, Q(rix.tradingCode));
    EXPECT_EQ(GetUniqueIDByExchange(Q(rix.symbol), "Rix", "ES", ""), Id(rix));
    // On Rix the series is compared without case and outer blanks, unlike on NSE above. The board
    // argument can hold several codes in a row: "NRSP" takes in the "NR" line, while "SP" alone
    // leaves it out.
    EXPECT_EQ(GetInstrumentUniqueID(Q(rix.symbol), "RIX", "ES", " eq ", "NRSP"), Id(rix));
    EXPECT_EQ(GetInstrumentUniqueID(Q(rix.symbol), "Rix", "ES", "", "SP"), "");
    // This lookup ignores case in the symbol, exchange, series and board alike.
    EXPECT_EQ(GetRixUniqueSymbol(Q(rix.symbol).toLower(), "rix", "", "eq", "nr"), Id(rix));
    EXPECT_EQ(GetSecurityName(Q(rix.symbol), "Rix", "Normal"), Q(rix.securityName));
    // The board may be given by its code or by its name, "NR" or "Normal". The symbol has no spot
    // line, so "Spot" finds nothing.
    EXPECT_EQ(GetSecurityName(Q(rix.symbol), "Rix", "NR"), Q(rix.securityName));
    EXPECT_EQ(GetSecurityName(Q(rix.symbol), "Rix", "Spot"), "");
    // First Rix market: the bare symbol; second: with its series.
    EXPECT_TRUE(CheckSymbolValidation(Q(rix.symbol), n.RixFirst, "EQUITY"));
    // The two Rix markets want opposite forms, so a text that is valid on one is refused on the
    // other. Changing the market in a window means building the symbol text again.
    EXPECT_FALSE(CheckSymbolValidation(DisplayOf(rix), n.RixFirst, "EQUITY"));
    EXPECT_TRUE(CheckSymbolValidation(DisplayOf(vey), n.RixSecond, "EQUITY"));
    EXPECT_FALSE(CheckSymbolValidation(Q(vey.symbol), n.RixSecond, "EQUITY"));
}

// Finds contracts by name. Futures, options, currency options and commodities each go through
// their own rules for case, kind and exchange.
TEST_F(RefDataGenerated, ContractsByNameAndExchange) {
    const DisplayNameSet& n = refdata::MarketDisplayNames();
    const Instrument& future =
        First(Segment::NseFo, [](const Instrument& i) { return i.instrumentClass == "FX"; });
    const Instrument& option =
        First(Segment::NseFo, [](const Instrument& i) { return i.instrumentClass == "OP"; });
    const Instrument& mcxOption = First(Segment::McxCurrency, [](const Instrument& i) {
        return i.contractName.starts_with("OPTCUR");
    });
    const Instrument& gold = First(Segment::McdCommodity);
    const QString f = Q(future.contractName);
    // GetUniqueIDByExchange ignores case and outer blanks in the contract name and case in the
    // exchange.
    EXPECT_EQ(GetUniqueIDByExchange(" " + f.toLower() + " ", "nse", "FX", ""), Id(future));
    EXPECT_EQ(GetInstrumentUniqueID(Q(option.contractName), "NSE", "OP", "", ""), Id(option));
    // A currency option is asked for with the code "OCE", not with the "OP" of the F&O options;
    // the exchange must fit too, as the query under BSE finds nothing.
    EXPECT_EQ(GetInstrumentUniqueID(Q(mcxOption.contractName), "MCX", "OCE", "", ""),
              Id(mcxOption));
    EXPECT_EQ(GetInstrumentUniqueID(Q(mcxOption.contractName), "BSE", "OCE", "", ""), "");
    EXPECT_EQ(GetInstrumentUniqueID(Q(gold.contractName), "MCD", "FX", "", ""), Id(gold));
    // Commodity names are compared with their case here, so the lower-case form of a contract that
    // was just found gives an empty id.
    EXPECT_EQ(GetInstrumentUniqueID(Q(gold.contractName).toLower(), "MCD", "FX", "", ""), "");
    EXPECT_EQ(GetInstrumentUniqueID("XYZ", "NSE", "FX", "", ""), "");
    // Only the tables of the first enabled equity market are asked.
    EXPECT_EQ(GetInstrumentCode(f), "");
    // With all markets enabled a commodity still gets its code, although the F&O future above does
    // not.
    EXPECT_EQ(GetInstrumentCode(Q(gold.contractName)), "FX");
    settings.Only({Market::NseFo});
    // The same future is found once F&O is the one market enabled. The answer thus depends on the
    // flags as much as on the name, and an option gives an empty text either way.
    EXPECT_EQ(GetInstrumentCode(f), "FX");
    EXPECT_EQ(GetInstrumentCode(Q(option.contractName)), "");
    // With F&O alone enabled the answer is 5, the digit of that segment, even for a text that
    // names no instrument.
    EXPECT_EQ(GetInstrumentTypeNo("anything"), 5);
    // Brings all markets back before the validation checks, which would otherwise run with F&O
    // alone enabled.
    settings.EnableAll();
    EXPECT_TRUE(CheckSymbolValidation(f, n.NseFo, "FUTIDX"));
    EXPECT_TRUE(CheckSymbolValidation(Q(option.contractName), n.NseFo, "OPTSTK"));
    // The options check does look at the exchange: an F&O option is refused under the currency
    // segment's name.
    EXPECT_FALSE(CheckSymbolValidation(Q(option.contractName), n.NseCurrency, "OPTIDX"));
    // Under the one NSE entry of the exchange lists, named after NSE equity.
    EXPECT_TRUE(CheckSymbolValidation(f, n.NseEquity, "FUTIDX"));
    EXPECT_TRUE(CheckSymbolValidation(Q(option.contractName), n.NseEquity, "OPTSTK"));
    // The futures checks do not look at the exchange.
    EXPECT_TRUE(CheckSymbolValidation(Q(mcxOption.contractName), n.NseFo, "FUTCUR"));
    EXPECT_TRUE(CheckSymbolValidation(Q(gold.contractName), n.Mcd, "FUTCOM"));
    // The commodity check also looks at the exchange, in contrast to the futures check just above.
    EXPECT_FALSE(CheckSymbolValidation(Q(gold.contractName), n.NseFo, "FUTCOM"));
    EXPECT_FALSE(CheckSymbolValidation("", n.NseFo, "FUTIDX"));
}

// Narrows the enabled markets step by step and asks for the same ids again. Not every lookup obeys
// the flags, and the differences are pinned here because callers see an empty text without being
// told why.
TEST_F(RefDataGenerated, EnableFlagsChooseTheTablesAsked) {
    const Instrument& future =
        First(Segment::NseFo, [](const Instrument& i) { return i.instrumentClass == "FX"; });
    const Instrument& currency = First(Segment::NseCurrency);
    const Instrument& mcx = First(Segment::McxCurrency);
    const Instrument& nse = First(Segment::NseEquity);
    const Instrument& issue = First(Segment::Ipo);
    // Only replaces the whole set of enabled markets; it does not add to what was set before.
    settings.Only({Market::NseEquity});
    EXPECT_EQ(GetSymbolByUniqueID(Id(future)), "");
    EXPECT_FALSE(IsUniqueIDSegmentEnabled(Id(future)));
    EXPECT_FALSE(IsUniqueIDSegmentEnabled(Id(currency)));
    EXPECT_FALSE(IsUniqueIDSegmentEnabled(Id(issue)));  // IPO not enabled
    // Currency ids are looked up whatever the flags.
    EXPECT_EQ(GetSymbolByUniqueID(Id(currency)), Q(currency.contractName));
    EXPECT_EQ(GetSymbolByUniqueID(Id(mcx)), Q(mcx.contractName));
    // The exchange of a future is answered although its market is off, while the symbol of the
    // same id is not.
    EXPECT_EQ(GetExchangeByUniqueID(Id(future)), "NSE");
    settings.Only({Market::RixFirst});
    // The rating of a line whose market is off is "99", the same as for an id that does not exist.
    EXPECT_EQ(GetScripRating(Id(nse)), "99");
    EXPECT_EQ(GetSymbolByUniqueID(Id(nse)), "");
    settings.Only({Market::NseFo});
    // With F&O alone enabled the equity lookups find nothing, and neither does
    // GetExchangeByUniqueID, which did answer for a future with its market off.
    EXPECT_EQ(GetSeriesByUniqueID(Id(nse)), "");
    EXPECT_EQ(GetSymbolCode(Q(nse.symbol)), "");
    EXPECT_EQ(GetExchangeByUniqueID(Id(nse)), "");
    settings.Only({Market::Ipo});
    EXPECT_TRUE(IsUniqueIDSegmentEnabled(Id(issue)));
}

// The small tables of the rules below, written by hand.
class RefDataRules : public ::testing::Test {
protected:
    // The master tables are reached through global functions and outlast a single test. The
    // counters are reset so that rows from an earlier test can't win a first or last match in this
    // one.
    void SetUp() override {
        settings.EnableAll();
        SetDisplayNames();
        ResetMasterCounters();
    }
    // Puts a header line in front of the rows and gives the path of the file, so the texts in the
    // tests hold data rows alone and the first of them is not taken for the header.
    QString Write(const std::string& name, const std::string& text) {
        return WriteFile(root.path() / "data", name, "HEADER|0|0|0|0|0|0|0|0|0|0|0\n" + text);
    }
    pelk::testing::TempRoot root;
    FakeSettings settings;
};

// Writes one equity line. The symbol code is made from the token, so token 8 has the code "C8";
// series EQ and tick 0.05 are fixed. A Rix line needs its board passed, as the default "N" is not
// the normal board "NR".
std::string Eq(const std::string& exchange, const std::string& token, const std::string& symbol,
               const std::string& rating, const std::string& board = "N") {
    return exchange + "|N|" + token + "|" + symbol + "|C" + token + "|EQ|1|1|0|A|N|" + rating +
           "|N|10|0.05|" + board + "|1|1|1\n";
}
// Writes one futures line with class FX and expiry 2024-01-25. Lines made here differ in exchange,
// token, contract and lot alone, so their ticks are equal.
std::string Fut(const std::string& exchange, const std::string& token, const std::string& contract,
                const std::string& lot) {
    return exchange + "|N|" + token + "|" + contract + "|X|U|" + lot +
           "|0|FX|STF|0|2024-01-25|0|A|1|1|1|1|R|0|0\n";
}
// Writes one option line for NSE with class OP, which sends it to the options rows. Currency
// options are written with Fut instead, because they are kept with the futures.
std::string Opt(const std::string& token, const std::string& contract, const std::string& lot) {
    return "NSE|N|" + token + "|" + contract + "|X|U|" + lot +
           "|0|OP|STO|0|2024-01-25|0|A|1|1|1|1|R|0|0\n";
}

TEST_F(RefDataRules, FirstAndLastMatchRules) {
    // The same token on NSE and on the first Rix market: the later scan (Rix) wins.
    ASSERT_EQ(ScripFilesRead(
                  Write("eq.dat", Eq("NSE", "5", "DUP", "7") + Eq("Rix", "5", "RIXDUP", "0", "NR") +
                                      Eq("NSE", "6", "ZERO", "0") + Eq("NSE", "7", "ELEVEN", "11") +
                                      Eq("BSE", "8", "DUP", "7") + Eq("BSE", "9", "ODD", "7x")),
                  "EQ"),
              0);
    // Two lines have the id "2-5", as NSE and Rix equities share the digit 2; the exchange on the
    // next line must come from the same row as the symbol.
    EXPECT_EQ(GetSymbolByUniqueID("2-5"), "RIXDUP");
    EXPECT_EQ(GetExchangeByUniqueID("2-5"), "Rix");
    // Both Rix markets are switched off, so that the later scan no longer overrides the NSE line.
    settings.enabled.erase(Market::RixFirst);
    settings.enabled.erase(Market::RixSecond);
    EXPECT_EQ(GetSymbolByUniqueID("2-5"), "DUP");
    // The last unique-id row of a symbol gives its symbol code.
    EXPECT_EQ(GetSymbolCode("DUP"), "C8");
    // Ratings: within 1..10 the text, else "0", an unknown id "99".
    EXPECT_EQ(GetScripRating("2-5"), "7");
    // The rating in the file is itself "0", below the range; the next id has 11, just above it,
    // and gets the same answer.
    EXPECT_EQ(GetScripRating("2-6"), "0");
    EXPECT_EQ(GetScripRating("2-7"), "0");
    EXPECT_EQ(GetScripRating("2-404"), "99");
    {
        // A rating that is not wholly a number shows its error and gives "99".
        pelk::testing::RecordingMessageBoxHook boxes;
        // The text "7x" begins with a digit but is not a number as a whole, so it ends in the
        // error path and not in the "0" for values out of range.
        EXPECT_EQ(GetScripRating("2-9"), "99");
        // Fatal, because the next line reads the first recorded box.
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "Type mismatch");
    }

    // Futures: the lot of the first row, options: of the last; NSE and MCX currency by digit.
    ASSERT_EQ(ScripFilesRead(
                  Write("fo.dat", Fut("NSE", "100", "FUTSTK A", "10") +
                                      Fut("NSE", "101", "FUTSTK A", "20") +
                                      Opt("102", "OPTSTK A", "30") + Opt("103", "OPTSTK A", "40")),
                  "FO"),
              0);
    // Two lines have the same contract name but different exchanges and lots, 1 on NSE and 5 on
    // MCX, so a lookup that ignored the market would give the wrong lot. The third line is an
    // option written as a futures line.
    ASSERT_EQ(ScripFilesRead(Write("fc.dat", Fut("NSE", "200", "FUTCUR USD", "1") +
                                                 Fut("MCX", "201", "FUTCUR USD", "5") +
                                                 Fut("NSE", "202", "OPTCUR USD CE", "7")),
                             "FC"),
              0);
    const DisplayNameSet& n = refdata::MarketDisplayNames();
    // Tokens 100 and 101 have the same contract name with the lots 10 and 20, and the first
    // counts.
    EXPECT_EQ(GetLotSize("FUTSTK A", n.NseFo, "FX"), 10);
    // Tokens 102 and 103 share a name with the lots 30 and 40, and here the last counts.
    // Duplicates in a file therefore have the opposite effect on futures and on options.
    EXPECT_EQ(GetLotSize("OPTSTK A", n.NseFo, "OP"), 40);
    EXPECT_EQ(GetLotSize("OPTSTK A", n.Mcx, "OP"), 0);
    EXPECT_EQ(GetLotSize("FUTCUR USD", n.NseCurrency, "FX"), 1);
    EXPECT_EQ(GetLotSize("FUTCUR USD", n.Mcx, "FX"), 5);
    // BSE has no currency rows, so the name is not found there, although both other markets have
    // it.
    EXPECT_EQ(GetLotSize("FUTCUR USD", n.BseEquity, "FX"), 0);
    // An OPTCUR contract is a row of the futures table: its lot and its tick come from there.
    EXPECT_EQ(GetLotSize("OPTCUR USD CE", n.NseCurrency, "OP"), 7);
    EXPECT_GT(GetTickSize("OPTCUR USD CE", n.NseCurrency, "OP"), 0.0);
    // Both lines come from Fut with the same tick field, so equal results show that the option's
    // tick was read from the same kind of row.
    EXPECT_EQ(GetTickSize("OPTCUR USD CE", n.NseCurrency, "OP"),
              GetTickSize("FUTCUR USD", n.NseCurrency, "FX"));
    EXPECT_EQ(GetTickSize("OPTCUR USD CE", n.Mcx, "OP"), 0.0);  // the NSE line only
    // The digit 5 in the id leads to the F&O tables, and the beginning of the second argument
    // decides between futures and options. It must be in upper case: "futstk" gives an empty text
    // for the same id.
    EXPECT_EQ(GetExpiryDate("5-100", "FUTSTK"), "25-Jan-2024");
    EXPECT_EQ(GetExpiryDate("5-102", "OPTSTK"), "25-Jan-2024");
    EXPECT_EQ(GetExpiryDate("5-100", "futstk"), "");
    EXPECT_EQ(GetExpiryDate("5-404", "FUTSTK"), "");

    // Commodities: each market's own rows.
    ASSERT_EQ(ScripFilesRead_Commodity(
                  Write("co.dat",
                        "NCD|G|5001|FUTCOM G|FUTCOM|G|3|0|FX|CFT|0|2024-01-19|0|A|1|1|1|1|"
                        "KG|KG|0|0|0|0|1|1\n"),
                  "NC"),
              0);
    // The commodity check drops outer blanks and then asks the named market's rows; the same
    // contract under the other commodity market is refused.
    EXPECT_TRUE(CheckSymbolValidation(" FUTCOM G ", n.Ncd, "FUTCOM"));
    EXPECT_FALSE(CheckSymbolValidation("FUTCOM G", n.Mcd, "FUTCOM"));
    EXPECT_EQ(GetLotSize("FUTCOM G", n.Ncd, "FX"), 3);
    EXPECT_EQ(GetLotSize("FUTCOM G", n.Mcd, "FX"), 0);
    // The id starts with 0, the digit of NCD commodities, which is a real segment here and not a
    // sign of failure.
    EXPECT_EQ(GetExpiryDate("0-5001", "FUTCOM"), "19-Jan-2024");
}

TEST_F(RefDataRules, InvestorLookupsAndTheClientCodeFlag) {
    ASSERT_EQ(MasterInvestorFileRead(Write("inv.dat",
                                           "I1|FILE ONE|x|Y|B4|N5|F6|C7|M8|x|x|D11|M12\n"
                                           "I2|FILE TWO|x|N|B4||F6|C7|M8|x|x|D11|M12\n")),
              0);
    // Adds a second row for I1 with an empty code, after the file's row. The lookups below give
    // different answers depending on which of the two rows they take.
    AppendInvestorRow("I1", "RESPONSE ONE", "N", "Q", refdata::InvestorCol::UccCode5, "");
    AppendInvestorRow("I3", "RESPONSE THREE", "N", "Q");
    const DisplayNameSet& n = refdata::MarketDisplayNames();
    // A file row and a later response row: first match for the name with code, last for the
    // name and flag.
    EXPECT_EQ(GetUniqueNameUcc("I1", n.NseEquity, "EQUITY"), "FILE ONE (N5)");
    EXPECT_EQ(GetInvestorName("I1"), "RESPONSE ONE");
    EXPECT_EQ(GetInvestorFlag("I1"), "N");
    EXPECT_EQ(GetInvestorFlag("I2"), "N");
    EXPECT_EQ(GetInvestorName("i1"), "");  // exact ids only
    struct Case {
        QString display;
        const char* type;
        const char* result;
    };
    // The market and the type together choose the column of the client code; the code's number
    // tells which column of the file row it came from. A currency option under the BSE name takes
    // M8, the same column as MCX currency.
    for (const Case& c : {Case{n.BseEquity, "EQUITY", "FILE ONE (B4)"},
                          {n.RixSecond, "EQUITY", "FILE ONE (B4)"},
                          {n.NseCurrency, "OPTCUR", "FILE ONE (C7)"},
                          {n.NseFo, "FUTIDX", "FILE ONE (F6)"},
                          {n.Ncd, "FUTCOM", "FILE ONE (D11)"},
                          {n.Mcd, "FUTCOM", "FILE ONE (M12)"},
                          {n.Mcx, "FUTCUR", "FILE ONE (M8)"},
                          {n.BseEquity, "OPTCUR", "FILE ONE (M8)"}}) {
        EXPECT_EQ(GetUniqueNameUcc("I1", c.display, c.type), c.result) << c.type;
    }
    // No column fits: the bare name, the flag untouched.
    UccNameFlag() = false;
    // A BSE currency future has no column, in contrast to the BSE currency option above. The flag
    // was set to false beforehand so that a change would show.
    EXPECT_EQ(GetUniqueNameUcc("I1", n.BseEquity, "FUTCUR"), "FILE ONE");
    EXPECT_FALSE(UccNameFlag());
    // An empty code: the bare name; the flag tells a file row from a response row.
    EXPECT_EQ(GetUniqueNameUcc("I2", n.NseEquity, "EQUITY"), "FILE TWO");
    EXPECT_TRUE(UccNameFlag());
    EXPECT_EQ(GetUniqueNameUcc("I3", n.NseEquity, "EQUITY"), "RESPONSE THREE");
    // The flag was true from the file row just before, so this call must have cleared it. Callers
    // have to read it right after the lookup it belongs to.
    EXPECT_FALSE(UccNameFlag());
    EXPECT_EQ(GetUniqueNameUcc("I9", n.NseEquity, "EQUITY"), "");
    EXPECT_EQ(InvestorMaster().RowCount(), 6);
}

TEST_F(RefDataRules, SettlorSectorAndCustodianLookups) {
    // The first and third lines have the same investor, exchange and group, and the second has an
    // empty group. The first match wins, so "LATER" does not appear in the answers.
    ASSERT_EQ(MasterInvSettlerFileRead(Write("set.dat",
                                             "I1|NSE|FUTOPT|x|S1|S2\nI1|NSE||x|IRD\n"
                                             "I1|NSE|FUTOPT|x|LATER\n")),
              0);
    const DisplayNameSet& n = refdata::MarketDisplayNames();
    settings.settlorFile = QStringLiteral("SETL.dat");
    // The type is turned into its group before the search, so "OPTIDX" finds the "FUTOPT" line.
    // The ids are given with a bar before, between and after them.
    EXPECT_EQ(GetSettlerID("I1", n.NseFo, "OPTIDX"), "|S1|S2|");
    EXPECT_EQ(GetSettlerID("I1", n.NseFo, "FUTIRD"), "|IRD|");  // the empty group
    EXPECT_EQ(GetSettlerID("I1", n.BseEquity, "EQUITY"), "");
    // The rows stay loaded; the name of the settlor file alone makes the same question give an
    // empty text.
    settings.settlorFile = QStringLiteral(" X ");
    EXPECT_EQ(GetSettlerID("I1", n.NseFo, "OPTIDX"), "");

    // The escapes \x31\x32 are the digits 1 and 2, so the second row's id reads "12x". It stands
    // before the valid "12" so that a walk through the table meets it first.
    ASSERT_EQ(SectorFileRead(Write("sect.dat",
                                   "07|Banks & Finance|BANKS & CO\n\x31\x32x|Bad|BAD|S\n"
                                   "12|Metals|METAL\n2|Index|IDX|I\n")),
              0);
    // Sector ids are compared as numbers, so "7" and "007" both find the row stored as "07".
    EXPECT_EQ(GetSectorDescription("7"), "Banks & Finance");
    // The ampersand is doubled because Qt labels and menus take a single one as the mark of a
    // shortcut letter and would not show it.
    EXPECT_EQ(GetEscapedSectorDescription("7"), "Banks && Finance");
    EXPECT_EQ(getSectID("007"), "BANKS && CO");
    // "12x" stands before "12": comparing with it is a type mismatch.
    ReportedErrors labels;
    EXPECT_EQ(getSectID("12"), "");
    // 40000 does not fit in a 16-bit integer, so this fails as an overflow, while the ids before
    // and after it fail on comparing with "12x".
    EXPECT_EQ(getSectID("40000"), "");
    EXPECT_EQ(getSectID("2"), "");  // an object line, and the walk meets "12x" first
    // Fatal, because the first label is read below.
    ASSERT_EQ(labels.labels.size(), 3u);
    EXPECT_EQ(labels.numbers,
              (std::vector<int32_t>{err::kTypeMismatch, err::kOverflow, err::kTypeMismatch}));
    EXPECT_EQ(labels.labels[0], "mdlGenericCodes.getSectID");
    // getSectID reports the error and gives an empty text, but GetSectorDescription lets it
    // through, so its callers have to catch it.
    EXPECT_THROW(GetSectorDescription("12"), err::VbError);

    ASSERT_EQ(
        CustodianFileRead(Write("cust.dat", "C1|Alpha Custody|x\nC2|ALPHA CUSTODY|x\nc3|Beta|x\n")),
        0);
    // Both Alpha rows match without case, and the last one is taken.
    EXPECT_EQ(GetCustodianID("alpha custody"), "C2");
    // Custodian ids are found without regard to case, so "C3" finds "c3".
    EXPECT_EQ(GetCustodianName("C3"), "Beta");
    EXPECT_EQ(GetCustodianName("C9"), "");
}

TEST(RefDataUniqueItems, DistinctWithoutCaseInFirstSeenOrder) {
    // The input runs from 1 to 5 and the result must start at 1 as well, since callers index it in
    // the same way.
    vb::Array<QString> items(1, 5);
    const char* texts[] = {"A", "b", "a", "B", "c"};
    for (int i = 1; i <= 5; ++i) {
        items(i) = texts[i - 1];
    }
    const vb::Array<QString> unique = GetUniqueItems(items);
    EXPECT_EQ(unique.LBound(), 1);
    // Fatal, because a shorter result would make the element reads below go out of bounds.
    ASSERT_EQ(unique.UBound(), 3);
    // "a" and "B" are dropped as repeats, and the spelling seen first is the one that stays: "A"
    // and "b".
    EXPECT_EQ(unique(1), "A");
    EXPECT_EQ(unique(2), "b");
    EXPECT_EQ(unique(3), "c");
    // An array without bounds is accepted and gives an empty result, not a subscript error.
    EXPECT_EQ(GetUniqueItems(vb::Array<QString>()).Count(), 0);
}

}  // namespace

// The product lists' names to the lookups' kinds, as every ticket and the bulk order ask it.
TEST(KindOfProduct, ListNamesGiveTheirKind) {
    // The beginning of the name decides: FUT gives "FX" and OPT gives "OP", so the group name
    // "FUTOPT" counts as a future. Case and outer blanks are ignored, and a name of no known kind,
    // such as "INDEX", gives an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"EQUITY", "EQUITY"}, {" equity ", "EQUITY"}, {"FUTSTK", "FX"}, {"FUTCUR", "FX"},
        {"FUTOPT", "FX"},     {"OPTIDX", "OP"},       {"optcur", "OP"}, {"", ""},
        {"INDEX", ""},
    };
    for (const auto& [product, kind] : cases) {
        EXPECT_EQ(mdlLineReader::KindOfProduct(QString::fromLatin1(product)), QLatin1String(kind))
            << product;
    }
}
