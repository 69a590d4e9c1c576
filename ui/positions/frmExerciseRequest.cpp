/*
 * Runs one window with two uses: the exercise order and assignment books in tabs, and a request
 * strip that sends, modifies or declines an exercise. A Refresh goes through Query, which empties
 * its grid, greys its button and sends; reply rows then arrive one at a time in CallResponse1 or
 * CallResponse2, and QueryWaitEnded gives the button back. Two shared values steer the handlers:
 * OpenMode is 1 for the books and 2 for a request from a position, and a non-empty ModifyOrderID
 * means that the next request changes an existing order. Closing normally hides the window, so
 * this state outlives it and has to be reset on each opening.
 */
#include "positions/frmExerciseRequest.h"

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/records/queries.h"
#include "positions/PositionShared.h"
#include "positions/frmEqOrderPosition.h"
#include "positions/frmFNOTradePosition.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/PositionCalls.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/PositionRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace rec = pelk::records;
using grid::FieldKind;

namespace {

// One constant serves the registration and the base class constructor, so that both use the same
// window name.
const QString kForm = QStringLiteral("frmExerciseRequest");

// Lets other modules reach the exercise window and the loaded position windows through the
// PositionCalls interface, without including their classes. RegisterFrmExerciseRequest installs
// it.
class PositionsOfProgram final : public modules::PositionCalls {
public:
    void OpenExercise(const QString& accountCode) override {
        modules::LoadedWindow<frmExerciseRequest>().OpenFromMenu(accountCode);
    }
    // Finds the open position window of a book and hands out its buttons and grid. A window that
    // does not exist or is not loaded gives an empty PositionControls, so a caller has to test the
    // result before using its pointers.
    modules::PositionControls LoadedPositions(modules::PositionBook book) override {
        if (book == modules::PositionBook::Equity) {
            if (!forms::FormRegistry::Exists<frmEqOrderPosition>()) {
                return {};
            }
            frmEqOrderPosition& w = forms::FormRegistry::Get<frmEqOrderPosition>();
            return w.isLoaded() ? Controls(w, w.grdEqPos()) : modules::PositionControls{};
        }
        // Both derivative books are windows of the same class, so the caption alone tells them
        // apart. These texts have to match the captions those windows set, letter for letter;
        // otherwise the loop finds nothing and the book looks closed. A book that is neither
        // equity nor equity derivatives is looked up as currency.
        const QString caption = book == modules::PositionBook::EquityDerivatives
                                    ? QStringLiteral("Investor Equity Derivative Trade Position")
                                    : QStringLiteral("Investor Currency Derivative Trade Position");
        // The list holds forms of many classes, so the cast filters out the others before the
        // caption is compared. The first match wins.
        for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
            auto* w = dynamic_cast<frmFNOTradePosition*>(form);
            if (w != nullptr && w->Caption() == caption) {
                return Controls(*w, w->grdFnoPos());
            }
        }
        return {};
    }

private:
    // Works for any window class that offers cmdSquareoff() and cmdBulkConvert(), which spares the
    // equity and the derivative windows a common base for them. The result holds plain pointers
    // into the window and owns nothing, so it must not be kept after the window is destroyed.
    template <typename W>
    static modules::PositionControls Controls(W& w, grid::DataGrid& positions) {
        return {&w, w.cmdSquareoff(), w.cmdBulkConvert(), &positions};
    }
};

}  // namespace

namespace pelkui_positions {

// Connects the window to the rest of the program: the call interface first, then three kinds of
// reply. Order rows go to CallResponse1, assignment rows to CallResponse2, and the end of a
// query's wait to QueryWaitEnded.
void RegisterFrmExerciseRequest() {
    modules::InstallAreaCalls<modules::PositionCalls, PositionsOfProgram>();
    modules::RegisterWindow<frmExerciseRequest>(kForm)
        .row(notification::rows::UIEXORDQRYRP(), &frmExerciseRequest::CallResponse1)
        .row(notification::PositionRows(), &notification::PositionRowRoad::exerciseTradeRow,
             &frmExerciseRequest::CallResponse2, topics::UIEXTRDQRYRP)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmExerciseRequest::QueryWaitEnded, topics::UIQURYEND);
}

}  // namespace pelkui_positions

