#pragma once
// The rows of one watch's grid: its columns from the list's layout file or the edition, the
// instruments added to it, the count its caption shows, and the scrips of its list as MW.INI
// stores them.

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace controls {
class IQuoteGrid;
}

namespace watch {

class WatchGridRows {
public:
    explicit WatchGridRows(controls::IQuoteGrid& grid);

    // The columns of the list's layout file when it is a watch's layout, else the edition's
    // set in the room given; then the theme's column colours.
    void defineColumns(const QString& listName, const QString& theme, int32_t room);
    // A row for each listed instrument not shown yet, empty entries passed over, up to the
    // session's maximum.
    void addRows(const QStringList& symbols, bool insert);
    // The rows that hold an instrument.
    int32_t instrumentRows() const;
    // The instrument's row out; false when the grid finds none.
    bool remove(const QString& unique);

    // After a drain of prices: the counted caption for the shown one, or none when neither the
    // rows, the maximum nor the caption changed since the caption was last counted.
    bool countChanged(const QString& shown, int32_t maximum) const;
    QString countedCaption(const QString& shown, int32_t maximum) const;
    void keepCount(const QString& shown, int32_t maximum);

    // Rewrites the list's section of MW.INI: keys S<k> and USymbol<k> from the first index on,
    // then THEME, in one write. The section's scrips this session could not load stay among
    // them as they stood. False when the file could not be written (the file keeps what it
    // held).
    bool writeList(const QString& section, int first, const QString& symbolColumn,
                   const QString& theme) const;
    static QString ListFilePath();
    // The layout file of a list, without its ending.
    static QString LayoutBase(const QString& listName);

private:
    controls::IQuoteGrid& grid_;
    // The instruments removed from this window, which the write-back leaves out even when the
    // master no longer resolves them.
    QSet<QString> removed_;
    // What the counted caption was last made from, so that a drain that added no row and
    // found the caption as it left it builds no text.
    int32_t countedRows_ = -1;
    int32_t countedMaximum_ = -1;
    QString countedCaption_;
};

}  // namespace watch
