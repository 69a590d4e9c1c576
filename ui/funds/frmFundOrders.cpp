/*
 * Runs the fund order entry window: the dealer picks a scheme, fetches an investor's particulars
 * and sends a purchase, an additional purchase or a redemption. Choices flow from exchange to AMC
 * to scheme to series and transaction type, and a change at one step empties or refills what
 * depends on it. Get Details sends two queries, whose replies arrive item by item in the
 * CallResponse handlers and fill the labels, the lists and other windows. Accept makes its checks
 * first, then fills the shared order record, sends it and clears what belonged to that order. The
 * selected scheme symbol, the depository accounts and the confirmed details are shared through the
 * funds functions, so a reset here reaches beyond this window.
 */
#include "funds/frmFundOrders.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>
#include <utility>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderRecord.h"
#include "funds/FundOrderState.h"
#include "funds/ScreenFit.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/funds.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/style/Colours.h"

namespace {

namespace rec = pelk::records;
namespace s = funds::slot;
const QString kForm = QStringLiteral("frmFundOrders");
// This text and the bank prompt below are list entries and markers at once: the code adds them to
// a list and later compares the chosen text with them, so both uses must go through the same
// constant.
const QString kNewFolio = QStringLiteral("NEW");
const QString kSelectBank = QStringLiteral("Select a New Bank");
// Stands for "no match". GetSchemeIndex stops its search before this number, so a real list
// position can never be mistaken for it.
constexpr int16_t kNoScheme = 9999;
constexpr int kLongestInvestorCode = 12;  // what the server keeps of a client code

using notification::FundRowRoad;
using notification::FundRows;
}  // namespace

namespace pelkui_funds {

// Each kind of reply row has one handler, so a new kind needs an entry here as well as a member
// function. InitSubscribes takes its topics from RowTopics of the same class and keeps no list of
// its own.
void RegisterFrmFundOrders() {
    modules::RegisterWindow<frmFundOrders>(kForm)
        .row(FundRows(), &FundRowRoad::investorRow, &frmFundOrders::CallResponse,
             topics::UIDTLQRYRP)
        .row(notification::rows::UIMFINVDTLRP(), &frmFundOrders::CallResponseJoint)
        .row(notification::rows::UIDTLQRYBNRP(), &frmFundOrders::CallResponseBank)
        .row(notification::rows::UIDTLQRYDPRP(), &frmFundOrders::CallResponseDP)
        .row(notification::rows::UINONMINIP(), &frmFundOrders::CallResponseNom)
        .row(notification::rows::UITXNHOLQRYP(), &frmFundOrders::CallResponseHold);
}

}  // namespace pelkui_funds

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
using forms::Twips::Place;

// The caption sits 30 twips below the given top: a row top of 180 places the label at 210.
QLabel* CaptionLabel(QWidget* parent, const char* text, int left, int top, int width) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    Place(l, left, top + 30, width, 255);
    return l;
}

QLabel* Value(QWidget* parent, const char* name, int left, int top, int width) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    Place(l, left, top, width, 285);
    return l;
}

// The anchor is what makes a QLabel emit linkActivated, which the constructor connects to the
// click handlers; its target is only a placeholder. The text goes in as markup, so it should be
// plain words.
QString LinkText(const QString& text) {
    return QStringLiteral("<a href='#'>") + text + QStringLiteral("</a>");
}

QLabel* Link(QWidget* parent, const char* name, const char* text, int left, int top,
             int width = 1900) {
    auto* l = new QLabel(LinkText(QString::fromLatin1(text)), parent);
    l->setObjectName(QString::fromLatin1(name));
    Place(l, left, top, width, 255);
    return l;
}

// Kept as a constant because EnableLink rewrites the whole label text, so the constructor and
// FormUpdate have to pass the same words.
constexpr const char* kGuardianDetails = "Guardian Details";

// A link turned off is drawn as a disabled label, not in the colour of the live links.
void EnableLink(QLabel& link, const char* text, bool on) {
    // Turning the link off also drops the anchor, so no linkActivated can come from the label
    // until it is turned on again.
    link.setText(on ? LinkText(QString::fromLatin1(text)) : QString::fromLatin1(text));
    link.setEnabled(on);
}

forms::VbComboBox* Combo(QWidget* parent, const char* name, int left, int top, int width) {
    auto* c = new forms::VbComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setDropDownList(true);
    Place(c, left, top, width, 315);
    return c;
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(0, 1, text);
}

template <typename Item, typename Rec>
QString At(const Item& item, char16_t* Rec::*field) {
    return item.text(field);
}

// Goes from the display name to an index, from the index to a code text, and from that to a
// number. A code text that is not a number comes out as 0.
int32_t ExchangeNumber(const QString& displayName) {
    return mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(displayName)).toInt();
}

using funds::Nominee;
using funds::Personal;

}  // namespace

