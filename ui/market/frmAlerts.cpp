/*
 * Lets the user set, change and cancel price and index alerts and lists them in a grid. The entry
 * row is checked in cmdSetalerts_Click, BuildRequest turns it into a record, WriteRow shows it in
 * the grid and Publish sends it. The hidden RowNum column ties each grid row to its request in
 * requests_, so that a cancel can send the request the alert was set with. The button's caption
 * decides between adding and saving, and modifyingRowNum_ names the row being changed. Combo
 * changes cascade from exchange to alert type to factor and condition, so code that fills the
 * entry row has to follow that order. Closing the window normally only hides it, which keeps the
 * alerts and their requests.
 */
#include "market/frmAlerts.h"

#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/LaidOutForms.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbFormat.h"
#include "depth/frmQuickWatch.h"
#include "instruments/DetailsPicker.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainRoutines.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

using session::Edition;

namespace rec = pelk::records;

namespace pelkui_market {

void RegisterFrmAlerts() {
    modules::RegisterWindow<frmAlerts>(QStringLiteral("frmAlerts"))
        .workspace(menus::miAlertSetting, modules::Placement::Single);
}

}  // namespace pelkui_market

namespace {

const QString kSetCaption = QStringLiteral("&Set Alerts");
const QString kSaveCaption = QStringLiteral("Save");
const QString kMessageAlerts = QStringLiteral("Message Alerts");
// The board of every alert on the first Rix market.
const QString kNormalBoard = QStringLiteral("NR");

struct Column {
    const char* title;
    int width;
    int length;
};
constexpr Column kColumns[] = {
    {"Alert Type", 70, 20}, {"Exch.", 37, 50},         {"Symbol", 121, 50},
    {"Condition", 110, 25}, {"Trigger Value", 59, 50}, {"Cancel", 59, 50},
    {"Modify", 59, 50},     {"RowNum", 59, 50},        {"Board", 37, 50},
};

// Fields are found by column title, so the names passed here must match kColumns letter for
// letter.
QString Cell(const grid::DataGrid& g, int row, const char* field) {
    return g.valueAt(row, QString::fromLatin1(field)).toString();
}

// A number as the grid shows it: grouping dropped.
double ReadNumber(const QString& text) {
    // Undoes the grouping TriggerText adds: "1,234.50" gives 1234.5. Text that is no number gives
    // 0.
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    return plain.toDouble();
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// result must fit 32 bits, which for a price scaled by 10000 means at most about 214748.36.
int32_t Rounded(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

// The data field word of a condition cell: the text before its first blank.
QString FactorWord(const QString& condition) {
    // Takes apart what WriteRow joins. In "LTP X Y" the word is "LTP" and ConditionName returns "X
    // Y". An index row starts with the blank, so its word is empty and the whole rest is the
    // condition.
    const int blank = condition.indexOf(QLatin1Char(' '));
    return (blank < 0 ? condition : condition.left(blank)).trimmed();
}
QString ConditionName(const QString& condition) {
    const int blank = condition.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : condition.mid(blank + 1);
}

// -1 for a word that names no data field: the field keeps its value.
int32_t FactorOf(const QString& word) {
    if (word == QLatin1String("LTP")) {
        return 0;
    }
    if (word == QLatin1String("SellPrice")) {
        return 1;
    }
    if (word == QLatin1String("BuyPrice")) {
        return 2;
    }
    // An empty word is the index case and gives 3. BuildRequest also turns the -1 of an unknown
    // word into 3.
    return word.isEmpty() ? 3 : -1;
}

}  // namespace

// Builds the controls, the layout and the grid, then connects the handlers, and fills the combos
// last.
frmAlerts::frmAlerts() : forms::VbForm(QStringLiteral("frmAlerts")) {
    setCaption(QStringLiteral("Market Alerts"));
    // A framed window of the workspace: its close box shows whatever the desktop draws.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setKeyPreview(true);
    const auto combo = [this](const char* name) {
        auto* c = new forms::VbComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setDropDownList(true);
        return c;
    };
    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    cmbExchange_ = combo("cmbExchange");
    cmbProduct_ = combo("cmbProduct");
    cmbAlert_ = combo("cmbAlert");
    cmbIndex_ = combo("cmbIndex");
    cmbData_ = combo("cmbData");
    cmbType_ = combo("cmbType");
    edtSymbol_ = new QLineEdit(this);
    edtSymbol_->setObjectName(QStringLiteral("edtSymbol"));
    edtPresetVal_ = new QLineEdit(this);
    edtPresetVal_->setObjectName(QStringLiteral("edtPresetVal"));
    cmdSetalerts_ = new QPushButton(kSetCaption, this);
    cmdSetalerts_->setObjectName(QStringLiteral("cmdSetalerts"));
    cmdSetalerts_->setAutoDefault(false);
    lblStockes_ = label("lblStockes", "Symbol");
    LBLFACTOR_ = label("LBLFACTOR", "Factor");
    // A hidden label used as storage: TakeEntry puts the board code of the chosen list entry here,
    // and SymbolTick and BuildRequest read it for the second Rix market.
    lbltxtBoard_ = new QLabel(this);
    lbltxtBoard_->setObjectName(QStringLiteral("lbltxtBoard"));
    lbltxtBoard_->hide();
    lblWSIndex_ = new QLabel(this);
    lblWSIndex_->setObjectName(QStringLiteral("lblWSIndex"));
    lblWSIndex_->hide();
    // Never shown: its width caps the look-ahead list's first column.
    Label1_ = new QLabel(QStringLiteral("Label1"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setGeometry(forms::Twips::toPx(3360), forms::Twips::toPx(150),
                         forms::Twips::toPx(3405), forms::Twips::toPx(195));
    Label1_->hide();
    lstDisp_ = new widgets::LookAheadList(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    lstDisp_->setColumns(2);
    lstDisp_->header()->setStretchLastSection(false);
    lstDisp_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstDisp_->hide();
    grdThis_ = new grid::DataGrid(this);
    grdThis_->setObjectName(QStringLiteral("grdThis"));
    grdThis_->setSpareWidthShared(true);

    auto* row = new QGridLayout;
    row->setHorizontalSpacing(6);
    row->setVerticalSpacing(2);
    const struct {
        QWidget* label;
        QWidget* entry;
        int width;
    } cells[] = {
        {label("lblExchange", "Exchange"), cmbExchange_, 78},
        {label("lblProduct", "Product"), cmbProduct_, 72},
        {label("lblAlert", "Alert Type"), cmbAlert_, 66},
        {lblStockes_, edtSymbol_, 250},
        {LBLFACTOR_, cmbData_, 78},
        {label("lblCondi", "Condition"), cmbType_, 104},
        {label("lblPreval", "Value"), edtPresetVal_, 84},
    };
    // Counts on through the seven entries and ends at 7, the button's column; the stretch then
    // goes to the empty column 8.
    int column = 0;
    for (const auto& c : cells) {
        row->addWidget(c.label, 0, column);
        row->addWidget(c.entry, 1, column);
        c.entry->setMinimumWidth(c.width);
        ++column;
    }
    // The index combo takes the symbol box's place.
    row->addWidget(cmbIndex_, 1, 3);
    cmbIndex_->hide();
    row->addWidget(cmdSetalerts_, 1, column);
    // A wider window widens the grid, not the entry boxes.
    row->setColumnStretch(column + 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(row);
    layout->addWidget(grdThis_, 1);

    // The grid: nine text columns, RowNum and Board hidden, RowNum the key.
    grid::MemTable& t = grdThis_->table();
    QFont action = grdThis_->font();
    action.setBold(true);
    action.setUnderline(true);
    for (const Column& c : kColumns) {
        grid::GridColumn g;
        // Name, caption and field name are one string. Changing a title in kColumns therefore also
        // changes the key by which Cell, WriteRow and the mouse handler find the column.
        g.name = g.caption = g.fieldName = QString::fromLatin1(c.title);
        // The widths were set for a smaller face; they grow with the grid's font.
        g.width = c.width * grdThis_->fontMetrics().averageCharWidth() / 4;
        const int index = grdThis_->addColumn(g);
        t.addField(g.fieldName, grid::FieldKind::Text, c.length);
        if (g.name == QLatin1String("Cancel") || g.name == QLatin1String("Modify")) {
            grdThis_->setColumnFont(index, action);
        }
    }
    t.open();
    grdThis_->setColumnVisible(grdThis_->columnByName(QStringLiteral("RowNum")), false);
    grdThis_->setColumnVisible(grdThis_->columnByName(QStringLiteral("Board")), false);
    t.setKeyField(QStringLiteral("RowNum"));

    cmbExchange_->onClick([this] { cmbExchange_Click(); });
    cmbAlert_->onClick([this] { cmbAlert_Click(); });
    connect(edtSymbol_, &QLineEdit::textChanged, this, [this] { edtSymbol_Change(); });
    connect(cmdSetalerts_, &QPushButton::clicked, this, [this] { cmdSetalerts_Click(); });
    grdThis_->events.OnMouseUp = [this](int button, int, int x, int y) {
        err::Guard(QStringLiteral("frmAlerts.grdThis_OnMouseUp."), [&] {
            // The grid is disabled while a row is being modified. The test keeps a second Modify
            // from replacing modifyingRowNum_ and a Cancel from removing the row under edit.
            if (button != 1 || !grdThis_->isEnabled()) {
                return;
            }
            const int r = grdThis_->rowAt(QPoint(x, y));
            const int c = grdThis_->columnAt(QPoint(x, y));
            // A click beside the rows or columns hits no cell and does nothing.
            if (r < 0 || c < 0) {
                return;
            }
            const QString name = grdThis_->column(c).name;
            if (name == QLatin1String("Cancel")) {
                CancelRow(r);
            } else if (name == QLatin1String("Modify")) {
                ModifyRow(r);
            }
        });
    };
    grdThis_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            Hide();
        }
    };
    // Tab order of the entry row; the symbol box's Tab goes on to the Factor combo.
    setTabOrder(cmbExchange_, cmbProduct_);
    setTabOrder(cmbProduct_, cmbAlert_);
    setTabOrder(cmbAlert_, edtSymbol_);
    setTabOrder(edtSymbol_, cmbData_);
    setTabOrder(cmbData_, cmbType_);
    setTabOrder(cmbType_, edtPresetVal_);
    setTabOrder(edtPresetVal_, cmdSetalerts_);

    onGotFocus(edtSymbol_, [this] { edtSymbol_GotFocus(); });
    onGotFocus(cmbData_, [this] { cmbData_GotFocus(); });
    lstDisp_->events.DblClick = [this] { lstDisp_DblClick(); };
    lstDisp_->events.KeyPress = [this](int16_t& key) { lstDisp_KeyPress(key); };
    lstDisp_->events.LostFocus = [this] { lstDisp_LostFocus(); };

    // Comes after the handlers are connected: selecting the first exchange runs cmbExchange_Click,
    // which fills the product and alert type combos.
    PopulateEnums();
}

void frmAlerts::Load() {
    // Top 6000, Left 3000, 12135 by 3200 twips, scaled to the screen; an entry row that needs
    // more widens the window to the row, as the entry frame does.
    Move(3000, 6000, 12135, 3200);
    // Applied after Move, which gives the size to be scaled.
    forms::ScaleLaidOutForm(*this);
}

void frmAlerts::ReadFromFile() {
    err::Guard(QStringLiteral("frmAlerts.ReadFromFile"), [&] { Initform(); });
}

void frmAlerts::Initform() {
    err::Guard(QStringLiteral("frmAlerts.InitForm"), [&] { PopulateEnums(); });
}

void frmAlerts::PopulateEnums() {
    err::Guard(QStringLiteral("frmAlerts.PopulateEnums"), [&] {
        // Emptied first because this runs again through ReadFromFile and Initform, and the
        // exchanges would otherwise be added twice.
        cmbExchange_->Clear();
        mdlGenericCodes::AddExch(*cmbExchange_);
        if (cmbExchange_->ListCount() > 0) {
            // The selection starts the cascade: cmbExchange_Click fills products and alert types,
            // and its own selection runs cmbAlert_Click.
            cmbExchange_->setListIndex(0);
        } else {
            // No exchange to select runs no exchange change: the last user's products stay.
            cmbExchange_Click();
        }
        // The look-ahead entries are the last user's markets; the first letter refills them.
        lstDisp_->Clear();
        lstDisp_->hide();
        cmbType_->Clear();
        for (int i = 0; i <= 2; ++i) {
            cmbType_->AddItem(mdlEnum::GetAlertConditionName(i));
        }
        cmbType_->setListIndex(0);
        edtSymbol_->setEnabled(true);
        cmbData_->setEnabled(true);
        cmbData_->Clear();
        for (const char* f : {"BuyPrice", "SellPrice", "LTP"}) {
            cmbData_->AddItem(QString::fromLatin1(f));
        }
        cmbData_->setListIndex(0);
    });
}

// Empties the grid by closing and reopening its table and drops the requests with it, since their
// keys mean nothing without the rows. No cancel is sent for them, and nextRowNum_ is not reset, so
// numbers already given do not come back.
void frmAlerts::ClearDataSet() {
    grid::MemTable& t = grdThis_->table();
    if (t.recordCount() > 0) {
        t.close();
        t.open();
        requests_.clear();
    }
    // The alert being modified went with the rows: the next session starts with Set Alerts
    // and the grid usable, not with a Save of a row that is no longer there.
    if (modifyingRowNum_ >= 0) {
        LeaveModifyMode();
    }
}

void frmAlerts::cmbExchange_Click() {
    // Set by ModifyRow while it puts a row's exchange into the combo; the cascade below would
    // empty the symbol box.
    if (quiet_) {
        return;
    }
    err::Guard(QStringLiteral("frmAlerts.cmbExchange_Click"), [&] {
        cmbAlert_->Clear();
        mdlGenericCodes::AddProduct(*cmbProduct_, *cmbExchange_);
        cmbAlert_->AddItem(QStringLiteral("PRICE"));
        // In these two editions PRICE is the sole alert type, so the window stays in price mode.
        if (!session::EditionIn({Edition::Mbrtl, Edition::Ulvan})) {
            cmbAlert_->AddItem(QStringLiteral("INDEX"));
        }
        // Runs cmbAlert_Click, which refills the condition and factor combos for the type just
        // selected.
        cmbAlert_->setListIndex(0);
        if (cmbIndex_->isEnabled() && cmbIndex_->ListCount() > 0) {
            cmbIndex_->setListIndex(0);
        }
        // The old symbol belongs to the previous exchange. Clearing it also hides the look-ahead
        // list by way of edtSymbol_Change.
        edtSymbol_->clear();
    });
}

bool frmAlerts::PriceMode() const {
    // Compares with the name mdlEnum gives for type 0, while cmbExchange_Click adds the literal
    // "PRICE". The two texts must stay equal, or a price alert would be handled as an index alert.
    return cmbAlert_->Text() == mdlEnum::GetAlertTypeName(0);
}

void frmAlerts::cmbAlert_Click() {
    err::Guard(QStringLiteral("frmAlerts.cmbAlert_Click"), [&] {
        cmbType_->Clear();
        for (int i = 0; i <= 2; ++i) {
            cmbType_->AddItem(mdlEnum::GetAlertConditionName(i));
        }
        cmbType_->setListIndex(0);
        // Stays empty for an index alert, which has no data field; BuildRequest then sends factor
        // 3.
        cmbData_->Clear();
        const bool price = PriceMode();
        lblStockes_->setText(price ? QStringLiteral("Symbol") : QStringLiteral("Index"));
        edtSymbol_->setVisible(price);
        cmbIndex_->setVisible(!price);
        if (price) {
            edtSymbol_->setEnabled(true);
        } else {
            lstDisp_->hide();
        }
        // An index alert is chosen from cmbIndex_ alone, so the controls that pick an instrument
        // are switched off.
        cmbExchange_->setEnabled(price);
        cmbProduct_->setEnabled(price);
        LBLFACTOR_->setEnabled(price);
        cmbData_->setEnabled(price);
        if (price) {
            for (const char* f : {"BuyPrice", "SellPrice", "LTP"}) {
                cmbData_->AddItem(QString::fromLatin1(f));
            }
            cmbData_->setListIndex(0);
        }
    });
}

void frmAlerts::edtSymbol_Change() {
    err::Guard(QStringLiteral("frmAlerts.edtSymbol_Change"), [&] {
        const QString s = edtSymbol_->text().trimmed();
        if (s.isEmpty()) {
            lstDisp_->hide();
            return;
        }
        // The first character fills the list for the chosen exchange and product; from the second
        // on, RollInTheList searches the entries already there. A change of product therefore
        // takes effect in the list when a symbol is started afresh.
        if (s.size() == 1) {
            const QString key = frmQuickWatch::ListName(cmbExchange_->Text(), cmbProduct_->Text());
            lstDisp_->show();
            if (!key.isEmpty()) {
                mdlGenericCodes::AddToSymbol(key, *edtSymbol_, *lstDisp_, *cmbProduct_, 1);
            }
        } else {
            mdlGenericCodes::RollInTheList(edtSymbol_->text(), *lstDisp_);
        }
        // Runs after both kinds of search, because PlaceList also hides a list that came out
        // empty.
        PlaceList();
    });
}

void frmAlerts::PlaceList() {
    if (lstDisp_->ListCount() == 0) {
        lstDisp_->hide();
        return;
    }
    // Placing leaves the list as shown or hidden as the search left it; the first column is
    // no wider than Label1.
    const bool tall = session::IsEdition(Edition::Ulvan);
    instruments::PlaceList(*lstDisp_, *edtSymbol_, *this, 50, tall ? 700 : 300);
    lstDisp_->setColumnWidth(0, std::min(lstDisp_->width(), Label1_->width()));
    // The heights were set for a smaller face: the list always shows whole rows (three when
    // tall, the highlighted one otherwise).
    const int row = lstDisp_->sizeHintForRow(0) > 0 ? lstDisp_->sizeHintForRow(0)
                                                    : lstDisp_->fontMetrics().height() + 4;
    const int rows = (tall ? 3 : 1) * row + 2 * lstDisp_->frameWidth();
    if (lstDisp_->height() < rows) {
        lstDisp_->resize(lstDisp_->width(), rows);
    }
}

void frmAlerts::edtSymbol_GotFocus() {
    err::Guard(QStringLiteral("frmAlerts.edtSymbol_GotFocus"), [&] {
        const QString product = cmbProduct_->Text();
        // Read before SymbolFocus, which may put the product in front of the text. The first six
        // characters can equal only a product name of that length, such as "FUTIDX".
        const bool prefixed = edtSymbol_->text().left(6) == product;
        instruments::SymbolFocus(*edtSymbol_, product);
        if (!prefixed && edtSymbol_->text() == product + QLatin1Char('-')) {
            // The product and its dash: the list is searched once more for the first contract.
            edtSymbol_Change();
        }
    });
}

// Takes the board code of the selected entry and, if asked, its text into the symbol box, then
// hides the list. Entries count from 1, so a number below that means no selection.
void frmAlerts::TakeEntry(bool takeText) {
    if (taking_) {
        return;  // hiding the focused list moves the focus, which would take it again
    }
    taking_ = true;
    int item = lstDisp_->SelectedItem();
    if (item < 1 && lstDisp_->ListCount() > 0) {
        item = 1;  // a list without a selection gives its first entry
    }
    if (item >= 1) {
        lbltxtBoard_->setText(lstDisp_->SubItemText(item));
        if (takeText) {
            // Setting the text runs edtSymbol_Change, which can search and place the list again.
            // That is why the board is read before this line and the list is hidden after it.
            edtSymbol_->setText(lstDisp_->ItemText(item).trimmed());
        }
    }
    lstDisp_->hide();
    // Released only after the list is hidden, since hiding can call this method again through
    // lstDisp_LostFocus.
    taking_ = false;
}

// Leaving the symbol box for the Factor combo with the list open takes the highlighted entry.
void frmAlerts::cmbData_GotFocus() {
    if (lstDisp_->isVisible()) {
        TakeEntry();
    }
}

void frmAlerts::TakeAndGoOn() {
    // Taken before the focus moves: the list is hidden by then, so cmbData_GotFocus does not take
    // the entry a second time.
    TakeEntry();
    if (cmbData_->isEnabled()) {
        cmbData_->setFocus();
    }
    lstDisp_->hide();
}

void frmAlerts::lstDisp_DblClick() {
    err::Guard(QStringLiteral("frmAlerts.lstDisp_DblClick"), [&] {
        // In index mode the symbol box is hidden and a double click takes nothing.
        if (edtSymbol_->isVisible()) {
            TakeAndGoOn();
        }
    });
}

void frmAlerts::lstDisp_KeyPress(int16_t& key) {
    err::Guard(QStringLiteral("frmAlerts.lstDisp_KeyPress"), [&] {
        if (key == 13) {
            TakeAndGoOn();
        }
    });
}

// Leaving the list in any way takes its selected entry: the text only while the symbol box is
// shown, the board code always.
void frmAlerts::lstDisp_LostFocus() {
    err::Guard(QStringLiteral("frmAlerts.lstDisp_LostFocus"),
               [&] { TakeEntry(edtSymbol_->isVisible()); });
}

void frmAlerts::edtSymbol_KeyDown(int16_t& key) {
    err::Guard(QStringLiteral("frmAlerts.edtSymbol_KeyDown"),
               [&] { instruments::SymbolKeyDown(*lstDisp_, key); });
}

void frmAlerts::edtSymbol_KeyPress(int16_t& key) {
    err::Guard(QStringLiteral("frmAlerts.edtSymbol_KeyPress"), [&] {
        // Symbols are typed in capitals: 'a' is 97 and becomes 65, 'A'.
        if (key >= 'a' && key <= 'z') {
            key = static_cast<int16_t>(key - 32);
        }
        if (key == 13) {
            if (lstDisp_->isVisible()) {
                TakeEntry();
            }
            cmbData_->setFocus();
            lstDisp_->hide();
            // The key is used up here, so Enter has no further effect in the box.
            key = 0;
        } else if (key == 9) {
            if (lstDisp_->isVisible()) {
                // Tab only takes the entry; the key is left as it is, and the tab order set in the
                // constructor leads on to the Factor combo.
                TakeEntry();
            }
            lstDisp_->hide();
        } else {
            // A box holding just the product name keeps it.
            instruments::SymbolKeyPress(*edtSymbol_, cmbProduct_->Text(), key);
        }
    });
}

// Checks the symbol from the cheapest test to the lookup: blank, series suffix, then the known
// symbols of the exchange and product. The first failure shows its message, puts the focus in the
// symbol box and returns false.
bool frmAlerts::CheckValidation() {
    const QString symbol = edtSymbol_->text().trimmed();
    const QString x = cmbExchange_->Text();
    const QString p = cmbProduct_->Text();
    if (symbol.isEmpty()) {
        prompt::MsgBox(QStringLiteral("Symbol field should not be blank."), prompt::vbCritical);
        edtPresetVal_->clear();
        edtSymbol_->setFocus();
        // The text may consist of blanks alone, which would stay in front of the next entry.
        edtSymbol_->clear();
        return false;
    }
    // Equities of the first Rix market are entered without a bracketed series and go straight to
    // the lookup.
    if (p == QLatin1String("EQUITY") && x != refdata::MarketDisplayNames().RixFirst) {
        if (!mdlMain::HasSeriesSuffix(symbol)) {
            prompt::MsgBox(
                session::IsEdition(Edition::Ulvan)
                    ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                    : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                prompt::vbInformation, QStringLiteral("Symbol field Validation"));
            // The text is kept, since only the suffix has to be added; a wrong suffix, below,
            // clears the box.
            edtSymbol_->setFocus();
            return false;
        }
        if (!mdlMain::IsValidSeriesSuffix(symbol)) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
            edtSymbol_->setFocus();
            edtSymbol_->clear();
            return false;
        }
    }
    if (!mdlGenericCodes::CheckSymbolValidation(symbol, x, p)) {
        prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
        // The box is disabled while a row is being modified, and a disabled widget cannot take the
        // focus.
        edtSymbol_->setEnabled(true);
        edtSymbol_->setFocus();
        edtSymbol_->clear();
        return false;
    }
    return true;
}

bool frmAlerts::ValidateTickSize(double value, double tick) {
    // Both numbers are turned into whole ten-thousandths, because a remainder of doubles such as
    // 0.05 is not exact. With a tick of 0.05, 100.15 gives 1001500 % 500 = 0 and passes; 100.12
    // gives 1001200 % 500 = 200 and is refused.
    const int64_t t = std::llround(tick * 10000.0);
    if (t <= 0) {
        // A tick of 0 would be a division by zero in the remainder. The exception ends
        // cmdSetalerts_Click before a row is added or a request is sent.
        throw std::runtime_error("Division by zero");
    }
    return std::llround(value * 10000.0) % t == 0;
}

// The tick of the symbol box's instrument: the master knows an equity by its symbol without
// the bracketed series, a contract by its name and its kind (the product alone names none, and
// a tick of 0 would refuse every derivative alert). A Rix market's alert is on one board, the
// first market's always the normal one, and a symbol may stand on several with ticks of their own.
double frmAlerts::SymbolTick() const {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const QString x = cmbExchange_->Text();
    const QString s = edtSymbol_->text().trimmed();
    // An empty board stands for the markets whose symbols are not divided by board.
    const QString board = x == n.RixFirst    ? kNormalBoard
                          : x == n.RixSecond ? lbltxtBoard_->text()
                                             : QString();
    return mdlLineReader::GetTickSize(
        mdlMain::HasSeriesSuffix(s) ? mdlMain::StripSeriesSuffix(s) : s, x,
        mdlLineReader::LookupKindOfProduct(cmbProduct_->Text()), board);
}

QString frmAlerts::TriggerText(double value) const {
    const int decimals = PriceMode() ? mdlGenericCodes::GetDecimalPlaces(edtSymbol_->text()) : 2;
    // The English locale groups thousands, so 1234.5 is shown as "1,234.50" and ReadNumber has to
    // drop the comma again. When the symbol gives no decimals, two are used.
    return QLocale(QLocale::English).toString(value, 'f', decimals > 0 ? decimals : 2);
}

// Turns the entry row into a request without changing anything in the window. It reads the
// widgets, so it must run before they are cleared. The record's Symbol pointer is left for Publish
// to set.
frmAlerts::Request frmAlerts::BuildRequest() const {
    Request r;
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const QString x = cmbExchange_->Text();
    const double value = ReadNumber(edtPresetVal_->text());
    r.rec.Exchange = mdlEnum::GetExchangeIndexByCode(
        mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(x)));
    r.rec.st_AlertType =
        mdlEnum::GetAlertTypeCode(mdlEnum::GetAlertTypeIndexByName(cmbAlert_->Text())).toInt();
    QString symbol;
    if (PriceMode()) {
        symbol = edtSymbol_->text();
        // The board becomes part of the symbol: "ABC" on the first Rix market is sent as "ABC-NR",
        // and on the second with the board taken from the list entry.
        if (x == n.RixFirst) {
            symbol += QLatin1Char('-') + kNormalBoard;
        } else if (x == n.RixSecond) {
            symbol += QLatin1Char('-') + lbltxtBoard_->text();
        }
        // Prices are sent in ten-thousandths and index values in hundredths: 123.45 becomes
        // 1234500 here and 12345 in the index branch.
        r.rec.st_Price = Rounded(value * 10000.0);
    } else {
        symbol = cmbIndex_->Text();
        r.rec.st_Price = Rounded(value * 100.0);
    }
    r.rec.st_AlertCondition = mdlEnum::GetAlertConditionIndexByCode(
        mdlEnum::GetAlertConditionCode(mdlEnum::GetAlertConditionIndexByName(cmbType_->Text())));
    const QString p = cmbProduct_->Text();
    // Index alerts share the segment of the first instrument type. FUTIRD is looked up under
    // FUTCUR, and products not named in these branches get 5.
    if (!PriceMode() || p == mdlEnum::GetInstrumentTypeName(0)) {
        r.rec.Segment = mdlEnum::GetInstrumentTypeCode(0).toInt();
    } else if (p == QLatin1String("FUTCUR") || p == QLatin1String("FUTIRD")) {
        r.rec.Segment = mdlGenericCodes::GetSegmentNoByDisplayName(x, QStringLiteral("FUTCUR"));
    } else if (p == QLatin1String("FUTCOM")) {
        r.rec.Segment = mdlGenericCodes::GetSegmentNoByDisplayName(x, QStringLiteral("FUTCOM"));
    } else {
        r.rec.Segment = 5;
    }
    const int32_t factor = PriceMode() ? FactorOf(cmbData_->Text().trimmed()) : 3;
    // The record has no place for "unknown", so a word FactorOf does not know is sent like an
    // alert without a data field.
    r.rec.st_FactorType = factor < 0 ? 3 : factor;
    r.symbol = symbol.toStdU16String();
    return r;
}

// Fills an existing grid row from the entry widgets, not from the request, and stores the request
// under a fresh row number. Callers clear the entry boxes only after this has run.
void frmAlerts::WriteRow(int row, const Request& r) {
    grid::MemTable& t = grdThis_->table();
    t.setRecNo(row);
    t.edit();
    const double value = ReadNumber(edtPresetVal_->text());
    t.setFieldByName(QStringLiteral("Alert Type"), cmbAlert_->Text());
    t.setFieldByName(QStringLiteral("Exch."), cmbExchange_->Text());
    t.setFieldByName(QStringLiteral("Symbol"),
                     PriceMode() ? edtSymbol_->text() : cmbIndex_->Text());
    // The blank is written even when there is no factor, so that FactorWord and ConditionName can
    // always split at the first one.
    t.setFieldByName(QStringLiteral("Condition"), (PriceMode() ? cmbData_->Text() : QString()) +
                                                      QLatin1Char(' ') + cmbType_->Text());
    t.setFieldByName(QStringLiteral("Trigger Value"), TriggerText(value));
    t.setFieldByName(QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    t.setFieldByName(QStringLiteral("Modify"), QStringLiteral("Modify"));
    // Each write takes a new number, also when a row is saved again. The old number's request has
    // to be gone from requests_ by then, as nothing would refer to it any more.
    const int rowNum = nextRowNum_++;
    t.setFieldByName(QStringLiteral("RowNum"), QString::number(rowNum));
    t.post();
    requests_[rowNum] = r;
}

void frmAlerts::Publish(const char* code, Request& r) {
    // Set right before sending. Requests are copied into requests_, and a copied string has
    // storage of its own, so a pointer taken earlier would belong to another string.
    r.rec.Symbol = r.symbol.data();
    mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), code, &r.rec, sizeof r.rec);
}

// Runs the checks common to both uses of the button, then adds a new alert or saves the one being
// modified. A failed check returns with the entries in place.
void frmAlerts::cmdSetalerts_Click() {
    err::Guard(QStringLiteral("frmAlerts.cmdSetalerts_Click"), [&] {
        const bool price = PriceMode();
        // Index names come from a combo, so only a typed symbol needs checking.
        if (price && !CheckValidation()) {
            return;
        }
        if (edtPresetVal_->text().trimmed().isEmpty()) {
            prompt::MsgBox(price ? QStringLiteral("Enter Price Value")
                                 : QStringLiteral("Enter Value"));
            edtPresetVal_->setFocus();
            return;
        }
        // Index values carry no tick of an instrument.
        if (price && !ValidateTickSize(ReadNumber(edtPresetVal_->text()), SymbolTick())) {
            prompt::MsgBox(QStringLiteral("Price is not in multiple of Tick Size"),
                           prompt::vbInformation, kMessageAlerts);
            edtPresetVal_->setFocus();
            return;
        }
        grid::MemTable& t = grdThis_->table();
        const QString caption = cmdSetalerts_->text();
        if (caption == kSetCaption) {
            // With five rows the limit is reached; with four, one more alert is accepted.
            if (t.recordCount() > 4) {
                prompt::MsgBox(QStringLiteral("You Cant Set More Than 5 Alerts"),
                               prompt::vbInformation, kMessageAlerts);
                return;
            }
            Request r = BuildRequest();
            t.append();
            t.setFieldByName(QStringLiteral("Board"), lbltxtBoard_->text());
            t.post();
            // The appended row is the last one, and rows count from 0.
            WriteRow(t.recordCount() - 1, r);
            edtSymbol_->clear();
            edtPresetVal_->clear();
            // WriteRow has just advanced the counter, so the number before it is the key of this
            // request. The stored request is published rather than the local copy.
            Publish("ALERTQ", requests_[nextRowNum_ - 1]);
        } else if (caption == kSaveCaption) {
            const auto held = requests_.find(modifyingRowNum_);
            if (held != requests_.end()) {
                // The very request the alert was set with, so the component finds it.
                Publish("ALCANCEL", held->second);
                refdata::Settings().WriteLog(2, 1,
                                             QStringLiteral("UIALERTS CANCEL REQUEST IS SENT"));
                requests_.erase(held);
            }
            // Looked up before LeaveModifyMode, which resets modifyingRowNum_ to -1.
            const int row = t.findKey(QString::number(modifyingRowNum_));
            LeaveModifyMode();
            Request r = BuildRequest();
            WriteRow(row < 0 ? 0 : row, r);
            Publish("ALERTQ", requests_[nextRowNum_ - 1]);
            refdata::Settings().WriteLog(2, 1,
                                         QStringLiteral("UIALERTS ADD MODIFY REQUEST IS SENT"));
            edtSymbol_->clear();
            edtPresetVal_->clear();
        }
    });
}

// Returns null for a row without a request. The pointer leads into requests_, so it ends when the
// row is cancelled, saved again or cleared.
const rec::AlertRequestRec* frmAlerts::RowRequest(int row) const {
    const auto it = requests_.find(Cell(*grdThis_, row, "RowNum").toInt());
    return it == requests_.end() ? nullptr : &it->second.rec;
}

void frmAlerts::CancelRow(int row) {
    if (prompt::MsgBox(QStringLiteral("Cancel this Alert"),
                       prompt::vbOKCancel | prompt::vbQuestion) != prompt::vbOK) {
        return;
    }
    const int rowNum = Cell(*grdThis_, row, "RowNum").toInt();
    const auto it = requests_.find(rowNum);
    if (it != requests_.end()) {
        Publish("ALCANCEL", it->second);
        refdata::Settings().WriteLog(2, 1,
                                     QStringLiteral("UIALERTS CANCEL REQUEST IS SENT-->Price-->") +
                                         QString::number(it->second.rec.st_Price));
        // Erased after the log line, which still reads the price through the iterator.
        requests_.erase(it);
    }
    grid::MemTable& t = grdThis_->table();
    // The row leaves the grid whether or not a request was found for it.
    t.setRecNo(row);
    t.deleteRecord();
}

// Loads a row back into the entry widgets and turns the button to Save. Nothing is sent here: the
// alert stays in force until cmdSetalerts_Click replaces it.
void frmAlerts::ModifyRow(int row) {
    if (prompt::MsgBox(QStringLiteral("Modify this Alert"),
                       prompt::vbOKCancel | prompt::vbQuestion) != prompt::vbOK) {
        return;
    }
    modifyingRowNum_ = Cell(*grdThis_, row, "RowNum").toInt();
    grdThis_->table().setRecNo(row);
    grdThis_->setEnabled(false);
    const QString type = Cell(*grdThis_, row, "Alert Type");
    const QString condition = Cell(*grdThis_, row, "Condition");
    // The row's exchange without the exchange change, which would empty the entry boxes.
    quiet_ = true;
    cmbExchange_->setText(Cell(*grdThis_, row, "Exch."));
    quiet_ = false;
    // Goes ahead of factor and condition, because a change of the alert type refills both combos
    // and would undo values set before it.
    cmbAlert_->setText(type);
    edtPresetVal_->setText(QString::number(ReadNumber(Cell(*grdThis_, row, "Trigger Value"))));
    if (type == QLatin1String("PRICE")) {
        edtSymbol_->setText(Cell(*grdThis_, row, "Symbol"));
        cmbData_->setText(FactorWord(condition));
        for (const char* p :
             {"FUTIDX", "FUTSTK", "OPTIDX", "OPTSTK", "FUTCUR", "OPTCUR", "FUTCOM"}) {
            // A contract's symbol starts with its six-letter product, as in "FUTIDX-...", and that
            // prefix picks the product.
            if (edtSymbol_->text().left(6) == QLatin1String(p)) {
                cmbProduct_->setText(QString::fromLatin1(p));
            }
        }
    } else {
        cmbIndex_->setText(Cell(*grdThis_, row, "Symbol"));
    }
    cmbType_->setText(ConditionName(condition));
    // What the alert is about stays fixed while it is modified; factor, condition and value remain
    // open to change.
    for (QWidget* w : std::initializer_list<QWidget*>{cmbAlert_, cmbExchange_, cmbProduct_,
                                                      edtSymbol_, cmbIndex_}) {
        w->setEnabled(false);
    }
    // Setting the symbol above ran edtSymbol_Change, which may have opened the list.
    lstDisp_->hide();
    cmdSetalerts_->setText(kSaveCaption);
}

// Returns the window to setting new alerts, after a save or when ClearDataSet removes the row
// under edit. The entry texts are left alone, since the save still builds its request from them.
void frmAlerts::LeaveModifyMode() {
    grdThis_->setEnabled(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtSymbol_, cmbIndex_, cmbProduct_, cmbAlert_}) {
        w->setEnabled(true);
    }
    // As in cmbAlert_Click, exchange and product are usable for price alerts only; this also
    // corrects the product combo the loop has just enabled.
    cmbExchange_->setEnabled(PriceMode());
    cmbProduct_->setEnabled(PriceMode());
    cmdSetalerts_->setText(kSetCaption);
    // Means that no row is being modified; ClearDataSet tests for it.
    modifyingRowNum_ = -1;
}

