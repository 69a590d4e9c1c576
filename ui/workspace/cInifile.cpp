/*
 * Keeps a position in an INI file as four strings and opens a fresh files::IniFile on Path for
 * each read, write or removal, so no file object is held between calls. Listings are first built
 * as one NUL-separated text and then split again into names. Window placement runs through the
 * same Key, Default and Value members, which it borrows and puts back. The shared cursors at the
 * end are static objects, so their state outlives each call.
 */
#include "workspace/cInifile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "core/files/IniFile.h"
#include "core/forms/Geometry.h"
#include "core/vb/ErrorHook.h"
#include "core/vb/VbNumber.h"
#include "shell/modules/mdlMain.h"

namespace workspace {
namespace {

constexpr int kValueBuffer = 255;
constexpr int kListBuffer = 4096;

int32_t Tw(int px) {
    return static_cast<int32_t>(std::lround(forms::Twips::fromPx(px)));
}

// At most 4094 characters remain, so the last name may lose its tail and its NUL.
QString NulList(const QStringList& names) {
    QString text;
    for (const QString& name : names) {
        text += name + QChar(0);
    }
    // The reader cuts a list that does not fit its buffer (terminators included).
    return text.left(kListBuffer - 2);
}

// Splits at each NUL: "A", NUL, NUL, "B", NUL gives three names with keepEmpty and two without.
void Enumerate(const QString& list, bool keepEmpty, QStringList& out, int32_t& count) {
    out.clear();
    count = 0;
    qsizetype at = 0;
    while (true) {
        const qsizetype nul = list.indexOf(QChar(0), at);
        if (nul < 0) {
            // Text after the last NUL is dropped, which keeps a name cut short by NulList out of
            // the result.
            return;
        }
        const QString piece = list.mid(at, nul - at);
        if (keepEmpty || !piece.isEmpty()) {
            out << piece;
            ++count;
        }
        at = nul + 1;
    }
}

}  // namespace

QString cInifile::Value() const {
    return files::IniFile(Path).read(Section, Key, Default, kValueBuffer);
}

void cInifile::setValue(const QString& text) {
    QString clean = text;
    clean.remove(QChar(0));
    lastReturnCode_ = files::IniFile(Path).write(Section, Key, clean) ? 1 : 0;
}

QString cInifile::INISection() const {
    return NulList(files::IniFile(Path).keys(Section));
}

QString cInifile::Sections() const {
    return NulList(files::IniFile(Path).sections());
}

void cInifile::DeleteKey() {
    lastReturnCode_ = files::IniFile(Path).removeKey(Section, Key) ? 1 : 0;
}

void cInifile::DeleteSection() {
    lastReturnCode_ = files::IniFile(Path).removeSection(Section) ? 1 : 0;
}

void cInifile::EnumerateCurrentSection(QStringList& keys, int32_t& count) const {
    Enumerate(INISection(), true, keys, count);
}

void cInifile::EnumerateAllSections(QStringList& sections, int32_t& count) const {
    // Sections() is evaluated before Enumerate clears the outputs, so a read that throws leaves
    // the caller's old names and count.
    err::CatchAndReport(QStringLiteral("cInifile.EnumerateAllSections"),
                        [&] { Enumerate(Sections(), false, sections, count); });
}

int32_t cInifile::CLngDefault(const QString& text, int32_t fallback) {
    try {
        return vb::CLng(QStringView(text));
    } catch (...) {
        return fallback;
    }
}

void cInifile::SaveFormPosition(QWidget& window) {
    const QString key = Key;
    try {
        // A minimised window writes nothing, so the place saved earlier stays.
        if (!window.isMinimized()) {
            Key = QStringLiteral("Maximised");
            setValue(window.isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
            // When maximised, only the flag is written; the stored normal position and size
            // survive for a later restore.
            if (!window.isMaximized()) {
                const QRect g = window.geometry();
                const std::pair<const char*, int> keys[] = {
                    {"Left", g.x()}, {"Top", g.y()}, {"Width", g.width()}, {"Height", g.height()}};
                for (const auto& [name, px] : keys) {
                    Key = QString::fromLatin1(name);
                    setValue(QString::number(Tw(px)));
                }
            }
        }
    } catch (...) {
        lastReturnCode_ = 0;
    }
    Key = key;
}

void cInifile::LoadFormPosition(QWidget& window, int32_t minWidth, int32_t minHeight) {
    const QString key = Key;
    const QString dflt = Default;
    try {
        // A missing key must yield text that is no number, so that CLngDefault falls back to the
        // window's current geometry.
        Default = QStringLiteral("FAIL");
        const QRect g = window.geometry();
        auto read = [this](const char* name, int32_t current) {
            Key = QString::fromLatin1(name);
            return CLngDefault(Value(), current);
        };
        int32_t left = read("Left", Tw(g.x()));
        int32_t top = read("Top", Tw(g.y()));
        int32_t width = std::max(read("Width", Tw(g.width())), minWidth);
        int32_t height = std::max(read("Height", Tw(g.height())), minHeight);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen != nullptr ? screen->size() : QSize(1024, 768);
        const int32_t mx = Tw(4);
        const int32_t my = Tw(4);
        // With limit 15360 and margin 60, position 14000 and extent 3000 move to 12300. An extent
        // of 16000 cannot fit, so the position becomes 60 and the extent 15240.
        auto fit = [](int32_t& pos, int32_t& extent, int32_t limit, int32_t margin) {
            pos = std::max(pos, margin);
            if (pos + extent > limit - margin) {
                pos = std::max(limit - margin - extent, margin);
                if (pos + extent > limit - margin) {
                    extent = limit - pos - margin;
                }
            }
        };
        fit(left, width, Tw(size.width()), mx);
        fit(top, height, Tw(size.height()), my);
        // The fit may shrink a side below its minimum on a small screen; the window then keeps its
        // present geometry.
        if (width >= minWidth && height >= minHeight) {
            window.setGeometry(forms::Twips::toPx(left), forms::Twips::toPx(top),
                               forms::Twips::toPx(width), forms::Twips::toPx(height));
        }
        // Comes after setGeometry, so the normal place is set before the window is maximised. A
        // missing flag counts as 0.
        Key = QStringLiteral("Maximised");
        if (CLngDefault(Value(), 0) != 0) {
            window.showMaximized();
        }
    } catch (...) {
        lastReturnCode_ = 0;
    }
    // Reached after an exception too, since the catch swallows it.
    Key = key;
    Default = dflt;
}

namespace {

// Only Path is renewed. Section, Key and Default remain from the previous use, so a leftover
// Default is what Value returns for a missing key.
cInifile& Shared(cInifile& cursor, const files::IniFile& file) {
    cursor.Path = file.path();
    return cursor;
}

}  // namespace

cInifile& iniMW() {
    static cInifile cursor;
    return Shared(cursor, mdlMain::WatchListIni());
}

cInifile& iniThemes() {
    static cInifile cursor;
    return Shared(cursor, mdlMain::ThemesIni());
}

cInifile& iniSettings() {
    static cInifile cursor;
    return Shared(cursor, mdlMain::SettingsIni());
}

}  // namespace workspace
