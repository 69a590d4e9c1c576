/*
 * Runs one market statistics query at a time and shows its answer in one of two grids, price
 * movers or volume and value. The exchange choice fills the product and type boxes, the product
 * fills the list box, and all four feed the request that Refresh sends. Rows come back through the
 * handlers registered here and are merged into a memory table by symbol; the end of the query
 * comes back the same way. The greyed Refresh button doubles as the mark of a running query: the
 * timeout and Escape both read it.
 */
#include "market/frmMostActive.h"

#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbFormat.h"
#include "core/vb/modStrings.h"
#include "positions/PositionShared.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MarketRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/Topics.h"

using session::Edition;

namespace rec = pelk::records;
using grid::FieldKind;

namespace {

// Used both to register the window and to construct the form, so the two cannot drift apart.
const QString kName = QStringLiteral("frmMostActive");
// The bare caption. The row handlers rebuild the title from it each time, so compute times replace
// one another instead of piling up.
const QString kCaption = QStringLiteral("Market Statistics");

}  // namespace

namespace pelkui_market {

// Ties each kind of incoming row to the method that takes it. The constructor subscribes with
// RowTopics for this same class, so a new kind of answer starts with a row here.
void RegisterFrmMostActive() {
    modules::RegisterWindow<frmMostActive>(kName)
        .row(notification::rows::UITOPGLP(), &frmMostActive::CallGainLossResponse)
        .row(notification::rows::UITOPQVALP(), &frmMostActive::CallQtyValueResponse)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmMostActive::QueryWaitEnded, topics::UIQURYEND)
        .workspace(menus::mniMarketStatistics, modules::Placement::Single)
        .child(modules::MenuItemCommand(menus::mniMarketStatistics))
        .child(modules::MenuItemCommand(menus::mniMarketStatistic))
        .menu(menus::mniMarketStatistics);
}

}  // namespace pelkui_market

namespace {

// An empty display name matches nothing. Without that test, a market with no name set would equal
// the text of an empty exchange box.
bool IsName(const QString& text, const QString& name) {
    return !name.isEmpty() && text == name;
}

// True for the equity and the derivatives segment alike, since both offer the NIFTY choice.
bool IsNse(const QString& exchange) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    return IsName(exchange, n.NseEquity) || IsName(exchange, n.NseFo);
}

// Group and decimal signs come from the default locale: 1234567.5 with 2 decimals reads
// 1,234,567.50 under US English.
QString Grouped(double value, int decimals) {
    return QLocale().toString(value, 'f', decimals);
}

// Empty or malformed text gives 0, not an error. The parse follows the C locale and takes no group
// signs, so text already passed through Grouped, such as 1,234.50, would also come back as 0.
double Number(const QString& text) {
    return text.trimmed().toDouble();
}

// One line of a grid's layout. The cells and the header are aligned separately, and a column that
// is not visible still gets its field, so the row methods can write every field in every edition.
// Widths are scaled by 3/2 in whole numbers: 121 becomes 181 and 37 becomes 55.
struct Column {
    const char* name;
    int width;
    bool right;
    bool rightHeader;
    bool visible;
};

}  // namespace