// Filters typed keys so that the box holds a plain decimal number; setting the key to 0 swallows
// it.
void frmAlerts::edtPresetVal_KeyPress(int16_t& key) {
    // An index value needs no symbol; a price waits for one.
    if (PriceMode() && edtSymbol_->text().trimmed().isEmpty()) {
        key = 0;
        return;
    }
    const QString text = edtPresetVal_->text();
    if (key >= '0' && key <= '9') {
        // The digit is judged as if it were added at the end of the text. The factor of 10000 is
        // the scale in which BuildRequest sends prices.
        const double v = (text + QChar(key)).toDouble();
        if (v < 0 || !IsBelowLongLimit(v * 10000.0)) {
            key = 0;
        }
    } else if (key == 8) {
    } else if (key == 13) {
        cmdSetalerts_->setFocus();
        key = 0;
    } else if (key == ',' || key == '.') {
        // A comma counts as the decimal point: typing "12,5" gives "12.5". A second point is
        // swallowed.
        key = text.contains(QLatin1Char('.')) ? int16_t{0} : int16_t{'.'};
    } else {
        key = 0;
    }
}

// Up (38) and Down (40) move the value by one step. The step is 0.05 unless the product or market
// calls for another: 0.0025 for the currency and FUTIRD products, the instrument's own tick for
// FUTCOM and the Rix markets.
void frmAlerts::edtPresetVal_KeyDown(int16_t& key) {
    if ((key != 38 && key != 40) || (PriceMode() && edtSymbol_->text().trimmed().isEmpty())) {
        return;
    }
    const QString p = cmbProduct_->Text();
    double step = 0.05;
    QString pattern = QStringLiteral("#######0.00");
    if (PriceMode() && (p == QLatin1String("FUTCUR") || p == QLatin1String("FUTIRD") ||
                        p == QLatin1String("OPTCUR"))) {
        step = 0.0025;
        pattern = QStringLiteral("#######0.0000");
    } else if (PriceMode() && p == QLatin1String("FUTCOM")) {
        step = SymbolTick();
    } else if (PriceMode() && (cmbExchange_->Text() == refdata::MarketDisplayNames().RixFirst ||
                               cmbExchange_->Text() == refdata::MarketDisplayNames().RixSecond)) {
        step = SymbolTick();
    }
    // An instrument without a tick gives no step, and the value stays as it is.
    if (step <= 0) {
        return;
    }
    double v = ReadNumber(edtPresetVal_->text());
    if (key == 40) {
        if (v <= 0) {
            return;
        }
        v = mdlMain::RoundToStep(v - step, step, false);
        // Stepping down stops at 0: from 0.02 a step of 0.05 would lead below it.
        if (v < 0) {
            v = 0;
        }
    } else {
        v = mdlMain::RoundToStep(v + step, step, true);
    }
    edtPresetVal_->setText(vb::Format(v, pattern));
    // Marks the arrow key as used. The early returns above leave it unchanged.
    key = 0;
}

