#pragma once
// What the fund books share: the wide texts and yyyymmdd numbers of their query records, the
// regional fixed-decimal texts of their rows, the grid events that mark a changed layout and
// keep the pointer, the filter button, the export with its empty-book message, Esc while no
// query waits, and the wait itself (Refresh and the close box back at the query end or at the
// window's own timeout). GUI thread only.

#include <QDate>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "books/BookShared.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "funds/FundDialogs.h"
#include "pelk/platform/bstr.h"

class QDateEdit;
class QGroupBox;
class QPushButton;
namespace books {
class InvestorIdBox;
}
namespace forms {
class VbComboBox;
}

namespace funds {

// A zero-terminated wide copy of the text, valid while the result lives.
platform::Bstr Wide(const QString& text);
// The number with that many decimals, grouped as the system's settings say; and back.
QString Fixed(double value, int decimals);
double FixedValue(const QString& text);
// A number text of the road read leniently; blank or no number reads 0.
double Number(const QString& text);
// One line of the trace log.
void TraceLog(const QString& text);
// Subscribes the topics under the hidden Client window's identifier.
void SubscribeOnClient(const QStringList& topics,
                       const forms::Caller& caller = forms::Caller::current());

// The frame of a fund book window.
class FundBookFrame : public books::BookWindow {
    Q_OBJECT
public:
    // bookName: the book's name in its messages ("MF Order Book"); layoutFile: the settings
    // file its grid's layout is kept in (none for a book that keeps no layout).
    FundBookFrame(const QString& formName, const QString& printTitle,
                  const QString& bookName = QString(), const QString& layoutFile = QString());

    // The last pointer position over the grid, in grid coordinates.
    void setPointer(const QPoint& p) { pointer_ = p; }
    QPoint pointer() const { return pointer_; }
    // True while the book's query has not ended.
    bool querying() const;
    QPushButton* cmdRefresh() const { return cmdRefresh_; }
    QPushButton* cmdShowFilter() const { return cmdShowFilter_; }
    int32_t lastSendResult() const { return lastSend_; }

protected:
    // The layout marks and the pointer; viewRefresh: a filter change refreshes the view, else it
    // marks the layout as changed.
    void WireFundGrid(grid::DataGrid& grid, bool viewRefresh);
    // "Show Filter" / "Hide Filter"; viewRefresh: the view is refreshed after the switch.
    void ToggleFilter(grid::DataGrid& grid, bool viewRefresh);
    // The export, after "No Records available to Export" for an empty grid.
    void ExportRows(grid::DataGrid& grid);
    // Esc closes while no query waits; any other key is left alone.
    void EscCloses(int16_t& keyAscii);
    // The wait of a query of that kind: Refresh disabled (and the close box when greyClose)
    // before the send, so that an answer that comes back within the send finds it set. A send
    // nobody takes ends the wait at once with one line in pane 4; true when it was taken.
    bool SendQuery(const char* topic, const void* record, int32_t length, int32_t kind,
                   bool greyClose, const QString& bookName, int32_t sender);
    void EndWait();
    // The book's grid under its filter frame, the two filling the window edge to edge.
    grid::DataGrid* NewGridUnder(QWidget& frame, const QString& gridName);
    QString LayoutPath() const;
    // The close's question whether to save the grid's changed layout ("Save <book> Layout?").
    // False when the window stays open: a No while the session goes on.
    bool SaveLayoutOnClose(grid::DataGrid& grid);

    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* cmdShowFilter_ = nullptr;
    QPoint pointer_{-1, -1};
    int32_t lastSend_ = 0;
    const QString bookName_;

private:
    const QString layoutFile_;
    QTimer timeout_;
    int32_t waitKind_ = 0;
};

// The frame of the fund and IPO order books: their filter row of the client, the payment mode,
// the client type, the status and the dates, their grid and their Customize and Export
// buttons. Each book builds them into its own filter row.
class OrderBookFrame : public FundBookFrame {
    Q_OBJECT
public:
    OrderBookFrame(const QString& formName, const QString& printTitle, const QString& bookName,
                   const QString& layoutFile);

    void cmdShowFilter_Click();

    books::InvestorIdBox* edtClientID() const { return edtClientID_; }
    forms::VbComboBox* cmbMode() const { return cmbMode_; }
    forms::VbComboBox* cmbClientType() const { return cmbClientType_; }
    forms::VbComboBox* cmbStatus() const { return cmbStatus_; }
    QDateEdit* dtPickStartDt() const { return dtPickStartDt_; }
    QDateEdit* dtPickEndDt() const { return dtPickEndDt_; }

protected:
    // Closing asks whether to keep a changed layout, then only hides the book.
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;
    // A resize is no layout change of the grid.
    void resizeEvent(QResizeEvent* event) override;
    // The grid's value of a field in a row, as text.
    QString Field(int row, const char* name) const;
    // The book's query, sent with the book's name.
    bool SendBookQuery(const void* record, int32_t length, int32_t sender);

    QGroupBox* Frame1_ = nullptr;
    grid::DataGrid* grid_ = nullptr;
    books::InvestorIdBox* edtClientID_ = nullptr;
    forms::VbComboBox* cmbMode_ = nullptr;
    forms::VbComboBox* cmbClientType_ = nullptr;
    forms::VbComboBox* cmbStatus_ = nullptr;
    QDateEdit* dtPickStartDt_ = nullptr;
    QDateEdit* dtPickEndDt_ = nullptr;
    QPushButton* Command1_ = nullptr;  // Customize Book
    QPushButton* cmdExport_ = nullptr;
};

}  // namespace funds

namespace funds {
// The captions of the columns that show those fields (the column table names them by field).
void SetCaptions(grid::DataGrid& grid,
                 std::initializer_list<std::pair<const char*, const char*>> fieldCaptions);
// The client box's activation: an investor user's own ID in a locked box, else an open box.
void ApplyInvestorMode(QWidget& clientBox);
// "Enter Investor ID." under its title.
void NoInvestorMessage();
// The session's retained client code after a query for that client.
void RetainClient(const QString& client);
// Empties the grid's rows.
void EmptyGrid(grid::DataGrid& grid);
// Appends one row with the values, posts it, then shows it.
void AppendRow(grid::DataGrid& grid, const books::RowValues& values);
// A random row key in [0, scale).
double RandomKey(double scale);
}  // namespace funds
