
/*
 * Builds the grids, button frame and footer that the position windows share, and carries a row
 * from those windows to the conversion window and to the bus. BuildBandedGrid lays out a grid
 * first; LoadStoredLayout may then replace that layout and falls back on the same build step.
 * FillConversion copies the current row into the conversion window and into one process-wide
 * record, which OutStandingOrders reads later, so the fill has to come before the question.
 * Requests leave through SendRecord, and NobodyAnswers turns its result into the decision to tell
 * the user.
 */
#include "positions/PositionShared.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <cmath>

#include "books/InvestorIdBox.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "positions/frmConDelivery.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmRejectionCode.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/StartupValues.h"
#include "widgets/LookAheadList.h"
#include "widgets/style/Glyphs.h"

namespace positions {

// One record for the whole process, all zeros until the first FillConversion and overwritten by
// each later one. Callers get a reference to it, so a reader sees the latest row rather than a
// snapshot.
ConversionRowQtyRecord& ConversionRowQty() {
    static ConversionRowQtyRecord row;
    return row;
}

bool OutStandingOrders() {
    const ConversionRowQtyRecord& r = ConversionRowQty();
    return r.BOQty != 0 || r.SOQty != 0;
}

// QString already holds UTF-16, so this is a plain copy up to the first null character. Adopt
// hands the allocation to the returned Bstr, which has to outlive any record that stores its get()
// pointer.
platform::Bstr WideText(const QString& text) {
    return platform::Bstr::Adopt(
        platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
}

// Goes from name to code to index. A name without a code, or an index text that is not a number,
// gives -1, so 0 can only mean a real board.
int32_t BoardIndexOfName(const QString& boardName) {
    const QString code = mdlGenericCodes::GetBoardCode(boardName.trimmed());
    if (code.isEmpty()) {
        return -1;
    }
    bool ok = false;
    const int32_t index = mdlGenericCodes::GetBoardIndex(code).toInt(&ok);
    return ok ? index : -1;
}

// A row whose board code has no name is shown under the name of code "NR".
QString BoardNameOfInstrument(const QString& uniqueSymbol, const QString& exchangeName) {
    const QString code = mdlLineReader::GetBoardByUniqueID(uniqueSymbol, exchangeName);
    const QString name = mdlGenericCodes::GetBoardName(code.trimmed());
    return name.isEmpty() ? mdlGenericCodes::GetBoardName(QStringLiteral("NR")) : name;
}

int32_t ExchangeIndexOfRow(const QString& exchangeName) {
    // An unset Rix name is empty, and so is a blank exchange cell. Without the isEmpty tests the
    // two would match and a blank cell would come back as 7.
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    if (!n.RixFirst.isEmpty() && exchangeName == n.RixFirst) {
        return 7;
    }
    if (!n.RixSecond.isEmpty() && exchangeName == n.RixSecond) {
        return 8;
    }
    if (exchangeName == n.NseEquity) {
        return 0;
    }
    return 1;
}

int32_t SendRecord(const char* topic, const void* data, int32_t length) {
    return mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), topic, data, length);
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(2, 1, text);
}

bool NobodyAnswers(int32_t sent) {
    return sent == 100;
}

// A field the grid does not have is skipped, so the same list of fields can be locked on differing
// grids. Passing hide as false leaves the visibility as it is; it does not show a hidden column.
void LockColumn(grid::DataGrid& g, const char* field, bool hide) {
    const int c = g.columnByField(QString::fromLatin1(field));
    if (c < 0) {
        return;
    }
    // The column is a copy, so the changes take effect only through setColumn.
    grid::GridColumn column = g.column(c);
    column.disableCustomizing = true;
    if (hide) {
        column.visible = false;
    }
    g.setColumn(c, column);
}

std::vector<Col> Joined(std::vector<Col> head, std::initializer_list<Col> more) {
    head.insert(head.end(), more.begin(), more.end());
    return head;
}

