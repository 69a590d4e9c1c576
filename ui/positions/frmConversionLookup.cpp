/*
 * Asks the server which positions were converted to delivery or carried forward in a span of
 * dates, and lists the answers in a grid that can be printed. Refresh checks the boxes, sends one
 * "CTODQRYQ" record and starts a timer; answer rows then come in one at a time as notifications
 * and are appended to the grid's memory table. From the send to the end of the query Refresh is
 * disabled, and that disabled button is itself the flag the timer, Escape and closing test.
 * Outside program exit, closing resets and hides the window instead of destroying it. The symbol
 * box works with a pop-up list that is loaded at the first character and narrowed by the next
 * ones.
 */
#include "positions/frmConversionLookup.h"

#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/DatePicker.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "positions/PositionShared.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/PositionRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/style/ThemeFonts.h"

using session::Edition;

namespace rec = pelk::records;
using grid::FieldKind;

namespace pelkui_positions {

// Two kinds of notification feed the window: the answer rows, and the message that ends a query.
// The constructor subscribes to them through RowTopics, so the rows declared here decide what it
// receives.
void RegisterFrmConversionLookup() {
    modules::RegisterWindow<frmConversionLookup>(QStringLiteral("frmConversionLookup"))
        .row(notification::rows::UICTDQRYP(), &frmConversionLookup::callCTODResponse)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmConversionLookup::QueryWaitEnded, topics::UIQURYEND)
        .workspace(menus::mniCTOD, modules::Placement::Single)
        .child(modules::MenuItemCommand(menus::mniCTOD), modules::ChildOpen::ShowWithInvestor)
        .menu(menus::mniCTOD);
}

}  // namespace pelkui_positions

namespace {

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

QString TypeName(int i) {
    return mdlEnum::GetInstrumentTypeName(i);
}

// The digits run from year to day, so two dates compare correctly as plain integers: 5 March 2024
// gives 2024 * 10000 + 3 * 100 + 5 = 20240305, which is less than 20240401.
int32_t Yyyymmdd(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

}  // namespace

// Gives the segment first and the instrument class second, the order in which cmdRefresh_Click
// unpacks them into Product and InstrumentClass. A product name that matches none of the three
// types, an empty one included, falls through to 5 and 8.
std::pair<int32_t, int32_t> frmConversionLookup::ProductNumbers(const QString& product) {
    if (product == TypeName(0)) {
        return {2, 0};
    }
    if (product == TypeName(5)) {
        return {1, 8};
    }
    if (product == TypeName(6)) {
        return {0, 8};
    }
    return {5, 8};
}

// Cuts the eight digits of a yyyymmdd number into month, day and year: 20240305 becomes
// "03/05/2024". The positions are fixed, so the date must have all eight digits; a 0 would come
// out as "//0".
QString frmConversionLookup::TradeDateText(int32_t date) {
    const QString t = QString::number(date);
    return t.mid(4, 2) + QLatin1Char('/') + t.mid(6, 2) + QLatin1Char('/') + t.left(4);
}

// Picks the symbol list for an exchange and instrument type. The result is empty when no list
// belongs to the pair, and SymbolChanged then loads nothing.
QString frmConversionLookup::SymbolListName(const QString& exchange, const QString& type) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const bool equity = type == QLatin1String("EQUITY");
    // A market without a configured display name must not match an empty exchange box, so an empty
    // name never counts as equal.
    const auto is = [&](const QString& name) { return !name.isEmpty() && exchange == name; };
    if (is(n.BseEquity) && equity) {
        return QStringLiteral("BSEEQUITY");
    }
    if (is(n.RixFirst) && equity) {
        return QStringLiteral("BwEQUITY");
    }
    if (is(n.RixSecond) && equity) {
        return QStringLiteral("RixEQUITY");
    }
    // The three NSE markets share their lists, so the type alone decides here: "FUTIDX" gives
    // NSEFUTURE and "OPTSTK" gives NSEOPTIONS, whichever of the three is chosen.
    if (is(n.NseEquity) || is(n.NseFo) || is(n.NseCurrency)) {
        if (equity) {
            return QStringLiteral("NSEEQUITY");
        }
        for (const char* f : {"FUTSTK", "FUTIDX", "FUTCUR", "FUTIRD"}) {
            if (type == QLatin1String(f)) {
                return QStringLiteral("NSEFUTURE");
            }
        }
        if (type == QLatin1String("OPTSTK") || type == QLatin1String("OPTIDX")) {
            return QStringLiteral("NSEOPTIONS");
        }
    }
    if (is(n.Mcx) && type == QLatin1String("FUTCUR")) {
        return QStringLiteral("MCXFUTURE");
    }
    if (is(n.Ncd) && type == QLatin1String("FUTCOM")) {
        return QStringLiteral("NCDCOMM");
    }
    if (is(n.Mcd) && type == QLatin1String("FUTCOM")) {
        return QStringLiteral("MCDCOMM");
    }
    return {};
}

