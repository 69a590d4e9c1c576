#pragma once
// The windows' log-off resets: each area registers its own under a name and an order, and the
// log-off runs them all in that order (equal orders by name). A reset that fails is reported
// under "LogoffHooks.<name>" and the others still run. GUI thread.

#include <QString>
#include <QStringList>

#include <functional>

namespace notification::LogoffHooks {

// A second registration under a name replaces the first.
void Register(const QString& name, int order, std::function<void()> reset);
void Unregister(const QString& name);
// Runs every reset; gives the names in the order they ran.
QStringList RunAll();

}  // namespace notification::LogoffHooks