// Can be run again on a grid that is already built, which LoadStoredLayout relies on when a layout
// fails halfway. A band starts wherever the caption differs from the column before it, so captions
// A, A, B, A give three bands, two of them called A. Leading columns with an empty caption match
// the initial empty band and keep band index -1, outside any band.
void BuildBandedGrid(grid::DataGrid& g, std::span<const FieldDef> fields,
                     const std::vector<Col>& columns, const QString& keyField,
                     const std::function<QString(const QString&, int)>& bandName,
                     const QString& valueFormat) {
    grid::MemTable& t = g.table();
    // The table is closed and emptied before new fields are added, since the columns made below
    // refer to these fields by name.
    t.close();
    g.clearColumns();
    g.clearBands();
    t.clearFields();
    for (const FieldDef& f : fields) {
        t.addField(QString::fromLatin1(f.name), f.kind, f.size);
    }
    t.setKeyField(keyField);
    QString band;
    int bandIndex = -1;
    QFont action = style::MapFont(QStringLiteral("Arial"), 8, true);
    action.setUnderline(true);
    for (const Col& c : columns) {
        const QString caption = QString::fromLatin1(c.band);
        if (caption != band) {
            band = caption;
            grid::GridBand b;
            b.caption = caption;
            // bandCount is read before the band is added, so the first band gets index 0 in its
            // name.
            b.name = bandName(caption, g.bandCount());
            bandIndex = g.addBand(b);
        }
        grid::GridColumn column;
        column.caption = QString::fromLatin1(c.caption);
        column.fieldName = column.name = QString::fromLatin1(c.field);
        column.width = c.width;
        column.visible = c.visible;
        column.band = bandIndex;
        const bool right =
            c.look == Look::Quantity || c.look == Look::Value || c.look == Look::Price;
        const bool centred =
            c.look == Look::Centred || c.look == Look::CheckBox || c.look == Look::Action;
        column.alignment = (right     ? Qt::AlignRight
                            : centred ? Qt::AlignHCenter
                                      : Qt::AlignLeft) |
                           Qt::AlignVCenter;
        column.headerAlignment = Qt::AlignCenter;
        if (c.look == Look::Value || c.look == Look::Price) {
            column.displayFormat = valueFormat;
        }
        // Only quantities and values are totalled; a sum of prices would mean nothing, so Price
        // shares the number format but gets no footer.
        if (c.look == Look::Quantity || c.look == Look::Value) {
            column.summaryFooterType = 1;
            column.summaryFooterFormat =
                c.look == Look::Quantity ? QStringLiteral("##########") : valueFormat;
        }
        if (c.look == Look::Action) {
            column.font = action;
            column.textColour = QColor(0, 0, 160);
        }
        g.addColumn(column);
    }
    g.setFooterVisible(true);
    t.open();
    // The check boxes are Wingdings codes in the data; this draws them as boxes.
    const int check = g.columnByField(QStringLiteral("Check"));
    // Runs after the columns exist because the delegate is set by column index. The cast finds a
    // delegate left by an earlier build, so a rebuild does not stack up another one. The view is
    // its parent and deletes it.
    if (auto* view = g.findChild<QTableView*>();
        view != nullptr && check >= 0 &&
        qobject_cast<style::GlyphDelegate*>(view->itemDelegateForColumn(check)) == nullptr) {
        auto* glyphs = new style::GlyphDelegate(view);
        glyphs->setSymbolFont(QStringLiteral("Wingdings"));
        view->setItemDelegateForColumn(check, glyphs);
    }
}

// With no stored file the grid keeps what it has. The scratch grid takes the risk of a bad file:
// its column count is noted before loading and compared afterwards, so a layout saved with 20
// columns is dropped without a message once the build makes 21.
void LoadStoredLayout(grid::DataGrid& g, const QString& path,
                      const std::function<void(grid::DataGrid&)>& build) {
    if (!QFile::exists(path)) {
        return;
    }
    grid::DataGrid probe;
    build(probe);
    const int columns = probe.columnCount();
    const grid::LayoutResult r = probe.loadLayout(path);
    if (r == grid::LayoutResult::Loaded && probe.columnCount() == columns) {
        // The second load can still fail although the first one worked. The build then runs again,
        // so that no half-applied layout stays on the grid.
        if (g.loadLayout(path) != grid::LayoutResult::Loaded) {
            build(g);
        }
        g.table().open();
    } else if (r == grid::LayoutResult::Held || r == grid::LayoutResult::Corrupt) {
        prompt::MsgBox(QStringLiteral("The layout file %1 could not be read; the built-in layout "
                                      "is used.")
                           .arg(path),
                       prompt::vbExclamation, QStringLiteral("Layout"));
    }
}

// Looks only for the opposite mark, so rows already in the wanted state are not edited or posted,
// and cells holding neither mark are passed over. The cursor walks the whole table and goes back
// to its bookmark at the end.
void SetAllTicks(grid::MemTable& t, bool tick) {
    const QString empty = QStringLiteral("q");
    const QString ticked = QStringLiteral("\u00fe");
    const grid::MemTable::Bookmark kept = t.bookmark();
    const int rows = t.recordCount();
    t.first();
    for (int i = 0; i < rows; ++i) {
        const QString mark = t.fieldByName(QStringLiteral("Check")).toString();
        if (mark == (tick ? empty : ticked)) {
            t.edit();
            t.setFieldByName(QStringLiteral("Check"), tick ? ticked : empty);
            t.post();
        }
        t.next();
    }
    t.gotoBookmark(kept);
}