frmConversionLookup::frmConversionLookup() : forms::VbForm(QStringLiteral("frmConversionLookup")) {
    setCaption(QStringLiteral("Converted To Delivery/CarryForward Query"));
    setMdiChild(true);
    setKeyPreview(true);
    setHideOnClose(true);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QGridLayout(frame);
    row->setContentsMargins(4, 2, 4, 2);
    row->setHorizontalSpacing(6);
    row->setVerticalSpacing(1);
    // Places a heading in the top grid row, above the input box of the same column, and returns it
    // so that the investor name heading can be kept for setNameLabels.
    const auto label = [&](const char* name, const char* text, int col, bool bold = false) {
        auto* l = new QLabel(QString::fromLatin1(text), frame);
        l->setObjectName(QString::fromLatin1(name));
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        row->addWidget(l, 0, col);
        return l;
    };
    label("lblExchange", "Exchange", 0);
    label("lblProduct", "Product", 1);
    label("lblSymbol", "Symbol", 2);
    label("lblInvestorID", "InvestorID", 3);
    lblInvestName_ = label("lblInvestName", "Investor Name", 4);
    label("lblStartDate", "Start Date", 5, true);
    label("lblEndDate", "End Date", 6, true);
    cmbexcode = new forms::VbComboBox(frame);
    cmbexcode->setObjectName(QStringLiteral("cmbexcode"));
    cmbexcode->setDropDownList(true);
    cmbexcode->setFixedWidth(70);
    cmbProduct = new forms::VbComboBox(frame);
    cmbProduct->setObjectName(QStringLiteral("cmbProduct"));
    cmbProduct->setDropDownList(true);
    cmbProduct->setFixedWidth(80);
    edtSymbol = new QLineEdit(frame);
    edtSymbol->setObjectName(QStringLiteral("edtSymbol"));
    edtSymbol->setMinimumWidth(110);
    books::InvestorIdBoxOptions options;
    options.kind = books::InvestorIdBoxOptions::Kind::Filtered;
    options.sortedList = true;
    options.listOverlapTwips = 50;
    options.nameCaption = QStringLiteral("Investor Name");
    cmbInvestorID = new books::InvestorIdBox(this, options);
    cmbInvestorID->setObjectName(QStringLiteral("cmbInvestorID"));
    cmbInvestorID->list().setObjectName(QStringLiteral("lstInvID"));
    cmbInvestorID->setFixedWidth(100);
    lbltxtInvName_ = new QLabel(frame);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    lbltxtInvName_->setMinimumWidth(90);
    cmbInvestorID->setNameLabels(lblInvestName_, lbltxtInvName_);
    dtpicStartDate = forms::NewDatePicker(frame, "dtpicStartDate");
    dtpicEndDate = forms::NewDatePicker(frame, "dtpicEndDate");
    cmdRefresh = new QPushButton(QStringLiteral("Refresh"), frame);
    cmdRefresh->setObjectName(QStringLiteral("cmdrefresh"));
    cmdprint = new QPushButton(frame);
    cmdprint->setObjectName(QStringLiteral("cmdprint"));
    cmdprint->setIcon(cmdprint->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdprint->setToolTip(QStringLiteral("Print"));
    cmdprint->setEnabled(false);
    // In a dialog, Enter in a text box presses an auto-default button. Here Enter in the symbol
    // box moves the focus on, so neither button may take the key.
    for (QPushButton* b : {cmdRefresh, cmdprint}) {
        b->setAutoDefault(false);
    }
    row->addWidget(cmbexcode, 1, 0);
    row->addWidget(cmbProduct, 1, 1);
    row->addWidget(edtSymbol, 1, 2);
    cmbInvestorID->setParent(frame);
    row->addWidget(cmbInvestorID, 1, 3);
    row->addWidget(lbltxtInvName_, 1, 4);
    row->addWidget(dtpicStartDate, 1, 5);
    row->addWidget(dtpicEndDate, 1, 6);
    row->addWidget(cmdRefresh, 1, 7);
    row->addWidget(cmdprint, 1, 8);
    row->setColumnStretch(9, 1);
    cmbInvestorID->setFocusTarget(cmdRefresh);

    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdConversionLookup"));
    grid_->setSpareWidthShared(true);
    lstDisp_ = new widgets::LookAheadList(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    lstDisp_->setColumns(2, 0, 0);
    lstDisp_->hide();
    PrepareMemoryData();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
    // The window's size sets the grid's height: a grid's own row-count hint would hold the
    // window taller than its scaled size on a small screen.
    grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(grid_, 1);

    // This handler has to be attached before the exchanges are loaded at the end of the
    // constructor, because choosing the first exchange is what fills the products. The symbol is
    // cleared since it belongs to the exchange it was picked for.
    cmbexcode->onClick([this] {
        mdlGenericCodes::AddProduct(*cmbProduct, *cmbexcode);
        if (cmbProduct->ListCount() > 0 && cmbProduct->ListIndex() < 0) {
            cmbProduct->setListIndex(0);
        }
        edtSymbol->clear();
    });
    cmbProduct->onClick([this] { edtSymbol->clear(); });
    connect(edtSymbol, &QLineEdit::textChanged, this,
            [this](const QString& t) { SymbolChanged(t); });
    edtSymbol->installEventFilter(this);
    // A single click marks a symbol as chosen but leaves the list open; a double click or Enter
    // copies it into the box through TakeSymbol. The double click goes on to the investor box,
    // Enter straight to Refresh.
    lstDisp_->events.Click = [this] { SymSelect = true; };
    lstDisp_->events.DblClick = [this] {
        TakeSymbol(cmbInvestorID->isEnabled() ? cmbInvestorID : nullptr);
    };
    lstDisp_->events.KeyPress = [this](int16_t& key) {
        if (key == 13) {
            TakeSymbol(cmdRefresh->isEnabled() ? cmdRefresh : nullptr);
        }
    };
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdprint, &QPushButton::clicked, this,
            [this] { mdlMain::ShowGridPrintPreview(*grid_); });
    // The double-click event carries no coordinates, so the last mouse-up position is kept and
    // turned into a row and column when the double click arrives.
    grid_->events.OnMouseUp = [this](int, int, int x, int y) { pointer_ = QPoint(x, y); };
    grid_->events.OnDblClick = [this] {
        ShowRejectReason(grid_->rowAt(pointer_), grid_->columnAt(pointer_));
    };
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            Escape();
        }
    };
    // A disabled investor box means an investor login, so the printed heading then takes the
    // session's own ID instead of the text of the box.
    grid_->events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
        const QString investor = cmbInvestorID->isEnabled() ? cmbInvestorID->text().trimmed()
                                                            : session::Session().OwnInvestorId;
        mdlMain::SetPrintProperties(area, kind, QStringLiteral("CONVERTED TO DELIVERY QUERY"),
                                    QStringLiteral("Investor ID :") + investor,
                                    mdlMain::PrintDateTimeLine());
    };
    // Single shot, and restarted by each query that is sent. When it fires with Refresh still
    // disabled the query is released; when the query has already ended, Refresh is enabled and
    // nothing happens.
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (!cmdRefresh->isEnabled()) {
            notification::ReleaseQueryKind(notification::kConversionQuery);
        }
    });
    // Form_Initialize: the reply and the end of the query, once for the program.
    notification::MainSubscriptions::SubscribeAll(mdlMainGenericCode::ClientHandle(),
                                                  modules::RowTopics<frmConversionLookup>());
    // load_component: the exchanges, the first chosen (which fills the products).
    mdlGenericCodes::AddExch(*cmbexcode);
    // An investor may query only their own account. The box is filled and disabled, and the other
    // methods read that disabled state to know that they must not change, clear or focus it.
    if (session::Session().InvestorLogin) {
        cmbInvestorID->setText(session::Session().OwnInvestorId);
        cmbInvestorID->setEnabled(false);
    }
    resize(860, 233);
}

