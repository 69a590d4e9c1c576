// The symbol, contract and product lookups that other libraries bind by name. They read the
// published table generation and take no lock; a text result lives in a per-thread ring of
// sixteen 50-byte slots, which the callers copy at once.
#include <array>
#include <cstring>
#include <memory>
#include <utility>

#include "pelk/common/code_tables.h"
#include "pelk/platform/export.h"
#include "pelk/scripmaster/exports.h"
#include "tables.h"

namespace scripmaster {
namespace {

// The pointer stays good until the same thread has asked for sixteen more texts: the 17th result
// lands in the slot of the first. Failure texts are literals and use no slot.
const char* Result(std::string_view value) {
    thread_local std::array<std::array<char, 50>, 16> ring{};
    thread_local size_t next = 0;
    auto& slot = ring[next];
    next = (next + 1) % ring.size();
    CopyBounded(slot.data(), slot.size(), value);
    return slot.data();
}

// A row found in the published tables, with the tables it lies in: a new generation published
// meanwhile (the masters loaded again at a log-on) must not free the row while it is read.
class Held {
public:
    Held() = default;
    Held(std::shared_ptr<const Tables> tables, const ContractRow* row)
        : tables_(std::move(tables)), row_(row) {}
    // Lets a Held be compared with nullptr and passed straight to TextOr, NumDem or ClassText. A
    // temporary Held lives to the end of the full expression, which covers such a call; a raw
    // pointer stored beyond it would no longer be protected.
    operator const ContractRow*() const { return row_; }
    const ContractRow* operator->() const { return row_; }

private:
    // Not read by any method: it is here to keep the generation alive for as long as the row
    // pointer is in use.
    std::shared_ptr<const Tables> tables_;
    const ContractRow* row_ = nullptr;
};

Held Find(Table table, std::string_view key) {
    // The generation is fetched once and kept, so the row and its owner belong together even if a
    // publish happens in between. With no generation the row is null, which callers treat as not
    // found.
    auto tables = Store().Current();
    const ContractRow* row = tables == nullptr ? nullptr : tables->Find(table, key);
    return {std::move(tables), row};
}

// Unique-symbol values of a table, or the failure text.
const char* UniqueOf(Table table, char* text, const char* failure) {
    // Trimming works on the caller's own buffer, so the argument must be writable and may be
    // changed on return.
    const Held row = Find(table, TrimCallerText(text));
    return row == nullptr ? failure : Result(row->UniqueSymbol());
}

// A null text gives an empty Held, hence the caller's not-found value. With `trim` false the text
// is searched as it stands and the buffer is untouched, so a trailing space can make the search
// miss.
Held Details(char* text, bool trim = true) {
    if (text == nullptr) {
        return {};
    }
    return Find(Table::DetailsByUnique, trim ? TrimCallerText(text) : std::string_view(text));
}

// The display product numbers; the product-keyed families know currency futures too, and the
// family by product and exchange the commodity, interest-rate and currency option codes.
enum class Family { ByUnique, ByProduct, ByExchange };

// Maps instrument class and product code to a number, with 0 for a pair the family does not know.
// Class 1 with "STF" gives 1, class 3 with "STO" gives 3, and "IDO" gives 4 whatever its class.
// "CUF" gives 5, but 0 in the ByUnique family.
int32_t DisplayProduct(int32_t cls, std::string_view code, Family family) {
    const bool byExchange = family == Family::ByExchange;
    if (cls == 1 && code == "STF")
        return 1;
    if (cls == 1 && code == "IDF")
        return 2;
    if ((cls == 2 || cls == 3) && code == "STO")
        return 3;
    if (code == "IDO")
        return 4;
    if (family != Family::ByUnique && code == "CUF")
        return 5;
    if (byExchange && code == "CFT")
        return 6;
    if (byExchange && code == "IRD")
        return 9;
    if (byExchange && code == "CUO")
        return 10;
    return 0;
}

// The product key of the lookups by product (product index alone) and by product and exchange.
std::optional<ProductKey> KeyByProduct(int32_t product) {
    // Index 1 asks for "FUTCUR", under which nothing is filed.
    return product == 5 ? std::optional(ProductKey::FutOpt) : std::nullopt;
}

// The pairs match how the loaders split their tables: product 1 on exchange 2 gives FutCurMcx,
// product 0 on exchange 3 gives FutComNse. Product 5 ignores the exchange, and a pair such as 0
// and 0 has no key.
std::optional<ProductKey> KeyByProductExchange(int32_t product, int32_t exchange) {
    if (product == 5)
        return ProductKey::FutOpt;
    if ((product == 1 || product == 8) && exchange == 0)
        return ProductKey::FutCurNse;
    if ((product == 1 || product == 8) && exchange == 2)
        return ProductKey::FutCurMcx;
    if ((product == 0 || product == 9) && exchange == 3)
        return ProductKey::FutComNse;
    if ((product == 0 || product == 9) && exchange == 4)
        return ProductKey::FutComMcx;
    return std::nullopt;
}

// The common steps of both families: the product key, the caller's text trimmed in place (and
// at most 50 characters of it searched), then the table under the key.
Held ByProduct(std::optional<ProductKey> key, char* text, bool byContract) {
    // Tested before the trim, so a product without a key leaves the caller's text as it was.
    if (!key || text == nullptr) {
        return {};
    }
    const std::string_view trimmed = TrimCallerText(text);
    const std::string_view searched = trimmed.substr(0, 50);
    // An empty contract name counts as not found at once; an empty unique symbol is still
    // searched.
    if (byContract && searched.empty()) {
        return {};
    }
    auto tables = Store().Current();
    const ContractRow* row =
        tables == nullptr ? nullptr : tables->FindByProduct(*key, byContract, searched);
    // The generation travels with the row, for the same reason as in Find.
    return {std::move(tables), row};
}

const char* TextOr(const ContractRow* row, std::string_view (ContractRow::*field)() const,
                   const char* failure) {
    // The failure text stands for a missing row only. A row whose field is empty returns an empty
    // ring slot, so with " " as failure text a caller can tell the two apart.
    return row == nullptr ? failure : Result((row->*field)());
}

pelk::scripmaster::NumDemValues NumDem(const ContractRow* row) {
    // Starts out as zeros, so an unknown contract returns five zeros, the multiplier included.
    pelk::scripmaster::NumDemValues out{};
    if (row != nullptr) {
        for (size_t i = 0; i < 4; ++i) {
            out.values[i] = row->NumDemValues[i];
        }
        // The contract multiplier: every value of a trade, an order or a position is multiplied
        // by it. A derivative's quantity is counted in units (a multiple of its lot) and its
        // size is in the four factors, so the master carries none and it is 1; 0 made every
        // derivative value 0.
        out.values[4] = 1;
    }
    return out;
}

const char* ClassText(const ContractRow* row) {
    // Gives the class as a decimal number, so class 2 becomes "2"; GetCIFCodeforSymbol_str returns
    // the letter code instead.
    return row == nullptr ? "NA" : Result(std::to_string(row->InstrumentClass()));
}

}  // namespace

// The internal lookups that the requests and the display-product lookups use.
const char* BseUniqSymForNB(char* code) {
    return UniqueOf(Table::BseUniqueByTradingCode, code, "FAIL");
}

int32_t CIFCodeByProduct(char* unique, int32_t product) {
    // KeyByProduct knows product 5 alone, so another product returns 0 here without a search.
    const Held row = ByProduct(KeyByProduct(product), unique, false);
    return row == nullptr ? 0 : row->InstrumentClass();
}

}  // namespace scripmaster

