/*
 * Lets the user pick an exchange, product, symbol and report type, sends one INSINFREQ request for
 * them, and shows the reply in read-only boxes and a grid of period statistics. The constructor
 * builds and wires the widgets; Load then subscribes to the answer topic, fills the combos and
 * lays out the frames. Typing a symbol drives a look-ahead list, whose chosen row supplies the
 * symbol and a board text kept in a hidden label. A refresh validates, lays out, builds the record
 * and sends it, in that order, with the Refresh button disabled while the answer is awaited.
 * requestNo_ ties each timeout to its request, and exchangesSerial_ ties the exchange combo to the
 * logon it was filled for.
 */
#include "instruments/frmSecurityInfo.h"

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include "instruments/DetailsPicker.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/FlexGrid.h"
#include "widgets/mHandlers.h"
#include "widgets/style/Glyphs.h"

using session::Edition;

namespace rec = pelk::records;

namespace {

constexpr const char* kForm = "frmSecurityInfo";

}  // namespace

namespace pelkui_instruments {

// Binds two notification rows to member handlers: the end of a query goes to QueryWaitEnded, the
// answer to CallResponse. Load subscribes through RowTopics for this window type, so a handler for
// a new topic has its row added here.
void RegisterFrmSecurityInfo() {
    modules::RegisterWindow<frmSecurityInfo>(QString::fromLatin1(kForm))
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmSecurityInfo::QueryWaitEnded)
        .row(notification::rows::UIINSINFREP(), &frmSecurityInfo::CallResponse)
        .workspace(QString(), modules::Placement::Single)
        .workspaceShow(menus::mniInstru)
        .segmentItem(modules::Segment::Equity, menus::mniInstru)
        .segmentItem(modules::Segment::Equity, menus::mniInstrument);
}

}  // namespace pelkui_instruments

namespace {

const refdata::DisplayNameSet& Names() {
    return refdata::MarketDisplayNames();
}

// Builds the place name handed to err::Guard: "edtSymbol_Change" gives
// "frmSecurityInfo.edtSymbol_Change".
QString Label(const char* name) {
    return QStringLiteral("frmSecurityInfo.") + QLatin1String(name);
}

// A number of the answer in 1/10000 (or 1/100) as the shortest plain decimal text.
QString Divided(double value, double by) {
    // The division is done in double, so the fraction survives: 1052500 by 10000 gives 105.25.
    return modules::NumberText(value / by);
}

QString DateText(int32_t yyyymmdd) {
    // A zero date means no date and leaves the box empty.
    return yyyymmdd == 0 ? QString() : modStrings::DispDate(yyyymmdd);
}

// The information boxes: caption, name, row and column of the frame's grid.
struct BoxSpec {
    const char* caption;
    // Starts with a three-letter prefix that the constructor cuts off to name the caption: edtTick
    // gives lblTick.
    const char* name;
    // The column counts pairs of grid columns: the caption goes to col * 2 and its box to the next
    // one, so col 2 means grid columns 4 and 5.
    int row, col;
};
// ShowAnswer and Activate find the boxes by these names through Box, so a name changed here must
// change there too. Rows 8 and 9 hold one wide box each; the constructor adds two more remarks
// boxes in rows 10 and 11.
constexpr BoxSpec kBoxes[] = {
    {"Security Name", "edtSecurityName", 0, 0},
    {"Series", "edtSeries", 0, 2},
    {"ISIN Code", "edtISIN", 1, 0},
    {" Scrip Code", "edtToken", 1, 1},
    {"FaceValue", "edtFaceVal", 1, 2},
    {"Tick", "edtTick", 2, 0},
    {"Lot", "edtLot", 2, 1},
    {"Issued Price", "edtIssuedPrice", 2, 2},
    {"Price Filter Hi", "edtPrihi", 3, 0},
    {"Price Filter Lo", "edtPriLo", 3, 1},
    {"Symbol Status", "edtSymbStatus", 3, 2},
    {"BC Start Date", "edtBCStDt", 4, 0},
    {"BC End Date", "edtBCEndDT", 4, 1},
    {"Ex Date", "edtExdate", 4, 2},
    {"ND Start Date", "edtNDStDt", 5, 0},
    {"ND End Date", "edtNDEndDt", 5, 1},
    {"Record Date", "edtRecDt", 5, 2},
    {"Issued Qty", "edtIssuedQty", 6, 0},
    {"Listed Date", "edtListedDate", 6, 1},
    {"Ceiling Qty", "edtCeilingQty", 6, 2},
    {"Foreign Pct", "edtForeginPct", 7, 0},
    {"Foreign Holding", "edtForeignHolding", 7, 1},
    {"Par Value", "edtParValue", 7, 2},
    {"Purpose", "edtPurpose", 8, 0},
    {"System Remarks", "edtRemarks1", 9, 0},
};

// The period columns are wider than the stored 1050 and 1090 twips, which cut "Week To Day" and
// "Month to Day" in our fonts; the grid has room for them.
}  // namespace