// Builds the table fields and the grid columns from one list, so each column finds its field by
// the same name. The table is closed while its fields are replaced and opened again at the end.
void frmConversionLookup::PrepareMemoryData() {
    struct Column {
        const char* name;
        int width;
        bool visible;
    };
    // Series and ScripGroup carry the same text under two headings; the edition decides which
    // heading is shown, if either. Both fields exist in every edition, so PopulateResponseData can
    // fill them without asking.
    const int e = session::CurrentEdition();
    const Column columns[] = {{"Symbol", 90, true},
                              {"Series", 45, e == Edition::Tolmo || e == Edition::Quillon},
                              {"ScripGroup", 45, e == Edition::Ulvan},
                              {"B/S", 45, true},
                              {"Status", 105, true},
                              {"SettlementNO", 95, true},
                              {"ConvertQty", 70, true},
                              {"RejectCode", 70, true},
                              {"TradeDate", 75, true},
                              {"Time", 65, true},
                              {"Value", 30, false},
                              {"Triggered By", 90, true}};
    grid::MemTable& t = grid_->table();
    t.close();
    grid_->clearColumns();
    t.clearFields();
    for (const Column& c : columns) {
        // Numbers and dates are stored as text too, so ConvertQty, SettlementNO and RejectCode
        // need their right alignment set explicitly below.
        t.addField(QString::fromLatin1(c.name), FieldKind::Text, 50);
        grid::GridColumn column;
        column.name = column.caption = column.fieldName = QString::fromLatin1(c.name);
        column.width = c.width;
        column.visible = c.visible;
        column.disableCustomizing = true;
        const bool number = QByteArray(c.name) == "ConvertQty" ||
                            QByteArray(c.name) == "SettlementNO" ||
                            QByteArray(c.name) == "RejectCode";
        column.alignment = (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        grid_->addColumn(column);
    }
    // The hidden Value column is the key. Each row gets a random number below 1000, a dot and the
    // record count, such as "417.3"; the same draw at a count of 4 gives "417.4", so the keys stay
    // apart.
    t.setKeyField(QStringLiteral("Value"));
    grid_->setColumnsFont(style::ThemeFonts::gridFont());
    grid::GridAppearance look = grid_->appearance();
    // The row height follows the theme font plus 6 pixels of room: a font 15 pixels high gives
    // rows of 21.
    look.rowHeight = QFontMetrics(style::ThemeFonts::gridFont()).height() + 6;
    grid_->setAppearance(look);
    t.open();
}

// Puts the window in its starting state: both dates today, and the investor box filled from the
// order entry defaults unless it is locked to the investor who is logged in.
void frmConversionLookup::Load() {
    err::Guard(QStringLiteral("frmConversionLookup.Form_Load"), [this] {
        // At 15 twips to the pixel, 2650 / 15 rounds to 177 and 5500 / 15 to 367. The position is
        // set before the form is scaled to the screen.
        move(177, 367);  // top 5500, left 2650 twips
        forms::ScaleFormToScreen(*this);
        cmdprint->setEnabled(grid_->table().recordCount() > 0);
        dtpicStartDate->setDate(QDate::currentDate());
        dtpicEndDate->setDate(QDate::currentDate());
        if (cmbInvestorID->isEnabled()) {
            // The retained account is put back when either setting is exactly 1; with other values
            // the box starts empty. cmdRefresh_Click is what stores that account.
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            cmbInvestorID->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                       ? mdlMain::OrderEntryContext().RetainedAccount
                                       : QString());
            cmbInvestorID->list().hide();
        }
    });
}

