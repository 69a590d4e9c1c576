// The instrument, lot, tick, expiry, rating, spread and investor lookups over the master tables.
#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <functional>

#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/LookupSupport.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/Report.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"

namespace mdlLineReader {

using namespace refdata;

namespace {

// The NSE, BSE and both Rix equity markets share segment digit 2 in a unique id, so one enabled
// market out of the four is enough for that segment to count as on.
bool AnyEquityMarket() {
    return On(Market::NseEquity) || On(Market::Bse) || On(Market::RixFirst) ||
           On(Market::RixSecond);
}

// The first row of the table whose unique id equals the argument exactly.
template <typename Table, typename Col>
int ByUniqueId(const Table& table, size_t index, Col column, const Arg& id) {
    // The index narrows the search to candidate rows for the key, and the predicate then decides
    // on the stored text itself. A result of -1 means that no row matched, so callers test for r
    // >= 0 before reading a column.
    return table.First(index, id, [&](int r) { return table.View(r, column) == id.view(); });
}

// Copies the view into a string of its own, so the result stays usable after the viewed text is
// gone.
QString Upper(QStringView text) {
    return text.toString().toUpper();
}

// Compares without case but does not trim, so "nse" passes and "NSE " does not.
bool EqualsNseOrMcx(const QString& exchange) {
    const QString upper = exchange.toUpper();
    return upper == u"NSE" || upper == u"MCX";
}

// The futures and options part shared by GetUniqueIDByExchange and GetInstrumentUniqueID: the
// first row whose exchange and symbol equal the arguments, both upper-cased (the symbol also
// trimmed).
QString DerivativeUniqueId(const QString& symbol, const QString& exchangeCode) {
    const MasterData& m = Master();
    // The trimmed, upper-cased symbol serves both as the lookup key and for the prefix tests
    // below, so " futidx..." is routed as "FUTIDX...".
    const QString wanted = Upper(vb::TrimView(symbol));
    const Arg sym(wanted);
    const Arg exchange(exchangeCode);
    // One search serves both tables. The callers pass the index and the columns that belong to the
    // table, and these must be changed together, because an index of one table says nothing about
    // the rows of another.
    const auto search = [&](const auto& table, size_t index, auto exchangeCol, auto symbolCol,
                            auto idCol) {
        return FirstText(
            table, index, sym,
            [&](int r) {
                // The comparison ignores case on both sides, so the exchange code may arrive in
                // lower or mixed case. An exchange argument that is not valid matches no row.
                return exchange.valid() &&
                       EqualIgnoringCase(table.View(r, exchangeCol), exchange.view()) &&
                       EqualIgnoringCase(table.View(r, symbolCol), sym.view());
            },
            idCol);
    };
    // Kept as a lambda because two branches need it: futures, and currency options, whose rows are
    // in DerivMaster as well.
    const auto deriv = [&] {
        return search(m.DerivMaster, ix::kDerivSymbol, DerivCol::ExchangeCode, DerivCol::Symbol,
                      DerivCol::UniqueId);
    };
    if (wanted.startsWith(u"FUT")) {
        return deriv();
    }
    if (wanted.startsWith(u"OPT")) {
        // OPTCUR has to be tested inside the OPT branch and before the OptionMaster search, since
        // currency options are looked up among the derivatives. For them an exchange other than
        // NSE or MCX gives the empty text without a search.
        if (symbol.startsWith(u"OPTCUR")) {
            return EqualsNseOrMcx(exchangeCode) ? deriv() : QString();
        }
        return search(m.OptionMaster, ix::kOptSymbol, OptionCol::ExchangeCode, OptionCol::Symbol,
                      OptionCol::UniqueId);
    }
    // A symbol that begins with neither FUT nor OPT is not a derivative here and gives the empty
    // text.
    return {};
}

// Finds the first commodity row with this symbol and exchange. The symbol must match exactly, case
// and spaces included; both GetUniqueIDByExchange and GetInstrumentUniqueID come here for the
// codes MCD and NCD.
QString CommodityUniqueId(const QString& symbol, const QString& exchangeCode) {
    const CommodityTable& t = Master().CommodityMaster;
    const Arg sym(symbol);
    const Arg exchange(exchangeCode.toUpper());
    return FirstText(
        t, ix::kComSymbol, sym,
        [&](int r) {
            return t.View(r, CommodityCol::Symbol) == sym.view() &&
                   t.View(r, CommodityCol::ExchangeCode) == exchange.view();
        },
        CommodityCol::UniqueId);
}

// An NSE or BSE equity row whose symbol equals the symbol and whose series equals the series
// argument as passed, both row values upper-cased.
QString EquityUniqueId(const EquityTable& t, const QString& symbol, const QString& series) {
    const Arg sym(symbol);
    const Arg ser(series);
    return FirstText(
        t, ix::kEqSymbol, sym,
        [&](int r) {
            // The row's series is upper-cased but the argument is not. A row with series "eq" is
            // therefore found by "EQ", while an argument of "eq" finds nothing. An empty series is
            // no wildcard: it matches rows whose series is empty too.
            return ser.valid() && EqualIgnoringCase(t.View(r, EquityCol::Symbol), sym.view()) &&
                   Upper(ToQString(t.View(r, EquityCol::Series))) == series;
        },
        EquityCol::UniqueId);
}

// Maps an exchange code, without regard to case, to its equity table, or to null for an unknown
// code. The pointer refers to the shared master data and is not owned by the caller. Callers also
// compare it with the address of RixVeyEquityMaster to learn whether the Rix rules apply, so the
// table itself must be returned, not a copy.
const EquityTable* EquityTableOf(const QString& exchangeCode) {
    const MasterData& m = Master();
    if (exchangeCode.compare(u"BSE", Qt::CaseInsensitive) == 0) {
        return &m.BseEquityMaster;
    }
    if (exchangeCode.compare(u"NSE", Qt::CaseInsensitive) == 0) {
        return &m.NseEquityMaster;
    }
    if (exchangeCode.compare(u"Rix", Qt::CaseInsensitive) == 0) {
        return &m.RixVeyEquityMaster;
    }
    return nullptr;
}

}  // namespace

// Picks the table in three steps: the commodity exchanges first, whatever the instrument code
// says, then derivatives for a code other than ES, and last the equity table of the exchange. The
// empty text means that no row matched or that the exchange is unknown.
QString GetUniqueIDByExchange(const QString& symbol, const QString& exchangeCode,
                              const QString& instrumentCode, const QString& series) {
    if (exchangeCode == u"MCD" || exchangeCode == u"NCD") {
        return CommodityUniqueId(symbol, exchangeCode);
    }
    if (instrumentCode != u"ES") {
        return DerivativeUniqueId(symbol, exchangeCode);
    }
    const EquityTable* table = EquityTableOf(exchangeCode);
    if (table == nullptr) {
        return {};
    }
    // NSE and BSE rows are told apart by series. Rix rows below are chosen by board instead, and
    // the series argument plays no part for them.
    if (table != &Master().RixVeyEquityMaster) {
        return EquityUniqueId(*table, symbol, series);
    }
    const Arg sym(symbol);
    return FirstText(
        *table, ix::kEqSymbol, sym,
        [&](int r) {
            // The same symbol can occur on several boards; rows outside boards NR and SP are
            // passed over, and the first remaining row wins.
            const std::string_view board = table->View(r, EquityCol::BoardCode);
            return EqualIgnoringCase(table->View(r, EquityCol::Symbol), sym.view()) &&
                   (EqualIgnoringCase(board, "NR") || EqualIgnoringCase(board, "SP"));
        },
        EquityCol::UniqueId);
}

// The leading digit of the id selects the tables to search, and within them the id must match as a
// whole. Tables searched later override earlier ones, and a commodity match overrides them all. An
// id found nowhere gives the empty text.
QString GetSymbolByUniqueID(const QString& uniqueId) {
    const MasterData& m = Master();
    const Arg id(uniqueId);
    const int segment = SegmentDigit(uniqueId);
    QString result;
    // Writes to the result on a match and leaves it alone otherwise, so a miss in a later table
    // does not erase what an earlier one found.
    const auto equity = [&](const EquityTable& t) {
        const int r = ByUniqueId(t, ix::kEqUniqueId, EquityCol::UniqueId, id);
        if (r >= 0) {
            result = t.Text(r, EquityCol::Symbol);
        }
    };
    // With several equity markets enabled the order matters: an id present in both the NSE and BSE
    // tables ends with the BSE symbol, and a Rix row would replace that in turn.
    if (segment == 2) {
        if (On(Market::NseEquity)) {
            equity(m.NseEquityMaster);
        }
        if (On(Market::Bse)) {
            equity(m.BseEquityMaster);
        }
        // Both Rix markets share one table, scanned once for each enabled market.
        if (On(Market::RixFirst) || On(Market::RixSecond)) {
            equity(m.RixVeyEquityMaster);
        }
    } else if (segment == 5 && On(Market::NseFo)) {
        const int r = ByUniqueId(m.DerivMaster, ix::kDerivUniqueId, DerivCol::UniqueId, id);
        if (r >= 0) {
            result = m.DerivMaster.Text(r, DerivCol::Symbol);
        } else {
            // Segment 5 covers futures and options alike. The options are searched after the
            // futures table has no such id, so a futures row takes precedence.
            const int o = ByUniqueId(m.OptionMaster, ix::kOptUniqueId, OptionCol::UniqueId, id);
            if (o >= 0) {
                result = m.OptionMaster.Text(o, OptionCol::Symbol);
            }
        }
    } else if (segment == 1 || segment == 8) {
        // Segments 1 and 8 are searched without asking whether their markets are enabled.
        // IsUniqueIDSegmentEnabled makes that check before it calls this method.
        const int r = ByUniqueId(m.DerivMaster, ix::kDerivUniqueId, DerivCol::UniqueId, id);
        if (r >= 0) {
            result = m.DerivMaster.Text(r, DerivCol::Symbol);
        }
    }
    // The commodity table is searched for an id of any segment, so its match can replace a symbol
    // found above.
    if (On(Market::Ncd) || On(Market::Mcd)) {
        const int r = ByUniqueId(m.CommodityMaster, ix::kComUniqueId, CommodityCol::UniqueId, id);
        if (r >= 0) {
            return m.CommodityMaster.Text(r, CommodityCol::Symbol);
        }
    }
    return result;
}

// Follows the same segment routes as GetSymbolByUniqueID but reads the exchange code. An error is
// shown to the user rather than passed on, and the caller then gets whatever had been found up to
// that point, possibly the empty text.
QString GetExchangeByUniqueID(const QString& uniqueId) {
    QString result;
    try {
        const MasterData& m = Master();
        const Arg id(uniqueId);
        const int segment = SegmentDigit(uniqueId);
        // This gate is wider than in GetSymbolByUniqueID: one enabled market outside the
        // commodities opens the derivative search for segments 1, 5 and 8, whichever of those
        // markets it is.
        const bool anyNonCommodity =
            AnyEquityMarket() || On(Market::NseFo) || On(Market::NseCurrency) || On(Market::Mcx);
        if (anyNonCommodity) {
            if (segment == 2) {
                // The last enabled market that holds the id wins. The Rix table is listed under
                // both of its markets so that either one being enabled is enough; with both on,
                // the second pass finds the same row again.
                for (const auto& [market, table] :
                     {std::pair{Market::NseEquity, &m.NseEquityMaster},
                      std::pair{Market::Bse, &m.BseEquityMaster},
                      std::pair{Market::RixFirst, &m.RixVeyEquityMaster},
                      std::pair{Market::RixSecond, &m.RixVeyEquityMaster}}) {
                    if (On(market)) {
                        const int r = ByUniqueId(*table, ix::kEqUniqueId, EquityCol::UniqueId, id);
                        if (r >= 0) {
                            result = table->Text(r, EquityCol::ExchangeCode);
                        }
                    }
                }
            } else if (segment == 5 || segment == 1 || segment == 8) {
                const int r = ByUniqueId(m.DerivMaster, ix::kDerivUniqueId, DerivCol::UniqueId, id);
                if (r >= 0) {
                    // A derivative match ends the search here. Options are tried for segment 5
                    // alone, because segments 1 and 8 have their contracts in DerivMaster.
                    result = m.DerivMaster.Text(r, DerivCol::ExchangeCode);
                } else if (segment == 5) {
                    const int o =
                        ByUniqueId(m.OptionMaster, ix::kOptUniqueId, OptionCol::UniqueId, id);
                    if (o >= 0) {
                        result = m.OptionMaster.Text(o, OptionCol::ExchangeCode);
                    }
                }
            }
        }
        if (On(Market::Ncd) || On(Market::Mcd)) {
            const int r =
                ByUniqueId(m.CommodityMaster, ix::kComUniqueId, CommodityCol::UniqueId, id);
            if (r >= 0) {
                // Runs last so that a commodity row replaces an exchange found above, the same
                // precedence as in GetSymbolByUniqueID.
                result = m.CommodityMaster.Text(r, CommodityCol::ExchangeCode);
            }
        }
    } catch (...) {
        const err::ErrorInfo info = err::FromCurrentException();
        ShowMessage(info.description + QStringLiteral(" at line no ") + QString::number(info.line));
    }
    return result;
}

// Searches the NSE, BSE and Rix tables in that order and stops at the first match, without asking
// which markets are enabled. This is the reverse of the symbol lookup, where the last table wins.
QString GetFaceValueByUniqueID(const QString& uniqueId) {
    const MasterData& m = Master();
    const Arg id(uniqueId);
    for (const EquityTable* t : {&m.NseEquityMaster, &m.BseEquityMaster, &m.RixVeyEquityMaster}) {
        const int r = ByUniqueId(*t, ix::kEqUniqueId, EquityCol::UniqueId, id);
        if (r >= 0) {
            return vb::Trim(t->Text(r, EquityCol::FaceValue));
        }
    }
    return {};
}

// Reads the series from the combined UniqueIdMaster instead of going through the equity tables.
// With no equity market enabled it returns the empty text without a search.
QString GetSeriesByUniqueID(const QString& uniqueId) {
    if (!AnyEquityMarket()) {
        return {};
    }
    const UniqueIdTable& t = Master().UniqueIdMaster;
    const Arg id(uniqueId);
    const int r = ByUniqueId(t, ix::kUidUniqueId, UniqueIdCol::UniqueId, id);
    return r >= 0 ? t.Text(r, UniqueIdCol::Series) : QString();
}

QString GetBoardByUniqueID(const QString& uniqueId, const QString& displayName) {
    if (!On(Market::RixFirst) && !On(Market::RixSecond)) {
        return {};
    }
    const EquityTable& t = Master().RixVeyEquityMaster;
    const Arg id(uniqueId);
    return FirstText(
        t, ix::kEqUniqueId, id,
        [&](int r) {
            // The id alone does not settle the row: the display name derived from the row's
            // exchange code must also equal the one passed in, exactly and with case. The id is
            // compared first, so the name is worked out for matching rows alone.
            return t.View(r, EquityCol::UniqueId) == id.view() &&
                   mdlGenericCodes::GetExchangeDisplayName(t.Text(r, EquityCol::ExchangeCode)) ==
                       displayName;
        },
        EquityCol::BoardCode);
}

// Answers in two stages: the leading digit must not belong to a disabled market, and the id must
// then be known, either to a master table or to the IPO list. A false result can thus mean a
// market that is off or an id that was not found.
bool IsUniqueIDSegmentEnabled(const QString& uniqueId) {
    bool result = false;
    try {
        // The empty id is handled here too: left(1) of it is empty and equals none of the digits,
        // so it goes on to the symbol lookup.
        const QStringView first = QStringView(uniqueId).left(1);
        // Pairs each segment digit with whether its market is switched off. A digit that is not
        // listed is not rejected here and depends on the lookups that follow. A new segment needs
        // a row in this table to be blocked when its market is disabled.
        const std::pair<const char16_t*, bool> disabled[] = {
            {u"1", !On(Market::NseCurrency)}, {u"8", !On(Market::Mcx)},
            {u"9", !On(Market::Mcd)},         {u"0", !On(Market::Ncd)},
            {u"2", !AnyEquityMarket()},       {u"5", !On(Market::NseFo)}};
        for (const auto& [digit, off] : disabled) {
            if (first == QStringView(digit) && off) {
                return false;
            }
        }
        // A row whose symbol is empty counts as not found, since the symbol text is what is
        // tested.
        if (!GetSymbolByUniqueID(uniqueId).isEmpty()) {
            result = true;
        }
        if (On(Market::Ipo)) {
            // IPO ids are not in the master tables, so they are rebuilt for comparison as the
            // segment number, "-" and the trimmed instrument number. If the segment were 3 and the
            // number " 17 ", the id would have to be "3-17".
            const QString prefix =
                QString::number(mdlGenericCodes::GetMarketSegmentNo(QStringLiteral("IPO"))) +
                QLatin1Char('-');
            for (const auto& issue : *gIPOMasterList()) {
                if (uniqueId == prefix + vb::Trim(issue->TeskInstrNo)) {
                    result = true;
                }
            }
        }
    } catch (...) {
        const err::ErrorInfo info = err::FromCurrentException();
        // After an error the message is shown and the value reached so far is returned: true if
        // the symbol had already been found, otherwise false.
        ShowMessage(QString::number(info.line) + QLatin1Char(' ') + info.description);
    }
    return result;
}

namespace {

// The order symbol of an equity row the finder picks: "<symbol> (<series>)" of an NSE row, else
// of a BSE row; a Rix row's symbol alone on the first Rix market, with its group on the second.
QString DisplaySymbolOfRow(const std::function<int(const EquityTable&)>& find) {
    // Not const, because NseMatchFlag in the shared master data is rewritten by each call. It is
    // cleared before the search, so that a match left from an earlier call cannot end this one
    // early, and after the call it tells whether an NSE row supplied the symbol.
    MasterData& m = Master();
    m.NseMatchFlag = false;
    // Symbol "ABC" with series "EQ" becomes "ABC (EQ)", the form that IsDisplayForm recognises and
    // RixRowOf looks up in edition 4. The blank before the bracket is part of that form.
    const auto withSeries = [](const EquityTable& t, int r) {
        return t.Text(r, EquityCol::Symbol) + QStringLiteral(" (") + t.Text(r, EquityCol::Series) +
               QLatin1Char(')');
    };
    QString result;
    if (On(Market::NseEquity)) {
        const int r = find(m.NseEquityMaster);
        if (r >= 0) {
            result = withSeries(m.NseEquityMaster, r);
            m.NseMatchFlag = true;
        }
    }
    // An NSE match is final. A BSE match, by contrast, can still be replaced by a Rix row below.
    if (m.NseMatchFlag) {
        return result;
    }
    if (On(Market::Bse)) {
        const int r = find(m.BseEquityMaster);
        if (r >= 0) {
            result = withSeries(m.BseEquityMaster, r);
        }
    }
    // The finder runs on the Rix table even when both Rix markets are off; its row is then simply
    // not used.
    const int rix = find(m.RixVeyEquityMaster);
    if (rix >= 0 && On(Market::RixFirst)) {
        result = m.RixVeyEquityMaster.Text(rix, EquityCol::Symbol);
    }
    // With both Rix markets enabled the second one decides, and the form with the series replaces
    // the bare symbol set just above.
    if (rix >= 0 && On(Market::RixSecond)) {
        return withSeries(m.RixVeyEquityMaster, rix);
    }
    return result;
}

}  // namespace

// Finds the row by symbol code and leaves the choice of market and form to DisplaySymbolOfRow.
// NseMatchFlag changes as a side effect.
QString GetScripDisplayName(const QString& symbolCode) {
    const Arg code(symbolCode);
    return DisplaySymbolOfRow([&](const EquityTable& t) {
        return t.First(ix::kEqSymbolCode, code,
                       [&](int r) { return t.View(r, EquityCol::SymbolCode) == code.view(); });
    });
}

// The counterpart of GetScripDisplayName for a unique id: the finder differs, while the market
// order and the effect on NseMatchFlag are the same.
QString GetDisplaySymbol(const QString& uniqueId) {
    const Arg id(uniqueId);
    return DisplaySymbolOfRow([&](const EquityTable& t) {
        return ByUniqueId(t, ix::kEqUniqueId, EquityCol::UniqueId, id);
    });
}

// Gives the empty text when the second Rix market is off. Otherwise the answer is NR or SP, and SP
// also stands for an id that is not in the table, so it is no proof that the row exists.
// NseMatchFlag is cleared in each case.
QString GetRixBoard(const QString& uniqueId) {
    MasterData& m = Master();
    m.NseMatchFlag = false;
    if (!On(Market::RixSecond)) {
        return {};
    }
    const EquityTable& t = m.RixVeyEquityMaster;
    const int r = ByUniqueId(t, ix::kEqUniqueId, EquityCol::UniqueId, Arg(uniqueId));
    return r >= 0 && t.View(r, EquityCol::BoardCode) == "NR" ? QStringLiteral("NR")
                                                             : QStringLiteral("SP");
}

QString GetRixBoardOfSymbolCode(const QString& symbolCode) {
    MasterData& m = Master();
    m.NseMatchFlag = false;
    if (!On(Market::RixSecond)) {
        return {};
    }
    const EquityTable& t = m.RixVeyEquityMaster;
    const Arg code(symbolCode);
    // The board is part of the search condition, so an NR row is found even when a row of another
    // board with the same symbol code comes before it.
    const int r = t.First(ix::kEqSymbolCode, code, [&](int row) {
        return t.View(row, EquityCol::SymbolCode) == code.view() &&
               t.View(row, EquityCol::BoardCode) == "NR";
    });
    if (r >= 0) {
        return QStringLiteral("NR");
    }
    // Without an NR row the answer is SP as long as the table has rows at all, whether or not the
    // symbol code is among them. An empty table gives the empty text, which keeps "nothing loaded"
    // distinct from SP.
    return t.RowCount() > 0 ? QStringLiteral("SP") : QString();
}

// Changes its argument: the part from the first "/" on is cut off in the caller's string. "1234/5"
// becomes "1234", and this happens before the market check, so also when the second Rix market is
// off and the result is empty.
QString GetUniqueIDBySymbol(QString& symbolCode, int16_t boardFilter) {
    QString result;
    Handled(QStringLiteral("mdlLineReader.GetUniqueIDBySymbol"), [&] {
        const qsizetype slash = symbolCode.indexOf(u'/');
        if (slash >= 0) {
            symbolCode = symbolCode.left(slash);
        }
        if (!On(Market::RixSecond)) {
            return;
        }
        const EquityTable& t = Master().RixVeyEquityMaster;
        const Arg code(symbolCode);
        result = FirstText(
            t, ix::kEqSymbolCode, code,
            [&](int r) {
                const std::string_view board = t.View(r, EquityCol::BoardCode);
                // A filter of 0 accepts a row of any board. Any other value, whatever its size or
                // sign, limits the search to boards NR and SP.
                return t.View(r, EquityCol::SymbolCode) == code.view() &&
                       (boardFilter == 0 || board == "NR" || board == "SP");
            },
            EquityCol::UniqueId);
    });
    return result;
}

QString GetInstrumentCode(const QString& symbolOrContract) {
    const MasterData& m = Master();
    const Arg s(symbolOrContract);
    // The equity tables are searched by symbol code, whereas the derivative and commodity tables
    // below are searched by symbol, so the same argument plays a different role depending on the
    // enabled markets.
    const auto bySymbolCode = [&](const EquityTable& t) {
        return FirstText(
            t, ix::kEqSymbolCode, s,
            [&](int r) { return t.View(r, EquityCol::SymbolCode) == s.view(); },
            EquityCol::InstrumentCode);
    };
    QString result;
    // Exactly one branch runs, the first whose market is enabled. With NSE equity on, a symbol
    // missing there is not looked for in the BSE or derivative tables.
    if (On(Market::NseEquity)) {
        result = bySymbolCode(m.NseEquityMaster);
    } else if (On(Market::Bse)) {
        result = bySymbolCode(m.BseEquityMaster);
    } else if (On(Market::NseFo) || On(Market::NseCurrency) || On(Market::Mcx)) {
        const DerivTable& t = m.DerivMaster;
        result = FirstText(
            t, ix::kDerivSymbol, s, [&](int r) { return t.View(r, DerivCol::Symbol) == s.view(); },
            DerivCol::InstrumentCode);
    }
    if (On(Market::Ncd) || On(Market::Mcd)) {
        const CommodityTable& t = m.CommodityMaster;
        const int r = t.First(ix::kComSymbol, s, [&](int row) {
            return t.View(row, CommodityCol::Symbol) == s.view();
        });
        // A commodity row takes precedence over the result above. Without one, that earlier result
        // stands.
        if (r >= 0) {
            return t.Text(r, CommodityCol::InstrumentCode);
        }
    }
    return result;
}

int16_t GetInstrumentTypeNo(const QString& /*symbol*/) {
    return 5;
}

QString GetSymbolCode(const QString& equitySymbol) {
    if (!On(Market::Bse) && !On(Market::NseEquity)) {
        return {};
    }
    const UniqueIdTable& t = Master().UniqueIdMaster;
    const Arg sym(equitySymbol);
    // Several rows can carry the same equity symbol; the last of them supplies the code.
    return LastText(
        t, ix::kUidEquitySymbol, sym,
        [&](int r) { return t.View(r, UniqueIdCol::EquitySymbol) == sym.view(); },
        UniqueIdCol::SymbolCode);
}

// Takes the first row with the symbol, ignoring case, whatever its series or board.
// GetInstrumentUniqueID is the method to use where those have to count.
QString GetEquityUniqueID(const QString& symbol, const QString& exchangeCode,
                          const QString& instrumentCode) {
    if (instrumentCode != u"ES") {
        return {};
    }
    const EquityTable* t = EquityTableOf(exchangeCode);
    if (t == nullptr) {
        return {};
    }
    const Arg sym(symbol);
    return FirstText(
        *t, ix::kEqSymbol, sym,
        [&](int r) { return EqualIgnoringCase(t->View(r, EquityCol::Symbol), sym.view()); },
        EquityCol::UniqueId);
}

// Routes commodities, derivatives and NSE or BSE equities exactly as GetUniqueIDByExchange does.
// The two part at the Rix table, where this method narrows by the series and board passed in.
QString GetInstrumentUniqueID(const QString& symbol, const QString& exchangeCode,
                              const QString& instrumentCode, const QString& series,
                              const QString& board) {
    if (exchangeCode == u"MCD" || exchangeCode == u"NCD") {
        return CommodityUniqueId(symbol, exchangeCode);
    }
    if (instrumentCode != u"ES") {
        return DerivativeUniqueId(symbol, exchangeCode);
    }
    const EquityTable* t = EquityTableOf(exchangeCode);
    if (t == nullptr) {
        return {};
    }
    if (t != &Master().RixVeyEquityMaster) {
        return EquityUniqueId(*t, symbol, series);
    }
    const Arg sym(symbol);
    // Worked out once, outside the row test, because it is the same for each candidate. The row's
    // series is trimmed and upper-cased in the same way, so " eq" and "EQ" agree.
    const QString wantedSeries = Upper(vb::TrimView(series));
    return FirstText(
        *t, ix::kEqSymbol, sym,
        [&](int r) {
            // An empty board code occurs within any text.
            const QString boardCode = t->Text(r, EquityCol::BoardCode);
            // An empty board or series argument places no condition on the row. A board argument
            // that is given may name several boards, since the row's code need only occur
            // somewhere within it: "NR,SP" accepts both NR and SP rows.
            return EqualIgnoringCase(t->View(r, EquityCol::Symbol), sym.view()) &&
                   (board.isEmpty() || board.contains(boardCode)) &&
                   (series.isEmpty() ||
                    Upper(vb::TrimView(t->Text(r, EquityCol::Series))) == wantedSeries);
        },
        EquityCol::UniqueId);
}

// The strictest of the Rix lookups: symbol, series and board must each match, without case and
// without trimming. Empty arguments are not wildcards here, unlike in GetInstrumentUniqueID; an
// empty series matches a row with an empty series.
QString GetRixUniqueSymbol(const QString& symbol, const QString& exchangeCode,
                           const QString& /*instrumentCode*/, const QString& series,
                           const QString& boardCode) {
    if (exchangeCode.compare(u"Rix", Qt::CaseInsensitive) != 0) {
        return {};
    }
    const EquityTable& t = Master().RixVeyEquityMaster;
    const Arg sym(symbol);
    const Arg ser(series);
    const Arg board(boardCode);
    return FirstText(
        t, ix::kEqSymbol, sym,
        [&](int r) {
            return ser.valid() && board.valid() &&
                   EqualIgnoringCase(t.View(r, EquityCol::Symbol), sym.view()) &&
                   EqualIgnoringCase(t.View(r, EquityCol::Series), ser.view()) &&
                   EqualIgnoringCase(t.View(r, EquityCol::BoardCode), board.view());
        },
        EquityCol::UniqueId);
}

// --- Lot, tick, expiry, rating and spread ---------------------------------------------------

namespace {

// How the lot and tick lookups see an exchange display name.
enum class Place { Nse, Rix, Mcx, Ncd, Mcd, Other };

// Tests run from the cheapest and most general to the most specific: the first three letters, then
// the configured market names, then the exchange code. "NSE FO" is settled by its first three
// letters, while a configured name such as "CDS" needs the second step.
Place PlaceOf(const QString& displayName) {
    const QStringView trimmed = vb::TrimView(displayName);
    const QStringView first3 = trimmed.left(3);
    if (first3.compare(u"NSE", Qt::CaseInsensitive) == 0) {
        return Place::Nse;
    }
    if (first3.compare(u"Rix", Qt::CaseInsensitive) == 0) {
        return Place::Rix;
    }
    // Both markets of the Rix firm share its equity master, whatever the server names them.
    const DisplayNameSet& names = MarketDisplayNames();
    for (const QString* rix : {&names.RixFirst, &names.RixSecond}) {
        // A market with a blank configured name is skipped. Otherwise a blank display name would
        // equal it and be taken for a Rix market.
        if (!vb::TrimView(*rix).isEmpty() &&
            trimmed.compare(vb::TrimView(*rix), Qt::CaseInsensitive) == 0) {
            return Place::Rix;
        }
    }
    // Nor do the NSE markets ("CDS" for an investor of currencies only).
    for (const QString* nse : {&names.NseEquity, &names.NseFo, &names.NseCurrency}) {
        if (!vb::TrimView(*nse).isEmpty() &&
            trimmed.compare(vb::TrimView(*nse), Qt::CaseInsensitive) == 0) {
            return Place::Nse;
        }
    }
    // Reached for names that match neither NSE nor Rix. BSE has no value of its own and ends as
    // Other, which the equity lookups treat as the BSE table.
    const QString code = mdlGenericCodes::GetExchangeCodeByDisplayName(trimmed.toString());
    if (code == u"MCX") {
        return Place::Mcx;
    }
    if (code == u"NCD") {
        return Place::Ncd;
    }
    if (code == u"MCD") {
        return Place::Mcd;
    }
    return Place::Other;
}

// The lookup kind, compared trimmed and without case.
enum class LookupKind { Equity, Futures, Options, Other };

// The accepted words are those KindOfProduct produces: "EQUITY", "FX" and "OP". A raw product such
// as "FUTIDX" gives Other and must be converted first.
LookupKind KindOf(const QString& kind) {
    const QStringView k = vb::TrimView(kind);
    if (k.compare(u"EQUITY", Qt::CaseInsensitive) == 0) {
        return LookupKind::Equity;
    }
    if (k.compare(u"FX", Qt::CaseInsensitive) == 0) {
        return LookupKind::Futures;
    }
    return k.compare(u"OP", Qt::CaseInsensitive) == 0 ? LookupKind::Options : LookupKind::Other;
}

// The numeric value at the start of a text, as a whole number.
int32_t LotOf(std::string_view text) {
    // Plain digits, as the master files write lots, need no number parser.
    if (!text.empty() && text.size() <= 9 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Nine digits reach at most 999999999, which fits an int32_t, so the sum cannot overflow;
        // ten digits could. "75" is read as 0 * 10 + 7 = 7, then 7 * 10 + 5 = 75.
        int32_t lot = 0;
        for (const char c : text) {
            lot = lot * 10 + (c - '0');
        }
        return lot;
    }
    // Texts with signs, decimals, blanks or trailing letters, empty texts and texts of ten or more
    // characters take the general route through the number routines.
    return vb::CLng(WithQStringView(text, [](QStringView v) { return vb::Val(v); }));
}

// The first row of an equity table for the symbol as the entry windows show it: the bare
// symbol, or in edition 4 the symbol, " (", series, ")".
template <typename Pred>
int RixRowOf(const QString& symbol, Pred&& pred) {
    const EquityTable& t = Master().RixVeyEquityMaster;
    const Arg sym(symbol);
    if (!sym.valid()) {
        return -1;
    }
    // In edition 4 "ABC (EQ)" finds the row with symbol "ABC" and series "EQ", and a bare "ABC"
    // finds nothing. In other editions it is the reverse. The caller's predicate, usually the
    // board, applies in both.
    if (Settings().Company() == 4) {
        return FirstByDisplayForm(t, sym.view(), false, pred);
    }
    return t.First(ix::kEqSymbol, sym,
                   [&](int r) { return t.View(r, EquityCol::Symbol) == sym.view() && pred(r); });
}

// Matches the symbol exactly, with case, and takes no notice of the series. The first row
// therefore stands for all series of that symbol.
int EquityRowOf(const EquityTable& t, const Arg& sym) {
    return t.First(ix::kEqSymbol, sym,
                   [&](int r) { return t.View(r, EquityCol::Symbol) == sym.view(); });
}

// DerivMaster rows of the symbol on NSE (the unique id does not begin with 8) or on MCX.
template <typename Pick>
int DerivRowOf(const Arg& sym, bool mcx, Pick pick) {
    const DerivTable& t = Master().DerivMaster;
    return pick(t, ix::kDerivSymbol, sym, [&](int r) {
        // Comparing the two truth values covers both directions: an id "8-123" passes when mcx is
        // true and fails when it is false, and "5-123" the other way round. An id that begins with
        // no digit yields -1 and so counts as NSE.
        return t.View(r, DerivCol::Symbol) == sym.view() &&
               (SegmentDigit(t.View(r, DerivCol::UniqueId)) == 8) == mcx;
    });
}

// Lets DerivRowOf be told which end of the matching rows to use while the row condition stays in
// one place. GetLotSize asks for the first row on futures and GetTickSize for the last.
constexpr auto kFirst = [](const auto& t, size_t index, const Arg& key, auto&& pred) {
    return t.First(index, key, pred);
};
constexpr auto kLast = [](const auto& t, size_t index, const Arg& key, auto&& pred) {
    return t.Last(index, key, pred);
};

int CommodityRowOf(const Arg& sym, std::string_view exchange) {
    const CommodityTable& t = Master().CommodityMaster;
    // The table's symbol is trimmed before the comparison and the argument is not, so the caller
    // has to pass a symbol without surrounding blanks. The exchange must equal "NCD" or "MCD"
    // exactly.
    return t.First(ix::kComSymbol, sym, [&](int r) {
        return t.View(r, CommodityCol::ExchangeCode) == exchange &&
               TrimSpaces(t.View(r, CommodityCol::Symbol)) == sym.view();
    });
}

}  // namespace

// Turns a product into the word the lot and tick lookups expect: "futidx" gives "FX", "OPTSTK"
// gives "OP" and " equity " gives "EQUITY". Any other product gives the empty text, for which
// those lookups return 0.
QString KindOfProduct(const QString& product) {
    const QString p = product.trimmed().toUpper();
    if (p == QLatin1String("EQUITY")) {
        return p;
    }
    if (p.startsWith(QLatin1String("FUT"))) {
        return QStringLiteral("FX");
    }
    if (p.startsWith(QLatin1String("OPT"))) {
        return QStringLiteral("OP");
    }
    return {};
}

// The kind and the exchange together choose the table, and the symbol then chooses the row. A
// result of 0 means no row or a combination that is not covered, but a stored lot of 0 looks the
// same to the caller.
int32_t GetLotSize(const QString& symbol, const QString& displayName, const QString& kind,
                   const QString& boardCode) {
    const MasterData& m = Master();
    const LookupKind k = KindOf(kind);
    const Place place = PlaceOf(displayName);
    const Arg sym(symbol);
    if (k == LookupKind::Equity) {
        if (place == Place::Nse) {
            const int r = EquityRowOf(m.NseEquityMaster, sym);
            return r >= 0 ? LotOf(m.NseEquityMaster.View(r, EquityCol::LotSize)) : 0;
        }
        if (place == Place::Rix) {
            const Arg board(boardCode);
            const int r = RixRowOf(symbol, [&](int row) {
                // Without a board code the first row of the symbol is taken, on whichever board it
                // is.
                return boardCode.isEmpty() ||
                       m.RixVeyEquityMaster.View(row, EquityCol::BoardCode) == board.view();
            });
            return r >= 0 ? LotOf(m.RixVeyEquityMaster.View(r, EquityCol::LotSize)) : 0;
        }
        // Every exchange other than NSE and Rix is served from the BSE table for equities,
        // including one whose name was not recognised.
        const int r = EquityRowOf(m.BseEquityMaster, sym);
        return r >= 0 ? LotOf(m.BseEquityMaster.View(r, EquityCol::LotSize)) : 0;
    }
    if (k == LookupKind::Futures) {
        if (place == Place::Nse || place == Place::Mcx) {
            const int r = DerivRowOf(sym, place == Place::Mcx, kFirst);
            return r >= 0 ? LotOf(m.DerivMaster.View(r, DerivCol::LotSize)) : 0;
        }
        if (place == Place::Ncd || place == Place::Mcd) {
            // A commodity lot that is not a number fails to the caller.
            const int r = CommodityRowOf(sym, place == Place::Ncd ? "NCD" : "MCD");
            // This uses the strict conversion in place of LotOf, so bad text is raised as an error
            // and not read as the number it starts with.
            return r >= 0 ? vb::CLng(QStringView(m.CommodityMaster.Text(r, CommodityCol::LotSize)))
                          : 0;
        }
        return 0;
    }
    if (k == LookupKind::Options) {
        if (symbol.startsWith(u"OPTCUR")) {
            if (place != Place::Mcx && place != Place::Nse) {
                return 0;
            }
            const DerivTable& t = m.DerivMaster;
            // The exchange has to be NSE or MCX to get here, but it does not narrow the row
            // search: the last row of the symbol wins in either case. GetTickSize, in contrast,
            // does separate the two for currency options.
            const int r = t.Last(ix::kDerivSymbol, sym, [&](int row) {
                return t.View(row, DerivCol::Symbol) == sym.view();
            });
            return r >= 0 ? LotOf(t.View(r, DerivCol::LotSize)) : 0;
        }
        // Other options are looked up for NSE alone; the remaining exchanges fall through to 0.
        if (place == Place::Nse) {
            const OptionTable& t = m.OptionMaster;
            const int r = t.Last(ix::kOptSymbol, sym, [&](int row) {
                return t.View(row, OptionCol::Symbol) == sym.view();
            });
            return r >= 0 ? LotOf(t.View(r, OptionCol::LotSize)) : 0;
        }
    }
    return 0;
}

// Looks at the first letter alone, in upper case and untrimmed: "FUTSTK" gives "FX" and "OPTIDX"
// gives "OP". Unlike KindOfProduct it hands back anything else unchanged, so "EQUITY" passes
// through and still suits the lookups.
QString LookupKindOfProduct(const QString& product) {
    if (product.startsWith(QLatin1Char('F'))) {
        return QStringLiteral("FX");
    }
    if (product.startsWith(QLatin1Char('O'))) {
        return QStringLiteral("OP");
    }
    return product;
}

// Mirrors GetLotSize in how it chooses the table, but the rows can differ: futures take the last
// matching row here and the first one there. As with lots, 0 stands for no row or an uncovered
// combination.
double GetTickSize(const QString& symbol, const QString& displayName, const QString& kind,
                   const QString& boardCode) {
    const MasterData& m = Master();
    const LookupKind k = KindOf(kind);
    const Place place = PlaceOf(displayName);
    const Arg sym(symbol);
    // A tick that is not a number fails to the caller.
    const auto tick = [](const QString& text) { return vb::CDbl(text); };
    if (k == LookupKind::Equity) {
        if (place == Place::Nse) {
            const int r = EquityRowOf(m.NseEquityMaster, sym);
            return r >= 0 ? tick(m.NseEquityMaster.Text(r, EquityCol::TickSize)) : 0;
        }
        if (place == Place::Rix) {
            const EquityTable& t = m.RixVeyEquityMaster;
            const Arg board(boardCode);
            const auto onBoard = [&](int row) {
                return boardCode.isEmpty() || t.View(row, EquityCol::BoardCode) == board.view();
            };
            int r = RixRowOf(symbol, onBoard);
            // The retry matters in edition 4, where RixRowOf expects "ABC (EQ)" and a bare "ABC"
            // finds nothing. With a board code to narrow the choice, the bare symbol is accepted
            // as well. In other editions the retry repeats the same conditions and changes
            // nothing.
            if (r < 0 && !boardCode.isEmpty()) {
                r = t.First(ix::kEqSymbol, sym, [&](int row) {
                    return t.View(row, EquityCol::Symbol) == sym.view() && onBoard(row);
                });
            }
            return r >= 0 ? tick(vb::Trim(t.Text(r, EquityCol::TickSize))) : 0;
        }
        const int r = EquityRowOf(m.BseEquityMaster, sym);
        return r >= 0 ? tick(m.BseEquityMaster.Text(r, EquityCol::TickSize)) : 0;
    }
    if (k == LookupKind::Futures) {
        if (place == Place::Nse || place == Place::Mcx) {
            const int r = DerivRowOf(sym, place == Place::Mcx, kLast);
            return r >= 0 ? tick(m.DerivMaster.Text(r, DerivCol::TickSize)) : 0;
        }
        if (place == Place::Ncd || place == Place::Mcd) {
            // The contract's price step; 1 when the line carries none.
            const int r = CommodityRowOf(sym, place == Place::Ncd ? "NCD" : "MCD");
            if (r < 0) {
                return 0;
            }
            // Val reads a blank or non-numeric step as 0, so the tick falls back to 1 whenever the
            // step is not positive. A missing row has already returned 0, which keeps the two
            // cases apart for the caller.
            const double step = vb::Val(m.CommodityMaster.Text(r, CommodityCol::PriceStep));
            return step > 0 ? step : 1;
        }
        return 0;
    }
    // A currency option is a line of the currency master, with the futures, as its lot is.
    if (k == LookupKind::Options && symbol.startsWith(u"OPTCUR")) {
        if (place != Place::Nse && place != Place::Mcx) {
            return 0;
        }
        // The same row rule as for futures: the leading 8 of the unique id separates MCX from NSE,
        // and the last match wins.
        const int r = DerivRowOf(sym, place == Place::Mcx, kLast);
        return r >= 0 ? tick(m.DerivMaster.Text(r, DerivCol::TickSize)) : 0;
    }
    if (k == LookupKind::Options && place == Place::Nse) {
        const OptionTable& t = m.OptionMaster;
        const int r = t.Last(ix::kOptSymbol, sym,
                             [&](int row) { return t.View(row, OptionCol::Symbol) == sym.view(); });
        return r >= 0 ? tick(t.Text(r, OptionCol::TickSize)) : 0;
    }
    return 0;
}

namespace {

// The master files carry expiries as yyyy-MM-dd; a few other forms are read as well.
QDate ReadDate(const QString& text) {
    const QStringView t = vb::TrimView(text);
    // Reads a fixed run of characters without a parser. "06" gives 0 * 10 + 6 = 6. A character
    // that is not a digit gives -1, which as a month or day makes the date invalid and sends the
    // text on to the other formats.
    const auto digits = [&](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            if (t[i] < u'0' || t[i] > u'9') {
                return -1;
            }
            value = value * 10 + (t[i].unicode() - u'0');
        }
        return value;
    };
    // The length test comes first because the next two read positions 4 and 7, and the digit
    // reader goes as far as position 9.
    if (t.size() == 10 && t[4] == u'-' && t[7] == u'-') {
        const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
        if (date.isValid()) {
            return date;
        }
    }
    for (const char* format : {"dd-MMM-yyyy", "ddMMMyyyy", "yyyyMMdd", "dd/MM/yyyy"}) {
        const QDate date = QDate::fromString(t.toString(), QLatin1String(format));
        if (date.isValid()) {
            return date;
        }
    }
    // Text that fits none of the forms, the empty text included, ends in a type mismatch error and
    // not in an invalid date, so callers need no check of the returned value.
    err::Raise(err::kTypeMismatch);
}

}  // namespace

