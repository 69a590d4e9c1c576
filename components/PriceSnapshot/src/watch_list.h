#pragma once
// The instruments of PriceSnapshot's price download: the temporary map of those not yet priced
// and the recurring map of those polled on every cycle, each entry counting its watchers and
// marked when a price for it arrived in the current cycle. One lock for every operation.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pricesnapshot {

inline constexpr int32_t kAnsweredType = 5;

struct WatchEntry {
    int32_t type = 0;  // kAnsweredType once recurring or answered
    bool answered = false;
    int32_t count = 1;
};

class TScripList {
public:
    void AddScrip(std::string_view symbol, bool toRecurring);
    void RemoveScrip(std::string_view symbol, bool countOff);
    void ResetScrip(std::string_view symbol);
    void ResetAllScrips();
    // Appends the unanswered symbols of a map; true when the map holds an entry of another type
    // than 5.
    bool CollectSymbols(std::vector<std::string>& out, bool recurring) const;
    int GetMainCount() const;
    int GetTempCount() const;
    void ClearAll();
    bool Find(std::string_view symbol, bool recurring, WatchEntry* out) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, WatchEntry, std::less<>> m_RecursiveMap;
    std::map<std::string, WatchEntry, std::less<>> m_TempMap;
};

}  // namespace pricesnapshot