void frmConversionLookup::Activate() {
    err::Guard(QStringLiteral("frmConversionLookup.Form_Activate"), [this] {
        if (session::IsEdition(Edition::Mbrtl)) {
            setCaption(QStringLiteral("Converted To Delivery"));
            grid_->setColumnVisible(grid_->columnByField(QStringLiteral("Series")), false);
        }
        cmbInvestorID->ApplyUserType();
    });
}

// Checks a symbol that is not blank against the chosen exchange and product. On failure it has
// already told the user and set ValidationFailed, so the caller just stops.
bool frmConversionLookup::CheckValidation() {
    const QString p = cmbProduct->Text();
    const QString x = cmbexcode->Text();
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const QString text = edtSymbol->text().trimmed();
    // Shared ending for a symbol that is wrong as a whole: the box is emptied and focused for a
    // new entry. It returns false so that a check can end with it in one statement.
    const auto invalid = [this] {
        prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
        ValidationFailed = true;
        edtSymbol->setFocus();
        edtSymbol->clear();
        return false;
    };
    // The suffix rules hold for every equity market but the Rix ones, whose symbols carry no
    // series in brackets.
    const bool rix =
        (!n.RixFirst.isEmpty() && x == n.RixFirst) || (!n.RixSecond.isEmpty() && x == n.RixSecond);
    if (p == TypeName(0) && !rix) {
        if (mdlMain::HasSeriesSuffix(text)) {
            if (!mdlMain::IsValidSeriesSuffix(text)) {
                return invalid();
            }
        } else {
            // A missing suffix is treated more mildly than a wrong one: the typed text stays in
            // the box, so the user can add the brackets to it.
            prompt::MsgBox(
                session::IsEdition(Edition::Ulvan)
                    ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed "
                                     "within ( )")
                    : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                prompt::vbInformation, QStringLiteral("Symbol field Validation"));
            ValidationFailed = true;
            return false;
        }
    }
    if (!mdlGenericCodes::CheckSymbolValidation(text, *cmbexcode, *cmbProduct)) {
        return invalid();
    }
    return true;
}