QString GetExpiryDate(const QString& uniqueId, const QString& instrumentType) {
    const MasterData& m = Master();
    const Arg id(uniqueId);
    QString expiry;
    bool found = false;
    // FUTCOM must be tested before the general FUT branch, or commodity contracts would be
    // searched in DerivMaster.
    if (instrumentType.startsWith(u"FUTCOM")) {
        const int r = ByUniqueId(m.CommodityMaster, ix::kComUniqueId, CommodityCol::UniqueId, id);
        found = r >= 0;
        expiry = found ? m.CommodityMaster.Text(r, CommodityCol::ExpiryDate) : QString();
    } else if (instrumentType.startsWith(u"OPT")) {
        const int r = ByUniqueId(m.OptionMaster, ix::kOptUniqueId, OptionCol::UniqueId, id);
        found = r >= 0;
        expiry = found ? m.OptionMaster.Text(r, OptionCol::ExpiryDate) : QString();
    } else if (instrumentType.startsWith(u"FUT")) {
        const int r = ByUniqueId(m.DerivMaster, ix::kDerivUniqueId, DerivCol::UniqueId, id);
        found = r >= 0;
        expiry = found ? m.DerivMaster.Text(r, DerivCol::ExpiryDate) : QString();
    }
    // The flag keeps two cases apart that both leave the expiry text empty: an unknown id or
    // instrument type returns the empty text, whereas a row that exists with a blank expiry
    // reaches ReadDate and raises its error.
    if (!found) {
        return {};
    }
    // Midnight in UTC gives the formatter a full date and time without local clock changes, which
    // could otherwise shift or skip midnight.
    return vb::Format(QDateTime(ReadDate(expiry), QTime(0, 0), Qt::UTC), u"dd-MMM-yyyy");
}

