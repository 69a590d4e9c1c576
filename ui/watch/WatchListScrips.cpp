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

QString ScripOfValue(const QString& value) {
    QStringList fields = modStrings::SplitString(Undoubled(value), u"/", u"\\", true);
    for (QString& field : fields) {
        field.remove(modStrings::kTerminator);
        field = field.trimmed().toUpper();
    }
    while (!fields.isEmpty() && fields.back().isEmpty()) {
        fields.removeLast();
    }
    return fields.join(QLatin1Char('/'));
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

namespace {

// Every scrip of the section in key order, each symbol of an exchange (and board) once, and
// each instrument once: its value, the unique symbol written beside it, and the one the master
// resolves (empty when none). One symbol on two exchanges is two scrips, which may belong to
// two users of the installation.
struct WalkedScrip {
    QString value;
    QString written;
    QString resolved;
};

std::vector<WalkedScrip> Walk(const QStringList& keys,
                              const std::function<QString(const QString& key)>& read,
                              const UniqueLookups& lookups) {
    std::vector<WalkedScrip> out;
    QSet<QString> taken;
    QSet<QString> instruments;
    for (const QString& key : keys) {
        if (!IsScripKey(key) || ScripNumber(key) < 0) {
            continue;
        }
        const QString value = read(key);
        const QString symbol = SymbolOfValue(Undoubled(value));
        const QString scrip = ScripOfValue(value);
        if (symbol.isEmpty() || taken.contains(scrip)) {
            continue;
        }
        // The unique symbol written beside the scrip, when the master knows it.
        const QString written = read(QStringLiteral("USymbol") + key.mid(1)).trimmed();
        QString unique = written;
        if (unique.isEmpty() || !lookups.known(unique)) {
            unique = lookups.bySymbol(symbol).trimmed();
        }
        if (!unique.isEmpty() && instruments.contains(unique)) {
            continue;
        }
        taken.insert(scrip);
        if (!unique.isEmpty()) {
            instruments.insert(unique);
        }
        out.push_back({value, written, unique});
    }
    return out;
}

}  // namespace

std::vector<std::pair<QString, QString>> UsableScrips(
    const QStringList& keys, const std::function<QString(const QString& key)>& read,
    const UniqueLookups& lookups) {
    std::vector<std::pair<QString, QString>> out;
    for (const WalkedScrip& s : Walk(keys, read, lookups)) {
        if (!s.resolved.isEmpty()) {
            out.emplace_back(s.value, s.resolved);
        }
    }
    return out;
}

std::vector<std::pair<size_t, StoredScrip>> UnresolvedScrips(
    const QStringList& keys, const std::function<QString(const QString& key)>& read,
    const UniqueLookups& lookups) {
    std::vector<std::pair<size_t, StoredScrip>> out;
    const std::vector<WalkedScrip> walked = Walk(keys, read, lookups);
    for (size_t i = 0; i < walked.size(); ++i) {
        if (walked[i].resolved.isEmpty()) {
            out.emplace_back(i, StoredScrip{walked[i].value, walked[i].written});
        }
    }
    return out;
}

std::vector<StoredScrip> WriteBackScrips(
    std::vector<StoredScrip> rows, const std::vector<std::pair<size_t, StoredScrip>>& unresolved) {
    QSet<QString> scrips;
    for (const StoredScrip& row : rows) {
        scrips.insert(ScripOfValue(row.value));
    }
    for (const auto& [place, scrip] : unresolved) {
        // A row of the window with the same symbol on the same exchange is the same scrip,
        // written already; the same symbol on another exchange is another user's row.
        if (scrips.contains(ScripOfValue(scrip.value))) {
            continue;
        }
        const auto at = static_cast<std::ptrdiff_t>(std::min(place, rows.size()));
        rows.insert(rows.begin() + at, scrip);
    }
    return rows;
}

}  // namespace watch::lists