namespace {

// twips to pixels at the design's 15 twips a pixel.
int Px(int twips) {
    // Whole division drops the remainder: 4300 twips give 286 pixels, not 287.
    return twips / 15;
}

// The window's sizes are twips of the design screen: as large on this one as the window is
// scaled at load.
int Across(int twips) {
    // Scaled first and divided afterwards, so that rounding happens on the finer unit. At a ratio
    // of 1.5, 9885 twips become 14828 and then 988 pixels.
    return Px(static_cast<int>(std::lround(twips * forms::ScaleRatioX())));
}
// Heights follow the vertical ratio, which can differ from the horizontal one, so the two helpers
// are not interchangeable.
int Down(int twips) {
    return Px(static_cast<int>(std::lround(twips * forms::ScaleRatioY())));
}

// The position in this list is the status code of an order row, so entries must not be reordered.
// CallResponse1 accepts codes 0 to 7 and its bound has to grow with the list. Two texts are also
// compared elsewhere: "Acknowledged" enables Modify and Cancel, and "PendingNew" keeps the
// exchange date blank.
const char* const kStatus[] = {"Acknowledged", "Cancelled",      "Rejected",      "Accepted",
                               "PendingNew",   "ReplacePending", "CancelPending", "None"};

// Columns of the assignment book. The names double as field names for CallResponse2, so a rename
// has to be made in both places. The list is built at the first call and then shared, which makes
// the returned reference valid for the rest of the run.
const std::vector<books::ColumnDef>& AssignColumns() {
    static const std::vector<books::ColumnDef> c = {
        {.name = "InvestorID", .kind = FieldKind::Text, .size = 50, .width = 121},
        {.name = "Exchange", .kind = FieldKind::Text, .size = 50, .width = 61},
        {.name = "Symbol", .kind = FieldKind::Text, .size = 50, .width = 113},
        {.name = "Product", .kind = FieldKind::Text, .size = 50, .width = 102},
        {.name = "Flag", .kind = FieldKind::Text, .size = 50, .width = 62},
        {.name = "ExrAssignQty", .kind = FieldKind::Double, .size = 0, .width = 87},
        {.name = "Receivable",
         .kind = FieldKind::Double,
         .size = 0,
         .width = 119,
         .right = true,
         .decimals = 2},
        {.name = "Payable",
         .kind = FieldKind::Double,
         .size = 0,
         .width = 132,
         .right = true,
         .decimals = 2},
        {.name = "ExrAssignDate", .kind = FieldKind::Text, .size = 50, .width = 95}};
    return c;
}

// Columns of the order book, filled by CallResponse1 and read back by name in cmdModify_Click,
// cmdCancel_Click, FollowOrderStatus and ShowRejectText. LastModTime1 is hidden but needed: it is
// the table's key and supplies the second stamp that a modify or cancel sends. ExrOrdQty is text,
// which is why QuantityOf turns it back into a number.
const std::vector<books::ColumnDef>& OrderColumns() {
    static const std::vector<books::ColumnDef> c = {
        {.name = "InvestorID", .kind = FieldKind::Text, .size = 50, .width = 79},
        {.name = "Exchange", .kind = FieldKind::Text, .size = 50, .width = 54},
        {.name = "Symbol", .kind = FieldKind::Text, .size = 50, .width = 74},
        {.name = "OrderID", .kind = FieldKind::Text, .size = 50, .width = 77},
        {.name = "ExrOrdQty", .kind = FieldKind::Text, .size = 50, .width = 58},
        {.name = "Exr Flag", .kind = FieldKind::Text, .size = 50, .width = 53},
        {.name = "RequestDate", .kind = FieldKind::Text, .size = 50, .width = 68},
        {.name = "OrdStatus", .kind = FieldKind::Text, .size = 50, .width = 57},
        {.name = "ExrRejQty", .kind = FieldKind::Double, .size = 0, .width = 53},
        {.name = "LastModTime", .kind = FieldKind::Text, .size = 50, .width = 71},
        {.name = "LastModTime1",
         .kind = FieldKind::Text,
         .size = 50,
         .width = 71,
         .visible = false},
        {.name = "ExchLmTime", .kind = FieldKind::Text, .size = 50, .width = 68},
        {.name = "ExchLmDate", .kind = FieldKind::Text, .size = 50, .width = 66},
        {.name = "ExchRefNo", .kind = FieldKind::Text, .size = 50, .width = 59},
        {.name = "RejCode", .kind = FieldKind::Text, .size = 50, .width = 55}};
    return c;
}

// Builds a grid from its column list and then adds what the two books have in common. The key must
// name one of the columns passed in.
void BuildExerciseGrid(grid::DataGrid& g, const std::vector<books::ColumnDef>& columns,
                       const QString& key) {
    books::BuildGrid(g, columns);
    for (size_t i = 0; i < columns.size(); ++i) {
        // The column is taken out as a copy, changed and stored again with setColumn; without that
        // last call the changes would be lost.
        grid::GridColumn c = g.column(static_cast<int>(i));
        // Columns without decimals get -1 here instead of 0. The two amount columns, Receivable
        // and Payable, keep their 2.
        c.decimalPlaces = columns[i].decimals > 0 ? columns[i].decimals : -1;
        c.headerAlignment = (columns[i].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        g.setColumn(static_cast<int>(i), c);
    }
    g.table().setKeyField(key);
    grid::GridAppearance a;
    a.background = QColor(240, 250, 255);
    a.headerBackground = QColor(192, 192, 192);
    a.gridLineColour = QColor(192, 192, 192);
    a.headerText = Qt::black;
    a.selectedBackground = QColor(0, 0, 128);
    a.groupRowColour = QColor(128, 128, 128);
    a.rowHeight = Px(270);
    // Both bars: the columns are wider than the window, and the amounts are at the right.
    a.scrollBars = 3;
    a.headerFont = QFont(QStringLiteral("Arial"), 7);
    g.setAppearance(a);
}

// Closing and reopening the table drops its rows while the grid keeps its columns and appearance.
void Empty(grid::DataGrid& g) {
    g.table().close();
    g.table().open();
}

// The parent owns the label. Name and caption are read as Latin-1, so a caption with other
// characters needs a different conversion.
QLabel* Label(const char* name, const char* caption, QWidget* parent) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Creates an investor box with the settings that the three boxes here share; the parent owns it.
// The length limit is 15 unless the caller gives another, as the assignment box does with 12.
books::InvestorIdBox* InvestorBox(const char* name, QWidget* parent, bool backToBox,
                                  int maxLength = 15) {
    books::InvestorIdBoxOptions o;
    o.sortedList = true;
    o.listEnterBackToBox = backToBox;
    o.maxLength = maxLength;
    o.listOverlapTwips = 50;
    auto* box = new books::InvestorIdBox(parent, o);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(100);
    return box;
}

}  // namespace

// Starts at the current day; Load sets the four pickers again, so that they and rest hold the same
// day.
ExerciseDatePicker::ExerciseDatePicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

// A date is never cut: the row's layout gives the picker its whole date or widens the window.
QSize ExerciseDatePicker::minimumSizeHint() const {
    return sizeHint();
}

// Reads a quantity from typed text or a grid cell. Val takes the leading number, so empty text
// counts as 0. With the default rounding mode a half goes to the even neighbour: "2.5" gives 2 and
// "3.5" gives 4.
int32_t frmExerciseRequest::QuantityOf(const QString& text) {
    return static_cast<int32_t>(std::nearbyint(vb::Val(text)));
}

// Packs a date into one number with the digits year, month, day, the form the query record
// carries. The 7th of March adds 307 to the year times 10000, so later dates always give larger
// numbers.
int32_t frmExerciseRequest::DateNumber(const QDate& date) {
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// Puts separators into a run of time digits: "0930151234" becomes "09:30:15.1234". At least one
// digit of the fraction is required; "093015" has six characters and gives an empty string. At
// most four digits of the fraction are kept.
QString frmExerciseRequest::FormatLastModTime(const QString& t) {
    if (t.size() < 7) {
        return {};
    }
    return t.mid(0, 2) + QLatin1Char(':') + t.mid(2, 2) + QLatin1Char(':') + t.mid(4, 2) +
           QLatin1Char('.') + t.mid(6, 4);
}

// Turns a letter into a quantity through a list of powers of ten separated by bars, one entry per
// letter from A on. With "2|3|0", A gives 100, B gives 1000 and C gives nothing, without an error.
// D has no entry and sets the error flag, as does an entry that is no number from 0 to 6. The
// caller has to look at the flag, because an empty result alone can mean either case.
std::optional<QString> frmExerciseRequest::ShortcutQuantity(const QString& shortcuts, QChar letter,
                                                            bool* error) {
    *error = false;
    const QStringList entries = shortcuts.split(QLatin1Char('|'));
    // Upper and lower case share an entry. A character before A gives a negative index, which the
    // next test catches.
    const int index = letter.toUpper().unicode() - 'A';
    if (index < 0 || index >= entries.size()) {
        *error = true;
        return std::nullopt;
    }
    bool ok = false;
    const int n = entries[index].trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 6) {
        *error = true;
        return std::nullopt;
    }
    // Zero marks a letter without a shortcut. It is tested before the power is taken, which would
    // otherwise give a quantity of 1.
    if (n == 0) {
        return std::nullopt;
    }
    return QString::number(static_cast<int64_t>(std::pow(10, n)));
}

// Builds the request strip, the tabs with their grids and the wiring between them, and subscribes
// to the replies. The strip starts hidden, so the window first shows the books. Dates, exchanges
// and the settings for the kind of user are left to Load.
frmExerciseRequest::frmExerciseRequest() : books::BookWindow(kForm, QStringLiteral("Exercise")) {
    setCaption(QStringLiteral("Exercise"));
    setHideOnClose(true);
    setKeyPreview(true);

    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    auto* fl = new QGridLayout(frame_);
    fl->setContentsMargins(6, 4, 6, 4);
    auto* title = Label("lblFrame1", "Exercise Request", frame_);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    edtInvestorID = InvestorBox("edtInvestorID", frame_, false);
    edtContractCode = new QLineEdit(frame_);
    edtContractCode->setObjectName(QStringLiteral("edtContractCode"));
    edtContractCode->setMinimumWidth(200);
    cmbExchange = new QComboBox(frame_);
    cmbExchange->setObjectName(QStringLiteral("cmbExchange"));
    edtQuantity = new QLineEdit(frame_);
    edtQuantity->setObjectName(QStringLiteral("edtQuantity"));
    edtQuantity->setFixedWidth(80);
    auto* upDown = new QWidget(frame_);
    upDown->setObjectName(QStringLiteral("UpDown1"));
    auto* ud = new QVBoxLayout(upDown);
    ud->setContentsMargins(0, 0, 0, 0);
    ud->setSpacing(0);
    cmdUp = new QPushButton(QStringLiteral("\u25b2"), upDown);
    cmdDown = new QPushButton(QStringLiteral("\u25bc"), upDown);
    for (QPushButton* b : {cmdUp, cmdDown}) {
        b->setFixedSize(18, 11);
        // A click on an arrow leaves the keyboard in the box where it was, so typing a quantity
        // can go on after stepping it.
        b->setFocusPolicy(Qt::NoFocus);
        ud->addWidget(b);
    }
    cmdExercise = Button(QStringLiteral("cmdExercise"), QStringLiteral("Exercise"));
    cmdDontExercise = Button(QStringLiteral("cmdDontExercise"), QStringLiteral("Dont Exercise"));
    fl->addWidget(title, 0, 0, 1, 4);
    fl->addWidget(lblInvestorID_ = Label("lblInvestorID", "Investor ID", frame_), 1, 0);
    fl->addWidget(edtInvestorID, 2, 0);
    fl->addWidget(lblContractCode_ = Label("lblContractCode", "Symbol", frame_), 1, 1);
    fl->addWidget(edtContractCode, 2, 1);
    fl->addWidget(lblExchange_ = Label("lblExchange", "Exchange", frame_), 1, 2);
    fl->addWidget(cmbExchange, 2, 2);
    fl->addWidget(Label("lblOrderQty", "Quantity", frame_), 1, 3);
    auto* qty = new QHBoxLayout();
    qty->setSpacing(1);
    qty->addWidget(edtQuantity);
    qty->addWidget(upDown);
    fl->addLayout(qty, 2, 3);
    fl->addWidget(cmdExercise, 2, 4);
    fl->addWidget(cmdDontExercise, 2, 5);
    fl->setColumnStretch(6, 1);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("GrdExOrd"));
    auto* position = new QWidget(tabs_);
    tabs_->addTab(position, QStringLiteral("Exercise Position"));

