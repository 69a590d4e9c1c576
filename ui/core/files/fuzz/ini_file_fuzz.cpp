// The INI reader and writer on arbitrary file bytes: every section and key it lists reads back,
// a write then reads back as written, and the file's other sections survive the write.
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/files/IniFile.h"
#include "pelk/fuzz/scratch.h"

namespace {

using pelk::fuzz::Require;

const std::filesystem::path& FilePath() {
    static const std::filesystem::path path = pelk::fuzz::ScratchPath("pelk_ini_fuzz_", ".INI");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelk::fuzz::QuietLog();
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    files::IniFile ini(QString::fromStdString(FilePath().string()));
    const QStringList sections = ini.sections();
    int keys = 0;
    for (const QString& section : sections) {
        for (const QString& key : ini.keys(section)) {
            (void)ini.read(section, key, QStringLiteral("-"), 64);
            ++keys;
        }
        (void)ini.readAt(section, 0);
        (void)ini.readAt(section, -1);
    }
    Require(keys <= static_cast<int>(size));
    // A plain write reads back, and the sections before it are still there.
    if (ini.write(QStringLiteral("Fuzz Section"), QStringLiteral("Key1"), QStringLiteral("V 1"))) {
        Require(ini.read(QStringLiteral("fuzz section"), QStringLiteral("key1")) ==
                QStringLiteral("V 1"));
        for (const QString& section : sections) {
            Require(ini.sections().contains(section, Qt::CaseInsensitive));
        }
        Require(ini.removeKey(QStringLiteral("Fuzz Section"), QStringLiteral("Key1")));
        Require(ini.read(QStringLiteral("Fuzz Section"), QStringLiteral("Key1"),
                         QStringLiteral("gone")) == QStringLiteral("gone"));
    }
    if (!sections.isEmpty()) {
        (void)ini.renameSections({{sections.first(), QStringLiteral("Renamed")}});
        (void)ini.removeSection(QStringLiteral("Renamed"));
    }
    std::filesystem::remove(FilePath());
    return 0;
}
