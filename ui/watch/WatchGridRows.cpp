/*
 * Moves a watch list between its stored form and the rows of a grid. Columns come from the list's
 * saved layout or, failing that, from the edition's set; rows are then added, removed and counted,
 * and finally written back as a section of the list file. Row 0 is the header, so instruments
 * start at row 1 and RowCount() - 1 is the number of rows below it. Removals are remembered,
 * because writing the list needs them as well as the rows still shown.
 */
#include "watch/WatchGridRows.h"

#include <QFileInfo>
#include <QList>

#include <utility>
#include <vector>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/MainRoutines.h"
#include "watch/WatchColumns.h"
#include "watch/WatchListStore.h"
#include "watch/WatchRows.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"

namespace watch {

using session::Edition;

WatchGridRows::WatchGridRows(controls::IQuoteGrid& grid) : grid_(grid) {}

QString WatchGridRows::ListFilePath() {
    return session::ConfigFilePath(QStringLiteral("MW.INI"));
}

QString WatchGridRows::LayoutBase(const QString& listName) {
    return session::ConfigFilePath(listName);
}

void WatchGridRows::defineColumns(const QString& listName, const QString& theme, int32_t room) {
    const QString layout = LayoutBase(listName) + QStringLiteral(".$$$");
    bool fromLayout = false;
    if (frmMW::IsValidListName(listName) && QFileInfo::exists(layout)) {
        // An error while reading leaves fromLayout false, so the watch still gets its columns from
        // the edition's set below.
        err::GuardSilent(QStringLiteral("frmMW.ReadSettings"), [&] {
            grid_.ReadSettings(layout);
            fromLayout = grid_.ColCount() > 0 && !grid_.GetColHeader(0).isEmpty();
        });
        if (fromLayout) {
            // A foreign file without the row key is no layout of a watch.
            fromLayout = false;
            for (int i = 0; i < grid_.ColCount(); ++i) {
                fromLayout = fromLayout || grid_.GetColHeader(i) == QLatin1String("UniqueSymbol");
            }
            if (!fromLayout) {
                grid_.ClearGDI();
                mdlMainGenericCode::Log(QStringLiteral("Watch layout %1 is not a watch "
                                                       "layout; the edition's columns are used")
                                            .arg(layout));
            }
        }
    } else if (!frmMW::IsValidListName(listName)) {
        mdlMainGenericCode::Log(
            QStringLiteral("Watch list name %1 names no layout file").arg(listName));
    }
    if (fromLayout) {
        // Sorting is set again after a layout is read; the other branch leaves the columns wholly
        // to DefineColumnSet.
        grid_.SetFieldSortable(QStringLiteral("Symbol"));
        if (!session::EditionIn({Edition::Mbrtl, Edition::Ulvan})) {
            grid_.SetFieldSortable(QStringLiteral("Exchange"));
        }
        if (session::IsEdition(Edition::Quillon)) {
            for (const char* c : {"Series", "Volume", "%Change"}) {
                grid_.SetFieldSortable(QString::fromLatin1(c));
            }
        }
    } else {
        DefineColumnSet(grid_, session::Session().Edition, room);
    }
    Setup().ApplyColumnColours(grid_, theme);
}

void WatchGridRows::addRows(const QStringList& symbols, bool insert) {
    const int maximum = Feed().MaxInstruments();
    int added = 0;
    for (const QString& e : symbols) {
        if (e.trimmed().isEmpty()) {
            continue;
        }
        // The header is not counted: with a maximum of 50, adding stops once RowCount() is 51.
        // Blank and duplicate entries do not use up the allowance.
        if (grid_.RowCount() - 1 >= maximum || added >= maximum) {
            break;
        }
        if (grid_.Locate(e.trimmed())) {
            continue;  // one row per instrument
        }
        AddInstrumentRow(grid_, e, session::Session().Edition, insert);
        ++added;
    }
    // The column is fitted once after the loop, not for each row, and not at all when nothing was
    // added.
    if (added > 0) {
        FitSymbolColumn(grid_);
    }
}

// Counts only rows that hold an instrument, unlike RowCount() - 1, which includes blank ones.
int32_t WatchGridRows::instrumentRows() const {
    int32_t rows = 0;
    for (int i = 1; i < grid_.RowCount(); ++i) {
        if (!grid_.IndexByValue(i, QStringLiteral("UniqueSymbol")).trimmed().isEmpty()) {
            ++rows;
        }
    }
    return rows;
}

bool WatchGridRows::remove(const QString& unique) {
    if (!grid_.Locate(unique)) {
        return false;
    }
    // Delete takes no row: it relies on Locate having just made the found row current, so nothing
    // may move the grid between the two.
    grid_.Delete();
    // Kept trimmed, like the unique symbols that writeList collects, so that the two can be
    // compared.
    removed_.insert(unique.trimmed());
    return true;
}

// Compares with what keepCount last stored, so keepCount has to follow each update of the caption
// or this stays true.
bool WatchGridRows::countChanged(const QString& shown, int32_t maximum) const {
    return grid_.RowCount() - 1 != countedRows_ || maximum != countedMaximum_ ||
           shown != countedCaption_;
}

QString WatchGridRows::countedCaption(const QString& shown, int32_t maximum) const {
    return CountedCaption(shown, grid_.RowCount() - 1, maximum);
}

void WatchGridRows::keepCount(const QString& shown, int32_t maximum) {
    countedRows_ = grid_.RowCount() - 1;
    countedMaximum_ = maximum;
    countedCaption_ = shown;
}

bool WatchGridRows::writeList(const QString& section, int first, const QString& symbolColumn,
                              const QString& theme) const {
    std::vector<lists::StoredScrip> scrips;
    for (int i = 1; i < grid_.RowCount(); ++i) {
        const QString unique = grid_.IndexByValue(i, QStringLiteral("UniqueSymbol")).trimmed();
        // A row without an instrument ("S1= / ") is no scrip.
        if (unique.isEmpty()) {
            continue;
        }
        scrips.push_back({grid_.IndexByValue(i, symbolColumn) + QLatin1Char('/') +
                              grid_.IndexByValue(i, QStringLiteral("Exchange")),
                          unique});
    }
    QList<std::pair<QString, QString>> keys;
    int k = first;
    // The removed symbols go along so that the stored section can be reconciled with the rows and
    // the removals.
    for (const lists::StoredScrip& scrip :
         lists::ScripsToWrite(section, std::move(scrips), removed_)) {
        // Numbers run on without gaps from `first`, since blank rows were dropped before: two
        // scrips from 1 give S1, USymbol1, S2, USymbol2. Both keys of a scrip must carry the same
        // number.
        keys.append({QStringLiteral("S%1").arg(k), scrip.value});
        keys.append({QStringLiteral("USymbol%1").arg(k), scrip.unique});
        ++k;
    }
    // The section is rewritten from these keys, so the theme has to be among them each time, even
    // when no scrip is left.
    keys.append({QStringLiteral("THEME"), theme});
    return files::IniFile(ListFilePath()).rewriteSection(section, keys);
}

}  // namespace watch
