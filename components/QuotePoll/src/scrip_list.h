#pragma once
// The instruments QuotePoll asks prices for. Each list keeps two maps by unique symbol
// ("<exchange>-<product code>-<symbol>"): the temporary map of instruments just added and not
// yet priced, and the main map of the instruments polled on every cycle. One recursive lock
// guards both maps for the whole of every operation.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/common/price_query_messages.h"

namespace quotepoll {

// Request types as the entries and the price request carry them.
enum RequestType : int32_t {
    kAdd = 0,
    kContinue = 2,
    kLeftAsSent = 3,
    kNeverCollected = 4,
    kRefresh = 5,
    kStreamAdd = 7,
    kStreamRemove = 8,
};

using pelk::common::price_query::GroupOf;
using pelk::common::price_query::kRequestGroups;
using pelk::common::price_query::ProductIndexOf;
using pelk::common::price_query::SplitUniqueSymbol;
using pelk::common::price_query::SymbolGroups;
using pelk::common::price_query::UniqueParts;

struct ScripEntry {
    std::string symbol;
    int32_t product = 10;
    int32_t exchange = 0;
    int32_t type = kAdd;
    bool sent = false;
    int32_t count = 1;
};

// What a collection took: the unique symbols and, by group, the bare symbols.
struct Collected {
    std::vector<std::string> uniques;
    SymbolGroups groups;
    bool changed = false;
};

class TScripList {
public:
    using LogFn = std::function<void(const std::string&)>;
    explicit TScripList(LogFn log = {}) : log_(std::move(log)) {}

    // streaming: the component works in streaming mode.
    void AddScrip(std::string_view unique, int32_t type, bool streaming);
    // Returns true when, in streaming mode, the last watch of a polled instrument left and a
    // removal entry was put into the temporary map.
    bool RemoveScrip(std::string_view unique, bool streaming);
    void ResetAll(bool keepSent);
    void ResetScrip(std::string_view unique, bool streaming);
    Collected CollectSymbols(bool fromMain, bool streaming);

    bool IsInTempList(std::string_view unique) const;
    int GetMainCount() const;
    int GetTempCount() const;
    void ClearAll();
    void ClearTemp();
    // A copy of one entry, for tests and logs; false when the map does not hold it.
    bool Find(std::string_view unique, bool main, ScripEntry* out) const;

private:
    void Log(const std::string& text) const {
        if (log_) {
            log_(text);
        }
    }
    static ScripEntry NewEntry(std::string_view unique, int32_t type);

    LogFn log_;
    mutable std::recursive_mutex m_Lock;
    std::map<std::string, ScripEntry, std::less<>> m_RecursiveMap;
    std::map<std::string, ScripEntry, std::less<>> m_TempMap;
};

}  // namespace quotepoll