// Builds the widgets but leaves the combos empty and the frames unplaced, which is Load's work.
// The event handlers are attached last, when the widgets they use exist, so setting up the widgets
// does not set them off.
frmSecurityInfo::frmSecurityInfo() : forms::VbForm(QString::fromLatin1(kForm)) {
    setCaption(QStringLiteral("Instrument Details"));
    // The form gets a key before the focused control does, which is how KeyPress can act on Escape
    // from a field.
    setKeyPreview(true);
    setMdiChild(true);

    fraInstrument_ = new QGroupBox(this);
    fraInstrument_->setObjectName(QStringLiteral("fraInstrument"));
    const auto combo = [this](const char* name, QWidget* parent) {
        auto* c = new forms::VbComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        // The user can only pick listed entries, so the exact text comparisons in lookAheadKey,
        // BuildRequest and form_pos meet known names.
        c->setDropDownList(true);
        return c;
    };
    const auto label = [](const char* name, const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    cmbExchange_ = combo("cmbExchange", fraInstrument_);
    cmbProduct_ = combo("cmbProduct", fraInstrument_);
    edtSymbol_ = new QLineEdit(fraInstrument_);
    edtSymbol_->setObjectName(QStringLiteral("edtSymbol"));
    // Hidden storage, not a caption: it keeps the board text of the row last taken from the list,
    // which BuildRequest appends to the symbol for the RixSecond market.
    lbltxtBoard_ = label("lbltxtBoard", QStringLiteral("Label6"), fraInstrument_);
    lbltxtBoard_->hide();
    // Serves as a ruler while hidden: edtSymbol_Change limits the list's first column to this
    // label's width.
    Label2_ = label("Label2", QStringLiteral("Label1"), fraInstrument_);
    Label2_->setFixedWidth(forms::Twips::toPx(3000));
    Label2_->hide();
    cmdRefresh_ = new QPushButton(QStringLiteral("Refresh"), fraInstrument_);
    cmdRefresh_->setObjectName(QStringLiteral("cmdrefresh"));
    cmdRefresh_->setAutoDefault(false);
    // Created on the form but moved under fraInstrument_ by addWidget below, because a Qt layout
    // reparents the widgets it takes.
    cmbReportType_ = combo("cmbReportType", this);
    auto* top = new QGridLayout(fraInstrument_);
    top->setContentsMargins(8, 6, 8, 6);
    top->setHorizontalSpacing(8);
    top->addWidget(label("lblExchange", QStringLiteral("Exchange"), fraInstrument_), 0, 0);
    top->addWidget(label("lblProduct", QStringLiteral("Product"), fraInstrument_), 0, 1);
    top->addWidget(label("lblSymbol", QStringLiteral("Symbol"), fraInstrument_), 0, 2);
    top->addWidget(label("Label5", QStringLiteral("Report"), fraInstrument_), 0, 3);
    top->addWidget(cmbExchange_, 1, 0);
    top->addWidget(cmbProduct_, 1, 1);
    top->addWidget(edtSymbol_, 1, 2);
    top->addWidget(cmbReportType_, 1, 3);
    top->addWidget(cmdRefresh_, 1, 4);
    top->setColumnMinimumWidth(0, 100);
    top->setColumnMinimumWidth(2, 200);
    top->setColumnStretch(2, 1);

    fraInstStatus_ = new QGroupBox(this);
    fraInstStatus_->setObjectName(QStringLiteral("fraInstStatus"));
    auto* info = new QGridLayout(fraInstStatus_);
    info->setContentsMargins(8, 6, 8, 6);
    info->setHorizontalSpacing(6);
    info->setVerticalSpacing(4);
    for (const BoxSpec& b : kBoxes) {
        auto* caption = label(b.name, QString::fromLatin1(b.caption), fraInstStatus_);
        // Replaces the box's own name, which the label helper has just given to the caption.
        caption->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(b.name + 3));
        auto* box = new QLineEdit(fraInstStatus_);
        box->setObjectName(QString::fromLatin1(b.name));
        box->setReadOnly(true);
        // A fixed height scales with the window, so that the frame fits the shorter screens.
        box->setFixedHeight(forms::Twips::toPx(285));
        // The name spans two pairs of columns, the purpose and remarks the whole frame.
        const int span = b.row >= 8 ? 5 : b.row == 0 && b.col == 0 ? 3 : 1;
        info->addWidget(caption, b.row, b.col * 2);
        // A span of 3 covers grid columns 1 to 3, so the Series caption follows at column 4; a
        // span of 5 covers columns 1 to 5.
        info->addWidget(box, b.row, b.col * 2 + 1, 1, span);
        // These two captions are kept as members because Activate rewrites the first and shows or
        // hides the second by edition.
        if (QLatin1String(b.name) == QLatin1String("edtSeries")) {
            lblSeries_ = caption;
        } else if (QLatin1String(b.name) == QLatin1String("edtCeilingQty")) {
            lblCeilingQty_ = caption;
        }
    }
    for (const char* more : {"edtRemarks2", "edtRemarks3"}) {
        auto* box = new QLineEdit(fraInstStatus_);
        box->setObjectName(QString::fromLatin1(more));
        box->setReadOnly(true);
        box->setFixedHeight(forms::Twips::toPx(285));
        // The character at index 10 is the digit of the name: edtRemarks2 goes to row 10,
        // edtRemarks3 to row 11.
        info->addWidget(box, more[10] == '2' ? 10 : 11, 1, 1, 5);
    }
    // The box columns 1, 3 and 5 share the spare width; the caption columns stay as wide as their
    // text.
    for (int c = 1; c < 6; c += 2) {
        info->setColumnStretch(c, 1);
    }

    fraInstDetails_ = new QGroupBox(this);
    fraInstDetails_->setObjectName(QStringLiteral("fraInstDetails"));
    grid_ = new grid::FlexGrid(fraInstDetails_);
    grid_->setObjectName(QStringLiteral("grdInstDetails"));
    // With one heading row and one heading column, five statistics by five periods remain.
    // ClearDetails and PopulateGridValues loop over indexes 1 to 5 for that reason.
    grid_->setCols(6);
    grid_->setRows(6);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->verticalHeader()->setDefaultSectionSize(forms::Twips::toPx(270));
    grid_->setScrollBars(0);
    grid_->setFont(style::MapFont(QStringLiteral("MS Sans Serif"), 8));
    auto* stats = new QVBoxLayout(fraInstDetails_);
    stats->setContentsMargins(8, 6, 8, 6);
    stats->addWidget(grid_);

    // A child of the form and not of the picker's frame, since a Qt child is clipped to its parent
    // and the list has to drop over the frames below.
    lstDisp_ = new widgets::LookAheadList(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    lstDisp_->setColumns(2);
    lstDisp_->hide();

    cmbExchange_->onClick(
        [this] { err::Guard(Label("cmbExchange_Click"), [this] { cmbExchange_Click(); }); });
    // textChanged fires for setText and clear from code as well as for typing, so taking a row
    // from the list runs edtSymbol_Change again. The places that take a row therefore hide the
    // list after setting the text; hidden before, it could be shown again.
    connect(edtSymbol_, &QLineEdit::textChanged, this,
            [this] { err::Guard(Label("edtSymbol_Change"), [this] { edtSymbol_Change(); }); });
    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    onGotFocus(edtSymbol_, [this] {
        err::Guard(Label("edtSymbol_GotFocus"), [this] { edtSymbol_GotFocus(); });
    });
    onKeyPress(edtSymbol_, [this](int16_t& key) {
        err::Guard(Label("edtSymbol_KeyPress"), [&] { edtSymbol_KeyPress(key); });
    });
    onKeyDown(edtSymbol_,
              [this](int16_t& key, int16_t) { instruments::SymbolKeyDown(*lstDisp_, key); });
    // Enter walks through the fields: exchange, product, symbol, and from edtSymbol_KeyPress on to
    // Refresh.
    onKeyPress(cmbExchange_, [this](int16_t& key) {
        if (key == 13) {
            cmbProduct_->setFocus();
        }
    });
    onKeyPress(cmbProduct_, [this](int16_t& key) {
        if (key == 13) {
            edtSymbol_->setFocus();
        }
    });
    // Leaving the product with FUTSTK or OPTSTK chosen overwrites the symbol box with that word,
    // and the change runs the look-ahead code on it.
    onLostFocus(cmbProduct_, [this] {
        const QString p = cmbProduct_->Text();
        if (p == QLatin1String("FUTSTK") || p == QLatin1String("OPTSTK")) {
            edtSymbol_->setText(p);
        }
    });
    // Takes the selected row when the focus moves to another control while the list is open. The
    // board flag copies the row's sub-item to the hidden label; the text flag copies the item to
    // the symbol box and closes the list. A hidden list or a selection below 1 changes nothing.
    const auto takeIfShown = [this](bool board, bool text) {
        if (!lstDisp_->isVisible() || lstDisp_->SelectedItem() < 1) {
            return;
        }
        const int item = lstDisp_->SelectedItem();
        if (board) {
            lbltxtBoard_->setText(lstDisp_->SubItemText(item));
        }
        if (text) {
            edtSymbol_->setText(lstDisp_->ItemText(item));
            lstDisp_->hide();
        }
    };
    // A mouse press gives the button the focus before its click is handled, so a row selected but
    // not yet confirmed is in place when BuildRequest reads symbol and board.
    onGotFocus(cmdRefresh_, [takeIfShown] { takeIfShown(true, true); });
    onGotFocus(cmbExchange_, [takeIfShown] { takeIfShown(false, true); });
    onGotFocus(cmbProduct_, [takeIfShown] { takeIfShown(false, true); });
    onGotFocus(cmbReportType_, [takeIfShown] { takeIfShown(true, false); });
    lstDisp_->events.DblClick = [this] { TakeRow(true, false); };
    lstDisp_->events.KeyDown = [this](int16_t& key, int16_t) {
        // Escape takes the row just as a double click does. The form's KeyPress leaves Escape
        // alone while the list has the focus, so the window stays open.
        if (key == 27) {
            TakeRow(true, false);
        }
    };
    lstDisp_->events.KeyPress = [this](int16_t& key) {
        // Enter and Tab pass the second flag, which lets the focus go on to Refresh when the
        // report combo is disabled.
        if (key == 13 || key == 9) {
            TakeRow(true, true);
        }
    };
    // The visibility test keeps a row from being taken twice when TakeRow itself has hidden the
    // list. The focus is not moved here, because it is already on its way to the control the user
    // chose.
    lstDisp_->events.LostFocus = [this] {
        if (lstDisp_->isVisible()) {
            TakeRow(false, false);
        }
    };
}

QLineEdit* frmSecurityInfo::Box(const char* name, const forms::Caller& caller) const {
    // A box the window lacks is a misspelt name: error 438 with its journal line.
    return &forms::Control<QLineEdit>(*this, QString::fromLatin1(name), caller);
}

// ---- load, activation, closing ------------------------------------------------------------

namespace {

// A frame's margins and gaps follow the screen as its boxes do: the window's height is taken
// from the frames' heights, which would otherwise keep their design gaps on a small screen.
void ScaleGaps(QLayout& layout, double h, double v) {
    // Rounds to the nearest pixel: a margin of 8 at a ratio of 0.8 is 6.4 and becomes 6.
    const auto scaled = [](int px, double r) { return static_cast<int>(std::lround(px * r)); };
    const QMargins m = layout.contentsMargins();
    layout.setContentsMargins(scaled(m.left(), h), scaled(m.top(), v), scaled(m.right(), h),
                              scaled(m.bottom(), v));
    // A grid layout has separate gaps across and down, each with its own ratio; the statistics
    // frame has a vertical box layout with a single gap.
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        grid->setHorizontalSpacing(scaled(grid->horizontalSpacing(), h));
        grid->setVerticalSpacing(scaled(grid->verticalSpacing(), v));
    } else {
        layout.setSpacing(scaled(layout.spacing(), v));
    }
}

}  // namespace

