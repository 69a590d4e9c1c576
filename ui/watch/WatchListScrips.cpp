#include "watch/WatchListScrips.h"

#include <QSet>

#include <algorithm>

#include "core/vb/modStrings.h"

namespace watch::lists {

QString SymbolOfValue(const QString& value) {
    QStringList fields = modStrings::SplitString(value, u"/", u"\\", true);
    QString symbol = fields.value(0);
    symbol.remove(modStrings::kTerminator);
    return symbol.trimmed();
}

QString Undoubled(QString text) {
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

bool IsScripKey(const QString& key) {
    return key.startsWith(QLatin1Char('S')) &&
           key.compare(QLatin1String("SYMBOL"), Qt::CaseInsensitive) != 0;
}

int ScripNumber(const QString& key) {
    if (!key.startsWith(QLatin1Char('S'))) {
        return -1;
    }
    bool ok = false;
    const int n = key.mid(1).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

int64_t NextScripNumber(const QStringList& keys) {
    int64_t next = 0;
    for (const QString& key : keys) {
        next = std::max(next, int64_t{ScripNumber(key)} + 1);
    }
    return next;
}

std::vector<std::pair<QString, QString>> UsableScrips(
    const QStringList& keys, const std::function<QString(const QString& key)>& read,
    const UniqueLookups& lookups) {
    std::vector<std::pair<QString, QString>> out;
    QSet<QString> taken;
    for (const QString& key : keys) {
        if (!IsScripKey(key) || ScripNumber(key) < 0) {
            continue;
        }
        const QString value = read(key);
        const QString symbol = SymbolOfValue(Undoubled(value));
        if (symbol.isEmpty() || taken.contains(symbol.toUpper())) {
            continue;
        }
        taken.insert(symbol.toUpper());
        // The unique symbol written beside the scrip, when the master knows it.
        QString unique = read(QStringLiteral("USymbol") + key.mid(1)).trimmed();
        if (unique.isEmpty() || !lookups.known(unique)) {
            unique = lookups.bySymbol(symbol).trimmed();
        }
        if (!unique.isEmpty()) {
            out.emplace_back(value, unique);
        }
    }
    return out;
}

}  // namespace watch::lists