// Three outcomes share one text result: the stored rating when its value is above 0 and at most
// 10, "0" for a row with a value outside that range, and "99" when the markets are off, the id is
// unknown or an error occurred.
QString GetScripRating(const QString& uniqueId) {
    QString result = QStringLiteral("99");
    try {
        if (!On(Market::NseEquity) && !On(Market::Bse) && !On(Market::NseFo)) {
            return result;
        }
        const UniqueIdTable& t = Master().UniqueIdMaster;
        const Arg id(uniqueId);
        const int r = ByUniqueId(t, ix::kUidUniqueId, UniqueIdCol::UniqueId, id);
        if (r < 0) {
            return result;
        }
        const QString rating = t.Text(r, UniqueIdCol::Rating);
        const double value = vb::Val(rating);
        // Val takes the number at the start of the text, so "7A" passes this range test as 7. The
        // strict conversion below then raises an error, and the result is "99" with a message.
        // "12" fails the range and gives "0" without one.
        if (value > 0 && value <= 10) {
            vb::CDbl(rating);  // the rating text must be a number as a whole
            result = rating;
        } else {
            result = QStringLiteral("0");
        }
    } catch (...) {
        ShowMessage(err::FromCurrentException().description);
        result = QStringLiteral("99");
    }
    return result;
}