// Every control is created before any handler is connected, because many handlers reach controls
// in other rows and would otherwise meet null pointers. Positions are given in twips and converted
// on placement. Subscribing comes last, when the window is ready to take replies.
frmFundOrders::frmFundOrders() : forms::VbForm(kForm) {
    setMdiChild(true);
    setKeyPreview(true);
    setCaption(QStringLiteral("MF Order Entry"));
    auto* order = new QGroupBox(this);
    order->setObjectName(QStringLiteral("Frame2"));
    Place(order, 60, 0, 10980, 2580);
    // Row 1: exchange, AMC, scheme, series.
    CaptionLabel(order, " Exchange", 120, 180, 900);
    cmbExch_ = Combo(order, "cmbExch", 120, 420, 1000);
    CaptionLabel(order, "AMC Name", 1200, 180, 1200);
    cmbFundName_ = Combo(order, "cmbFundName", 1200, 420, 2700);
    CaptionLabel(order, "Scheme Name", 3980, 180, 1500);
    // The label's text is also the search mode, and it names the mode a click would switch to:
    // while it reads "Name Search" the scheme box is matched by symbol, and while it reads "Symbol
    // Search" by name. txtschename_Change, GetSchemeIndex and ACCEPT_Click all compare this text,
    // so a change of wording has to be made in each of them.
    lblSearch_ = new QLabel(QStringLiteral("Name Search"), order);
    lblSearch_->setObjectName(QStringLiteral("lblSearch"));
    lblSearch_->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    lblSearch_->setCursor(Qt::PointingHandCursor);
    // Ends where the scheme box begins.
    Place(lblSearch_, 6600, 180, 1680, 240);
    txtschename_ = new QLineEdit(order);
    txtschename_->setObjectName(QStringLiteral("txtschename"));
    Place(txtschename_, 3980, 420, 4300, 315);
    CaptionLabel(order, "Series", 8360, 180, 800);
    cmbSeries_ = Combo(order, "cmbSeries", 8360, 420, 900);
    // Row 2: investor, type, delivery mode, amount, units.
    CaptionLabel(order, "Client ID", 120, 840, 1000);
    books::InvestorIdBoxOptions options;
    // A wider limit than the 12 characters cmdget_Click accepts; the longer entry is refused there
    // with a message.
    options.maxLength = 15;
    options.sortedList = true;
    options.listOverlapTwips = 50;
    options.leavingMovesFocus = true;
    edtClientId_ = new books::InvestorIdBox(order, options);
    edtClientId_->setObjectName(QStringLiteral("edtClientId"));
    edtClientId_->list().setObjectName(QStringLiteral("lstInvID"));
    Place(edtClientId_, 120, 1080, 1500, 315);
    CaptionLabel(order, "Transaction Type", 1700, 840, 1500);
    cmbTxnType_ = Combo(order, "cmbTxnType", 1700, 1080, 1900);
    CaptionLabel(order, "Delivery Mode", 3680, 840, 1400);
    cmbDelMode_ = Combo(order, "cmbDelMode", 3680, 1080, 1320);
    CaptionLabel(order, "Amount", 5100, 840, 900);
    edtAmount_ = new QLineEdit(order);
    edtAmount_->setObjectName(QStringLiteral("edtAmount"));
    edtAmount_->setAlignment(Qt::AlignRight);
    edtAmount_->setMaxLength(14);
    Place(edtAmount_, 5100, 1080, 1300, 315);
    CaptionLabel(order, "Units", 6480, 840, 900);
    edtUNRedemUnits_ = new QLineEdit(order);
    edtUNRedemUnits_->setObjectName(QStringLiteral("edtUNRedemUnits"));
    edtUNRedemUnits_->setAlignment(Qt::AlignRight);
    edtUNRedemUnits_->setMaxLength(14);
    Place(edtUNRedemUnits_, 6480, 1080, 1300, 315);
    edtUNRedemUnits1_ = new QLineEdit(order);
    edtUNRedemUnits1_->setObjectName(QStringLiteral("edtUNRedemUnits1"));
    edtUNRedemUnits1_->hide();
    cmdget_ = new QPushButton(QStringLiteral("Get &Details"), order);
    cmdget_->setObjectName(QStringLiteral("cmdget"));
    Place(cmdget_, 8000, 1040, 1260, 375);
    // Row 3: folio, DP, bank, mode of holding.
    CaptionLabel(order, "Folio A/C Number", 120, 1500, 1900);
    cmbFolio_ = Combo(order, "cmbFolio", 120, 1740, 1900);
    CaptionLabel(order, "DP Details", 2100, 1500, 1000);
    cmbDPID_ = Combo(order, "cmbDPID", 2100, 1740, 3400);
    cmbDPID1_ = Combo(order, "cmbDPID1", 2100, 1740, 3400);
    cmbDPID1_->hide();
    CaptionLabel(order, "Bank Account", 5580, 1500, 1300);
    cmbBankAcc_ = Combo(order, "cmbBankAcc", 5580, 1740, 2700);
    CaptionLabel(order, "MOH", 8360, 1500, 600);
    // Filled by code from the chosen folio, the depository account or the joint holders, never
    // typed. PutOrderSlots reads the text back: "Single" is sent as 0, "Joint" as 1 and anything
    // else, including an empty box, as 2.
    txtMOH_ = new QLineEdit(order);
    txtMOH_->setObjectName(QStringLiteral("txtMOH"));
    txtMOH_->setReadOnly(true);
    txtMOH_->setEnabled(false);
    Place(txtMOH_, 8360, 1740, 900, 315);
    Label17_ = Link(order, "Label17", "Applicant Details", 120, 2200);
    Label46_ = Link(order, "Label46", kGuardianDetails, 2100, 2200);
    Label47_ = Link(order, "Label47", "Nominee Details", 4080, 2200);
    lblHolding_ = Link(order, "lblHolding", "Current Holding Details", 6300, 2200, 2600);

    auto* joint = new QGroupBox(QStringLiteral("Joint Details"), this);
    joint->setObjectName(QStringLiteral("Frame1"));
    Place(joint, 60, 2640, 10980, 1440);
    CaptionLabel(joint, "Name", 1800, 220, 800);
    CaptionLabel(joint, "PAN", 7600, 220, 800);
    CaptionLabel(joint, "Primary Holder", 120, 480, 1600);
    CaptionLabel(joint, "Secondary Holder", 120, 780, 1600);
    CaptionLabel(joint, "Third Holder", 120, 1080, 1600);
    LblPrimayname_ = Value(joint, "LblPrimayname", 1800, 480, 5700);
    lblprimPAN_ = Value(joint, "lblprimPAN", 7600, 480, 1800);
    lblSecName_ = Value(joint, "lblSecName", 1800, 780, 5700);
    lblSecPAN_ = Value(joint, "lblSecPAN", 7600, 780, 1800);
    lblThirdName_ = Value(joint, "lblThirdName", 1800, 1080, 5700);
    lblThirdPAN_ = Value(joint, "lblThirdPAN", 7600, 1080, 1800);

    ACCEPT_ = new QPushButton(QStringLiteral("&Accept"), this);
    ACCEPT_->setObjectName(QStringLiteral("ACCEPT"));
    Place(ACCEPT_, 8460, 4160, 1200, 375);
    Command1_ = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Place(Command1_, 9780, 4160, 1200, 375);

    // The bank rows as they came, read back by the bank list's index; not shown.
    grdThis_ = new grid::DataGrid(this);
    grdThis_->setObjectName(QStringLiteral("grdThis"));
    // FormUpdateBank writes and PutOrderBank reads these fields by name, so the names have to
    // agree in all three places.
    for (const char* f : {"Bacc", "BaccType", "Addr", "Branch", "BName", "BID"}) {
        grdThis_->table().addField(QString::fromLatin1(f), grid::FieldKind::Text);
    }
    grdThis_->hide();

    // Being the last child created in the group box, the list stacks above the fields it drops
    // over.
    schemelist_ = new widgets::LookAheadList(order);
    schemelist_->setObjectName(QStringLiteral("schemelist"));
    schemelist_->setColumns(1);
    schemelist_->hide();
    resize(Px(11160), Px(4640));

    edtClientId_->setFocusTarget(cmbTxnType_);
    cmbExch_->onClick([this] { cmbExch_Click(); });
    cmbFundName_->onClick([this] { cmbFundName_Click(); });
    cmbTxnType_->onClick([this] { cmbTxnType_Click(); });
    cmbDelMode_->onClick([this] { cmbDelMode_Click(); });
    cmbFolio_->onClick([this] { cmbFolio_Click(); });
    cmbDPID_->onClick([this] { cmbDPID_Click(); });
    onGotFocus(cmbSeries_, [this] { cmbSeries_GotFocus(); });
    connect(txtschename_, &QLineEdit::textChanged, this, [this] { txtschename_Change(); });
    connect(edtClientId_, &QLineEdit::textChanged, this, [this] { InvestorChanged(); });
    // Works on the key before it reaches the box. Letters are raised to capitals, so 'm' (109)
    // becomes 'M' (77), and Return takes the highlighted scheme and moves on to the series.
    onKeyPress(txtschename_, [this](int16_t& key) {
        if (key >= 'a' && key <= 'z') {
            key = static_cast<int16_t>(key - 'a' + 'A');
        }
        if (key == 13) {
            if (schemelist_->ListCount() > 0) {
                TakeScheme();
            }
            cmbSeries_->setFocus();
            // Called directly as well as through the focus change, so the series and types are
            // filled in either case. Running twice does no harm, because the handler clears both
            // lists before filling them.
            cmbSeries_GotFocus();
        }
        // Hidden before the character reaches the box; the text change that follows shows the list
        // again if something matches.
        schemelist_->hide();
        // Key-down comes first and lowers this flag, then key-press raises it. It therefore stays
        // up after a character and down after a key that produces none, such as an arrow.
        // txtschename_LostFocus takes the highlighted scheme only while it is up.
        symSelect_ = true;
    });
    onKeyDown(txtschename_, [this](int16_t& key, int16_t) {
        symSelect_ = false;
        if (key == Qt::Key_Down) {
            if (schemelist_->isVisible()) {
                schemelist_->setFocus(Qt::OtherFocusReason);
            }
            // Down is swallowed in the box whether or not the list is open; its only use here is
            // to step into a visible list.
            key = 0;
        }
    });
    onLostFocus(txtschename_, [this] { txtschename_LostFocus(); });
    // A press on the list lets the box go without taking anything: the list takes the scheme
    // when it is left, as with a double click or Return.
    schemelist_->events.MouseDown = [this](int, int, int, int) { ltestFlag_ = true; };
    schemelist_->events.LostFocus = [this] {
        err::Guard(QStringLiteral("frmFundOrders.schemelist_LostFocus"), [&] { LeaveList(); });
    };
    schemelist_->events.DblClick = [this] {
        TakeScheme();
        schemelist_->hide();
        cmbSeries_->setFocus();
    };
    schemelist_->events.KeyPress = [this](int16_t& key) {
        symSelect_ = true;
        if (key == 13) {
            TakeScheme();
            schemelist_->hide();
            cmbSeries_->setFocus();
        }
    };
    onKeyPress(edtAmount_, [this](int16_t& key) {
        // Digits only, ten at most.
        if (!((key >= '0' && key <= '9') || key == 8) ||
            (edtAmount_->text().size() >= 10 && key != 8)) {
            // Setting the key to 0 cancels it. Backspace, code 8, passes even at ten digits, so a
            // full box can still be corrected.
            key = 0;
        }
    });
    onKeyPress(edtUNRedemUnits_, [this](int16_t& key) {
        funds::frmMFTxns::ValidateNumber(key, edtUNRedemUnits_->text(), 10);
    });
    // Amount and units exclude each other: the first character typed in one box empties the other.
    // An emptied box has length 0, not 1, so the two handlers do not set each other off. Text
    // placed in one go can pass this by, and ACCEPT_Click tests a redemption for both being
    // filled.
    connect(edtAmount_, &QLineEdit::textChanged, this, [this] {
        if (edtAmount_->text().size() == 1) {
            edtUNRedemUnits_->clear();
        }
    });
    connect(edtUNRedemUnits_, &QLineEdit::textChanged, this, [this] {
        if (edtUNRedemUnits_->text().size() == 1) {
            edtAmount_->clear();
        }
    });
    connect(lblSearch_, &QLabel::linkActivated, this, [this] { lblSearch_Click(); });
    // The label holds plain text without an anchor, so its click is caught as a mouse release in
    // eventFilter.
    lblSearch_->installEventFilter(this);
    connect(Label17_, &QLabel::linkActivated, this, [this] { Label17_Click(); });
    connect(Label46_, &QLabel::linkActivated, this, [this] { Label46_Click(); });
    connect(Label47_, &QLabel::linkActivated, this, [this] { Label47_Click(); });
    connect(lblHolding_, &QLabel::linkActivated, this, [this] { lblHolding_Click(); });
    connect(cmdget_, &QPushButton::clicked, this, [this] { cmdget_Click(); });
    connect(ACCEPT_, &QPushButton::clicked, this, [this] { ACCEPT_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });

    InitSubscribes();
}