// Checks the input, sends the query and puts the window into its waiting state. The checks that
// can stop it all come before the query is marked pending, so an early return leaves Refresh and
// the close button usable.
void frmConversionLookup::cmdRefresh_Click() {
    err::Guard(QStringLiteral("frmConversionLookup.cmdRefresh_Click"), [this] {
        ValidationFailed = false;
        const QString investor = cmbInvestorID->text();
        if (investor.trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            if (cmbInvestorID->isEnabled()) {
                cmbInvestorID->setFocus();
            }
            return;
        }
        // The table is reopened before the symbol and date checks, so this happens even when one
        // of those checks then stops the query.
        grid_->table().close();
        grid_->table().open();
        const auto [segment, kind] = ProductNumbers(cmbProduct->Text());
        rec::ConversionQueryRec q{};
        q.Product = segment;
        q.InstrumentClass = kind;
        q.Exchange =
            mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(cmbexcode->Text())).toInt();
        q.TransactDate = 0;
        // A blank symbol skips the symbol checks and is sent as an empty text; the investor ID is
        // the one box that must be filled.
        QString symbol;
        if (!edtSymbol->text().trimmed().isEmpty()) {
            if (!CheckValidation()) {
                return;
            }
            symbol = edtSymbol->text();
        }
        q.StartDate = Yyyymmdd(dtpicStartDate->date());
        q.EndDate = Yyyymmdd(dtpicEndDate->date());
        // Equal dates pass, which makes a one-day query possible.
        if (q.StartDate > q.EndDate) {
            prompt::MsgBox(QStringLiteral("Start Date Greater than End Date"), prompt::vbOKOnly);
            return;
        }
        // The record holds bare pointers into these three strings, so they must stay alive until
        // SendRecord has returned. Passing temporaries to the record would leave it pointing at
        // freed text.
        const platform::Bstr stamp = positions::WideText(QStringLiteral("0"));
        const platform::Bstr sym = positions::WideText(symbol);
        const platform::Bstr id = positions::WideText(investor);
        q.ResumeTime = stamp.get();
        q.Symbol = sym.get();
        q.InvestorId = id.get();
        // The pending mark and the disabled buttons are set before the send, so the window is
        // already waiting when the first notification can arrive.
        notification::MarkQueryPending(notification::kConversionQuery);
        cmdRefresh->setEnabled(false);
        setCloseButtonEnabled(false);
        const int32_t sent = positions::SendRecord("CTODQRYQ", &q, sizeof q);
        if (positions::NobodyAnswers(sent)) {
            // Nothing will end this query: the window is given back at once.
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  Conversion Query Not Sent - the query service is not "
                               "available"),
                4);
            notification::QueryEnd(notification::kConversionQuery);
        } else {
            // The setting is in seconds and the timer takes milliseconds: 30 becomes 30000.
            timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
        }
        // Chooses the account that Load offers next time. An account code of 1 keeps the investor
        // just queried; otherwise any nonzero setting keeps the office ID, for example account
        // code 0 with office setting 1; with both at 0 nothing is kept.
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        mdlMain::OrderEntryContext().RetainedAccount =
            d.RetainAccountCode == 1                            ? investor.trimmed()
            : d.RetainAccountCode != 0 || d.RetainOfficeId != 0 ? d.OfficeId.trimmed()
                                                                : QString();
    });
}