// Returns a row number, not a unique id. It refers to DerivMaster for selector 1 and to
// CommodityMaster for selector 0, so the caller has to remember which selector it used. No match
// and any other selector both give -1.
int32_t GetContractIndex(const QString& symbol, int16_t selector, const QString& exchangeCode) {
    const MasterData& m = Master();
    const Arg sym(symbol);
    const Arg exchange(exchangeCode);
    if (selector == 1) {
        const DerivTable& t = m.DerivMaster;
        return t.First(ix::kDerivSymbol, sym, [&](int r) {
            return exchange.valid() && t.View(r, DerivCol::Symbol) == sym.view() &&
                   t.View(r, DerivCol::ExchangeCode) == exchange.view();
        });
    }
    if (selector == 0) {
        return GetCommodityIndex(symbol, exchangeCode);
    }
    return -1;
}

// The symbol and the exchange code must match exactly, with case. The first such row is returned,
// or -1; the number is valid for CommodityMaster alone.
int32_t GetCommodityIndex(const QString& symbol, const QString& exchangeCode) {
    const CommodityTable& t = Master().CommodityMaster;
    const Arg sym(symbol);
    const Arg exchange(exchangeCode);
    return t.First(ix::kComSymbol, sym, [&](int r) {
        return exchange.valid() && t.View(r, CommodityCol::Symbol) == sym.view() &&
               t.View(r, CommodityCol::ExchangeCode) == exchange.view();
    });
}

