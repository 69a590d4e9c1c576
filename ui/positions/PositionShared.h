#pragma once
// What the position windows share: the quantities of the row last handed to the conversion
// window, the board and exchange rules of a position row, and sending one record on the bus.
// GUI thread only.

#include <QCheckBox>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "pelk/platform/bstr.h"
#include "pelk/records/orders.h"
#include "widgets/grid/DataGrid.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPoint;
class QPushButton;
class QVBoxLayout;
class frmConDelivery;
namespace books {
class InvestorIdBox;
}

namespace positions {

// The row for which a position window last filled the conversion window.
struct ConversionRowQtyRecord {
    double BQty = 0;
    double SQty = 0;
    double BOQty = 0;
    int32_t SOQty = 0;
};
ConversionRowQtyRecord& ConversionRowQty();
// True when the row last handed over still has orders outstanding on either side.
bool OutStandingOrders();

// An owned wide copy of the text, valid while the record that points at it is sent.
platform::Bstr WideText(const QString& text);

// The index of a board name in the board combo's order (Normal 0 .. All 6); -1 for a name
// with no index ("Cross Reporting", "Big Lot", unknown text).
int32_t BoardIndexOfName(const QString& boardName);
// The board name of a position row's instrument: the Rix boards from the master, else Normal.
QString BoardNameOfInstrument(const QString& uniqueSymbol, const QString& exchangeName);

// The exchange index of a row's exchange display name: Rix 7, Vey 8, NSE 0, any other BSE 1.
int32_t ExchangeIndexOfRow(const QString& exchangeName);

// Sends on the bus with the program's client window as sender; the bus result (100: nobody
// subscribes the topic).
int32_t SendRecord(const char* topic, const void* data, int32_t length);

void Log(const QString& text);

// A bus result the user has to hear about: nothing answers the topic now.
bool NobodyAnswers(int32_t sent);

// A field of a position grid's data set.
struct FieldDef {
    const char* name;
    grid::FieldKind kind;
    int size;
};

// How a column shows its value: quantities and values right-aligned with a footer sum, prices
// right-aligned, the action cells and check boxes centred.
enum class Look { Plain, Quantity, Value, Price, Action, CheckBox, Centred };

struct Col {
    const char* band;
    const char* caption;
    const char* field;
    int width;
    Look look;
    bool visible = true;
};

// The columns of the stock's information followed by a grid's own.
std::vector<Col> Joined(std::vector<Col> head, std::initializer_list<Col> more);

// Builds the data set and the banded columns (a band per run of equal band captions, named by
// bandName from its caption and index); values and prices shown with valueFormat. A "Check"
// field is drawn as Wingdings boxes.
void BuildBandedGrid(grid::DataGrid& g, std::span<const FieldDef> fields,
                     const std::vector<Col>& columns, const QString& keyField,
                     const std::function<QString(const QString&, int)>& bandName,
                     const QString& valueFormat);

// Loads a stored layout into the grid when it fits: the file is tried on a scratch grid built
// by `build`; one that is held, unreadable or of another column count leaves the built-in
// layout, with a warning for the first two, and the window goes on.
void LoadStoredLayout(grid::DataGrid& g, const QString& path,
                      const std::function<void(grid::DataGrid&)>& build);

// The column of the field (when there is one) kept out of the user's customising, and hidden.
void LockColumn(grid::DataGrid& g, const char* field, bool hide);

// Ticks ("q" to the ticked box) or unticks every row of a position grid that can be ticked;
// rows without a box stay as they are, and the current row is kept.
void SetAllTicks(grid::MemTable& table, bool tick);

// The reject-code window with the text of a code (SettingStore's table; "New Error Code" when
// it has none); code 0 shows nothing.
void ShowRejectReason(int code);

// Sends a bulk cancel or square-off with the investor's and the symbol's texts (empty: every
// symbol) held for the send; tells the user when no order service takes it.
void SendBulkDelete(pelk::records::BulkDeleteRec record, const QString& investor,
                    const QString& symbol);

// The body of both position windows: the button frame above the three grids (only the
// position grid shown at first), and the legend beside "Check all" below them.
struct PositionFooter {
    QLabel* legend;
    QCheckBox* checkAll;
};
PositionFooter StackPositionGrids(QWidget& form, QWidget* frame, grid::DataGrid& positions,
                                  grid::DataGrid& orders, grid::DataGrid& pl,
                                  const QString& legend);

// The buttons both position windows hold; print is null in a window without one.
struct PositionButtons {
    QPushButton* refresh;
    QPushButton* orderView;
    QPushButton* pl;
    QPushButton* showFilter;
    QPushButton* customize;
    QPushButton* exportRows;
    QPushButton* print;
    QPushButton* cancelAll;
    QPushButton* squareOff;
    QPushButton* bulkConvert;
    QCheckBox* checkAll;
};

// A position window's buttons run its commands of the same names. "Check all" runs its handling
// whenever its value changes, as the toolkit's click does: the window clearing it after a bulk
// pass unticks the rows.
template <class Window>
void WirePositionButtons(Window& w, const PositionButtons& b, grid::DataGrid& positions,
                         void (Window::*refresh)(), void (Window::*print)() = nullptr) {
    const auto run = [&w](QPushButton* button, auto command) {
        QObject::connect(button, &QPushButton::clicked, &w, command);
    };
    run(b.refresh, [&w, refresh] { (w.*refresh)(); });
    run(b.orderView, [&w] { w.cmdOrderPosition_Click(); });
    run(b.pl, [&w] { w.cmdPL_Click(); });
    run(b.showFilter, [&w] { w.cmdShowFilter_Click(); });
    run(b.customize, [&w, grid = &positions] { w.Customize(*grid); });
    run(b.exportRows, [&w] { w.cmdExport_Click(); });
    if (print != nullptr) {
        run(b.print, [&w, print] { (w.*print)(); });
    }
    run(b.cancelAll, [&w] { w.cmdCancel_Click(); });
    run(b.squareOff, [&w] { w.cmdSquareoff_Click(); });
    run(b.bulkConvert, [&w] { w.cmdBulkConvert_Click(); });
    QObject::connect(b.checkAll, &QCheckBox::toggled, &w, [&w] { w.Check1_Click(); });
}

// The button frame of a position window ("Frame1"): its first line holds "InvestorID", the
// investor box and the investor's name under nameCaption; the window adds its own inputs and
// Refresh to that line, then its buttons with ButtonLine.
struct InvestorFrame {
    QWidget* frame;
    QVBoxLayout* layout;
    QHBoxLayout* row;
    QLabel* investorCaption;
    books::InvestorIdBox* investor;
    QLabel* nameCaption;
    QLabel* name;
};
InvestorFrame MakeInvestorFrame(QWidget& form, const QString& nameCaption);
// The view and action buttons on a line of their own below the first, so that a narrow screen
// shows them; Refresh joins the frame as the investor box's focus target.
void ButtonLine(const InvestorFrame& f, std::initializer_list<QPushButton*> buttons,
                QPushButton& refresh);

// A click on a grid goes to click(row, column) at the place the mouse last moved or pressed.
void TrackClicks(grid::DataGrid& g, QPoint* pointer,
                 const std::function<void(grid::DataGrid&, int row, int column)>& click);

// The check column's boxes: the unticked and the ticked one, as the symbol font draws them.
QString UntickedBox();
QString TickedBox();
// The current row's box the other way round.
void ToggleTick(grid::MemTable& t, const QString& shown);

// "Show Filter" shows every grid's filter row and the button offers "Hide Filter"; and back.
void ToggleFilters(QPushButton& button, std::initializer_list<grid::DataGrid*> grids);
void EmptyGrids(std::initializer_list<grid::DataGrid*> grids);

// The user asked to name an investor first when the box is blank.
bool InvestorMissing(const QString& investor);
// A bulk or row request goes ahead for a named investor that the user confirms.
bool ConfirmedFor(const QString& investor, const QString& question);

// The conversion window, loaded (hidden when it was not open).
frmConDelivery& ConversionWindow();
// The conversion window filled from the current row of the grid's table: its caption and button
// text, the symbol and the quantities given, the exchange, the investor and the side of the
// converted quantity; the row's quantities kept for the window's checks.
struct ConversionTexts {
    QString caption, button, symbol, netOpenQty;
    double converted = 0;
};
void FillConversion(frmConDelivery& w, grid::MemTable& t, const QString& investor,
                    const ConversionTexts& texts);

}  // namespace positions
