/*
 * Keeps the registered resets in one process-wide list and runs them on request. Registering under
 * a name first drops its older entry, so a name occurs once.
 */
#include "shell/notification/LogoffHooks.h"

#include <algorithm>
#include <vector>

#include "core/vb/ErrorHook.h"

namespace notification::LogoffHooks {
namespace {

struct Hook {
    QString name;
    int order = 0;
    std::function<void()> reset;
};

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

}  // namespace

void Register(const QString& name, int order, std::function<void()> reset) {
    Unregister(name);
    Hooks().push_back({name, order, std::move(reset)});
}

void Unregister(const QString& name) {
    auto& hooks = Hooks();
    hooks.erase(
        std::remove_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.name == name; }),
        hooks.end());
}

QStringList RunAll() {
    // The run works on this copy: a hook added during it waits for the next run, and one removed
    // during it still runs.
    std::vector<Hook> hooks = Hooks();  // a reset may register or remove hooks
    // For example, 20 "A", 10 "C" and 10 "B" run as B, C, A.
    std::stable_sort(hooks.begin(), hooks.end(), [](const Hook& a, const Hook& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    QStringList ran;
    for (const Hook& hook : hooks) {
        err::CatchAndReport(QStringLiteral("LogoffHooks.") + hook.name, hook.reset);
        ran << hook.name;
    }
    return ran;
}

}  // namespace notification::LogoffHooks