void frmConversionLookup::callCTODResponse(const notification::items::UICTDQRYP& item) {
    err::Guard(QStringLiteral("frmConversionLookup.callCTODResponse"),
               [&] { PopulateResponseData(item); });
}

// Appends one answer row to the table. It is called once per row, so nothing from earlier rows may
// be cleared here.
void frmConversionLookup::PopulateResponseData(const notification::items::UICTDQRYP& item) {
    using R = rec::ConversionQueryRowRec;
    const R& r = item.raw;
    Log(QString::number(r.SettlementNo) + QStringLiteral(" st_ConversionLookup.st_SettlementNO"));
    Log(item.text(&R::SenderUser) + QStringLiteral(" st_ConversionLookup.st_SenderUser"));
    grid::MemTable& t = grid_->table();
    // BeforeUnLoad leaves the table closed, so a row that arrives after the window was hidden has
    // to open it again before appending.
    if (!t.isOpen()) {
        t.open();
    }
    t.append();
    const QString series = item.text(&R::Text36);
    t.setFieldByName(QStringLiteral("Symbol"), item.text(&R::Text32));
    t.setFieldByName(QStringLiteral("Status"), mdlEnum::GetConversionStatusName(r.Int8));
    t.setFieldByName(QStringLiteral("Series"), series);
    t.setFieldByName(QStringLiteral("ScripGroup"), series);
    t.setFieldByName(QStringLiteral("SettlementNO"), QString::number(r.SettlementNo));
    t.setFieldByName(QStringLiteral("B/S"), mdlEnum::GetBuySellName(r.Int28));
    t.setFieldByName(QStringLiteral("ConvertQty"), QString::number(r.Int4));
    t.setFieldByName(QStringLiteral("RejectCode"), QString::number(r.Int24));
    t.setFieldByName(QStringLiteral("TradeDate"), TradeDateText(r.Int16));
    t.setFieldByName(QStringLiteral("Time"), modStrings::DispTime(item.text(&R::Text40)));
    // The key only has to be unique: a random number, as drawn, could repeat within one answer
    // and lose the row, so the row's place is added to it.
    t.setFieldByName(QStringLiteral("Value"),
                     QString::number(QRandomGenerator::global()->bounded(1000)) + QLatin1Char('.') +
                         QString::number(t.recordCount()));
    t.setFieldByName(QStringLiteral("Triggered By"), item.text(&R::SenderUser));
    t.post();
    if (t.recordCount() > 0) {
        cmdprint->setEnabled(true);
    }
}

