/*
 * Shows and saves the look of the tickers, and doubles as the symbol picker for the depth window's
 * tabs. The mode name in callerForm_ decides which: Load settles it, trims the layout to suit,
 * reads the stored values into settings_ and copies them to the controls. Colours, font and arrow
 * changes go straight into settings_, while rows, option and chosen symbols are collected when OK
 * saves. Saving comes before applying, and applying may swap one ticker window for another. In
 * depth mode nothing is saved: ticked rows become tabs.
 */
#include "market/frmTickerSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "depth/frmStkQt.h"
#include "market/TickerFeed.h"
#include "market/frmCustomiseTicker.h"
#include "market/frmIndex.h"
#include "market/frmRollingTicker.h"
#include "market/frmSensex.h"
#include "market/frmTicker.h"
#include "pelk/records/broadcast.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/WorkspaceCalls.h"
#include "widgets/grid/FlexGrid.h"
#include "widgets/style/Glyphs.h"

using session::Edition;

namespace pelkui_market {

void RegisterFrmTickerSettings() {
    modules::RegisterWindow<frmTickerSettings>(QStringLiteral("frmTickerSettings"));
}

}  // namespace pelkui_market

namespace {

// These characters are stored as the text of column 0 and drawn in Wingdings, so the mark is also
// the row's only record of being ticked. Ticked compares against kTicked, and a mark written in
// another way would read as unticked.
const QString kTicked = QString(QChar(0xFE));
const QString kUnticked = QString(QChar(0xA8));
const QString kWingdings = QStringLiteral("Wingdings");
// The mode names are compared with callerForm_. Outside the two market modes the name is also the
// section that ReadIniFile reads, so changing it would lose touch with the stored values.
const QString kDepthMode = QStringLiteral("NormalOrderBook");
const QString kRollingMode = QStringLiteral("RollingTradeTicker");
constexpr int kSubjectMarketTicker = 3;
// In twips, added to the preview's height and to the top of the controls below it, so the gaps
// stay the same. The preview ends at 2250 + 1005 + 240 = 3495 and the arrow box starts at 3360 +
// 240 = 3600. OK and Cancel keep their fixed place at 6240.
constexpr int kPreviewGrowth = 240;
// The move buttons are a little larger than the design's 375 twips, which cut the 18-point
// double arrow's line.
constexpr int kMoveButton = 420;

// Takes twips and converts to pixels. The position counts from the widget's parent, so controls in
// the symbol frame or the type group are given offsets inside that box, not inside the form.
void Place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(forms::Twips::toPx(x), forms::Twips::toPx(y), forms::Twips::toPx(width),
                   forms::Twips::toPx(height));
}

// The parent widget owns the label, so callers may drop the returned pointer or keep it without
// deleting it. The default height of 255 twips suits a single line of text.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
              int h = 255) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    Place(l, x, y, w, h);
    return l;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                    int h) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    Place(b, x, y, w, h);
    return b;
}

// Null while no main window has been built, so the callers here test the result before using it.
modules::MainWindowCalls* MainWindow() {
    return modules::BuiltMainWindow();
}

// This one test changes several things that have to agree: five symbol options instead of three,
// another set of preview patterns, the series in depth symbol texts, and the board check when open
// tabs are matched to rows.
bool Edition4() {
    return session::IsEdition(Edition::Ulvan);
}

// An equity table the symbol lists are drawn from. The Rix table lists its normal and spot
// boards' rows by symbol; another market's rows carry their series and exchange, as one
// symbol is listed under several of them.
struct SymbolTable {
    // Borrowed from mdlLineReader, which keeps the table; nothing here frees it.
    const refdata::EquityTable* table;
    // Chooses both the board filter in Listable and the shorter text in SymbolText.
    bool rix;
};

// Depth tabs are Rix instruments. The customise ticker shows trades of the user's own markets
// only: it lists their equities, and the Rix table only with a Rix market.
std::vector<SymbolTable> SymbolTables(bool customise) {
    // Depth tabs use the Rix table whatever markets are enabled.
    if (!customise) {
        return {{&mdlLineReader::RixVeyEquityMaster(), true}};
    }
    // The order of the tests below is the order in which rows are listed, and also the order in
    // which StoredSymbolText searches for an id.
    const auto on = [](refdata::Market market) { return refdata::Settings().Enabled(market); };
    std::vector<SymbolTable> tables;
    if (on(refdata::Market::NseEquity)) {
        tables.push_back({&mdlLineReader::NseEquityMaster(), false});
    }
    if (on(refdata::Market::Bse)) {
        tables.push_back({&mdlLineReader::BseEquityMaster(), false});
    }
    // Both Rix markets draw on one table, so a single test covers them. Two separate tests would
    // list each symbol twice for a user who has both.
    if (on(refdata::Market::RixFirst) || on(refdata::Market::RixSecond)) {
        tables.push_back({&mdlLineReader::RixVeyEquityMaster(), true});
    }
    return tables;
}

// Filters what is offered for choosing. StoredSymbolText does not apply it, so a stored id still
// finds its text when its row is on a board that is not offered.
bool Listable(const SymbolTable& from, int row) {
    if (!from.rix) {
        return true;
    }
    const QString board = from.table->Text(row, refdata::EquityCol::BoardCode);
    return board == QLatin1String("NR") || board == QLatin1String("SP");
}

// Builds the text of list column 1. For a symbol ABC of series EQ on exchange X, a non-Rix row
// reads "ABC (EQ) X"; a Rix row reads "ABC (EQ)" for depth tabs in edition 4 and plain "ABC"
// otherwise. PreTicked compares this same text with the tab captions, so a change of format here
// also changes which rows come up ticked.
QString SymbolText(const SymbolTable& from, int row, bool depthTabs) {
    const refdata::EquityTable& t = *from.table;
    const QString symbol = t.Text(row, refdata::EquityCol::Symbol);
    if (from.rix) {
        return depthTabs && Edition4()
                   ? symbol + QStringLiteral(" (") + t.Text(row, refdata::EquityCol::Series) + u')'
                   : symbol;
    }
    return symbol + QStringLiteral(" (") + t.Text(row, refdata::EquityCol::Series) +
           QStringLiteral(") ") + t.Text(row, refdata::EquityCol::ExchangeCode);
}

// The pattern the preview shows above its sample cell.
QString Pattern(int option) {
    // The same option number means different patterns in the two sets: option 2 has a price in
    // edition 4 but a timestamp and no price elsewhere. The default branch serves option 1 in
    // edition 4, and in both sets any number without a case, such as the 0 that toInt gives for an
    // empty combo text.
    if (Edition4()) {
        switch (option) {
            case 2:
                return QStringLiteral("<symbol> @ <price> {<net change>}");
            case 3:
                return QStringLiteral("<symbol> <quantity> @ <price>");
            case 4:
                return QStringLiteral("<symbol> <quantity> @ <price> {<net change>}");
            case 5:
                return QStringLiteral("<timestamp> <symbol> <quantity> @ <price> {<net change>}");
            default:
                return QStringLiteral("<symbol> @ <price>");
        }
    }
    switch (option) {
        case 1:
            return QStringLiteral("<symbol> <quantity> @ <price> {<net change>}");
        case 2:
            return QStringLiteral("<timestamp> <symbol> {<net change>}");
        case 3:
            return QStringLiteral("<symbol> {<net change>}");
        default:
            return QStringLiteral("<timestamp> <symbol> <quantity> @ <price> {<net change>}");
    }
}