// The order matters: size and scaling first, then the combos and the grid, and form_pos last,
// because it reads the report type and measures the frames with their contents in place.
void frmSecurityInfo::Load() {
    // The answer topic, once for the life of the program.
    instruments::SubscribeAnswerOnce(modules::RowTopics<frmSecurityInfo>(),
                                     Label("InitSubscribes"));
    resize(forms::Twips::toPx(10200), forms::Twips::toPx(6600));
    Move(8600, 2400);
    forms::ScaleFormToScreen(*this);
    // ScaleGaps multiplies the values it finds, so a second pass over the same window would scale
    // the gaps twice.
    for (QGroupBox* frame : {fraInstrument_, fraInstStatus_, fraInstDetails_}) {
        ScaleGaps(*frame->layout(), forms::ScaleRatioX(), forms::ScaleRatioY());
    }
    // The top row's least widths follow the screen as its fonts do.
    if (auto* top = qobject_cast<QGridLayout*>(fraInstrument_->layout())) {
        // At 96 dots per inch, 15 twips make a pixel, so 1500 and 3000 twips are the 100 and 200
        // pixels set in the constructor.
        top->setColumnMinimumWidth(0, forms::Twips::toPx(1500 * forms::ScaleRatioX()));
        top->setColumnMinimumWidth(2, forms::Twips::toPx(3000 * forms::ScaleRatioX()));
    }
    PopulateEnums();
    InitStatisticsGrid();
    form_pos();
}