// Builds the controls, then the tables, then the handlers, and fills the lists last, when
// everything that a choice in them touches exists. The widgets have Qt parents, which delete them.
frmMostActive::frmMostActive() : forms::VbForm(kName) {
    setCaption(kCaption);
    setMdiChild(true);
    setKeyPreview(true);
    setHideOnClose(true);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QGridLayout(frame);
    row->setContentsMargins(4, 2, 4, 2);
    row->setHorizontalSpacing(6);
    row->setVerticalSpacing(1);
    // Adds a label in row 0 and its box in row 1 of the same column. The label's object name swaps
    // the first three letters, so cmbExchange gets lblExchange; a name passed here therefore needs
    // a three-letter prefix.
    const auto combo = [&](const char* name, const char* label, int col, int width) {
        auto* l = new QLabel(QString::fromLatin1(label), frame);
        l->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(3));
        row->addWidget(l, 0, col);
        auto* box = new forms::VbComboBox(frame);
        box->setObjectName(QString::fromLatin1(name));
        box->setDropDownList(true);
        box->setMinimumWidth(width);
        row->addWidget(box, 1, col);
        return box;
    };
    cmbExchange = combo("cmbExchange", "Exchange", 0, 70);
    cmbProduct = combo("cmbProduct", "Product", 1, 80);
    cmbType = combo("cmbType", "Type", 2, 75);
    cmbTopTen = combo("cmbTopTen", "Top Ten", 3, 150);
    cmdRefresh = new QPushButton(QStringLiteral("Refresh"), frame);
    cmdRefresh->setObjectName(QStringLiteral("cmdrefresh"));
    cmdPrint = new QPushButton(frame);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setIcon(cmdPrint->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdPrint->setToolTip(QStringLiteral("Print"));
    // Print stays grey until SetPrintEnabled finds rows in the chosen grid.
    cmdPrint->setEnabled(false);
    for (QPushButton* b : {cmdRefresh, cmdPrint}) {
        b->setAutoDefault(false);
    }
    row->addWidget(cmdRefresh, 1, 4);
    row->addWidget(cmdPrint, 1, 5);
    row->setColumnStretch(6, 1);
    lblWSIndex_ = new QLabel(frame);
    lblWSIndex_->setObjectName(QStringLiteral("lblWSIndex"));
    lblWSIndex_->hide();

    gainLoss_ = new grid::DataGrid(this);
    gainLoss_->setObjectName(QStringLiteral("gridGainLoss"));
    qtyValue_ = new grid::DataGrid(this);
    qtyValue_->setObjectName(QStringLiteral("gridQtyValue"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
    layout->addWidget(gainLoss_, 1);
    layout->addWidget(qtyValue_, 1);
    err::Guard(QStringLiteral("frmMostActive.InitialiseMostActive"), [this] {
        PrepareMemoryData(*gainLoss_, true);
        PrepareMemoryData(*qtyValue_, false);
    });
    // The two grids share the same space and one shows at a time; from here on ShowGrid swaps
    // them.
    qtyValue_->hide();

    cmbExchange->onClick([this] { cmbExchange_Click(); });
    cmbProduct->onClick([this] { cmbProduct_Click(); });
    cmbTopTen->onClick([this] { cmbTopTen_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    for (grid::DataGrid* g : {gainLoss_, qtyValue_}) {
        g->events.OnKeyPress = [this](int16_t& key) {
            // 27 is the Escape character. The grids pass it on themselves, and KeyPress does the
            // same for the window.
            if (key == 27) {
                Escape();
            }
        };
        // The title is put together when the report is made, so it names the list chosen at that
        // moment, for example TOP TEN GAINERS.
        g->events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
            mdlMain::SetUserPrintProperties(area, kind,
                                            QStringLiteral("TOP TEN ") + cmbTopTen->Text());
        };
    }
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        // The timer is not stopped when a query ends normally, so it may fire later. An enabled
        // Refresh button then means there is nothing left to release.
        if (!cmdRefresh->isEnabled()) {
            notification::ReleaseQueryKind(notification::kMarketStatistics);
        }
    });
    // Form_Initialize: the rows and the end of the query, once for the program.
    notification::MainSubscriptions::SubscribeAll(mdlMainGenericCode::ClientHandle(),
                                                  modules::RowTopics<frmMostActive>());
    PopulateEnums();
    resize(560, 271);  // height 4065 twips
}

// The markets of the user logged on now, and what the first of them offers.
void frmMostActive::PopulateEnums() {
    // Noted before the lists are filled, so that showEvent refills them once for a new logon and
    // not on each showing within the same session.
    listsSerial_ = session::Session().LogonSerial;
    err::Guard(QStringLiteral("frmMostActive.PopulateEnums"), [this] {
        mdlGenericCodes::AddExch(*cmbExchange);
        // No market of his: nothing of the last user's choices stays offered.
        if (cmbExchange->ListCount() == 0) {
            cmbProduct->Clear();
            cmbType->Clear();
            cmbTopTen->Clear();
        }
    });
}

void frmMostActive::showEvent(QShowEvent* event) {
    forms::VbForm::showEvent(event);
    // Hidden at log-off and shown in a later session: the lists are the new user's.
    if (listsSerial_ != session::Session().LogonSerial) {
        PopulateEnums();
    }
}

// Rebuilds a grid's fields and columns from a layout that depends on the edition. The table is
// closed and emptied of fields before new ones are added, and opened only once the key field is
// set.
void frmMostActive::PrepareMemoryData(grid::DataGrid& g, bool gainLoss) {
    const int e = session::CurrentEdition();
    // Series and ScripGroup carry the same text, and at most one of them shows: ScripGroup in
    // Ulvan, neither in Mbrtl, Series in the other editions.
    const bool series = e != Edition::Mbrtl && e != Edition::Ulvan;
    std::vector<Column> columns;
    if (gainLoss) {
        columns = {{"Symbol", 121, false, false, true},
                   {"Series", 37, false, false, series},
                   {"ScripGroup", 37, false, false, e == Edition::Ulvan},
                   {"ClosePrice", 50, true, false, true},
                   {"NetChange %", 70, true, false, true},
                   {"LTP", 80, true, false, true}};
    } else {
        columns = {{"Symbol", 121, false, false, true},
                   {"Series", 37, false, false, series},
                   {"ScripGroup", 37, false, false, e == Edition::Ulvan},
                   {"Exchange", 37, false, false, true},
                   {"Volume", 37, true, true, true},
                   {"LTP", 50, true, true, true},
                   {"Total No of Trades", 90, true, true, true},
                   {"Total Trade Value", 90, true, true, true}};
    }
    grid::MemTable& t = g.table();
    t.close();
    g.clearColumns();
    t.clearFields();
    for (const Column& c : columns) {
        const QString name = QString::fromLatin1(c.name);
        // The trade count is the one numeric field and so the one sortable column. The rest hold
        // formatted text, in which 1,000 would come before 999.
        const bool trades = name == QLatin1String("Total No of Trades");
        const int size =
            name == QLatin1String("Symbol") || name == QLatin1String("Total Trade Value") ? 50
            : name == QLatin1String("Series") || name == QLatin1String("ScripGroup")      ? 10
            : name == QLatin1String("Exchange") || name == QLatin1String("Volume")        ? 15
                                                                                          : 20;
        t.addField(name, trades ? FieldKind::Int32 : FieldKind::Text, size);
        grid::GridColumn column;
        // One string serves as column name, header and field name. Changing a header in the layout
        // therefore also means changing the setFieldByName calls, the size choice above and the
        // grouping test below.
        column.name = column.caption = column.fieldName = name;
        // The design widths are in the grid's units, about 1.5 pixels each.
        column.width = c.width * 3 / 2;
        column.visible = c.visible;
        column.alignment = (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        column.headerAlignment =
            (c.rightHeader ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        column.disableSorting = !trades;
        column.groupingAllowed = name == QLatin1String("Series") ||
                                 name == QLatin1String("ScripGroup") ||
                                 name == QLatin1String("Exchange");
        if (trades) {
            column.displayFormat = QStringLiteral("0#");
        }
        g.addColumn(column);
    }
    // A symbol has one row: the row methods look it up by this field and update it if it is there.
    t.setKeyField(QStringLiteral("Symbol"));
    // Works on a copy of the present appearance, so settings not named here keep their values.
    grid::GridAppearance look = g.appearance();
    look.background = QColor(224, 239, 254);
    // At 15 twips to the pixel, 270 / 15 = 18 and 255 / 15 = 17.
    look.rowHeight = gainLoss ? 18 : 17;  // 270 and 255 twips
    g.setAppearance(look);
    g.setColumnsFont(QFont(gainLoss ? QStringLiteral("Arial") : QStringLiteral("MS Sans Serif")));
    // Each column is as wide as its caption and its longest value (a contract's name, a day's
    // volume), sharing what width is left; the grid scrolls what the window cannot hold.
    g.setSpareWidthShared(true);
    t.open();
}

void frmMostActive::Load() {
    err::Guard(QStringLiteral("frmMostActive.Form_Load"), [this] {
        Move(4500, 4600, -1, 4065);
        forms::ScaleFormToScreen(*this);
        SetPrintEnabled();
    });
}

void frmMostActive::Activate() {
    const int current = mdlMainGenericCode::State().CurrentWorkSpace;
    // The hidden label keeps the number of the workspace in which the window was last activated.
    lblWSIndex_->setText(QString::number(current));
    // In workspace 0 each activation puts the window back at the position that Load gives it, so a
    // place the user dragged it to there does not last.
    if (current == 0) {
        Move(4500, 4600, -1, 4065);
    }
}

// The order matters. checkIndextpe refills and enables the type box, and cmbProduct_Click may then
// lock it for the product; the other way round the lock would be lost. The product step is called
// outright, so the list box is rebuilt even if filling the products raises no click.
void frmMostActive::cmbExchange_Click() {
    err::Guard(QStringLiteral("frmMostActive.cmbExchange_Click"), [this] {
        mdlGenericCodes::AddMostActiveProduct(*cmbProduct, *cmbExchange);
        checkIndextpe();
        cmbProduct_Click();
    });
}

// Offers the index that belongs to the exchange: SENSEX for BSE equity, NIFTY for both NSE
// segments. Elsewhere the box holds a single entry and is greyed.
void frmMostActive::checkIndextpe() {
    const QString exchange = cmbExchange->Text();
    cmbType->setEnabled(true);
    cmbType->Clear();
    if (IsName(exchange, refdata::MarketDisplayNames().BseEquity)) {
        cmbType->AddItem(QStringLiteral("ALL"));
        cmbType->AddItem(QStringLiteral("SENSEX"));
    } else if (IsNse(exchange)) {
        cmbType->AddItem(QStringLiteral("ALL"));
        cmbType->AddItem(QStringLiteral("NIFTY"));
    } else {
        // FillTopTenRequest knows no special case for this entry, so it is sent as index group 3,
        // the same as ALL.
        cmbType->AddItem(QStringLiteral("Rix"));
        cmbType->setListIndex(0);
        cmbType->setEnabled(false);
        return;
    }
    cmbType->setListIndex(0);
}

void frmMostActive::cmbProduct_Click() {
    err::Guard(QStringLiteral("frmMostActive.cmbProduct_Click"), [this] {
        const QString exchange = cmbExchange->Text();
        const QString product = cmbProduct->Text();
        // For other exchanges the state that checkIndextpe gave the type box stands.
        if (IsNse(exchange) || IsName(exchange, refdata::MarketDisplayNames().Mcx)) {
            cmbType->setEnabled(true);
            // These products go back to the first entry, which is ALL on NSE, and stay there. A
            // NIFTY choice left over from EQUITY thus cannot slip into the request, which then
            // carries index group 3.
            if (product == QLatin1String("FUTOPT") || product == QLatin1String("CURFUT")) {
                if (cmbType->ListCount() > 0) {
                    cmbType->setListIndex(0);
                }
                cmbType->setEnabled(false);
            }
        }
        cmbTopTen->Clear();
        QStringList kinds;
        // Gainers and losers are offered for EQUITY alone; the other products get volume only. The
        // texts are compared letter for letter in GainersOrLosersChosen and ChosenGrid and looked
        // up in FillTopTenRequest, so a new spelling has to be carried through all three.
        if (product == QLatin1String("EQUITY")) {
            kinds << QStringLiteral("GAINERS") << QStringLiteral("LOSERS")
                  << QStringLiteral("VOLUME TOPPERS");
            if (session::IsEdition(Edition::Ulvan)) {
                kinds << QStringLiteral("TOTAL NO OF TRADES") << QStringLiteral("TOTAL BY VALUE");
            }
        } else {
            kinds << QStringLiteral("VOLUME TOPPERS");
        }
        for (const QString& k : kinds) {
            cmbTopTen->AddItem(k);
        }
        cmbTopTen->setListIndex(0);
    });
}

bool frmMostActive::GainersOrLosersChosen() const {
    const QString kind = cmbTopTen->Text();
    return kind == QLatin1String("GAINERS") || kind == QLatin1String("LOSERS");
}

void frmMostActive::cmbTopTen_Click() {
    ShowGrid(GainersOrLosersChosen());
}

// Sets both grids in one call, so that exactly one is meant to show.
void frmMostActive::ShowGrid(bool gainLoss) {
    gainLoss_->setVisible(gainLoss);
    qtyValue_->setVisible(!gainLoss);
}

// Turns the texts of the boxes into codes and changes nothing. EQUITY with NIFTY, for example,
// gives Product 2 and IndexGroup 2.
rec::TopTenRequestRec frmMostActive::FillTopTenRequest() const {
    rec::TopTenRequestRec r{};
    const QString product = cmbProduct->Text();
    // Any product not named here, CURFUT and an empty box included, is sent as 1.
    r.Product = product == QLatin1String("EQUITY")   ? 2
                : product == QLatin1String("FUTOPT") ? 5
                : product == QLatin1String("FUTCOM") ? 0
                                                     : 1;
    // The name is looked up to an index and the index to a code. A code that is not a number
    // becomes 0 through toInt.
    r.Exchange =
        mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(cmbExchange->Text())).toInt();
    r.Kind =
        mdlEnum::GetMarketMoverCode(mdlEnum::GetMarketMoverIndexByName(cmbTopTen->Text())).toInt();
    const QString type = cmbType->Text();
    // 3 stands for no particular index: ALL, the single entry of other exchanges and an empty box
    // all end up here.
    r.IndexGroup = type == QLatin1String("SENSEX") ? 1 : type == QLatin1String("NIFTY") ? 2 : 3;
    return r;
}

void frmMostActive::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmMostActive.cmdrefresh_Click"), [this] {
        // Closing and reopening drops the last answer from both grids, since the new one may fill
        // either.
        for (grid::DataGrid* g : {gainLoss_, qtyValue_}) {
            g->table().close();
            g->table().open();
        }
        const rec::TopTenRequestRec request = FillTopTenRequest();
        // From here until QueryWaitEnded the query counts as running: Refresh cannot start a
        // second one and Escape does nothing.
        cmdRefresh->setEnabled(false);
        setCloseButtonEnabled(false);
        cmdPrint->setEnabled(false);
        // Marked before the send, because the end may already arrive while the send is still
        // waiting.
        notification::MarkQueryPending(notification::kMarketStatistics);
        // The send can wait for the link with the event loop running, so the rows and the end
        // may be handled before it returns: nothing after it may undo what they set.
        const int32_t sent = positions::SendRecord("UITOPTENQ", &request, sizeof request);
        if (positions::NobodyAnswers(sent)) {
            // Nothing will end this query: the window is given back at once.
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  Market Statistics Query Not Sent - the price service "
                               "is not available"),
                4);
            // Ends the query by the usual road, so QueryWaitEnded gives the buttons back here as
            // it does after a real answer.
            notification::QueryEnd(notification::kMarketStatistics);
        } else {
            // The setting is in seconds and the timer wants milliseconds: 30 becomes 30000.
            // Starting it again replaces a wait left over from an earlier query.
            timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
        }
    });
}