// Explains a reject code on a double click, but only on a real row and in the RejectCode column;
// elsewhere the click does nothing.
void frmConversionLookup::ShowRejectReason(int tableRow, int column) {
    err::Guard(QStringLiteral("frmConversionLookup.grdConversionLookup_OnDblClick"), [&] {
        grid::MemTable& t = grid_->table();
        if (tableRow < 0 || column < 0 || t.recordCount() == 0 ||
            grid_->column(column).fieldName != QLatin1String("RejectCode")) {
            return;
        }
        // Fields are read from the current record, so the clicked row must be made current first.
        t.setRecNo(tableRow);
        // The code is stored as text and is turned back into a number: "12" gives 12, and text
        // that is not a number gives 0.
        const int code = static_cast<int>(
            std::lround(t.fieldByName(QStringLiteral("RejectCode")).toString().toDouble()));
        positions::ShowRejectReason(code);
    });
}

// Resets the boxes for the next showing, which is needed because the same window object is hidden
// and shown again. A locked investor box keeps its ID.
void frmConversionLookup::BeforeUnLoad() {
    grid_->table().close();
    edtSymbol->clear();
    if (cmbInvestorID->isEnabled()) {
        cmbInvestorID->clear();
    }
    // Choosing the first exchange runs its click handler, which refills the products, so the first
    // product is chosen after it.
    if (cmbexcode->ListCount() > 0) {
        cmbexcode->setListIndex(0);
    }
    if (cmbProduct->ListCount() > 0) {
        cmbProduct->setListIndex(0);
    }
    dtpicStartDate->setDate(QDate::currentDate());
    dtpicEndDate->setDate(QDate::currentDate());
}

// Resets and hides the window, for the Escape key both in the grid and in the form. It does
// nothing while a query runs, since Refresh is then disabled.
void frmConversionLookup::Escape() {
    if (!cmdRefresh->isEnabled()) {
        return;
    }
    if (lstDisp_->isVisible()) {
        const int item = lstDisp_->SelectedItem();
        if (item > 0) {
            edtSymbol->setText(lstDisp_->ItemText(item).trimmed());
        }
        lstDisp_->hide();
    }
    BeforeUnLoad();
    Hide();
}

void frmConversionLookup::KeyPress(int16_t& keyAscii) {
    // The first Escape closes just an open list. The key is set to 0 so that it goes no further,
    // and a second Escape is needed to hide the window.
    if (keyAscii == 27 && widgets::LookAheadList::DismissOpen(*this)) {
        keyAscii = 0;
        return;
    }
    if (keyAscii == 27) {
        Escape();
    }
}

// At program exit the close goes through. Otherwise it is cancelled and the window is hidden,
// which keeps the object and its subscriptions alive for the next use.
void frmConversionLookup::QueryUnload(bool& cancel, forms::UnloadMode) {
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    cancel = true;
    if (!cmdRefresh->isEnabled()) {
        return;  // a query runs: the window stays
    }
    BeforeUnLoad();
    Hide();
}

// Runs on every change of the symbol text, whether typed or set by code. One character loads the
// list for the exchange and product; from the second on the loaded list is only narrowed: "R"
// loads, "RE" narrows.
void frmConversionLookup::SymbolChanged(const QString& text) {
    err::Guard(QStringLiteral("frmConversionLookup.edtSymbol_Change"), [&] {
        const int n = static_cast<int>(text.trimmed().size());
        if (n == 1) {
            const QString list = SymbolListName(cmbexcode->Text(), cmbProduct->Text());
            if (!list.isEmpty()) {
                mdlGenericCodes::AddToSymbol(list, *edtSymbol, *lstDisp_, *cmbProduct,
                                             static_cast<int16_t>(n));
            }
        } else if (n >= 2) {
            mdlGenericCodes::RollInTheList(text, *lstDisp_);
        }
        // The list opens at the first character. With more characters it is only placed again if
        // still visible, so a list the user has closed does not reopen while typing goes on.
        if (text.isEmpty() || lstDisp_->ListCount() == 0) {
            lstDisp_->hide();
        } else if (n >= 1 && lstDisp_->isVisible()) {
            lstDisp_->ShowBelow(edtSymbol);
        } else if (n == 1) {
            lstDisp_->ShowBelow(edtSymbol);
        }
    });
}