// A loaded window of the name, or null.
forms::FormBase* Loaded(const char* name) {
    // A form may be known to the registry without being loaded, so both facts are tested. Callers
    // can then act on the open window without touching one that is not open.
    forms::FormBase* f = forms::FormRegistry::FindByName(QString::fromLatin1(name));
    return f != nullptr && f->isLoaded() ? f : nullptr;
}

// The depth window that is current now. The result can be null, so it is fetched afresh and tested
// by each caller instead of being kept.
frmStkQt* DepthWindow() {
    return frmStkQt::Window(frmStkQt::CurrentWindow());
}

}  // namespace

// Builds the controls of every mode at the design size. Hiding, disabling and moving them for one
// mode is left to Load, where the mode is settled, and no stored value is read here.
frmTickerSettings::frmTickerSettings() : VbForm(QStringLiteral("frmTickerSettings")) {
    setHideOnClose(false);
    setCaption(QStringLiteral("Market Ticker Settings"));
    // A framed window of the workspace: its caption and close box show with or without a
    // window manager.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setClosesOnEscape(true);
    resize(forms::Twips::toPx(9510), forms::Twips::toPx(6855));

    Label(this, "Label11", QStringLiteral("Colors"), 120, 120, 2000)
        ->setStyleSheet(QStringLiteral("font-weight: bold"));
    struct ColourRow {
        const char* label;
        const char* caption;
        const char* swatch;
        const char* button;
        int top;
    };
    // The order of the rows is a contract: positive, negative, general, background, highlight.
    // ShowIniData and cmdColor_Click index their own arrays in the same order, so a row moved here
    // must be moved there too. The last row's top of 6960 is below the form's design height of
    // 6855, so it is out of view although its swatch is still filled.
    const ColourRow rows[5] = {
        {"Label1", "Nett Change Positive:", "lblColorPositive", "cmdColorPositive", 420},
        {"Label4", "Nett Change Negative:", "lblColorNegative", "cmdColorNegative", 780},
        {"Label8", "Unchange:", "lblColorForeground", "cmdColorForeground", 1140},
        {"Label10", "Background:", "lblColorBackground", "cmdColorBackground", 1500},
        {"Label6", "Highlight:", "lblColorHighlight", "cmdColorHighlight", 6960},
    };
    for (int i = 0; i < 5; ++i) {
        const ColourRow& r = rows[i];
        QLabel* caption =
            Label(this, r.label, QString::fromLatin1(r.caption), 120, r.top + 30, 2100);
        if (i == 0) {
            caption->setText(QStringLiteral("Net Change Positive:"));
        } else if (i == 1) {
            caption->setText(QStringLiteral("Net Change Negative:"));
        }
        swatches_[i] = Label(this, r.swatch, QString(), 2280, r.top, 1080, 315);
        // The colour is shown through the palette's Window role, which a label paints only when it
        // fills its background.
        swatches_[i]->setAutoFillBackground(true);
        swatches_[i]->setFrameShape(QFrame::Box);
        auto* b = new style::GlyphButton(QStringLiteral("Webdings"), QStringLiteral("6"), this);
        b->setObjectName(QString::fromLatin1(r.button));
        Place(b, 3375, r.top, 315, 315);
        colourButtons_[i] = b;
        // The index is captured by value, so each button keeps its own number after the loop
        // variable is gone.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
    }

    Label(this, "Label12", QStringLiteral("Symbol option"), 120, 1980, 1500)
        ->setStyleSheet(QStringLiteral("font-weight: bold"));
    cboOption_ = new forms::VbComboBox(this);
    cboOption_->setObjectName(QStringLiteral("cboSymbolOption"));
    cboOption_->setDropDownList(true);
    Place(cboOption_, 120, 2250, 900, 315);
    // Picking an option is what redraws the preview; Preview has no other caller here.
    cboOption_->onClick([this] { Preview(); });
    // The preview is taller than the design's 1005 twips, which cut its wrapped sample cell;
    // the controls below move down by as much.
    lblPreview_ = Label(this, "lblSymbolOption", QStringLiteral("<symbol>"), 1185, 2250, 2505,
                        1005 + kPreviewGrowth);
    lblPreview_->setWordWrap(true);
    lblPreview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPreview_->setFrameShape(QFrame::StyledPanel);

    chkArrow_ = new QCheckBox(QStringLiteral("Show up/down Arrow"), this);
    chkArrow_->setObjectName(QStringLiteral("chkShowArrow"));
    Place(chkArrow_, 120, 3360 + kPreviewGrowth, 2600, 285);
    // Stored as 0 or 1, not as a bool, and ShowIniData tests for exactly 1. The clicked signal
    // comes from a click and not from setChecked, so filling the box from the stored value does
    // not write back into settings_.
    connect(chkArrow_, &QCheckBox::clicked, this,
            [this](bool on) { settings_.arrows = on ? 1 : 0; });

    lblRows_ = Label(this, "Label14", QStringLiteral("Rows"), 120, 3780 + kPreviewGrowth, 900);
    lblRows_->setStyleSheet(QStringLiteral("font-weight: bold"));
    cboRows_ = new forms::VbComboBox(this);
    cboRows_->setObjectName(QStringLiteral("cboGridRows"));
    cboRows_->setDropDownList(true);
    Place(cboRows_, 120, 4050 + kPreviewGrowth, 900, 315);
    frTickerType_ = new QGroupBox(QStringLiteral("Ticker Type"), this);
    frTickerType_->setObjectName(QStringLiteral("frTickerType"));
    Place(frTickerType_, 1185, 3720 + kPreviewGrowth, 2505, 720);
    optNormal_ = new QRadioButton(QStringLiteral("&Normal"), frTickerType_);
    optNormal_->setObjectName(QStringLiteral("optNormal"));
    Place(optNormal_, 120, 330, 1100, 285);
    optRolling_ = new QRadioButton(QStringLiteral("&Rolling"), frTickerType_);
    optRolling_->setObjectName(QStringLiteral("optRolling"));
    Place(optRolling_, 1300, 330, 1100, 285);
    optNormal_->setChecked(true);
    // Going back to normal brings back the row count held in settings_, which the rolling choice
    // leaves alone: a count of 4 selects index 3. The range test also covers a combo that has not
    // been filled yet. ReadIniFile runs this handler too, by calling click().
    connect(optNormal_, &QRadioButton::clicked, this, [this] {
        if (!MarketMode()) {
            return;
        }
        cboRows_->setEnabled(true);
        if (settings_.rows > 0 && settings_.rows <= cboRows_->ListCount()) {
            cboRows_->setListIndex(settings_.rows - 1);
        }
    });
    // A rolling ticker has one row, so the combo is put on its first entry and locked.
    // settings_.rows keeps its old value until WriteIniFile reads the combo.
    connect(optRolling_, &QRadioButton::clicked, this, [this] {
        if (!MarketMode()) {
            return;
        }
        cboRows_->setListIndex(0);
        cboRows_->setEnabled(false);
    });

    Label(this, "Label2", QStringLiteral("Font"), 120, 4680 + kPreviewGrowth, 900)
        ->setStyleSheet(QStringLiteral("font-weight: bold"));
    cmdFont_ = Button(this, "cmdShowFontDlg", QStringLiteral("&Font Picker"), 120,
                      4950 + kPreviewGrowth, 1500, 375);
    connect(cmdFont_, &QPushButton::clicked, this, [this] { cmdShowFontDlg_Click(); });

    cmdOk_ = Button(this, "cmdOk", QStringLiteral("&OK"), 900, 6240, 1215, 405);
    cmdCancel_ = Button(this, "cmdCancel", QStringLiteral("Cancel"), 2250, 6240, 1215, 405);
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // The symbol frame.
    fraSymSel_ = new QGroupBox(this);
    fraSymSel_->setObjectName(QStringLiteral("fraSymSel"));
    Place(fraSymSel_, 4020, 0, 5430, 6795);
    Label(fraSymSel_, "Label3", QStringLiteral("Symbol selection"), 120, 120, 2500)
        ->setStyleSheet(QStringLiteral("font-weight: bold"));
    Label(fraSymSel_, "Label5", QStringLiteral("Symbol:"), 120, 510, 700);
    txtSymbol_ = new QLineEdit(fraSymSel_);
    txtSymbol_->setObjectName(QStringLiteral("txtSymbol"));
    Place(txtSymbol_, 840, 450, 1430, 315);
    connect(txtSymbol_, &QLineEdit::textEdited, this,
            [this](const QString& text) { txtSymbol_Change(text); });
    fxgSymbols_ = new grid::FlexGrid(fraSymSel_);
    fxgSymbols_->setObjectName(QStringLiteral("fxgSymbols"));
    Place(fxgSymbols_, 120, 840, 2150, 5040);
    lblSelected_ = Label(fraSymSel_, "lblSelectedSymbols", QStringLiteral("Selected Symbols:"),
                         2760, 510, 2150);
    fxgSelected_ = new grid::FlexGrid(fraSymSel_);
    fxgSelected_->setObjectName(QStringLiteral("fxgSelectedSymbols"));
    Place(fxgSelected_, 2760, 840, 2150, 5040);
    struct Move {
        const char* name;
        const char* caption;
        const char* tip;
        int left;
        int top;
        double points;
    };
    // The connections below address these buttons by index: add, add all, remove, remove all. Load
    // also disables or hides them by index. The double arrow is written as two UTF-8 bytes, which
    // is why the captions go through fromUtf8.
    const Move moves[4] = {
        {"cmdAddSymbols", ">", " Add Symbols ", 2310, 2400, 9.75},
        {"cmdAddAllSymbols", "\xC2\xBB", " Add All Symbols ", 2310, 2880, 18},
        {"cmdRemoveSymbols", ">", " Remove Symbols ", 4950, 2400, 9.75},
        {"cmdRemoveAllSymbols", "\xC2\xBB", " Remove All Symbols ", 4950, 2880, 18},
    };
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = Button(fraSymSel_, moves[i].name, QString::fromUtf8(moves[i].caption),
                                moves[i].left, moves[i].top, kMoveButton, kMoveButton);
        b->setToolTip(QString::fromLatin1(moves[i].tip));
        b->setFont(style::MapFont(QStringLiteral("MS Sans Serif"), moves[i].points, true));
        moveButtons_[i] = b;
    }
    connect(moveButtons_[0], &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frmTickerSettings.cmdAddSymbols_Click"),
                   [this] { AddTickedSymbols(); });
    });
    connect(moveButtons_[1], &QPushButton::clicked, this, [this] { cmdAddAllSymbols_Click(); });
    connect(moveButtons_[2], &QPushButton::clicked, this, [this] { RemoveTickedSymbols(); });
    connect(moveButtons_[3], &QPushButton::clicked, this, [this] { cmdRemoveAllSymbols_Click(); });
    chkSelectAll_ = new QCheckBox(QStringLiteral("Select All"), fraSymSel_);
    chkSelectAll_->setObjectName(QStringLiteral("chkSelectAll"));
    Place(chkSelectAll_, 120, 5970, 1600, 285);
    connect(chkSelectAll_, &QCheckBox::clicked, this, [this](bool on) { chkSelectAll_Click(on); });
    cmdUpdate_ = Button(fraSymSel_, "cmdUpdateSymbols", QStringLiteral("OK"), 120, 6300, 1000, 375);
    cmdSymCancel_ =
        Button(fraSymSel_, "cmdSymCancel", QStringLiteral("Cancel"), 1245, 6300, 1000, 375);
    connect(cmdUpdate_, &QPushButton::clicked, this, [this] { cmdUpdateSymbols_Click(); });
    connect(cmdSymCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Both lists share the column layout of LayOutList, so one delegate type and one toggle
    // routine serve them. The list pointer is captured by value for use after the loop.
    for (grid::FlexGrid* list : {fxgSymbols_, fxgSelected_}) {
        list->setItemDelegate(new style::GlyphDelegate(list));
        list->events.Click = [this, list] { ToggleMark(*list); };
    }
    // Space (32) toggles the current row. Enter (13) completes the choice: in depth mode it does
    // what the frame's OK does, otherwise it moves the ticked rows to the chosen list and puts
    // that list on its first row.
    fxgSymbols_->events.KeyPress = [this](int16_t& key) {
        if (key == 32) {
            ToggleMark(*fxgSymbols_);
        } else if (key == 13) {
            if (DepthTabs()) {
                cmdUpdateSymbols_Click();
            } else {
                AddTickedSymbols();
                if (fxgSelected_->Rows() > 0) {
                    fxgSelected_->setRow(0);
                }
            }
        }
    };
    // The mirror of the other list: space toggles a mark, and Enter takes the ticked rows out.
    fxgSelected_->events.KeyPress = [this](int16_t& key) {
        if (key == 32) {
            ToggleMark(*fxgSelected_);
        } else if (key == 13) {
            RemoveTickedSymbols();
        }
    };
    // Enter in the search box jumps to the first match so the user can go on by keyboard. With no
    // match listed the key is left as it was.
    onKeyPress(txtSymbol_, [this](int16_t& key) {
        if (key == 13 && fxgSymbols_->Rows() > 0) {
            fxgSymbols_->setRow(0);
            fxgSymbols_->setFocus();
            // Taken here: it must not press OK as well.
            key = 0;
        }
    });
}

