#pragma once
// The instrument master's lookups and the settings store's getters as the order and cache
// components call them: bound by name at Initialise, called with a private copy of the text
// (the lookups trim it in place), the answer copied at once. A lookup or getter that did not
// bind is never called: it answers the empty text, or 0 (its library's loader wrote the ERR
// line). Binding may run again while other threads call; every entry point is atomic.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelk::common {

// The five factors of GetNum_demByProdExch: quantity numerator and denominator, price
// numerator and denominator, trade lot.
struct InstrumentFactors {
    std::array<int32_t, 5> values{};
};

class ScripLookups {
public:
    // Loads "ScripMaster.dll" and binds every lookup below; false when the library did not load.
    bool Bind();

    std::string GetEquityUniqueSymbol(std::string_view symbol) const;
    std::string GetUniqSymForNSESym(std::string_view symbol) const;
    std::string GetUniqSymForBSESym(std::string_view symbol) const;
    std::string GetUniqSymForNSESymSR(std::string_view symbol) const;
    std::string GetUniqSymForBSESymSR(std::string_view symbol) const;
    std::string GetDerivUniqueSymbol(std::string_view symbol) const;
    std::string GetDerivUniqueSymbolByProdExch(std::string_view symbol, int32_t product,
                                               int32_t exchange) const;
    std::string GetAllExchSymbol(std::string_view unique) const;
    std::string GetEquitySymbol(std::string_view unique) const;
    std::string GetEquitySeries(std::string_view unique) const;
    std::string GetBoardType(std::string_view unique) const;
    std::string GetNSEUniqSymforNB(std::string_view unique) const;
    std::string GetCIFCodeforSymbol_str(std::string_view unique) const;
    int32_t GetDisplayProduct(std::string_view symbol) const;
    std::string GetDerivSymbolByProdExch(std::string_view unique, int32_t product,
                                         int32_t exchange) const;
    int32_t GetDisplayProductByProdExch(std::string_view unique, int32_t product,
                                        int32_t exchange) const;
    std::string GetNSETradingcodeByProdExch(std::string_view unique, int32_t product,
                                            int32_t exchange) const;
    std::string GetStrCIFCodeforSymbolByProdExch(std::string_view unique, int32_t product,
                                                 int32_t exchange) const;
    std::string GetExpirystrDateByprodExch(std::string_view unique, int32_t product,
                                           int32_t exchange) const;
    int32_t GetStrikePriceBYProdExch(std::string_view unique, int32_t product,
                                     int32_t exchange) const;
    std::string GetSOBUYUniqeSymbolByProdExchstk(std::string_view unique, int32_t product,
                                                 int32_t exchange) const;
    std::string GetSOSELLUniqeSymbolByProdExchstk(std::string_view unique, int32_t product,
                                                  int32_t exchange) const;
    InstrumentFactors GetNum_demByProdExch(std::string_view unique, int32_t product,
                                           int32_t exchange) const;
    bool Bound(size_t entry) const { return entry < kEntryCount && entries_[entry].load(); }
    std::string GetDerivSymbol(std::string_view unique) const;
    // The contract's symbol as the derivatives master holds it: kind 1 currency futures, 5
    // futures and options; " " for another kind or a contract it lacks.
    std::string GetDerivSymbolByProd(std::string_view contract, int32_t kind) const;
    int32_t GetStrikePrice(std::string_view unique) const;
    int32_t GetExpiryDate(std::string_view unique) const;
    // The instrument's order-type character ('S' for a spread contract), '\0' when unbound.
    char GetOrderTypeByProdExch(std::string_view unique, int32_t product, int32_t exchange) const;

    // The unique symbol of an equity symbol on an exchange: BSE's table for exchange 1, NSE's
    // for every other.
    std::string EquityUniqueSymbol(std::string_view symbol, int32_t exchange) const;
    // The same from the tables of the display symbols (GetUniqSymForBSESym, GetUniqSymForNSESym).
    std::string UniqueSymbolOnExchange(std::string_view symbol, int32_t exchange) const;

    enum Entry : size_t {
        kGetEquityUniqueSymbol,
        kGetUniqSymForNSESym,
        kGetUniqSymForBSESym,
        kGetUniqSymForNSESymSR,
        kGetUniqSymForBSESymSR,
        kGetDerivUniqueSymbol,
        kGetDerivUniqueSymbolByProdExch,
        kGetAllExchSymbol,
        kGetEquitySymbol,
        kGetEquitySeries,
        kGetBoardType,
        kGetNSEUniqSymforNB,
        kGetCIFCodeforSymbol_str,
        kGetDisplayProduct,
        kGetDerivSymbolByProdExch,
        kGetDisplayProductByProdExch,
        kGetNSETradingcodeByProdExch,
        kGetStrCIFCodeforSymbolByProdExch,
        kGetExpirystrDateByprodExch,
        kGetStrikePriceBYProdExch,
        kGetSOBUYUniqeSymbolByProdExchstk,
        kGetSOSELLUniqeSymbolByProdExchstk,
        kGetNum_demByProdExch,
        kGetDerivSymbol,
        kGetStrikePrice,
        kGetExpiryDate,
        kGetDerivSymbolByProd,
        kGetOrderTypeByProdExch,
        kEntryCount
    };
    // Whether the entry point bound.
    bool Bound(Entry entry) const;

private:
    std::array<std::atomic<void*>, kEntryCount> entries_{};
};

// The SettingStore getters of the order and cache components.
class SettingLookups {
public:
    // Loads "SettingStore.dll" and binds every getter below; false when it did not load.
    bool Bind();

    std::string GetUniqueUserID() const;
    // The message text of an error code; "Unkown Error" for a code the table lacks.
    std::string GetErrorCode(int32_t code) const;
    int32_t IsInvestor() const;
    // The display name of (exchange, product); " " when there is none.
    std::string GetDisplayExch(int32_t exchange, int32_t product) const;
    int32_t GetSYP_Date() const;
    int32_t GetNseFnoEnabled() const;
    int32_t GetCUREnabled() const;
    int32_t GetNCDEnabled() const;
    int32_t GetMCDEnabled() const;
    int32_t GetLoginStatus() const;
    int32_t GetCompany() const;
    // The download status (1 while the convert-to-delivery download runs); false when unbound.
    bool SetDownloadStatus(int32_t status) const;
    // The price query mode character ('N', 'Y', 'S'); '\0' when unbound.
    char GetPriceQryFlag() const;
    bool Bound(size_t entry) const { return entry < kEntryCount && entries_[entry].load(); }
    // The raw GetDisplayExch entry point, for the layer's GetDisplayExchangeName.
    void* DisplayExchEntry() const;

    enum Entry : size_t {
        kGetUniqueUserID,
        kGetErrorCode,
        kFreeSettingText,
        kIsInvestor,
        kGetDisplayExch,
        kGetSYP_Date,
        kGetNseFnoEnabled,
        kGetCUREnabled,
        kGetNCDEnabled,
        kGetMCDEnabled,
        kGetLoginStatus,
        kGetCompany,
        kSetDownloadStatus,
        kGetPriceQryFlag,
        kEntryCount
    };

private:
    std::array<std::atomic<void*>, kEntryCount> entries_{};
};

}  // namespace pelk::common