using namespace scripmaster;
using pelk::scripmaster::NumDemValues;

PELK_EXPORT const char* GetUniqSymForNSESym(char* s) {
    return UniqueOf(Table::NseUniqueBySymbol, s, "");
}
PELK_EXPORT const char* GetUniqSymForBSESym(char* s) {
    return UniqueOf(Table::BseUniqueBySymbol, s, "");
}
PELK_EXPORT const char* GetDerivUniqueSymbol(char* s) {
    return UniqueOf(Table::FoUniqueByContract, s, "");
}
PELK_EXPORT const char* GetEquityUniqueSymbol(char* s) {
    TrimCallerText(s);
    return "";
}
PELK_EXPORT const char* GetAllExchSymbol(char* s) {
    return TextOr(Details(s), &ContractRow::Symbol, "");
}
PELK_EXPORT const char* GetEquitySymbol(char* s) {
    return TextOr(Details(s), &ContractRow::Symbol, "");
}
PELK_EXPORT const char* GetEquitySeries(char* s) {
    const Held row = Details(s);
    if (row == nullptr) {
        return "";
    }
    // A found row with a blank series returns one space, while an unknown symbol returns empty
    // text. Derivative rows, whose series is stored as " ", therefore return the space.
    const std::string_view series = TrimTrailingSpaces(row->Series());
    return series.empty() ? Result(" ") : Result(series);
}
PELK_EXPORT const char* GetDerivSymbol(char* s) {
    // Returns the contract name, not the Symbol field that the two equity lookups above return.
    return TextOr(Details(s), &ContractRow::ContractName, " ");
}
PELK_EXPORT const char* GetExpiryDatestr(char* s) {
    return TextOr(Details(s), &ContractRow::ExpiryDate, "");
}
PELK_EXPORT int32_t GetExpiryDate(char* s) {
    const Held row = Details(s);
    if (row == nullptr) {
        return 0;
    }
    const std::string_view date = row->ExpiryDate();
    // The bounds test is needed because substr throws when the start lies beyond the end; a short
    // date contributes empty parts instead.
    const auto part = [&](size_t from, size_t n) {
        return from < date.size() ? std::string(date.substr(from, n)) : std::string();
    };
    // Takes year, month and day by position and skips the separators at 4 and 7: "2031-04-29"
    // gives "2031", "04" and "29", joined to "20310429" before it is read as a number.
    return LeadingNumber(part(0, 4) + part(5, 2) + part(8, 2));
}
PELK_EXPORT int32_t GetStrikePrice(char* s) {
    const Held row = Details(s);
    return row == nullptr ? 0 : row->StrikePrice();
}
PELK_EXPORT const char* GetBoardType(char* s) {
    // This table holds the non-BSE equity rows only, so a BSE or derivative unique symbol returns
    // empty text although DetailsByUnique may know it.
    const Held row = Find(Table::NseBoardByUnique, TrimCallerText(s));
    return row == nullptr ? "" : Result(row->record->BoardType.view());
}
PELK_EXPORT const char* GetUniqSymForBSESymSR(char* s) {
    return UniqueOf(Table::BseUniqueBySymbolSeries, s, "");
}
PELK_EXPORT const char* GetUniqSymForNSESymSR(char* s) {
    const std::string_view text = TrimCallerText(s);
    // The shape of the text picks the table: "ABC-N" is symbol and board, "ABC (EQ)" symbol and
    // series, "ABC (EQ)-N" all three. A plain "ABC" fits none and returns empty text.
    const size_t open = text.find('(');
    Held row;
    if (open == std::string_view::npos) {
        if (text.find('-') != std::string_view::npos) {
            row = Find(Table::NseUniqueBySymbolBoard, text);
        }
    } else if (text.substr(open + 1).find('-') == std::string_view::npos) {
        // Only a dash after the bracket counts, so a symbol with its own dash, as in "A-B (EQ)",
        // still lands here.
        row = Find(Table::NseUniqueBySymbolSeries, text);
    } else {
        // The symbol-and-board table is tried first, and the three-part table only when that finds
        // nothing.
        row = Find(Table::NseUniqueBySymbolBoard, text);
        if (row == nullptr) {
            row = Find(Table::NseUniqueBySymbolSeriesBoard, text);
        }
    }
    return row == nullptr ? "" : Result(row->UniqueSymbol());
}
PELK_EXPORT const char* GetNSEUniqSymforNB(char* s) {
    return UniqueOf(Table::NseUniqueByTradingCode, s, "FAIL");
}
PELK_EXPORT int32_t GetCIFCodeforSymbol(char* s) {
    // This lookup and the next two search the text untrimmed, unlike the other lookups through
    // Details.
    const Held row = Details(s, false);
    return row == nullptr ? 0 : row->InstrumentClass();
}
PELK_EXPORT const char* GetCIFCodeforSymbol_str(char* s) {
    const Held row = Details(s, false);
    return row == nullptr ? "NA"
                          : Result(pelk::common::InstrumentClassToCode(row->InstrumentClass()));
}
PELK_EXPORT int32_t GetDisplayProduct(char* s) {
    const Held row = Details(s, false);
    return row == nullptr
               ? 0
               : DisplayProduct(row->InstrumentClass(), row->ProductCode(), Family::ByUnique);
}