frmTickerSettings::~frmTickerSettings() = default;

// The normal and rolling tickers are one mode for layout and storage: the same narrowed window,
// the same section and the same type buttons. Code that must tell them apart compares callerForm_
// itself.
bool frmTickerSettings::MarketMode() const {
    return callerForm_ == market::kTradeTicker || callerForm_ == kRollingMode;
}
bool frmTickerSettings::Customise() const {
    return callerForm_ == market::kCustomiseTicker;
}
bool frmTickerSettings::DepthTabs() const {
    return callerForm_ == kDepthMode;
}
// Has to be called before the form loads. Load keeps a mode that is already set and arranges the
// controls once for it, so a later call would change the tests without changing the layout.
// fnListAllSymbols loads the form, so it must come after this call as well.
void frmTickerSettings::CallFromDepthTabs() {
    callerForm_ = kDepthMode;
}

// Sets the layout the rest of the code relies on: column 0 the mark, column 1 the symbol text,
// column 2 the unique id. The id column has no width, so the user does not see it but it can still
// be read. Any rows already in the list are dropped.
void frmTickerSettings::LayOutList(grid::FlexGrid& list) {
    list.setFixedRows(0);
    list.setFixedCols(0);
    list.setCols(3);
    list.setRows(0);
    list.setColWidth(0, 375);
    list.setColWidth(1, 1700);
    list.setColWidth(2, 0);
    list.setColAlignment(1, 1);  // left, centred vertically
}