namespace {

// Expects exactly six characters in upper case, so callers cut the symbol first; a shorter text
// matches none. FUTCOM is left out, since commodity contracts are not in the derivative table that
// the spread lookups read.
bool IsFuturesName(QStringView first6) {
    return first6 == u"FUTIDX" || first6 == u"FUTSTK" || first6 == u"FUTCUR" || first6 == u"FUTIRD";
}

}  // namespace

QString GetSpreadContract(const QString& contractName) {
    QString result;
    Handled(QStringLiteral("mdlLineReader.GetSpreadContract"), [&] {
        // The name is checked before the table is touched. An option, an equity or a commodity
        // name gives the empty text, as does a setup without the NSE derivative, currency or MCX
        // market.
        if (!IsFuturesName(vb::TrimView(contractName).left(6)) ||
            !(On(Market::NseFo) || On(Market::NseCurrency) || On(Market::Mcx))) {
            return;
        }
        const DerivTable& t = Master().DerivMaster;
        const Arg name(contractName);
        const int r = t.First(ix::kDerivSymbol, name, [&](int row) {
            return t.View(row, DerivCol::Symbol) == name.view();
        });
        if (r >= 0) {
            // Each leg is followed by a bar, the last one included: legs 101 and 102 give
            // "101|102|". GetSpreadSymbol accepts this form. A row with two blank legs gives "||",
            // which differs from the empty text of a contract that was not found.
            result = vb::Trim(t.Text(r, DerivCol::SpreadLeg1)) + QLatin1Char('|') +
                     vb::Trim(t.Text(r, DerivCol::SpreadLeg2)) + QLatin1Char('|');
        }
    });
    return result;
}

