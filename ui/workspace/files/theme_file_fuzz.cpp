// The theme reader on arbitrary themes.ini bytes: every section's values go through the grid
// theme's conversions by position, as a grid takes them. A bad value or a short section may end
// the reading with a run-time error; nothing may crash, and what was read keeps its range.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>

#include "core/files/IniFile.h"
#include "core/themes/ThemeValues.h"
#include "core/vb/VbError.h"
#include "pelk/fuzz/scratch.h"

namespace {

using pelk::fuzz::Require;
using namespace workspace;

const std::filesystem::path& FilePath() {
    static const std::filesystem::path path = pelk::fuzz::ScratchPath("pelk_theme_fuzz_", ".ini");
    return path;
}

// The value at a position of the section, as the themes cursor reads it (254 characters).
QString At(const files::IniFile& ini, const QString& section, const QStringList& keys, int p) {
    if (p < 1 || p > keys.size()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    return ini.read(section, keys[p - 1], QString(), 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelk::fuzz::QuietLog();
    pelk::fuzz::WriteScratch(FilePath(), data, size);
    const files::IniFile ini(QString::fromStdString(FilePath().string()));
    for (const QString& section : ini.sections()) {
        (void)IsThemeSection(section);
        (void)GetThemeFromCaption(section);
        const QStringList keys = ini.keys(section);
        GridThemeRec record;
        try {
            FillGridTheme(record, [&](int p) { return At(ini, section, keys, p); });
            Require(keys.size() >= 21);
        } catch (const err::VbError&) {
        }
        Require(record.FontName.size() <= 254 && record.HeaderFontName.size() <= 254);
        for (const QString& key : keys) {
            const QString value = ini.read(section, key, QString(), 255);
            for (const auto& convert : {+[](const QString& t) { (void)ThemeColour(t); },
                                        +[](const QString& t) { (void)ThemeSize(t); },
                                        +[](const QString& t) { (void)ThemeFlag(t); }}) {
                try {
                    convert(value);
                } catch (const err::VbError&) {
                }
            }
        }
    }
    std::filesystem::remove(FilePath());
    return 0;
}