// Without "Select All" and the frame's own buttons, both lists take the room below them.
void frmTickerSettings::GrowListsIntoFreedRoom() {
    // The lists now reach down to 840 + 5520 = 6360 twips, past the top of "Select All" at 5970,
    // so this suits only the modes that hide that box and the frame's buttons.
    Place(fxgSymbols_, 120, 840, 2150, 5040 + 480);
    Place(fxgSelected_, 2760, 840, 2150, 5040 + 480);
}

void frmTickerSettings::Load() {
    // An opener names the mode; without one, the market ticker's settings.
    if (callerForm_.isEmpty()) {
        callerForm_ = market::TickerSettingsCaller();
    }
    if (callerForm_.isEmpty()) {
        callerForm_ = market::kTradeTicker;
    }
    err::Guard(QStringLiteral("frmTickerSettings.Form_Load"), [this] {
        const bool rolling = session::Flags().TickerMode != 0;
        if (MarketMode()) {
            resize(forms::Twips::toPx(3960), height());
            // The symbol frame lies beyond the narrowed window.
            fraSymSel_->hide();
            chkSelectAll_->hide();
            for (QWidget* w : std::initializer_list<QWidget*>{txtSymbol_, fxgSymbols_, fxgSelected_,
                                                              moveButtons_[0], moveButtons_[1],
                                                              moveButtons_[2], moveButtons_[3]}) {
                w->setEnabled(false);
            }
            setCaption(rolling ? QStringLiteral("Rolling Market Ticker Settings")
                               : QStringLiteral("Market Ticker Settings"));
            cmdUpdate_->hide();
            cmdSymCancel_->hide();
            GrowListsIntoFreedRoom();
            frTickerType_->show();
        } else if (Customise()) {
            chkSelectAll_->hide();
            lblRows_->setEnabled(false);
            cboRows_->setEnabled(false);
            setCaption(QStringLiteral("Customize Ticker Settings"));
            cmdUpdate_->hide();
            cmdSymCancel_->hide();
            GrowListsIntoFreedRoom();
            frTickerType_->hide();
        } else if (DepthTabs()) {
            setCaption(QStringLiteral("Add Symbol"));
            for (QWidget* w : std::initializer_list<QWidget*>{
                     cmdOk_, cmdCancel_, colourButtons_[0], colourButtons_[1], colourButtons_[2],
                     colourButtons_[3], cboOption_, cboRows_, cmdFont_, moveButtons_[0],
                     moveButtons_[1], moveButtons_[2], moveButtons_[3], fxgSelected_}) {
                w->setEnabled(false);
            }
            chkArrow_->hide();
            frTickerType_->hide();
            // Enter would otherwise still be tied to the ticker's OK button, which is disabled in
            // this mode.
            cmdOk_->setDefault(false);
            // The search list wide enough for "symbol (group)" beside its scroll bar.
            Place(fxgSymbols_, 120, 840, 2500, 5040);
            Place(txtSymbol_, 840, 450, 1780, 315);
            // The list's left offset, its width and a right margin: 120 + 2500 + 150 = 2770 twips.
            resize(forms::Twips::toPx(120 + 2500 + 150), height());
            // The frame is moved over the ticker controls, which stay on the form beneath it.
            // Filling its background and raising it is what covers them.
            fraSymSel_->setGeometry(0, 0, width(), fraSymSel_->height());
            fraSymSel_->setAutoFillBackground(true);
            fraSymSel_->raise();
        }
        LayOutList(*fxgSymbols_);
        LayOutList(*fxgSelected_);
        if (DepthTabs()) {
            // Has to follow LayOutList, which sets this column to 1700 for both lists.
            fxgSymbols_->setColWidth(1, 1800);
            // The disabled move buttons and chosen list lie beyond the narrowed window.
            for (QWidget* w :
                 std::initializer_list<QWidget*>{moveButtons_[0], moveButtons_[1], moveButtons_[2],
                                                 moveButtons_[3], fxgSelected_, lblSelected_}) {
                w->hide();
            }
        }
        // Laid out for its mode on the design screen, then scaled; it is placed by the scaled
        // windows beside it.
        forms::ScaleFormToScreen(*this);
        if (MarketMode() || Customise()) {
            // Centred under the ticker the settings are for.
            const forms::FormBase* ticker = forms::FormRegistry::FindByName(
                Customise() ? QStringLiteral("frmCustomiseTicker") : QStringLiteral("frmTicker"));
            // The left edge is half the difference in width: a ticker 12000 wide and a dialog 3960
            // wide give 4020. The absolute value keeps the result from going negative when the
            // dialog is the wider one. With no ticker loaded the dialog is not moved.
            if (ticker != nullptr && ticker->isLoaded()) {
                Move(std::abs(ticker->Width() - Width()) / 2, ticker->Height());
            }
        }
        UpdateSelectedLabel();
        // The combos have to be filled before the settings are read. ReadIniFile clicks a type
        // button whose handler selects a row entry, and ShowIniData checks the stored numbers
        // against the entry counts.
        for (const char* option : {"1", "2", "3"}) {
            cboOption_->AddItem(QString::fromLatin1(option));
        }
        if (Edition4()) {
            cboOption_->AddItem(QStringLiteral("4"));
            cboOption_->AddItem(QStringLiteral("5"));
        }
        for (int r = 1; r <= 5; ++r) {
            cboRows_->AddItem(QString::number(r));
        }
        // Filling picks no entry; the stored values do.
        cboOption_->setCurrentIndex(-1);
        cboRows_->setCurrentIndex(-1);
        ReadIniFile();
        ShowIniData();
        // Places the picker at the right edge of the main window, above the message window if
        // there is one. With an inner height of 12000, a picker of 6855 and messages of 2000, the
        // top is 12000 - 6855 - 2000 + 200 = 3345. This comes after scaling because it needs the
        // final width and height.
        if (DepthTabs()) {
            if (const modules::MainWindowCalls* main = MainWindow()) {
                const frmMessageWindow* messages = modules::BuiltWindowOrNull<frmMessageWindow>();
                const int inner = static_cast<int>(forms::Twips::fromPx(main->Widget()->height()));
                const int innerWidth =
                    static_cast<int>(forms::Twips::fromPx(main->Widget()->width()));
                Move(innerWidth - Width(),
                     inner - Height() - (messages != nullptr ? messages->Height() : 0) + 200);
            }
        }
    });
}