frmFundOrders::~frmFundOrders() = default;

// A client handle of 0 ends this quietly: the window still opens, but no subscription is made.
void frmFundOrders::InitSubscribes() {
    err::Guard(QStringLiteral("frmFundOrders.InitSubscribes"), [&] {
        const int32_t client = mdlMainGenericCode::ClientHandle();
        if (client == 0) {
            return;
        }
        notification::MainSubscriptions::SubscribeAll(client, modules::RowTopics<frmFundOrders>());
    });
}

void frmFundOrders::Load() {
    Move(3000, 2000);
    for (QLabel* l :
         {LblPrimayname_, lblprimPAN_, lblSecName_, lblSecPAN_, lblThirdName_, lblThirdPAN_}) {
        l->clear();
    }
    edtClientId_->clear();
    edtAmount_->clear();
    edtUNRedemUnits_->clear();
    // Opened here for the bank replies; FormUpdateBank also checks for itself and opens the table
    // if it is closed.
    grdThis_->table().open();
    // Has to follow the clearing above, because for an investor login it writes the login's own ID
    // into the client box, which a later clear would wipe.
    PopulateCombo();
    funds::ScaleToScreen(*this);
    // The layout's height counts the caption bar: Accept and Cancel would be cut off.
    forms::FitCaption(*this, 105);
}

// A switched field shows its state in its background as well: the caption-text colour when on,
// the inactive-border colour when off.
void frmFundOrders::SetEnabledColoured(QWidget* w, bool enabled) {
    funds::PaintField(w, enabled);
}

void frmFundOrders::PopulateCombo() {
    try {
        cmbFundName_->Clear();
        const session::SessionValues& ss = session::Session();
        if (ss.InvestorLogin) {
            edtClientId_->setText(ss.OwnInvestorId);
            // Disabled only after the text is set, so InvestorChanged still runs for this one
            // change. For a disabled box it returns at once, and the fetched details then stay.
            edtClientId_->setEnabled(false);
            edtClientId_->list().hide();
        }
        cmbExch_->Clear();
        const vb::Array<QString>& exchanges = mdlLineReader::MFExchangeList();
        // The first element of the array is passed over: with bounds 0 to 3, only elements 1 to 3
        // are listed.
        for (int i = exchanges.LBound() + 1; i <= exchanges.UBound(); ++i) {
            cmbExch_->AddItem(exchanges(i));
        }
        if (cmbExch_->ListCount() > 0) {
            cmbExch_->setListIndex(0);
        }
        edtAmount_->clear();
        edtUNRedemUnits_->setEnabled(true);
        cmbDelMode_->Clear();
        cmbDelMode_->AddItem(QStringLiteral("Demat"));
        cmbDelMode_->AddItem(QStringLiteral("Physical"));
        cmbDelMode_->setListIndex(0);
        cmbFolio_->Clear();
        cmbFolio_->AddItem(kNewFolio);
        cmbFolio_->setListIndex(0);
        cmbDPID_->Clear();
        cmbBankAcc_->Clear();
        // The prompt takes index 0, so the first bank stands at index 1 while its row in grdThis_
        // is 0. PutOrderBank subtracts that one, and the two must be filled and emptied together
        // to stay in step.
        cmbBankAcc_->AddItem(kSelectBank);
        cmbBankAcc_->setListIndex(0);
    } catch (const std::exception& e) {
        // What was filled before the failure stays as it is, and Load goes on with its remaining
        // steps after the message.
        prompt::MsgBox(QStringLiteral("Error on poupulatecombo ") + QString::fromUtf8(e.what()),
                       prompt::vbOKOnly);
    }
}

// Narrows the shared display list to the chosen exchange, then collects the distinct AMC names
// from it in sorted order. Positions returned by GetSchemeIndex refer to this list, so they hold
// only until it is next rebuilt.
void frmFundOrders::cmbExch_Click() {
    CMFCollection::GetDisplayList_Rec(QStringLiteral("All"), QStringLiteral("All"),
                                      QStringLiteral("All"), cmbExch_->Text());
    QStringList names;
    for (const auto& scheme : *refdata::MFDisplayList()) {
        // Blank names are skipped, but the others are kept untrimmed, because txtschename_Change
        // compares the list's text with AmcName exactly.
        if (!scheme->AmcName.trimmed().isEmpty() && !names.contains(scheme->AmcName)) {
            names << scheme->AmcName;
        }
    }
    names.sort();
    cmbFundName_->Clear();
    for (const QString& n : names) {
        cmbFundName_->AddItem(n);
    }
    if (cmbFundName_->ListCount() > 0) {
        cmbFundName_->setListIndex(0);
    }
}

void frmFundOrders::cmbFundName_Click() {
    // If the box held text, this runs txtschename_Change, which empties the series and transaction
    // types too, so no choice survives from the previous AMC.
    txtschename_->clear();
}

// The first character builds the list of candidates for the chosen AMC; longer text only moves the
// selection within that list. Text set in one go, as OpenForScheme does, is therefore searched for
// in whatever list was built before, and a miss merely hides the list.
void frmFundOrders::txtschename_Change() {
    err::Guard(QStringLiteral("frmFundOrders.txtschename_Change"), [&] {
        // Any edit may name another scheme, so the series and types go at once; cmbSeries_GotFocus
        // fills them again when the text resolves to a scheme.
        cmbSeries_->Clear();
        cmbTxnType_->Clear();
        const QString text = txtschename_->text();
        const qsizetype n = text.trimmed().size();
        const bool bySymbol = lblSearch_->text() == QLatin1String("Name Search");
        if (n == 1) {
            schemelist_->Clear();
            const QChar first = text[0].toUpper();
            for (const auto& scheme : *refdata::MFDisplayList()) {
                if (scheme->AmcName != cmbFundName_->Text()) {
                    continue;
                }
                const QString compared = (bySymbol ? scheme->symbol : scheme->SchemeName).trimmed();
                if (!compared.isEmpty() && compared[0].toUpper() == first) {
                    // GetSchemeIndex later takes this text apart at its last " -" to find the
                    // scheme, so the separator and the order of the two parts must be the same in
                    // both places.
                    schemelist_->AddItem(
                        bySymbol ? scheme->symbol + QStringLiteral(" - ") + scheme->isinkey
                                 : scheme->SchemeName + QStringLiteral(" - ") + scheme->SchemePlan);
                }
            }
            if (schemelist_->ListCount() > 0) {
                schemelist_->Select(1);
            }
        } else if (n >= 2) {
            // Hidden while searching. A match goes on to ShowBelow further down and reappears
            // there; a miss leaves the list hidden.
            schemelist_->hide();
            const int item = schemelist_->FindItem(text.trimmed());
            if (item > 0) {
                schemelist_->Select(item);
                schemelist_->EnsureVisible(item);
            } else {
                schemelist_->hide();
                return;
            }
        }
        if (schemelist_->ListCount() > 0 && n > 0) {
            schemelist_->ShowBelow(txtschename_, 6);
        } else {
            schemelist_->hide();
        }
        if (text.isEmpty()) {
            schemelist_->hide();
        }
    });
}

void frmFundOrders::TakeScheme() {
    // Items count from 1, so anything not above 0 means nothing is selected and the typed text
    // stays as it is.
    const int item = schemelist_->SelectedItem();
    if (item > 0) {
        const QString chosen = schemelist_->ItemText(item);
        schemelist_->hide();
        // Setting the text runs txtschename_Change, which clears the series and types and can show
        // the list again; that is why the list is hidden once more afterwards.
        txtschename_->setText(chosen);
        schemelist_->hide();
    }
}

