// The watch list reader on arbitrary MW.INI bytes: each list's usable scrips are scrip keys of
// the list, each scrip (symbol, exchange and board) once and each instrument once, each with a
// unique symbol, and a scrip added after the highest number overwrites no scrip of the list.
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>

#include "core/files/IniFile.h"
#include "pelk/fuzz/scratch.h"
#include "watch/WatchListScrips.h"

namespace {

using pelk::fuzz::Require;
using namespace watch::lists;

const std::filesystem::path& FilePath() {
    static const std::filesystem::path path = pelk::fuzz::ScratchPath("pelk_watch_fuzz_", ".INI");
    return path;
}

// A master that knows unique symbols beginning "1-" and gives one to symbols of letters first.
const UniqueLookups& Master() {
    static const UniqueLookups master{
        [](const QString& unique) { return unique.startsWith(QLatin1String("1-")); },
        [](const QString& symbol) {
            return symbol.front().isLetter() ? QStringLiteral("1-") + symbol.left(8) : QString();
        }};
    return master;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelk::fuzz::QuietLog();
    pelk::fuzz::WriteScratch(FilePath(), data, size);
    const files::IniFile ini(QString::fromStdString(FilePath().string()));
    for (const QString& section : ini.sections()) {
        const QStringList keys = ini.keys(section);
        qsizetype scripKeys = 0;
        for (const QString& key : keys) {
            scripKeys += IsScripKey(key) && ScripNumber(key) >= 0 ? 1 : 0;
        }
        const auto scrips = UsableScrips(
            keys, [&](const QString& key) { return ini.read(section, key); }, Master());
        Require(static_cast<qsizetype>(scrips.size()) <= scripKeys);
        QSet<QString> seen;
        QSet<QString> instruments;
        for (const auto& [value, unique] : scrips) {
            const QString scrip = ScripOfValue(value);
            Require(!SymbolOfValue(Undoubled(value)).isEmpty() && !seen.contains(scrip));
            seen.insert(scrip);
            Require(!unique.isEmpty() && unique == unique.trimmed());
            Require(!instruments.contains(unique));
            instruments.insert(unique);
        }
        const int64_t next = NextScripNumber(keys);
        Require(next >= 0);
        for (const QString& key : keys) {
            Require(ScripNumber(key) < next || ScripNumber(key) < 0);
        }
    }
    std::filesystem::remove(FilePath());
    return 0;
}
