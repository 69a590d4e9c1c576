#pragma once
// The table of procedures reached by name: the names stored files and the by-name tables of the
// menus and pop-ups hold. Calls between windows that no stored name needs are typed instead.
// GUI thread only.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <map>
#include <optional>

#include "core/forms/LateBinding.h"

namespace mdlMainGenericCode {

// The procedures of other areas the main window reaches by name ("LockWorkstation",
// "mdlMainGenericCode.fnmniCashStatement", "frmMW.mBuy_Click" ...); the main module's own
// commands are called directly. A missing one writes the line of
// a lookup that missed (forms::NotAvailable), naming it and its caller, and does nothing.
namespace Procedures {
using Procedure = std::function<QVariant(const QVariantList& args)>;
void Register(const QString& name, Procedure procedure);
void Register(const QString& name, std::function<void()> procedure);
void Unregister(const QString& name);
bool Has(const QString& name);
// The whole table and putting it back (tests, which put recorders in its place).
std::map<QString, Procedure> SaveForTests();
void RestoreForTests(std::map<QString, Procedure> saved);
// The procedure's result; nothing when it is not there.
std::optional<QVariant> Call(const QString& name, const QVariantList& args = {},
                             const forms::Caller& caller = forms::Caller::current());
}  // namespace Procedures

}  // namespace mdlMainGenericCode
