/*
 * Runs the window of one special market board: a main grid of its orders, a ladder of depth beside
 * it, and an order panel below. The label lblPname_ holds the board's name, and the name's
 * position in kBoards gives the board number that drives menu items, subscriptions and routing.
 * Incoming rows enter at RouteRow, which finds the window in OpenBoards and passes a flat row to
 * CallResponse; the book then changes the grids and calls back for the last trade display. Panel
 * events mostly go to the shared panel module, which works on the window passed to it.
 * SetDefaultValues has to run after the label is named, since it matches the name and enters the
 * window in OpenBoards.
 */
#include "watch/frmMwBoardTemplate.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QResizeEvent>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/forms/KeyState.h"
#include "core/forms/NumberBox.h"
#include "core/forms/VbKeys.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/caches.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WatchCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MarketRows.h"
#include "shell/notification/Topics.h"
#include "watch/BoardPanel.h"

using session::Edition;

namespace {

namespace rec = pelk::records;

// One board's fixed facts. The position in kBoards is the board number; entryType is put in the
// order filter, subject in the recovery and close messages, and watchItem names the main menu item
// that is off while the board is open.
struct BoardInfo {
    const char* name;
    int32_t entryType;
    int32_t subject;
    const char* watchItem;
};
// The order is a contract: the index is the board number used by OpenBoards, BoardWindowOpen and
// the range checks against 4. Board number and entry type differ, so they can't be swapped: ODDLOT
// is board 3 with entry type 0, AUCTION is board 0 with entry type 4.
constexpr std::array<BoardInfo, 4> kBoards{{{"AUCTION", 4, 4, menus::mniAuctionWatch},
                                            {"BULK", 1, 5, menus::mniBulkWatch},
                                            {"FOREIGN", 2, 6, menus::mniForeignWatch},
                                            {"ODDLOT", 0, 2, menus::mniOddLotWatch}}};

const QColor kBuyColour(38, 99, 189);
// The main grid's row of one instrument and quantity.
const QString kRowKey = QStringLiteral("InSymbol");
const QColor kSellColour(255, 128, 0);

// The open board windows by board number; rows reach only these.
std::array<frmMwBoardTemplate*, 4>& OpenBoards() {
    // Starts as four null pointers and owns none of the windows. Unload and the destructor take a
    // window out again, so a slot doesn't outlive its window.
    static std::array<frmMwBoardTemplate*, 4> boards{};
    return boards;
}

void EnableMainItem(const char* name, bool enabled) {
    const modules::MainWindowCalls* main = modules::BuiltMainWindow();
    // Does nothing when the main window isn't built yet or has no action of that name, so callers
    // may switch items at any stage of startup or closing.
    if (main == nullptr) {
        return;
    }
    if (QAction* item = main->Action(QLatin1String(name))) {
        item->setEnabled(enabled);
    }
}

int32_t ClientId() {
    return mdlMainGenericCode::ClientHandle();
}

// The order request's texts stay alive for the program's life: the cache reads them on its
// snapshot thread after the request has returned.
char16_t* AllText() {
    // Built on first use and shared by the three text fields of the filter, which all point at
    // this one string.
    static const platform::Bstr all(std::string_view("ALL"));
    return all.get();
}

rec::BoardOrderFilterRec& FilterRecord() {
    // One record serves the requests of all boards. It is static because the request is handed its
    // address, and OtherBookrequest sets the fields again for each request.
    static rec::BoardOrderFilterRec filter{};
    return filter;
}

// Copies a notification into the board's own row type: numbers come straight from the raw record,
// texts through the item's accessor for the named record field. The book therefore works without
// the notification types.
board::BoardRow RowOf(const notification::OddLotItem& item) {
    board::BoardRow r;
    r.sequence = item.raw.SequenceNo;
    r.entryType = item.raw.EntryType;
    r.exchange = item.raw.ExDestination;
    r.product = item.raw.Product;
    r.side = item.raw.Side;
    r.quantity = item.raw.Quantity;
    r.price = item.raw.Price;
    r.action = item.raw.Action;
    r.uniqueSymbol = item.text(&rec::OddLotRowRec::UniqueSymbol);
    r.reference = item.text(&rec::OddLotRowRec::ExchangeRefNo);
    r.symbol = item.text(&rec::OddLotRowRec::Symbol);
    r.series = item.text(&rec::OddLotRowRec::Series);
    return r;
}

}  // namespace

namespace pelkui_watch {

void RegisterFrmMwBoardTemplate() {
    modules::RegisterWindow<frmMwBoardTemplate>(QStringLiteral("frmMwBoardTemplate"))
        // The launcher's new window: a fresh instance for each board that is opened.
        .procedure(QString::fromLatin1(modules::kNewBoardWindowProcedure),
                   mdlMainGenericCode::Procedures::Procedure([](const QVariantList&) {
                       // The counter is raised before use and never goes back, so the first window
                       // gets key 1 and no key comes twice in a run. That is what makes the
                       // registry build a new window instead of returning an open one.
                       static int made = 0;
                       auto& w = forms::FormRegistry::Instance<frmMwBoardTemplate>(++made);
                       // The caller gets the new window's handle, by which it can address this
                       // instance among several boards.
                       return QVariant(w.hWnd());
                   }))
        .row(notification::MarketRows(), &notification::MarketRowRoad::boardRow,
             &frmMwBoardTemplate::RouteRow)
        .workspace();
}

}  // namespace pelkui_watch

int32_t frmMwBoardTemplate::EntryType(int board) {
    // Answers -1 outside 0 to 3, so callers may pass an unchecked number. EntryType(0) is 4,
    // EntryType(4) is -1.
    return board >= 0 && board < 4 ? kBoards[static_cast<size_t>(board)].entryType : -1;
}

int32_t frmMwBoardTemplate::RecoverySubject(int board) {
    // Same range rule as EntryType but a different number: board 3 has recovery subject 2, while
    // its entry type is 0.
    return board >= 0 && board < 4 ? kBoards[static_cast<size_t>(board)].subject : -1;
}

