/*
 * Moves an investor's shares between the demat and collateral accounts, or out to another
 * depository account, with answers arriving as separate notifications. Refresh empties the grid
 * and lists and sends the holdings query; CallStockTrans then adds a grid row and a Symbol entry
 * per holding, and CallStockDPA fills the DP lists. From decides what To offers, and To decides
 * whether the DP lists are open. Submit turns that pair into a transfer kind, checks the fields
 * and sends after a Yes. The window object is reused, so BeforeUnLoad resets it before it is
 * hidden.
 */
#include "accounts/frmStockTransfer.h"

#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QGroupBox>
#include <QRegularExpressionValidator>
#include <QResizeEvent>

#include "accounts/AccountShared.h"
#include "books/BookShared.h"
#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/forms/RowFit.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "pelk/records/accounts.h"
#include "positions/PositionShared.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/StatementRows.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace {

namespace rec = pelk::records;
using grid::FieldKind;
const QString kForm = QStringLiteral("frmStockTransfer");
// These texts serve both as list entries and as the values StockTransferKind and cmbFrom_Click
// compare with, by exact match. cmbTo_Click has its own upper-case copy of the third, so a change
// to kOther must be made there too.
const QString kDemat = QStringLiteral("Demat");
const QString kCollateral = QStringLiteral("Collateral");
const QString kOther = QStringLiteral("Other DP Account");

}  // namespace

namespace pelkui_accounts {

// Ties the notifications to their handlers: the end of a query's wait, one holding, one depository
// account. InitSubscribes takes its topics from RowTopics for this same class.
void RegisterFrmStockTransfer() {
    modules::RegisterWindow<frmStockTransfer>(kForm)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmStockTransfer::QueryWaitEnded)
        .row(notification::rows::UISKTINFOP(), &frmStockTransfer::CallStockTrans)
        .row(notification::rows::UIDPACCP(), &frmStockTransfer::CallStockDPA)
        .workspace(menus::mniStockTransfer, modules::Placement::Single)
        .child(modules::MenuItemCommand(menus::mniStockTransfer),
               modules::ChildOpen::GroupsThenInvestor)
        .menu(menus::mniStockTransfer);
}

}  // namespace pelkui_accounts

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
// The cast cuts off a fraction of a twip. resizeEvent uses this to test the height against a limit
// given in twips.
int Tw(int px) {
    return static_cast<int>(forms::Twips::fromPx(px));
}
using forms::Twips::Place;

// The band also picks the data type: the constructor makes band 0 a text column and the others
// 32-bit integers.
struct Column {
    const char* field;
    const char* caption;
    int band;
    int width;
};
// The position in this table is the column index given to setColumnCaption and setColumnBand, and
// the band numbers follow the order in which the bands are added: 0 blank, 1 Demat, 2 Collateral.
// CallStockTrans and TakeFocusedRow reach fields by name, so a field renamed here must be renamed
// there.
constexpr Column kColumns[] = {
    {"Symbol", "Symbol", 0, 100},
    {"DOBal", "Opening Balance", 1, 95},
    {"DInTrans", "Inward Transfer", 1, 95},
    {"DWith", " Withdrawal", 1, 80},
    {"DBSale", "Block for Sale", 1, 85},
    {"DAvail", "Free Stock Available", 1, 115},
    {"COBal", "Opening Balance", 2, 95},
    {"CInTrans", "Inward Transfer", 2, 95},
    {"CWith", " Withdrawal", 2, 80},
    {"CBSale", "Block for Sale", 2, 85},
    {"CAvail", "Free Stock Available", 2, 115},
};

}  // namespace

namespace accounts {

// Two equal accounts, an empty choice or a text in other letter case give -1, which
// cmdSubmit_Click takes as nothing to send. Collateral to Other DP Account gives 2, Demat to Demat
// gives -1.
int32_t StockTransferKind(const QString& from, const QString& to) {
    if (from == kDemat) {
        return to == kCollateral ? 1 : to == kOther ? 3 : -1;
    }
    if (from == kCollateral) {
        return to == kDemat ? 0 : to == kOther ? 2 : -1;
    }
    return -1;
}

}  // namespace accounts