void frmFundOrders::txtschename_LostFocus() {
    err::Guard(QStringLiteral("frmFundOrders.txtschename_LostFocus"), [&] {
        // The window's frame takes the keyboard at a press on the list and hands it back.
        if (const QWidget* now = QApplication::focusWidget();
            now != nullptr && now->isAncestorOf(txtschename_)) {
            return;
        }
        // Reads and lowers the flag in one step, so a mouse press on the list excuses a single
        // loss of focus and the next one is handled normally.
        if (std::exchange(ltestFlag_, false)) {
            return;
        }
        // Leaving by any other way takes the highlighted scheme, but only while the list is open
        // and the last key produced a character.
        if (schemelist_->isVisible() && symSelect_) {
            TakeScheme();
            MoveToSeries();
            schemelist_->hide();
        }
    });
}

void frmFundOrders::LeaveList() {
    // Keeps a scheme from being taken twice. Double click and Return hide the list before moving
    // the focus, so the loss of focus that follows ends here.
    if (!schemelist_->isVisible()) {
        return;
    }
    TakeScheme();
    schemelist_->hide();
    symSelect_ = true;
    MoveToSeries();
}

// Whatever control the dealer went to, the series comes next; reaching it fills the series
// and transaction types of the scheme taken.
void frmFundOrders::MoveToSeries() {
    // Setting the focus on a control that already has it brings no focus event, so the handler is
    // called directly in that case.
    if (cmbSeries_->hasFocus()) {
        cmbSeries_GotFocus();
        return;
    }
    cmbSeries_->setFocus(Qt::OtherFocusReason);
}

// Only a left-button release on the search label is handled here, and returning true stops it
// there. Everything else has to go on to the base form's filter.
bool frmFundOrders::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblSearch_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblSearch_Click();
        return true;
    }
    return forms::VbForm::eventFilter(watched, event);
}

void frmFundOrders::lblSearch_Click() {
    lblSearch_->setText(lblSearch_->text() == QLatin1String("Name Search")
                            ? QStringLiteral("Symbol Search")
                            : QStringLiteral("Name Search"));
    // Text entered in one mode would be compared with the wrong fields in the other, symbol
    // against name for instance, so the box starts again empty.
    txtschename_->clear();
    txtschename_->setFocus();
}

// Splits the box text into its two parts and looks for the scheme where both match exactly,
// returning its position in the current display list or kNoScheme. Callers must test for kNoScheme
// before fetching an item.
int16_t frmFundOrders::GetSchemeIndex(const QString& text) const {
    if (text.trimmed().isEmpty() || !text.contains(QLatin1String(" -"))) {
        return kNoScheme;
    }
    // The last separator counts, so the first part may contain one itself: in "A - B - C" it is
    // found at 5, which leaves "A - B" on the left, and the text from 8 on, past the three
    // characters " - ", is "C". The second part must not contain a separator of its own.
    const qsizetype p = text.lastIndexOf(QLatin1String(" -"));
    const QString left = text.left(p).trimmed();
    const QString right = text.mid(p + 3).trimmed();
    const bool byName = lblSearch_->text() == QLatin1String("Symbol Search");
    const CMFCollection& list = *refdata::MFDisplayList();
    // The collection counts from 1, and the bound below kNoScheme also keeps the position within
    // int16_t for the cast.
    for (int32_t i = 1; i <= list.Count() && i < kNoScheme; ++i) {
        const auto scheme = list.Item(i);
        if (byName ? (left == scheme->SchemeName && right == scheme->SchemePlan)
                   : (left == scheme->symbol && right == scheme->isinkey)) {
            return static_cast<int16_t>(i);
        }
    }
    return kNoScheme;
}

// Resolves the box text to a scheme and fills the series and transaction types it offers. Text
// that matches no scheme changes nothing. It may run several times for one choice, which is why
// each list is cleared before it is filled.
void frmFundOrders::cmbSeries_GotFocus() {
    err::Guard(QStringLiteral("frmFundOrders.cmbSeries_GotFocus"), [&] {
        const int16_t index = GetSchemeIndex(txtschename_->text());
        if (index == kNoScheme) {
            return;
        }
        const auto scheme = refdata::MFDisplayList()->Item(index);
        // Shared with the rest of the fund code; RequestCurrentHoldings sends this symbol, so the
        // holdings asked for follow the scheme last resolved here.
        funds::SelectedSchemeSymbol() = scheme->PelkUniquesymbol;
        cmbSeries_->Clear();
        const QString& d = scheme->DivReInvest;
        // The code is compared as a whole. "Y" offers both DP and DR, with DP first and so
        // preselected, while a code outside these four leaves the series list empty.
        const QStringList series = d == QLatin1String("R")   ? QStringList{"DR"}
                                   : d == QLatin1String("N") ? QStringList{"DP"}
                                   : d == QLatin1String("Z") ? QStringList{"GR"}
                                   : d == QLatin1String("Y") ? QStringList{"DP", "DR"}
                                                             : QStringList{};
        for (const QString& code : series) {
            cmbSeries_->AddItem(code);
        }
        if (cmbSeries_->ListCount() > 0) {
            cmbSeries_->setListIndex(0);
        }
        cmbTxnType_->Clear();
        // Only the types the scheme allows are added and the first of them is preselected, so a
        // scheme open for redemption alone starts on Redeem.
        if (scheme->IsPurchaseAvailable) {
            cmbTxnType_->AddItem(QStringLiteral("Purchase"));
        }
        if (scheme->IsAddPurchaseAvailable) {
            cmbTxnType_->AddItem(QStringLiteral("Purchase Additional"));
        }
        if (scheme->IsRedeemAvailable) {
            cmbTxnType_->AddItem(QStringLiteral("Redeem"));
        }
        if (cmbTxnType_->ListCount() > 0) {
            cmbTxnType_->setListIndex(0);
        }
    });
}

void frmFundOrders::cmbTxnType_Click() {
    // Units can be entered only for a redemption. Clearing them on each change of type keeps units
    // typed for a redemption from staying behind in a disabled box.
    edtUNRedemUnits_->clear();
    SetEnabledColoured(edtUNRedemUnits_, cmbTxnType_->Text() == QLatin1String("Redeem"));
}

// Demat works with a depository account, the other mode with a folio and a bank. The enabled state
// of the folio list carries meaning beyond its looks: ACCEPT_Click reads it to decide whether a
// folio is required and whether a bank has to be chosen.
void frmFundOrders::cmbDelMode_Click() {
    if (cmbDelMode_->Text() == QLatin1String("Demat")) {
        SetEnabledColoured(cmbDPID_, true);
        SetEnabledColoured(cmbFolio_, false);
        SetEnabledColoured(cmbBankAcc_, false);
        return;
    }
    SetEnabledColoured(cmbDPID_, false);
    cmbFolio_->Clear();
    cmbFolio_->AddItem(kNewFolio);
    cmbFolio_->setListIndex(0);
    SetEnabledColoured(cmbFolio_, true);
    SetEnabledColoured(cmbBankAcc_, true);
}

// Fills the mode of holding and the joint holders for the chosen folio. An existing folio takes
// them from its row in the holdings window, while "NEW" takes them from the joint holders' window.
// The search moves the current row of the shared holdings table.
void frmFundOrders::cmbFolio_Click() {
    err::Guard(QStringLiteral("frmFundOrders.cmbFolio_Click"), [&] {
        const QString folio = cmbFolio_->Text();
        if (folio != kNewFolio) {
            grid::MemTable& hold = forms::FormRegistry::Get<frmMFCurrentHold>().grdHold()->table();
            for (int r = 0; r < hold.recordCount(); ++r) {
                hold.setRecNo(r);
                if (hold.fieldByName(QStringLiteral("FAcc")).toString() != folio) {
                    continue;
                }
                // 0 shows Single and 1 shows Joint; any other number leaves the text that was
                // there.
                const int kind = hold.fieldByName(QStringLiteral("Hold")).toInt();
                if (kind == 0) {
                    txtMOH_->setText(QStringLiteral("Single"));
                } else if (kind == 1) {
                    txtMOH_->setText(QStringLiteral("Joint"));
                }
                lblSecName_->setText(hold.fieldByName(QStringLiteral("Joint1")).toString());
                lblSecPAN_->setText(hold.fieldByName(QStringLiteral("AppPan2")).toString());
                lblThirdName_->setText(hold.fieldByName(QStringLiteral("Joint2")).toString());
                lblThirdPAN_->setText(hold.fieldByName(QStringLiteral("AppPan3")).toString());
                break;
            }
            // An existing folio brings its own bank, which PutOrderBank reads from the holding
            // row, so there is nothing to choose.
            SetEnabledColoured(cmbBankAcc_, false);
            return;
        }
        // A disabled folio list means demat delivery, where cmbDPID_Click supplies the holders
        // from the depository account.
        if (!cmbFolio_->isEnabled()) {
            return;
        }
        SetEnabledColoured(cmbBankAcc_, true);
        auto& joint = forms::FormRegistry::Get<frmMFJoint>();
        // The joint window counts from 0 without the primary holder, so index 0 is the second
        // holder and index 1 the third.
        const std::optional<frmMFJoint::Holder> second = joint.HolderAt(0);
        if (!second) {
            txtMOH_->setText(QStringLiteral("Single"));
            return;
        }
        txtMOH_->setText(QStringLiteral("Joint"));
        lblSecName_->setText(second->name);
        lblSecPAN_->setText(second->pan);
        if (const std::optional<frmMFJoint::Holder> third = joint.HolderAt(1)) {
            lblThirdName_->setText(third->name);
            lblThirdPAN_->setText(third->pan);
        }
    });
}