// Closing saves nothing. Cancel, Escape and the close box drop the edits held in settings_, since
// WriteIniFile is called only from cmdOk_Click.
void frmTickerSettings::Unload(bool&) {}

// Both market modes use one section, while the customise and depth modes each use the section of
// their own name. Symbols are asked for only in the modes that use the symbol frame, and the
// normal or rolling choice only when the rolling ticker is the caller. section_ is kept because
// WriteIniFile writes back to the same place.
void frmTickerSettings::ReadIniFile() {
    section_ = MarketMode() ? market::kTradeTicker : callerForm_;
    QStringList unreadable;
    settings_ = market::ReadTickerSettings(section_,
                                           {.rows = true,
                                            .highlight = true,
                                            .symbols = Customise() || DepthTabs(),
                                            .mode = callerForm_ == kRollingMode},
                                           &unreadable);
    // Each entry has the form key=value, and everything after the first equals sign is taken, so
    // "k=a=b" gives "a=b". Each value has a Guard of its own, named with the length and the text,
    // for example "::3,a=b", so that several bad values are reported one by one.
    for (const QString& value : unreadable) {
        // The key keeps its default; the user is told which value could not be read.
        const QString raw = value.section(u'=', 1);
        err::Guard(QStringLiteral("frmTickerSettings.ReadIniFile::") + QString::number(raw.size()) +
                       u',' + raw,
                   [] { err::Raise(err::kTypeMismatch); });
    }
    // setChecked alone does not emit clicked. The click() call runs the handler that unlocks or
    // locks the rows combo to match the stored type.
    if (callerForm_ == kRollingMode) {
        optRolling_->setChecked(settings_.rolling);
        optNormal_->setChecked(!settings_.rolling);
        (settings_.rolling ? optRolling_ : optNormal_)->click();
    } else if (callerForm_ == market::kTradeTicker) {
        optNormal_->click();
    } else {
        // Qt does not let the checked button of an auto-exclusive group be unchecked, so
        // exclusivity has to go first. After this neither type is chosen, and both ApplyNow and
        // the save see the normal button as off.
        optNormal_->setAutoExclusive(false);
        optRolling_->setAutoExclusive(false);
        optNormal_->setChecked(false);
        optRolling_->setChecked(false);
    }
}

void frmTickerSettings::ShowIniData() {
    err::Guard(QStringLiteral("frmTickerSettings.ShowIniData"), [this] {
        // Same order as the rows table in the constructor, since the index picks the swatch.
        const QColor colours[5] = {settings_.positive, settings_.negative, settings_.general,
                                   settings_.background, settings_.highlight};
        for (int i = 0; i < 5; ++i) {
            QPalette p = swatches_[i]->palette();
            p.setColor(QPalette::Window, colours[i]);
            swatches_[i]->setPalette(p);
        }
        // Options count from 1 and list indexes from 0, so option 3 selects index 2. The upper
        // limit depends on the edition: a stored 5 is valid with five entries and raises an error
        // with three.
        if (settings_.option < 1 || settings_.option > cboOption_->ListCount()) {
            err::Raise(380, QStringLiteral("Invalid property value"));
        }
        cboOption_->setListIndex(settings_.option - 1);
        if (settings_.rows < 1 || settings_.rows > cboRows_->ListCount()) {
            err::Raise(380, QStringLiteral("Invalid property value"));
        }
        // In rolling mode the combo is locked on its first entry, and the stored count must not
        // replace that. The customise mode also has the combo disabled but no type checked, so it
        // passes this test and is set to one row further down.
        if (cboRows_->isEnabled() || !optRolling_->isChecked()) {
            cboRows_->setListIndex(settings_.rows - 1);
        }
        chkArrow_->setChecked(settings_.arrows == 1);
        if (Customise()) {
            ShowStoredSymbols();
            cboRows_->setListIndex(0);
        }
    });
}

// Shows the pattern, a blank line and a sample cell. The sample comes from the same
// CellStringBuilder the ticker window offers, so the two change together. The lambda passes one
// set of sample values to either builder, and the rolling builder is called apart because it takes
// one more argument. In depth mode only the pattern is shown.
void frmTickerSettings::Preview() {
    const int option = cboOption_->Text().toInt();
    QString text = Pattern(option) + QStringLiteral("\r\n\r\n");
    const QString price = Edition4() ? QStringLiteral("99999.99") : QStringLiteral("999999.99");
    const auto sample = [&](auto builder) {
        return builder(static_cast<int16_t>(option), QStringLiteral("09:09:09"),
                       QStringLiteral("SYMBNAME"), QStringLiteral("99999"), price,
                       QStringLiteral("-999.99"));
    };
    if (callerForm_ == market::kTradeTicker) {
        text += sample(&frmTicker::CellStringBuilder);
    } else if (Customise()) {
        text += sample(&frmCustomiseTicker::CellStringBuilder);
    } else if (callerForm_ == kRollingMode) {
        // Outside edition 4 the rolling cell is the normal one with the symbol drawn before it.
        text += frmRollingTicker::CellStringBuilder(
            static_cast<int16_t>(option), QStringLiteral("09:09:09"), QStringLiteral("SYMBNAME"),
            QStringLiteral("99999"), price, QStringLiteral("-999.99"), true);
    }
    lblPreview_->setText(text);
}

// The index follows the rows table of the constructor. A cancelled or invalid pick changes
// nothing; a valid one changes settings_ and the swatch, and reaches the file only when OK saves.
void frmTickerSettings::cmdColor_Click(int which) {
    QColor* members[5] = {&settings_.positive, &settings_.negative, &settings_.general,
                          &settings_.background, &settings_.highlight};
    const std::optional<QColor> picked = prompt::Prompt().pickColour(*members[which]);
    if (!picked || !picked->isValid()) {
        return;
    }
    *members[which] = *picked;
    QPalette p = swatches_[which]->palette();
    p.setColor(QPalette::Window, *picked);
    swatches_[which]->setPalette(p);
}

void frmTickerSettings::cmdShowFontDlg_Click() {
    // Asks again until the size is within kMaxFontSize or the user cancels. A size equal to the
    // limit is accepted. A refused font is not stored, so the picker opens again with the font
    // held before.
    for (;;) {
        const std::optional<QFont> font = prompt::Prompt().pickFont(settings_.Font());
        if (!font) {
            return;
        }
        const double size = font->pointSizeF();
        if (size > kMaxFontSize) {
            prompt::Prompt().message(
                QStringLiteral("Please select font size not greater than ") +
                    QString::number(static_cast<int>(kMaxFontSize)) + QStringLiteral("pt."),
                QStringLiteral("Font Size"), prompt::Icon::Information, prompt::Buttons::OK, 1);
            continue;
        }
        settings_.fontName = font->family();
        settings_.fontSize = static_cast<float>(size);
        settings_.bold = font->bold();
        settings_.italic = font->italic();
        settings_.strikeOut = font->strikeOut();
        settings_.underline = font->underline();
        return;
    }
}

