#pragma once
// The display settings of the ticker windows in sections of themes.ini ("TradeTicker" for the
// market ticker in both its forms, "CustomiseTicker" for each user's customise ticker), read one
// key at a time on the defaults of a file without them, and written by the settings window only.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace market {

struct TickerSettings {
    int16_t rows = 1;                                    // GRO
    int16_t option = 1;                                  // DOP: the cell text layout
    QColor positive{0, 0, 255};                          // NPC
    QColor negative{255, 0, 0};                          // NNC
    QColor general{0, 0, 0};                             // GFC
    QColor background{255, 255, 255};                    // GBC
    QColor highlight{64, 0, 128};                        // CHI: kept, drawn nowhere
    QString fontName = QStringLiteral("MS Sans Serif");  // GFN
    float fontSize = 8.25F;                              // GFZ
    bool bold = false;                                   // GFB
    bool italic = false;                                 // GFI
    bool strikeOut = false;                              // GFS
    bool underline = false;                              // GFU
    uint8_t arrows = 0;                                  // GSA: 1 shows the direction arrows
    QString symbols;                                     // USL: "|2-1001|2-1002" (customise ticker)
    bool rolling = false;                                // TickerMode

    // The data font: the named family as installed, size and the four flags.
    QFont Font() const;
};

inline const QString kTradeTicker = QStringLiteral("TradeTicker");
inline const QString kCustomiseTicker = QStringLiteral("CustomiseTicker");

// Which keys a reader takes.
struct TickerKeys {
    bool rows = true;       // GRO (the rolling ticker has no rows)
    bool highlight = true;  // CHI
    bool symbols = false;   // USL, read into a buffer of 25,000 characters
    bool mode = false;      // TickerMode
};

// A key that is absent or empty keeps its default. A value that does not convert keeps its
// default too and is named in `unreadable` ("GRO=abc").
TickerSettings ReadTickerSettings(const QString& section, const TickerKeys& keys = {},
                                  QStringList* unreadable = nullptr);

// The settings window's writer: every key of the section in the file's order, the symbol list
// only when asked, TickerMode "0" for the normal ticker else "1". False when the file could
// not be written.
bool WriteTickerSettings(const QString& section, const TickerSettings& settings, bool withSymbols,
                         bool normalTicker);

// Colours as themes.ini keeps them: red + 256 green + 65536 blue.
QColor ColourFromIni(int32_t value);
int32_t ColourToIni(const QColor& colour);

// The caller mode of the settings window ("TradeTicker", "CustomiseTicker", ...): the ticker
// the user pressed a mouse button on last.
QString& TickerSettingsCaller();

// The section the readers and the writer use for a ticker: the customise ticker's is the
// logged-on user's own ("DEALER01_CustomiseTicker"), since its symbols are of his markets; a
// key he has not saved is read from the shared section, the symbol list excepted.
QString SettingsSection(const QString& section);

// The file the readers and the writer use: themes.ini of the configuration folder.
QString ThemesPath();

}  // namespace market