// The kind of row decides which grid shows, not the list box, which the user may have changed
// while waiting.
void frmMostActive::CallGainLossResponse(const notification::TopGainLossItem& item) {
    ShowGrid(true);
    RandomAddRowsToGridDataSet(item);
    SetPrintEnabled();
}

void frmMostActive::CallQtyValueResponse(const notification::TopQtyValueItem& item) {
    ShowGrid(false);
    RandomAddRowsToQtyValGridDataSet(item);
    SetPrintEnabled();
}

// Adds the symbol's row or updates it, so an item delivered twice leaves one row.
void frmMostActive::RandomAddRowsToGridDataSet(const notification::TopGainLossItem& item) {
    using R = rec::TopGainLossRec;
    grid::MemTable& t = gainLoss_->table();
    // Escape and closing leave the table closed, and rows of a query that outlived the closing can
    // still arrive.
    if (!t.isOpen()) {
        t.open();
    }
    const QString symbol = item.text(&R::Symbol);
    const QString series = item.text(&R::Series);
    const QString time = modStrings::DispTime(QString::number(item.raw.ComputeTime));
    // The segment is found from the symbol and passed to FormatPrice for both prices.
    const int16_t flag = mdlGenericCodes::GetMarketSegmentNo(symbol);
    // Lives to the end of the method, so it also covers the cancel below.
    const grid::MemTable::UpdateGuard suspended(t);
    err::Guard(QStringLiteral("frmMostActive.RandomAddRowsToGridDataSet"), [&] {
        if (t.locate(QStringLiteral("Symbol"), symbol)) {
            t.edit();
        } else {
            t.append();
        }
        t.setFieldByName(QStringLiteral("Symbol"), symbol);
        t.setFieldByName(QStringLiteral("Series"), series);
        t.setFieldByName(QStringLiteral("ScripGroup"), series);
        t.setFieldByName(QStringLiteral("LTP"),
                         mdlGenericCodes::FormatPrice(item.TopLTPText, flag));
        t.setFieldByName(QStringLiteral("ClosePrice"),
                         mdlGenericCodes::FormatPrice(item.TopCloseText, flag));
        // 1234.5 reads 1,234.50, and missing text reads 0.00.
        t.setFieldByName(QStringLiteral("NetChange %"),
                         vb::Format(Number(item.TopNetChangeText), u"##,###,##0.00"));
        setCaption(kCaption + QStringLiteral(" ( Last Compute Time :: ") + time + QLatin1Char(')'));
        t.post();
    });
    // After a post the table is back in Browse. Any other state means the guarded block stopped
    // between edit or append and post.
    if (t.state() != grid::MemTable::State::Browse) {
        t.cancel();  // a row that failed half-way is not kept
    }
}