frmStockTransfer::frmStockTransfer() : forms::VbForm(kForm) {
    setMdiChild(true);
    // The form sees keys before the focused control does, which lets KeyPress catch Escape while
    // the user is in a field.
    setKeyPreview(true);
    setCaption(QStringLiteral("Stock Transfer"));
    auto* Frame2 = new QWidget(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Place(Frame2, 0, 0, 9255, 855);
    auto* Label1 = new QLabel(QStringLiteral("Investor ID"), Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Place(Label1, 120, 30, 1500, 225);
    books::InvestorIdBoxOptions options;
    options.nameCaption = QStringLiteral("Investor Name");
    options.listOverlapTwips = 50;
    options.leavingMovesFocus = true;
    investor_ = new books::InvestorIdBox(Frame2, options);
    investor_->setObjectName(QStringLiteral("cmbInvestorID"));
    investor_->list().setObjectName(QStringLiteral("lstInvID"));
    Place(investor_, 60, 240, 1665, 315);
    lblInvestName_ = new QLabel(QStringLiteral("Invst Name"), Frame2);
    lblInvestName_->setObjectName(QStringLiteral("lblInvestName"));
    Place(lblInvestName_, 1920, 30, 1695, 225);
    lbltxtInvName_ = new QLabel(Frame2);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    Place(lbltxtInvName_, 1920, 270, 1695, 255);
    investor_->setNameLabels(lblInvestName_, lbltxtInvName_);
    lblGroup_ = new QLabel(QStringLiteral("Group"), Frame2);
    lblGroup_->setObjectName(QStringLiteral("lblGroup"));
    Place(lblGroup_, 3660, 30, 900, 225);
    cmbGroup_ = new forms::VbComboBox(Frame2);
    cmbGroup_->setObjectName(QStringLiteral("cmbGroup"));
    cmbGroup_->setDropDownList(true);
    Place(cmbGroup_, 3630, 240, 1300, 315);
    lblGroup_->hide();
    cmbGroup_->hide();
    cmdRefresh_ = new QPushButton(QStringLiteral("Refresh"), Frame2);
    cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
    Place(cmdRefresh_, 5040, 210, 1100, 375);
    investor_->setFocusTarget(cmdRefresh_);

    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdTransfer"));
    std::vector<books::ColumnDef> defs;
    for (const Column& c : kColumns) {
        const bool text = c.band == 0;
        defs.push_back({c.field, text ? FieldKind::Text : FieldKind::Int32, text ? 20 : 0, c.width,
                        !text, 0, true, true});
    }
    books::BuildGrid(*grid_, defs);
    // The order must match the band numbers in kColumns; a band inserted or moved here would put
    // columns under the wrong heading.
    for (const char* band : {"", "Demat", "Collateral"}) {
        grid::GridBand b;
        b.name = QString::fromLatin1(band);
        b.caption = QString::fromLatin1(band);
        grid_->addBand(b);
    }
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        grid_->setColumnCaption(i, QString::fromLatin1(kColumns[i].caption));
        grid_->setColumnBand(i, kColumns[i].band);
    }

    auto* frame = new QGroupBox(QStringLiteral("Transfer/Withdraw Shares"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Frame1_ = frame;
    // A caption is as wide as the control under it, so that it does not reach the next one.
    const auto label = [frame](const char* name, const char* text, int left, int width) {
        auto* l = new QLabel(QString::fromLatin1(text), frame);
        l->setObjectName(QString::fromLatin1(name));
        Place(l, left, 210, width, 225);
    };
    const auto list = [frame](const char* name, int left, int width) {
        auto* c = new forms::VbComboBox(frame);
        c->setObjectName(QString::fromLatin1(name));
        c->setDropDownList(true);
        Place(c, left, 450, width, 315);
        return c;
    };
    label("lblQty", "Quantity", 120, 1095);
    edtQty_ = new QLineEdit(frame);
    edtQty_->setObjectName(QStringLiteral("edtQty"));
    // Seven digits give at most 9,999,999, well inside int32_t, so toInt in cmdSubmit_Click cannot
    // overflow on typed input. The pattern below also accepts an empty box, which is why Submit
    // tests for that itself.
    edtQty_->setMaxLength(7);
    edtQty_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtQty_));
    edtQty_->setAlignment(Qt::AlignRight);
    Place(edtQty_, 120, 450, 1095, 315);
    label("lblSymbol", "Symbol", 1440, 1815);
    cmbSymbol_ = list("cmbSymbol", 1440, 1815);
    label("lblFrom", "From", 3480, 1335);
    cmbFrom_ = list("cmbFrom", 3480, 1335);
    label("lblTo", "TO", 5040, 1575);
    cmbTo_ = list("cmbTo", 5040, 1575);
    label("lblDpid", "DP ID", 6720, 1575);
    edtDpid_ = list("edtDpid", 6720, 1575);
    label("lblAccount", "DP Account No", 8400, 1575);
    edtDpAccount_ = list("edtDpAccount", 8400, 1575);
    cmdSubmit_ = new QPushButton(QStringLiteral("Submit"), frame);
    cmdSubmit_->setObjectName(QStringLiteral("cmdSubmit"));
    Place(cmdSubmit_, 10080, 420, 1095, 375);
    // The form starts with Collateral as To, which needs no depository account; cmbTo_Click opens
    // both lists when the other account is chosen.
    edtDpid_->setEnabled(false);
    edtDpAccount_->setEnabled(false);

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdSubmit_, &QPushButton::clicked, this, [this] { cmdSubmit_Click(); });
    cmbFrom_->onClick([this] { cmbFrom_Click(); });
    cmbTo_->onClick([this] { cmbTo_Click(); });
    grid_->events.OnDblClick = [this] { TakeFocusedRow(); };
    grid_->events.OnKeyDown = [this](int16_t& key, int16_t) {
        if (key == 13) {
            TakeFocusedRow();
        }
    };
    // Escape inside the grid does what KeyPress does for the form: the key is used up, the entries
    // are reset, then the window is hidden.
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            key = 0;
            BeforeUnLoad();
            Hide();
        }
    };
    // Form_Initialize.
    investor_->ApplyUserType();
    InitSubscribes();
    SetFromTo();
    // Sized last, because resizeEvent places Frame1_ and grid_, which must exist by then.
    resize(Px(11505) - forms::CaptionAndFrame(*this).width(), Px(4665 - 400));
}