// By product.
PELK_EXPORT const char* GetDerivSymbolByProd(char* s, int32_t p) {
    return TextOr(ByProduct(KeyByProduct(p), s, false), &ContractRow::ContractName, " ");
}
PELK_EXPORT const char* GetDerivUniqueSymbolByProd(char* s, int32_t p) {
    // `true` searches by contract name; the sibling lookups pass false and expect a unique symbol
    // in `s`.
    return TextOr(ByProduct(KeyByProduct(p), s, true), &ContractRow::UniqueSymbol, "");
}
PELK_EXPORT const char* GetStrCIFCodeforSymbolByProd(char* s, int32_t p) {
    return ClassText(ByProduct(KeyByProduct(p), s, false));
}
PELK_EXPORT const char* GetExpirystrDateByprod(char* s, int32_t p) {
    return TextOr(ByProduct(KeyByProduct(p), s, false), &ContractRow::ExpiryMonth, " ");
}
PELK_EXPORT const char* GetDerivTypeByProd(char* s, int32_t p) {
    return TextOr(ByProduct(KeyByProduct(p), s, false), &ContractRow::ProductCode, "");
}
PELK_EXPORT int32_t GetDisplayProductByProd(char* s, int32_t p) {
    const Held row = ByProduct(KeyByProduct(p), s, false);
    return row == nullptr
               ? 0
               : DisplayProduct(row->InstrumentClass(), row->ProductCode(), Family::ByProduct);
}
PELK_EXPORT int32_t GetStrikePriceBYProd(char* s, int32_t p) {
    const Held row = ByProduct(KeyByProduct(p), s, false);
    return row == nullptr ? 0 : row->StrikePrice();
}
PELK_EXPORT const char* GetNSETradingcodeByProd(char* s, int32_t p) {
    const Held row = ByProduct(KeyByProduct(p), s, false);
    // The derivative loaders store "NOCODE" in this field, so that is what a found contract
    // returns; the single space means it was not found.
    return row == nullptr ? " " : Result(row->TradingCode.view());
}
PELK_EXPORT NumDemValues GetNum_demByProd(char* s, int32_t p) {
    // The temporary Held outlives the NumDem call, and the values are returned by copy, so nothing
    // in the result refers to the tables.
    return NumDem(ByProduct(KeyByProduct(p), s, false));
}