// Gathers what the controls did not write into settings_ as they changed. The combos' texts are
// the numbers themselves, so no index shift is needed here, unlike in ShowIniData.
void frmTickerSettings::WriteIniFile() {
    settings_.rows = static_cast<int16_t>(cboRows_->Text().toInt());
    settings_.option = static_cast<int16_t>(cboOption_->Text().toInt());
    settings_.arrows = chkArrow_->isChecked() ? 1 : 0;
    // Only the customise ticker saves its chosen list. The other modes leave the symbols in
    // settings_ as they were read.
    if (Customise()) {
        settings_.symbols = JoinSelectedSymbols();
    }
    // A failed write is raised as an error, so cmdOk_Click does not go on to offer applying
    // settings that were not stored.
    if (!market::WriteTickerSettings(section_, settings_, Customise(), optNormal_->isChecked())) {
        err::Raise(
            err::kPathFileAccess,
            QStringLiteral("The ticker settings could not be saved to ") + market::ThemesPath());
    }
}

void frmTickerSettings::cmdOk_Click() {
    if (DepthTabs()) {
        return;
    }
    // The settings are saved before the question, so "No" keeps them for later and only skips the
    // running windows. ApplyNow reads the type buttons and callerForm_, so the form is just hidden
    // for it and unloaded last.
    err::Guard(QStringLiteral("frmTickerSettings.cmdOk_Click"), [this] {
        WriteIniFile();
        const prompt::VbMsgBoxResult answer = prompt::Prompt().message(
            QStringLiteral("Click 'Yes' to Apply the new settings now, and 'No' to apply it "
                           "later.\r\n\r\nALERT: Clicking 'Yes' will clear the ticker grid off "
                           "its data!"),
            QStringLiteral("Settings Alert"), prompt::Icon::Exclamation, prompt::Buttons::YesNo, 1);
        if (answer == prompt::vbYes) {
            Hide();
            ApplyNow();
        }
        unloadForm();
    });
}

// The index panel and the index watch repaint their arrows in the colours just saved.
void frmTickerSettings::RepaintIndexArrows() {
    if (forms::FormBase* strip = Loaded("frmSensex")) {
        forms::Expect<frmSensex>(*strip).RebuildArrows();
    }
    if (forms::FormBase* index = Loaded("frmIndex")) {
        forms::Expect<frmIndex>(*index).ReloadArrowColours();
    }
}

// Works in two steps. The first settles which ticker type is wanted, swaps the windows and updates
// callerForm_; the second refreshes whichever mode callerForm_ now names. Opened from the normal
// ticker with Rolling chosen, it swaps frmTicker for frmRollingTicker, sets the rolling mode, and
// then takes the rolling branch below.
void frmTickerSettings::ApplyNow() {
    const auto reposition = [] { modules::Workspace().RepositionForms(); };
    if (MarketMode()) {
        // Set before any swap, because SwitchTicker hands this shared request to RequestTicks for
        // the new window.
        market::TickRequestTexts& texts = market::MarketTickerRequest();
        texts.list = u"ALL;";
        texts.scope = u"ALL";
        if (optNormal_->isChecked() && callerForm_ != market::kTradeTicker) {
            callerForm_ = market::kTradeTicker;
            // With the old ticker closed there is nothing to swap: the mode changes but no window
            // is opened.
            if (Loaded("frmRollingTicker") != nullptr) {
                SwitchTicker(QStringLiteral("frmRollingTicker"), QStringLiteral("frmTicker"),
                             QStringLiteral("Normal Ticker Configured : "));
            }
        } else if (optRolling_->isChecked() && callerForm_ != kRollingMode) {
            if (Loaded("frmTicker") != nullptr) {
                SwitchTicker(QStringLiteral("frmTicker"), QStringLiteral("frmRollingTicker"),
                             QStringLiteral("Rolling Ticker Configured : "));
            }
            callerForm_ = kRollingMode;
        }
    }
    if (callerForm_ == market::kTradeTicker) {
        if (auto* t = dynamic_cast<frmTicker*>(Loaded("frmTicker"))) {
            t->InitialiseTickerMap();
        }
        RepaintIndexArrows();
    } else if (Customise()) {
        // This ticker takes on its new settings by being closed and shown again, where the two
        // market tickers rebuild their map in place.
        if (forms::FormBase* t = Loaded("frmCustomiseTicker")) {
            t->unloadForm();
        }
        forms::FormRegistry::Get<frmCustomiseTicker>().Show();
        reposition();
    } else if (callerForm_ == kRollingMode) {
        if (auto* t = dynamic_cast<frmRollingTicker*>(Loaded("frmRollingTicker"))) {
            t->InitialiseTickerMap();
        }
        RepaintIndexArrows();
        reposition();
    }
}

void frmTickerSettings::SwitchTicker(const QString& oldWindow, const QString& newWindow,
                                     const QString& logText) {
    // The order matters: the old registrations are dropped and the old window unloaded before the
    // new one is shown. Ticks are requested last because the request needs the new window's
    // handle.
    const int32_t client = mdlMainGenericCode::ClientHandle();
    // The recovery and the other-market cache drop the market ticker's registrations.
    pelk::records::BoardBookCloseRec close{kSubjectMarketTicker, client};
    mdlMainGenericCode::Send(client, "UIODDLOTREM", &close, sizeof close);
    mdlMainGenericCode::Send(client, "REMOFCHE", &close, sizeof close);
    if (forms::FormBase* old = forms::FormRegistry::FindByName(oldWindow)) {
        old->unloadForm();
    }
    // Without a new window there is no handle to register, so the request, the log entry and the
    // menu update are skipped.
    forms::FormBase* ticker = forms::FormRegistry::GetByName(newWindow);
    if (ticker == nullptr) {
        return;
    }
    ticker->Show();
    market::RequestTicks(ticker->hWnd(), market::MarketTickerRequest(), QStringLiteral("ALL;"));
    market::Feed().Log(logText + QString::number(ticker->hWnd()));
    if (modules::MainWindowCalls* main = MainWindow()) {
        if (QAction* item = main->Action(menus::mniMarketTicker)) {
            item->setChecked(false);
        }
    }
    modules::MainWindow().fnmniMarketTicker();
}

void frmTickerSettings::cmdCancel_Click() {
    unloadForm();
}

// ---- the symbol frame ----

void frmTickerSettings::AppendRow(grid::FlexGrid& list, const QString& text,
                                  const QString& uniqueId) {
    // The old row count is the index of the new row. A new row starts unticked, so a caller that
    // wants it ticked marks row Rows() - 1 straight afterwards, as ListRows does.
    const int row = list.Rows();
    list.setRows(row + 1);
    // Rows and the box glyph follow the screen the window was scaled to.
    list.setRowHeight(row, static_cast<int>(std::lround(275 * forms::ScaleRatioY())));
    list.setTextMatrix(row, 1, text);
    list.setTextMatrix(row, 2, uniqueId);
    list.setCellFont(row, 0, kWingdings, 14 * std::min(forms::ScaleRatioX(), forms::ScaleRatioY()),
                     false);
    list.setTextMatrix(row, 0, kUnticked);
}

void frmTickerSettings::SetMark(grid::FlexGrid& list, int row, bool ticked) {
    list.setTextMatrix(row, 0, ticked ? kTicked : kUnticked);
}

bool frmTickerSettings::Ticked(const grid::FlexGrid& list, int row) {
    return list.TextMatrix(row, 0) == kTicked;
}