QString GetSpreadSymbol(const QString& legTokens) {
    QString result;
    Handled(QStringLiteral("mdlLineReader.GetSpreadSymbol"), [&] {
        const DerivTable& t = Master().DerivMaster;
        const auto isFutures = [&](int r) {
            return IsFuturesName(ToQString(t.View(r, DerivCol::Symbol).substr(0, 6)));
        };
        // "101|102|" splits into "101", "102" and an empty third piece, of which the first two are
        // used. Text without a bar, the empty text included, has fewer than two pieces and is
        // handled separately.
        const QStringList pieces = vb::Split(legTokens, QStringLiteral("|"));
        if (pieces.size() < 2) {
            // The second leg is read at the first futures row.
            bool anyFutures = false;
            t.ForEachFilled([&](int r) { anyFutures = anyFutures || isFutures(r); });
            if (anyFutures) {
                err::Raise(err::kSubscriptOutOfRange);
            }
            // With no futures rows there is no second leg to read, so the answer is two empty legs
            // and not an error.
            result = QStringLiteral("||");
            return;
        }
        // For each leg the last futures row of that token wins, whatever its exchange.
        const auto contractOf = [&](const QString& token) {
            const Arg key(vb::TrimView(token));
            return LastText(
                t, ix::kDerivToken, key,
                [&](int r) {
                    // The token is the part of the unique id after the first "-", so leg "101"
                    // matches an id such as "5-101" and equally "1-101". The futures test keeps
                    // other rows with the same token out.
                    return isFutures(r) &&
                           TokenOfUniqueId(t.View(r, DerivCol::UniqueId)) == key.view();
                },
                DerivCol::Symbol);
        };
        // A leg whose token is not found leaves its place empty but keeps its bar, so the first
        // and second leg stay in their positions.
        result = vb::Trim(contractOf(pieces[0])) + QLatin1Char('|') +
                 vb::Trim(contractOf(pieces[1])) + QLatin1Char('|');
    });
    return result;
}

