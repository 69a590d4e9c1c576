/*
 * Builds windows in memory whose controls carry object names, so that code reaching a window by
 * name finds them as it would in the running program. A ticket notes the calls made on it in a
 * list, a book takes rows from the shared row signals and stores them by key, and the message
 * window empties its panes and news grid on request. The settings and the main window install
 * themselves when built and put their predecessor back when destroyed, so nested ones must go in
 * reverse order of creation.
 */
#include "ModuleFakes.h"

#include <QAction>
#include <QMenu>

#include <stdexcept>

#include "core/forms/LateBinding.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/LateBound.h"

namespace fakes {

// The source replaced here is kept for the destructor. The members enabled and lines are declared
// before previous_, so they already exist when this object is installed.
Settings::Settings() : previous_(refdata::InstallSettings(this)) {}

Settings::~Settings() {
    refdata::InstallSettings(previous_);
}

// Type 2, subtype 5 and text "x" give the line "2/5 x". The text is filled in last, so a %1 inside
// it stays as written.
void Settings::WriteLog(int32_t type, int32_t subtype, const QString& text) {
    lines << QStringLiteral("%1/%2 %3").arg(type).arg(subtype).arg(text);
}

// Lookups by name go through the object name set here. Returning the same typed pointer lets a
// caller create, name and use a control in one expression; its Qt parent owns it.
template <typename W>
static W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLineEdit* Window::edit(const QString& name, const QString& text) {
    auto* e = Named(new QLineEdit(this), name);
    e->setText(text);
    return e;
}

forms::VbComboBox* Window::combo(const QString& name, const QStringList& items, bool dropDownList) {
    auto* c = Named(new forms::VbComboBox(this), name);
    c->setDropDownList(dropDownList);
    for (const QString& item : items) {
        c->AddItem(item);
    }
    return c;
}

QLabel* Window::label(const QString& name, const QString& text) {
    auto* l = Named(new QLabel(this), name);
    l->setText(text);
    return l;
}

forms::VbCheckBox* Window::check(const QString& name) {
    return Named(new forms::VbCheckBox(this), name);
}

QWidget* Window::plain(const QString& name) {
    return Named(new QWidget(this), name);
}

// Each field becomes a text field of the table and a column of the same name. The first one is the
// key, so the list must not be empty.
grid::DataGrid* Window::grid(const QString& name, const QStringList& fields) {
    auto* g = Named(new grid::DataGrid(this), name);
    for (const QString& field : fields) {
        g->table().addField(field, grid::FieldKind::Text);
        grid::GridColumn column;
        column.name = column.caption = column.fieldName = field;
        g->addColumn(column);
    }
    g->table().setKeyField(fields.front());
    return g;
}

// Panes may share one object name; the Index property tells them apart.
QPlainTextEdit* Window::pane(const QString& name, int index, const QString& text) {
    auto* p = Named(new QPlainTextEdit(this), name);
    p->setProperty("Index", index);
    p->setPlainText(text);
    return p;
}

Ticket::Ticket(const QString& name) : Window(name) {
    check("chkShortSell");
    for (const char* box : {"cmbexcode", "cmbProduct", "cmbsettype", "cmbmtype", "cmbfilltype",
                            "cmbVerb", "CmbCustodianList"}) {
        combo(QString::fromLatin1(box));
    }
    combo("cmbBoard", {"ODDLOT", "BULK", "AUCTION", "FOREIGN"}, true);
    for (const char* box :
         {"edtSymbol", "edtprice", "edtQty", "edtdqty", "edtTriggerPrice", "edtPercen"}) {
        edit(QString::fromLatin1(box));
    }
    // The quick entry spells its investor box its own way, as the real window does.
    investor_ = edit(name == QLatin1String("frmQOrderEntry") ? QStringLiteral("edtInvestorid")
                                                             : QStringLiteral("edtInvestorID"));
    label("lbltxtBoard");
    label("lblPrice");
    check("chkForeignclient");
    for (const char* name : {"lstDisp", "lstInvID"}) {
        plain(QString::fromLatin1(name));
    }
    Named(new QPushButton(this), "cmdIdBrowser");
    // A fixed date, so that text("ExpDT") reads "01/01/2000" until something changes it.
    Named(new QDateEdit(this), "ExpDT")->setDate(QDate(2000, 1, 1));
}

QLineEdit* Ticket::InvestorBox() {
    return investor_;
}

// The call is recorded even when defaults is empty, in which case the boxes keep their contents.
void Ticket::SetDefaultsToForm() {
    calls << "SetDefaultsToForm";
    for (const auto& [control, text] : defaults) {
        modules::SetText(*this, control, text);
    }
}

int32_t Ticket::GetLot() {
    // The lot of what the window shows when it is asked.
    calls << "GetLot(" + modules::TextOf(*this, "cmbexcode") + ")";
    return lot;
}

// The date and the check boxes are read by type: a date gives day/month/year with leading zeros, a
// check box its numeric value.
QString Ticket::text(const QString& control) const {
    if (control == "ExpDT") {
        return forms::Control<QDateEdit>(*this, control).date().toString("dd/MM/yyyy");
    }
    if (control == "chkShortSell" || control == "chkForeignclient") {
        return QString::number(forms::Control<forms::VbCheckBox>(*this, control).Value());
    }
    return modules::TextOf(*this, control);
}

bool Ticket::enabled(const QString& control) const {
    return modules::IsEnabled(*this, control);
}

bool Ticket::shown(const QString& control) const {
    // isVisible() would be false for every control while the window itself is not shown;
    // isHidden() looks at the control's own state.
    return !forms::Control<QWidget>(*this, control).isHidden();
}

// At most three grids, as kGrids holds three names. The kind decides which of the two row signals
// the book listens to, never both.
Book::Book(const QString& name, Kind kind, int grids) : Window(name), kind_(kind) {
    static const char* const kGrids[] = {"grdThis", "grdThis1", "grdThis2"};
    for (int i = 0; i < grids; ++i) {
        grid(QString::fromLatin1(kGrids[i]), {"Key", "Reference", "Price"});
    }
    notification::BookRowRoad& road = notification::BookRows();
    if (kind == Kind::Orders) {
        connect(&road, &notification::BookRowRoad::orderRow, this,
                qOverload<const mdlMain::CurrentOrderRecord&, bool>(&Book::CallResponse));
    } else {
        connect(&road, &notification::BookRowRoad::tradeRow, this,
                qOverload<const mdlMain::CurrentTradeRecord&, bool>(&Book::CallResponse));
    }
}

void Book::CallResponse(const mdlMain::CurrentOrderRecord& r, bool refresh) {
    Take(r.OrderRef, r.ReferenceId, r.PriceText, r.raw.Side, refresh);
}

void Book::CallResponse(const mdlMain::CurrentTradeRecord& r, bool refresh) {
    Take(r.TradeNo, r.ReferenceNo, r.TradePriceText, r.raw.Side, refresh);
}

// Side 0 goes to grdThis and any other side to grdThis1; a book without grdThis1 puts both sides
// in grdThis.
void Book::Take(const QString& key, const QString& reference, const QString& price, int side,
                bool refresh) {
    // Counted before the failure test: with failAt 2 the first row is stored, the second throws
    // before a grid is touched, and the third is stored again.
    ++calls;
    refreshAsked = refreshAsked || refresh;
    if (calls == failAt) {
        throw std::runtime_error("book window failed");
    }
    // The split book keeps buys in its first grid and sells in its second.
    const char* target =
        side == 0 || findChild<grid::DataGrid*>("grdThis1") == nullptr ? "grdThis" : "grdThis1";
    grid::MemTable& table = forms::Control<grid::DataGrid>(*this, target).table();
    // A key already in the target grid has its row overwritten, so sending the same key and side
    // twice leaves one row with the latest values.
    if (table.locate("Key", key)) {
        table.edit();
    } else {
        table.append();
    }
    table.setFieldByName("Key", key);
    table.setFieldByName("Reference", reference);
    table.setFieldByName("Price", price);
    table.post();
}

// Same order as in setCounters. The properties are bound to these members, so a value written by
// property name shows up here.
std::vector<int> Book::counters() const {
    return {mTotSqty, mTotBqty,  mTBQty,    mTSQty,    mTFBQty,    mTFSQty,   mTNBQty,
            mTNSQty,  mTotFBqty, mTotFSqty, mTotNBqty, mTotNSqty,  mTotCBqty, mTotCSqty,
            mTCBQTY,  mTCSQTY,   mTMCBQTY,  mTMCSQTY,  mTotMCBqty, mTotMCSqty};
}

// With a nonzero value, a counter that a later reset misses still holds it and stands out in
// counters().
void Book::setCounters(int value) {
    for (int* c :
         {&mTotSqty, &mTotBqty,  &mTBQty,    &mTSQty,    &mTFBQty,    &mTFSQty,   &mTNBQty,
          &mTNSQty,  &mTotFBqty, &mTotFSqty, &mTotNBqty, &mTotNSqty,  &mTotCBqty, &mTotCSqty,
          &mTCBQTY,  &mTCSQTY,   &mTMCBQTY,  &mTMCSQTY,  &mTotMCBqty, &mTotMCSqty}) {
        *c = value;
    }
}

MessageWindow::MessageWindow() : Window("frmMessageWindow") {
    for (int i = 0; i < 5; ++i) {
        panes_.push_back(pane("Log_txt", i, QStringLiteral("pane %1").arg(i)));
    }
    news_ = grid("grdnews");
}

// Panes 1 and 2 keep their text. Closing and reopening the news table leaves it empty but usable,
// and enlarged goes up only while altt is set.
void MessageWindow::ClearForNextUser() {
    for (const int i : {0, 3, 4}) {
        panes_[static_cast<size_t>(i)]->clear();
    }
    news_->table().close();
    news_->table().open();
    if (altt) {
        ++enlarged;
    }
}

MainWindow::MainWindow(QWidget& window, QWidget& toolBar)
    : window_(window), toolBar_(toolBar), previous_(&modules::MainWindow()) {
    // previous_ is read in the initialiser list, before this call; afterwards it would point to
    // this object itself. The window and tool bar are held by reference and must outlive it.
    modules::SetMainWindow(this);
}

MainWindow::~MainWindow() {
    modules::SetMainWindow(previous_);
}

// Searches the window's children at any depth and gives null when no action has that name.
QAction* MainWindow::Action(const QString& name) const {
    return window_.findChild<QAction*>(name);
}

QMenu* MainWindow::Menu(const QString& name) const {
    return window_.findChild<QMenu*>(name);
}

}  // namespace fakes