int frmMwBoardTemplate::BoardOfEntryType(int32_t entryType) {
    // The reverse of EntryType: entry type 4 gives board 0, entry type 0 gives board 3. An unknown
    // type, including the -1 EntryType returns for a bad board, gives -1.
    for (size_t i = 0; i < kBoards.size(); ++i) {
        if (kBoards[i].entryType == entryType) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

frmMwBoardTemplate::frmMwBoardTemplate() : VbForm(QStringLiteral("frmMwBoardTemplate")) {
    setMdiChild(true);
    setHideOnClose(false);
    setKeyPreview(true);
    setCaption(QStringLiteral("Template: MwBoard"));
    setAutoFillBackground(true);

    grdMain_ = new grid::DataGrid(this);
    grdMain_->setObjectName(QStringLiteral("grdMain"));
    grdMain_->setSpareWidthShared(true);
    grdThis_ = new grid::DataGrid(this);
    grdThis_->setObjectName(QStringLiteral("grdThis"));
    // The ladder has a third of the window: its columns grow with their text, not with the
    // screen's width, so the offers' column stays in sight.
    grdThis_->setSpareWidthShared(true);
    // The book is built on the tables of both grids, so the grids have to exist first. Their
    // fields and columns come later, in Load.
    book_ = std::make_unique<board::BoardBook>(grdMain_->table(), grdThis_->table());

    fraLtpQtyDisplay_ = new QFrame(this);
    fraLtpQtyDisplay_->setObjectName(QStringLiteral("fraLtpQtyDisplay"));
    fraLtpQtyDisplay_->setStyleSheet(QStringLiteral("background: black; color: yellow;"));
    auto* ltpRow = new QHBoxLayout(fraLtpQtyDisplay_);
    ltpRow->setContentsMargins(6, 2, 6, 2);
    lblLTPvalue_ = new QLabel(QStringLiteral("LTP :"), fraLtpQtyDisplay_);
    lblLTPvalue_->setObjectName(QStringLiteral("lblLTPvalue"));
    lblQTYvalue_ = new QLabel(QStringLiteral("QTY :"), fraLtpQtyDisplay_);
    lblQTYvalue_->setObjectName(QStringLiteral("lblQTYvalue"));
    ltpRow->addWidget(lblLTPvalue_);
    ltpRow->addStretch();
    ltpRow->addWidget(lblQTYvalue_);
    fraLtpQtyDisplay_->setFixedHeight(26);
    lblActRefPrice_ = new QLabel(this);
    lblActRefPrice_->setObjectName(QStringLiteral("lblActRefPrice"));
    lblActRefPrice_->setFixedHeight(20);

    picCtitle_ = new QFrame(this);
    picCtitle_->setObjectName(QStringLiteral("picCtitle"));
    picCtitle_->setStyleSheet(QStringLiteral("background: rgb(0, 0, 80); color: white;"));
    auto* titleRow = new QHBoxLayout(picCtitle_);
    titleRow->setContentsMargins(6, 1, 6, 1);
    lblCtitle_ = new QLabel(QStringLiteral("Pelk Order Entry"), picCtitle_);
    lblCtitle_->setObjectName(QStringLiteral("lblCtitle"));
    lblPname_ = new QLabel(picCtitle_);
    lblPname_->setObjectName(QStringLiteral("lblPname"));
    lblCname_ = new QLabel(QStringLiteral("lblCname"), picCtitle_);
    lblCname_->setObjectName(QStringLiteral("lblCname"));
    lblCname_->hide();
    titleRow->addWidget(lblCtitle_);
    titleRow->addStretch();
    titleRow->addWidget(lblPname_);
    picCtitle_->setFixedHeight(22);

    // Has to come after the title and last trade labels are made, because it copies their pointers
    // into panel_, and before wireEvents, which connects the fields it creates.
    buildPanel();
    // The book knows nothing of the window's labels; it reports through these callbacks. Two of
    // them capture this window, so the book must not be used after the window is gone.
    book_->updateLtp = [this](double price, int32_t quantity) { UpdateLTP(price, quantity); };
    book_->clearReferencePrice = [this] { lblActRefPrice_->clear(); };
    book_->logRow = [](const QString& line) {
        board::AppendStructLog(messagecentre::Folders().Log, line);
    };
    wireEvents();
    resize(980, 560);
}

frmMwBoardTemplate::~frmMwBoardTemplate() {
    // Clears each slot that still points here, whatever the label says by now. Unload frees the
    // slot only when the name matches a board, and a pointer left behind would let RouteRow call a
    // destroyed window.
    for (frmMwBoardTemplate*& open : OpenBoards()) {
        if (open == this) {
            open = nullptr;
        }
    }
}

// Lays the panel out as a grid: captions in row 0, fields in row 1, the investor's name and the
// foreign-client fields in row 2. At the end it copies the widget pointers into panel_, the bundle
// through which Box finds a field.
void frmMwBoardTemplate::buildPanel() {
    fraOrder_ = new QFrame(this);
    fraOrder_->setObjectName(QStringLiteral("fraOrder"));
    fraOrder_->setAutoFillBackground(true);
    auto* grid = new QGridLayout(fraOrder_);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    int column = 0;
    const auto caption = [&](const char* labelName, const char* text) {
        auto* label = new QLabel(QLatin1String(text), fraOrder_);
        label->setObjectName(QLatin1String(labelName));
        label->setStyleSheet(QStringLiteral("color: white;"));
        return label;
    };
    // Adds a caption with its field below it and moves on one column, so the order of these calls
    // is the left-to-right order on screen.
    const auto labelled = [&](QWidget* field, const char* labelName, const char* text, int width) {
        QLabel* label = caption(labelName, text);
        // The field is at least as wide as its caption, so a long caption such as "Validity Date"
        // isn't cut when the font is large.
        field->setMinimumWidth(std::max(width, label->sizeHint().width()));
        grid->addWidget(label, 0, column);
        grid->addWidget(field, 1, column);
        ++column;
        return label;
    };
    const auto combo = [&](const char* name) {
        auto* box = new QComboBox(fraOrder_);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    const auto edit = [&](const char* name) {
        auto* box = new QLineEdit(fraOrder_);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    cmbexcode_ = combo("cmbexcode");
    labelled(cmbexcode_, "lblExchange", "Exchange", 95);
    auto& p = panel_;
    cmbProduct_ = combo("cmbProduct");
    labelled(cmbProduct_, "lblProduct", "Product", 80);
    cmbBoard_ = combo("cmbBoard");
    cmbBoard_->setEditable(true);
    p.lblBoard = labelled(cmbBoard_, "lblBoard", "Board", 80);
    {
        // The box shows the longest board name whole, beside its arrow.
        const QFontMetrics fm(cmbBoard_->font());
        int widest = 0;
        for (const BoardInfo& b : kBoards) {
            widest = std::max(widest, fm.horizontalAdvance(QLatin1String(b.name)));
        }
        QStyleOptionComboBox option;
        option.initFrom(cmbBoard_);
        option.editable = true;
        // The style is asked how large the whole box must be for this text, since the width of
        // arrow and border differs between styles. The 6 extra pixels are slack around the text.
        const QSize need = cmbBoard_->style()->sizeFromContents(
            QStyle::CT_ComboBox, &option, QSize(widest + 6, fm.height()), cmbBoard_);
        cmbBoard_->setMinimumWidth(std::max(cmbBoard_->minimumWidth(), need.width()));
    }
    cmbVerb_ = combo("cmbVerb");
    p.lblVerb = labelled(cmbVerb_, "lblVerb", "Verb", 60);
    edtSymbol_ = edit("edtSymbol");
    p.lblSymbol = labelled(edtSymbol_, "lblSymbol", "Symbol", 130);
    edtQty_ = edit("edtQty");
    p.lblQty = labelled(edtQty_, "lblQty", "Qty", 60);
    edtprice_ = edit("edtprice");
    lblPrice_ = labelled(edtprice_, "lblPrice", "Price", 60);
    cmbfilltype_ = combo("cmbfilltype");
    p.lblfilltype = labelled(cmbfilltype_, "lblfilltype", "Fill Type", 55);
    ExpDT_ = new QDateEdit(QDate::currentDate(), fraOrder_);
    ExpDT_->setObjectName(QStringLiteral("ExpDT"));
    ExpDT_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    p.lblExpiryDt = labelled(ExpDT_, "lblExpiryDt", "Validity Date", 95);
    edtInvestorID_ = edit("edtInvestorID");
    p.lblinvestorID = labelled(edtInvestorID_, "lblinvestorid", "Investor ID", 80);
    chkForeignclient_ = new QCheckBox(fraOrder_);
    chkForeignclient_->setObjectName(QStringLiteral("chkForeignclient"));
    CmbCustodianList_ = combo("CmbCustodianList");
    CmbCustodianList_->setMinimumWidth(90);
    auto* foreignLabel = caption("Label3", "Foreign Client");
    auto* custodianLabel = caption("CustodianList", "Custodian List");
    cmd_Order_ = new QPushButton(QStringLiteral("BUY"), fraOrder_);
    cmd_Order_->setObjectName(QStringLiteral("cmd_Order"));
    cmd_Order_->setMinimumWidth(90);
    // Ten fields have been added by now, so column is 10 and the button stands right after the
    // investor box. It has no caption and doesn't advance the counter, which the row below relies
    // on.
    grid->addWidget(cmd_Order_, 1, column);
    // The empty column after the button takes the spare width, so the fields stay together on the
    // left.
    grid->setColumnStretch(column + 1, 1);
    auto* nameHead = new QLabel(fraOrder_);
    nameHead->setObjectName(QStringLiteral("lblInvestName"));
    lblInvestName_ = nameHead;
    lbltxtInvName_ = new QLabel(fraOrder_);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    grid->addWidget(lblInvestName_, 2, 0, 1, 2);
    grid->addWidget(lbltxtInvName_, 2, 2, 1, 4);
    // The foreign board's own fields share the investor name's line: in the row of the others
    // they would push the order button past the window's edge on every screen.
    auto* foreignRow = new QHBoxLayout;
    foreignRow->setSpacing(6);
    foreignRow->addWidget(foreignLabel);
    foreignRow->addWidget(chkForeignclient_);
    foreignRow->addWidget(custodianLabel);
    foreignRow->addWidget(CmbCustodianList_);
    foreignRow->addStretch();
    // With column at 10 this starts at column 6 and spans five, ending under the order button. The
    // investor name labels take columns 0 to 5 of the same row, so a field added above shifts this
    // start and leaves a gap.
    grid->addLayout(foreignRow, 2, column - 4, 1, 5);
    auto* label2 = new QLabel(fraOrder_);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFixedWidth(120);
    label2->hide();
    // Both pick lists are children of the window, not of the panel frame, so they can open over
    // the grids; inside the frame they would be cut off at its edge.
    lstDisp_ = new QListWidget(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    lstDisp_->hide();
    lstInvID_ = new QListWidget(this);
    lstInvID_->setObjectName(QStringLiteral("lstInvID"));
    lstInvID_->hide();
    // The foreign board alone takes the foreign-client fields.
    for (QWidget* w : std::initializer_list<QWidget*>{chkForeignclient_, foreignLabel,
                                                      CmbCustodianList_, custodianLabel}) {
        // Hidden from the start; SetDefaultValues shows them again once the window is known to be
        // the FOREIGN board.
        w->setVisible(false);
    }
    // panel_ holds plain pointers to widgets that their Qt parents own. A field left out here
    // can't be found through the bundle even though it is on screen.
    p.cmbexcode = cmbexcode_;
    p.cmbProduct = cmbProduct_;
    p.cmbBoard = cmbBoard_;
    p.cmbVerb = cmbVerb_;
    p.edtSymbol = edtSymbol_;
    p.lstDisp = lstDisp_;
    p.edtQty = edtQty_;
    p.edtprice = edtprice_;
    p.cmbfilltype = cmbfilltype_;
    p.ExpDT = ExpDT_;
    p.edtInvestorID = edtInvestorID_;
    p.lstInvID = lstInvID_;
    p.chkForeignclient = chkForeignclient_;
    p.CmbCustodianList = CmbCustodianList_;
    p.cmd_Order = cmd_Order_;
    p.lblPrice = lblPrice_;
    p.Label3 = foreignLabel;
    p.CustodianList = custodianLabel;
    p.lblInvestName = lblInvestName_;
    p.lbltxtInvName = lbltxtInvName_;
    p.lblCname = lblCname_;
    p.lblPname = lblPname_;
    p.lblCtitle = lblCtitle_;
    p.lblLTPvalue = lblLTPvalue_;
    p.lblQTYvalue = lblQTYvalue_;
    p.grdMain = grdMain_;
}

// Connects each widget to its handler. Most handlers live in the panel module and take this window
// as an argument; those with window-specific rules are written out here or as methods.
void frmMwBoardTemplate::wireEvents() {
    using Module = board::PanelModule;
    // The module is asked for when an event fires, not when it is wired, so no reference to it is
    // stored in the connections.
    const auto m = []() -> Module& { return board::Panel::Module(); };
    // Turns a module method into a slot that passes this window along. The two variants below do
    // the same for key handlers, which get the key by reference so the module can change it.
    const auto forward = [this, m](void (Module::*operation)(forms::FormBase&)) {
        return [this, m, operation] { (m().*operation)(*this); };
    };
    const auto forwardKey = [this, m](void (Module::*operation)(forms::FormBase&, int16_t&)) {
        return [this, m, operation](int16_t& key, int16_t) { (m().*operation)(*this, key); };
    };
    const auto forwardAscii = [this, m](void (Module::*operation)(forms::FormBase&, int16_t&)) {
        return [this, m, operation](int16_t& key) { (m().*operation)(*this, key); };
    };
    connect(chkForeignclient_, &QCheckBox::clicked, this, forward(&Module::chkForeignclient_Click));
    onKeyPress(chkForeignclient_, forwardAscii(&Module::chkForeignclient_KeyPress));
    onGotFocus(chkForeignclient_, [this] { chkForeignclient_->setFocus(Qt::TabFocusReason); });
    // The activated signal comes only from a user's choice, so filling the box or setting its
    // index in code doesn't call the module.
    connect(cmbBoard_, qOverload<int>(&QComboBox::activated), this,
            forward(&Module::cmbBoard_Click));
    onKeyPress(cmbBoard_, forwardAscii(&Module::cmbBoard_KeyPress));
    onKeyPress(CmbCustodianList_, forwardAscii(&Module::CmbCustodianList_KeyPress));
    connect(cmbfilltype_, qOverload<int>(&QComboBox::activated), this,
            forward(&Module::cmbfilltype_Click));
    onKeyPress(cmbfilltype_, forwardAscii(&Module::cmbfilltype_KeyPress));
    // currentIndexChanged fires for changes made in code too, unlike activated. That is why
    // cmbVerb_Click checks settingSide_ before it acts.
    connect(cmbVerb_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { cmbVerb_Click(); });
    onKeyPress(cmbVerb_, forwardAscii(&Module::cmbVerb_KeyPress));
    connect(edtInvestorID_, &QLineEdit::textChanged, this, [this] {
        err::Guard(QStringLiteral("frmMwBoardTemplate.edtinvestorid_Change"), [&] {
            // Any change of the text makes an earlier pick void, so the selection mark and both
            // name labels are reset even when no search follows.
            InvSelect = false;
            // textChanged also fires when the program fills or clears the box. The search is
            // skipped for a disabled or empty box, so clearing it in ResetOrderModifyControls
            // doesn't open the list.
            if (edtInvestorID_->isEnabled() && !edtInvestorID_->text().isEmpty()) {
                blnInvTyped = true;
                FindInvestor(edtInvestorID_->text());
            }
            lbltxtInvName_->clear();
            lblInvestName_->clear();
        });
    });
    onKeyPress(edtInvestorID_, [this, m](int16_t& key) {
        // Capitals are made before the module sees the key: 'a' is 97 and becomes 65, 'A'. The
        // filter runs last, on whatever key the module left.
        if (key >= 'a' && key <= 'z') {
            key = static_cast<int16_t>(key - 32);
        }
        m().edtInvestorIDKeyPress(*this, key);
        mdlGenericCodes::FilterSymbolKey(key);
    });
    onKeyDown(edtInvestorID_, [this, m](int16_t& key, int16_t) {
        // Key 40 is the down arrow, which leads into the list. Taking back the typed mark keeps
        // the lost-focus handler below from closing the list.
        if (key == 40) {
            blnInvTyped = false;
        }
        m().edtInvestorID_KeyDown(*this, key);
    });
    onGotFocus(edtInvestorID_, [this] { edtInvestorID_->selectAll(); });
    onLostFocus(edtInvestorID_, [this] {
        err::Guard(QStringLiteral("frmMwBoardTemplate.edtinvestorid_LostFocus"), [&] {
            // A press on the list takes the keyboard to it: a pick under way, not a leaving.
            if (blnInvTyped && !InvSelect && QApplication::focusWidget() != lstInvID_) {
                lstInvID_->hide();
            }
        });
    });
    onGotFocus(edtQty_, forward(&Module::edtQty_GotFocus));
    forms::NumberBox::Of(edtQty_, [this] { return QuantityRules(); });
    onKeyDown(edtQty_, [this](int16_t& key, int16_t) { edtQty_KeyDown(key); });
    onKeyPress(edtQty_, [this](int16_t& key) { edtQty_KeyPress(key); });
    onKeyDown(ExpDT_, forwardKey(&Module::ExpDT_KeyDown));
    connect(cmd_Order_, &QPushButton::clicked, this, [this] { cmd_Order_Click(); });
    connect(edtSymbol_, &QLineEdit::textChanged, this, [this] { edtSymbol_Change(); });
    onGotFocus(edtSymbol_, forward(&Module::edtSymbol_GotFocus));
    onKeyDown(edtSymbol_, forwardKey(&Module::edtSymbol_KeyDown));
    onKeyPress(edtSymbol_, forwardAscii(&Module::edtSymbol_KeyPress));
    onLostFocus(edtSymbol_, forward(&Module::edtSymbol_LostFocus));
    connect(lstDisp_, &QListWidget::itemDoubleClicked, this, forward(&Module::lstDisp_DblClick));
    onKeyDown(lstDisp_, forwardKey(&Module::lstDisp_KeyDown));
    onKeyPress(lstDisp_, [this](int16_t& key) { lstDisp_KeyPress(key); });
    onLostFocus(lstDisp_, [this, m] {
        err::Guard(QStringLiteral("frmMwBoardTemplate.lstDisp_LostFocus"), [&] {
            // While the program is quitting the module is left out, as it would work on windows
            // that are being taken down.
            if (!forms::FormRegistry::Quitting()) {
                m().lstDisp_LostFocus(*this);
            }
            if (session::IsEdition(Edition::Ulvan)) {
                const QString b = cmbBoard_->currentText();
                // In this edition leaving the symbol list presets the quantity: 0 on the three
                // boards named here, the symbol's lot on the remaining one, BULK. It runs after
                // the module's handler, so this value stands.
                const bool whole = b == QLatin1String("ODDLOT") || b == QLatin1String("FOREIGN") ||
                                   b == QLatin1String("AUCTION");
                edtQty_->setText(whole ? QStringLiteral("0") : QString::number(GetLot()));
            }
        });
    });
    connect(lstDisp_, &QListWidget::itemClicked, this, [this, m](QListWidgetItem* item) {
        // A single click only shows the security in the title; the double click is what goes to
        // the module as a pick.
        if (session::IsEdition(Edition::Ulvan) && item != nullptr) {
            m().SetOrderEntryTitle(*this, item->text().trimmed());
        }
    });
    onGotFocus(edtprice_, forward(&Module::edtprice_GotFocus));
    onKeyDown(edtprice_, forwardKey(&Module::edtprice_KeyDown));
    onKeyPress(edtprice_, forwardAscii(&Module::edtprice_KeyPress));
    onLostFocus(edtprice_, forward(&Module::edtprice_LostFocus));
    connect(lstInvID_, &QListWidget::itemDoubleClicked, this, forward(&Module::lstInvID_DblClick));
    connect(lstInvID_, &QListWidget::itemClicked, this,
            [this, m](QListWidgetItem* item) { m().lstInvID_Click(*this, lstInvID_->row(item)); });
    onKeyDown(lstInvID_, forwardKey(&Module::lstInvID_KeyDown));
    onKeyPress(lstInvID_, forwardAscii(&Module::lstInvID_KeyPress));
    // Tabbing out of the investor list takes its selected investor, as Enter does; a click
    // elsewhere closes the list (what a click in it picked is in the box already).
    onLostFocus(lstInvID_, [this, m] {
        // IsTabKeyDown tells a Tab from a mouse press, since the lost-focus event doesn't say what
        // caused it. The made-up key 13 then sends the pick down the same path as Enter.
        if (forms::KeyState::IsTabKeyDown() && !lstInvID_->isHidden()) {
            int16_t enter = 13;
            m().lstInvID_KeyPress(*this, enter);
        } else if (QApplication::focusWidget() != edtInvestorID_) {
            lstInvID_->hide();
        }
    });

    grid::DataGrid::Events& e = grdMain_->events;
    e.OnMouseMove = [this](int, int, int x, int y) { setPointer(x, y); };
    e.OnClick = [this] {
        // The click event carries no position, so the last mouse position decides. A click outside
        // the columns gives a negative column and is ignored.
        if (grdMain_->columnAt(QPoint(lngMouseX, lngMouseY)) >= 0) {
            OnMainGridClick();
            board::Panel::Module().grdMw_OnClick(*this);
        }
    };
    e.OnKeyUp = [this](int16_t& key, int16_t) {
        // Enter, Down, Up and Escape (13, 40, 38, 27) are treated like a click on the focused row,
        // so the book follows a dealer who moves through the grid with the keyboard.
        if (key == 13 || key == 40 || key == 38 || key == 27) {
            OnMainGridClick();
            grdMain_->table().refresh();
        }
    };
    e.OnKeyDown = [this](int16_t& key, int16_t shift) {
        // 113 and 114 are F2 and F3, and shift 1 is the Shift key alone. With Shift the row fills
        // this window's panel; without it the order goes through HandOverOrder.
        if ((key == 113 || key == 114) && shift == 1) {
            // After the window's own handling of the key, which sets a side look first: the
            // grid's row has the last word.
            QTimer::singleShot(0, this, [this, key, shift] { grdOnKeyDownOE(key, shift); });
        } else if ((key == 113 || key == 114) && shift == 0) {
            HandOverOrder(key == 113, 0);
        }
    };
    e.OnMouseDown = [this](int button, int, int x, int y) {
        const grid::MemTable& table = grdMain_->table();
        const int row = button == 1 ? grdMain_->rowAt(QPoint(x, y)) : -1;
        // Remembers the pressed row by its InSymbol value, not its number, because rows may come
        // and go before the double click arrives. A press with another button or outside the rows
        // stores a null value.
        pressedRowKey_ = row >= 0 ? table.value(row, table.fieldIndex(kRowKey)) : QVariant();
    };
    e.OnDblClick = [this] {
        if (!pressedRowKey_.isNull()) {
            grid::MemTable& table = grdMain_->table();
            // Looks the pressed row up again by its key, so the order is filled from the row the
            // dealer aimed at even if it has moved. With a null key the focused row stays as it
            // is.
            if (!table.locate(kRowKey, pressedRowKey_)) {
                return;  // gone from the board between the two clicks
            }
            // Has to be set before OnMainGridClick, which moves the table to the grid's focused
            // row and would otherwise leave the row just found.
            grdMain_->setFocusedRow(table.recNo());
        }
        if (grdMain_->columnAt(QPoint(lngMouseX, lngMouseY)) >= 0) {
            OnMainGridClick();
            board::Panel::Module().grdMw_OnClick(*this);
        }
        grdOnMouseClickOE();
    };
}

void frmMwBoardTemplate::PrepareMemoryDataMain() {
    // The table's fields are made first, because the columns below name them. Hidden columns such
    // as InSymbol and Series stay in the table and are read by code in this window.
    board::PrepareMainFields(grdMain_->table());
    // One column's layout: its table field, heading, width in pixels, whether it is visible and
    // whether text and heading are set to the right.
    struct Col {
        const char* field;
        const char* caption;
        int width;
        bool shown;
        bool right;
    };
    // Widths in pixels, in the proportions of the design's.
    const Col columns[] = {{"Symbol", "Symbol", 150, true, false},
                           {"USymbol", "USymbol", 80, false, false},
                           {"InSymbol", "InSymbol", 80, false, false},
                           {"ScriptGroup", "ScriptGroup", 80, false, false},
                           {"Series", "Series", 80, false, false},
                           {"Exchange", "Exchange", 100, true, false},
                           {"Qty", "Qty", 90, true, true},
                           {"BuyPrice", "BuyPrice", 110, true, true},
                           {"SellPrice", "SellPrice", 110, true, true},
                           {"LTP", "LTP", 100, false, true},
                           {"RefId", "RefId", 80, false, false},
                           {"ID", "ID", 50, false, false}};
    QFont cellFont = font();
    cellFont.setPointSize(13);
    QFont bold = cellFont;
    bold.setBold(true);
    for (const Col& c : columns) {
        grid::GridColumn column;
        column.name = QLatin1String(c.field);
        column.caption = QLatin1String(c.caption);
        column.fieldName = QLatin1String(c.field);
        column.width = c.width;
        column.visible = c.shown;
        if (c.right) {
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
            column.headerAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        const QString field = QLatin1String(c.field);
        // Both prices show two decimals in the grid whatever the security. The order panel doesn't
        // use this format; fillFromRow rounds with the symbol's own number of decimals.
        if (field == QLatin1String("BuyPrice") || field == QLatin1String("SellPrice")) {
            column.displayFormat = QStringLiteral("#,##0.00");
        }
        column.font = field == QLatin1String("Symbol") ? bold : cellFont;
        grdMain_->addColumn(column);
    }
    grid::GridAppearance look;
    look.background = Qt::black;
    look.gridLineColour = QColor(120, 120, 120);
    look.headerFont = cellFont;
    look.selectedBackground = QColor(0, 0, 128);
    look.selectedText = Qt::white;
    grdMain_->setAppearance(look);
    grdMain_->setCustomDraw(
        [](int, int, bool, bool, grid::CellStyle& style) { style.textColour = Qt::white; });
    grdMain_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
}

// Sets up the ladder: quantity, buy price and sell price, with RefId kept as a hidden column.
void frmMwBoardTemplate::PrepareMemoryDataStkQt() {
    err::Guard(QStringLiteral("frmMwBoardTemplate.PrepareMemoryDataStkQt"), [&] {
        board::PrepareDepthFields(grdThis_->table());
        QFont cellFont = font();
        cellFont.setPointSize(13);
        for (const char* field : {"Qty", "BuyPrice", "SellPrice", "RefId"}) {
            grid::GridColumn column;
            column.name = column.caption = column.fieldName = QLatin1String(field);
            column.width = 95;
            column.font = cellFont;
            const QString f = QLatin1String(field);
            column.visible = f != QLatin1String("RefId");
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
            column.headerAlignment = column.alignment;
            if (f == QLatin1String("BuyPrice") || f == QLatin1String("SellPrice")) {
                column.displayFormat = QStringLiteral("#,##0.00");
            }
            grdThis_->addColumn(column);
        }
        grid::GridAppearance look;
        look.background = Qt::black;
        look.gridLineColour = QColor(120, 120, 120);
        look.headerFont = cellFont;
        grdThis_->setAppearance(look);
        grdThis_->setCustomDraw([](int, int column, bool, bool, grid::CellStyle& style) {
            // Goes by column position in the list above: 1 is BuyPrice in blue, 2 is SellPrice in
            // orange, the others are white. Changing the order of the fields moves the colours to
            // the wrong columns.
            style.textColour = column == 1   ? QColor(80, 160, 255)
                               : column == 2 ? QColor(255, 140, 60)
                                             : QColor(Qt::white);
        });
        grdThis_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
    });
}

void frmMwBoardTemplate::Load() {
    // The order matters: grids get their fields before the module works on the window, scaling
    // comes before the first placement, and the side look comes last because it selects in the
    // verb list the module has filled.
    err::Guard(QStringLiteral("frmMwBoardTemplate.Form_Load"), [&] {
        PrepareMemoryDataMain();
        PrepareMemoryDataStkQt();
        board::Panel::Module().Form_Initialize(*this);
        forms::ScaleFormToScreen(*this);
        placeFirst();
        // Filling the side list selects its first entry; that is no dealer's pick, and acted
        // on it would hand the active market watch's row to an order window.
        settingSide_ = true;
        board::Panel::Module().Form_Load(*this);
        settingSide_ = false;
        book_->secondRixName = refdata::MarketDisplayNames().RixSecond;
        SetDefaultsToForm();
        // Switched on only after the defaults are in place. While it is false, edtSymbol_Change
        // ignores changes to the symbol box, so text set by code brings up no symbol list.
        blnShowList = true;
        setSideLook(true);
    });
}

void frmMwBoardTemplate::Activate() {
    err::Guard(QStringLiteral("frmMwBoardTemplate.Form_Activate"), [&] {
        // The odd-lot items share Shift+F2 and Shift+F3 with this window, so they are off while it
        // is active; Unload turns them on again.
        EnableMainItem(menus::mniEQOddLotBuyOrder, false);
        EnableMainItem(menus::mniEQOddLotSellOrder, false);
        cmbexcode_->clear();
        const QString exchange = refdata::MarketDisplayNames().RixSecond;
        // Falls back to "Rix" when no display name is set, so the box isn't blank. QuantityRules
        // reads this text to choose the quantity step.
        cmbexcode_->addItem(exchange.isEmpty() ? QStringLiteral("Rix") : exchange);
        cmbexcode_->setCurrentIndex(0);
        cmbProduct_->clear();
        cmbProduct_->addItem(QStringLiteral("EQUITY"));
        cmbProduct_->setCurrentIndex(0);
        // As the entry windows' lists: filled once, so a pick in progress keeps its row.
        if (lstInvID_->count() == 0) {
            lstInvID_->addItems(mdlGenericCodes::InvestorIds());
        }
        const int board = getBoardID();
        // getBoardID answers 0 for a window without a name as well, so the label is tested too.
        // Without that test an unnamed window would switch off the AUCTION item.
        if (BoardOfEntryType(EntryType(board)) >= 0 && !lblPname_->text().isEmpty()) {
            cmbBoard_->setEditText(lblPname_->text());
            cmbBoard_->setEnabled(false);
            EnableMainItem(kBoards[static_cast<size_t>(board)].watchItem, false);
        }
        // Opens the buy side only when no side is selected, so coming back to the window keeps the
        // side the dealer had chosen.
        if (cmbVerb_->currentIndex() < 0) {
            board::Panel::Module().OpenBuyOrderEntry(*this);
        }
    });
}

// Selects the first investor whose ID starts with the typed text, ignoring case, and shows the
// list at the box. Without a match the list is hidden, so it never offers an entry that doesn't
// fit.
void frmMwBoardTemplate::FindInvestor(const QString& typed) {
    int found = -1;
    for (int i = 0; i < lstInvID_->count() && found < 0; ++i) {
        if (lstInvID_->item(i)->text().startsWith(typed, Qt::CaseInsensitive)) {
            found = i;
        }
    }
    if (found < 0) {
        lstInvID_->hide();
        return;
    }
    lstInvID_->setCurrentRow(found);
    lstInvID_->scrollToItem(lstInvID_->item(found));
    // Under the box when the window has room for it, else above it (the panel sits low).
    constexpr int kHeight = 120;
    const QPoint at = edtInvestorID_->mapTo(this, QPoint(0, edtInvestorID_->height()));
    // Example: in a window 560 high, with a box 22 high whose lower edge is at 540, 540 + 120 is
    // past the bottom, so the list opens at 540 - 22 - 120 = 398 and ends at the box's upper edge.
    const int y =
        at.y() + kHeight <= height() ? at.y() : at.y() - edtInvestorID_->height() - kHeight;
    // The top is held at 0 or below in a very low window, and the list is at least 120 wide so
    // that IDs can be read under a narrow box.
    lstInvID_->setGeometry(at.x(), std::max(0, y), std::max(edtInvestorID_->width(), 120), kHeight);
    lstInvID_->show();
    // The list shares its parent with the grids and the panel, so it has to be raised or they
    // could cover it.
    lstInvID_->raise();
}

void frmMwBoardTemplate::Unload(bool& cancel) {
    // Closing is never refused. Undoing the menu changes and ending the subscriptions all happen
    // on this path.
    cancel = false;
    board::Panel::Module().Form_Unload(*this);
    EnableMainItem(menus::mniEQBuyOrder, true);
    EnableMainItem(menus::mniEQSellOrder, true);
    EnableMainItem(menus::mniEQOddLotBuyOrder, true);
    EnableMainItem(menus::mniEQOddLotSellOrder, true);
    if (!forms::FormRegistry::Quitting()) {
        lstDisp_->hide();
    }
    mdlMain::EnableMainMenus();
    const int board = getBoardID();
    // getBoardID gives 0 for an unknown name, so the label is compared with that board's name
    // again. Without this a window with no board would end the AUCTION subscriptions and mark that
    // board closed.
    if (lblPname_->text() == QLatin1String(kBoards[static_cast<size_t>(board)].name)) {
        const auto& b = kBoards[static_cast<size_t>(board)];
        // Two messages end the board: one drops its book by subject, the other its order filter by
        // entry type. For BULK these are 5 and 1. Both carry the client handle.
        rec::BoardBookCloseRec close{b.subject, ClientId()};
        mdlMainGenericCode::Send(ClientId(), "UIODDLOTREM", &close, sizeof close);
        rec::BoardFilterRemoveRec remove{b.entryType, ClientId()};
        mdlMainGenericCode::Send(ClientId(), "REMOFCHE", &remove, sizeof remove);
        EnableMainItem(b.watchItem, true);
        // RouteRow checks this flag first, so rows still on their way after the close are dropped.
        board::BoardWindowOpen(board) = false;
        // The slot is freed only if it is still this window's; another window may have taken over
        // the board through OtherBookrequest or SetDefaultValues.
        if (OpenBoards()[static_cast<size_t>(board)] == this) {
            OpenBoards()[static_cast<size_t>(board)] = nullptr;
        }
    }
}

// Finds the board number from the title label. It returns 0 for an unknown or empty name, which is
// also AUCTION's number, so a caller that must tell them apart has to compare the name.
int frmMwBoardTemplate::getBoardID() const {
    const QString name = lblPname_->text();
    for (size_t i = 0; i < kBoards.size(); ++i) {
        if (name == QLatin1String(kBoards[i].name)) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void frmMwBoardTemplate::SetDefaultsToForm() {
    err::Guard(QStringLiteral("frmMwBoardTemplate.SetDefaultsToForm"),
               [&] { board::Panel::Module().SetDefaultsToForm(*this); });
}

int32_t frmMwBoardTemplate::GetLot() {
    // The entry module's lot of the panel's symbol; 0 until it is there.
    return board::Panel::Module().GetLot(*this);
}

// Fits the window to the board named in lblPname_. For a name that isn't in kBoards only the
// odd-lot menu items change, and the window stays out of OpenBoards.
void frmMwBoardTemplate::SetDefaultValues() {
    err::Guard(QStringLiteral("frmMwBoardTemplate.SetDefaultValues"), [&] {
        EnableMainItem(menus::mniEQOddLotBuyOrder, false);
        EnableMainItem(menus::mniEQOddLotSellOrder, false);
        const QString name = lblPname_->text();
        for (size_t i = 0; i < kBoards.size(); ++i) {
            if (name != QLatin1String(kBoards[i].name)) {
                continue;
            }
            cmbBoard_->setEditText(name);
            // One window serves one board for its life, so its name is shown but can't be changed.
            cmbBoard_->setEnabled(false);
            // The fill type can be chosen on the ODDLOT board only; the other boards lock it.
            cmbfilltype_->setEnabled(name == QLatin1String("ODDLOT"));
            EnableMainItem(kBoards[i].watchItem, false);
            const bool foreign = name == QLatin1String("FOREIGN");
            for (QWidget* c : {panel_.chkForeignclient, panel_.Label3, panel_.CmbCustodianList,
                               panel_.CustodianList}) {
                c->setVisible(foreign);
            }
            // From here RouteRow can find the window, provided the board is also marked open. A
            // window that held the slot before gets no more rows.
            OpenBoards()[i] = this;
        }
    });
}

// Paints window, panel and check box in the colour of the side, names the order button and selects
// the matching verb. It sends no order and doesn't call the module's verb handler.
void frmMwBoardTemplate::setSideLook(bool buy) {
    const QColor colour = buy ? kBuyColour : kSellColour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    QPalette framePalette = fraOrder_->palette();
    framePalette.setColor(QPalette::Window, colour);
    fraOrder_->setPalette(framePalette);
    chkForeignclient_->setPalette(p);
    cmd_Order_->setText(buy ? QStringLiteral("Buy &Order") : QStringLiteral("Sell &Order"));
    // Setting the index raises currentIndexChanged at once, inside the call. The flag makes
    // cmbVerb_Click ignore it, and it is lowered right after so a dealer's own pick still counts.
    settingSide_ = true;
    // Entry 0 is buy and entry 1 is sell. Until the module has filled the list there is nothing to
    // select, and the check skips it.
    if (cmbVerb_->count() >= 2) {
        cmbVerb_->setCurrentIndex(buy ? 0 : 1);
    }
    settingSide_ = false;
}

void frmMwBoardTemplate::SetasBuy() {
    err::Guard(QStringLiteral("frmMwBoardTemplate.SetasBuy"), [&] { setSideLook(true); });
}

void frmMwBoardTemplate::SetasSell() {
    err::Guard(QStringLiteral("frmMwBoardTemplate.setasSell"), [&] { setSideLook(false); });
}

// Puts the panel back to a new order after a change of an existing one: fields are unlocked and
// emptied, the date is today and the labels are white again.
void frmMwBoardTemplate::ResetOrderModifyControls() {
    err::Guard(QStringLiteral("frmMwBoardTemplate.ResetOrderModifyControls"), [&] {
        mdlMain::EntrySource() = QStringLiteral("DEFAULT");
        cmbVerb_->setEnabled(true);
        for (QLineEdit* box : {edtQty_, edtprice_, edtSymbol_}) {
            box->setEnabled(true);
            box->clear();
        }
        // When an investor is logged in, the ID box is left as it is, so neither the ID nor its
        // lock is lost by the reset.
        if (!session::Session().InvestorLogin) {
            edtInvestorID_->setEnabled(true);
            edtInvestorID_->clear();
            lstInvID_->hide();
        }
        ExpDT_->setDate(QDate::currentDate());
        chkForeignclient_->setChecked(false);
        for (QWidget* label : {panel_.lblSymbol, panel_.lblQty, panel_.lblPrice, panel_.lblExpiryDt,
                               panel_.lblinvestorID}) {
            label->setEnabled(true);
            label->setStyleSheet(QStringLiteral("color: white;"));
        }
    });
}

void frmMwBoardTemplate::cmbVerb_Click() {
    // A side the program sets raises no verb click, so side and verb never chase each other.
    if (settingSide_) {
        return;
    }
    board::Panel::Module().cmbVerb_Click(*this);
}

void frmMwBoardTemplate::cmd_Order_Click() {
    err::Guard(QStringLiteral("frmMwBoardTemplate.cmd_Order_Click"),
               [&] { board::Panel::Module().cmd_Order_Click(*this); });
}

void frmMwBoardTemplate::edtSymbol_Change() {
    // grdOnMouseClickOE lowers this flag while it fills the box from a grid row; the symbol is
    // then known and needs no search.
    if (!blnShowList) {
        return;
    }
    err::Guard(QStringLiteral("frmMwBoardTemplate.edtSymbol_Change"), [&] {
        board::Panel::Module().edtSymbol_Change(*this);
        // The title names what the box holds now, not the symbol typed over; an empty box
        // leaves the panel's own title, which the change has put back.
        if (!edtSymbol_->text().isEmpty()) {
            board::Panel::Module().SetOrderEntryTitle(*this, edtSymbol_->text());
        }
    });
}

void frmMwBoardTemplate::lstDisp_KeyPress(int key) {
    auto k = static_cast<int16_t>(key);
    err::Guard(QStringLiteral("frmMwBoardTemplate.lstDisp_KeyPress"),
               [&] { board::Panel::Module().lstDisp_KeyPress(*this, k); });
}

// Shift+F2 and Shift+F3 fill the order panel: the window's own keys (the main window's odd-lot
// items of the same keys are off while a board is open). F2 and F3 reach it through the main
// window's order items, which hand the order over to the active board.
bool frmMwBoardTemplate::OwnsKey(const QWidget* /*control*/, int16_t keyCode, int16_t shift) const {
    return shift == forms::vbShiftMask && (keyCode == 113 || keyCode == 114);
}

void frmMwBoardTemplate::KeyDown(int16_t& keyCode, int16_t shift) {
    Form_KeyDown(keyCode, shift);
}

void frmMwBoardTemplate::KeyPress(int16_t& keyAscii) {
    board::Panel::Module().Form_KeyPress(*this, keyAscii);
}

void frmMwBoardTemplate::Form_KeyDown(int key, int shift) {
    err::Guard(QStringLiteral("frmMwBoardTemplate.Form_KeyDown"), [&] {
        const bool edition4 = session::IsEdition(Edition::Ulvan);
        if (key == 'L' && shift == 3 && edition4 && edtSymbol_->isEnabled()) {
            edtSymbol_->setFocus();
        } else if (key == 'I' && shift == 3 && edition4 && edtInvestorID_->isEnabled()) {
            edtInvestorID_->setFocus();
        } else if ((key == 113 || key == 114) && shift == 1) {
            const bool buy = key == 113;
            mdlMain::EntrySource() = QStringLiteral("ODDLOT");
            mdlMain::EntryVerb() = buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
            if (mdlMain::MenusLocked()) {
                mdlMain::EnableMainMenus();
            }
            buy ? SetasBuy() : SetasSell();
        }
    });
}

// Asks for a board's present state in two requests: a snapshot of its orders by entry type, and a
// recovery of its book by subject. For board 2 these are entry type 2 and subject 6.
void frmMwBoardTemplate::OtherBookrequest(int ReqBoardId) {
    err::Guard(QStringLiteral("OtherBookrequest"), [&] {
        rec::BoardOrderFilterRec& filter = FilterRecord();
        filter.Status = 11;
        filter.Exchange = 8;
        filter.Product = 6;
        filter.PositionKind = 3;
        filter.Investor = filter.Condition = filter.Symbol = AllText();
        // Nothing is sent for a number outside 0 to 3 or a board that isn't marked open, so the
        // flag has to be set before this is called.
        if (ReqBoardId < 0 || ReqBoardId > 3 || !board::BoardWindowOpen(ReqBoardId)) {
            return;
        }
        filter.EntryType = EntryType(ReqBoardId);
        // Done before the requests go out, so the rows they bring back already find this window in
        // RouteRow.
        OpenBoards()[static_cast<size_t>(ReqBoardId)] = this;
        notification::MainSubscriptions::GetSnapshot(ClientId(), QLatin1String(topics::ODDORDSNAP),
                                                     &filter, sizeof filter);
        static rec::BoardRecoveryRec recovery{};
        // The whole record is replaced on each call, so nothing of an earlier board's request is
        // left in the static storage.
        recovery = {0, 0, RecoverySubject(ReqBoardId), 0};
        // This request goes out under the window's own handle, while the snapshot above uses the
        // client handle.
        mdlMainGenericCode::Send(hWnd(), "UIRECREQ", &recovery, sizeof recovery);
    });
}

// Shows the last trade's price and quantity. The book calls it through its callback, and
// CallResponse calls it with zeros when the board has run empty.
void frmMwBoardTemplate::UpdateLTP(double price, int quantity) {
    err::Guard(QStringLiteral("frmMwBoardTemplate.UpdateLTP"), [&] {
        lblLTPvalue_->setText(QStringLiteral("LTP : ") + board::Number(price));
        lblQTYvalue_->setText(QStringLiteral("QTY : ") + QString::number(quantity));
    });
}

void frmMwBoardTemplate::ClearDxDbGrid() {
    book_->ClearDxDbGrid();
}

void frmMwBoardTemplate::OnMainGridClick() {
    grid::MemTable& table = grdMain_->table();
    const int row = grdMain_->focusedRow();
    // The grid's highlight and the table's position are separate. The table is moved to the
    // highlighted row before the book or fillFromRow reads from it; without a valid row the
    // position stays where it was.
    if (row >= 0 && row < table.recordCount()) {
        table.setRecNo(row);
    }
    book_->OnMainGridClick();
}

// Receives rows for all boards and passes each to the window holding that board.
void frmMwBoardTemplate::RouteRow(const notification::OddLotItem& row, int board) {
    const notification::OddLotItem* item = &row;
    // The board number counts from 1 here, while the table and the slots count from 0: board 4 is
    // slot 3, ODDLOT. Numbers outside 1 to 4 and boards not marked open are dropped.
    if (board < 1 || board > 4 || !board::BoardWindowOpen(board - 1)) {
        return;
    }
    frmMwBoardTemplate* window = OpenBoards()[static_cast<size_t>(board - 1)];
    // A board may be marked open before a window has taken its slot; rows arriving then are
    // ignored.
    if (window != nullptr) {
        window->CallResponse(RowOf(*item));
    }
}

// Puts one incoming row into the grids through the book while keeping the dealer's highlight on
// the same order.
void frmMwBoardTemplate::CallResponse(const board::BoardRow& row) {
    err::Guard(QStringLiteral("frmMwBoardTemplate.CallResponse"), [&] {
        grid::MemTable& table = grdMain_->table();
        const int focused = grdMain_->focusedRow();
        // A bookmark is kept instead of the row number, as the book may add or remove rows above.
        // If row 3 is highlighted and a row is put in before it, the same order is then row 4.
        std::optional<grid::MemTable::Bookmark> mark;
        if (focused >= 0 && focused < table.recordCount()) {
            table.setRecNo(focused);
            mark = table.bookmark();
        }
        {
            // The extra block ends the guard as soon as the book is done, so the display works
            // again before the focus is set below.
            grid::MemTable::UpdateGuard quiet(table);
            book_->RandomAddRowsToGridDataSet(row);
        }
        // Only once the display is back: a removed row resets the grid, which would drop a
        // focus set while it was still suspended.
        if (mark && table.gotoBookmark(*mark)) {
            grdMain_->setFocusedRow(table.recNo());
        }
        // With the last order gone, the ladder and the last trade would still show the old
        // instrument, so both are reset.
        if (table.recordCount() == 0) {
            ClearDxDbGrid();
            UpdateLTP(0, 0);
        }
    });
}

// Fills the order panel from the table's current record, so the caller has to place the table
// first. priceField names the column the price comes from.
void frmMwBoardTemplate::fillFromRow(bool sell, const QString& priceField, bool securityTitle) {
    grid::MemTable& table = grdMain_->table();
    board::PanelModule& module = board::Panel::Module();
    // The side is opened first and the fields are filled after it, so the row's values are what
    // remains in the boxes.
    sell ? module.OpenSellOrderEntry(*this) : module.OpenBuyOrderEntry(*this);
    const QString text =
        table.fieldByName(QStringLiteral("Symbol")).toString() + QStringLiteral(" (") +
        table.fieldByName(QStringLiteral("Series")).toString() + QStringLiteral(")");
    edtSymbol_->setText(text);
    // The decimals depend on the security, so the price is written in its own precision: 12.5 with
    // two decimals becomes "12.50". The text looks like "ABC (N)", symbol first and series in
    // brackets.
    const int decimals = mdlGenericCodes::GetDecimalPlaces(text);
    edtQty_->setText(QString::number(table.fieldByName(QStringLiteral("Qty")).toLongLong()));
    edtprice_->setText(QString::number(table.fieldByName(priceField).toDouble(), 'f', decimals));
    lblCtitle_->setText(QStringLiteral("Pelk Order Entry - ") + text);
    // A double click then names the security; the keys keep the symbol text.
    if (securityTitle) {
        module.SetOrderEntryTitle(
            *this, table.fieldByName(QStringLiteral("Symbol")).toString() + QStringLiteral(" ("));
    }
}

namespace {
// A price cell holding no order: empty, or 0 (the intake writes 0 for a side with no order).
bool NoPrice(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toDouble() <= 0;
}
}  // namespace

void frmMwBoardTemplate::grdOnMouseClickOE() {
    // Keeps edtSymbol_Change from searching while the symbol is filled in. The flag is raised
    // again after the guarded block, because the returns inside leave only the lambda and would
    // skip a reset placed there.
    blnShowList = false;
    err::Guard(QStringLiteral("frmMwBoardTemplate.grdOnMouseClickOE"), [&] {
        const int column = grdMain_->columnAt(QPoint(lngMouseX, lngMouseY));
        if (column < 0) {
            return;
        }
        OnMainGridClick();
        grid::MemTable& table = grdMain_->table();
        // An empty table has no current record to fill from.
        if (table.eof() || table.bof()) {
            return;
        }
        const QString field = grdMain_->column(column).fieldName;
        const bool buyCell = field.compare(QLatin1String("BuyPrice"), Qt::CaseInsensitive) == 0;
        const bool sellCell = field.compare(QLatin1String("SellPrice"), Qt::CaseInsensitive) == 0;
        // Only a double click on one of the two price cells starts an order, and only if that cell
        // holds a price; clicking the symbol or quantity does nothing more.
        if ((!buyCell && !sellCell) ||
            NoPrice(table.fieldByName(buyCell ? QStringLiteral("BuyPrice")
                                              : QStringLiteral("SellPrice")))) {
            return;
        }
        // The order takes the opposite side of the price clicked: a double click on a buy price of
        // 12.50 opens a sell order at 12.50, to meet that buyer.
        fillFromRow(buyCell, buyCell ? QStringLiteral("BuyPrice") : QStringLiteral("SellPrice"),
                    true);
    });
    blnShowList = true;
}

// Hands an order for the highlighted row to the module under the board's name, F2 as BUY and F3 as
// SELL. Unlike the Shift keys, the side is the key's own, not the opposite of a price in the row.
void frmMwBoardTemplate::HandOverOrder(bool buy, int16_t index) {
    static_cast<void>(index);
    // Moves the table to the highlighted row before the module is called, so the two agree on the
    // instrument.
    OnMainGridClick();
    int16_t key = buy ? 113 : 114;
    board::Panel::Module().ManageOrders(
        *this, lblPname_->text(), buy ? QStringLiteral("BUY") : QStringLiteral("SELL"), true, key);
}

// Fills the panel by keyboard. It runs queued, after the key event is finished, so it checks
// everything again against the grid as it is by then.
void frmMwBoardTemplate::grdOnKeyDownOE(int16_t key, int16_t shift) {
    err::Guard(QStringLiteral("frmMwBoardTemplate.grdOnKeyDownOE"), [&] {
        if (shift != 1 || (key != 113 && key != 114)) {
            return;
        }
        // With no row highlighted (the dealer's row has left the board) there is no row he
        // picked: the table's position is wherever the intake left it.
        if (grdMain_->focusedRow() < 0) {
            return;
        }
        OnMainGridClick();
        grid::MemTable& table = grdMain_->table();
        if (table.eof() || table.bof()) {
            return;
        }
        // Shift+F2 uses the row's buy price and opens a sell order, Shift+F3 the sell price and a
        // buy order, like a double click on that cell. A row without that price leaves the panel
        // unchanged.
        const bool sell = key == 113;
        const QString field = sell ? QStringLiteral("BuyPrice") : QStringLiteral("SellPrice");
        if (NoPrice(table.fieldByName(field))) {
            return;
        }
        fillFromRow(sell, field, false);
    });
}

// The panel's quantity box: whole numbers; the arrows step on the bulk board only, by the lot
// for a product other than equity or on a Rix market, else by the working step.
forms::NumberBoxRules frmMwBoardTemplate::QuantityRules() {
    forms::NumberBoxRules rules;
    rules.enter = [this] {
        // Enter moves on to the price, unless that box is locked; focus then stays in the quantity
        // box.
        if (edtprice_->isEnabled()) {
            edtprice_->setFocus();
        }
    };
    // Worked out on each step from what the boxes show at that moment, so a new symbol or product
    // counts at once. An empty result means the arrows don't change the quantity on this board.
    rules.step = [this](bool) -> std::optional<forms::NumberBoxRules::Step> {
        const QString boardText = cmbBoard_->currentText();
        if (boardText == QLatin1String("ODDLOT") || boardText == QLatin1String("FOREIGN") ||
            boardText == QLatin1String("AUCTION")) {
            return std::nullopt;
        }
        int64_t step = mdlMain::OrderEntryDefaults().IncrementQty;
        // Case doesn't matter, so an EQUITY order on "Rix" matches the prefix "RIX" and steps by
        // the lot; EQUITY on another exchange name steps by IncrementQty.
        if (cmbProduct_->currentText() != QLatin1String("EQUITY") ||
            cmbexcode_->currentText().trimmed().startsWith(QLatin1String("RIX"),
                                                           Qt::CaseInsensitive)) {
            step = GetLot();
        }
        forms::NumberBoxRules::Step s;
        s.step = step;
        return s;
    };
    return rules;
}

void frmMwBoardTemplate::edtQty_KeyDown(int16_t& key) {
    err::Guard(QStringLiteral("frmMwBoardTemplate.edtQty_KeyDown"), [&] {
        forms::NumberBox::Of(edtQty_, [this] { return QuantityRules(); }).KeyDown(key);
    });
}

void frmMwBoardTemplate::edtQty_KeyPress(int16_t& key) {
    forms::NumberBox::Of(edtQty_, [this] { return QuantityRules(); }).KeyPress(key);
}

// Places the window again by the docking rules. Without a main window there is nothing to measure
// against and the window stays where it is.
void frmMwBoardTemplate::SizeMe() {
    err::Guard(QStringLiteral("frmMwBoardTemplate.SizeMe"), [&] {
        board::DockInputs in;
        if (dockInputs(in)) {
            const board::DockPlace p = board::DockPlacement(in);
            // The computed width and height can come out negative when the main window is small,
            // so their absolute values are used.
            Move(p.left, p.top, std::abs(p.width), std::abs(p.height));
        }
    });
}

// The first placement: below the docked tickers, across the workspace, as tall as the
// workspace less 120 twips and the message centre (unless it is enlarged). The tool bar and
// the status strip lie outside the workspace here, so they are not taken off again. The window
// loads before it has its frame: its own height leaves room for the caption and frame.
void frmMwBoardTemplate::placeFirst() {
    board::DockInputs in;
    // Applies only while the window has no frame in the workspace yet; later placement is left to
    // SizeMe.
    if (subWindow() != nullptr || forms::FormRegistry::MdiArea() == nullptr || !dockInputs(in)) {
        return;
    }
    const board::DockPlace p = board::DockPlacement(in);
    const QSize frame = forms::CaptionAndFrame(*this);
    double height = 0;
    // All sizes here are in twips. Example: workspace 9000, message centre 1500, visible ticker
    // 600 give 9000 - 120 - 1500 - 600 = 6780. With a minimised main window the height stays 0.
    if (!in.minimised) {
        height = in.innerHeight - 120.0 - (in.messagesEnlarged ? 0 : in.messagesHeight);
        // Either the rolling strip or the plain ticker is docked, by mode; only the one in use
        // takes room, and only while it is visible.
        if (in.rollingMode ? in.rollingVisible : in.tickerVisible) {
            height -= in.rollingMode ? in.rollingHeight : in.tickerHeight;
        }
        if (in.customiseOpen && in.customiseVisible) {
            height -= in.customiseHeight;
        }
        // The frame is measured in pixels, so it is converted before it is taken off: 30 pixels at
        // 15 twips each are 450, which turns 6780 into 6330.
        height = std::abs(height) - frame.height() * forms::Twips::perPixel();
    }
    const int width =
        std::abs(p.width) - static_cast<int>(frame.width() * forms::Twips::perPixel());
    // Taking off the frame can bring a small height below zero, so it is held at 0 before it
    // reaches Move.
    Move(0, p.top, width, static_cast<int>(std::max(height, 0.0)));
}

// Collects the measurements for docking, widget sizes being converted from pixels to twips. It
// returns false when there is no main window, and the caller then must not use the record.
bool frmMwBoardTemplate::dockInputs(board::DockInputs& in) {
    const modules::MainWindowCalls* main = modules::BuiltMainWindow();
    if (main == nullptr) {
        return false;
    }
    const auto twips = [](int px) { return static_cast<int>(forms::Twips::fromPx(px)); };
    QWidget* area = main->Widget();
    // The workspace's viewport is the area child windows can fill; the main window's own size is
    // the fallback when there is no workspace.
    if (QMdiArea* mdi = forms::FormRegistry::MdiArea()) {
        area = mdi->viewport();
    }
    in.innerWidth = twips(area->width());
    in.innerHeight = twips(area->height());
    in.outerHeight = twips(main->Widget()->height());
    in.minimised = main->Widget()->isMinimized();
    in.rollingMode = mdlMain::GetTickerMode() != 0;
    const modules::TickerStrips strips = modules::Market().DockedTickers();
    in.tickerVisible = strips.tickerVisible;
    in.tickerHeight = strips.tickerHeight;
    in.rollingVisible = strips.rollingVisible;
    in.rollingHeight = strips.rollingHeight;
    in.customiseOpen = strips.customiseOpen;
    in.customiseVisible = strips.customiseVisible;
    in.customiseHeight = strips.customiseHeight;
    // Looks for the message window without creating one. If it isn't built, the message fields
    // keep the values the record started with.
    if (const frmMessageWindow* m = modules::BuiltWindowOrNull<frmMessageWindow>()) {
        in.messagesEnlarged = m->ALTT;
        // Height() is used without conversion, so it has to be in twips like the other values.
        in.messagesHeight = m->Height();
    }
    in.verticalFactor = forms::VerticalScale();
    in.toolBarHeight = main->MenuTB() != nullptr ? twips(main->MenuTB()->height()) : 0;
    in.bottomBarHeight = main->Picture1() != nullptr ? twips(main->Picture1()->height()) : 0;
    // The panel and title are read at their present size, so the result depends on the last
    // layout.
    in.panelHeight = twips(fraOrder_->height());
    in.titleHeight = twips(picCtitle_->height());
    return true;
}

void frmMwBoardTemplate::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    layoutChildren();
}

// Places the children by hand: main grid upper left, ladder and last trade display on the right,
// title and panel at the bottom. Runs on each resize.
void frmMwBoardTemplate::layoutChildren() {
    const int w = width();
    const int h = height();
    const int panelHeight = fraOrder_->sizeHint().height();
    const int titleHeight = picCtitle_->height();
    // The order button's right edge when the panel has room for all its fields.
    const int minWidth = fraOrder_->minimumSizeHint().width() + 8;
    // Never narrower than the whole panel: its order button stays reachable.
    if (minimumWidth() != minWidth) {
        setMinimumWidth(minWidth);
    }
    // The main grid gets 70 percent. At a width of 1000 that is 700, with 300 for the ladder. If
    // the panel needs 800 it doesn't fit under the grid, so it runs across all 1000 and the ladder
    // is shortened to make room.
    int mainWidth = static_cast<int>(w * 0.7);
    const int side = w - mainWidth;
    const bool panelFits = mainWidth >= minWidth;
    // Example: height 560, panel 90, title 22 leave 448 for the grid. The lower limit of 40 keeps
    // a strip of it visible in a very low window.
    const int gridHeight = std::max(40, h - panelHeight - titleHeight);
    grdMain_->setGeometry(0, 0, mainWidth, gridHeight);
    fraLtpQtyDisplay_->setGeometry(mainWidth, 0, side, fraLtpQtyDisplay_->height());
    // With the strips at 26 and 20, a height of 560 leaves 514 for the ladder, or 402 when a panel
    // and title of 112 run below it.
    int depthHeight = h - (lblActRefPrice_->height() + fraLtpQtyDisplay_->height());
    const int panelWidth = panelFits ? mainWidth : w;
    if (!panelFits) {
        depthHeight -= panelHeight + titleHeight;
    }
    grdThis_->setGeometry(mainWidth, fraLtpQtyDisplay_->height(), side, std::max(20, depthHeight));
    // QRect's bottom() is the last row inside the rectangle, so the label starts one pixel further
    // down and doesn't overlap the ladder.
    lblActRefPrice_->setGeometry(mainWidth, grdThis_->geometry().bottom() + 1, side,
                                 lblActRefPrice_->height());
    picCtitle_->setGeometry(0, gridHeight, panelWidth, titleHeight);
    fraOrder_->setGeometry(0, gridHeight + titleHeight, panelWidth, panelHeight);
}

QWidget* frmMwBoardTemplate::Box(mdlMain::TicketBox box) {
    // Lets code outside the window reach a panel field by its role, without knowing the window's
    // members; the lookup uses the pointers buildPanel stored.
    return board::TicketBoxOf(panel_, box);
}