    auto* orderTab = new QWidget(tabs_);
    auto* ol = new QVBoxLayout(orderTab);
    ol->setContentsMargins(4, 4, 4, 4);
    auto* frame2 = new QWidget(orderTab);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* orow = new QHBoxLayout(frame2);
    orow->setContentsMargins(0, 0, 0, 0);
    edtOrdClientID = InvestorBox("edtOrdClientID", frame2, false);
    dtpicStartdate = new ExerciseDatePicker(frame2);
    dtpicStartdate->setObjectName(QStringLiteral("dtpicStartdate"));
    dtpicEndDate = new ExerciseDatePicker(frame2);
    dtpicEndDate->setObjectName(QStringLiteral("dtpicEndDate"));
    cmdOrdRefresh = Button(QStringLiteral("cmdOrdRefresh"), QStringLiteral("Refresh"));
    cmdModify = Button(QStringLiteral("cmdModify"), QStringLiteral("Modify"));
    cmdCancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    orow->addWidget(Label("lblOrdClientID", "Investor ID", frame2));
    orow->addWidget(edtOrdClientID);
    // Both labels carry the investor's name; the second one takes the colour.
    auto* lblname = Label("lblname", "", frame2);
    auto* lbltxtname = Label("lbltxtname", "", frame2);
    orow->addWidget(lblname);
    orow->addWidget(lbltxtname);
    orow->addWidget(Label("lblStartdate", "Start Date", frame2));
    orow->addWidget(dtpicStartdate);
    orow->addWidget(Label("lblEndDate", "End Date", frame2));
    orow->addWidget(dtpicEndDate);
    orow->addWidget(cmdOrdRefresh);
    orow->addStretch(1);
    orow->addWidget(cmdModify);
    orow->addWidget(cmdCancel);
    orders_ = new grid::DataGrid(orderTab);
    orders_->setObjectName(QStringLiteral("Grdord"));
    ol->addWidget(frame2);
    ol->addWidget(orders_, 1);
    tabs_->addTab(orderTab, QStringLiteral("Exercise OrderBook"));