// AppendRow does not touch the count, so each routine that changes the chosen list calls this once
// when it has finished.
void frmTickerSettings::UpdateSelectedLabel() {
    lblSelected_->setText(QStringLiteral("Selected Symbols: (") +
                          QString::number(fxgSelected_->Rows()) + u')');
}

// Tells whether an open depth tab already shows this symbol, so the list can come up with it
// ticked. With no depth window the answer is no.
bool frmTickerSettings::PreTicked(const QString& symbolText, const QString& board,
                                  bool boardTest) const {
    frmStkQt* depth = DepthWindow();
    if (depth == nullptr) {
        return false;
    }
    const QTabBar& tabs = depth->tabStkQt();
    for (int t = 0; t < tabs.count(); ++t) {
        QString caption = tabs.tabText(t);
        // Qt uses a single ampersand in a tab text as a shortcut mark, so a real one is doubled.
        // "A&&B" has to become "A&B" before it can equal the list's text.
        caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (caption != symbolText) {
            continue;
        }
        // In edition 4 the same caption may stand for another board, so the search goes on to
        // later tabs and does not stop at the first caption that fits. The full listing asks for
        // this test; the search box does not.
        if (Edition4() && boardTest && tabs.tabData(t).toString() != board) {
            continue;
        }
        return true;
    }
    return false;
}

// Appends to the list without clearing it, so callers empty it first. An empty prefix lists
// everything that Listable lets through.
void frmTickerSettings::ListRows(const QString& prefix, bool boardTest) {
    const QString lower = prefix.toLower();
    fxgSymbols_->setRedraw(false);
    for (const SymbolTable& from : SymbolTables(Customise())) {
        const refdata::EquityTable& table = *from.table;
        // Returning from the callback skips one row and lets the walk go on.
        table.ForEachFilled([&](int r) {
            if (!Listable(from, r)) {
                return;
            }
            const QString symbol = table.Text(r, refdata::EquityCol::Symbol);
            // The prefix is matched without regard to case against the bare symbol, not the text
            // shown: "ab" finds "ABC (EQ) X", but "eq" does not. A symbol shorter than the prefix
            // cannot match.
            if (!prefix.isEmpty() && symbol.left(lower.size()).toLower() != lower) {
                return;
            }
            const QString text = SymbolText(from, r, DepthTabs());
            AppendRow(*fxgSymbols_, text, table.Text(r, refdata::EquityCol::UniqueId));
            if (DepthTabs() &&
                PreTicked(text, table.Text(r, refdata::EquityCol::BoardCode), boardTest)) {
                SetMark(*fxgSymbols_, fxgSymbols_->Rows() - 1, true);
            }
        });
    }
    fxgSymbols_->setRedraw(true);
}

// The form is loaded first because Load lays out the lists and empties them; rows added earlier
// would be lost. The mode must already be set, as it decides which tables are listed.
void frmTickerSettings::fnListAllSymbols() {
    ensureLoaded();
    err::Guard(QStringLiteral("frmTickerSettings.fnListAllSymbols"), [this] {
        fxgSymbols_->setRows(0);
        ListRows(QString(), true);
        if (fxgSymbols_->Rows() > 0) {
            fxgSymbols_->setRow(0);
            fxgSymbols_->setCol(0);
        }
    });
}

// Leading blanks are dropped, so "  ab" searches for "ab" and blanks alone count as an empty box.
// setText does not emit textEdited, so writing the trimmed text back does not call this again.
void frmTickerSettings::txtSymbol_Change(const QString& typed) {
    QString text = typed;
    while (!text.isEmpty() && text.front() == u' ') {
        text.remove(0, 1);
    }
    if (text != typed) {
        txtSymbol_->setText(text);
    }
    fxgSymbols_->setRows(0);
    // Clearing the box brings the full list back in the modes that use it, and leaves the list
    // empty in the others.
    if (text.isEmpty()) {
        if (DepthTabs() || Customise()) {
            fnListAllSymbols();
        }
        return;
    }
    ListRows(text, false);
    // The tick belonged to the list just replaced. setChecked does not emit clicked, so the
    // handler is called by hand to reset the caption as well.
    if (chkSelectAll_->isChecked()) {
        chkSelectAll_->setChecked(false);
        chkSelectAll_Click(false);
    }
    if (fxgSymbols_->Rows() > 0) {
        fxgSymbols_->setRow(0);
        fxgSymbols_->setCol(0);
    }
}

void frmTickerSettings::chkSelectAll_Click(bool ticked) {
    for (int r = 0; r < fxgSymbols_->Rows(); ++r) {
        SetMark(*fxgSymbols_, r, ticked);
    }
    chkSelectAll_->setText(ticked ? QStringLiteral("Deselect All") : QStringLiteral("Select All"));
}

// A click may leave no valid current row, and a row without both a text and an id is not a symbol
// that can be chosen. In these cases the mark stays as it is.
void frmTickerSettings::ToggleMark(grid::FlexGrid& list) {
    const int row = list.Row();
    if (row < 0 || row >= list.Rows() || list.TextMatrix(row, 1).trimmed().isEmpty() ||
        list.TextMatrix(row, 2).trimmed().isEmpty()) {
        return;
    }
    SetMark(list, row, !Ticked(list, row));
}

