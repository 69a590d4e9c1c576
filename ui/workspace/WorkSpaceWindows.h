#pragma once
// Bringing a saved workspace back: the loader, which opens each window of a workspace file
// through the command the user would use; hiding the windows of the workspace being left and
// showing those of one already loaded; moving reopened windows to their saved places; the
// docked arrangement of tickers, watches, board watches and the message centre; and the two
// openers of saved depth windows and back-office pages. GUI thread only.

#include <QString>
#include <QStringList>

#include <cstdint>

#include "workspace/WorkSpaceLines.h"

namespace forms {
class FormBase;
}

namespace workspace {

// Opens the windows of workspace n from its file; n becomes the current workspace and counts
// as loaded. Lines of another workspace, unknown kinds and short lines are passed over.
void fnLoadWorkSpace(int n);
// Hides the windows of the current workspace and closes every print preview.
void fnHideWSForms();
// Shows again the windows of workspace n (already loaded in this session).
void fnShowWSForms(int n);
// Moves the windows of workspace n to their saved places; places off the screen are not used.
void fnSetFormPosition(int n);
// The placement table of windows by class name; it has no entries, so this finds nothing.
void RestoreFormPosition(forms::FormBase& window);
bool& PlacementFound();

// A depth window for a saved caption ("Market Depth - [NSE/EQUITY] - ABC"), instrument key
// and theme; an open window of that instrument is shown instead. A caption without a symbol
// takes the fallback symbol. `split`: the window opens in the split layout a watch opens.
void LoadMD(const QString& caption, const QString& instrumentKey, const QString& theme,
            const QString& fallbackSymbol = {}, bool split = false);
void OpenWSMktDepth(const QString& caption, const QString& symbol, const QString& exchange,
                    const QString& series, const QString& instrumentKey, const QString& theme,
                    bool split = false);
// The back-office or research page of a saved browser caption.
void LoadBrowser(const QString& caption);

// The command the user would use to open a window of that kind (menus::mniOrderBook ...); empty
// for kinds without one. The loader's and the re-show's tables differ in two rows.
QString LoadCommand(const QString& kind);
QString ShowCommand(const QString& kind);

// What the docked arrangement reads, in twips.
struct DockInputs {
    bool minimised = false;
    double innerWidth = 0, innerHeight = 0;
    // The tool bar and the bottom panel take their height from the client area (true), or
    // lie outside it (false: the main window's MDI area already leaves them out).
    bool barsInsideArea = false;
    bool toolBarShown = true, statusBarShown = true;
    double toolBarHeight = 0, statusHeight = 0;
    bool messageCentreChecked = true, messageCentreEnlarged = false;
    double messageCentreHeight = 0;
    bool tickerLoaded = false, tickerVisible = false;
    double tickerHeight = 0;
    bool rollingLoaded = false, rollingVisible = false;
    double rollingHeight = 0;
    bool customiseLoaded = false, customiseVisible = false;
    double customiseHeight = 0;
};
struct DockArea {
    int32_t width = 0, height = 0;  // W and H of the free area
    int32_t top = 0;                // T: the watches' least top
};
DockArea DockedArea(const DockInputs& in);
struct WatchBox {
    int32_t left = 0, top = 0, width = 0, height = 0;
};
// A watch window fitted into the free area: cut to it, moved below the tickers and off the
// left edge; never enlarged, never moved up or left otherwise.
WatchBox FitWatch(WatchBox box, const DockArea& area);
// Stacks the tickers, fits the market watches, re-fits the board watches and widens the
// message centre.
void RepositionForms();

// The workspace's lists for the order-entry defaults (what the other areas ask of it is
// modules::Workspace()).
void RegisterWorkSpaceProcedures();

}  // namespace workspace
