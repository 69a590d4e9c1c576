#include "scrip_list.h"

#include <charconv>

#include "pelk/common/code_tables.h"

namespace quotepoll {

ScripEntry TScripList::NewEntry(std::string_view unique, int32_t type) {
    const UniqueParts parts = SplitUniqueSymbol(unique);
    ScripEntry e;
    e.symbol = parts.symbol.substr(0, 20);
    e.product = ProductIndexOf(parts.product);
    int32_t exchange = 0;
    std::from_chars(parts.exchange.data(), parts.exchange.data() + parts.exchange.size(), exchange);
    e.exchange = exchange;
    e.type = type;
    return e;
}

void TScripList::AddScrip(std::string_view unique, int32_t type, bool streaming) {
    const std::lock_guard lock(m_Lock);
    if (streaming && type == kStreamAdd) {
        if (auto main = m_RecursiveMap.find(unique); main != m_RecursiveMap.end()) {
            ++main->second.count;
            return;
        }
    }
    if (auto temp = m_TempMap.find(unique); temp != m_TempMap.end()) {
        ++temp->second.count;
    } else {
        m_TempMap.emplace(std::string(unique), NewEntry(unique, type));
    }
    if (!streaming) {
        if (auto main = m_RecursiveMap.find(unique); main != m_RecursiveMap.end()) {
            ++main->second.count;
        }
    }
}

bool TScripList::RemoveScrip(std::string_view unique, bool streaming) {
    const std::lock_guard lock(m_Lock);
    Log("sysmbol -->" + std::string(unique));
    if (auto main = m_RecursiveMap.find(unique); main != m_RecursiveMap.end()) {
        main->second.sent = false;
        --main->second.count;
        Log("Market Watch Remove List ---> " + std::string(unique) + " Map Size " +
            std::to_string(main->second.count));
        if (main->second.count <= 0) {
            m_RecursiveMap.erase(main);
            if (streaming) {
                AddScrip(unique, kStreamRemove, streaming);
                return true;
            }
        }
        if (!streaming) {
            m_TempMap.erase(std::string(unique));
        }
        return false;
    }
    if (!streaming) {
        Log("Market Watch Remove List not found " + std::string(unique) + "!!");
        if (m_TempMap.erase(std::string(unique)) == 0) {
            Log("Remove Market Watch Temp List not found-> " + std::string(unique));
        }
        return false;
    }
    if (m_TempMap.erase(std::string(unique)) > 0) {
        Log("<-- Remove Market Watch Temp List --> ");
        return false;
    }
    Log("Remove Market Watch Temp List not found[" + std::string(unique) + "]");
    AddScrip(unique, kStreamRemove, streaming);
    return true;
}

void TScripList::ResetAll(bool keepSent) {
    const std::lock_guard lock(m_Lock);
    for (auto& [key, entry] : m_TempMap) {
        // The key is rebuilt from the table's product text: "0" stands as "2" afterwards.
        const std::string rebuilt = std::to_string(entry.exchange) + "-" +
                                    std::string(pelk::common::kProduct.Encode(entry.product)) +
                                    "-" + entry.symbol;
        entry.sent = false;
        entry.type = kRefresh;
        m_RecursiveMap.try_emplace(rebuilt, entry);
    }
    m_TempMap.clear();
    for (auto& [key, entry] : m_RecursiveMap) {
        if (entry.type != kNeverCollected) {
            entry.type = kRefresh;
            if (!keepSent) {
                entry.sent = false;
            }
        }
    }
}

void TScripList::ResetScrip(std::string_view unique, bool streaming) {
    const std::lock_guard lock(m_Lock);
    if (auto main = m_RecursiveMap.find(unique); main != m_RecursiveMap.end()) {
        main->second.sent = true;
        main->second.type = kRefresh;
    }
    if (auto temp = m_TempMap.find(unique); temp != m_TempMap.end()) {
        ScripEntry entry = temp->second;
        entry.sent = !streaming;
        entry.type = kRefresh;
        m_TempMap.erase(temp);
        if (m_RecursiveMap.try_emplace(std::string(unique), entry).second) {
            Log("<Recursive list size after resetscrip> [" + std::to_string(m_RecursiveMap.size()) +
                "] ");
        }
    }
}

Collected TScripList::CollectSymbols(bool fromMain, bool streaming) {
    const std::lock_guard lock(m_Lock);
    Collected out;
    auto& map = fromMain ? m_RecursiveMap : m_TempMap;
    Log(fromMain ? "<Recursive list size> [" + std::to_string(map.size()) + "] "
                 : "< m_TempMap list size > [" + std::to_string(map.size()) + "] ");
    for (auto& [key, entry] : map) {
        if (fromMain && streaming) {
            entry.sent = false;
        }
        if (!entry.sent && entry.type != kNeverCollected) {
            out.uniques.push_back(key);
            const int group = GroupOf(entry.product, entry.exchange);
            if (group >= 0) {
                out.groups[static_cast<size_t>(group)].push_back(entry.symbol);
            }
        }
        if (entry.type != kRefresh && entry.type != kNeverCollected) {
            out.changed = true;
        }
        if (!fromMain) {
            entry.sent = true;
        }
    }
    return out;
}

bool TScripList::IsInTempList(std::string_view unique) const {
    const std::lock_guard lock(m_Lock);
    return m_TempMap.find(unique) != m_TempMap.end();
}

int TScripList::GetMainCount() const {
    const std::lock_guard lock(m_Lock);
    return static_cast<int>(m_RecursiveMap.size());
}

int TScripList::GetTempCount() const {
    const std::lock_guard lock(m_Lock);
    return static_cast<int>(m_TempMap.size());
}

void TScripList::ClearAll() {
    const std::lock_guard lock(m_Lock);
    m_RecursiveMap.clear();
    m_TempMap.clear();
}

void TScripList::ClearTemp() {
    const std::lock_guard lock(m_Lock);
    m_TempMap.clear();
}

bool TScripList::Find(std::string_view unique, bool main, ScripEntry* out) const {
    const std::lock_guard lock(m_Lock);
    const auto& map = main ? m_RecursiveMap : m_TempMap;
    const auto it = map.find(unique);
    if (it == map.end()) {
        return false;
    }
    if (out != nullptr) {
        *out = it->second;
    }
    return true;
}

}  // namespace quotepoll