void ShowRejectReason(int code) {
    if (code == 0) {
        return;
    }
    QString reason = startup::ErrorText(code).trimmed();
    if (reason.isEmpty()) {
        reason = QStringLiteral("New Error Code");
    }
    ShowRejectionReason(reason);
}

// The record comes by value, so the two text pointers are set on a local copy and the caller's
// record never points at freed text. Both Bstr objects live to the end of the function, past the
// send.
void SendBulkDelete(pelk::records::BulkDeleteRec r, const QString& investor,
                    const QString& symbol) {
    const platform::Bstr id = WideText(investor);
    const platform::Bstr text = WideText(symbol);
    r.InvestorID = id.get();
    r.SymbolKey = text.get();
    const int32_t sent = SendRecord("BULKDLRQ", &r, sizeof r);
    Log(QStringLiteral("UIEQPOSITION BULKDELETE REQUEST SENT"));
    if (NobodyAnswers(sent)) {
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  Bulk Delete / SquareOff Not Sent - the order service is "
                           "not available"),
            4);
    }
}

// All three grids get the same stretch in one column. A hidden widget takes no room in a Qt
// layout, so the grid being shown fills the space, and switching views needs only show and hide.
PositionFooter StackPositionGrids(QWidget& form, QWidget* frame, grid::DataGrid& positions,
                                  grid::DataGrid& orders, grid::DataGrid& pl,
                                  const QString& legend) {
    orders.hide();
    pl.hide();
    auto* check = new QCheckBox(QStringLiteral("Check all"), &form);
    check->setObjectName(QStringLiteral("Check1"));
    auto* label = new QLabel(legend, &form);
    label->setObjectName(QStringLiteral("Label1"));
    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(4, 0, 4, 2);
    // The legend takes all the spare width, which keeps "Check all" at the right edge.
    bottom->addWidget(label, 1);
    bottom->addWidget(check);

    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
    // The window's size sets the grids' height: a grid's own row-count hint would hold the
    // window taller than its scaled size on a small screen.
    for (grid::DataGrid* g : {&positions, &orders, &pl}) {
        g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    }
    layout->addWidget(&positions, 1);
    layout->addWidget(&orders, 1);
    layout->addWidget(&pl, 1);
    layout->addLayout(bottom);
    return {label, check};
}

// The row comes back empty: the labels and the investor box are created here but not placed in it,
// so the caller decides their order. The name caption starts hidden, and both name labels are
// handed to the box.
InvestorFrame MakeInvestorFrame(QWidget& form, const QString& nameCaption) {
    InvestorFrame f{};
    f.frame = new QWidget(&form);
    f.frame->setObjectName(QStringLiteral("Frame1"));
    f.layout = new QVBoxLayout(f.frame);
    f.layout->setContentsMargins(0, 0, 0, 0);
    f.layout->setSpacing(0);
    f.row = new QHBoxLayout();
    f.layout->addLayout(f.row);
    f.row->setContentsMargins(4, 2, 4, 2);
    f.row->setSpacing(4);
    f.investorCaption = new QLabel(QStringLiteral("InvestorID"), f.frame);
    f.investorCaption->setObjectName(QStringLiteral("lblInvestorID"));
    books::InvestorIdBoxOptions options;
    options.kind = books::InvestorIdBoxOptions::Kind::Filtered;
    options.listOverlapTwips = 100;
    options.leavingMovesFocus = true;
    options.listKeyDownTakes = true;
    options.nameCaption = nameCaption;
    f.investor = new books::InvestorIdBox(&form, options);
    f.investor->setObjectName(QStringLiteral("cmbInvestorID"));
    f.investor->list().setObjectName(QStringLiteral("lstInvID"));
    f.investor->setFixedWidth(100);
    f.nameCaption = new QLabel(nameCaption, f.frame);
    f.nameCaption->setObjectName(QStringLiteral("lblInvestName"));
    f.nameCaption->hide();
    f.name = new QLabel(f.frame);
    f.name->setObjectName(QStringLiteral("lbltxtInvName"));
    f.name->setMinimumWidth(110);
    f.investor->setNameLabels(f.nameCaption, f.name);
    return f;
}

