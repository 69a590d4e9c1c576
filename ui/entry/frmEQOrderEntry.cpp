// The order ticket's controls, lifecycle and field handlers: the exchange, instrument type,
// price type, settlement and fill type lists, the symbol and investor look-ahead, the side,
// short sell and the modification locks.

#include "entry/frmEQOrderEntry.h"

#include "entry/EntryRules.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/StartupValues.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QHideEvent>
#include <QPalette>

#include "books/frmEQSpreadEntry.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbKeys.h"
#include "core/forms/WindowTools.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/EntryServices.h"
#include "entry/frmOrderPreview.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/modules/mdlMainWindows.h"

using session::Edition;

namespace {

const QString kCaption = QStringLiteral("Pelk Order Entry");
const QColor kBuyColour(38, 99, 189);
const QColor kSellColour(255, 128, 0);

const refdata::DisplayNameSet& Names() {
    return refdata::MarketDisplayNames();
}
QString Location(const char* procedure) {
    return QStringLiteral("frmEQOrderEntry.") + QLatin1String(procedure);
}
bool In(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (text == QLatin1String(v)) {
            return true;
        }
    }
    return false;
}
using forms::Twips::Place;
void SetColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    // A disabled caption stays readable on the ticket's buy and sell colours: a shade off its
    // own colour, never a grey that sinks into the blue.
    const QColor disabled = colour.lightness() > 128 ? colour.darker(112) : QColor(64, 64, 64);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    label->setPalette(p);
}
void Fill(forms::VbComboBox& combo, std::initializer_list<const char*> names) {
    combo.Clear();
    for (const char* n : names) {
        combo.AddItem(QString::fromLatin1(n));
    }
}
void FillEdition4(forms::VbComboBox& combo, std::initializer_list<const char*> names) {
    combo.Clear();
    for (const char* n : names) {
        const int32_t i = mdlEnum::GetEdition4FillTypeIndexByName(QString::fromLatin1(n));
        combo.AddItem(mdlEnum::GetEdition4FillTypeName(i));
    }
}
// Selects the entry when the list holds it.
bool Select(forms::VbComboBox& combo, const QString& text) {
    const int index = combo.findText(text, Qt::MatchFixedString);
    if (index < 0) {
        return false;
    }
    combo.setListIndex(index);
    return true;
}

}  // namespace

frmEQOrderEntry::frmEQOrderEntry() : forms::VbForm(QStringLiteral("frmEQOrderEntry")) {
    setMdiChild(true);
    // Its place at the workspace's foot is kept above the docked quick entry.
    setOpensInsideWorkspace(true);
    setCaption(kCaption);
    setKeyPreview(true);
    Build();
    Wire();
    // 15300 twips wide with its frame, as the design has it: the client is the rest.
    setFixedSize(forms::Twips::toPx(15240), forms::Twips::toPx(1830));
}

QLabel* frmEQOrderEntry::Label(const char* name, const QString& caption) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(name));
    SetColour(label, Qt::white);
    return label;
}
QLineEdit* frmEQOrderEntry::Edit(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}
forms::VbComboBox* frmEQOrderEntry::Combo(const char* name) {
    auto* combo = new forms::VbComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setDropDownList(true);
    return combo;
}