// By product and exchange.
PELK_EXPORT const char* GetSOBUYUniqeSymbolByProdExchstk(char* s, int32_t p, int32_t e) {
    const Held row = ByProduct(KeyByProductExchange(p, e), s, false);
    // Filled from field 19 by the F&O and currency loaders; commodity rows are loaded without the
    // order fields.
    return row == nullptr ? " " : Result(row->SpreadBuyUnique.view());
}
PELK_EXPORT const char* GetSOSELLUniqeSymbolByProdExchstk(char* s, int32_t p, int32_t e) {
    const Held row = ByProduct(KeyByProductExchange(p, e), s, false);
    return row == nullptr ? " " : Result(row->SpreadSellUnique.view());
}
PELK_EXPORT int32_t GetCIFCodeforSymbolByProdExch(char* s, int32_t p, int32_t e) {
    const Held row = ByProduct(KeyByProductExchange(p, e), s, false);
    return row == nullptr ? 0 : row->InstrumentClass();
}
PELK_EXPORT const char* GetDerivTypeByProdExch(char* s, int32_t p, int32_t e) {
    return TextOr(ByProduct(KeyByProductExchange(p, e), s, false), &ContractRow::ProductCode, "");
}
PELK_EXPORT int32_t GetDisplayProductByProdExch(char* s, int32_t p, int32_t e) {
    const Held row = ByProduct(KeyByProductExchange(p, e), s, false);
    return row == nullptr
               ? 0
               : DisplayProduct(row->InstrumentClass(), row->ProductCode(), Family::ByExchange);
}
PELK_EXPORT const char* GetDerivSymbolByProdExch(char* s, int32_t p, int32_t e) {
    return TextOr(ByProduct(KeyByProductExchange(p, e), s, false), &ContractRow::ContractName, " ");
}
PELK_EXPORT const char* GetDerivUniqueSymbolByProdExch(char* s, int32_t p, int32_t e) {
    // Searches by contract name, so the same name on two exchanges is told apart by `e`, which
    // selects the product key.
    return TextOr(ByProduct(KeyByProductExchange(p, e), s, true), &ContractRow::UniqueSymbol, "");
}
PELK_EXPORT const char* GetStrCIFCodeforSymbolByProdExch(char* s, int32_t p, int32_t e) {
    return ClassText(ByProduct(KeyByProductExchange(p, e), s, false));
}
PELK_EXPORT const char* GetExpirystrDateByprodExch(char* s, int32_t p, int32_t e) {
    return TextOr(ByProduct(KeyByProductExchange(p, e), s, false), &ContractRow::ExpiryMonth, " ");
}
PELK_EXPORT int32_t GetStrikePriceBYProdExch(char* s, int32_t p, int32_t e) {
    const Held row = ByProduct(KeyByProductExchange(p, e), s, false);
    return row == nullptr ? 0 : row->StrikePrice();
}
PELK_EXPORT const char* GetNSETradingcodeByProdExch(char* s, int32_t p, int32_t e) {
    const Held row = ByProduct(KeyByProductExchange(p, e), s, false);
    return row == nullptr ? " " : Result(row->TradingCode.view());
}
PELK_EXPORT NumDemValues GetNum_demByProdExch(char* s, int32_t p, int32_t e) {
    return NumDem(ByProduct(KeyByProductExchange(p, e), s, false));
}
PELK_EXPORT char GetOrderTypeByProdExch(char* s, int32_t p, int32_t e) {
    const Held row = ByProduct(KeyByProductExchange(p, e), s, false);
    // A space means no such contract, a zero character a contract whose order-type field was empty
    // in the F&O or currency file; otherwise it is the first character of that field.
    return row == nullptr ? ' ' : row->OrderType;
}