// Refilling the combos also puts the exchange and the report type back to their first choices.
void frmSecurityInfo::Initform() {
    PopulateEnums();
}

void frmSecurityInfo::PopulateEnums() {
    FillExchanges();
    cmbReportType_->Clear();
    for (const char* t : {"Normal", "Price", "All"}) {
        cmbReportType_->AddItem(QString::fromLatin1(t));
    }
    // This edition is held to the Normal report. Disabling the combo also makes TakeRow pass it
    // over and go to Refresh.
    const bool four = session::IsEdition(Edition::Ulvan);
    cmbReportType_->setText(four ? QStringLiteral("Normal") : QStringLiteral("All"));
    cmbReportType_->setEnabled(!four);
}

// The markets of the user logged on now, the first chosen.
void frmSecurityInfo::FillExchanges() {
    // showEvent compares this serial with the session's and refills the combo only after another
    // logon.
    exchangesSerial_ = session::Session().LogonSerial;
    cmbExchange_->Clear();
    const refdata::DisplayNameSet& n = Names();
    const std::pair<const QString*, refdata::Market> markets[] = {
        {&n.NseEquity, refdata::Market::NseEquity},
        {&n.BseEquity, refdata::Market::Bse},
        {&n.RixFirst, refdata::Market::RixFirst},
        {&n.RixSecond, refdata::Market::RixSecond}};
    for (const auto& [name, market] : markets) {
        // Only enabled markets are listed, and two markets with the same display name give one
        // entry.
        if (refdata::Settings().Enabled(market) && cmbExchange_->findText(*name) < 0) {
            cmbExchange_->AddItem(*name);
        }
    }
    // With no market enabled the combo stays empty and nothing is selected.
    if (cmbExchange_->ListCount() > 0) {
        cmbExchange_->setListIndex(0);
    }
}

void frmSecurityInfo::InitStatisticsGrid() {
    const char* columns[] = {"",         "Week To Day", "Month to Day", "Year to Day",
                             "12 Month", "All Time"};
    const char* rows[] = {"", "High Price", "Low Price", "No Of Trades", "Turnover", "Volume"};
    for (int c = 0; c < 6; ++c) {
        grid_->setTextMatrix(0, c, QString::fromLatin1(columns[c]));
        // The set-up widths, or more where a heading needs it in the installed font; the
        // first column holds the row headings.
        int text = grid_->fontMetrics().horizontalAdvance(QString::fromLatin1(columns[c]));
        // The row headings are measured in the pass for column 0 alone; from c = 1 on the
        // condition fails at once and only the column heading counts.
        for (int r = 1; c == 0 && r < 6; ++r) {
            text = std::max(text,
                            grid_->fontMetrics().horizontalAdvance(QString::fromLatin1(rows[r])));
        }
        // Adds 8 pixels of room and converts to twips, the unit of the set-up widths. At 15 twips
        // to a pixel, a 70-pixel heading needs 78 * 15 = 1170 twips and so wins over a set-up
        // width of 1090.
        const int needed = static_cast<int>(forms::Twips::fromPx(text + 8));
        grid_->setColWidth(c, std::max(mHandlers::InstDetailsColumnWidth(c), needed));
    }
    for (int r = 1; r < 6; ++r) {
        grid_->setTextMatrix(r, 0, QString::fromLatin1(rows[r]));
    }
    // The rows follow the screen's height, and the grid holds all six of them whole.
    grid_->verticalHeader()->setDefaultSectionSize(forms::Twips::toPx(270 * forms::ScaleRatioY()));
    // The frame's line is counted at top and bottom; without it the last row would be cut, and the
    // grid has no scroll bar to reach it.
    grid_->setFixedHeight(grid_->verticalHeader()->length() + 2 * grid_->frameWidth());
    // A column dragged narrower than 250 twips returns to its width.
    mHandlers::InstallInstDetailsFit(*grid_);
}