// Copies the holders of the chosen depository account into the labels and derives the mode of
// holding from them: a blank second name means Single. Nothing happens while the list is disabled
// or before an account has arrived.
void frmFundOrders::cmbDPID_Click() {
    err::Guard(QStringLiteral("frmFundOrders.cmbDPID_Click"), [&] {
        const std::vector<funds::DepositoryAccount>& dp = funds::DPAccounts();
        if (!cmbDPID_->isEnabled() || dp.empty()) {
            return;
        }
        // The first account serves as the fallback when no display text matches; the list was
        // tested for being empty above, so index 0 is valid.
        size_t at = 0;
        for (size_t i = 0; i < dp.size(); ++i) {
            if (dp[i].Display() == cmbDPID_->Text()) {
                at = i;
                break;
            }
        }
        const funds::DepositoryAccount& a = dp[at];
        LblPrimayname_->setText(a.PrimName.trimmed());
        lblSecName_->setText(a.SecName.trimmed());
        lblSecPAN_->setText(a.SecPAN);
        lblThirdName_->setText(a.ThirdName);
        lblThirdPAN_->setText(a.ThirdPAN);
        txtMOH_->setText(a.SecName.trimmed().isEmpty() ? QStringLiteral("Single")
                                                       : QStringLiteral("Joint"));
        // With no primary name there is no holder for the PAN to belong to. Otherwise the PAN
        // stays as FormUpdate wrote it from the investor reply.
        if (a.PrimName.trimmed().isEmpty()) {
            lblprimPAN_->clear();
        }
    });
}

void frmFundOrders::InvestorChanged() {
    if (!edtClientId_->isEnabled()) {
        return;
    }
    // What was fetched for the previous investor no longer applies, nor what was confirmed
    // for his order.
    cmbFolio_->Clear();
    cmbDPID_->Clear();
    cmbBankAcc_->Clear();
    grdThis_->table().clearRows();
    funds::ClearConfirmedDetails();
}

// ---- Get Details and the replies -----------------------------------------------------------

void frmFundOrders::cmdget_Click() {
    err::Guard(QStringLiteral("frmFundOrders.cmdget_Click"), [&] {
        // The replies add to these stores one item at a time, so they must be empty before a new
        // query. The joint slot decides which label the next joint holder takes, and at 0 it
        // starts again with the second.
        folioList_.clear();
        funds::JointLabelSlot() = 0;
        funds::DPAccounts().clear();
        // Comes before the ID is checked, so a blank or overlong ID also leaves the window cleared
        // of the previous investor.
        ClearData();
        const QString id = edtClientId_->text().trimmed();
        if (id.isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            edtClientId_->setFocus();
            return;
        }
        if (id.size() > kLongestInvestorCode) {
            prompt::MsgBox(QStringLiteral("Investor ID cannot be longer than 12 characters."),
                           prompt::vbInformation, QStringLiteral("Investor ID"));
            edtClientId_->setFocus();
            return;
        }
        // A new investor: nothing of the last one's particulars stays.
        Personal().Clear();
        // Adopt takes over the string just allocated and frees it later. The record below holds
        // only raw pointers, so these objects have to live until Send has returned.
        const platform::Bstr client = platform::Bstr::Adopt(
            platform::SysAllocString(reinterpret_cast<const char16_t*>(id.utf16())));
        const platform::Bstr user = platform::Bstr::Adopt(
            platform::SysAllocString(reinterpret_cast<const char16_t*>(id.utf16())));
        // Slots with nothing to say are sent as a single space, not as null.
        const platform::Bstr blank1(" ");
        const platform::Bstr blank2(" ");
        const platform::Bstr kind("MF");
        rec::InvestorDetailQueryRec q{client.get(), user.get(), blank1.get(), blank2.get(),
                                      kind.get()};
        // Stated before the send, so that the destination is already set when a reply comes in.
        notification::AskInvestorDetailsFor(notification::InvestorDetailsFor::Fund);
        grdThis_->table().clearRows();
        lastSend_ =
            mdlMainGenericCode::Send(hWnd(), "DTLQRYRQ", &q, static_cast<int32_t>(sizeof q));
        // Runs whatever the first send returned, and leaves its own result in lastSend_.
        RequestCurrentHoldings();
    });
}

// Asks for the investor's holdings in the scheme last selected; the replies come to
// CallResponseHold. A blank ID sends nothing.
void frmFundOrders::RequestCurrentHoldings() {
    err::Guard(QStringLiteral("TxnTyperequest"), [&] {
        const QString id = edtClientId_->text().trimmed();
        if (id.isEmpty()) {
            return;
        }
        folioList_.clear();
        const QString type = cmbTxnType_->Text();
        const platform::Bstr symbol = platform::Bstr::Adopt(platform::SysAllocString(
            reinterpret_cast<const char16_t*>(funds::SelectedSchemeSymbol().utf16())));
        const platform::Bstr client = platform::Bstr::Adopt(
            platform::SysAllocString(reinterpret_cast<const char16_t*>(id.utf16())));
        const platform::Bstr blank(" ");
        rec::FundQueryRec q{};
        // Purchase and SIP ask with kind 5; every other type, including an empty list before a
        // scheme is chosen, asks with kind 6.
        q.QueryKind = type == QLatin1String("Purchase") || type == QLatin1String("SIP") ? 5 : 6;
        q.Segment = 9;
        q.IpoStatus = 11;
        q.PaymentMode = 2;
        q.ClientType = 2;
        q.ResumeDate = 0;
        q.Symbol = symbol.get();
        q.ClientCode = client.get();
        q.ResumeTime = blank.get();
        // CallResponseHold adds rows to the holdings window, so the old ones have to go before the
        // query is sent; otherwise folios of two investors would stand together.
        forms::FormRegistry::Get<frmMFCurrentHold>().Reset();
        forms::FormRegistry::Get<frmMFJoint>().Reset();
        lastSend_ = mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "UIIPOQRYRQ", &q,
                                             static_cast<int32_t>(sizeof q));
    });
}

void frmFundOrders::CallResponse(const notification::InvestorDetailItem& item) {
    // A reply may come before the window has been loaded. Loading clears the labels and lists, so
    // it has to happen before the reply is written, not after. The other reply handlers start the
    // same way.
    ensureLoaded();
    FormUpdate(item);
}

void frmFundOrders::FormUpdate(const notification::InvestorDetailItem& item) {
    err::Guard(QStringLiteral("frmFundOrders.FormUpdate"), [&] {
        using D = rec::InvestorDetailRec;
        Log(QStringLiteral("Inv Detail Response "));
        const QDate birth = Personal().FillFromReply(item);
        // An invalid birth date turns the guardian link off, and the test for it comes first so
        // that no age is worked out from such a date.
        EnableLink(*Label46_, kGuardianDetails, birth.isValid() && funds::AgeInYears(birth) <= 18);
        LblPrimayname_->setText(item.text(&D::Text8));
        lblprimPAN_->setText(item.text(&D::Text68));
        // Depository accounts may have arrived before this reply. Applying the chosen one again
        // puts its holder names back over those just written, so the result does not depend on
        // which reply came first.
        cmbDPID_Click();
    });
}