void frmAlerts::HideWindow() {
    // A disabled symbol box belongs to a row being modified and keeps its text, so the alert under
    // edit still has its symbol when the window is shown again.
    if (edtSymbol_->isEnabled()) {
        edtSymbol_->clear();
    }
    if (edtPresetVal_->isEnabled()) {
        edtPresetVal_->clear();
    }
    if (cmbIndex_->ListCount() > 0) {
        cmbIndex_->setListIndex(0);
    }
    Hide();
}

// The form sees keys before its controls do, since key preview is on, and passes them to the
// handler of the control with the focus. Escape is dealt with first and works from anywhere in the
// window.
void frmAlerts::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        HideWindow();
        return;
    }
    if (edtSymbol_->hasFocus()) {
        edtSymbol_KeyPress(keyAscii);
    } else if (edtPresetVal_->hasFocus()) {
        edtPresetVal_KeyPress(keyAscii);
    } else if (cmbProduct_->hasFocus()) {
        err::Guard(QStringLiteral("frmAlerts.cmbProduct_KeyPress"), [&] {
            if (keyAscii == 13) {
                cmbAlert_->setFocus();
            }
            // The symbol belongs to the product chosen before, so any key in the product combo,
            // Enter included, empties it.
            edtSymbol_->clear();
        });
    } else if (keyAscii == 13) {
        // Enter walks the entry row.
        const std::pair<QWidget*, QWidget*> next[] = {
            {cmbExchange_, cmbProduct_},
            {cmbAlert_, edtSymbol_},
            {cmbData_, cmbType_},
            {cmbType_, edtPresetVal_},
        };
        for (const auto& [from, to] : next) {
            if (from->hasFocus()) {
                to->setFocus();
                // Without the break the next pair could find the focus just moved to its own first
                // widget: from cmbData_ one Enter would run through cmbType_ to edtPresetVal_.
                break;
            }
        }
    }
}

// Handles what gives no character, such as the arrows: in the symbol box they go to the look-ahead
// list, in the value box they step the number.
void frmAlerts::KeyDown(int16_t& keyCode, int16_t /*shift*/) {
    if (edtSymbol_->hasFocus()) {
        edtSymbol_KeyDown(keyCode);
    } else if (edtPresetVal_->hasFocus()) {
        edtPresetVal_KeyDown(keyCode);
    }
}

void frmAlerts::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    // When the whole program is ending the window may really unload. Otherwise the close is
    // cancelled and the window hidden, because unloading would lose the requests needed to cancel
    // the alerts still set.
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        return;
    }
    HideWindow();
    cancel = true;
}