// Prepares the box when it gets the focus. Futures and options symbols start with their type, so
// the type and a dash are written ahead; text that already starts with the type keeps its content,
// with the cursor at the end.
void frmConversionLookup::SymbolFocusIn() {
    const QString type = cmbProduct->Text();
    if (edtSymbol->text().left(6) == type && !type.isEmpty()) {
        edtSymbol->end(false);
    } else if (type.startsWith(QLatin1String("FUT")) || type.startsWith(QLatin1String("OPT"))) {
        // The two steps are both needed. Setting "F" alone makes SymbolChanged load the list,
        // which it does only at one character; setting "FUTSTK-" then narrows that list. The full
        // prefix alone would skip the loading.
        edtSymbol->setText(type.left(1));
        edtSymbol->setText(type + QLatin1Char('-'));
        edtSymbol->end(false);
    } else {
        edtSymbol->selectAll();
    }
}

// Copies the selected list entry into the box, closes the list and moves the focus on. Without a
// selection the typed text stays; a null next leaves the focus where it is.
void frmConversionLookup::TakeSymbol(QWidget* next) {
    const int item = lstDisp_->SelectedItem();
    if (item > 0) {
        edtSymbol->setText(lstDisp_->ItemText(item).trimmed());
    }
    // Setting the text runs SymbolChanged, which places a visible list again, so the list is
    // hidden after the text is set and not before.
    lstDisp_->hide();
    SymSelect = true;
    if (next != nullptr) {
        next->setFocus();
    }
}

// Handles focus and keys of the symbol box before the box itself sees them. Returning true
// swallows the key; returning false lets the box process it as usual.
bool frmConversionLookup::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edtSymbol) {
        return forms::VbForm::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        SymbolFocusIn();
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        const QString t = edtSymbol->text().trimmed();
        // An empty box, or one with nothing but the type, holds no chosen symbol. The mark is left
        // alone while the list is visible, because the focus may just have moved into the list.
        if (!lstDisp_->isVisible() && (t.isEmpty() || t == cmbProduct->Text().trimmed())) {
            SymSelect = false;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Down) {
        SymSelect = false;
        if (lstDisp_->isVisible()) {
            lstDisp_->setFocus();
        }
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // With the investor box locked and a query running neither target can take the focus, so
        // next is null and the focus stays.
        QWidget* next = cmbInvestorID->isEnabled() ? static_cast<QWidget*>(cmbInvestorID)
                        : cmdRefresh->isEnabled()  ? cmdRefresh
                                                   : nullptr;
        if (lstDisp_->isVisible()) {
            TakeSymbol(next);
        } else {
            SymSelect = true;
            if (next != nullptr) {
                next->setFocus();
            }
        }
        return true;
    }
    // The instrument-type prefix can be extended but not erased or overtyped.
    const QString type = cmbProduct->Text().trimmed();
    // The protection applies only while the text is exactly the type. From "FUTSTK-" Backspace can
    // still remove the dash; at "FUTSTK" the next Backspace is swallowed.
    if (!type.isEmpty() && edtSymbol->text().trimmed() == type) {
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Space) {
            edtSymbol->end(false);
            return true;
        }
        if (key->text() == QLatin1String(".")) {
            edtSymbol->setText(type);
            edtSymbol->end(false);
            return true;
        }
        // Typing over a selection would replace the prefix, so the selection is dropped by moving
        // the cursor to the end and the key is swallowed. Keys without text, such as the arrows,
        // pass.
        if (edtSymbol->selectedText().size() > 1 && !key->text().isEmpty()) {
            edtSymbol->end(false);
            return true;
        }
    }
    const QString text = key->text();
    // Single lower-case letters are inserted as capitals in place of the typed key. Pasted text
    // does not come through here and keeps its case.
    if (text.size() == 1 && text.at(0).isLower()) {
        edtSymbol->insert(text.toUpper());
        return true;
    }
    return false;
}

// Endings of other kinds of query arrive here as well, so the kind is compared first; otherwise
// another window's query could re-enable Refresh while this one is still waiting.
void frmConversionLookup::QueryWaitEnded(notification::QueryEnding& end) {
    if (end.kind == notification::kConversionQuery) {
        modules::GiveBackButtons(*this, *cmdRefresh);
    }
}