// The first holder delivered becomes the second holder and switches the mode to Joint; the next
// becomes the third. The slot stays at 1 after that, so a further holder would replace the third.
// cmdget_Click sets the slot back to 0 for the next investor.
void frmFundOrders::ShowJointHolder(const QString& name, const QString& pan) {
    ensureLoaded();
    if (funds::JointLabelSlot() == 0) {
        lblSecName_->setText(name);
        lblSecPAN_->setText(pan);
        txtMOH_->setText(QStringLiteral("Joint"));
        funds::JointLabelSlot() = 1;
    } else {
        lblThirdName_->setText(name);
        lblThirdPAN_->setText(pan);
    }
}

void frmFundOrders::CallResponseJoint(const notification::JointItem& item) {
    ensureLoaded();
    forms::FormRegistry::Get<frmMFJoint>().TakeDeliveredHolder(item, 0);
}

void frmFundOrders::CallResponseBank(const notification::BankItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmFundOrders"), [&] { FormUpdateBank(item); });
    Log(QStringLiteral("Bank callresponse"));
}

// Adds one table row and one list entry for each reply, in step, because PutOrderBank finds the
// row again by the entry's position.
void frmFundOrders::FormUpdateBank(const notification::BankItem& item) {
    using B = rec::InvestorBankRec;
    grid::MemTable& t = grdThis_->table();
    if (!t.isOpen()) {
        t.open();
    }
    t.append();
    t.setFieldByName(QStringLiteral("Bacc"), item.text(&B::Bacc));
    t.setFieldByName(QStringLiteral("BaccType"), item.text(&B::BaccType));
    t.setFieldByName(QStringLiteral("Addr"), item.text(&B::Addr));
    t.setFieldByName(QStringLiteral("Branch"), item.text(&B::Branch));
    t.setFieldByName(QStringLiteral("BName"), item.text(&B::BName));
    t.setFieldByName(QStringLiteral("BID"), item.text(&B::BID));
    t.post();
    const QString shown = item.text(&B::BName) + u'-' + item.text(&B::Bacc);
    Log(QStringLiteral("Bank details  ") + shown);
    // InvestorChanged leaves the list without its prompt. If a bank then took index 0, it would
    // count as no choice in ACCEPT_Click and every later entry would point one row off.
    if (cmbBankAcc_->ListCount() == 0) {
        cmbBankAcc_->AddItem(kSelectBank);
    }
    cmbBankAcc_->AddItem(shown);
    // Each reply returns the list to the prompt, so a bank is never preselected and a choice made
    // between two replies has to be made again.
    cmbBankAcc_->setListIndex(0);
}

void frmFundOrders::CallResponseDP(const notification::DpItem& item) {
    ensureLoaded();
    FormUpdateDPDet(item);
}

void frmFundOrders::FormUpdateDPDet(const notification::DpItem& item) {
    err::Guard(QStringLiteral("frmFundOrders.FormUpdateDPDet"), [&] {
        using P = rec::InvestorDpRec;
        funds::DepositoryAccount a;
        a.DPNo = item.text(&P::DepId);
        a.AccNo = item.text(&P::DepAccNo);
        a.PrimName = item.text(&P::DepName);
        a.SecName = item.text(&P::Text20);
        a.ThirdName = item.text(&P::Text24);
        a.SecPAN = item.text(&P::Text32);
        a.ThirdPAN = item.text(&P::Text36);
        Log(QStringLiteral("DP NO and AccNo->") + a.Display());
        // Stored before it is listed, because cmbDPID_Click looks up the selected text among the
        // stored accounts.
        funds::DPAccounts().push_back(a);
        cmbDPID_->AddItem(a.Display());
        cmbDPID_->setListIndex(0);
        Log(QStringLiteral("DP Pri Name ") + a.PrimName.trimmed());
        Log(QStringLiteral("DP Sec Name ") + a.SecName.trimmed());
    });
}

void frmFundOrders::CallResponseNom(const notification::NomineeItem& item) {
    ensureLoaded();
    FormUpdateNom(item);
}

void frmFundOrders::FormUpdateNom(const notification::NomineeItem& item) {
    err::Guard(QStringLiteral("frmFundOrders.FormUpdateNom"), [&] {
        Log(QStringLiteral("Nom Response "));
        forms::FormRegistry::Get<frmMFDetails>().FillFromNominee(item);
    });
}

// Handles one holding row per call and rebuilds the folio list from all folios collected since the
// query. The list is therefore usable after each reply, without waiting for the last.
void frmFundOrders::CallResponseHold(const notification::HoldingItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmFundOrders.CallResponseHold"), [&] {
        Log(QStringLiteral("Hold Response "));
        // A count of 0 brings no holding, so nothing is stored, but the folio list is still
        // rebuilt below.
        if (item.raw.RecordCount != 0) {
            auto& hold = forms::FormRegistry::Get<frmMFCurrentHold>();
            hold.Hide();
            hold.RandomAddRowsToGrid(item);
            folioList_ << item.text(&rec::HoldingRowRec::AccountNo);
        }
        // One folio can have several holdings, so repeats are dropped and the order of arrival is
        // kept: F1, F2, F1 is listed as F1, F2.
        QStringList distinct;
        for (const QString& f : folioList_) {
            if (!distinct.contains(f)) {
                distinct << f;
            }
        }
        cmbFolio_->Clear();
        // A physical purchase is offered only "NEW", even when the investor already has folios;
        // those serve the additional purchase and the redemption.
        if (cmbDelMode_->Text() == QLatin1String("Physical") &&
            cmbTxnType_->Text() == QLatin1String("Purchase")) {
            cmbFolio_->AddItem(kNewFolio);
        } else {
            for (const QString& f : distinct) {
                cmbFolio_->AddItem(f.trimmed());
            }
            if (cmbDelMode_->Text() == QLatin1String("Demat")) {
                // Demat orders go by the depository account, so the folio list ends up empty.
                // ACCEPT_Click lets the empty text pass because the list is disabled in that mode.
                cmbFolio_->Clear();
                cmbDPID_->setFocus();
            }
        }
        if (cmbFolio_->ListCount() > 0) {
            cmbFolio_->setListIndex(0);
        }
    });
}

// Empties what was fetched or confirmed for an investor, here and in the shared order record. The
// client ID, the amount and the scheme are left alone, as Get Details calls this while they are
// still needed.
void frmFundOrders::ClearData() {
    err::Guard(QStringLiteral("ClearData"), [&] {
        // Loading fills the lists itself, so it has to be over before they are emptied here.
        ensureLoaded();
        txtMOH_->clear();
        txtMOH_->setEnabled(false);
        edtUNRedemUnits1_->clear();
        Nominee().ClearBoxes();
        cmbFolio_->Clear();
        cmbFolio_->AddItem(kNewFolio);
        cmbDPID_->Clear();
        cmbDPID1_->Clear();
        cmbBankAcc_->Clear();
        cmbBankAcc_->AddItem(kSelectBank);
        cmbBankAcc_->setListIndex(0);
        // The bank rows go with the bank list they are read back by.
        grdThis_->table().clearRows();
        funds::OrderRecord().Reset();
        funds::ClearConfirmedDetails();
        for (QLabel* l :
             {LblPrimayname_, lblprimPAN_, lblSecName_, lblSecPAN_, lblThirdName_, lblThirdPAN_}) {
            l->clear();
        }
    });
}

// ---- acceptance -----------------------------------------------------------------------------

bool frmFundOrders::FailAt(QWidget* focus, const QString& message) {
    prompt::MsgBox(message, prompt::vbOKOnly);
    if (focus != nullptr && focus->isEnabled()) {
        focus->setFocus();
    }
    return false;
}

void frmFundOrders::Pane4(const QString& text) {
    messagecentre::RespLogMessages(text, 4);
}

