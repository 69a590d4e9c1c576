/*
 * Turns each watch list operation into reads and writes of one ini file, which Ini() picks anew on
 * every call. SaveWatchSymbols stores a scrip as a key pair; Walk hands the section's keys, a
 * reader and the master lookups to UsableScrips, and both getters build their lists from its
 * result. ScripsToWrite merges a window's rows with what the section holds but writes nothing
 * itself. The one value kept between calls is the opened scrip count.
 */
#include "watch/WatchListStore.h"

#include "shell/modules/mdlMain.h"

#include <limits>

#include "core/files/IniFile.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"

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

}  // namespace

bool SaveWatchList(const QString& name) {
    return Ini().write(name, QStringLiteral("NONE"), QStringLiteral("NONE/NONE"));
}

bool SaveWatchSymbols(const std::vector<Picked>& picked, const QString& target, bool addMode) {
    if (target.isEmpty()) {
        return false;
    }
    // The last number used is base + size - 1, worked out in 64 bits so the check itself cannot
    // overflow. With base 2147483647 one pick still fits, while two would reach 2147483648 and are
    // refused.
    const int64_t base = addMode ? NextScripNumber(Ini().keys(target)) : 0;
    // A number past the largest int would not be read back as a scrip: nothing is added then.
    if (base + static_cast<int64_t>(picked.size()) - 1 > std::numeric_limits<int>::max()) {
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < picked.size(); ++i) {
        const Picked& p = picked[i];
        if (p.symbol.isEmpty()) {
            // The number comes from the pick's position, so a skipped pick leaves a gap: with base
            // 8 and the second of three picks blank, S8 and S10 are written.
            continue;
        }
        const QString n = QString::number(base + static_cast<int64_t>(i));
        // The write stands before "&& ok" so that it still runs after an earlier one has failed.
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
            // The name is tested trimmed but returned as it stands, since the other operations
            // look the section up by this exact text.
            names << s;
        }
    }
    return names;
}

namespace {

const UniqueLookups& Master() {
    static const UniqueLookups master{
        [](const QString& unique) {
            return !mdlLineReader::GetSymbolByUniqueID(unique).trimmed().isEmpty();
        },
        [](QString symbol) { return mdlLineReader::GetUniqueIDBySymbol(symbol, 1); }};
    return master;
}

// The list's usable scrips in file order: (S value, unique symbol).
std::vector<std::pair<QString, QString>> Walk(const QString& name) {
    const files::IniFile ini = Ini();
    return UsableScrips(
        ini.keys(name), [&](const QString& key) { return ini.read(name, key); }, Master());
}

}  // namespace

QStringList GetMyWatchSymbols(const QString& name) {
    QStringList out;
    for (const auto& [value, unique] : Walk(name)) {
        // Entry i here pairs with entry i + 1 of GetMyWatchUSymbols, which starts with a blank.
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
    // The two blanks are not counted: three usable scrips make five entries and a count of 3. An
    // empty list gives 0.
    OpenedScripCount() = static_cast<int32_t>(out.size() - 2);
    return out;
}

int32_t& OpenedScripCount() {
    static int32_t count = 0;
    return count;
}

std::vector<StoredScrip> ScripsToWrite(const QString& name, std::vector<StoredScrip> rows,
                                       const QSet<QString>& removed) {
    const files::IniFile ini = Ini();
    return WriteBackScrips(
        std::move(rows),
        SectionScrips(
            ini.keys(name), [&](const QString& key) { return ini.read(name, key); }, Master()),
        removed);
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
        // With "A(DEFAULT)" and "B" and chosen 1, the renames are "A(DEFAULT)" to "A", then "B" to
        // "B(DEFAULT)". A chosen list that already has the mark adds none.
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
                // The partner is found by position, not by name: SaveWatchSymbols writes
                // USymbol<n> right after S<n>. The keys were listed before the first removal, so i
                // + 1 still names the neighbour.
                ok = Ini().removeKey(list, keys[i + 1]) && ok;
            }
            return ok;
        }
    }
    return false;
}

}  // namespace watch::lists