void frmSecurityInfo::showEvent(QShowEvent* event) {
    forms::VbForm::showEvent(event);
    // Hidden and shown in a later session: the markets are the new user's.
    if (exchangesSerial_ != session::Session().LogonSerial) {
        FillExchanges();
    }
    // Placed at 8600 twips from the left, the window would reach past the workspace.
    MoveInsideWorkspace();
}

// Fits the wording to the edition on each activation. In editions other than the two named here,
// the window caption and the Series label keep the text they have, and the ceiling quantity is
// hidden, caption and box together.
void frmSecurityInfo::Activate() {
    const int edition = session::CurrentEdition();
    if (edition == Edition::Mbrtl) {
        setCaption(QStringLiteral("Instrument Statistics"));
        lblSeries_->setText(QStringLiteral("Sector"));
    } else if (edition == Edition::Ulvan) {
        setCaption(QStringLiteral("Instrument Details"));
        lblSeries_->setText(QStringLiteral("ScripGroup"));
    }
    lblCeilingQty_->setVisible(edition == Edition::Ulvan);
    Box("edtCeilingQty")->setVisible(edition == Edition::Ulvan);
}

void frmSecurityInfo::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27 && !lstDisp_->hasFocus()) {
        // A zero marks the key as used, so it does not go on to the focused control.
        keyAscii = 0;
        err::Guard(Label("Form_KeyPress"), [this] {
            ClearDetails();
            Hide();
        });
    }
}

// Closing the window by hand clears and hides it, so its widgets and subscription live on for the
// next showing. The unload goes through only while the program is closing.
void frmSecurityInfo::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    ClearDetails();
    if (!mdlMainGenericCode::State().Closing && !forms::FormRegistry::Quitting()) {
        cancel = true;
        Hide();
    }
}

// Clearing the symbol runs edtSymbol_Change, which hides the list. The boxes are found by type, so
// the remarks boxes outside kBoxes are emptied too, while the grid's headings at index 0 stay.
void frmSecurityInfo::ClearDetails() {
    edtSymbol_->clear();
    for (QLineEdit* box : fraInstStatus_->findChildren<QLineEdit*>()) {
        box->clear();
    }
    for (int r = 1; r < 6; ++r) {
        for (int c = 1; c < 6; ++c) {
            grid_->setTextMatrix(r, c, QString());
        }
    }
}

// ---- the picker ---------------------------------------------------------------------------

void frmSecurityInfo::cmbExchange_Click() {
    cmbProduct_->Clear();
    const QString x = cmbExchange_->Text();
    const refdata::DisplayNameSet& n = Names();
    if (x == n.NseEquity || x == n.BseEquity || x == n.RixFirst || x == n.RixSecond) {
        cmbProduct_->AddItem(mdlEnum::GetInstrumentTypeName(0));
        cmbProduct_->setText(mdlEnum::GetInstrumentTypeName(0));
    }
}

// Turns exchange and product into the key passed to AddToSymbol. Type 0 has a key on each of the
// four markets; types 1 and 2 share one key and types 3 and 4 another, on NseEquity alone. Other
// pairs give an empty key, and edtSymbol_Change then loads nothing.
QString frmSecurityInfo::lookAheadKey() const {
    const QString x = cmbExchange_->Text();
    const QString p = cmbProduct_->Text();
    const refdata::DisplayNameSet& n = Names();
    if (p == mdlEnum::GetInstrumentTypeName(0)) {
        if (x == n.NseEquity) {
            return QStringLiteral("NSEEQUITY");
        }
        if (x == n.BseEquity) {
            return QStringLiteral("BSEEQUITY");
        }
        if (x == n.RixFirst) {
            return QStringLiteral("BWEQUITY");
        }
        if (x == n.RixSecond) {
            return QStringLiteral("RIXEQUITY");
        }
    }
    if (x == n.NseEquity) {
        if (p == mdlEnum::GetInstrumentTypeName(1) || p == mdlEnum::GetInstrumentTypeName(2)) {
            return QStringLiteral("NSEFUTURE");
        }
        if (p == mdlEnum::GetInstrumentTypeName(3) || p == mdlEnum::GetInstrumentTypeName(4)) {
            return QStringLiteral("NSEOPTIONS");
        }
    }
    return {};
}