void frmMostActive::RandomAddRowsToQtyValGridDataSet(const notification::TopQtyValueItem& item) {
    using R = rec::TopQtyValueRec;
    refdata::Settings().WriteLog(session::Session().LogTrace, 1,
                                 QStringLiteral("objTopTenQtyValue.st_ComputeTime->") +
                                     QString::number(item.raw.ComputeTime));
    grid::MemTable& t = qtyValue_->table();
    if (!t.isOpen()) {
        t.open();
    }
    const QString symbol = item.text(&R::Symbol);
    const QString series = item.text(&R::Series);
    const QString time = modStrings::DispTime(QString::number(item.raw.ComputeTime));
    // The symbol's decimal places apply to the last price and to the total value alike.
    const int decimals = mdlGenericCodes::GetDecimalPlaces(symbol);
    const grid::MemTable::UpdateGuard suspended(t);
    err::Guard(QStringLiteral("frmMostActive.RandomAddRowsToQtyValGridDataSet"), [&] {
        if (t.locate(QStringLiteral("Symbol"), symbol)) {
            t.edit();
        } else {
            t.append();
        }
        t.setFieldByName(QStringLiteral("Symbol"), symbol);
        t.setFieldByName(QStringLiteral("Series"), series);
        t.setFieldByName(QStringLiteral("ScripGroup"), series);
        // Taken from the box as it stands when the row arrives; the item's own fields are not
        // asked.
        t.setFieldByName(QStringLiteral("Exchange"), cmbExchange->Text());
        t.setFieldByName(QStringLiteral("Volume"), QString::number(item.raw.Volume));
        // The road has already turned the count of 1/10000 into currency: a second
        // division would show a ten-thousandth of the value.
        t.setFieldByName(QStringLiteral("Total Trade Value"),
                         Grouped(Number(item.TopTradeValueText), decimals));
        t.setFieldByName(QStringLiteral("LTP"), Grouped(Number(item.TopLTPText), decimals));
        // Passed as a number, unlike the other fields, to suit the Int32 field and keep the
        // column's sorting numeric.
        t.setFieldByName(QStringLiteral("Total No of Trades"), item.raw.TotalTrades);
        setCaption(kCaption + QStringLiteral(" ( Last Compute Time :: ") + time + QLatin1Char(')'));
        t.post();
    });
    if (t.state() != grid::MemTable::State::Browse) {
        t.cancel();
    }
}