    auto* assignTab = new QWidget(tabs_);
    auto* al = new QVBoxLayout(assignTab);
    al->setContentsMargins(4, 4, 4, 4);
    auto* arow = new QHBoxLayout();
    // Unlike the other two boxes this one asks for listEnterBackToBox and takes 12 characters at
    // most.
    edtAssClientID = InvestorBox("edtAssClientID", assignTab, true, 12);
    dtpicAssStartDate = new ExerciseDatePicker(assignTab);
    dtpicAssStartDate->setObjectName(QStringLiteral("dtpicAssStartDate"));
    dtpicAssEndDate = new ExerciseDatePicker(assignTab);
    dtpicAssEndDate->setObjectName(QStringLiteral("dtpicAssEndDate"));
    cmdAssRefresh = Button(QStringLiteral("cmdAssRefresh"), QStringLiteral("Refresh"));
    arow->addWidget(Label("lblAssClientID", "Investor ID", assignTab));
    arow->addWidget(edtAssClientID);
    auto* lblnam = Label("lblnam", "", assignTab);
    arow->addWidget(lblnam);
    arow->addWidget(Label("lblAssignStartdate", "Start Date", assignTab));
    arow->addWidget(dtpicAssStartDate);
    arow->addWidget(Label("lblAssEndDate", "End Date", assignTab));
    arow->addWidget(dtpicAssEndDate);
    arow->addWidget(cmdAssRefresh);
    arow->addStretch(1);
    assign_ = new grid::DataGrid(assignTab);
    assign_->setObjectName(QStringLiteral("grdExAssign"));
    al->addLayout(arow);
    al->addWidget(assign_, 1);
    tabs_->addTab(assignTab, QStringLiteral("Exercise AssignmentBook"));
    // The first tab has no content and stays hidden, but it holds index 0. The order book is
    // therefore index 1 and the assignment book index 2, a number that OpenFromMenu tests.
    // Removing the empty page would shift both.
    tabs_->setTabVisible(0, false);
    tabs_->setCurrentIndex(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The request frame keeps its own height at the top, alone in request mode too.
    frame_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(frame_, 0, Qt::AlignTop);
    layout->addWidget(tabs_, 1);
    // The strip appears only for a request from a position or for a modify; each of those sets a
    // matching window height.
    frame_->hide();

    connect(cmdExercise, &QPushButton::clicked, this, [this] { cmdExercise_Click(); });
    connect(cmdDontExercise, &QPushButton::clicked, this, [this] { cmdDontExercise_Click(); });
    connect(cmdModify, &QPushButton::clicked, this, [this] { cmdModify_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdOrdRefresh, &QPushButton::clicked, this, [this] { cmdOrdRefresh_Click(); });
    connect(cmdAssRefresh, &QPushButton::clicked, this, [this] { cmdAssRefresh_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { UpDown(true); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { UpDown(false); });
    onKeyPress(edtQuantity, [this](int16_t& key) { QuantityKey(key); });
    // The tab rows are full already: each name keeps room for ten characters, and the window
    // stays inside a small workspace.
    for (QLabel* l : {lblname, lbltxtname, lblnam}) {
        l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 10);
    }
    edtOrdClientID->setNameLabels(lblname, lbltxtname);
    // The assignment row has a single name label, so the first of the two places is passed as
    // null.
    edtAssClientID->setNameLabels(nullptr, lblnam);
    edtOrdClientID->setFocusTarget(cmdOrdRefresh);
    edtAssClientID->setFocusTarget(cmdAssRefresh);
    // Another investor typed or picked: the orders shown, and a modify of one, are not his.
    edtOrdClientID->setRowsLeft([this] {
        // The rows go first, so that FollowOrderStatus finds an empty table and greys Modify and
        // Cancel. In the other order it would still read the previous investor's row.
        Empty(*orders_);
        FollowOrderStatus();
        if (!ModifyOrderID.isEmpty()) {
            ModifyOrderID.clear();
            // Taking the strip away returns the window to the height that also follows a sent
            // request.
            SetHeightTwips(4300);
            frame_->hide();
        }
    });

    InitGridData();
    // Focus, a click and a move to another row all lead to the same check, so Modify and Cancel
    // follow the current order whether it is reached by mouse or keyboard.
    orders_->events.GotFocus = [this] { FollowOrderStatus(); };
    orders_->events.OnClick = [this] { FollowOrderStatus(); };
    orders_->events.OnChangeNode = [this](int, int) { FollowOrderStatus(); };
    // The double-click event brings no coordinates, so the place of the last mouse release is
    // kept. The release of the first click comes before the double click, which makes the stored
    // point the one that was clicked.
    orders_->events.OnMouseUp = [this](int, int, int x, int y) { mouse_ = QPoint(x, y); };
    orders_->events.OnDblClick = [this] {
        ShowRejectText(orders_->rowAt(mouse_), orders_->columnAt(mouse_));
    };
    orders_->events.OnKeyPress = [this](int16_t& key) {
        // Esc (27) hides the window from the grid only while Refresh is enabled, that is, while no
        // query of this book is waiting. The assignment grid below does the same with its own
        // button.
        if (key == 27 && cmdOrdRefresh->isEnabled()) {
            ModifyOrderID.clear();
            Hide();
        }
    };
    assign_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27 && cmdAssRefresh->isEnabled()) {
            ModifyOrderID.clear();
            Hide();
        }
    };
    // One shot per query: Query starts it after sending, and if it runs out it ends the wait for
    // this kind of query, so a silent service cannot leave the button greyed for good.
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this,
            [] { notification::QueryEnd(notification::kExercise); });
    // Form_Initialize: the reply topics, once for the program.
    notification::MainSubscriptions::SubscribeAll(mdlMainGenericCode::ClientHandle(),
                                                  modules::RowTopics<frmExerciseRequest>());
    // The unscaled design size, 659 by 319 pixels; Load scales the form to the screen later.
    resize(Px(9885), Px(4785));
}

void frmExerciseRequest::InitGridData() {
    err::Guard(QStringLiteral("frmExerciseRequest.InitGridData"), [this] {
        BuildExerciseGrid(*assign_, AssignColumns(), QStringLiteral("InvestorID"));
        BuildExerciseGrid(*orders_, OrderColumns(), QStringLiteral("LastModTime1"));
    });
}

// Brings the controls to their starting values and then places and scales the window. The values
// come first, and the width is settled before the check against the workspace's right edge, since
// that check depends on it.
void frmExerciseRequest::Load() {
    err::Guard(QStringLiteral("frmExerciseRequest.Form_Load"), [this] {
        cmbExchange->clear();
        // The box offers the exchanges with indexes 0 and 2, so its own row numbers are not
        // exchange indexes. UpdateFormToRec therefore looks the exchange up by the name shown, not
        // by the row.
        cmbExchange->addItems({mdlEnum::GetExchangeName(0), mdlEnum::GetExchangeName(2)});
        cmbExchange->setCurrentIndex(0);
        const QDate today = QDate::currentDate();
        for (QDateEdit* d : {dtpicStartdate, dtpicEndDate, dtpicAssStartDate, dtpicAssEndDate}) {
            d->setDate(today);
        }
        // A start value for the day that QueryWaitEnded writes into the assignment start picker,
        // needed when an order query ends before any assignment query was made.
        rest = today;
        for (books::InvestorIdBox* box : {edtOrdClientID, edtAssClientID, edtInvestorID}) {
            box->ApplyUserType();
        }
        Move(5430, 4635);
        // Widened to its strip first, the window scales from the width it has on the design
        // screen, as every other does.
        KeepStripWhole();
        forms::ScaleFormToScreen(*this);
        KeepStripWhole();
        // Its place and its width together reach past the workspace's right edge.
        if (const auto left = forms::LeftAtWorkspaceRight(*this, 0);
            left && container()->x() > *left) {
            container()->move(*left, container()->y());
        }
    });
}