// With a client handle of 0 this call subscribes to nothing. The constructor runs it, so the
// handle has to be set before the window is created, or the call repeated afterwards.
void frmStockTransfer::InitSubscribes() {
    err::Guard(QStringLiteral("frmstocktransfer.InitSubscribes"), [&] {
        const int32_t client = mdlMainGenericCode::ClientHandle();
        if (client != 0) {
            notification::MainSubscriptions::SubscribeAll(client,
                                                          modules::RowTopics<frmStockTransfer>());
        }
    });
}

// Puts the form at Demat to Collateral, transfer kind 1. The closing cmbTo_Click brings the DP
// lists' enabled state in line whether or not setListIndex reports a click.
void frmStockTransfer::SetFromTo() {
    cmbFrom_->Clear();
    cmbFrom_->AddItem(kDemat);
    cmbFrom_->AddItem(kCollateral);
    cmbFrom_->setListIndex(0);
    cmbTo_->Clear();
    cmbTo_->AddItem(kCollateral);
    cmbTo_->AddItem(kOther);
    cmbTo_->setListIndex(0);
    cmbTo_Click();
}

void frmStockTransfer::form_pos() {
    Move(3500, 4000);
}

void frmStockTransfer::Load() {
    err::Guard(QStringLiteral("frmstocktransfer.Form_Load"), [&] {
        form_pos();
        SetFromTo();
        // 11505 twips across with its frame: the transfer box's Submit ends inside it.
        resize(Px(11505) - forms::CaptionAndFrame(*this).width(), Px(4665 - 400));
        // Scaling starts from the design size set just above; setting that size after it would
        // undo the scaling.
        forms::ScaleFormToScreen(*this);
        forms::ClearFrameLines(*this);
        Prefill();
    });
}

void frmStockTransfer::Prefill() {
    accounts::PrefillInvestor(*investor_);
}

void frmStockTransfer::Activate() {
    investor_->ApplyUserType();
    investor_->GiveKeysPastLock(*widget(), *cmdRefresh_, OpenedAnew());
    // Framed now, the window keeps inside its workspace; the grid scrolls.
    if (!container()->isMaximized() && !container()->isMinimized()) {
        accounts::ResizeWindow(*this, container()->size(), QSize());
    }
}

// ensureLoaded comes first, since the Load it may trigger resets From and To and the window's
// size. The investor is filled in here as well, because a window already loaded does not go
// through Load again.
void frmStockTransfer::OpenFromMenu() {
    err::Guard(modules::MenuItemProcedure(menus::mniStockTransfer), [&] {
        ensureLoaded();
        accounts::FillGroups({*cmbGroup_, *lblGroup_});
        Prefill();
        Show();
        if (forms::FormRegistry::ActiveForm() == this) {
            Hide();
            Show();
        }
    });
}