void frmEQOrderEntry::Build() {
    setAutoFillBackground(true);
    // First row: where and what; second row: how much and for whom.
    lblexcode_ = Label("lblexcode", QStringLiteral("Exchange"));
    cmbexcode_ = Combo("cmbexcode");
    lblProduct_ = Label("lblProduct", QStringLiteral("Product"));
    cmbProduct_ = Combo("cmbProduct");
    lblSymbol_ = Label("lblSymbol", QStringLiteral("Symbol"));
    edtSymbol_ = Edit("edtSymbol");
    lbltxtBoard_ = Label("lbltxtBoard", QString());
    lblmtype_ = Label("lblmtype", QStringLiteral("Price Type"));
    cmbmtype_ = Combo("cmbmtype");
    lblsettype_ = Label("lblsettype", QStringLiteral("Segment"));
    cmbsettype_ = Combo("cmbsettype");
    lblfilltype_ = Label("lblfilltype", QStringLiteral("Fill Type"));
    cmbfilltype_ = Combo("cmbfilltype");
    lblExpiryDt_ = Label("lblExpiryDt", QStringLiteral("Validity Date"));
    ExpDT_ = new QDateEdit(this);
    ExpDT_->setObjectName(QStringLiteral("ExpDT"));
    ExpDT_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ExpDT_->setCalendarPopup(true);
    lblQty_ = Label("lblQty", QStringLiteral("Qty"));
    edtQty_ = Edit("edtQty");
    lblPrice_ = Label("lblPrice", QStringLiteral("Price"));
    edtprice_ = Edit("edtprice");
    lbldqty_ = Label("lbldqty", QStringLiteral("DisscQty"));
    edtdqty_ = Edit("edtdqty");
    lblTriggerPrice_ = Label("lblTriggerPrice", QStringLiteral("Trig Price"));
    edtTriggerPrice_ = Edit("edtTriggerPrice");
    lblPercen_ = Label("lblPercen", QStringLiteral("Protect %"));
    edtPercen_ = Edit("edtPercen");
    lblinvestorid_ = Label("lblinvestorid", QStringLiteral(" Investor ID"));
    edtInvestorID_ = Edit("edtInvestorID");
    cmdIdBrowser_ = new QPushButton(QStringLiteral("..."), this);
    cmdIdBrowser_->setObjectName(QStringLiteral("cmdIdBrowser"));
    lblSettlerID_ = Label("lblSettlerID", QStringLiteral("Settler ID"));
    edtSettlerID_ = Edit("edtSettlerID");
    cmbBwClass_ = Combo("cmbBwClass");
    chkShortSell_ = new forms::VbCheckBox(this);
    chkShortSell_->setObjectName(QStringLiteral("chkShortSell"));
    chkShortSell_->setText(QStringLiteral("S&hortSell"));
    {
        QPalette p = chkShortSell_->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        chkShortSell_->setPalette(p);
    }
    lblInvestName_ = Label("lblInvestName", QString());
    lbltxtInvName_ = Label("lbltxtInvName", QString());
    lnkInvesSearch_ = Label("lnkInvesSearch", QStringLiteral("Investor Search"));
    Label1_ = Label("Label1", QStringLiteral("Indicative Margin"));
    lblBSEInvCompl_ = Label("lblBSEInvCompl", QStringLiteral("Stock Grouping"));
    for (QLabel* link : {lnkInvesSearch_, Label1_, lblBSEInvCompl_}) {
        link->setText(QStringLiteral("<a href=\"#\" style=\"color:white\">") + link->text() +
                      QStringLiteral("</a>"));
        link->setCursor(Qt::PointingHandCursor);
    }
    cmd_Order_ = new QPushButton(QStringLiteral("BUY"), this);
    cmd_Order_->setObjectName(QStringLiteral("cmd_Order"));
    {
        QFont f = cmd_Order_->font();
        f.setBold(true);
        cmd_Order_->setFont(f);
    }
    Command1_ = new QPushButton(QStringLiteral("dntDelete"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setGeometry(-200, -200, 10, 10);  // only a focus relay
    // Captions that carry an access key ("&Settlor ID", "P&rice") underline it, not show "&".
    lblSettlerID_->setBuddy(edtSettlerID_);
    lblPrice_->setBuddy(edtprice_);
    lstDisp_ = new widgets::LookAheadList(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    lstDisp_->setColumns(2, forms::Twips::toPx(2200), 0);
    lstDisp_->hide();
    lstInvID_ = new widgets::LookAheadList(this);
    lstInvID_->setObjectName(QStringLiteral("lstInvID"));
    lstInvID_->hide();
    lstInvDisp_ = new widgets::LookAheadList(this);
    lstInvDisp_->setObjectName(QStringLiteral("lstInvDisp"));
    lstInvDisp_->hide();

    constexpr int kLabelTop1 = 60;
    constexpr int kTop1 = 300;
    constexpr int kLabelTop2 = 720;
    constexpr int kTop2 = 960;
    constexpr int kH = 330;
    const auto column = [&](QLabel* label, QWidget* field, int left, int width, bool second) {
        Place(label, left, second ? kLabelTop2 : kLabelTop1, width, 240);
        Place(field, left, second ? kTop2 : kTop1, width, kH);
    };
    column(lblexcode_, cmbexcode_, 120, 1400, false);
    column(lblProduct_, cmbProduct_, 1600, 1150, false);
    // Wide enough for the longest contract, a calendar spread's, in the box's own font.
    column(lblSymbol_, edtSymbol_, 2830, 3950, false);
    Place(lbltxtBoard_, 6810, kTop1 + 40, 420, 260);
    column(lblmtype_, cmbmtype_, 7250, 1050, false);
    column(lblsettype_, cmbsettype_, 8380, 1400, false);
    column(lblfilltype_, cmbfilltype_, 9860, 1050, false);
    column(lblExpiryDt_, ExpDT_, 10990, 1500, false);
    column(lblQty_, edtQty_, 120, 1150, true);
    column(lblPrice_, edtprice_, 1350, 1150, true);
    column(lbldqty_, edtdqty_, 2580, 1000, true);
    column(lblTriggerPrice_, edtTriggerPrice_, 3660, 1150, true);
    column(lblPercen_, edtPercen_, 4890, 900, true);
    // Its caption takes the gap before the next column: scaled up, the font outgrows 900 twips.
    Place(lblPercen_, 4890, kLabelTop2, 980, 240);
    column(lblinvestorid_, edtInvestorID_, 5870, 1500, true);
    Place(cmdIdBrowser_, 7380, kTop2, 330, kH);
    column(lblSettlerID_, edtSettlerID_, 7800, 1400, true);
    Place(cmbBwClass_, 7800, kTop2, 1400, kH);
    Place(chkShortSell_, 9300, kTop2, 1300, kH);
    // The investor's name beside the investor's fields, where the second row has room.
    Place(lblInvestName_, 10700, kLabelTop2, 2500, 240);
    Place(lbltxtInvName_, 10700, kTop2, 2500, 480);
    lbltxtInvName_->setWordWrap(true);
    Place(lnkInvesSearch_, 10980, 1440, 1400, 260);
    Place(Label1_, 120, 1440, 1900, 260);
    Place(lblBSEInvCompl_, 2100, 1440, 1600, 260);
    Place(cmd_Order_, 13300, 300, 1850, 990);
    Place(lstInvID_, 5870, kTop2 + kH - 50, 1500, 275 * 3);
    Place(lstInvDisp_, 7800, kTop2 + kH - 50, 1400, 275 * 3);

    setTabOrder(cmbexcode_, cmbProduct_);
    setTabOrder(cmbProduct_, edtSymbol_);
    setTabOrder(edtSymbol_, cmbmtype_);
    setTabOrder(cmbmtype_, cmbsettype_);
    setTabOrder(cmbsettype_, cmbfilltype_);
    setTabOrder(cmbfilltype_, ExpDT_);
    setTabOrder(ExpDT_, edtQty_);
    setTabOrder(edtQty_, edtprice_);
    setTabOrder(edtprice_, edtdqty_);
    setTabOrder(edtdqty_, edtTriggerPrice_);
    setTabOrder(edtTriggerPrice_, edtPercen_);
    setTabOrder(edtPercen_, edtInvestorID_);
    setTabOrder(edtInvestorID_, Command1_);
}

void frmEQOrderEntry::Wire() {
    cmbexcode_->onClick([this] { cmbexcode_Click(); });
    cmbProduct_->onClick([this] { cmbProduct_Click(); });
    cmbmtype_->onClick([this] { cmbmtype_Click(); });
    cmbsettype_->onClick([this] { cmbsettype_Click(); });
    cmbfilltype_->onClick([this] { cmbfilltype_Click(); });
    chkShortSell_->onClick([this] { chkShortSell_Click(); });
    connect(edtSymbol_, &QLineEdit::textChanged, this, [this] { edtSymbol_Change(); });
    connect(cmd_Order_, &QPushButton::clicked, this, [this] { cmd_Order_Click(); });
    // The page links run the main window's menu commands of the same pages.
    const std::pair<QLabel*, const char*> links[] = {{lnkInvesSearch_, menus::mniInvestorSearch},
                                                     {Label1_, menus::mniIndMargin},
                                                     {lblBSEInvCompl_, menus::mniGroup}};
    for (const auto& [link, command] : links) {
        connect(link, &QLabel::linkActivated, this, [command = QString::fromLatin1(command)] {
            modules::MainWindow().RunCommand(command);
        });
    }
    connect(cmdIdBrowser_, &QPushButton::clicked, this, [] {
        // The investor ID browser fills the investor box itself when the user picks a row.
        modules::Accounts().ShowInvestorBrowser();
    });

    // Entering a price or quantity box selects its text.
    for (QLineEdit* box : {edtQty_, edtprice_, edtdqty_, edtTriggerPrice_, edtPercen_}) {
        onGotFocus(box, [this, box] {
            TakeLookAheadSymbol(false);
            box->selectAll();
        });
    }
    onGotFocus(cmbmtype_, [this] { TakeLookAheadSymbol(true); });
    for (QWidget* list : {static_cast<QWidget*>(cmbexcode_), static_cast<QWidget*>(cmbProduct_),
                          static_cast<QWidget*>(cmbsettype_), static_cast<QWidget*>(cmbfilltype_),
                          static_cast<QWidget*>(edtInvestorID_)}) {
        onGotFocus(list, [this] { TakeLookAheadSymbol(false); });
    }
    onLostFocus(cmbProduct_, [] { mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT"); });
    onGotFocus(edtSymbol_, [this] {
        QString& mode = mdlMain::OrderEntryMode();
        if (In(mode,
               {"MKTW", "MARKETDEPTH_ORDERENTRY", "OPCHAIN_ORDERENTRY", "STOCKSTT_ORDERENTRY"})) {
            if (mode != QLatin1String("MARKETDEPTH_ORDERENTRY")) {
                mode = QStringLiteral("DEFAULT");
            }
            return;
        }
        const QString type = cmbProduct_->Text();
        if (edtSymbol_->text().left(6) == type) {
            return;
        }
        if (type.startsWith(QLatin1String("FUT")) || type.startsWith(QLatin1String("OPT"))) {
            edtSymbol_->setText(type.left(1));
            edtSymbol_->setText(type + QLatin1Char('-'));
            edtSymbol_->end(false);
        } else {
            edtSymbol_->selectAll();
        }
    });
    onGotFocus(Command1_, [this] {
        for (QWidget* next :
             {static_cast<QWidget*>(edtSettlerID_), static_cast<QWidget*>(cmbBwClass_),
              static_cast<QWidget*>(chkShortSell_)}) {
            if (next->isVisible() && next->isEnabled()) {
                next->setFocus();
                return;
            }
        }
        if (isVisible() && cmd_Order_->isVisible() && cmd_Order_->isEnabled()) {
            cmd_Order_->setFocus();
        }
    });

    // Enter moves along the fields' chains; a chain without a usable field keeps the focus.
    const auto chain = [this](QWidget* from, std::vector<QWidget*> to, bool needVisible) {
        onKeyPress(from, [this, to, needVisible](int16_t& key) {
            if (key != 13) {
                return;
            }
            for (QWidget* next : to) {
                if (next->isEnabled() && (!needVisible || next->isVisible())) {
                    next->setFocus();
                    break;
                }
            }
        });
    };
    chain(cmbexcode_, {cmbProduct_}, false);
    chain(cmbProduct_, {edtSymbol_}, false);
    chain(cmbmtype_, {cmbsettype_, edtQty_}, false);
    chain(cmbsettype_, {edtQty_}, false);
    chain(cmbfilltype_, {edtdqty_, edtTriggerPrice_, edtPercen_, edtInvestorID_, cmd_Order_},
          false);
    chain(edtInvestorID_, {edtSettlerID_, cmbBwClass_, chkShortSell_, cmd_Order_}, true);
    chain(chkShortSell_, {cmd_Order_}, true);
    onKeyPress(edtSymbol_, [this](int16_t& key) {
        if (key >= 'a' && key <= 'z') {
            key = static_cast<int16_t>(key - 'a' + 'A');
        }
        if (key == 8) {
            setCaption(kCaption);
        }
        if (key == 13) {
            TakeLookAheadSymbol(true);
            if (session::IsEdition(Edition::Ulvan)) {
                setCaption(SetMyCaption(vb::Trim(edtSymbol_->text()), lbltxtBoard_->text()));
            }
            cmbmtype_->setFocus();
            lstDisp_->hide();
        }
        mdlGenericCodes::FilterSymbolKey(key);
    });
    onKeyDown(edtSymbol_, [this](int16_t& key, int16_t) {
        if (key == 40) {
            if (lstDisp_->isVisible()) {
                lstDisp_->setFocus();
            } else {
                key = 0;
            }
        }
    });
    lstDisp_->events.DblClick = [this] {
        TakeLookAheadSymbol(true);
        cmbmtype_->setFocus();
    };
    lstDisp_->events.KeyPress = [this](int16_t& key) {
        if (key == 13) {
            TakeLookAheadSymbol(true);
            cmbmtype_->setFocus();
        } else if (key == 27) {
            lstDisp_->hide();
            edtSymbol_->setFocus();
        }
    };
    // An emptied investor box (after a send, a new opening) names no client any more.
    connect(edtInvestorID_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (vb::Trim(text).isEmpty()) {
            ClearInvestorName();
        }
    });
    connect(edtInvestorID_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (vb::Trim(text).isEmpty()) {
            lstInvID_->hide();
            return;
        }
        lstInvID_->raise();
        mdlGenericCodes::FindInvestorInList(*lstInvID_, vb::Trim(text));
        FitInvestorList();
    });
    lstInvID_->events.DblClick = [this] {
        const int item = lstInvID_->SelectedItem();
        if (item > 0) {
            edtInvestorID_->setText(vb::Trim(lstInvID_->ItemText(item)));
        }
        lstInvID_->hide();
        edtInvestorID_->setFocus();
    };
    onKeyDown(edtInvestorID_, [this](int16_t& key, int16_t) {
        if (key == 40 && lstInvID_->isVisible()) {
            lstInvID_->setFocus();
        }
    });
    lstInvID_->events.KeyPress = [this](int16_t& key) {
        if (key == 13) {
            lstInvID_->events.DblClick();
        }
    };
    WireKeys();
    WireSettlor();
    onGotFocus(cmd_Order_, [this] {
        lstInvID_->hide();
        SetInvestersName(edtInvestorID_->text(), cmbexcode_->Text(), cmbProduct_->Text());
    });
    onLostFocus(edtInvestorID_, [this] {
        SetInvestersName(edtInvestorID_->text(), cmbexcode_->Text(), cmbProduct_->Text());
        if (lstInvID_->isVisible() && !lstInvID_->hasFocus()) {
            const int item = lstInvID_->SelectedItem();
            if (item > 0) {
                edtInvestorID_->setText(vb::Trim(lstInvID_->ItemText(item)));
            }
            lstInvID_->hide();
        }
    });
}

void frmEQOrderEntry::FitInvestorList() {
    if (lstInvID_->isVisible()) {
        PlaceList(*lstInvID_, *edtInvestorID_, 3);
    }
}

void frmEQOrderEntry::PlaceList(widgets::LookAheadList& list, const QWidget& box, int rows) {
    const int width = box.width();
    widgets::PlaceByBox(list, box, width,
                        list.HeightFor(std::clamp(list.ListCount(), 1, rows), width));
    list.raise();
}

// ---- Lifecycle ----

void frmEQOrderEntry::Load() {
    Move(0, 6685);
    Fill(*cmbBwClass_, {"CLIENT", "BANK", "DFI", "FII", "MF"});
    cmbBwClass_->setListIndex(0);
    lbltxtBoard_->setText(QString());
    EditQtyFlag = false;
    ExpDT_->setDate(QDate::currentDate());
    refdata::SettingSource& settings = refdata::Settings();
    if (settings.Enabled(refdata::Market::RixFirst) ||
        settings.Enabled(refdata::Market::RixSecond)) {
        lblSettlerID_->setText(QStringLiteral("Reference ID"));
        lblSettlerID_->setEnabled(false);
        edtSettlerID_->show();
        edtSettlerID_->setEnabled(false);
        cmbBwClass_->hide();
        cmbsettype_->setEnabled(true);
    }
    // The class list shares the settlor box's place: it shows only when the BSE equity market
    // asks for it, never stacked on the box.
    cmbBwClass_->hide();
    if (session::IsEdition(Edition::Ulvan)) {
        cmbsettype_->setEnabled(false);
    }
    forms::ScaleFormToScreen(*this);
    // The investor list drops from the investor box, one row high until it is filled.
    lstInvID_->setGeometry(edtInvestorID_->x(),
                           edtInvestorID_->y() + edtInvestorID_->height() - forms::Twips::toPx(50),
                           edtInvestorID_->width(), forms::Twips::toPx(275));
    mdlGenericCodes::LoadInvestor(*lstInvID_, 1500 - 300);
    SetasBuy();
    InitialiseOrderEntry();
}

void frmEQOrderEntry::InitialiseOrderEntry() {
    err::Guard(Location("InitialiseOrderEntry"), [&] {
        ensureLoaded();
        InitMultilingual();
        PopulateEnums();
    });
}

void frmEQOrderEntry::InitMultilingual() {
    err::Guard(Location("InitMultilingual"), [&] {
        lblSymbol_->setText(QStringLiteral("Symbol"));
        lblmtype_->setText(QStringLiteral("PriceType"));
        lblexcode_->setText(QStringLiteral("Exchange"));
        lblsettype_->setText(QStringLiteral("Segment"));
        lblQty_->setText(QStringLiteral("Qty"));
        lbldqty_->setText(QStringLiteral("DisscQty"));
        lblfilltype_->setText(QStringLiteral("Fill Type"));
        lblinvestorid_->setText(QStringLiteral("Investor ID"));
        lblPrice_->setText(QStringLiteral("Price"));
        lblTriggerPrice_->setText(QStringLiteral("Trig Price"));
        cmd_Order_->setText(QStringLiteral("BUY"));
        lblProduct_->setText(QStringLiteral("Product"));
    });
}

void frmEQOrderEntry::PopulateEnums() {
    err::Guard(Location("PopulateEnums"), [&] {
        mdlGenericCodes::AddExch(*cmbexcode_);
        if (session::IsEdition(Edition::Ulvan)) {
            Fill(*cmbmtype_, {"LMT", "MKT", "STPMKT", "STPLMT"});
            cmbmtype_->setListIndex(0);
        } else {
            mdlEnum::FillOrderTypeCombo(*cmbmtype_);
        }
    });
}

void frmEQOrderEntry::SetDefaultsToForm() {
    err::Guard(Location("SetDefaultsToForm"), [&] {
        ensureLoaded();
        if (cmbexcode_->count() == 0) {
            PopulateEnums();
        }
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        mdlMain::OrderEntryDefaultsRecord& working = mdlMain::OrderEntryDefaults();
        if (forms::FormRegistry::ActiveFormName() == QLatin1String("frmMW")) {
            Select(*cmbexcode_, mdlMain::OrderEntryContext().Exchange);
        }
        Select(*cmbmtype_, d.DefaultOrderType);
        if (!Select(*cmbfilltype_, d.DefaultValidity)) {
            if (session::IsEdition(Edition::Ulvan)) {
                if (cmbfilltype_->count() > 0) {
                    cmbfilltype_->setListIndex(0);
                }
            } else {
                Select(*cmbfilltype_, QStringLiteral("DAY"));
            }
        }
        if (session::IsEdition(Edition::Ulvan)) {
            Select(*cmbsettype_, d.DefaultSegment);
        } else if (!Select(*cmbsettype_, d.DefaultSegment)) {
            Select(*cmbsettype_, cmbProduct_->Text().startsWith(QLatin1String("OPT"))
                                     ? QStringLiteral("CARYFWD")
                                     : QStringLiteral("INTRADAY"));
        }
        working.WorkingIncrementQty = d.IncrementQty;
        working.WorkingEquityQty = d.EquityOrderQty;
        working.MarketOrderDefault = In(d.DefaultOrderType, {"MKT", "STPMKT"});
        if (session::Session().InvestorLogin) {
            edtInvestorID_->setText(session::Session().OwnInvestorId);
            edtInvestorID_->setEnabled(false);
            for (QWidget* w :
                 {static_cast<QWidget*>(lstInvID_), static_cast<QWidget*>(edtSettlerID_),
                  static_cast<QWidget*>(lblSettlerID_), static_cast<QWidget*>(cmbBwClass_),
                  static_cast<QWidget*>(lstInvDisp_)}) {
                w->hide();
            }
            return;
        }
        edtInvestorID_->setEnabled(true);
        SettlorField();
        edtInvestorID_->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                    ? mdlMain::OrderEntryContext().RetainedAccount
                                    : QString());
        lstInvID_->hide();
        ExpDT_->setDate(QDate::currentDate());
    });
}

// The settlor id, or the class list on the BSE equity market, by the "Settlor ID" default.
void frmEQOrderEntry::SettlorField() {
    const QString exchange = cmbexcode_->Text();
    if (mdlMain::OrderEntryDefaults().SettlorIdOn == 1) {
        if (exchange == Names().BseEquity && exchange != Names().RixFirst &&
            exchange != Names().RixSecond) {
            lblSettlerID_->setText(QStringLiteral("Bw Class"));
            lblSettlerID_->setEnabled(true);
            cmbBwClass_->show();
            cmbBwClass_->setEnabled(true);
            edtSettlerID_->hide();
        } else {
            lblSettlerID_->setText(QStringLiteral("&Settlor ID"));
            lblSettlerID_->show();
            lblSettlerID_->setEnabled(true);
            cmbBwClass_->hide();
            edtSettlerID_->show();
            edtSettlerID_->setEnabled(true);
        }
        cmbBwClass_->setListIndex(0);
        return;
    }
    edtSettlerID_->setEnabled(false);
    edtSettlerID_->clear();
    cmbBwClass_->setEnabled(false);
    lblSettlerID_->setEnabled(false);
    if (exchange == Names().RixSecond) {
        lblSettlerID_->setText(QStringLiteral("Reference ID"));
    }
}

void frmEQOrderEntry::SetInvestersName(const QString& investorId, const QString& exchange,
                                       const QString& instrumentType) {
    err::Guard(Location("SetInvestersName"), [&] {
        if (!startup::State().IsInvestorMasterLoaded) {
            return;
        }
        const QString name = mdlLineReader::GetUniqueNameUcc(investorId, exchange, instrumentType);
        if (!investorId.isEmpty() && !name.isEmpty()) {
            const bool flagged = vb::Trim(mdlLineReader::GetInvestorFlag(investorId)) == "Y";
            SetColour(lbltxtInvName_, flagged ? QColor(255, 255, 0) : QColor(0, 255, 0));
            lbltxtInvName_->setText(name);
            lblInvestName_->setText(QStringLiteral("Investor Name"));
            lbltxtInvName_->show();
            lblInvestName_->show();
        } else {
            ClearInvestorName();
        }
    });
}

void frmEQOrderEntry::Activate() {
    err::Guard(Location("Form_Activate"), [&] {
        if (!edtInvestorID_->text().isEmpty()) {
            SetInvestersName(edtInvestorID_->text(), cmbexcode_->Text(), cmbProduct_->Text());
        }
        const bool fno = entry::Services().FnoProductEnabled();
        Label1_->setVisible(fno);
        lblBSEInvCompl_->setVisible(fno);
        if (session::IsEdition(Edition::Ulvan)) {
            for (QWidget* w :
                 {static_cast<QWidget*>(cmbsettype_), static_cast<QWidget*>(lblsettype_),
                  static_cast<QWidget*>(cmbexcode_), static_cast<QWidget*>(lblexcode_),
                  static_cast<QWidget*>(cmbProduct_), static_cast<QWidget*>(lblProduct_)}) {
                w->setEnabled(false);
            }
            lblinvestorid_->setText(QStringLiteral("Investor ID"));
        }
        mdlGenericCodes::LoadInvestor(*lstInvID_, 1500 - 300);
    });
}

void frmEQOrderEntry::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    mdlMain::OrderEntryContext().EntryQuantity.clear();
    edtQty_->clear();
    edtPercen_->clear();
}

void frmEQOrderEntry::Unload(bool& cancel) {
    mdlMain::OrderEntryContext().EntryQuantity.clear();
    edtPercen_->clear();
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    cancel = true;
    lstDisp_->hide();
    entry::HideAuthentication();
    setCaption(kCaption);
    Hide();
}

// However the window is closed (Esc, its close box, an aborted modification, log-off), the next
// opening begins with nothing of this order: no client's name, no red caption, no quantity.
void frmEQOrderEntry::hideEvent(QHideEvent* event) {
    forms::VbForm::hideEvent(event);
    if (!event->spontaneous()) {
        ForgetLastOrder();
    }
}

void frmEQOrderEntry::ForgetLastOrder() {
    showsSentOrder_ = false;
    mdlMain::OrderEntryContext().EntryQuantity.clear();
    edtQty_->clear();
    edtPercen_->clear();
    ClearInvestorName();
    for (QLabel* l : {lblSymbol_, lblQty_, lblPrice_, lbldqty_, lblTriggerPrice_, lblPercen_,
                      lblExpiryDt_, lblinvestorid_}) {
        SetLabelNormal(l, true);
    }
    // A modify may have left its own validity; a new order starts from the default one.
    if (!Modifying()) {
        Select(*cmbfilltype_, mdlMain::OrderEntryDefaults().DefaultValidity);
    }
}

void frmEQOrderEntry::ClearInvestorName() {
    lbltxtInvName_->clear();
    lblInvestName_->clear();
}

// Another window of the program became active while an order is being modified: abort it, or
// come back to the front with the main window's menus still locked.
void frmEQOrderEntry::Deactivate() {
    // Asked only when the dealer himself went elsewhere: the question's own box, a drop-down,
    // a pop-up, the preview or the spread chooser taking the activation is no leaving.
    if (!In(mdlMain::OrderEntryMode(), {"INVORDBOOK", "ORDBOOK", "INVORDBOOKRET"}) ||
        !forms::LeftByTheDealer(*this,
                                {"frmEQSpreadEntry", "frmAuthentication", "frmOrderPreview"})) {
        return;
    }
    if (prompt::MsgBox(QStringLiteral("Abort modification in progress?"),
                       prompt::vbYesNo | prompt::vbQuestion,
                       QStringLiteral("Kvo - Confirm modification cancel")) == prompt::vbYes) {
        // The modification ends with every window of it: a preview still open sends nothing.
        for (forms::FormBase* w : std::initializer_list<forms::FormBase*>{
                 modules::LoadedWindowOrNull<frmOrderPreview>(),
                 modules::LoadedWindowOrNull<frmEQSpreadEntry>()}) {
            if (w != nullptr && w->Visible()) {
                mdlMain::EntryShared().ProceedWithOrder = false;
                w->Hide();
            }
        }
        mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
        ResetOrderModifyControls();
        setCaption(kCaption);
        Hide();
        mdlMain::EnableMainMenus();
        return;
    }
    raiseStep();
    mdlMain::DisableMainMenus();
}

// While it modifies an order from a book the new-order keys are the ticket's own (they ask to
// abort the modification first); otherwise they are the main window's.
bool frmEQOrderEntry::OwnsKey(const QWidget* /*control*/, int16_t keyCode, int16_t shift) const {
    const bool later = session::EditionIn({Edition::Mbrtl, Edition::Ulvan});
    const bool newOrderKey =
        later ? keyCode == 113 || keyCode == 114 : keyCode == 112 || keyCode == 113;
    return shift == 0 && newOrderKey &&
           (Modifying() || mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOKRET"));
}

void frmEQOrderEntry::KeyDown(int16_t& keyCode, int16_t shift) {
    if (session::IsEdition(Edition::Ulvan) && shift == (forms::vbShiftMask | forms::vbCtrlMask)) {
        QLineEdit* box = keyCode == 76 ? edtSymbol_ : keyCode == 73 ? edtInvestorID_ : nullptr;
        if (box && box->isEnabled()) {
            box->setFocus();
        }
        return;
    }
    const bool later = session::EditionIn({Edition::Mbrtl, Edition::Ulvan});
    if ((keyCode == 113 || keyCode == 114) && !Modifying() &&
        mdlMain::OrderEntryMode() != QLatin1String("INVORDBOOKRET")) {
        const bool buy = keyCode == 113;
        keyCode = 0;
        MainOrderKey(buy);
        return;
    }
    if (keyCode == (later ? 113 : 112)) {
        NewOrderDuringModification(QStringLiteral("BUY"));
        return;
    }
    if (keyCode == (later ? 114 : 113)) {
        NewOrderDuringModification(QStringLiteral("SELL"));
        return;
    }
    // Esc resets a new order and hides the window; a modification asks first.
    if (keyCode != 27) {
        return;
    }
    keyCode = 0;
    lstDisp_->hide();
    if (frmEQSpreadEntry* chooser = modules::LoadedWindowOrNull<frmEQSpreadEntry>()) {
        chooser->Hide();
    }
    if (Modifying() || mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOKRET")) {
        if (prompt::MsgBox(QStringLiteral("Abort modification in progress?"),
                           prompt::vbYesNo | prompt::vbQuestion,
                           QStringLiteral("Kvo - Confirm modification cancel")) != prompt::vbYes) {
            return;
        }
        ResetOrderModifyControls();
        mdlMain::EnableMainMenus();
    }
    Hide();
}

// The main window's New Buy Order and New Sell Order keys, pressed in the ticket itself: its
// launcher keeps the symbol, takes the side and gives the quantity its default again.
void frmEQOrderEntry::MainOrderKey(bool buy) {
    modules::MainWindowCalls* main = modules::BuiltMainWindow();
    if (main == nullptr) {
        return;
    }
    QAction* item = main->Action(buy ? menus::mniEQBuyOrder : menus::mniEQSellOrder);
    if (item != nullptr && item->isEnabled()) {
        item->trigger();
    }
}

void frmEQOrderEntry::NewOrderDuringModification(const QString& side) {
    err::Guard(Location("Form_KeyDown"), [&] {
        if (!Modifying() && mdlMain::OrderEntryMode() != QLatin1String("INVORDBOOKRET")) {
            return;
        }
        if (prompt::MsgBox(QStringLiteral("Abort modification in progress?"),
                           prompt::vbYesNo | prompt::vbQuestion,
                           QStringLiteral("Kvo - Confirm modification cancel")) != prompt::vbYes) {
            return;
        }
        mdlMain::OrderEntryContext().Side = side;
        ResetOrderModifyControls();
        mdlMain::ApplyOrderEntryDefaults(*this);
        setFocus();
        mdlMain::EnableMainMenus();
    });
}

// ---- Side ----

void frmEQOrderEntry::SetasBuy() {
    ensureLoaded();
    err::Guard(Location("SetasBuy"), [&] {
        QPalette p = palette();
        p.setColor(QPalette::Window, kBuyColour);
        setPalette(p);
        chkShortSell_->hide();
        cmd_Order_->setText(QStringLiteral("Buy &Order"));
        CheckShortSell();
    });
}

void frmEQOrderEntry::SetasSell() {
    ensureLoaded();
    err::Guard(Location("setasSell"), [&] {
        QPalette p = palette();
        p.setColor(QPalette::Window, kSellColour);
        setPalette(p);
        cmd_Order_->setText(QStringLiteral("Sell &Order"));
        CheckShortSell();
    });
}

QString frmEQOrderEntry::SetMyCaption(const QString& symbol, const QString& board) {
    if (!session::IsEdition(Edition::Ulvan)) {
        return {};
    }
    QString s = symbol;
    if (mdlMain::HasSeriesSuffix(s)) {
        s = mdlMain::StripSeriesSuffix(s);
    }
    const QString exchange = mdlGenericCodes::GetExchangeCodeByDisplayName(cmbexcode_->Text());
    const QString name = mdlGenericCodes::GetSecurityName(vb::Trim(s), exchange, board);
    if (name.isEmpty()) {
        return {};
    }
    // No empty brackets for an instrument without a board.
    const QString boardText =
        vb::Trim(board).isEmpty() ? QString() : QLatin1Char('(') + board + QLatin1Char(')');
    return kCaption + QStringLiteral(" - ") + name + boardText;
}

void frmEQOrderEntry::ClearInvestor() {
    edtInvestorID_->clear();
    lbltxtInvName_->clear();
}

void frmEQOrderEntry::PutInvestor(const QString& id, const QString& name) {
    edtInvestorID_->setText(id);
    lbltxtInvName_->setText(name);
    QPalette p = lbltxtInvName_->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lbltxtInvName_->setPalette(p);
    lbltxtInvName_->setVisible(true);
    lblInvestName_->setText(QStringLiteral("Investor Name"));
    lblInvestName_->setVisible(true);
}

void frmEQOrderEntry::ClearFields() {
    ensureLoaded();
    // Only the pending error state; the fields stay.
}

// ---- Lists ----

void frmEQOrderEntry::cmbexcode_Click() {
    err::Guard(Location("cmbexcode_Click"), [&] {
        mdlGenericCodes::AddProduct(*cmbProduct_, *cmbexcode_);
        cmbfilltype_->Clear();
        const QString x = cmbexcode_->Text();
        const refdata::DisplayNameSet& n = Names();
        if (x == n.BseEquity) {
            Fill(*cmbfilltype_, {"DAY", "FOK", "GTS"});
            Select(*cmbfilltype_, QStringLiteral("DAY"));
        }
        if (x == n.RixFirst) {
            Fill(*cmbfilltype_, {"GTC", "IOC", "DAY", "GTD", "FOK"});
            Select(*cmbfilltype_, QStringLiteral("DAY"));
            Fill(*cmbmtype_, {"LMT", "MKT"});
            cmbmtype_->setListIndex(0);
        }
        if (x == n.RixSecond) {
            Fill(*cmbmtype_, {"LMT", "MKT", "STPMKT", "STPLMT"});
            cmbmtype_->setListIndex(0);
        }
        if (x == n.NseEquity || x == n.NseCurrency || x == n.Mcx) {
            Fill(*cmbfilltype_, {"DAY", "FOK"});
            Select(*cmbfilltype_, QStringLiteral("DAY"));
        }
        if (x == n.Ncd || x == n.Mcd) {
            Fill(*cmbfilltype_, {"DAY", "FOK", "GTD", "GTC"});
            Select(*cmbfilltype_, QStringLiteral("DAY"));
        }
        const bool investor = session::Session().InvestorLogin;
        const bool bse = x == n.BseEquity;
        if (investor) {
            cmbBwClass_->hide();
            edtSettlerID_->hide();
            if (bse) {
                lblSettlerID_->hide();
            }
        } else if (mdlMain::OrderEntryDefaults().SettlorIdOn != 0) {
            if (bse) {
                lblSettlerID_->setText(QStringLiteral("Bw Class"));
                lblSettlerID_->setEnabled(true);
                cmbBwClass_->show();
                cmbBwClass_->setEnabled(true);
                edtSettlerID_->hide();
            } else {
                lblSettlerID_->setText(QStringLiteral("&Settlor ID"));
                lblSettlerID_->show();
                lblSettlerID_->setEnabled(true);
                cmbBwClass_->hide();
                edtSettlerID_->show();
                edtSettlerID_->setEnabled(true);
            }
            cmbBwClass_->setListIndex(0);
        } else {
            edtSettlerID_->setEnabled(false);
            edtSettlerID_->clear();
            cmbBwClass_->setEnabled(false);
            lblSettlerID_->setEnabled(false);
        }
        cmbmtype_Click();
    });
}

void frmEQOrderEntry::cmbProduct_Click() {
    err::Guard(Location("cmbProduct_Click"), [&] {
        if (!In(mdlMain::OrderEntryMode(),
                {"MKTW", "MARKETDEPTH_ORDERENTRY", "OPCHAIN_ORDERENTRY", "STOCKSTT_ORDERENTRY"})) {
            edtSymbol_->clear();
        }
        cmbsettype_->setEnabled(!session::IsEdition(Edition::Ulvan));
        cmbsettype_->Clear();
        CheckShortSell();
        const QString t = cmbProduct_->Text();
        if (t == QLatin1String("EQUITY")) {
            Fill(*cmbsettype_, {"DELIVERY", "INTRADAY"});
            Select(*cmbsettype_, QStringLiteral("INTRADAY"));
        } else if (In(t, {"FUTIDX", "FUTSTK", "FUTCUR", "FUTCOM", "FUTIRD"})) {
            Fill(*cmbsettype_, {"CARYFWD", "INTRADAY"});
            Select(*cmbsettype_, QStringLiteral("CARYFWD"));
        } else {
            Fill(*cmbsettype_, {"CARYFWD"});
            Select(*cmbsettype_, QStringLiteral("CARYFWD"));
        }
        cmbmtype_Click();
        Activate();
    });
}

void frmEQOrderEntry::cmbsettype_Click() {
    err::Guard(Location("cmbsettype_Click"), [&] { CheckShortSell(); });
}

void frmEQOrderEntry::cmbmtype_Click() {
    err::Guard(Location("cmbmtype_Click"), [&] {
        const QString t = vb::Trim(cmbmtype_->Text()).toUpper();
        const bool vey = cmbexcode_->Text() == Names().RixSecond;
        const bool spot = lbltxtBoard_->text() == QLatin1String("SP");
        const auto price = [&](bool on, bool empty) {
            if (empty) {
                edtprice_->clear();
            }
            edtprice_->setEnabled(on);
            lblPrice_->setEnabled(on);
        };
        const auto trigger = [&](bool on, bool empty) {
            if (empty) {
                edtTriggerPrice_->clear();
            }
            edtTriggerPrice_->setEnabled(on);
            lblTriggerPrice_->setEnabled(on);
        };
        if (t == QLatin1String("MKT")) {
            price(false, true);
            trigger(false, true);
            if (vey) {
                AddFillTypeCombo();
            }
        } else if (t == QLatin1String("LMT")) {
            price(true, false);
            trigger(false, true);
            if (vey) {
                spot ? FillEdition4(*cmbfilltype_, {"GFD", "ATO", "ATC"})
                     : FillEdition4(*cmbfilltype_, {"GFD", "GTC", "GTD", "ATO", "ATC"});
                Select(*cmbfilltype_, QStringLiteral("GFD"));
            }
        } else if (t == QLatin1String("STPMKT")) {
            price(!vey, false);
            trigger(true, false);
            if (vey) {
                FillEdition4(*cmbfilltype_, {"FOK", "PFRK", "MFL"});
                Select(*cmbfilltype_, QStringLiteral("FOK"));
            }
        } else if (t == QLatin1String("STPLMT")) {
            price(true, false);
            trigger(true, false);
            if (vey) {
                spot ? FillEdition4(*cmbfilltype_, {"GFD"})
                     : FillEdition4(*cmbfilltype_, {"GFD", "GTC", "GTD"});
                Select(*cmbfilltype_, QStringLiteral("GFD"));
            }
        }
        if (session::IsEdition(Edition::Ulvan)) {
            const bool limit = !In(cmbmtype_->Text(), {"MKT", "STPMKT"});
            lbldqty_->setText(limit ? QStringLiteral("Repln Qty") : QStringLiteral("Min Fill"));
            lbldqty_->setEnabled(limit);
            edtdqty_->setEnabled(limit);
            edtdqty_->clear();
            if (!limit) {
                edtprice_->clear();
            }
        }
        const bool market = t == QLatin1String("MKT");
        edtPercen_->setEnabled(market);
        lblPercen_->setEnabled(market);
        if (!market) {
            edtPercen_->clear();
        }
    });
}

void frmEQOrderEntry::AddFillTypeCombo() {
    err::Guard(Location("AddFillTypeCombo"), [&] {
        cmbfilltype_->Clear();
        for (int32_t i : {10, 9, 3, 11}) {
            cmbfilltype_->AddItem(mdlEnum::GetFillTypeName(i));
        }
        Select(*cmbfilltype_, QStringLiteral("PFRC"));
    });
}

void frmEQOrderEntry::UpdateFilltype(const QString& board) {
    err::Guard(Location("UpdateFilltype"), [&] {
        if (In(board, {"NR", "Normal"})) {
            FillEdition4(*cmbfilltype_, {"GFD", "GTC", "GTD", "ATO", "ATC"});
        } else if (In(board, {"SP", "Spot"})) {
            FillEdition4(*cmbfilltype_, {"GFD", "ATO", "ATC"});
        }
    });
}

void frmEQOrderEntry::UpdateSTPLMTFilltype(const QString& board) {
    err::Guard(Location("UpdateSTPLMTFilltype"), [&] {
        if (In(board, {"NR", "Normal"})) {
            FillEdition4(*cmbfilltype_, {"GFD", "GTC", "GTD"});
        } else if (In(board, {"SP", "Spot"})) {
            FillEdition4(*cmbfilltype_, {"GFD"});
        }
    });
}

void frmEQOrderEntry::cmbfilltype_Click() {
    err::Guard(Location("cmbfilltype_Click"), [&] {
        const QString fill = cmbfilltype_->Text();
        const bool gtd = fill == QLatin1String("GTD");
        lblExpiryDt_->setEnabled(gtd);
        ExpDT_->setEnabled(gtd);
        const bool marketType = In(cmbmtype_->Text(), {"MKT", "STPMKT"});
        const bool mfl = fill == QLatin1String("MFL");
        lbldqty_->setText(mfl && marketType ? QStringLiteral("Min Fill")
                                            : QStringLiteral("Repln Qty"));
        if (!session::IsEdition(Edition::Ulvan)) {
            return;
        }
        if (marketType) {
            lbldqty_->setText(QStringLiteral("Min Fill"));
            lbldqty_->setEnabled(mfl);
            edtdqty_->setEnabled(mfl);
            if (!mfl) {
                edtdqty_->clear();
            }
        } else {
            lbldqty_->setText(QStringLiteral("Repln Qty"));
            lbldqty_->setEnabled(true);
            edtdqty_->setEnabled(true);
        }
    });
}

// ---- Short sell ----

void frmEQOrderEntry::CheckShortSell() {
    err::Guard(Location("CheckShortSell"), [&] {
        const QString x = cmbexcode_->Text();
        const bool qualifies = cmd_Order_->text() == QLatin1String("Sell &Order") &&
                               cmbProduct_->Text() == QLatin1String("EQUITY") &&
                               cmbsettype_->Text() == QLatin1String("DELIVERY");
        const auto hideAll = [&] {
            chkShortSell_->setValue(0);
            chkShortSell_->hide();
            lblSettlerID_->hide();
            cmbBwClass_->hide();
            edtSettlerID_->hide();
        };
        const bool rix = x == Names().RixFirst;
        if (!rix) {
            if (!qualifies || session::Session().InvestorLogin) {
                hideAll();
                return;
            }
            chkShortSell_->setValue(0);
            chkShortSell_->show();
            chkShortSell_->setEnabled(!Modifying());
            if (x == Names().BseEquity && x != Names().RixSecond) {
                lblSettlerID_->setText(QStringLiteral("Bw Class"));
                lblSettlerID_->setEnabled(true);
                cmbBwClass_->show();
                cmbBwClass_->setEnabled(true);
                edtSettlerID_->hide();
            } else {
                lblSettlerID_->setText(QStringLiteral("Reference ID"));
                lblSettlerID_->show();
                lblSettlerID_->setEnabled(false);
                cmbBwClass_->hide();
                edtSettlerID_->show();
                edtSettlerID_->setEnabled(false);
            }
            if (cmbBwClass_->count() > 0) {
                cmbBwClass_->setListIndex(0);
            }
            return;
        }
        if (!session::IsEdition(Edition::Ulvan)) {
            return;
        }
        if (!qualifies) {
            hideAll();
            return;
        }
        chkShortSell_->setValue(0);
        chkShortSell_->show();
        lblSettlerID_->setText(QStringLiteral("&Settlor ID"));
        lblSettlerID_->show();
        lblSettlerID_->setEnabled(true);
        cmbBwClass_->hide();
        edtSettlerID_->show();
        edtSettlerID_->setEnabled(true);
        if (cmbBwClass_->count() > 0) {
            cmbBwClass_->setListIndex(0);
        }
    });
}

void frmEQOrderEntry::chkShortSell_Click() {
    err::Guard(Location("chkShortSell_Click"), [&] {
        if (chkShortSell_->isHidden()) {
            return;
        }
        if (chkShortSell_->Value() == 1) {
            edtSettlerID_->show();
            edtSettlerID_->clear();
            edtSettlerID_->setMaxLength(session::IsEdition(Edition::Ulvan) ? 11 : 20);
            edtSettlerID_->setEnabled(true);
            lblSettlerID_->show();
            lblSettlerID_->setEnabled(true);
            lblSettlerID_->setText(QStringLiteral("Reference ID"));
        } else {
            edtSettlerID_->setEnabled(false);
            lblSettlerID_->setEnabled(false);
        }
    });
}

// ---- Symbol ----

void frmEQOrderEntry::TakeLookAheadSymbol(bool withBoard) {
    if (!lstDisp_->isVisible()) {
        return;
    }
    const int item = lstDisp_->SelectedItem();
    if (item > 0) {
        if (withBoard) {
            lbltxtBoard_->setText(lstDisp_->SubItemText(item));
        }
        const QString symbol = vb::Trim(lstDisp_->ItemText(item));
        lstDisp_->hide();
        edtSymbol_->setText(symbol);
    }
    lstDisp_->hide();
}

void frmEQOrderEntry::RetypeSymbol() {
    const QString symbol = edtSymbol_->text();
    edtSymbol_->setText(QString());
    edtSymbol_->setText(symbol);
}

void frmEQOrderEntry::RefocusQuantity() {
    if (edtQty_->hasFocus()) {
        edtQty_->clearFocus();
    }
    edtQty_->setFocus();
}

void frmEQOrderEntry::edtSymbol_Change() {
    err::Guard(Location("edtSymbol_Change"), [&] {
        const QString text = edtSymbol_->text();
        const int n = static_cast<int>(vb::Trim(text).size());
        const QString x = cmbexcode_->Text();
        const QString t = cmbProduct_->Text();
        const refdata::DisplayNameSet& names = Names();
        QString key;
        if (n == 1) {
            const bool nse = x == names.NseEquity || x == names.NseFo || x == names.NseCurrency;
            if (x == names.BseEquity) {
                key = t == QLatin1String("EQUITY") ? QStringLiteral("BSEEQUITY") : QString();
            } else if (x == names.RixFirst) {
                key = t == QLatin1String("EQUITY") ? QStringLiteral("BwEQUITY") : QString();
            } else if (x == names.RixSecond) {
                key = t == QLatin1String("EQUITY") ? QStringLiteral("RixEQUITY") : QString();
            } else if (nse) {
                if (t == QLatin1String("EQUITY")) {
                    key = QStringLiteral("NSEEQUITY");
                } else if (In(t, {"FUTSTK", "FUTIDX", "FUTCUR", "FUTIRD", "OPTCUR"})) {
                    key = QStringLiteral("NSEFUTURE");
                } else if (In(t, {"OPTSTK", "OPTIDX"})) {
                    key = QStringLiteral("NSEOPTIONS");
                }
            } else if (x == names.Mcx) {
                key = In(t, {"FUTCUR", "OPTCUR"}) ? QStringLiteral("MCXFUTURE") : QString();
            } else if (x == names.Ncd) {
                key = t == QLatin1String("FUTCOM") ? QStringLiteral("NCDCOMM") : QString();
            } else if (x == names.Mcd) {
                key = t == QLatin1String("FUTCOM") ? QStringLiteral("MCDCOMM") : QString();
            }
            lstDisp_->show();
        } else if (n > 0) {
            mdlGenericCodes::RollInTheList(vb::Trim(text), *lstDisp_);
            CommodityCaptions(QStringLiteral("Price"));
        }
        if (!key.isEmpty()) {
            mdlGenericCodes::AddToSymbol(key, *edtSymbol_, *lstDisp_, *cmbProduct_,
                                         static_cast<int16_t>(n));
        }
        // A spread contract shows its legs in the chooser beside the ticket.
        modules::Books().FollowSymbol(text, cmd_Order_->text(), false);
        if (lstDisp_->ListCount() == 0) {
            lstDisp_->hide();
        } else {
            // One or two rows, or three of a longer list, as the list's own rows.
            PlaceList(*lstDisp_, *edtSymbol_, 3);
        }
        if (text.isEmpty()) {
            setCaption(kCaption);
            lstDisp_->hide();
        }
    });
}

bool frmEQOrderEntry::CommodityCaptions(const QString& priceCaption) {
    const std::optional<entry::EntryCaptions> captions = entry::CommodityCaptions(
        cmbProduct_->Text(), edtSymbol_->text(), cmbexcode_->Text(), priceCaption);
    if (captions) {
        lblQty_->setText(captions->qty);
        lblPrice_->setText(captions->price);
    }
    return captions && cmbProduct_->Text() == QLatin1String("FUTCOM");
}

// ---- Modification ----

bool frmEQOrderEntry::Modifying() const {
    return In(mdlMain::OrderEntryMode(), {"ORDBOOK", "INVORDBOOK"});
}

void frmEQOrderEntry::EnableOrdModifyControls(const QString& exchange) {
    ensureLoaded();
    err::Guard(Location("EnableOrdModifyControls"), [&] {
        edtQty_->setEnabled(true);
        edtdqty_->setEnabled(true);
        const refdata::DisplayNameSet& n = Names();
        const auto lists = [&](bool type, bool fill) {
            cmbmtype_->setEnabled(type);
            cmbfilltype_->setEnabled(fill);
            cmbsettype_->setEnabled(false);
        };
        if (exchange == n.NseEquity) {
            lists(true, true);
        } else if (exchange == n.BseEquity) {
            lists(false, false);
        } else if (exchange == n.Mcx || exchange == n.Ncd || exchange == n.Mcd) {
            lists(true, true);
        } else if (exchange == n.RixFirst) {
            lists(false, false);
            edtprice_->setEnabled(true);
            ExpDT_->setEnabled(false);
        } else if (exchange == n.RixSecond) {
            lists(false, true);
            edtprice_->setEnabled(true);
            ExpDT_->setEnabled(cmbfilltype_->Text() == QLatin1String("GTD"));
            if (mdlMain::OrderEntryContext().OrderType == QLatin1String("STPMKT")) {
                edtprice_->setEnabled(false);
            }
        }
        for (QWidget* w :
             {static_cast<QWidget*>(edtSymbol_), static_cast<QWidget*>(lblSymbol_),
              static_cast<QWidget*>(lblProduct_), static_cast<QWidget*>(cmbProduct_),
              static_cast<QWidget*>(cmbexcode_), static_cast<QWidget*>(lblexcode_),
              static_cast<QWidget*>(edtInvestorID_), static_cast<QWidget*>(lblinvestorid_),
              static_cast<QWidget*>(edtSettlerID_), static_cast<QWidget*>(lblSettlerID_),
              static_cast<QWidget*>(edtPercen_), static_cast<QWidget*>(lblPercen_)}) {
            w->setEnabled(false);
        }
        if (session::IsEdition(Edition::Ulvan)) {
            lblmtype_->setEnabled(false);
            const QString type = cmbmtype_->Text();
            const QString fill = cmbfilltype_->Text();
            if (In(type, {"MKT", "STPMKT"})) {
                if (fill != QLatin1String("MFL")) {
                    edtPercen_->setEnabled(false);
                    lblPercen_->setEnabled(false);
                    edtdqty_->setEnabled(false);
                } else if (type == QLatin1String("STPMKT")) {
                    lbldqty_->setEnabled(false);
                    edtdqty_->setEnabled(false);
                    edtPercen_->setEnabled(false);
                    lblPercen_->setEnabled(false);
                } else {
                    edtPercen_->setEnabled(true);
                    lblPercen_->setEnabled(true);
                    edtdqty_->setEnabled(false);
                    lbldqty_->setEnabled(false);
                }
            }
        }
    });
}

void frmEQOrderEntry::SetLabelNormal(QLabel* label, bool blackInEdition3) {
    SetColour(label, blackInEdition3 && session::IsEdition(Edition::Mbrtl) ? QColor(Qt::black)
                                                                           : QColor(Qt::white));
}

void frmEQOrderEntry::ResetOrderModifyControls() {
    err::Guard(Location("ResetOrderModifyControls"), [&] {
        mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
        edtQty_->setEnabled(true);
        edtQty_->clear();
        edtdqty_->setEnabled(!session::IsEdition(Edition::Ulvan) ||
                             cmbfilltype_->Text() == QLatin1String("MFL"));
        edtdqty_->clear();
        edtprice_->setEnabled(true);
        edtprice_->clear();
        edtPercen_->clear();
        edtTriggerPrice_->clear();
        for (QWidget* w : {static_cast<QWidget*>(cmbmtype_), static_cast<QWidget*>(cmbfilltype_),
                           static_cast<QWidget*>(edtSymbol_), static_cast<QWidget*>(lblSymbol_),
                           static_cast<QWidget*>(lblProduct_), static_cast<QWidget*>(cmbProduct_),
                           static_cast<QWidget*>(cmbexcode_), static_cast<QWidget*>(lblmtype_),
                           static_cast<QWidget*>(lblexcode_)}) {
            w->setEnabled(true);
        }
        edtSymbol_->clear();
        if (!session::Session().InvestorLogin) {
            edtInvestorID_->setEnabled(true);
            SettlorField();
            if (lblSettlerID_->text() == QLatin1String("&Settlor ID")) {
                lblSettlerID_->setText(QStringLiteral("Settlor ID"));
            }
            lstInvID_->hide();
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            if (d.RetainAccountCode != 1 && d.RetainOfficeId != 1) {
                lstInvDisp_->hide();
            }
            edtInvestorID_->clear();
            edtSettlerID_->clear();
        }
        lblinvestorid_->setEnabled(true);
        ExpDT_->setDate(QDate::currentDate());
        cmbsettype_->setEnabled(!session::IsEdition(Edition::Ulvan));
        lblsettype_->setEnabled(!session::IsEdition(Edition::Ulvan));
        edtPercen_->setEnabled(!session::IsEdition(Edition::Mbrtl));
        if (!session::IsEdition(Edition::Mbrtl)) {
            edtPercen_->clear();
            lblPercen_->setEnabled(true);
        }
        chkShortSell_->setValue(0);
        for (QLabel* l : {lblSymbol_, lblQty_, lblPrice_, lbldqty_, lblTriggerPrice_, lblPercen_,
                          lblExpiryDt_, lblinvestorid_}) {
            SetLabelNormal(l, true);
        }
        if (session::IsEdition(Edition::Ulvan)) {
            const bool market = cmbmtype_->Text() == QLatin1String("MKT");
            edtPercen_->setEnabled(market);
            lblPercen_->setEnabled(market);
        }
    });
}

QWidget* frmEQOrderEntry::Box(mdlMain::TicketBox box) {
    using B = mdlMain::TicketBox;
    switch (box) {
        case B::Exchange:
            return cmbexcode_;
        case B::Product:
            return cmbProduct_;
        case B::OrderType:
            return cmbmtype_;
        case B::Segment:
            return cmbsettype_;
        case B::Symbol:
            return edtSymbol_;
        case B::Price:
            return edtprice_;
        case B::Quantity:
            return edtQty_;
        case B::DisclosedQuantity:
            return edtdqty_;
        case B::Validity:
            return cmbfilltype_;
        case B::ValidityDate:
            return ExpDT_;
        case B::TriggerPrice:
            return edtTriggerPrice_;
        case B::ProtectPercent:
            return edtPercen_;
        case B::BoardLabel:
            return lbltxtBoard_;
        case B::PriceCaption:
            return lblPrice_;
        case B::SymbolList:
            return lstDisp_;
        case B::InvestorList:
            return lstInvID_;
        case B::IdBrowser:
            return cmdIdBrowser_;
        case B::ShortSell:
            return chkShortSell_;
        case B::SpecialBoard:
        case B::Side:
        case B::ForeignClient:
        case B::Custodian:
            return nullptr;
    }
    return nullptr;
}