// Applies the user settings again each time the window comes to the front, since it is hidden and
// reused instead of being built anew. For logins other than an investor's, edtInvestorID is left
// alone, so it stays as the request from a position or the modify has set it.
void frmExerciseRequest::Activate() {
    err::Guard(QStringLiteral("frmExerciseRequest.Form_Activate"), [this] {
        tabs_->setTabVisible(0, false);
        const bool investor = session::Session().InvestorLogin;
        for (books::InvestorIdBox* box : {edtOrdClientID, edtAssClientID}) {
            box->ApplyUserType();
        }
        if (investor) {
            edtInvestorID->ApplyUserType();
        }
        KeepStripWhole();
    });
}

// The heights are the window's, caption and borders included: the frame around an MDI child
// follows them, not only the form inside it.
void frmExerciseRequest::SetWindowSize(int width, int height) {
    QWidget* window = container();
    // The difference between the outer and the inner size is what caption and borders take. With
    // an outer size of 400 by 330 and an inner one of 392 by 300 that is 8 by 30, so a request for
    // 659 by 319 sets the form itself to 651 by 289.
    const QSize decorations = window->size() - size();
    setClientSize(QSize(width - decorations.width(), height - decorations.height()));
}

// Changes the height alone: the present outer width is passed on unchanged. KeepStripWhole runs
// afterwards because it has to see the new size.
void frmExerciseRequest::SetHeightTwips(int twips) {
    SetWindowSize(container()->width(), Down(twips));
    KeepStripWhole();
}

// A pending modify ends when the window is opened or hidden: the next request from a position
// must not go out as a modify of an order chosen earlier.
void frmExerciseRequest::LOAD_FORM() {
    err::Guard(QStringLiteral("frmExerciseRequest.LOAD_FORM"), [this] {
        ModifyOrderID.clear();
        Show();
        tabs_->show();
        frame_->hide();
        // The book view's height, 319 pixels at a ratio of 1. cmdModify_Click uses 5385 twips to
        // make room for the strip.
        SetHeightTwips(4785);
        // No order counts as chosen yet; FollowOrderStatus enables both buttons once the current
        // row is an acknowledged order.
        cmdCancel->setEnabled(false);
        cmdModify->setEnabled(false);
        // Book mode is the default of an opening. A caller that wants request mode has to set 2
        // after LOAD_FORM, as ExerciseRequest_FO_Handler does, because a value set earlier is
        // overwritten here.
        OpenMode = 1;
    });
}

// Opens the books for an account. The code goes into the three investor boxes only if
// edtInvestorID is enabled; otherwise they keep their contents. No query is sent: the user still
// has to press Refresh.
void frmExerciseRequest::OpenFromMenu(const QString& accountCode) {
    LOAD_FORM();
    if (edtInvestorID->isEnabled()) {
        for (books::InvestorIdBox* box : {edtInvestorID, edtAssClientID, edtOrdClientID}) {
            box->setText(accountCode);
            // The code is given, not typed: no look-ahead list stays open under it.
            box->list().hide();
        }
    }
    // The request frame that may have had the keyboard is hidden now: the investor typed next
    // goes into the shown tab's box (its Refresh for an investor, whose box is locked).
    const bool assignments = tabs_->currentIndex() == 2;
    books::InvestorIdBox* box = assignments ? edtAssClientID : edtOrdClientID;
    QWidget* refresh = assignments ? cmdAssRefresh : cmdOrdRefresh;
    (box->isEnabled() ? static_cast<QWidget*>(box) : refresh)->setFocus(Qt::OtherFocusReason);
}

// Opens the window as a bare request form filled with the position's symbol, investor and
// quantity. The first argument is not used. Nothing is sent until Exercise or Dont Exercise is
// clicked.
void frmExerciseRequest::ExerciseRequest_FO_Handler(const QString&, const QString& piSymbol,
                                                    const QString& piClientId,
                                                    const QString& piQty) {
    // Has to run first: it drops a pending modify and sets the book view that the next steps
    // replace.
    LOAD_FORM();
    err::Guard(QStringLiteral("frmExerciseRequest.ExerciseRequest_FO_Handler"), [&] {
        OpenMode = 2;
        tabs_->hide();
        frame_->show();
        // Only the request frame shows, at the window's top left.
        const int frame = frame_->sizeHint().height();
        const int decorations = container()->height() - height();
        // The larger of two heights, so that the strip is never cut by a tall caption. With a
        // strip of 60 pixels, a ratio of 1 and decorations of 30, the choices are 96 and 92 and
        // the window gets 96; with decorations of 40 the second is 102 and wins.
        SetWindowSize(Across(9885), std::max(frame + Down(550), frame + decorations + 2));
        KeepStripWhole();
        edtContractCode->setEnabled(true);
        edtContractCode->setText(piSymbol);
        edtQuantity->setText(piQty);
        edtInvestorID->setEnabled(true);
        edtInvestorID->setText(piClientId);
        edtInvestorID->list().hide();
        // Locked after filling, so that the request stays with the investor who holds the
        // position. QuantityKey also looks at this lock to decide where Enter leads.
        edtInvestorID->setEnabled(false);
        raiseStep();
    });
}

// Clears the two book boxes before the window is hidden. A locked box keeps its text, because it
// could not be typed in again at the next opening.
void frmExerciseRequest::BeforeUnLoad() {
    for (books::InvestorIdBox* box : {edtOrdClientID, edtAssClientID}) {
        if (box->isEnabled()) {
            box->clear();
        }
    }
}

// Hands a request to the service and reports in the message window if nobody took it. The caller
// gets no result, so UpdateFormToRec ends a modify in either case. The record carries bare text
// pointers, whose owners have to stay alive until this returns.
void frmExerciseRequest::Send(const rec::ExerciseRequestRec& r) {
    const int32_t sent = positions::SendRecord("EXORDERRQ", &r, sizeof r);
    if (positions::NobodyAnswers(sent)) {
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  Exercise Request Not Sent - the exercise service is not "
                           "available"),
            4);
    }
}

// Sends the request with exercise flag 0. In book mode the strip is hidden first, since it was
// open for a modify only; in request mode it is the window's whole content and has to stay. The
// edits can still be read after hiding.
void frmExerciseRequest::cmdExercise_Click() {
    err::Guard(QStringLiteral("frmExerciseRequest.cmdExercise_Click"), [this] {
        if (OpenMode != 2) {
            SetHeightTwips(4300);
            frame_->hide();
        }
        ExerciseFlag = 0;
        UpdateFormToRec();
    });
}

