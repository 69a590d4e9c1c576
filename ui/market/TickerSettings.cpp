/*
 * Reads and writes the look of the ticker windows in sections of themes.ini. ReadTickerSettings
 * starts from the defaults of TickerSettings and lets a Reader replace them key by key, trying the
 * user's own section before the shared one. The converters return nothing for text they cannot
 * use, which leaves the default standing. WriteTickerSettings puts the keys into the section
 * SettingsSection names, so reader and writer agree on the place through that one function.
 */
#include "market/TickerSettings.h"

#include <limits>
#include <optional>

#include "core/files/IniFile.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "widgets/style/Glyphs.h"

namespace market {
namespace {

constexpr int kValueBuffer = 255;
constexpr int kListBuffer = 25000;

// The conversions of the runtime; nothing when the text is no value of the type.
std::optional<double> Number(const QString& text) {
    // CDbl reports bad text by throwing; the exception becomes an empty result here so that one
    // bad key does not stop the reading of the others.
    try {
        return vb::CDbl(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int32_t> Whole(const QString& text, int32_t low, int32_t high) {
    const std::optional<double> n = Number(text);
    if (!n) {
        return std::nullopt;
    }
    const double rounded = vb::Round(*n, 0);
    // The range is tested after rounding and before the cast: with an upper limit of 32767,
    // "32767.4" is accepted as 32767 and "32768" is refused. Casting a double outside the
    // integer's range would be undefined.
    if (rounded < low || rounded > high) {
        return std::nullopt;
    }
    return static_cast<int32_t>(rounded);
}

// Takes True or False in any letter case, or a number: "-1" gives true, "0" gives false, "yes"
// gives nothing.
std::optional<bool> Boolean(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    const std::optional<double> n = Number(t);
    return n ? std::optional<bool>(*n != 0) : std::nullopt;
}

class Reader {
public:
    Reader(const QString& section, QStringList* unreadable)
        : file_(ThemesPath()),
          section_(SettingsSection(section)),
          shared_(section),
          unreadable_(unreadable) {}

    // An absent key and an empty value both read as empty text and leave the target alone. Text
    // that is present but does not convert also leaves it alone, without a second try in the
    // shared section.
    template <typename T, typename Convert>
    void Take(const char* key, T& target, Convert convert, int buffer = kValueBuffer) {
        QString text = file_.read(section_, QString::fromLatin1(key), {}, buffer);
        // A user who never saved his own look has the installation's.
        if (text.isEmpty() && section_ != shared_) {
            text = file_.read(shared_, QString::fromLatin1(key), {}, buffer);
        }
        if (text.isEmpty()) {
            return;
        }
        if (const auto value = convert(text)) {
            target = static_cast<T>(*value);
        } else if (unreadable_ != nullptr) {
            unreadable_->push_back(QString::fromLatin1(key) + QLatin1Char('=') + text);
        }
    }
    void Colour(const char* key, QColor& target) {
        // Starts from the present colour, so a missing or unreadable key converts back to the
        // default it came from.
        int32_t value = ColourToIni(target);
        Take(key, value, [](const QString& t) {
            return Whole(t, std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max());
        });
        target = ColourFromIni(value);
    }
    // The user's own section only: another user's symbol list is never his.
    QString Raw(const char* key, int buffer) const {
        return file_.read(section_, QString::fromLatin1(key), {}, buffer);
    }

private:
    files::IniFile file_;
    QString section_;
    QString shared_;
    QStringList* unreadable_;
};

QString BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

QFont TickerSettings::Font() const {
    QFont font = style::MapFont(fontName, fontSize, bold);
    font.setItalic(italic);
    font.setStrikeOut(strikeOut);
    font.setUnderline(underline);
    return font;
}

QString& TickerSettingsCaller() {
    static QString caller;
    return caller;
}

QString SettingsSection(const QString& section) {
    const QString user = session::Session().Logon.UserName.trimmed();
    // Before log-on the customise ticker uses the shared section itself, and the Reader then has
    // no second section to fall back on.
    if (section != kCustomiseTicker || user.isEmpty()) {
        return section;
    }
    return session::UserFileName(user, section);
}

QString ThemesPath() {
    return session::ConfigFilePath(QStringLiteral("themes.ini"));
}

QColor ColourFromIni(int32_t value) {
    // Unsigned, so that the shifts are well defined for negative numbers. 16711680 is 255 times
    // 65536 and gives pure blue; the top byte is ignored.
    const auto v = static_cast<uint32_t>(value);
    return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>((v >> 16) & 0xFF)};
}

int32_t ColourToIni(const QColor& colour) {
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

TickerSettings ReadTickerSettings(const QString& section, const TickerKeys& keys,
                                  QStringList* unreadable) {
    TickerSettings s;
    Reader r(section, unreadable);
    const auto int16 = [](const QString& t) { return Whole(t, -32768, 32767); };
    if (keys.rows) {
        r.Take("GRO", s.rows, int16);
    }
    r.Take("DOP", s.option, int16);
    r.Colour("NPC", s.positive);
    r.Colour("NNC", s.negative);
    r.Colour("GFC", s.general);
    r.Colour("GBC", s.background);
    if (keys.highlight) {
        r.Colour("CHI", s.highlight);
    }
    r.Take("GFN", s.fontName, [](const QString& t) { return std::optional<QString>(t); });
    r.Take("GFZ", s.fontSize, [](const QString& t) { return Number(t); });
    r.Take("GFB", s.bold, Boolean);
    r.Take("GFI", s.italic, Boolean);
    r.Take("GFS", s.strikeOut, Boolean);
    r.Take("GFU", s.underline, Boolean);
    // Reading accepts what a byte holds, while the writer keeps only 1 and turns other numbers
    // into 0.
    r.Take("GSA", s.arrows, [](const QString& t) { return Whole(t, 0, 255); });
    if (keys.symbols) {
        s.symbols = r.Raw("USL", kListBuffer);
    }
    if (keys.mode) {
        const QString mode = r.Raw("TickerMode", kListBuffer);
        // An absent mode means the normal ticker; a number above zero selects the rolling one.
        s.rolling = !mode.isEmpty() && vb::Val(mode) > 0;
    }
    return s;
}

bool WriteTickerSettings(const QString& section, const TickerSettings& s, bool withSymbols,
                         bool normalTicker) {
    files::IniFile file(ThemesPath());
    const QString own = SettingsSection(section);
    bool ok = true;
    const auto put = [&](const char* key, const QString& value) {
        // The write stands before "&& ok" so that it still runs after an earlier failure. One
        // failed key makes the result false, but the remaining keys are attempted.
        ok = file.write(own, QString::fromLatin1(key), value) && ok;
    };
    put("GRO", QString::number(s.rows));
    put("DOP", QString::number(s.option));
    put("NPC", QString::number(ColourToIni(s.positive)));
    put("NNC", QString::number(ColourToIni(s.negative)));
    put("GFC", QString::number(ColourToIni(s.general)));
    put("GBC", QString::number(ColourToIni(s.background)));
    put("CHI", QString::number(ColourToIni(s.highlight)));
    put("GFN", s.fontName);
    // A single-precision number keeps seven significant digits.
    put("GFZ", QString::number(static_cast<double>(s.fontSize), 'g', 7));
    put("GFB", BoolText(s.bold));
    put("GFI", BoolText(s.italic));
    put("GFS", BoolText(s.strikeOut));
    put("GFU", BoolText(s.underline));
    put("GSA", s.arrows == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    if (withSymbols) {
        put("USL", s.symbols);
    }
    // The mode comes from the normalTicker argument; the rolling field of the settings is not
    // looked at.
    put("TickerMode", normalTicker ? QStringLiteral("0") : QStringLiteral("1"));
    return ok;
}

}  // namespace market
