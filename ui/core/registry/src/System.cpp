/*
 * Reads, writes and lists environment values held under one registry key, the machine-wide one
 * unless a root and key are given. Environment and setEnvironment share the member registry_ and
 * set its value name on every call. List fills its cache through Environment on the first call and
 * returns that same list afterwards, so later writes do not appear in it.
 */
#include "pelk/setup/System.h"

#include <algorithm>

#include "pelk/platform/log.h"
#include "pelk/platform/registry.h"

namespace setup {
namespace {

constexpr char kEnvironmentKey[] =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

}  // namespace

void cValuePairs::Add(const cValuePair& pair, const QString& key) {
    // Names are compared without case: with "path" held, adding under "PATH" throws 457.
    const bool taken = std::any_of(pairs_.begin(), pairs_.end(), [&](const cValuePair& p) {
        return p.Variable.compare(key, Qt::CaseInsensitive) == 0;
    });
    if (taken) {
        throw CollectionError(457,
                              "This key is already associated with an element of this "
                              "collection");
    }
    pairs_.push_back(pair);
    // A pair without a name takes the key as its name, because the lookups search Variable.
    pairs_.back().Variable = pair.Variable.isEmpty() ? key : pair.Variable;
}

const cValuePair& cValuePairs::Item(int index) const {
    // Positions start at 1: with two pairs, 1 and 2 are valid, while 0 and 3 throw.
    if (index < 1 || index > Count()) {
        throw CollectionError(9, "Subscript out of range");
    }
    return pairs_[static_cast<size_t>(index - 1)];
}

const cValuePair& cValuePairs::Item(const QString& key) const {
    for (const cValuePair& p : pairs_) {
        if (p.Variable.compare(key, Qt::CaseInsensitive) == 0) {
            return p;
        }
    }
    throw CollectionError(5, "Invalid procedure call or argument");
}

void cValuePairs::Remove(int index) {
    // Called only for its range check, which throws before erase is given a position outside the
    // list.
    Item(index);
    pairs_.erase(pairs_.begin() + (index - 1));
}

System::System() : System(HKEY_LOCAL_MACHINE, QString::fromLatin1(kEnvironmentKey)) {}

System::System(int32_t root, const QString& key) {
    registry_.setClassKey(root);
    registry_.setSectionKey(key);
}

QString System::Environment(const QString& name) {
    registry_.setValueKey(name);
    // Clears the default, so a missing value reads as empty text.
    registry_.setDefault({});
    const QVariant value = registry_.Value();
    if (value.typeId() == QMetaType::QByteArray) {
        return {};
    }
    return value.toString();
}

// Goes past registry_.Value to get the text as stored: a reference such as %NAME% stays unexpanded
// and survives being written back. A root other than HKEY_CURRENT_USER is read as the local
// machine.
QString System::StoredEnvironment(const QString& name) const {
    const std::optional<std::string> text = platform::ReadRegistryText(
        registry_.ClassKey() == HKEY_CURRENT_USER ? platform::Hive::CurrentUser
                                                  : platform::Hive::LocalMachine,
        registry_.SectionKey().toLatin1().toStdString(), name.toLatin1().toStdString());
    return text ? QString::fromLatin1(*text) : QString();
}

void System::setEnvironment(const QString& name, const QString& value) {
    registry_.setValueKey(name);
    registry_.setValueType(REG_SZ);
    registry_.setValue(value);
    // The running programs read the store again; the announcement is a log line.
    platform::LogLine(platform::LogLevel::Info,
                      "Environment changed: " + name.toLatin1().toStdString());
}

const cValuePairs& System::List() {
    if (!list_) {
        list_.emplace();
        QStringList names;
        int32_t count = 0;
        registry_.EnumerateValues(names, count);
        for (const QString& name : names) {
            list_->Add({name, Environment(name)}, name);
        }
    }
    return *list_;
}

}  // namespace setup