// The first character loads the list and later ones move within it: at length 1 the key is looked
// up and AddToSymbol runs, from length 2 on RollInTheList runs and the key stays empty.
void frmSecurityInfo::edtSymbol_Change() {
    const QString text = edtSymbol_->text();
    // Blanks at the ends do not count, so "A " still has length 1 and loads the list.
    const auto n = static_cast<int16_t>(vb::Trim(text).size());
    QString key;
    if (n == 1) {
        key = lookAheadKey();
        lstDisp_->show();
    } else if (n > 1) {
        mdlGenericCodes::RollInTheList(text, *lstDisp_);
    }
    if (!key.isEmpty()) {
        mdlGenericCodes::AddToSymbol(key, *edtSymbol_, *lstDisp_, *cmbProduct_, n);
    }
    // From three rows on, the first column is cut back if it is wider than the ruler label or than
    // the list: 260 pixels against a label of 200 becomes 200. With one or two rows the list is
    // only placed.
    if (lstDisp_->ListCount() > 2) {
        placeList();
        if (lstDisp_->columnWidth(0) > Label2_->width() ||
            lstDisp_->columnWidth(0) > lstDisp_->width()) {
            lstDisp_->setColumnWidth(0, Label2_->width());
        }
    } else if (lstDisp_->ListCount() > 0) {
        placeList();
    } else {
        lstDisp_->hide();
    }
    // Rows of the previous symbol may still be in the list, so the count test above could have
    // left it open over an empty box.
    if (text.isEmpty()) {
        lstDisp_->hide();
    }
}

void frmSecurityInfo::placeList() {
    instruments::PlaceList(*lstDisp_, *edtSymbol_, *this, 60,
                           session::IsEdition(Edition::Ulvan) ? 950 : 315);
}

// The common path for a double click, Escape, Enter, Tab and loss of focus in the list. After
// taking the row it moves the focus only if asked: to the report combo when that is enabled,
// otherwise to Refresh, and there only for Enter or Tab.
void frmSecurityInfo::TakeRow(bool moveFocus, bool tab) {
    err::Guard(Label("lstDisp_DblClick"), [&] {
        const int item = lstDisp_->SelectedItem();
        if (item < 1) {
            return;  // nothing selected: nothing taken
        }
        // The board is read before the symbol is set, because setting the symbol runs
        // edtSymbol_Change, which may change the list while item still refers to the old rows.
        lbltxtBoard_->setText(lstDisp_->SubItemText(item));
        edtSymbol_->setText(vb::Trim(lstDisp_->ItemText(item)));
        lstDisp_->hide();
        if (!moveFocus) {
            return;
        }
        if (cmbReportType_->isEnabled()) {
            cmbReportType_->setFocus();
        } else if (tab && cmdRefresh_->isEnabled()) {
            cmdRefresh_->setFocus();
        }
    });
}

void frmSecurityInfo::edtSymbol_GotFocus() {
    instruments::SymbolFocus(*edtSymbol_, cmbProduct_->Text());
}

void frmSecurityInfo::edtSymbol_KeyPress(int16_t& key) {
    // Enter accepts the selected row if the list is open; otherwise the text as typed stands.
    // Other keys go to the shared symbol handler.
    if (key == 13) {
        const int item = lstDisp_->SelectedItem();
        if (lstDisp_->isVisible() && item >= 1) {
            lbltxtBoard_->setText(lstDisp_->SubItemText(item));
            edtSymbol_->setText(vb::Trim(lstDisp_->ItemText(item)));
        }
        if (cmdRefresh_->isEnabled()) {
            cmdRefresh_->setFocus();
        }
        lstDisp_->hide();
        key = 0;
        return;
    }
    instruments::SymbolKeyPress(*edtSymbol_, cmbProduct_->Text(), key);
}

// Leaves its verdict in SymbolInvalid, which cmdrefresh_Click reads right after the call. The flag
// is reset first, so the verdict on an earlier symbol does not carry over.
void frmSecurityInfo::CheckValidation() {
    err::Guard(Label("CheckValidation"), [this] {
        SymbolInvalid = false;
        const bool equity = cmbProduct_->Text() == QLatin1String("EQUITY");
        SymbolInvalid =
            instruments::SymbolRefused(*edtSymbol_, cmbExchange_->Text(), cmbProduct_->Text(),
                                       equity && cmbExchange_->Text() != Names().RixFirst);
    });
}

// ---- the request and the answer -----------------------------------------------------------

rec::InstrumentInfoRequestRec frmSecurityInfo::BuildRequest(std::u16string& symbol) const {
    // Value-initialised, so a field not set below goes out as zero.
    rec::InstrumentInfoRequestRec r{};
    // Instrument type 0 sends its own code, read as a number from text; another product goes out
    // as 5.
    r.Product = cmbProduct_->Text() == mdlEnum::GetInstrumentTypeName(0)
                    ? static_cast<int32_t>(vb::Val(mdlEnum::GetInstrumentTypeCode(0)))
                    : 5;
    // The display name becomes an index, the index a code, and the code the index the record
    // carries.
    r.Exchange = mdlEnum::GetExchangeIndexByCode(
        mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(cmbExchange_->Text())));
    QString text = edtSymbol_->text();
    // The two RIX markets get a board after the trimmed symbol: "ABC " becomes "ABC-NR" on
    // RixFirst and, with "XY" in the hidden label, "ABC-XY" on RixSecond. The other markets send
    // the text as typed.
    if (cmbExchange_->Text() == Names().RixFirst) {
        text = vb::Trim(text) + QStringLiteral("-NR");
    } else if (cmbExchange_->Text() == Names().RixSecond) {
        text = vb::Trim(text) + QLatin1Char('-') + lbltxtBoard_->text();
    }
    symbol = text.toStdU16String();
    // The record points into the caller's string and holds no copy, so that string must stay alive
    // and unchanged until the record has been sent.
    r.Symbol = symbol.data();
    const QString report = cmbReportType_->Text();
    // Normal is 0, and so is a text that is none of the three.
    r.ReportType = report == QLatin1String("Price") ? 1 : report == QLatin1String("All") ? 2 : 0;
    return r;
}