// The line lands below the first row because MakeInvestorFrame added that row to the layout
// earlier. Refresh is given the frame as parent but is not put on this line; its place is the
// caller's choice. Call this before the window is shown, as changing the parent hides a visible
// widget in Qt.
void ButtonLine(const InvestorFrame& f, std::initializer_list<QPushButton*> buttons,
                QPushButton& refresh) {
    auto* line = new QHBoxLayout();
    line->setContentsMargins(4, 0, 4, 2);
    line->setSpacing(4);
    for (QPushButton* b : buttons) {
        b->setParent(f.frame);
        line->addWidget(b);
    }
    line->addStretch(1);
    refresh.setParent(f.frame);
    f.layout->addLayout(line);
    f.investor->setFocusTarget(&refresh);
}

// OnClick carries no position, so the last one stored by a move or press is used to find the cell.
// The handlers keep the raw pointer, so the point has to live as long as the grid's events.
// Handlers set earlier for these three events are replaced.
void TrackClicks(grid::DataGrid& g, QPoint* pointer,
                 const std::function<void(grid::DataGrid&, int, int)>& click) {
    const auto store = [pointer](int, int, int x, int y) { *pointer = QPoint(x, y); };
    g.events.OnMouseMove = store;
    g.events.OnMouseDown = store;
    grid::DataGrid* grid = &g;
    g.events.OnClick = [grid, pointer, click] {
        click(*grid, grid->rowAt(*pointer), grid->columnAt(*pointer));
    };
}

QString UntickedBox() {
    return QStringLiteral("q");
}

QString TickedBox() {
    return QStringLiteral("\u00fe");
}

// Any text other than the unticked box becomes the unticked box, so call this only for a row that
// has a box. SetAllTicks, by contrast, leaves such rows alone.
void ToggleTick(grid::MemTable& t, const QString& shown) {
    t.edit();
    t.setFieldByName(QStringLiteral("Check"), shown == UntickedBox() ? TickedBox() : UntickedBox());
    t.post();
}

// The button's caption is the only record of the state, so its exact text matters: anything but
// "Show Filter" is taken as filters on. All grids get the same state, including hidden ones.
void ToggleFilters(QPushButton& button, std::initializer_list<grid::DataGrid*> grids) {
    const bool show = button.text() == QLatin1String("Show Filter");
    for (grid::DataGrid* g : grids) {
        g->setFilterActive(show);
    }
    button.setText(show ? QStringLiteral("Hide Filter") : QStringLiteral("Show Filter"));
}

void EmptyGrids(std::initializer_list<grid::DataGrid*> grids) {
    for (grid::DataGrid* g : grids) {
        g->table().close();
        g->table().open();
    }
}

// Returns true when the caller has to stop. An ID made only of spaces counts as missing.
bool InvestorMissing(const QString& investor) {
    if (!investor.trimmed().isEmpty()) {
        return false;
    }
    prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                   QStringLiteral("Investor ID field is required"));
    return true;
}

// An empty investor answers false at once, without putting the question.
bool ConfirmedFor(const QString& investor, const QString& question) {
    return !investor.isEmpty() && prompt::MsgBox(question, prompt::vbOKCancel) == prompt::vbOK;
}

frmConDelivery& ConversionWindow() {
    frmConDelivery& w = forms::FormRegistry::Get<frmConDelivery>();
    w.ensureLoaded();
    return w;
}

// The sign of texts.converted picks the side and the box shows the amount without it: -250 gives
// "250" and SELL, 300 gives "300" and BUY. Zero falls to SELL and is turned down later by the
// window's own quantity check. The investor and texts are taken as passed; the exchange and order
// quantities come from the table's current row, so the cursor must be on the right row.
void FillConversion(frmConDelivery& w, grid::MemTable& t, const QString& investor,
                    const ConversionTexts& texts) {
    const auto number = [&](const char* name) {
        return t.fieldByName(QString::fromLatin1(name)).toDouble();
    };
    w.ClearTexts();
    w.setCaption(texts.caption);
    w.cmdConDelivery->setText(texts.button);
    w.edtSymbol->setText(texts.symbol);
    w.edtExchange->setText(t.fieldByName(QStringLiteral("Exch")).toString());
    w.edtClientCode->setText(investor);
    w.edtNetOpenQty->setText(texts.netOpenQty);
    // Format 'f' with no decimals writes 1500000 in full, where the default format would give
    // 1.5e+06.
    w.edtQtyConverted->setText(QString::number(std::abs(texts.converted), 'f', 0));
    w.edtVerb->setText(texts.converted > 0 ? QStringLiteral("BUY") : QStringLiteral("SELL"));
    ConversionRowQtyRecord& q = ConversionRowQty();
    q.BQty = number("BQty");
    q.SQty = number("SQty");
    q.BOQty = number("BOQty");
    q.SOQty = static_cast<int32_t>(std::lround(number("SOQty")));
}

}  // namespace positions
