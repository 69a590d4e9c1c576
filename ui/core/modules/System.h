#pragma once
// The machine-wide environment variables (the registry's Session Manager environment): read one,
// write one as a plain string and announce the change, and list them all once.

#include <QString>

#include <optional>
#include <vector>

namespace modules {

struct cValuePair {
    QString Variable;
    QString Value;
};

class System {
public:
    // The value as text; an expandable string comes back expanded; a missing variable is empty.
    QString Environment(const QString& name) const;
    // Stored as a plain string (REG_SZ), then the change is announced.
    void setEnvironment(const QString& name, const QString& value);
    // Every variable with its value, built on the first call and not refreshed afterwards.
    const std::vector<cValuePair>& List();

private:
    std::optional<std::vector<cValuePair>> list_;
};

}  // namespace modules