// The counterpart of cmdExercise_Click with flag 1; the strip is treated in the same way.
void frmExerciseRequest::cmdDontExercise_Click() {
    err::Guard(QStringLiteral("frmExerciseRequest.cmdDontExercise_Click"), [this] {
        if (OpenMode != 2) {
            SetHeightTwips(4300);
            frame_->hide();
        }
        ExerciseFlag = 1;
        UpdateFormToRec();
    });
}

// Fills the record from the strip and sends it, either as a new request (action 0) or as a change
// to the order chosen by cmdModify_Click (action 1). ModifyOrderID decides between them, so it
// must be empty for a new request. Cancelling does not pass through here; cmdCancel_Click builds
// its own record with action 2.
void frmExerciseRequest::UpdateFormToRec() {
    err::Guard(QStringLiteral("frmExerciseRequest.UpdateFormToRec"), [this] {
        rec::ExerciseRequestRec r{};
        const bool modify = !ModifyOrderID.isEmpty();
        // Each text is kept in a named local because the record stores only the pointer from
        // get(). A temporary would be gone before Send reads it. Fields without a value carry one
        // blank here, not an empty string.
        const platform::Bstr blank = positions::WideText(QStringLiteral(" "));
        const platform::Bstr order =
            positions::WideText(modify ? ModifyOrderID : QStringLiteral(" "));
        // A modify takes the investor from the order book's box. That box matches the chosen
        // order, because a change of investor there empties the rows and ends the modify.
        const platform::Bstr investor = positions::WideText(
            modify ? edtOrdClientID->text().trimmed() : edtInvestorID->text().trimmed());
        const platform::Bstr symbol = positions::WideText(edtContractCode->text().trimmed());
        r.Action = modify ? 1 : 0;
        r.ProductIndex = 5;
        r.CodeNumber = 8;
        r.ExchangeIndex = modify ? mdlEnum::GetExchangeCode(0).toInt()
                                 : mdlEnum::GetExchangeCode(
                                       mdlEnum::GetExchangeIndexByName(cmbExchange->currentText()))
                                       .toInt();
        r.ExerciseType = ExerciseFlag;
        r.Quantity = QuantityOf(edtQuantity->text());
        // The two stamps were read from the order's row when Modify was clicked; a new request has
        // none and sends zeros.
        r.PendingNumber1 = modify ? ModifyStamp[0] : 0;
        r.PendingNumber2 = modify ? ModifyStamp[1] : 0;
        r.ClientOrderRef = blank.get();
        r.OrderId = order.get();
        r.ClientId = investor.get();
        r.ContractCode = symbol.get();
        Send(r);
        if (modify) {
            // Ends the modify once it is sent, so that a further click does not change the same
            // order again.
            ModifyOrderID.clear();
        }
    });
}

// Copies the current order into the strip for editing. Nothing is sent here: the order number and
// the two stamps are stored, and the next click on Exercise or Dont Exercise sends them through
// UpdateFormToRec.
void frmExerciseRequest::cmdModify_Click() {
    err::Guard(QStringLiteral("frmExerciseRequest.cmdModify_Click"), [this] {
        frame_->show();
        SetHeightTwips(5385);
        grid::MemTable& t = orders_->table();
        if (t.recordCount() == 0) {
            return;
        }
        const auto field = [&](const char* name) {
            return t.fieldByName(QString::fromLatin1(name)).toString();
        };
        edtContractCode->setText(field("Symbol"));
        cmbExchange->setCurrentIndex(0);
        edtInvestorID->setText(field("InvestorID"));
        // Setting the text can bring up the look-ahead list as typing does, so it is hidden at
        // once.
        edtInvestorID->list().hide();
        edtQuantity->setText(field("ExrOrdQty"));
        ModifyOrderID = field("OrderID");
        // Both stamps come from what the row shows, the request date and the hidden LastModTime1.
        // A change to how CallResponse1 formats these two columns therefore also changes what is
        // sent.
        ModifyStamp[0] = modStrings::DateToNumber(field("RequestDate"));
        ModifyStamp[1] = modStrings::DateToNumber(field("LastModTime1"));
        // Symbol, investor and exchange identify the order and are locked; the quantity and the
        // choice between the two buttons remain open.
        for (QWidget* w :
             std::initializer_list<QWidget*>{edtContractCode, edtInvestorID, cmbExchange}) {
            w->setEnabled(false);
        }
        for (QLabel* label : {lblContractCode_, lblInvestorID_, lblExchange_}) {
            label->setEnabled(false);
        }
    });
}

// Sends a cancel for the current order, taking the values from its row and not from the strip. It
// neither needs nor changes ModifyOrderID. With no rows it does nothing. The row itself stays as
// it is, since the grid is filled by replies alone.
void frmExerciseRequest::cmdCancel_Click() {
    err::Guard(QStringLiteral("frmExerciseRequest.cmdcancel_Click"), [this] {
        grid::MemTable& t = orders_->table();
        if (t.recordCount() == 0) {
            return;
        }
        const auto field = [&](const char* name) {
            return t.fieldByName(QString::fromLatin1(name)).toString();
        };
        // The client reference is an empty string in a cancel, while UpdateFormToRec sends one
        // blank.
        const platform::Bstr empty = positions::WideText(QString());
        const platform::Bstr order = positions::WideText(field("OrderID"));
        const platform::Bstr investor = positions::WideText(field("InvestorID"));
        const platform::Bstr symbol = positions::WideText(field("Symbol"));
        rec::ExerciseRequestRec r{};
        r.Action = 2;
        r.ProductIndex = 5;
        r.CodeNumber = 8;
        r.ExchangeIndex = mdlEnum::GetExchangeCode(0).toInt();
        r.ExerciseType = field("Exr Flag") == QLatin1String("DoNotExercise") ? 2 : 1;
        r.Quantity = QuantityOf(field("ExrOrdQty"));
        r.PendingNumber1 = modStrings::DateToNumber(field("RequestDate"));
        r.PendingNumber2 = modStrings::DateToNumber(field("LastModTime1"));
        r.ClientOrderRef = empty.get();
        r.OrderId = order.get();
        r.ClientId = investor.get();
        r.ContractCode = symbol.get();
        Send(r);
    });
}

