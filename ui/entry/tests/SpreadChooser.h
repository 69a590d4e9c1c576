#pragma once
// The spread chooser beside the tickets, as a recorder of the symbols it is asked to follow,
// installed for the test's scope.

#include <QString>
#include <QVariantList>

#include <vector>

#include "shell/modules/BookCalls.h"

namespace entrytest {

class SpreadChooser final : public modules::NotLoaded<modules::BookCalls> {
public:
    SpreadChooser() : installed_(*this) {}
    void FollowSymbol(const QString& symbol, const QString& caption, bool quick) override {
        calls.push_back({symbol, caption, quick});
    }
    std::vector<QVariantList> calls;

private:
    modules::ScopedAreaCalls<modules::BookCalls> installed_;
};

}  // namespace entrytest