// --- Investor master --------------------------------------------------------------------

QString GetUniqueNameUcc(const QString& investorId, const QString& displayName,
                         const QString& instrumentType) {
    QString result;
    Handled(QStringLiteral("GetUniqueNameUcc()"), [&] {
        MasterData& m = Master();
        const InvestorTable& t = m.InvestorMaster;
        const Arg id(investorId);
        // Takes the first row of the investor, whereas GetInvestorName and GetInvestorFlag take
        // the last one. Where an investor has several rows, the names can therefore differ.
        const int r = t.First(ix::kInvId, id, [&](int row) {
            return t.View(row, InvestorCol::InvestorId) == id.view();
        });
        if (r < 0) {
            return;
        }
        // The plain name is set before a code is looked for, so an exchange and instrument without
        // a code column still give the name. An unknown investor has already returned the empty
        // text.
        result = t.Text(r, InvestorCol::InvestorName);
        const DisplayNameSet& n = MarketDisplayNames();
        const QString& d = displayName;
        const QString& type = instrumentType;
        const bool equity = type == u"EQUITY";
        // Count serves as the mark for "no column chosen" and must not be passed to Text.
        InvestorCol column = InvestorCol::Count;
        // The first matching branch wins, so the order counts: the NSE currency test comes before
        // the broader NSE derivative one, which accepts any type but equity. Names and types are
        // compared exactly, so the display name must be one of the configured market names as it
        // stands.
        if (d == n.BseEquity && equity) {
            column = InvestorCol::UccCode4;
        } else if ((d == n.RixFirst || d == n.RixSecond) && equity) {
            column = InvestorCol::UccCode4Alt;
        } else if (d == n.NseEquity && equity) {
            column = InvestorCol::UccCode5;
        } else if (d == n.NseCurrency && (type == u"FUTCUR" || type == u"OPTCUR")) {
            column = InvestorCol::UccCode7;
        } else if (d == n.NseFo && !equity) {
            column = InvestorCol::UccCode6;
        } else if (d == n.Ncd && type == u"FUTCOM") {
            column = InvestorCol::UccCode11;
        } else if (d == n.Mcd && type == u"FUTCOM") {
            column = InvestorCol::UccCode12;
        } else if ((d == n.Mcx && type == u"FUTCUR") || type == u"OPTCUR") {
            column = InvestorCol::UccCode8;
        }
        if (column == InvestorCol::Count) {
            return;
        }
        const QString code = t.Text(r, column);
        if (!code.isEmpty()) {
            result += QStringLiteral(" (") + code + QLatin1Char(')');
        } else {
            // Written when a code column applies but the investor's code in it is empty, and it
            // records whether the row's source is "F". On the other paths the shared flag keeps
            // its earlier value.
            m.UccNameFlag = t.View(r, InvestorCol::RowSource) == "F";
        }
    });
    return result;
}

// The last row of the investor supplies the name, without a market code. An unknown id gives the
// empty text.
QString GetInvestorName(const QString& investorId) {
    const InvestorTable& t = Master().InvestorMaster;
    const Arg id(investorId);
    return LastText(
        t, ix::kInvId, id, [&](int r) { return t.View(r, InvestorCol::InvestorId) == id.view(); },
        InvestorCol::InvestorName);
}

// Uses the same row as GetInvestorName, the last one of the id, so the name and the flag belong
// together.
QString GetInvestorFlag(const QString& investorId) {
    const InvestorTable& t = Master().InvestorMaster;
    const Arg id(investorId);
    return LastText(
        t, ix::kInvId, id, [&](int r) { return t.View(r, InvestorCol::InvestorId) == id.view(); },
        InvestorCol::InvestorFlag);
}

}  // namespace mdlLineReader