// Filters typing in the quantity box. Digits and backspace (8) pass, Enter moves on, a letter may
// stand for a whole quantity, and anything else, such as a point or a minus sign, is swallowed by
// setting the key to 0.
void frmExerciseRequest::QuantityKey(int16_t& key) {
    err::Guard(QStringLiteral("frmExerciseRequest.edtQuantity_KeyPress"), [&] {
        if ((key >= '0' && key <= '9') || key == 8) {
            return;
        }
        if (key == 13) {
            key = 0;
            // Enter goes to the investor box if it can be typed in. In a request from a position
            // and in a modify it is locked, so Enter leads straight to the Exercise button.
            if (edtInvestorID->isEnabled()) {
                edtInvestorID->setFocus();
            } else {
                cmdExercise->setFocus();
            }
            return;
        }
        const QChar c(key);
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z'))) {
            bool error = false;
            const std::optional<QString> qty =
                ShortcutQuantity(mdlMain::OrderEntryDefaults().QuantityShortcuts, c, &error);
            // The raise leaves the function before the key is set to 0 at the end, which is what
            // lets the letter through.
            if (error) {
                // The letter is typed when its shortcut cannot be read.
                err::Raise(13, QStringLiteral("Type mismatch"));
            }
            // The shortcut replaces the whole content instead of adding to it, and the cursor goes
            // to the end without selecting. A letter without a shortcut changes nothing.
            if (qty) {
                edtQuantity->setText(*qty);
                edtQuantity->end(false);
            }
        }
        key = 0;
    });
}

// Steps the quantity by one lot of the symbol in the strip. With a lot of 75, "100" goes up to
// 175, and "50" goes down to -25, which is shown as 0. The number need not be a multiple of the
// lot; the step is simply added to what is there.
void frmExerciseRequest::UpDown(bool up) {
    err::Guard(up ? QStringLiteral("frmExerciseRequest.UpDown1_UpClick")
                  : QStringLiteral("frmExerciseRequest.UpDown1_DownClick"),
               [&] {
                   const int32_t step =
                       mdlLineReader::GetLotSize(edtContractCode->text().trimmed(),
                                                 QStringLiteral("NSE"), QStringLiteral("OP"));
                   const double v = vb::Val(edtQuantity->text()) + (up ? step : -step);
                   const int32_t q = static_cast<int32_t>(std::nearbyint(v));
                   edtQuantity->setText(QString::number(!up && q < 0 ? 0 : q));
               });
}

// The common path of both Refresh buttons: true asks for orders, false for assignments. The grid
// is emptied before the investor is checked, so old rows disappear even if the query is then
// refused.
void frmExerciseRequest::Query(bool orders) {
    grid::DataGrid& g = orders ? *orders_ : *assign_;
    books::InvestorIdBox* box = orders ? edtOrdClientID : edtAssClientID;
    QPushButton* refresh = orders ? cmdOrdRefresh : cmdAssRefresh;
    Empty(g);
    if (box->text().isEmpty()) {
        prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                       QStringLiteral("Investor Id field is required"));
        if (orders) {
            box->setFocus();
        }
        return;
    }
    // Tells the box whose rows are on their way; CallResponse1 asks the same box through RowsLeft
    // whether arriving rows are still wanted.
    if (orders) {
        box->RowsAskedFor(box->text());
    }
    // The wait is marked before the record goes out, so that it is already known if the query has
    // to be ended at once further down.
    notification::MarkQueryPending(notification::kExercise);
    // The greyed button also serves as a record of which query is running: QueryWaitEnded looks at
    // it to decide what to give back.
    refresh->setEnabled(false);
    setCloseButtonEnabled(false);
    const QDate start = (orders ? dtpicStartdate : dtpicAssStartDate)->date();
    if (!orders) {
        // Remembered for QueryWaitEnded, which puts this day into the assignment start picker when
        // an order query ends.
        rest = start;
    }
    const platform::Bstr resume = positions::WideText(QStringLiteral("0"));
    const platform::Bstr investor = positions::WideText(box->text());
    rec::ExerciseQueryRec q{};
    q.Product = 5;
    q.InstrumentClass = 8;
    q.StartDate = DateNumber(start);
    q.EndDate = DateNumber((orders ? dtpicEndDate : dtpicAssEndDate)->date());
    q.Exchange = mdlEnum::GetExchangeCode(0).toInt();
    q.LastTradeDate = 0;
    q.ResumeTime = resume.get();
    q.InvestorId = investor.get();
    const int32_t sent = positions::SendRecord(orders ? "EXRQRYRQ" : "EXRASQRQ", &q, sizeof q);
    if (positions::NobodyAnswers(sent)) {
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  Exercise Query Not Sent - the query service is not "
                           "available"),
            4);
        // With nobody to answer, the wait is ended right away, and the user need not sit through
        // the timeout before trying again.
        notification::QueryEnd(notification::kExercise);
    } else {
        // The setting is in seconds and the timer counts milliseconds, so 30 becomes 30000.
        timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
    }
    // Stores the account code that is kept for later use: the investor just asked for if the
    // setting is 1, otherwise the office's own code. This happens even when the query could not be
    // sent.
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    mdlMain::retainedAccountCode() =
        d.RetainAccountCode == 1 ? box->text().trimmed() : d.OfficeId.trimmed();
}

void frmExerciseRequest::cmdOrdRefresh_Click() {
    err::Guard(QStringLiteral("frmExerciseRequest.cmdOrdRefresh_Click"), [this] { Query(true); });
}

void frmExerciseRequest::cmdAssRefresh_Click() {
    err::Guard(QStringLiteral("frmExerciseRequest.cmdAssRefresh_Click"), [this] { Query(false); });
}

void frmExerciseRequest::CallResponse1(const notification::ExerciseOrderItem& item) {
    if (cmdOrdRefresh->isEnabled() && cmdAssRefresh->isEnabled()) {
        timeout_.stop();
    }
    // Rows can still arrive after another investor has been entered; they are dropped here, so
    // that they do not mix with his.
    if (edtOrdClientID->RowsLeft()) {
        return;
    }
    // Adds one order as a new row. The values are set between append and post, and nothing looks
    // for an earlier row of the same order.
    err::Guard(QStringLiteral("frmExerciseRequest.RandomAddRowsToGridDataSet1"), [&] {
        using R = rec::ExerciseOrderRowRec;
        const R& r = item.raw;
        const auto text = [&](char16_t* R::*f) { return item.text(f); };
        grid::MemTable& t = orders_->table();
        t.append();
        // Used twice: in readable form for LastModTime, and with its fraction for the hidden
        // LastModTime1.
        const QString modified = text(&R::ModifiedAt);
        // A code outside 0 to 7 gives an empty text, and the status cell is then left unset. Such
        // an order can be neither modified nor cancelled, because FollowOrderStatus does not find
        // "Acknowledged".
        const QString status =
            r.Int28 >= 0 && r.Int28 < 8 ? QString::fromLatin1(kStatus[r.Int28]) : QString();
        t.setFieldByName(QStringLiteral("InvestorID"), text(&R::InvestorId));
        t.setFieldByName(QStringLiteral("Exchange"), mdlEnum::GetExchangeName(r.Exchange));
        t.setFieldByName(QStringLiteral("Symbol"), text(&R::Symbol));
        t.setFieldByName(QStringLiteral("OrderID"), text(&R::OrderId));
        t.setFieldByName(QStringLiteral("ExrOrdQty"), QString::number(r.ExerciseQty));
        t.setFieldByName(
            QStringLiteral("Exr Flag"),
            mdlEnum::GetExerciseInstructionName(
                mdlEnum::GetExerciseInstructionIndexByCode(QString::number(r.Int12).trimmed())));
        t.setFieldByName(QStringLiteral("RequestDate"), modStrings::DispDate(r.RequestDate));
        if (!status.isEmpty()) {
            t.setFieldByName(QStringLiteral("OrdStatus"), status);
        }
        t.setFieldByName(QStringLiteral("ExrRejQty"), r.RejectedQty);
        t.setFieldByName(QStringLiteral("LastModTime"), modStrings::DispTime(modified));
        t.setFieldByName(QStringLiteral("LastModTime1"), FormatLastModTime(modified));
        t.setFieldByName(QStringLiteral("ExchLmTime"),
                         modStrings::DispTime(QString::number(r.ModifiedTime)));
        // Reads back the status written above, so that field has to be set first. An order still
        // in "PendingNew" gets no exchange date.
        if (t.fieldByName(QStringLiteral("OrdStatus")).toString() != QLatin1String("PendingNew")) {
            t.setFieldByName(QStringLiteral("ExchLmDate"), modStrings::DispDate(r.ModifiedDate));
        }
        t.setFieldByName(QStringLiteral("ExchRefNo"), text(&R::ExchangeRef));
        t.setFieldByName(QStringLiteral("RejCode"), QString::number(r.RejectCode));
        t.post();
    });
}

