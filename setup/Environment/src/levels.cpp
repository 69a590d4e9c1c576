#include "levels.h"

#include <cstdlib>

extern char** environ;

namespace environment {

RegistryLevel::RegistryLevel(bool user)
    : system_(user ? setup::System(setup::HKEY_CURRENT_USER, QStringLiteral("Environment"))
                   : setup::System()) {}

QString ProcessLevel::Environment(const QString& strName) {
    // The whole value, however long (the fixed buffer of 256 characters is not kept).
    const char* value = std::getenv(strName.toLocal8Bit().constData());
    return value != nullptr ? QString::fromLocal8Bit(value) : QString();
}

void ProcessLevel::setEnvironment(const QString& strName, const QString& value) {
    setenv(strName.toLocal8Bit().constData(), value.toLocal8Bit().constData(), 1);
}

const setup::cValuePairs& ProcessLevel::List() {
    if (!list_) {
        list_.emplace();
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
            const QString text = QString::fromLocal8Bit(*entry);
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            // Entries without a name, or with one seen already, are skipped.
            if (eq <= 0) {
                continue;
            }
            const QString name = text.left(eq);
            try {
                list_->Add({name, text.mid(eq + 1)}, name);
            } catch (const setup::CollectionError&) {
            }
        }
    }
    return *list_;
}

}  // namespace environment
