#pragma once
// Environment variables held in the registry (the machine-wide Session Manager environment, or
// the current user's), and the pair collection their lists come in.

#include <QString>

#include <optional>
#include <vector>

#include "pelk/setup/Registry.h"

namespace setup {

struct cValuePair {
    QString Variable;
    QString Value;
};

// Pairs keyed by their variable name (without regard to case), in the order of adding.
class cValuePairs {
public:
    // Raises error 457 (key already in the collection) for a duplicate name.
    void Add(const cValuePair& pair, const QString& key);
    // 1-based; error 9 outside 1 to Count.
    const cValuePair& Item(int index) const;
    // Error 5 for an unknown name.
    const cValuePair& Item(const QString& key) const;
    int Count() const { return static_cast<int>(pairs_.size()); }
    void Remove(int index);
    void Clear() { pairs_.clear(); }
    auto begin() const { return pairs_.begin(); }
    auto end() const { return pairs_.end(); }
    size_t size() const { return pairs_.size(); }
    const cValuePair& operator[](size_t i) const { return pairs_[i]; }

private:
    std::vector<cValuePair> pairs_;
};

class System {
public:
    System();
    // A root and key of its own (the current user's "Environment").
    System(int32_t root, const QString& key);

    // The value as text: REG_SZ as stored, REG_EXPAND_SZ expanded, REG_DWORD in decimal; a
    // missing variable is empty.
    QString Environment(const QString& name);
    // The value as stored, references unexpanded.
    QString StoredEnvironment(const QString& name) const;
    // Written as an expandable string when it holds "%...%", else a plain string; the change is
    // announced (a log line). Raises the registry error when it cannot be written.
    void setEnvironment(const QString& name, const QString& value);
    // Every variable with its value, built on the first call and not refreshed afterwards.
    const cValuePairs& List();

private:
    Registry registry_;
    std::optional<cValuePairs> list_;
};

// Thrown by the collection with the runtime's error number.
struct CollectionError : std::runtime_error {
    CollectionError(int number, const char* what) : std::runtime_error(what), number(number) {}
    int number;
};

}  // namespace setup
