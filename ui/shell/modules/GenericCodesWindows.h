#pragma once
// The routines of mdlGenericCodes that work on windows: the investor list under an investor
// box and the investor name beside it, window and depth-window checks, whether a workspace is
// saved, the coloured status-bar panels and the print grid of the split books. GUI thread only.

#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

namespace forms {
class FormBase;
}
namespace grid {
class DataGrid;
}
namespace widgets {
class LookAheadList;
class StatusPanels;
}  // namespace widgets

class QLabel;

namespace mdlGenericCodes {

// The investor ids of the investor master, blank ids left out; none while no investor file is
// in use.
QStringList InvestorIds();
// Fills an empty investor list with InvestorIds(). A list that holds items is left as it is.
void LoadInvestor(widgets::LookAheadList& list, int32_t columnWidthTwips);
// The same with the column as wide as the investor box the list drops from, as that box is on
// this screen, less the list's scroll bar: a design width would not follow a scaled list.
void LoadInvestor(widgets::LookAheadList& list, const QWidget& box);
// Selects and shows the first item beginning with the typed text (without case), or hides the
// list; sets InvestorFoundFlag.
void FindInvestorInList(widgets::LookAheadList& list, const QString& typed);
bool& InvestorFoundFlag();
// The investor's name beside a window's investor box, and the caption over it.
struct InvestorNameLabels {
    QLabel& name;
    QLabel& caption;
};
// Shows the investor's name (yellow for a flagged investor, else green) beside the investor
// box of the window. True when the trimmed id is not empty.
bool ShowInvestorName(const InvestorNameLabels& labels, const QString& investorId);
// The investor's name in his colour (yellow when flagged, else green) on a dark ground of its
// own, which keeps the bright colours readable on the light panels; no name, no ground.
void ShowNameLabel(QLabel& label, const QString& name, bool flagged);
// While a book's order is being modified (the order-entry modes of the books), asks whether to
// abort the modification: true on Yes. False without asking in any other mode.
bool ConfirmAbortModification();

bool IsFormLoaded(const forms::FormBase& form);
// The number of the depth window with that handle; 0 when none has it.
int16_t GetCurrentDepthNo(int32_t hwnd);
// Whether any of the workspace files 1 to 5 exists in the configuration folder.
bool AnyWorkSpaceSaved();

// Appends "dd/MM/yyyy HH:mm:ss:zzz # <text>" and a line end to the file (a path as the
// settings give it), opened and closed for this one line; an empty file is DebugData.log in
// the program's folder. False when the line could not be written (one log line then).
bool LogMessage(const QString& text, const QString& file = {});
// Takes the minimise box (and with `maximise` the maximise box too) off a window.
void RemoveMinMaxBoxes(QWidget& window, bool maximise);
// Whether a printer is installed (the prompt service's test).
bool IsPrinterAvailable();

// Writes the text into status-bar panel n (from 1) in its own colours (0x00BBGGRR numbers),
// alignment (0 left, 1 right, 2 centre) and weight (bold true makes it bold; false leaves the
// font). Each step that fails is skipped.
void DrawStatusBarPanel(widgets::StatusPanels& bar, int32_t panel, const QString& text,
                        int64_t foreColour, int64_t backColour, int32_t& alignment, bool& bold);

// Copies the rows of the split book's two grids (the first grid's rows first) into the print
// grid and returns the number of rows of both; 0 when it fails.
int32_t SetupPrintGrid(grid::DataGrid& first, grid::DataGrid& second, grid::DataGrid& print);

}  // namespace mdlGenericCodes