// Works in three stages: all checks, then filling and sending the record, then reporting and
// clearing. Each refusal returns before the shared record is touched.
void frmFundOrders::ACCEPT_Click() {
    err::Guard(QStringLiteral("frmFundOrders.cmdAccept_Click"), [&] {
        if (cmbDPID_->ListIndex() < 0) {
            return;
        }
        const QString scheme = txtschename_->text();
        if (scheme.trimmed().isEmpty()) {
            FailAt(txtschename_, QStringLiteral("Symbol Cannot be Empty"));
            return;
        }
        // A disabled folio list means demat, where an empty folio is correct.
        if (cmbFolio_->isEnabled() && cmbFolio_->Text().isEmpty()) {
            FailAt(cmbFolio_, QStringLiteral("Folio Account Number Cannot be Empty"));
            return;
        }
        const int16_t index = GetSchemeIndex(scheme);
        if (index == kNoScheme) {
            FailAt(txtschename_, QStringLiteral("Invalid Symbol"));
            return;
        }
        const QString unique = refdata::MFDisplayList()->Item(index)->PelkUniquesymbol;
        const QString type = cmbTxnType_->Text();
        const bool purchase = type == QLatin1String("Purchase");
        const bool additional = type == QLatin1String("Purchase Additional");
        const bool redeem = type == QLatin1String("Redeem");
        if (!purchase && !additional && !redeem) {
            return;  // nothing to send for another kind
        }
        const QString amount = edtAmount_->text();
        const QString units = edtUNRedemUnits_->text();
        const bool amountBlank = amount.trimmed().isEmpty();
        const bool unitsBlank = units.trimmed().isEmpty();
        // Every check before any slot is written: a refused order leaves nothing half-filled.
        if (redeem) {
            // A redemption takes exactly one of amount and units. The zero tests come before the
            // blank tests, so an amount of "0" with no units is reported as zero and not as
            // missing.
            if (!amountBlank && funds::NumericValue(amount) == 0) {
                FailAt(edtAmount_, QStringLiteral("Amount cannot be Zero"));
                return;
            }
            if (!unitsBlank && funds::NumericValue(units) == 0) {
                FailAt(edtUNRedemUnits_, QStringLiteral("Units cannot be Zero"));
                return;
            }
            if (amountBlank && unitsBlank) {
                FailAt(edtUNRedemUnits_, QStringLiteral("Redeem Units or Amount cannot be empty"));
                return;
            }
            if (!amountBlank && !unitsBlank) {
                FailAt(edtUNRedemUnits_, QStringLiteral("Enter either Units or Amount"));
                return;
            }
        } else {
            // Purchases go by amount alone, so the units box is not looked at here.
            if (amountBlank) {
                FailAt(edtAmount_, QStringLiteral("Amount cannot be empty"));
                return;
            }
            if (funds::NumericValue(amount) == 0) {
                FailAt(edtAmount_, QStringLiteral("Amount cannot be Zero"));
                return;
            }
        }
        // Both flags are false while the folio list is disabled; a demat order then needs no bank
        // choice and PutOrderBank writes nothing.
        const bool existingFolio = cmbFolio_->isEnabled() && cmbFolio_->Text() != kNewFolio;
        const bool newFolio = cmbFolio_->isEnabled() && cmbFolio_->Text() == kNewFolio;
        // An emptied bank list (a new investor before his details came) chooses no bank either.
        if (newFolio && (cmbBankAcc_->Text() == kSelectBank || cmbBankAcc_->ListIndex() < 1)) {
            FailAt(cmbBankAcc_, QStringLiteral("Please Choose a Bank"));
            return;
        }

        funds::FundOrderRecord& r = funds::OrderRecord();
        // The record is shared and outlives each order, so it is emptied before any slot is
        // written; otherwise a slot this type does not fill would carry a value from the last
        // order.
        r.Zero();
        r.Reset();
        // The order of these steps counts, since a later one may overwrite an earlier:
        // PutOrderSlots writes "M" as InfoKind for a redemption, and PutOrderDelivery replaces it
        // with "G" when the delivery is demat.
        PutOrderSlots(r, scheme, unique, type, amount, units);
        PutOrderBank(r, existingFolio, newFolio);
        funds::ApplyConfirmedDetails(r);
        // Tested only after the confirmed details are applied, so "N" fills the flag just when
        // they have set none.
        if (r.TextOrEmpty(s::NomineeFlag).trimmed().isEmpty()) {
            r.SetText(s::NomineeFlag, QStringLiteral("N"));
        }
        PutOrderDelivery(r);
        const QString series = cmbSeries_->Text();
        // DR is sent as 2 and DP as 3; GR and an empty series list both come out as 4.
        r.SetInt(s::DividendOption, series == QLatin1String("DR")   ? 2
                                    : series == QLatin1String("DP") ? 3
                                                                    : 4);
        // Kept in a local variable so that the packed data stays alive for the whole of the send.
        const auto wire = r.ToWire();
        lastSend_ = mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "MFCKREQ",
                                             wire->data(), wire->length());
        refdata::Settings().WriteLog(
            session::Session().LogTrace, 1,
            QStringLiteral("Exch ID-->") + QString::number(r.Int(s::Exchange)));
        // After a failed send the fields and confirmed details are left in place, so the dealer
        // can press Accept again without entering them anew.
        if (lastSend_ != 0) {
            Pane4(QStringLiteral("   Pelk :  MF Order Not Sent - the fund order service is not "
                                 "available (") +
                  QString::number(lastSend_) + QStringLiteral(")"));
            return;
        }
        QString description = scheme.trimmed();
        // In symbol mode the part after the separator is replaced by the series: "ABC - 123" with
        // series GR reads "ABC - GR". In name mode the text already shows name and plan and is
        // kept.
        if (lblSearch_->text() == QLatin1String("Name Search")) {
            description = description.left(description.indexOf(QLatin1String(" -"))) +
                          QStringLiteral(" - ") + series;
        }
        // Set after the send, so it changes the shared record but not the order that went out.
        r.SetText(s::Description1, description);
        // A redemption by units has a blank amount, so the line then names the units; otherwise it
        // names the amount.
        const bool byAmount = funds::NumericValue(amount.trimmed()) > 0;
        Pane4(QStringLiteral("   Pelk :  MF ") + QStringLiteral(" Order Sent ") + description +
              QStringLiteral(" - ") + cmbExch_->Text() + QStringLiteral(" - ") +
              cmbDelMode_->Text() + QStringLiteral(" - ") + type + QStringLiteral(" for ") +
              (byAmount ? QStringLiteral(" Amount ") + amount : QStringLiteral(" Units ") + units) +
              QStringLiteral(" for Client ") + edtClientId_->text());
        // This order's guardian, nominee and particulars go with it, not with the next one.
        funds::ClearConfirmedDetails();
        Nominee().ClearBoxes();
        Personal().Clear();
        // If the box is enabled, emptying it also runs InvestorChanged, which drops the folio,
        // depository and bank lists. The scheme stays for the next order.
        edtClientId_->clear();
        edtAmount_->clear();
    });
}

// The order slots of the holders, the scheme and the amount, then those of the type.
void frmFundOrders::PutOrderSlots(funds::FundOrderRecord& r, const QString& scheme,
                                  const QString& unique, const QString& type, const QString& amount,
                                  const QString& units) {
    const bool purchase = type == QLatin1String("Purchase");
    const bool additional = type == QLatin1String("Purchase Additional");
    const bool unitsBlank = units.trimmed().isEmpty();
    const QString txtMoh = txtMOH_->text();
    r.SetInt(s::HoldingMode, txtMoh == QLatin1String("Single")  ? 0
                             : txtMoh == QLatin1String("Joint") ? 1
                                                                : 2);
    r.SetInt(s::Exchange, ExchangeNumber(cmbExch_->Text()));
    r.SetInt(s::Spare92, 0);
    r.SetInt(s::ClientAppType, 1);
    r.SetText(s::DescriptionFlag, QStringLiteral("Y"));
    r.SetText(s::ClientID, edtClientId_->text());
    // The primary holder's name goes into both the client slot and the first applicant slot.
    r.SetText(s::ClientName, LblPrimayname_->text());
    r.SetText(s::ApplicantName, LblPrimayname_->text());
    r.SetText(s::PANNumber, lblprimPAN_->text());
    r.SetText(s::ApplicantName2, lblSecName_->text());
    r.SetText(s::ApplicantName3, lblThirdName_->text());
    r.SetText(s::ApplicantPAN2, lblSecPAN_->text());
    r.SetText(s::ApplicantPAN3, lblThirdPAN_->text());
    r.SetText(s::UniqueSymbol, unique);
    r.SetText(s::Amount, amount);
    r.SetText(s::TransferAmount, amount);
    // "NEW" names no folio, whatever the list's state.
    r.SetText(s::FolioNo, cmbFolio_->Text() == kNewFolio ? QString() : cmbFolio_->Text());
    if (purchase) {
        frmMFDetailsPer& p = Personal();
        r.SetInt(s::Side, 0);
        r.SetInt(s::PaymentMode, 1);
        r.SetInt(s::CashInstrType, 1);
        r.SetText(s::InfoKind, QStringLiteral("G"));
        r.SetText(s::AddressHomeFlag, QStringLiteral("Y"));
        r.SetText(s::Description1, scheme.trimmed());
        r.SetText(s::MapInId, QStringLiteral("MAPIN ID"));
        // Writes the applicant's slots from the particulars window and hands back the birth date
        // if there is one, which the minor flag below depends on.
        const std::optional<QDate> birth = p.PutApplicant(r);
        r.SetText(s::CityName, p.City());
        const QString pin = p.PinCode().trimmed();
        // Without a pin code the slot keeps the value Reset gave it; a pin that is not a number is
        // sent as 0.
        if (!pin.isEmpty()) {
            r.SetInt(s::ApplicantPinCode, pin.toInt());
        }
        // An absent birth date counts as not a minor, so the flag is then "N".
        const bool minor = birth && funds::AgeInYears(*birth) < 18;
        r.SetText(s::MinorFlag, minor ? QStringLiteral("Y") : QStringLiteral("N"));
        r.SetText(s::BankCodeKind, QStringLiteral("IFSC"));
    } else if (additional) {
        r.SetInt(s::Side, 1);
        r.SetInt(s::PaymentMode, 1);
        r.SetInt(s::CashInstrType, 1);
        r.SetText(s::InfoKind, QStringLiteral("M"));
        r.SetText(s::Nationality, QStringLiteral("INDIAN"));
        r.SetText(s::Description1, scheme);
        r.SetText(s::Units, funds::UnitsText(units));
    } else {
        // This branch stands for Redeem alone, since ACCEPT_Click lets no type through but the
        // three.
        r.SetInt(s::Side, 3);
        r.SetInt(s::PaymentMode, 5);
        r.SetText(s::AllUnitsFlag, QStringLiteral("N"));
        r.SetText(s::InfoKind, QStringLiteral("M"));
        r.SetText(s::Description1, scheme.trimmed());
        // A redemption by amount has blank units, and these are sent as "0" so that the slot is
        // not empty.
        r.SetText(s::Units, unitsBlank ? QStringLiteral("0") : funds::UnitsText(units));
    }
}