// Goes by the text of the list box, not by which grid is visible. An empty box, as when the user
// has no market, gives null, so callers test the result.
grid::DataGrid* frmMostActive::ChosenGrid() const {
    const QString kind = cmbTopTen->Text();
    if (GainersOrLosersChosen()) {
        return gainLoss_;
    }
    if (kind == QLatin1String("VOLUME TOPPERS") || kind == QLatin1String("TOTAL BY VALUE") ||
        kind == QLatin1String("TOTAL NO OF TRADES")) {
        return qtyValue_;
    }
    return nullptr;
}

// Only ever turns Print on. Turning it off is left to Refresh, Escape and closing, which also
// empty the tables.
void frmMostActive::SetPrintEnabled() {
    if (grid::DataGrid* g = ChosenGrid();
        g != nullptr && g->table().isOpen() && g->table().recordCount() > 0) {
        cmdPrint->setEnabled(true);
    }
}

void frmMostActive::cmdPrint_Click() {
    if (grid::DataGrid* g = ChosenGrid()) {
        mdlMain::ShowGridPrintPreview(*g);
    }
}

void frmMostActive::Escape() {
    // While a query runs the window stays, so its rows have somewhere to go.
    if (!cmdRefresh->isEnabled()) {
        return;  // a query runs
    }
    cmdPrint->setEnabled(false);
    Hide();
    // Takes the last compute time out of the title, since the rows it belonged to are dropped.
    setCaption(kCaption);
    qtyValue_->table().close();
    gainLoss_->table().close();
}