void frmStockTransfer::resizeEvent(QResizeEvent* event) {
    forms::VbForm::resizeEvent(event);
    // The transfer box and the grid's top as scaled to this screen, so that the box holds
    // its scaled controls.
    const double scale = forms::VerticalScale();
    const int box = Px(975 * scale);
    const int top = Px(870 * scale);
    // At scale 1 the fixed parts take 975 + 870 + 30 = 1875 twips, so a height of 4265 leaves the
    // grid 2390. At 2000 twips or less the box stays where it was and the grid keeps its height,
    // following just the width.
    if (Tw(height()) > 2000) {
        Frame1_->setGeometry(Px(30), height() - box, width() - Px(60), box);
        grid_->setGeometry(0, top, width(), height() - box - top - Px(30 * scale));
    } else {
        grid_->setGeometry(0, top, width(), grid_->height());
    }
}

// To is rebuilt so that it cannot name the account chosen in From. The earlier To choice is lost:
// the first entry, a move between the investor's own accounts, is selected, and with it the DP
// lists close.
void frmStockTransfer::cmbFrom_Click() {
    const bool demat = cmbFrom_->Text() == kDemat;
    cmbTo_->Clear();
    cmbTo_->AddItem(demat ? kCollateral : kDemat);
    cmbTo_->AddItem(kOther);
    cmbTo_->setListIndex(0);
    cmbTo_Click();
}

void frmStockTransfer::cmbTo_Click() {
    // The comparison ignores case and outer blanks, unlike the exact one in StockTransferKind.
    // Closing the lists keeps their entries; cmdSubmit_Click does not read them for kinds 0 and 1.
    const bool other = cmbTo_->Text().trimmed().toUpper() == QLatin1String("OTHER DP ACCOUNT");
    edtDpid_->setEnabled(other);
    edtDpAccount_->setEnabled(other);
}

void frmStockTransfer::cmdRefresh_Click() {
    err::Guard(QStringLiteral("frmstocktransfer.cmdRefresh_Click"), [&] {
        // Answers append rows, so without emptying the table the former investor's holdings would
        // stay among the new ones. This comes before the ID check: a blank ID also ends with an
        // empty grid and with From and To reset.
        grid_->table().close();
        grid_->table().open();
        SetFromTo();
        const QString id = investor_->text();
        if (id.trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            return;
        }
        // Without a group the refresh stops here, before the lists are cleared and anything is
        // sent.
        const std::optional<int32_t> group = accounts::SelectedGroup(*cmbGroup_, Caption());
        if (!group) {
            return;
        }
        // The lists are emptied before the query leaves: its answers may be handed over while
        // the send returns, and would otherwise be wiped.
        edtDpAccount_->Clear();
        edtDpid_->Clear();
        cmbSymbol_->Clear();
        edtQty_->clear();
        // The record takes bare pointers from get(), so both Bstr objects must live until
        // SendRequest has returned. The ID goes out as typed; the blank test above trims just its
        // own copy.
        const platform::Bstr first = positions::WideText(QStringLiteral(" "));
        const platform::Bstr text = positions::WideText(id);
        rec::StockHoldingQueryRec q{*group, first.get(), text.get()};
        accounts::SendRequest("STOCQRYUIQ", &q, static_cast<int32_t>(sizeof q),
                              QStringLiteral("Stock Holding Query"));
        if (investor_->isEnabled()) {
            accounts::RetainInvestor(id);
        }
    });
}

