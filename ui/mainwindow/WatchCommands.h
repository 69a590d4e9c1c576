#pragma once
// The main window's watch-list and quote commands and the commands of its pop-up menus (the
// watch's context menu, the ticker menus and the depth menus). The pop-up commands are the
// procedures "frmMainRix.<item>_Click" and act on the focused watch, the tickers or the active
// depth window.

#include <QString>
#include <QStringList>

namespace mdlMainGenericCode {

// Asks for a name, records the new empty list, opens it and adds it to the watch menu.
void fnNewMarketWatch();
// Opens the list named by the caption of mniWatch element `index`.
void fnmniWatch(int index);
void fnQuickWatch();
void fnmPriceGraph();
void fnmniPriceGraph();
void fnmniMarketDepth();
void fnmniInstruments();
// Indices Graph, from the menu bar or the watch's menu: the window with its first index, and Go
// pressed so that the chart is drawn.
void IndicesGraph();
// Save As of the focused watch: a new name as the new-watch command asks it.
void fnmniSaveAs();
// A watch-list name as the new-watch and the Save As dialogues take it, trimmed and in capitals:
// empty when refused (with its message; `title` heads the one on special characters). Names
// already listed are compared with their "(DEFAULT)" mark removed.
QString CheckNewWatchName(const QString& typed, const QStringList& existing, const QString& title);
// The watch-list menu (mniWatch) from the list names: item 0 and one item per further name.
void RebuildWatchMenu(const QStringList& names);
// Hides the watch-list menu items of that list (they stay loaded).
void HideWatchMenuItems(const QString& name);
// The navigation window's list names, else the lists of MW.INI.
QStringList WatchListNames();

}  // namespace mdlMainGenericCode