void frmMostActive::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        Escape();
    }
}

void frmMostActive::QueryUnload(bool& cancel, forms::UnloadMode) {
    // When the program quits, cancel is left as it came and the window may unload. Otherwise the
    // unload is refused and the window only hidden, which keeps the one instance and its
    // subscriptions.
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    cancel = true;
    // Closing hides as Escape does, even while a query runs.
    cmdPrint->setEnabled(false);
    Hide();
    setCaption(kCaption);
    qtyValue_->table().close();
    gainLoss_->table().close();
}

void frmMostActive::QueryWaitEnded(notification::QueryEnding& end) {
    // Ends of other kinds of query can come this way too and must not free this window's buttons.
    if (end.kind == notification::kMarketStatistics) {
        modules::GiveBackButtons(*this, *cmdRefresh);
        // The columns follow their values once the rows are in.
        QTimer::singleShot(0, this, [this] { WidenToColumns(); });
    }
}

// The window keeps its place and widens, as far as the workspace's room to its right allows,
// until the shown grid's last column shows: at 800x600 its design width scrolled columns away
// with room beside it.
void frmMostActive::WidenToColumns() {
    QMdiSubWindow* framed = subWindow();
    const grid::DataGrid* g = qtyValue_->isVisible() ? qtyValue_ : gainLoss_;
    const std::vector<int> shown = g->visibleColumns();
    // Without a frame there is nothing to resize, and without columns or rows nothing to measure.
    if (framed == nullptr || shown.empty() || g->rowCount() == 0) {
        return;
    }
    // The width needed to bring the last visible column into view; it is named by its caption,
    // which equals its column name.
    const int need = g->widthShowing({g->column(shown.back()).caption});
    const int spare = forms::FormRegistry::WorkspaceRoom().right() - framed->geometry().right();
    // The smaller of what is missing and what is free. With 700 needed, a grid 560 wide and 100
    // free, the window grows by 100. If the columns already fit, or the frame reaches past the
    // room, the result is zero or less and the window is left alone; it never narrows.
    const int grow = std::min(need - g->width(), spare);
    if (grow > 0) {
        framed->resize(framed->width() + grow, framed->height());
    }
}
