/*
 * Reaches instrument and setting lookups that live in two libraries loaded at run time. Bind
 * resolves each exported name into an array of atomic pointers, and the member functions then call
 * through the slot that their enumerator selects. Bind has to run first: an unbound slot is not an
 * error but yields a default such as an empty text, 0 or a space. Small helpers do the null check,
 * hand the library a writable copy of the argument and copy returned text into a std::string.
 */
#include "pelk/common/lookups.h"

#include <cstdlib>

#include "pelk/platform/library.h"

namespace pelk::common {
namespace {

using TextFn = const char*(char*);
using NumberFn = int32_t(char*);
using TextPEFn = const char*(char*, int32_t, int32_t);
using NumberPEFn = int32_t(char*, int32_t, int32_t);
// Returned by value across the library boundary, so its size and layout of five int32_t must match
// what the library returns.
struct RawFactors {
    int32_t values[5];
};
using FactorsFn = RawFactors(char*, int32_t, int32_t);

// Position is meaning: the name at index i is bound into slot i, which the Entry enumerators
// index. Inserting or moving a name without the same change to the enumeration would call the
// wrong function. The spellings, irregular ones included, are looked up as they stand.
constexpr const char* kScripNames[ScripLookups::kEntryCount] = {
    "GetEquityUniqueSymbol",
    "GetUniqSymForNSESym",
    "GetUniqSymForBSESym",
    "GetUniqSymForNSESymSR",
    "GetUniqSymForBSESymSR",
    "GetDerivUniqueSymbol",
    "GetDerivUniqueSymbolByProdExch",
    "GetAllExchSymbol",
    "GetEquitySymbol",
    "GetEquitySeries",
    "GetBoardType",
    "GetNSEUniqSymforNB",
    "GetCIFCodeforSymbol_str",
    "GetDisplayProduct",
    "GetDerivSymbolByProdExch",
    "GetDisplayProductByProdExch",
    "GetNSETradingcodeByProdExch",
    "GetStrCIFCodeforSymbolByProdExch",
    "GetExpirystrDateByprodExch",
    "GetStrikePriceBYProdExch",
    "GetSOBUYUniqeSymbolByProdExchstk",
    "GetSOSELLUniqeSymbolByProdExchstk",
    "GetNum_demByProdExch",
    "GetDerivSymbol",
    "GetStrikePrice",
    "GetExpiryDate",
    "GetDerivSymbolByProd",
    "GetOrderTypeByProdExch",
};

// Follows the same rule as the names above, with the order set by SettingLookups::Entry.
constexpr const char* kSettingNames[SettingLookups::kEntryCount] = {
    "GetUniqueUserID", "GetErrorCode",     "FreeSettingText",   "IsInvestor",      "GetDisplayExch",
    "GetSYP_Date",     "GetNseFnoEnabled", "GetCUREnabled",     "GetNCDEnabled",   "GetMCDEnabled",
    "GetLoginStatus",  "GetCompany",       "SetDownloadStatus", "GetPriceQryFlag",
};

// N is deduced from both the slots and the names, so arrays of different length do not compile.
// The result says that the library loaded, not that each name was found; ScripLookups::Bound
// answers that for a single entry.
template <size_t N>
bool BindAll(std::string_view library, std::array<std::atomic<void*>, N>& entries,
             const char* const (&names)[N]) {
    const uint32_t module = platform::LoadLibrary(library);
    for (size_t i = 0; i < N; ++i) {
        // When the library is absent each slot is set to null, so a failed second bind also clears
        // what an earlier one had found.
        entries[i].store(module == 0 ? nullptr : platform::GetProcAddress(module, names[i]));
    }
    return module != 0;
}

// The cast is unchecked. Fn must match the exported function's real signature, since a call
// through a wrong type is undefined behaviour.
template <typename Fn>
Fn* EntryAs(const std::atomic<void*>& entry) {
    return reinterpret_cast<Fn*>(entry.load(std::memory_order_acquire));
}

// Constructing a std::string from null is not allowed, so null becomes an empty text. The copy
// also frees the result from the lifetime of the library's buffer.
std::string Copy(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

// The lookups trim the text they are given in place: each call works on its own copy.
std::string TextOf(const std::atomic<void*>& entry, std::string_view arg) {
    // The slot is read once into a local, so the pointer that was tested is the one called even if
    // Bind runs on another thread in between.
    TextFn* fn = EntryAs<TextFn>(entry);
    if (fn == nullptr) {
        return {};
    }
    std::string copy(arg);
    return Copy(fn(copy.data()));
}
std::string TextOf(const std::atomic<void*>& entry, std::string_view arg, int32_t product,
                   int32_t exchange) {
    TextPEFn* fn = EntryAs<TextPEFn>(entry);
    if (fn == nullptr) {
        return {};
    }
    std::string copy(arg);
    return Copy(fn(copy.data(), product, exchange));
}
// The lookups of a text and a product kind.
std::string TextOfKind(const std::atomic<void*>& entry, std::string_view arg, int32_t kind) {
    using TextKindFn = const char*(char*, int32_t);
    TextKindFn* fn = EntryAs<TextKindFn>(entry);
    if (fn == nullptr) {
        return {};
    }
    std::string copy(arg);
    return Copy(fn(copy.data(), kind));
}
// A 0 can mean an unbound entry as well as a real answer; a caller that must tell them apart can
// ask Bound.
int32_t NumberOf(const std::atomic<void*>& entry, std::string_view arg) {
    NumberFn* fn = EntryAs<NumberFn>(entry);
    if (fn == nullptr) {
        return 0;
    }
    std::string copy(arg);
    return fn(copy.data());
}
int32_t NumberOf(const std::atomic<void*>& entry, std::string_view arg, int32_t product,
                 int32_t exchange) {
    NumberPEFn* fn = EntryAs<NumberPEFn>(entry);
    if (fn == nullptr) {
        return 0;
    }
    std::string copy(arg);
    return fn(copy.data(), product, exchange);
}

}  // namespace

bool ScripLookups::Bind() {
    return BindAll("ScripMaster.dll", entries_, kScripNames);
}

// The plain wrappers only choose a slot and a helper. A new lookup needs an enumerator, a name at
// the same position in kScripNames and a wrapper like these.
std::string ScripLookups::GetEquityUniqueSymbol(std::string_view s) const {
    return TextOf(entries_[kGetEquityUniqueSymbol], s);
}
std::string ScripLookups::GetUniqSymForNSESym(std::string_view s) const {
    return TextOf(entries_[kGetUniqSymForNSESym], s);
}
std::string ScripLookups::GetUniqSymForBSESym(std::string_view s) const {
    return TextOf(entries_[kGetUniqSymForBSESym], s);
}
std::string ScripLookups::GetUniqSymForNSESymSR(std::string_view s) const {
    return TextOf(entries_[kGetUniqSymForNSESymSR], s);
}
std::string ScripLookups::GetUniqSymForBSESymSR(std::string_view s) const {
    return TextOf(entries_[kGetUniqSymForBSESymSR], s);
}
std::string ScripLookups::GetDerivUniqueSymbol(std::string_view s) const {
    return TextOf(entries_[kGetDerivUniqueSymbol], s);
}
// Here and below p is the product and e the exchange. Both are int32_t, so swapped arguments would
// compile and look up something else.
std::string ScripLookups::GetDerivUniqueSymbolByProdExch(std::string_view s, int32_t p,
                                                         int32_t e) const {
    return TextOf(entries_[kGetDerivUniqueSymbolByProdExch], s, p, e);
}
std::string ScripLookups::GetAllExchSymbol(std::string_view s) const {
    return TextOf(entries_[kGetAllExchSymbol], s);
}
std::string ScripLookups::GetEquitySymbol(std::string_view s) const {
    return TextOf(entries_[kGetEquitySymbol], s);
}
std::string ScripLookups::GetEquitySeries(std::string_view s) const {
    return TextOf(entries_[kGetEquitySeries], s);
}
std::string ScripLookups::GetBoardType(std::string_view s) const {
    return TextOf(entries_[kGetBoardType], s);
}
std::string ScripLookups::GetNSEUniqSymforNB(std::string_view s) const {
    return TextOf(entries_[kGetNSEUniqSymforNB], s);
}
std::string ScripLookups::GetCIFCodeforSymbol_str(std::string_view s) const {
    return TextOf(entries_[kGetCIFCodeforSymbol_str], s);
}
int32_t ScripLookups::GetDisplayProduct(std::string_view s) const {
    return NumberOf(entries_[kGetDisplayProduct], s);
}
// Takes a product kind but no exchange, hence the separate two-argument helper.
std::string ScripLookups::GetDerivSymbolByProd(std::string_view s, int32_t kind) const {
    return TextOfKind(entries_[kGetDerivSymbolByProd], s, kind);
}
std::string ScripLookups::GetDerivSymbolByProdExch(std::string_view s, int32_t p, int32_t e) const {
    return TextOf(entries_[kGetDerivSymbolByProdExch], s, p, e);
}
int32_t ScripLookups::GetDisplayProductByProdExch(std::string_view s, int32_t p, int32_t e) const {
    return NumberOf(entries_[kGetDisplayProductByProdExch], s, p, e);
}
std::string ScripLookups::GetNSETradingcodeByProdExch(std::string_view s, int32_t p,
                                                      int32_t e) const {
    return TextOf(entries_[kGetNSETradingcodeByProdExch], s, p, e);
}
std::string ScripLookups::GetStrCIFCodeforSymbolByProdExch(std::string_view s, int32_t p,
                                                           int32_t e) const {
    return TextOf(entries_[kGetStrCIFCodeforSymbolByProdExch], s, p, e);
}
std::string ScripLookups::GetExpirystrDateByprodExch(std::string_view s, int32_t p,
                                                     int32_t e) const {
    return TextOf(entries_[kGetExpirystrDateByprodExch], s, p, e);
}
int32_t ScripLookups::GetStrikePriceBYProdExch(std::string_view s, int32_t p, int32_t e) const {
    return NumberOf(entries_[kGetStrikePriceBYProdExch], s, p, e);
}
std::string ScripLookups::GetSOBUYUniqeSymbolByProdExchstk(std::string_view s, int32_t p,
                                                           int32_t e) const {
    return TextOf(entries_[kGetSOBUYUniqeSymbolByProdExchstk], s, p, e);
}
std::string ScripLookups::GetSOSELLUniqeSymbolByProdExchstk(std::string_view s, int32_t p,
                                                            int32_t e) const {
    return TextOf(entries_[kGetSOSELLUniqeSymbolByProdExchstk], s, p, e);
}
// Returns a struct, which neither TextOf nor NumberOf can carry, so the null check and the
// argument copy are repeated here. An unbound entry gives a default-constructed InstrumentFactors.
InstrumentFactors ScripLookups::GetNum_demByProdExch(std::string_view s, int32_t p,
                                                     int32_t e) const {
    InstrumentFactors out;
    FactorsFn* fn = EntryAs<FactorsFn>(entries_[kGetNum_demByProdExch]);
    if (fn == nullptr) {
        return out;
    }
    std::string copy(s);
    const RawFactors raw = fn(copy.data(), p, e);
    // The bound is the size of the destination, which must not exceed the five values of
    // RawFactors.
    for (size_t i = 0; i < out.values.size(); ++i) {
        out.values[i] = raw.values[i];
    }
    return out;
}

std::string ScripLookups::GetDerivSymbol(std::string_view s) const {
    return TextOf(entries_[kGetDerivSymbol], s);
}
int32_t ScripLookups::GetStrikePrice(std::string_view s) const {
    return NumberOf(entries_[kGetStrikePrice], s);
}
// The exported function returns a char, so it is called through its own type; a zero character
// stands for an unbound entry.
char ScripLookups::GetOrderTypeByProdExch(std::string_view s, int32_t p, int32_t e) const {
    using CharPEFn = char(char*, int32_t, int32_t);
    CharPEFn* fn = EntryAs<CharPEFn>(entries_[kGetOrderTypeByProdExch]);
    if (fn == nullptr) {
        return '\0';
    }
    std::string copy(s);
    return fn(copy.data(), p, e);
}
// The range test comes first so that kEntryCount or a larger value never indexes the array.
bool ScripLookups::Bound(Entry entry) const {
    return entry < kEntryCount && entries_[entry].load(std::memory_order_acquire) != nullptr;
}
int32_t ScripLookups::GetExpiryDate(std::string_view s) const {
    return NumberOf(entries_[kGetExpiryDate], s);
}

// Exchange 1 selects the BSE lookup and any other number, 0 and 2 included, the NSE one. This pair
// uses the SR entries.
std::string ScripLookups::EquityUniqueSymbol(std::string_view symbol, int32_t exchange) const {
    return exchange == 1 ? GetUniqSymForBSESymSR(symbol) : GetUniqSymForNSESymSR(symbol);
}
// Chooses the exchange in the same way as EquityUniqueSymbol, but through the entries without SR.
std::string ScripLookups::UniqueSymbolOnExchange(std::string_view symbol, int32_t exchange) const {
    return exchange == 1 ? GetUniqSymForBSESym(symbol) : GetUniqSymForNSESym(symbol);
}

bool SettingLookups::Bind() {
    return BindAll("SettingStore.dll", entries_, kSettingNames);
}

namespace {
// Serves the settings that take no argument and return an int32_t; an unbound one reads as 0.
int32_t IntOf(const std::atomic<void*>& entry) {
    auto* fn = EntryAs<int32_t()>(entry);
    return fn == nullptr ? 0 : fn();
}
}  // namespace

std::string SettingLookups::GetUniqueUserID() const {
    auto* fn = EntryAs<const char*()>(entries_[kGetUniqueUserID]);
    return fn == nullptr ? std::string() : Copy(fn());
}
std::string SettingLookups::GetErrorCode(int32_t code) const {
    auto* fn = EntryAs<char*(int32_t)>(entries_[kGetErrorCode]);
    if (fn == nullptr) {
        return "Unkown Error";
    }
    char* text = fn(code);
    // The copy must be made before the release below, after which the library's pointer may no
    // longer be read.
    std::string out = Copy(text);
    if (auto* release = EntryAs<void(char*)>(entries_[kFreeSettingText])) {
        release(text);
    }
    return out;
}
int32_t SettingLookups::IsInvestor() const {
    return IntOf(entries_[kIsInvestor]);
}
// The exchange comes first here and the product second, the reverse of the p and e order in
// ScripLookups.
std::string SettingLookups::GetDisplayExch(int32_t exchange, int32_t product) const {
    auto* fn = EntryAs<const char*(int32_t, int32_t)>(entries_[kGetDisplayExch]);
    if (fn == nullptr) {
        return " ";
    }
    const char* text = fn(exchange, product);
    // Null becomes one space, as for an unbound entry, so Copy with its empty result does not fit.
    return text == nullptr ? std::string(" ") : std::string(text);
}
int32_t SettingLookups::GetSYP_Date() const {
    return IntOf(entries_[kGetSYP_Date]);
}
int32_t SettingLookups::GetNseFnoEnabled() const {
    return IntOf(entries_[kGetNseFnoEnabled]);
}
int32_t SettingLookups::GetCUREnabled() const {
    return IntOf(entries_[kGetCUREnabled]);
}
int32_t SettingLookups::GetNCDEnabled() const {
    return IntOf(entries_[kGetNCDEnabled]);
}
int32_t SettingLookups::GetMCDEnabled() const {
    return IntOf(entries_[kGetMCDEnabled]);
}
// The entry returns a single byte. Calling it through IntOf would use the wrong function type, so
// it is cast here and widened afterwards.
int32_t SettingLookups::GetLoginStatus() const {
    auto* fn = EntryAs<uint8_t()>(entries_[kGetLoginStatus]);
    return fn == nullptr ? 0 : fn();
}
int32_t SettingLookups::GetCompany() const {
    return IntOf(entries_[kGetCompany]);
}
// True means that the entry was bound and called; the number the library returns is not passed on.
bool SettingLookups::SetDownloadStatus(int32_t status) const {
    auto* fn = EntryAs<int32_t(int32_t)>(entries_[kSetDownloadStatus]);
    if (fn == nullptr) {
        return false;
    }
    fn(status);
    return true;
}
char SettingLookups::GetPriceQryFlag() const {
    auto* fn = EntryAs<char()>(entries_[kGetPriceQryFlag]);
    return fn == nullptr ? '\0' : fn();
}
// Hands out the raw slot, null when unbound. The caller must cast it to the signature used in
// GetDisplayExch and make its own null check.
void* SettingLookups::DisplayExchEntry() const {
    return entries_[kGetDisplayExch].load();
}

}  // namespace pelk::common