// The bank: a folio's own from its holding row, a new folio's from the chosen row.
void frmFundOrders::PutOrderBank(funds::FundOrderRecord& r, bool existingFolio, bool newFolio) {
    if (existingFolio) {
        grid::MemTable& hold = forms::FormRegistry::Get<frmMFCurrentHold>().grdHold()->table();
        for (int row = 0; row < hold.recordCount(); ++row) {
            hold.setRecNo(row);
            if (hold.fieldByName(QStringLiteral("FAcc")).toString() == cmbFolio_->Text()) {
                r.SetText(s::BankAccountNo, hold.fieldByName(QStringLiteral("BAcc")).toString());
                r.SetText(s::BankName, hold.fieldByName(QStringLiteral("BName")).toString());
                // A folio with several holdings has several rows; the first one gives the bank and
                // the search ends there, with the table left on that row.
                break;
            }
        }
    } else if (newFolio) {
        grid::MemTable& banks = grdThis_->table();
        // Takes off the prompt at index 0, so the third entry of the list, index 2, is row 1. The
        // range test below covers an unselected list, where the result is negative, and a table
        // with fewer rows than the list.
        const int row = cmbBankAcc_->ListIndex() - 1;
        if (row >= 0 && row < banks.recordCount()) {
            banks.setRecNo(row);
            // Reads from the table's current row, so it can be used only after setRecNo above.
            const auto f = [&](const char* name) {
                return banks.fieldByName(QString::fromLatin1(name)).toString();
            };
            r.SetText(s::BankAccountNo, f("Bacc"));
            r.SetText(s::BankAccountType, f("BaccType"));
            r.SetText(s::BankAddress, f("Addr"));
            r.SetText(s::BranchName, f("Branch"));
            r.SetText(s::BankName, f("BName"));
            r.SetText(s::ClientBankID, f("BID"));
        }
    }
}

// Sets the delivery mode and the depository slots. Any mode other than "Physical" is treated as
// demat. It has to run after PutOrderSlots, because demat overwrites the InfoKind written there.
void frmFundOrders::PutOrderDelivery(funds::FundOrderRecord& r) {
    if (cmbDelMode_->Text() == QLatin1String("Physical")) {
        r.SetInt(s::DeliveryMode, 0);
        // A physical order names no depository, so all four slots are written as empty.
        for (int offset : {s::DepName, s::DPID, s::DPAccNo, s::PartDepName}) {
            r.SetText(offset, QString());
        }
    } else {
        r.SetInt(s::DeliveryMode, 1);
        r.SetText(s::InfoKind, QStringLiteral("G"));
        r.SetText(s::DepName, QStringLiteral(" "));
        const auto& dp = funds::DPAccounts();
        const auto it = std::find_if(
            dp.begin(), dp.end(), [&](const auto& a) { return a.Display() == cmbDPID_->Text(); });
        // Unlike cmbDPID_Click there is no fallback to the first account: if no display text
        // matches, the depository and account numbers are left unset instead of naming an account
        // the dealer did not choose.
        if (it != dp.end()) {
            r.SetText(s::DPID, it->DPNo);
            r.SetText(s::DPAccNo, it->AccNo);
            r.SetText(s::PartDepName, it->PrimName);
        }
    }
}

// ---- links, opening and closing -------------------------------------------------------------

void frmFundOrders::Label17_Click() {
    Personal().Show();
}

void frmFundOrders::Label46_Click() {
    Nominee().OpenGuardian();
}

void frmFundOrders::Label47_Click() {
    Nominee().OpenNominee();
}

void frmFundOrders::lblHolding_Click() {
    auto& hold = forms::FormRegistry::Get<frmMFCurrentHold>();
    hold.Show();
    // If showing the window already made it the active one, it is hidden and shown again so that
    // it comes up afresh. OpenForScheme does the same for this window.
    if (forms::FormRegistry::ActiveForm() == &hold) {
        hold.Hide();
        hold.Show();
    }
}

// Opens the window on a scheme given by name and plan, and leaves the dealer at the client ID. The
// AMC has to be chosen before the scheme text is set, because cmbFundName_Click empties the scheme
// box.
void frmFundOrders::OpenForScheme(const QString& amcName, const QString& schemeName,
                                  const QString& plan) {
    ensureLoaded();
    for (QLineEdit* box :
         {static_cast<QLineEdit*>(edtClientId_), edtAmount_, edtUNRedemUnits_, edtUNRedemUnits1_}) {
        box->clear();
    }
    Show();
    if (forms::FormRegistry::ActiveForm() == this) {
        Hide();
        Show();
    }
    // findText gives -1 for an AMC that is not listed under the current exchange, and the present
    // choice is then kept.
    const int at = cmbFundName_->findText(amcName);
    if (at >= 0) {
        cmbFundName_->setListIndex(at);
    }
    // This label text means matching by name. It must be set before the series is filled, or
    // GetSchemeIndex would compare the name and plan with symbols.
    lblSearch_->setText(QStringLiteral("Symbol Search"));
    txtschename_->setText(schemeName + QStringLiteral(" - ") + plan);
    schemelist_->hide();
    cmbSeries_->setFocus();
    // Called directly so that the series and types are filled before the focus moves on to the
    // client box.
    cmbSeries_GotFocus();
    // The box is disabled for an investor login, whose ID is fixed, and the focus then stays on
    // the series.
    if (edtClientId_->isEnabled()) {
        edtClientId_->setFocus();
    }
}

// Shared by Cancel, Escape and unloading, so that the previous investor's details and scheme are
// gone when the window is used again. It can be repeated without harm, since it only empties and
// reselects.
void frmFundOrders::CloseSteps() {
    ClearData();
    txtschename_->clear();
    if (cmbFundName_->ListCount() > 0) {
        cmbFundName_->setListIndex(0);
    }
}

void frmFundOrders::Command1_Click() {
    CloseSteps();
    // Cancel only hides the window and keeps it loaded, whereas Escape in KeyPress unloads it.
    Hide();
}

void frmFundOrders::KeyPress(int16_t& keyAscii) {
    // Code 27 is Escape; any other key passes through unchanged.
    if (keyAscii == 27) {
        CloseSteps();
        unloadForm();
    }
}

void frmFundOrders::QueryUnload(bool& /*cancel*/, forms::UnloadMode) {
    // CloseSteps reaches other windows and the shared record through ClearData, so it is left out
    // while the whole application is closing. The cancel argument is never set, so this window
    // does not hold up an unload.
    if (!forms::FormRegistry::Quitting()) {
        CloseSteps();
    }
}
