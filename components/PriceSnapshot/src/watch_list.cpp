/*
 * Keeps two symbol-keyed maps under one mutex and moves entries from the temporary to the
 * recurring one. A symbol usually enters the temporary map, and ResetScrip moves it over, marked
 * answered, while ResetAllScrips moves whatever is left and clears the marks for a new cycle.
 * CollectSymbols then lists what is still unanswered. Methods take the lock themselves and it is
 * not recursive, so none may call another.
 */
#include "watch_list.h"

namespace pricesnapshot {

void TScripList::AddScrip(std::string_view symbol, bool toRecurring) {
    const std::lock_guard lock(mutex_);
    if (toRecurring) {
        auto [it, added] = m_RecursiveMap.try_emplace(std::string(symbol));
        if (added) {
            it->second.type = kAnsweredType;
        } else {
            ++it->second.count;
        }
        return;
    }
    auto [it, added] = m_TempMap.try_emplace(std::string(symbol));
    if (!added) {
        ++it->second.count;
    }
    // A watcher added as temporary also counts on an existing recurring entry: recurring count 1
    // becomes 2 here.
    if (auto main = m_RecursiveMap.find(symbol); main != m_RecursiveMap.end()) {
        ++main->second.count;
    }
}

void TScripList::RemoveScrip(std::string_view symbol, bool countOff) {
    const std::lock_guard lock(mutex_);
    if (auto main = m_RecursiveMap.find(symbol); main != m_RecursiveMap.end()) {
        main->second.answered = false;
        // The count drops only when countOff is set; otherwise the entry stays and just loses its
        // answered mark. With count 2 the first counted removal leaves 1, the second erases.
        if (countOff && --main->second.count <= 0) {
            m_RecursiveMap.erase(main);
        }
    }
    if (auto temp = m_TempMap.find(symbol); temp != m_TempMap.end()) {
        m_TempMap.erase(temp);
    }
}

void TScripList::ResetScrip(std::string_view symbol) {
    const std::lock_guard lock(mutex_);
    if (auto main = m_RecursiveMap.find(symbol); main != m_RecursiveMap.end()) {
        main->second.answered = true;
        main->second.type = kAnsweredType;
    }
    if (auto temp = m_TempMap.find(symbol); temp != m_TempMap.end()) {
        // Copied because erase destroys the entry that temp points to.
        WatchEntry entry = temp->second;
        entry.answered = true;
        entry.type = kAnsweredType;
        m_TempMap.erase(temp);
        // Has no effect when the symbol is already recurring: that entry keeps its own count and
        // was marked above.
        m_RecursiveMap.try_emplace(std::string(symbol), entry);
    }
}

void TScripList::ResetAllScrips() {
    const std::lock_guard lock(mutex_);
    for (auto& [symbol, entry] : m_TempMap) {
        m_RecursiveMap.try_emplace(symbol, entry);
    }
    m_TempMap.clear();
    for (auto& [symbol, entry] : m_RecursiveMap) {
        entry.answered = false;
        entry.type = kAnsweredType;
    }
}

bool TScripList::CollectSymbols(std::vector<std::string>& out, bool recurring) const {
    const std::lock_guard lock(mutex_);
    bool untyped = false;
    for (const auto& [symbol, entry] : recurring ? m_RecursiveMap : m_TempMap) {
        if (!entry.answered) {
            out.push_back(symbol);
        }
        // Answered entries take part in this test too, though they are not listed.
        untyped = untyped || entry.type != kAnsweredType;
    }
    return untyped;
}

int TScripList::GetMainCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(m_RecursiveMap.size());
}

int TScripList::GetTempCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(m_TempMap.size());
}

void TScripList::ClearAll() {
    const std::lock_guard lock(mutex_);
    m_RecursiveMap.clear();
    m_TempMap.clear();
}

bool TScripList::Find(std::string_view symbol, bool recurring, WatchEntry* out) const {
    const std::lock_guard lock(mutex_);
    const auto& map = recurring ? m_RecursiveMap : m_TempMap;
    const auto it = map.find(symbol);
    if (it == map.end()) {
        return false;
    }
    if (out != nullptr) {
        *out = it->second;
    }
    return true;
}

}  // namespace pricesnapshot
