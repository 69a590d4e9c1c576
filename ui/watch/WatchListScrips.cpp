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

std::vector<SectionScrip> SectionScrips(const QStringList& keys,
                                        const std::function<QString(const QString& key)>& read,
                                        const UniqueLookups& lookups) {
    std::vector<SectionScrip> out;
    for (WalkedScrip& s : Walk(keys, read, lookups)) {
        out.push_back({{std::move(s.value), std::move(s.written)}, std::move(s.resolved)});
    }
    return out;
}

std::vector<StoredScrip> WriteBackScrips(std::vector<StoredScrip> rows,
                                         const std::vector<SectionScrip>& section,
                                         const QSet<QString>& removed) {
    std::vector<bool> matched(rows.size(), false);
    // The section's scrips this session cannot resolve, grouped by the row they follow; the
    // first group stands before every row.
    std::vector<std::vector<StoredScrip>> kept(rows.size() + 1);
    size_t group = 0;
    for (const SectionScrip& s : section) {
        const auto first = [&](const auto& same) {
            for (size_t i = 0; i < rows.size(); ++i) {
                if (!matched[i] && same(rows[i])) {
                    return i;
                }
            }
            return rows.size();
        };
        // The same instrument, whatever this session calls its exchange; else the same symbol
        // on the same exchange. The same symbol on another exchange is another user's row.
        size_t row = first([&](const StoredScrip& r) {
            return !r.unique.isEmpty() && (r.unique == s.stored.unique || r.unique == s.resolved);
        });
        if (row == rows.size()) {
            const QString scrip = ScripOfValue(s.stored.value);
            row = first([&](const StoredScrip& r) { return ScripOfValue(r.value) == scrip; });
        }
        if (row < rows.size()) {
            // A row this session did not change keeps its text.
            matched[row] = true;
            rows[row].value = s.stored.value;
            group = row + 1;
        } else if (s.resolved.isEmpty() && !removed.contains(s.stored.unique)) {
            kept[group].push_back(s.stored);
        }
        // A scrip this session resolves but no longer shows was removed by its user; so was one
        // he removed that the master no longer resolves at log-off.
    }
    std::vector<StoredScrip> out(kept[0].begin(), kept[0].end());
    for (size_t i = 0; i < rows.size(); ++i) {
        out.push_back(std::move(rows[i]));
        out.insert(out.end(), kept[i + 1].begin(), kept[i + 1].end());
    }
    return out;
}

}  // namespace watch::lists
