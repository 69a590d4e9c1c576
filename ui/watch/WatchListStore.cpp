#include "watch/WatchListStore.h"

#include "core/modules/mdlMain.h"

#include <QSet>

#include <algorithm>

#include "core/files/IniFile.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"

namespace watch::lists {
namespace {

const QString kDefault = QStringLiteral("(DEFAULT)");

// The program's MW.INI once the start-up has opened it; before, the configuration folder's.
files::IniFile Ini() {
    const files::IniFile& opened = mdlMain::WatchListIni();
    return opened.path().isEmpty()
               ? files::IniFile(session::ConfigFilePath(QStringLiteral("MW.INI")))
               : opened;
}

bool IsScripKey(const QString& key) {
    return key.startsWith(QLatin1Char('S')) &&
           key.compare(QLatin1String("SYMBOL"), Qt::CaseInsensitive) != 0;
}

QString Undoubled(QString text) {
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

// The number of an S<n> key, -1 for any other key.
int NumberOf(const QString& key) {
    if (!key.startsWith(QLatin1Char('S'))) {
        return -1;
    }
    bool ok = false;
    const int n = key.mid(1).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

}  // namespace

QString SymbolOfValue(const QString& value) {
    QStringList fields = modStrings::SplitString(value, u"/", u"\\", true);
    QString symbol = fields.value(0);
    symbol.remove(modStrings::kTerminator);
    return symbol.trimmed();
}

bool SaveWatchList(const QString& name) {
    return Ini().write(name, QStringLiteral("NONE"), QStringLiteral("NONE/NONE"));
}

bool SaveWatchSymbols(const std::vector<Picked>& picked, const QString& target, bool addMode) {
    if (target.isEmpty()) {
        return false;
    }
    int base = 0;
    if (addMode) {
        for (const QString& key : Ini().keys(target)) {
            base = std::max(base, NumberOf(key) + 1);
        }
    }
    bool ok = true;
    for (size_t i = 0; i < picked.size(); ++i) {
        const Picked& p = picked[i];
        if (p.symbol.isEmpty()) {
            continue;
        }
        const QString n = QString::number(base + static_cast<int>(i));
        ok = Ini().write(target, QStringLiteral("S") + n,
                         p.symbol + QLatin1Char('/') + p.exchange) &&
             ok;
        ok = Ini().write(target, QStringLiteral("USymbol") + n, p.unique) && ok;
    }
    return Ini().removeKey(target, QStringLiteral("NONE")) && ok;
}

bool RemoveWatch(const QString& name) {
    if (!Ini().removeSection(name)) {
        prompt::MsgBox(QStringLiteral("Delete Section Failed."), prompt::vbInformation);
        return false;
    }
    return true;
}

QStringList GetWatchList() {
    QStringList names;
    for (const QString& s : Ini().sections()) {
        if (!s.trimmed().isEmpty()) {
            names << s;
        }
    }
    return names;
}

namespace {

// The list's usable scrips in file order: (S value, unique symbol).
std::vector<std::pair<QString, QString>> Walk(const QString& name) {
    std::vector<std::pair<QString, QString>> out;
    QSet<QString> taken;
    const QStringList keys = Ini().keys(name);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!IsScripKey(keys[i]) || NumberOf(keys[i]) < 0) {
            continue;
        }
        const QString value = Ini().read(name, keys[i]);
        QString symbol = SymbolOfValue(Undoubled(value));
        if (symbol.isEmpty() || taken.contains(symbol.toUpper())) {
            continue;
        }
        taken.insert(symbol.toUpper());
        // The unique symbol written beside the scrip, when the master knows it.
        QString unique = Ini().read(name, QStringLiteral("USymbol") + keys[i].mid(1)).trimmed();
        if (unique.isEmpty() || mdlLineReader::GetSymbolByUniqueID(unique).trimmed().isEmpty()) {
            unique = mdlLineReader::GetUniqueIDBySymbol(symbol, 1).trimmed();
        }
        if (!unique.isEmpty()) {
            out.emplace_back(value, unique);
        }
    }
    return out;
}

}  // namespace

QStringList GetMyWatchSymbols(const QString& name) {
    QStringList out;
    for (const auto& [value, unique] : Walk(name)) {
        out << Undoubled(value);
    }
    return out;
}

QStringList GetMyWatchUSymbols(const QString& name) {
    QStringList out = {QString()};
    for (const auto& [value, unique] : Walk(name)) {
        out << unique;
    }
    out << QString();
    OpenedScripCount() = static_cast<int32_t>(out.size() - 2);
    return out;
}

int32_t& OpenedScripCount() {
    static int32_t count = 0;
    return count;
}

bool MoveDefault(QStringList& names, int chosen) {
    if (chosen < 0 || chosen >= names.size()) {
        return false;
    }
    QList<std::pair<QString, QString>> renames;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i != chosen && names[i].contains(kDefault, Qt::CaseInsensitive)) {
            QString plain = names[i];
            plain.remove(kDefault, Qt::CaseInsensitive);
            renames.append({names[i], plain});
            names[i] = plain;
            break;
        }
    }
    if (!names[chosen].contains(kDefault, Qt::CaseInsensitive)) {
        renames.append({names[chosen], names[chosen] + kDefault});
        names[chosen] += kDefault;
    }
    return Ini().renameSections(renames);
}

bool RemoveScrip(const QString& list, const QString& text) {
    const QStringList keys = Ini().keys(list);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (Undoubled(Ini().read(list, keys[i])).compare(text, Qt::CaseInsensitive) == 0) {
            bool ok = Ini().removeKey(list, keys[i]);
            if (i + 1 < keys.size()) {
                ok = Ini().removeKey(list, keys[i + 1]) && ok;
            }
            return ok;
        }
    }
    return false;
}

}  // namespace watch::lists