// Each call brings one holding and adds one row. Nothing is looked up or replaced, so it is the
// clearing in cmdRefresh_Click and BeforeUnLoad that keeps an earlier answer from showing beside a
// new one.
void frmStockTransfer::CallStockTrans(const notification::StockHoldingItem& item) {
    err::Guard(QStringLiteral("frmstocktransfer.CallStockTrans"), [&] {
        ensureLoaded();
        using R = rec::StockHoldingRec;
        const R& r = item.raw;
        // The group is named only while its list is not hidden. Investor A1 with group EQUITY
        // gives "Stock Transfer for (A1) - EQUITY"; BeforeUnLoad puts the plain caption back.
        if (!cmbGroup_->isHidden()) {
            setCaption(QStringLiteral("Stock Transfer for (") + investor_->text() +
                       QStringLiteral(") - ") + cmbGroup_->Text().trimmed());
        }
        const QString symbol = item.text(&R::Symbol);
        accounts::Log(QStringLiteral("--------IntraDay UI Response Start Dump------"));
        // The numbers are logged without names, so their order is the only key to the log, from
        // CAvail first to CWith last.
        for (int32_t v : {r.CAvail, r.DAvail, r.CBSale, r.DBSale, r.DInTrans, r.Balance, r.DWith,
                          r.CInTrans, r.COBal, r.CWith}) {
            accounts::Log(QString::number(v));
        }
        accounts::Log(symbol);
        accounts::Log(QStringLiteral("--------IntraDay UI Response End------"));
        grid::MemTable& t = grid_->table();
        {
            // The guard's block closes after post, so the table is released with a complete row in
            // it.
            const grid::MemTable::UpdateGuard suspended(t);
            t.append();
            // The record's Balance is the demat opening balance and goes to DOBal; the other
            // fields have the same name in the record and in the table.
            const std::pair<const char*, QVariant> values[] = {
                {"Symbol", symbol},   {"DOBal", r.Balance},     {"DInTrans", r.DInTrans},
                {"DWith", r.DWith},   {"DBSale", r.DBSale},     {"DAvail", r.DAvail},
                {"COBal", r.COBal},   {"CInTrans", r.CInTrans}, {"CWith", r.CWith},
                {"CBSale", r.CBSale}, {"CAvail", r.CAvail},
            };
            for (const auto& [field, value] : values) {
                t.setFieldByName(QString::fromLatin1(field), value);
            }
            t.post();
        }
        cmbSymbol_->AddItem(symbol);
    });
}

void frmStockTransfer::CallStockDPA(const notification::DepositoryItem& item) {
    err::Guard(QStringLiteral("frmstocktransfer.CallStockDPA"), [&] {
        ensureLoaded();
        using R = rec::DepositoryAccountRec;
        const QString dpId = item.text(&R::DepositoryId);
        const QString account = item.text(&R::DepositoryAccount);
        accounts::Log(QStringLiteral("--------IntraDay UI Response Start Dump------"));
        accounts::Log(QString::number(item.raw.Int0));
        accounts::Log(item.text(&R::Text12));
        accounts::Log(dpId);
        accounts::Log(account);
        accounts::Log(QStringLiteral("--------IntraDay UI Response End------"));
        // One depository may come with several accounts: its ID is listed once, while each account
        // is added. Answers X/100 and X/200 leave one DP ID and two account numbers.
        bool known = false;
        for (int i = 0; i < edtDpid_->ListCount(); ++i) {
            known = known || edtDpid_->List(i) == dpId;
        }
        if (!known) {
            edtDpid_->AddItem(dpId);
        }
        edtDpAccount_->AddItem(account);
        // An answer leaves both lists closed until To is chosen again.
        edtDpid_->setEnabled(false);
        edtDpAccount_->setEnabled(false);
    });
}

// The quantity follows From: a row with DAvail 120 and CAvail 40 proposes 120 for Demat and 40 for
// Collateral. From is read at this moment, so it is chosen before the row is taken.
void frmStockTransfer::TakeFocusedRow() {
    err::Guard(QStringLiteral("frmstocktransfer.grdStockTransfer_DblClick"), [&] {
        const int row = grid_->focusedRow();
        // Enter or a double click can come while the grid is empty or no row has the focus; the
        // boxes then keep their contents.
        if (grid_->table().recordCount() == 0 || row < 0) {
            return;
        }
        cmbSymbol_->setText(grid_->valueAt(row, QStringLiteral("Symbol")).toString());
        const char* field = cmbFrom_->Text() == kDemat ? "DAvail" : "CAvail";
        edtQty_->setText(grid_->valueAt(row, QString::fromLatin1(field)).toString());
    });
}

// The focus is set after the message box has closed, so that it stays on the field to correct. The
// result is always false; cmdSubmit_Click returns by itself and does not use it.
bool frmStockTransfer::Refuse(const QString& text, QWidget* focus) {
    prompt::MsgBox(text, prompt::vbInformation, QStringLiteral("Stock Transfer"));
    focus->setFocus();
    return false;
}