// Compares ids, not texts, so one symbol listed under two series counts as two entries if their
// ids differ. Letter case is ignored.
bool frmTickerSettings::IsSymbolSelected(const QString& uniqueId) const {
    for (int r = 0; r < fxgSelected_->Rows(); ++r) {
        if (fxgSelected_->TextMatrix(r, 2).compare(uniqueId, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Moves ticked rows to the chosen list. A moved row is not deleted from the left list but given
// height 0, and that height then marks it as already moved for this routine and for "add all".
void frmTickerSettings::AddTickedSymbols() {
    int visibleHeight = 0;
    int duplicates = 0;
    fxgSelected_->setRedraw(false);
    for (int r = 0; r < fxgSymbols_->Rows(); ++r) {
        const int height = fxgSymbols_->RowHeight(r);
        // Adds up the height still in view. With three rows of 275 and one ticked, 825 - 275 = 550
        // remains and the search stays; with all three ticked it is 0 and the search is cleared
        // below.
        visibleHeight += height;
        if (!Ticked(*fxgSymbols_, r)) {
            continue;
        }
        const QString id = fxgSymbols_->TextMatrix(r, 2);
        if (IsSymbolSelected(id)) {
            // Only a row the user could see counts as a duplicate. This happens when the list has
            // been refilled and shows a symbol that was chosen earlier.
            if (height != 0) {
                ++duplicates;
            }
        } else {
            AppendRow(*fxgSelected_, fxgSymbols_->TextMatrix(r, 1), id);
        }
        visibleHeight -= height;
        SetMark(*fxgSymbols_, r, false);
        fxgSymbols_->setRowHeight(r, 0);
    }
    fxgSelected_->setRedraw(true);
    // Every match has been moved, so the filter is dropped. clear() does not emit textEdited, so
    // the handler is called directly to refill the list.
    if (visibleHeight <= 0 && !txtSymbol_->text().isEmpty()) {
        txtSymbol_->clear();
        txtSymbol_Change(QString());
    }
    UpdateSelectedLabel();
    if (duplicates > 0) {
        prompt::Prompt().message(QStringLiteral("Symbols(s) already exists!"),
                                 QStringLiteral("Duplicate Symbols"), prompt::Icon::Information,
                                 prompt::Buttons::OK, 1);
        fxgSymbols_->setFocus();
    }
    if (fxgSelected_->Rows() > 0) {
        fxgSelected_->setRow(0);
        fxgSelected_->setCol(0);
    }
}

void frmTickerSettings::cmdAddAllSymbols_Click() {
    err::Guard(QStringLiteral("frmTickerSettings.cmdAddAllSymbols_Click"), [this] {
        for (int r = 0; r < fxgSymbols_->Rows(); ++r) {
            // Rows already moved have height 0 and are passed over. Ticking them would bring back
            // symbols the user has since removed from the chosen list.
            if (fxgSymbols_->RowHeight(r) != 0) {
                SetMark(*fxgSymbols_, r, true);
            }
        }
        AddTickedSymbols();
    });
}

// Rebuilds the list from the rows that are not ticked, in their old order. Texts and ids are
// copied out first because setRows(0) discards them.
void frmTickerSettings::RemoveTickedSymbols() {
    std::vector<std::pair<QString, QString>> kept;
    for (int r = 0; r < fxgSelected_->Rows(); ++r) {
        if (!Ticked(*fxgSelected_, r)) {
            kept.emplace_back(fxgSelected_->TextMatrix(r, 1), fxgSelected_->TextMatrix(r, 2));
        }
    }
    fxgSelected_->setRows(0);
    for (const auto& [text, id] : kept) {
        AppendRow(*fxgSelected_, text, id);
    }
    UpdateSelectedLabel();
}

void frmTickerSettings::cmdRemoveAllSymbols_Click() {
    fxgSelected_->setRows(0);
    UpdateSelectedLabel();
}

// Each id gets a bar in front, so ids 12 and 57 give "|12|57" and an empty list gives an empty
// string. ShowStoredSymbols relies on that leading bar when it reads the text back.
QString frmTickerSettings::JoinSelectedSymbols() const {
    QString joined;
    for (int r = 0; r < fxgSelected_->Rows(); ++r) {
        joined += u'|' + fxgSelected_->TextMatrix(r, 2);
    }
    return joined;
}

// The first row with the id wins. The callback returns nothing that could end the walk, so a flag
// makes it ignore later rows. An unknown id gives an empty string.
QString frmTickerSettings::GetRixSymbol(const QString& uniqueId) {
    const refdata::EquityTable& table = mdlLineReader::RixVeyEquityMaster();
    QString found;
    bool done = false;
    table.ForEachFilled([&](int r) {
        if (!done && table.Text(r, refdata::EquityCol::UniqueId) == uniqueId) {
            found = table.Text(r, refdata::EquityCol::Symbol);
            done = true;
        }
    });
    return found;
}

// Searches the tables of the user's enabled markets in order and stops after the first one that
// gives a text. An id found in none of them yields an empty string.
QString frmTickerSettings::StoredSymbolText(const QString& uniqueId) const {
    QString found;
    for (const SymbolTable& from : SymbolTables(true)) {
        from.table->ForEachFilled([&](int r) {
            if (found.isEmpty() && from.table->Text(r, refdata::EquityCol::UniqueId) == uniqueId) {
                found = SymbolText(from, r, false);
            }
        });
        if (!found.isEmpty()) {
            break;
        }
    }
    return found;
}

void frmTickerSettings::ShowStoredSymbols() {
    fxgSelected_->setRows(0);
    const QString stored = settings_.symbols;
    if (!stored.isEmpty()) {
        // Drops the leading bar before splitting, as otherwise the first piece would be empty:
        // "|12|57" becomes "12" and "57". A row is added even when no text is found for its id, so
        // the id is still there when the list is joined for saving.
        for (const QString& piece : stored.mid(1).split(u'|')) {
            AppendRow(*fxgSelected_, StoredSymbolText(piece), piece);
        }
    }
    UpdateSelectedLabel();
}

void frmTickerSettings::cmdUpdateSymbols_Click() {
    if (!DepthTabs()) {
        return;
    }
    if (fxgSymbols_->Rows() == 0) {
        prompt::MsgBox(QStringLiteral("Please select the symbol."), prompt::vbOKOnly);
        return;
    }
    int ticked = 0;
    for (int r = 0; r < fxgSymbols_->Rows(); ++r) {
        ticked += Ticked(*fxgSymbols_, r) ? 1 : 0;
    }
    frmStkQt* depth = DepthWindow();
    const int tabs = depth != nullptr ? depth->tabStkQt().count() : 0;
    // The whole batch is refused before any tab is made, so the limit is not met halfway through.
    // If the limit were 10, 8 open tabs and 3 ticked rows would make 11 and be turned down. The
    // form stays open so the user can change the marks.
    if (tabs >= frmStkQt::kMaxTabs || tabs + ticked > frmStkQt::kMaxTabs) {
        prompt::MsgBox(QStringLiteral("Maximum of ") + QString::number(frmStkQt::kMaxTabs) +
                           QStringLiteral(" Symbols can be Added.\r\n\r\nYou have added: ") +
                           QString::number(tabs) +
                           QStringLiteral(" symbols\r\nYou have selected: ") +
                           QString::number(ticked) + QStringLiteral(" symbols"),
                       prompt::vbExclamation);
        return;
    }
    AddTickedSymbolsAsTabs();
    unloadForm();
}

void frmTickerSettings::AddTickedSymbolsAsTabs() {
    frmStkQt* depth = DepthWindow();
    if (depth == nullptr) {
        return;
    }
    // Remembered because adding tabs may change the current one. It is set again after the loop if
    // that index still exists.
    const int selected = depth->tabStkQt().currentIndex();
    const refdata::EquityTable& table = mdlLineReader::RixVeyEquityMaster();
    // A flag shared through frmStkQt, raised for the whole batch. It is lowered only after the
    // earlier tab has been selected again, so that selection still counts as part of the batch.
    frmStkQt::BulkTabAdd() = true;
    for (int r = 0; r < fxgSymbols_->Rows(); ++r) {
        frmStkQt::SkipTabClick() = true;
        if (!Ticked(*fxgSymbols_, r)) {
            continue;
        }
        const QString id = fxgSymbols_->TextMatrix(r, 2);
        QString board;
        bool done = false;
        // The list row carries only the text and the id, so the board that GenerateTab needs is
        // looked up by id in the Rix table, the one table depth mode lists from. The first row
        // with the id is used, and the board stays empty if there is none.
        table.ForEachFilled([&](int row) {
            if (!done && table.Text(row, refdata::EquityCol::UniqueId) == id) {
                board = table.Text(row, refdata::EquityCol::BoardCode);
                done = true;
            }
        });
        depth->GenerateTab(fxgSymbols_->TextMatrix(r, 1), board);
    }
    if (selected >= 0 && selected < depth->tabStkQt().count()) {
        depth->tabStkQt().setCurrentIndex(selected);
    }
    frmStkQt::BulkTabAdd() = false;
}