void frmSecurityInfo::cmdrefresh_Click() {
    err::Guard(Label("cmdrefresh_Click"), [this] {
        // BuildRequest reads combos that Load fills, so the window has to be loaded even when the
        // call comes from code.
        ensureLoaded();
        lstDisp_->hide();
        CheckValidation();
        if (SymbolInvalid) {
            // A refused symbol empties the visible, enabled boxes, the symbol box among them;
            // boxes in a hidden frame keep their text. The name prefix is tested because
            // findChildren also returns line edits nested inside other widgets.
            for (QLineEdit* box : findChildren<QLineEdit*>()) {
                if (box->objectName().startsWith(QLatin1String("edt")) && box->isVisible() &&
                    box->isEnabled()) {
                    box->clear();
                }
            }
            return;
        }
        // Lays the window out for the chosen report before the answer arrives, so that ShowAnswer
        // only has to fill it.
        form_pos();
        // Disabled before sending, so that a second click cannot start another request while this
        // one is awaited. armTimeout also reads the disabled state as "still waiting".
        cmdRefresh_->setEnabled(false);
        // Lives to the end of this block, past Send, because r.Symbol points into it.
        std::u16string symbol;
        const rec::InstrumentInfoRequestRec r = BuildRequest(symbol);
        refdata::Settings().WriteLog(2, 1, QStringLiteral("Instrument Details Request Sent......"));
        const int32_t sent =
            mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "INSINFREQ", &r, sizeof r);
        if (sent != 0) {
            // Nobody took the request: nothing is awaited.
            refdata::Settings().WriteLog(
                2, 1, QStringLiteral("Instrument Details Request not sent (%1)").arg(sent));
            cmdRefresh_->setEnabled(true);
            return;
        }
        armTimeout();
    });
}

void frmSecurityInfo::armTimeout() {
    // Each timer keeps the number of its own request. If request 3 is answered, ShowAnswer raises
    // the count to 4, and the timer of 3 does nothing even if request 5 has disabled the button
    // again by then.
    const int request = ++requestNo_;
    // The timer takes milliseconds, so 30 seconds become 30000. With the window as its context
    // object, the call is dropped if the window is destroyed first.
    QTimer::singleShot(mdlMain::QueryTimeoutSeconds() * 1000, this, [this, request] {
        if (request == requestNo_ && !cmdRefresh_->isEnabled()) {
            refdata::Settings().WriteLog(
                2, 1, QStringLiteral("Instrument Details: no answer in time; Refresh enabled"));
            cmdRefresh_->setEnabled(true);
        }
    });
}

// Stacks the frames that the report type calls for under the picker and fits the window's height
// to them. With an empty symbol the present layout stays, unless the window is not loaded or the
// status frame is hidden; then both lower frames are placed, without being shown or hidden.
void frmSecurityInfo::form_pos() {
    using forms::Twips::toPx;
    const QString report = cmbReportType_->Text();
    const bool symbol = !edtSymbol_->text().isEmpty();
    // The frames' heights with the fonts the window will draw with.
    for (QGroupBox* frame : {fraInstrument_, fraInstStatus_, fraInstDetails_}) {
        frame->ensurePolished();
        frame->layout()->activate();
    }
    const int top = fraInstrument_->sizeHint().height();
    fraInstrument_->setGeometry(0, 0, width(), top);
    const int status = fraInstStatus_->sizeHint().height();
    const int details = fraInstDetails_->sizeHint().height();
    const auto place = [this](QGroupBox* frame, int y, int h) {
        frame->setGeometry(0, y, width(), h);
    };
    int height = this->height();
    // With frame heights of 60, 330 and 150 pixels, the status frame starts at 60, the statistics
    // at 390, and the window ends a small margin below 540.
    if (symbol && report == QLatin1String("All")) {
        fraInstStatus_->show();
        fraInstDetails_->show();
        place(fraInstStatus_, top, status);
        place(fraInstDetails_, top + status, details);
        height = top + status + details + toPx(200);
    } else if (symbol && report == QLatin1String("Normal")) {
        fraInstStatus_->show();
        fraInstDetails_->hide();
        place(fraInstStatus_, top, status);
        height = top + status + toPx(250) / 2;
    } else if (symbol && report == QLatin1String("Price")) {
        fraInstStatus_->hide();
        fraInstDetails_->show();
        place(fraInstDetails_, top, details);
        height = top + details + toPx(250) / 2;
    } else if (!isLoaded() || !fraInstStatus_->isVisible()) {
        place(fraInstStatus_, top, status);
        place(fraInstDetails_, top + status, details);
        height = top + status + details + toPx(200);
    }
    // Comes after the branches above because it overrides them: this edition shows no statistics,
    // whatever the report or symbol.
    if (session::IsEdition(Edition::Ulvan)) {
        fraInstDetails_->hide();
        fraInstStatus_->show();
        place(fraInstStatus_, top, status);
        height = top + status + toPx(250) / 2;
    }
    resize(width(), height);
    // A workspace shorter than the frames closes up the gaps between their rows, once.
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    // The height the window needs beyond its own: measured from the container when it sits in a
    // sub-window, otherwise worked out from the caption and frame.
    const int around = subWindow() != nullptr ? container()->height() - this->height()
                                              : forms::CaptionAndFrame(*container()).height();
    if (!tightened_ && !room.isEmpty() && height + around > room.height()) {
        // Set before the call to itself, so form_pos goes only one level deeper. That second pass
        // measures the tightened rows and moves the window, and this pass then has nothing left to
        // do.
        tightened_ = true;
        forms::TightenRows(*this);
        form_pos();
        return;
    }
    MoveInsideWorkspace();
}