// Adds one assignment or exercise result to the assignment book, as CallResponse1 does for orders.
// Codes for product and flag are turned into names before they are stored.
void frmExerciseRequest::CallResponse2(const notification::ExerciseTradeItem& item) {
    err::Guard(QStringLiteral("frmExerciseRequest.RandomAddRowsToGridDataSet2"), [&] {
        using R = rec::ExerciseTradeRowRec;
        const R& r = item.raw;
        grid::MemTable& t = assign_->table();
        t.append();
        t.setFieldByName(QStringLiteral("InvestorID"), item.text(&R::InvestorId));
        t.setFieldByName(QStringLiteral("Exchange"), mdlEnum::GetExchangeName(r.Exchange));
        t.setFieldByName(QStringLiteral("Symbol"), item.text(&R::Symbol));
        t.setFieldByName(QStringLiteral("Product"), mdlEnum::GetInstrumentTypeName(r.Product));
        t.setFieldByName(QStringLiteral("Flag"),
                         mdlEnum::GetExerciseStatusName(mdlEnum::GetExerciseStatusIndexByCode(
                             QString::number(r.ExerciseFlag))));
        t.setFieldByName(QStringLiteral("ExrAssignQty"), r.Quantity);
        // The blank of the other side is no amount.
        const auto amount = [](const QString& text) {
            return text.trimmed().isEmpty() ? QVariant() : QVariant(vb::Val(text));
        };
        t.setFieldByName(QStringLiteral("Receivable"), amount(item.ReceivableText));
        t.setFieldByName(QStringLiteral("Payable"), amount(item.PayableText));
        t.setFieldByName(QStringLiteral("ExrAssignDate"), modStrings::DispDate(r.Date));
        t.post();
    });
}

// Allows Modify and Cancel only while the current order is acknowledged; an empty table greys
// both. The status is compared without regard to case or surrounding blanks. It has to be called
// whenever the current row changes or the table is emptied.
void frmExerciseRequest::FollowOrderStatus() {
    err::Guard(QStringLiteral("frmExerciseRequest.Grdord_OnClick"), [this] {
        grid::MemTable& t = orders_->table();
        const bool ack = t.recordCount() > 0 &&
                         t.fieldByName(QStringLiteral("OrdStatus"))
                                 .toString()
                                 .trimmed()
                                 .compare(QLatin1String("Acknowledged"), Qt::CaseInsensitive) == 0;
        cmdModify->setEnabled(ack);
        cmdCancel->setEnabled(ack);
    });
}

// Shows the reason behind a reject code when its cell is double-clicked. A point outside the rows
// or columns, an empty table or another column is ignored.
void frmExerciseRequest::ShowRejectText(int tableRow, int column) {
    err::Guard(QStringLiteral("frmExerciseRequest.grdOrd_OnDblClick"), [&] {
        grid::MemTable& t = orders_->table();
        // The negative indexes are tested before column() is called, and the short-circuit keeps
        // them from reaching it.
        if (tableRow < 0 || column < 0 || t.recordCount() == 0 ||
            orders_->column(column).fieldName != QLatin1String("RejCode")) {
            return;
        }
        // Moves to the clicked row first, because fieldByName reads the current record.
        t.setRecNo(tableRow);
        const int code = static_cast<int>(
            std::lround(vb::Val(t.fieldByName(QStringLiteral("RejCode")).toString())));
        positions::ShowRejectReason(code);
    });
}

// Esc closes in two steps: the first press only shuts an open look-ahead list and is used up by
// that, the next one clears the boxes, drops a pending modify and hides the window. Other keys are
// left untouched.
void frmExerciseRequest::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    if (widgets::LookAheadList::DismissOpen(*this)) {
        keyAscii = 0;
        return;
    }
    err::Guard(QStringLiteral("frmExerciseRequest.Form_KeyPress"), [this] {
        BeforeUnLoad();
        ModifyOrderID.clear();
        Hide();
    });
}

// Turns a close into a hide, so the same window is used at the next opening. During quitting or
// log-off, cancel is left as it was and the unloading goes on.
void frmExerciseRequest::QueryUnload(bool& cancel, forms::UnloadMode) {
    // The log-off's unloading lets it go: hidden, it would keep this user's investor and rows
    // for the next user of the program.
    if (forms::FormRegistry::Quitting() || mdlMainGenericCode::State().AllFormsUnloaded) {
        return;
    }
    BeforeUnLoad();
    ModifyOrderID.clear();
    Hide();
    cancel = true;
}

// Ends the wait of an exercise query, whether the answer is complete, the timer ran out or nobody
// took the query. Ends of other kinds of query are ignored. Both buttons are checked in turn, so
// if both books were waiting, one end gives both back.
void frmExerciseRequest::QueryWaitEnded(notification::QueryEnding& end) {
    if (end.kind != notification::kExercise) {
        return;
    }
    if (!cmdAssRefresh->isEnabled()) {
        modules::GiveBackButtons(*this, *cmdAssRefresh);
    }
    if (!cmdOrdRefresh->isEnabled()) {
        modules::GiveBackButtons(*this, *cmdOrdRefresh);
        dtpicAssStartDate->setDate(rest);
    }
}
