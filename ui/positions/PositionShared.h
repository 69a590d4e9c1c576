#pragma once
// What the position windows share: the quantities of the row last handed to the conversion
// window, the board and exchange rules of a position row, and sending one record on the bus.
// GUI thread only.

#include <QString>

#include <functional>
#include <span>
#include <vector>

#include "widgets/grid/DataGrid.h"

#include <cstdint>

#include "pelk/platform/bstr.h"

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

}  // namespace positions

namespace positions {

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

// Builds the data set and the banded columns (a band per run of equal band captions, named by
// bandName from its caption and index); values and prices shown with valueFormat. A "Check"
// field is drawn as Wingdings boxes.
void BuildBandedGrid(grid::DataGrid& g, std::span<const FieldDef> fields,
                     const std::vector<Col>& columns, const QString& keyField,
                     const std::function<QString(const QString&, int)>& bandName,
                     const QString& valueFormat);

}  // namespace positions

namespace positions {
// Loads a stored layout into the grid when it fits: the file is tried on a scratch grid built
// by `build`; one that is held, unreadable or of another column count leaves the built-in
// layout, with a warning for the first two, and the window goes on.
void LoadStoredLayout(grid::DataGrid& g, const QString& path,
                      const std::function<void(grid::DataGrid&)>& build);
}  // namespace positions

namespace positions {
// Ticks ("q" to the ticked box) or unticks every row of a position grid that can be ticked;
// rows without a box stay as they are, and the current row is kept.
void SetAllTicks(grid::MemTable& table, bool tick);
}  // namespace positions

namespace positions {
// The reject-code window with the text of a code (SettingStore's table; "New Error Code" when
// it has none); code 0 shows nothing.
void ShowRejectReason(int code);
}  // namespace positions

#include "pelk/records/orders.h"

namespace positions {
// Sends a bulk cancel or square-off with the investor's and the symbol's texts (empty: every
// symbol) held for the send; tells the user when no order service takes it.
void SendBulkDelete(pelk::records::BulkDeleteRec record, const QString& investor,
                    const QString& symbol);
}  // namespace positions

class QCheckBox;
class QLabel;

namespace positions {
// The body of both position windows: the button frame above the three grids (only the
// position grid shown at first), and the legend beside "Check all" below them.
struct PositionFooter {
    QLabel* legend;
    QCheckBox* checkAll;
};
PositionFooter StackPositionGrids(QWidget& form, QWidget* frame, grid::DataGrid& positions,
                                  grid::DataGrid& orders, grid::DataGrid& pl,
                                  const QString& legend);
}  // namespace positions