void frmSecurityInfo::CallResponse(const notification::InstrumentItem& item) {
    // An answer dropped here leaves requestNo_ as it was, so the pending timer can still enable
    // Refresh.
    if (!isLoaded() || !Visible()) {
        return;  // the answer is shown only while the window is
    }
    ShowAnswer(item.raw, QStringList(item.texts.begin(), item.texts.end()));
}

void frmSecurityInfo::ShowAnswer(const rec::InstrumentInfoReplyRec& r, const QStringList& texts) {
    err::Guard(Label("CallResponse"), [&] {
        const auto set = [this](const char* name, const QString& text) {
            Box(name)->setText(text);
        };
        // QStringList::value gives an empty string for an index past the end, so an answer with
        // fewer texts leaves boxes empty.
        const auto text = [&](int i) { return texts.value(i); };
        set("edtBCEndDT", DateText(r.BookClosureEnd));
        set("edtBCStDt", DateText(r.BookClosureStart));
        set("edtRecDt", DateText(r.RecordDate));
        set("edtExdate", DateText(r.ExDate));
        set("edtFaceVal", Divided(r.FaceValue, 10000));
        set("edtLot", QString::number(r.Lot));
        set("edtNDStDt", DateText(r.NoDeliveryStart));
        set("edtNDEndDt", DateText(r.NoDeliveryEnd));
        set("edtPrihi", Divided(r.FilterHigh, 10000));
        set("edtPriLo", Divided(r.FilterLow, 10000));
        set("edtSecurityName", text(0));
        set("edtISIN", text(3));
        set("edtSeries", session::IsEdition(Edition::Mbrtl)
                             ? mdlGenericCodes::GetSectorDescription(
                                   mdlGenericCodes::GetRixSectorID(edtSymbol_->text()))
                             : text(2));
        set("edtTick", Divided(r.Tick, 10000));
        set("edtToken", QString::number(r.Token));
        set("edtPurpose", text(1));
        set("edtSymbStatus", text(4));
        set("edtCeilingQty", QString::number(r.CeilingQty));
        set("edtIssuedQty", QString::number(r.IssuedQty));
        set("edtListedDate", DateText(r.ListedDate));
        set("edtForeginPct", Divided(r.ForeignPct, 100));
        // The report type is read when the answer arrives, not when the request was sent. Under
        // Price the three boxes below keep the text they had.
        const QString report = cmbReportType_->Text().toUpper();
        if (report == QLatin1String("NORMAL") || report == QLatin1String("ALL")) {
            const auto decimal = [](const QString& t) {
                // These amounts arrive as text: a blank one shows as 0, and "1050000" becomes 105.
                return vb::Trim(t).isEmpty() ? QStringLiteral("0") : Divided(vb::Val(t), 10000);
            };
            set("edtForeignHolding", decimal(text(9)));
            set("edtParValue", decimal(text(8)));
            set("edtIssuedPrice", Divided(r.IssuedPrice, 10000));
        }
        set("edtRemarks1", text(5));
        set("edtRemarks2", text(6));
        set("edtRemarks3", text(7));
        PopulateGridValues(r, texts);
        cmdRefresh_->setEnabled(true);
        // Retires the pending timer, whose number no longer matches.
        ++requestNo_;
    });
}

void frmSecurityInfo::PopulateGridValues(const rec::InstrumentInfoReplyRec& r,
                                         const QStringList& texts) {
    err::Guard(Label("PopulateGridValues"), [&] {
        // Four numbers per period (high, low, trades, volume) from the 18th integer on.
        const int32_t* stats = &r.Int68;
        // Period p starts at integer p * 4: for p = 2, Year to Day, stats[8] to stats[11] fill
        // column 3. The record must therefore keep these twenty integers together and in this
        // order.
        for (int p = 0; p < 5; ++p) {
            const int32_t* v = stats + p * 4;
            grid_->setTextMatrix(1, p + 1, Divided(v[0], 10000));
            grid_->setTextMatrix(2, p + 1, Divided(v[1], 10000));
            grid_->setTextMatrix(3, p + 1, QString::number(v[2]));
            // Turnover is not among the four integers; it comes from texts 10 to 14, one per
            // period. It takes row 4, which moves the volume, the fourth integer, to row 5.
            grid_->setTextMatrix(4, p + 1, Divided(vb::Val(texts.value(10 + p)), 10000));
            grid_->setTextMatrix(5, p + 1, QString::number(v[3]));
        }
    });
}

void frmSecurityInfo::QueryWaitEnded(notification::QueryEnding& end) {
    // Endings of other kinds of query are ignored, so they do not give Refresh back while the
    // details are still awaited.
    if (end.kind == notification::kInstrumentDetails) {
        modules::GiveBackButtons(*this, *cmdRefresh_);
    }
}