// The checks run in the order pair, depository account, quantity, symbol, group, and the first
// that fails ends the submit. A pair without a transfer kind ends it with no message.
void frmStockTransfer::cmdSubmit_Click() {
    err::Guard(QStringLiteral("frmstocktransfer.cmdSubmit_Click"), [&] {
        const int32_t kind = accounts::StockTransferKind(cmbFrom_->Text(), cmbTo_->Text());
        if (kind < 0) {
            return;
        }
        // Kinds 0 and 1 stay between the investor's own accounts and send these single blanks;
        // kinds 2 and 3 replace them with the chosen entries.
        QString dpId = QStringLiteral(" ");
        QString dpAccount = QStringLiteral(" ");
        if (kind == 2 || kind == 3) {
            if (edtDpid_->Text().isEmpty()) {
                Refuse(QStringLiteral("Choose a valid DP ID"), edtDpid_);
                return;
            }
            if (edtDpAccount_->Text().isEmpty()) {
                Refuse(QStringLiteral("Choose a valid DP Account No"), edtDpAccount_);
                return;
            }
            dpId = edtDpid_->Text();
            dpAccount = edtDpAccount_->Text();
        }
        if (edtQty_->text().trimmed().isEmpty()) {
            Refuse(QStringLiteral("Enter a valid Quantity"), edtQty_);
            return;
        }
        const int32_t quantity = edtQty_->text().trimmed().toInt();
        if (cmbSymbol_->Text().trimmed().isEmpty()) {
            Refuse(QStringLiteral("Choose a valid Symbol"), cmbSymbol_);
            return;
        }
        const std::optional<int32_t> group = accounts::SelectedGroup(*cmbGroup_, Caption());
        if (!group) {
            return;
        }
        const platform::Bstr id = positions::WideText(investor_->text());
        const platform::Bstr dp = positions::WideText(dpId);
        const platform::Bstr account = positions::WideText(dpAccount);
        const platform::Bstr symbol = positions::WideText(cmbSymbol_->Text());
        const platform::Bstr currency = positions::WideText(QStringLiteral("INR"));
        // Filled by position, so the order here must be that of the record's fields. The text
        // pointers belong to the Bstr locals above, which live through the question and the send.
        // Demat to Other DP Account with 250 typed starts the record with 3 and 250.
        rec::StockTransferRec r{kind,     quantity,      *group,       id.get(),
                                dp.get(), account.get(), symbol.get(), currency.get()};
        // Any answer but Yes sends nothing and leaves the entries as they are for another try.
        if (prompt::MsgBox(QStringLiteral("Are you sure you want to Transfer"),
                           prompt::vbYesNo | prompt::vbQuestion,
                           QStringLiteral("Stock Transfer")) != prompt::vbYes) {
            cmdSubmit_->setFocus();
            return;
        }
        // Grid and entries do not change after the send; balances are asked for again with
        // Refresh.
        accounts::SendRequest("UISTOCKTRQ", &r, static_cast<int32_t>(sizeof r),
                              QStringLiteral("Stock Transfer"));
    });
}

// Hiding keeps the object, so its entries are reset here for the next opening. An ID in a disabled
// investor box stays, as the user could not enter it again.
void frmStockTransfer::BeforeUnLoad() {
    SetFromTo();
    edtDpAccount_->Clear();
    edtDpid_->Clear();
    cmbSymbol_->Clear();
    setCaption(QStringLiteral("Stock Transfer"));
    if (investor_->isEnabled()) {
        investor_->clear();
    }
    grid_->table().close();
    grid_->table().open();
}

// A key set to 0 is used up, so the focused control does not handle the same Escape after the
// form. Other keys pass on unchanged.
void frmStockTransfer::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    keyAscii = 0;
    BeforeUnLoad();
    Hide();
}

// The reset belongs to a close from the window's own control menu; when the application quits
// there is no next opening to prepare. cancel is left untouched, so this method does not hold up a
// close.
void frmStockTransfer::QueryUnload(bool& cancel, forms::UnloadMode mode) {
    (void)cancel;
    if (mode == forms::UnloadMode::ControlMenu && !forms::FormRegistry::Quitting()) {
        BeforeUnLoad();
    }
}

// Ends of other kinds of query are passed over; without the test they would give Refresh back
// while this window's own query is still waited for.
void frmStockTransfer::QueryWaitEnded(notification::QueryEnding& end) {
    if (end.kind == notification::kStockTransfer) {
        modules::GiveBackButtons(*this, *cmdRefresh_);
    }
}
