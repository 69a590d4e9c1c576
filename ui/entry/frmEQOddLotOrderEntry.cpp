// The board order entry window: its controls, openings, side look, modify locks and keys.
// The checks, records and the order button are mdlODDLot's, shared with the board panels.

#include "entry/frmEQOddLotOrderEntry.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QPalette>

#include "books/frmEQSpreadEntry.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/KeyState.h"
#include "core/forms/NumberBox.h"
#include "core/forms/VbKeys.h"
#include "core/forms/WindowCalls.h"
#include "core/forms/WindowTools.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/EntryRules.h"
#include "entry/EntryServices.h"
#include "entry/OrderRecords.h"
#include "entry/frmBulkDelete.h"
#include "entry/frmBulkOrder.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmEntrySet.h"
#include "entry/frmOrderPreview.h"
#include "entry/frmQOrderEntry.h"
#include "entry/mdlODDLot.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainWindows.h"
#include "watch/BoardPanel.h"

using session::Edition;
using B = board::PanelControls;

namespace {

// What the other areas ask of the tickets.
class TicketsOfProgram final : public modules::EntryCalls {
public:
    // Does nothing when the window has not been built, so a symbol change elsewhere cannot bring
    // the ticket up merely to retitle it.
    void SetOddLotCaption(const QString& symbol) override {
        if (frmEQOddLotOrderEntry* entry = modules::BuiltWindowOrNull<frmEQOddLotOrderEntry>()) {
            entry->SetMyCaption(symbol);
        }
    }
    void HoldQuickOrder() override { EnableQuickOrder(false); }
    void ReleaseQuickOrder() override { EnableQuickOrder(true); }

private:
    // Both halves of the hold and release pair come through here. With no quick ticket built there
    // is no button to switch, and the hold is not remembered for one built later.
    static void EnableQuickOrder(bool enabled) {
        if (frmQOrderEntry* quick = modules::BuiltWindowOrNull<frmQOrderEntry>()) {
            quick->cmd_Order().setEnabled(enabled);
        }
    }
    // The registry is asked first and an absent ticket is skipped without a word, so the caller
    // cannot tell from this call whether an investor was cleared. PutEntryInvestor works the same
    // way.
    void ClearEntryInvestor() override {
        if (forms::FormRegistry::Exists<frmEQOrderEntry>()) {
            forms::FormRegistry::Get<frmEQOrderEntry>().ClearInvestor();
        }
    }
    void PutEntryInvestor(const QString& id, const QString& name) override {
        if (forms::FormRegistry::Exists<frmEQOrderEntry>()) {
            forms::FormRegistry::Get<frmEQOrderEntry>().PutInvestor(id, name);
        }
    }
    // True picks this window and false the ordinary entry ticket. Each branch takes the address of
    // a reference, so the caller gets a window, not null.
    mdlMain::OrderTicket* Ticket(bool specialBoard) override {
        if (specialBoard) {
            return &modules::LoadedWindow<frmEQOddLotOrderEntry>();
        }
        return &modules::LoadedWindow<frmEQOrderEntry>();
    }
    void ShowEntryBoard(const QString& board) override {
        modules::LoadedWindow<frmEQOrderEntry>().BoardLabel().setText(board);
    }
    // A built ticket that is hidden is left alone: the keyboard moves only to a box the dealer can
    // see.
    void FocusEntryQuantity() override {
        if (frmEQOrderEntry* shown = modules::BuiltWindowOrNull<frmEQOrderEntry>();
            shown != nullptr && shown->Visible()) {
            shown->Box(mdlMain::TicketBox::Quantity)->setFocus();
        }
    }
    void EnableEntryOrder() override {
        if (frmEQOrderEntry* built = modules::BuiltWindowOrNull<frmEQOrderEntry>()) {
            built->OrderButton().setEnabled(true);
        }
    }
    void HidePreviewQuantityRows() override {
        modules::LoadedWindow<frmOrderPreview>().HideQuantityRows();
    }
    // DepthUpDown leaves the switch by its break and shares the last return, so a value outside
    // the enumeration is also answered with the depth flag. An empty optional is not returned from
    // here.
    std::optional<QString> EntryDefaultsText(modules::EntryDefaultsBox box) override {
        const frmEntrySet& dialog = modules::LoadedWindow<frmEntrySet>();
        switch (box) {
            case modules::EntryDefaultsBox::Exchange:
                return dialog.DefaultExchange();
            case modules::EntryDefaultsBox::Segment:
                return dialog.DefaultSegment();
            case modules::EntryDefaultsBox::Validity:
                return dialog.DefaultValidity();
            case modules::EntryDefaultsBox::DepthUpDown:
                break;
        }
        return dialog.DepthUpDownFlag();
    }
    bool RaiseBulkDelete() override {
        modules::LoadedWindow<frmBulkDelete>().raiseStep();
        return true;
    }
    // The three values are gathered into a new record, so later changes in the dialog do not reach
    // a choice already handed out.
    std::optional<modules::BulkDeleteChoice> BulkDeleteShows() override {
        const frmBulkDelete& bulk = modules::LoadedWindow<frmBulkDelete>();
        return modules::BulkDeleteChoice{bulk.Exchange, bulk.ExchangeShown(), bulk.ProductShown()};
    }
    bool PutInBulkDelete(const QString& product, const QString& symbol,
                         const QString& board) override {
        modules::LoadedWindow<frmBulkDelete>().TakeSearchPick(product, symbol, board);
        return true;
    }
    // An empty string stands for a defaults dialog that is not loaded; asking does not load it.
    QString NewsPriorityWhileLoaded() override {
        const frmEntrySet* dialog = modules::LoadedWindowOrNull<frmEntrySet>();
        return dialog != nullptr ? dialog->NewsPriority() : QString();
    }
    forms::FormBase* LoadedBulkOrder() override { return LoadedBulk(); }
    grid::DataGrid* BulkOrderGrid() override {
        frmBulkOrder* bulk = LoadedBulk();
        return bulk != nullptr ? &bulk->grid() : nullptr;
    }
    // The list holds at most two entries, the ordinary ticket before the quick one, and may be
    // empty. This window is not among them. The pointers are borrowed from the form registry, so
    // they should not outlive the call that asked for them.
    std::vector<mdlMain::OrderTicket*> LoadedTickets() override {
        std::vector<mdlMain::OrderTicket*> tickets;
        if (forms::FormRegistry::Exists<frmEQOrderEntry>() &&
            forms::FormRegistry::Get<frmEQOrderEntry>().isLoaded()) {
            tickets.push_back(&forms::FormRegistry::Get<frmEQOrderEntry>());
        }
        if (forms::FormRegistry::Exists<frmQOrderEntry>() &&
            forms::FormRegistry::Get<frmQOrderEntry>().isLoaded()) {
            tickets.push_back(&forms::FormRegistry::Get<frmQOrderEntry>());
        }
        return tickets;
    }
    // Null covers two cases: no bulk window in the registry, and one that exists but is not loaded
    // at the moment. LoadedBulkOrder and BulkOrderGrid both rest on this test, so they agree on
    // when there is a bulk window.
    static frmBulkOrder* LoadedBulk() {
        if (!forms::FormRegistry::Exists<frmBulkOrder>()) {
            return nullptr;
        }
        frmBulkOrder& bulk = forms::FormRegistry::Get<frmBulkOrder>();
        return bulk.isLoaded() ? &bulk : nullptr;
    }
    mdlMain::OrderTicket* QuickTicket() override {
        return &modules::LoadedWindow<frmQOrderEntry>();
    }
    // The test here is that the ordinary ticket is built, and the answer is null when it is not.
    // Callers must check it, unlike the results of Ticket and QuickTicket.
    mdlMain::OrderTicket* LoadedTicket() override {
        return modules::BuiltWindowOrNull<frmEQOrderEntry>();
    }
};

}  // namespace

namespace pelkui_entry {

// Makes the window known under its name and installs the object above as the program's answer to
// EntryCalls. Both belong to start-up, before another area asks for a ticket.
void RegisterFrmEQOddLotOrderEntry() {
    modules::RegisterWindow<frmEQOddLotOrderEntry>(QStringLiteral("frmEQOddLotOrderEntry"));
    modules::InstallAreaCalls<modules::EntryCalls, TicketsOfProgram>();
}

}  // namespace pelkui_entry

namespace {

// The resting caption. Escape, closing, an abandoned modification and an emptied symbol box all
// bring it back; a symbol replaces it through SetMyCaption.
const QString kCaption = QStringLiteral("Pelk Order Entry");
const QColor kBuyColour(38, 99, 189);
const QColor kSellColour(255, 128, 0);

// Gives err::Guard the place it reports, for example "frmEQOddLotOrderEntry.Form_Load". Some
// handlers pass the event's name, not that of the method which runs.
QString Location(const char* procedure) {
    return QStringLiteral("frmEQOddLotOrderEntry.") + QLatin1String(procedure);
}

// The modes in which an order from a book occupies the ticket. OpenSide then refuses to start
// afresh, Escape resets the controls, and the Shift+F2 and Shift+F3 keys ask first. A new book
// mode has to be added here for all three to respect it.
bool BookMode(const QString& mode) {
    return mode == QLatin1String("ODD_ORDBOOK") || mode == QLatin1String("ODD_INVORDBOOK") ||
           mode == QLatin1String("INVORDBOOK") || mode == QLatin1String("ODD_INVORDBOOKRET") ||
           mode == QLatin1String("INVORDBOOKRET");
}

}  // namespace

// The order matters: Wire connects the controls Build has made, and InitialiseOrderEntry fills the
// board box, which Load later reads. The side and fill type lists are left to Load.
frmEQOddLotOrderEntry::frmEQOddLotOrderEntry() : VbForm(QStringLiteral("frmEQOddLotOrderEntry")) {
    setHideOnClose(true);
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setKeyPreview(true);
    setCaption(kCaption);
    // A Qt child widget does not paint its palette's Window colour by itself. Without this the
    // blue and orange of SideLook would not show behind the fields.
    setAutoFillBackground(true);
    Build();
    Wire();
    InitialiseOrderEntry();
}

// Lays out one row of captions over one row of fields, with the investor's name beneath. The
// widgets have this window as parent, so Qt deletes them with it; the members and panel_ hold
// plain pointers to them.
void frmEQOddLotOrderEntry::Build() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Captured by reference and moved on by place alone. Twelve fields take columns 0 to 11, so
    // the order button lands in column 12; a field added by another route would have to advance it
    // too.
    int column = 0;
    const auto label = [&](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        l->setStyleSheet(QStringLiteral("color: #ffffff;"));
        return l;
    };
    const auto place = [&](QWidget* field, QWidget* caption, int width) {
        field->setMinimumWidth(width);
        grid->addWidget(caption, 0, column);
        grid->addWidget(field, 1, column);
        ++column;
    };
    const auto combo = [&](const char* name) {
        auto* c = new forms::VbComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    const auto edit = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    cmbBoard_ = combo("cmbBoard");
    place(cmbBoard_, panel_.lblBoard = label("lblBoard", QStringLiteral("Board")), 85);
    cmbVerb_ = combo("cmbVerb");
    place(cmbVerb_, panel_.lblVerb = label("lblVerb", QStringLiteral("Verb")), 60);
    cmbexcode_ = combo("cmbexcode");
    place(cmbexcode_, label("lblexcode", QStringLiteral("Exchange")), 95);
    cmbProduct_ = combo("cmbProduct");
    place(cmbProduct_, label("lblProduct", QStringLiteral("Product")), 75);
    edtSymbol_ = edit("edtSymbol");
    place(edtSymbol_, panel_.lblSymbol = label("lblSymbol", QStringLiteral("Symbol")), 130);
    edtQty_ = edit("edtQty");
    lblQty_ = label("lblQty", QStringLiteral("Qty"));
    place(edtQty_, panel_.lblQty = lblQty_, 60);
    edtprice_ = edit("edtprice");
    lblPrice_ = label("lblPrice", QStringLiteral("Price"));
    place(edtprice_, lblPrice_, 65);
    cmbfilltype_ = combo("cmbfilltype");
    place(cmbfilltype_, panel_.lblfilltype = label("lblfilltype", QStringLiteral("Fill Type")), 55);
    ExpDT_ = new QDateEdit(QDate::currentDate(), this);
    ExpDT_->setObjectName(QStringLiteral("ExpDT"));
    ExpDT_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    place(ExpDT_, panel_.lblExpiryDt = label("lblExpiryDt", QStringLiteral("Validity Date")), 90);
    edtInvestorID_ = edit("edtInvestorID");
    place(edtInvestorID_,
          panel_.lblinvestorID = label("lblinvestorID", QStringLiteral("Investor ID")), 85);
    chkForeignclient_ = new forms::VbCheckBox(this);
    chkForeignclient_->setObjectName(QStringLiteral("chkForeignclient"));
    auto* foreign = label("Label3", QStringLiteral("Foreign Client"));
    place(chkForeignclient_, foreign, 20);
    CmbCustodianList_ = combo("CmbCustodianList");
    auto* custodian = label("CustodianList", QStringLiteral("Custodian List"));
    place(CmbCustodianList_, custodian, 110);
    cmd_Order_ = new QPushButton(QStringLiteral("BUY"), this);
    cmd_Order_->setObjectName(QStringLiteral("cmd_Order"));
    cmd_Order_->setMinimumWidth(90);
    grid->addWidget(cmd_Order_, 1, column);
    // The empty column after the button takes up spare width, so the fields stay together at the
    // left when the window is wider than they need.
    grid->setColumnStretch(column + 1, 1);
    lblInvestName_ = label("lblInvestName", QString());
    lbltxtInvName_ = label("lbltxtInvName", QString());
    grid->addWidget(lblInvestName_, 2, 0, 1, 2);
    grid->addWidget(lbltxtInvName_, 2, 2, 1, 5);
    auto* width = label("Label2", QStringLiteral("Label2"));
    width->setFixedWidth(160);
    width->hide();
    // The board the window was opened over; nothing records one (kept hidden and unread).
    auto* host = label("lblCname", QStringLiteral("lblCname"));
    host->hide();
    // Neither look-ahead list gets a cell in the grid. They start hidden and are put under their
    // box by ShowBelow when a search finds something.
    lstDisp_ = new widgets::LookAheadList(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    lstDisp_->hide();
    lstInvID_ = new widgets::LookAheadList(this);
    lstInvID_->setObjectName(QStringLiteral("lstInvID"));
    lstInvID_->hide();
    // The shared routines and Box reach the controls as members of PanelControls, not by this
    // window's own names. A control left out here would be missing to them even though it is on
    // the screen, and the record must be complete before Wire runs.
    auto& p = panel_;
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
    p.Label3 = foreign;
    p.CustodianList = custodian;
    p.lblInvestName = lblInvestName_;
    p.lbltxtInvName = lbltxtInvName_;
    p.lblCname = host;
    // The foreign client tick and the custodian list start out of sight with their captions. The
    // Enter chains pass over hidden or disabled controls, so until they are shown the keyboard
    // goes straight on to the order button.
    for (QWidget* w : std::initializer_list<QWidget*>{chkForeignclient_, foreign, CmbCustodianList_,
                                                      custodian}) {
        w->setVisible(false);
    }
    chkForeignclient_->setEnabled(false);
    // As wide as the design screen holds with the window's frame; scaled to the screen at load.
    resize(1000, 74);
}

void frmEQOddLotOrderEntry::Wire() {
    using mdlODDLot::Host;
    connect(cmbBoard_, qOverload<int>(&QComboBox::activated), this, [this] {
        err::Guard(Location("cmbBoard_Click"), [&] { mdlODDLot::BoardClick(*this, Host::Window); });
    });
    connect(cmbfilltype_, qOverload<int>(&QComboBox::activated), this,
            [this] { mdlODDLot::FillTypeClick(*this); });
    connect(chkForeignclient_, &QCheckBox::clicked, this,
            [this] { mdlODDLot::ForeignClientClick(*this); });
    // SideLook sets this box itself and raises settingSide_ while it does so; without the test
    // that change could open the side again from inside its own opening. A text other than BUY or
    // SELL does nothing.
    connect(cmbVerb_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (settingSide_) {
            return;
        }
        const QString side = cmbVerb_->Text();
        if (side == QLatin1String("BUY")) {
            fnmt_EQOddLotBuyOrderEntry();
        } else if (side == QLatin1String("SELL")) {
            fnmt_EQOddLotSellOrderEntry();
        }
    });
    connect(cmd_Order_, &QPushButton::clicked, this, [this] { cmd_Order_Click(); });
    // Makes Enter move to the first control in the list that is enabled and not hidden. With
    // ExpDT_ disabled, for instance, Enter in cmbfilltype_ goes to edtInvestorID_. If no control
    // qualifies, the keyboard stays where it is.
    const auto chain = [this](QWidget* control, std::initializer_list<QWidget*> next) {
        // The array behind an initializer_list ends with the call that made it, so the controls
        // are copied into a vector that the handler keeps for itself.
        const std::vector<QWidget*> list(next);
        onKeyPress(control, [list](int16_t& key) {
            if (key == 13) {
                for (QWidget* w : list) {
                    if (w != nullptr && w->isEnabled() && !w->isHidden()) {
                        w->setFocus();
                        return;
                    }
                }
            }
        });
    };
    chain(cmbBoard_, {cmbVerb_});
    chain(cmbVerb_, {edtSymbol_});
    chain(cmbfilltype_, {ExpDT_, edtInvestorID_, chkForeignclient_, CmbCustodianList_, cmd_Order_});
    chain(chkForeignclient_, {CmbCustodianList_, cmd_Order_});
    chain(CmbCustodianList_, {cmd_Order_});
    // textChanged also fires when code sets the text, not just on typing. Code that puts a
    // finished symbol in the box therefore raises takingSymbol_ first.
    connect(edtSymbol_, &QLineEdit::textChanged, this, [this] { SymbolChange(); });
    onGotFocus(edtSymbol_, [this] {
        err::Guard(Location("edtSymbol_GotFocus"), [&] { mdlODDLot::SymbolGotFocus(*this); });
    });
    onKeyDown(edtSymbol_, [this](int16_t& key, int16_t) {
        err::Guard(Location("edtSymbol_KeyDown"), [&] { mdlODDLot::SymbolKeyDown(*this, key); });
    });
    onKeyPress(edtSymbol_, [this](int16_t& key) {
        err::Guard(Location("edtSymbol_KeyPress"), [&] {
            // Raised to capitals before anything else looks at the key: 'a' is 97 and becomes 65,
            // 'A'. The product test and the filter below see the capital letter only.
            if (key >= 'a' && key <= 'z') {
                key = static_cast<int16_t>(key - 32);
            }
            // Enter takes the selected row when the list is open, otherwise the typed text stands.
            // The quantity gets the keyboard before the list is hidden, because this box's leave
            // handler looks at whether the list is still open to choose the caption. The key is
            // then zeroed so that it counts as used.
            if (key == 13) {
                if (!lstDisp_->isHidden()) {
                    takingSymbol_ = true;
                    edtSymbol_->setText(mdlODDLot::SelectedSymbolRow(*this));
                    takingSymbol_ = false;
                }
                edtQty_->setFocus();
                lstDisp_->hide();
                key = 0;
                return;
            }
            // A key that SymbolIsProduct accepts goes through as it is; the ordinary symbol filter
            // is applied to the others.
            if (!mdlODDLot::SymbolIsProduct(*this, key)) {
                mdlGenericCodes::FilterSymbolKey(key);
            }
        });
    });
    // The caption is first made from the typed text and then, with the list still open, from the
    // selected row. The second call must come last, since a half-typed symbol would otherwise stay
    // in the title.
    onLostFocus(edtSymbol_, [this] {
        SetMyCaption(vb::Trim(edtSymbol_->text()));
        if (!lstDisp_->isHidden()) {
            SetMyCaption(mdlODDLot::SelectedSymbolRow(*this));
        }
    });
    lstDisp_->events.DblClick = [this] { TakeSymbol(); };
    lstDisp_->events.KeyDown = [this](int16_t& key, int16_t) {
        if (key == 27) {
            TakeSymbol();
        }
    };
    // Enter and Tab both take the row, and the key is zeroed so that it does not act a second time
    // in the quantity box, which has the keyboard by then.
    lstDisp_->events.KeyPress = [this](int16_t& key) {
        if (key == 13 || key == 9) {
            TakeSymbol();
            key = 0;
        }
    };
    // Left by a click into another box, the list gives the row and leaves the keyboard where
    // the dealer clicked: sent on to the quantity, his price would be typed there. The odd-lot
    // quantity is emptied, not "0", so that nothing typed after it is prefixed.
    lstDisp_->events.LostFocus = [this] {
        // TakeSymbol hides the list before it moves the keyboard, and that move makes the list
        // lose focus as well. This test ends the second run, so a pick by key or double click is
        // not handled twice.
        if (lstDisp_->isHidden()) {
            return;
        }
        TakeSymbol(false);
        // In this edition boards other than ODDLOT get their lot size as the starting quantity,
        // the number GetLot returns. Other editions leave the quantity box untouched here.
        if (session::IsEdition(Edition::Ulvan)) {
            edtQty_->setText(cmbBoard_->Text() == QLatin1String("ODDLOT")
                                 ? QString()
                                 : QString::number(GetLot()));
        }
    };
    onKeyDown(ExpDT_, [this](int16_t& key, int16_t) {
        if (key == 13) {
            mdlODDLot::FocusFirst(*this, {&B::edtInvestorID, &B::chkForeignclient,
                                          &B::CmbCustodianList, &B::cmd_Order});
        }
    });
    forms::NumberBox::Wire(*this, edtQty_, mdlODDLot::QuantityRules(*this));
    forms::NumberBox::Wire(*this, edtprice_, mdlODDLot::PriceRules(*this));
    onGotFocus(edtQty_, [this] {
        err::Guard(Location("edtQty_GotFocus"),
                   [&] { mdlODDLot::QtyGotFocus(*this, mdlODDLot::Host::Window); });
    });
    onGotFocus(edtprice_, [this] { mdlODDLot::PriceGotFocus(*this); });
    WireInvestor();
}

// The investor box and its list: the list follows the typed id, a pick or a Tab takes it, and
// the name is shown or asked for only where the dealer has finished with the box.
void frmEQOddLotOrderEntry::WireInvestor() {
    // The stop after the investor box, chosen when it is called and not when it is wired, so
    // controls enabled in the meantime count.
    const auto chain = [this] {
        mdlODDLot::FocusFirst(*this, {&B::chkForeignclient, &B::CmbCustodianList, &B::cmd_Order});
    };
    onKeyPress(edtInvestorID_, [this, chain](int16_t& key) {
        if (key >= 'a' && key <= 'z') {
            key = static_cast<int16_t>(key - 32);
        }
        // Enter moves on only with something typed. In an empty box the key just passes through
        // the filter and the keyboard stays.
        if (key == 13 && !edtInvestorID_->text().isEmpty()) {
            chain();
        }
        mdlGenericCodes::FilterSymbolKey(key);
    });
    connect(edtInvestorID_, &QLineEdit::textChanged, this, [this] {
        err::Guard(Location("edtInvestorID_Change"), [&] {
            // A change of text ends an earlier pick. It happens for text set by code too, which is
            // why the pick handlers raise investorPicked_ after they have filled the box, not
            // before.
            investorPicked_ = false;
            // A locked box, as during a modification, runs no search and opens no list, yet the
            // names below are still cleared because they belonged to the previous id.
            if (edtInvestorID_->isEnabled()) {
                hideListOnLeave_ = true;
                if (startup::State().IsInvestorMasterLoaded) {
                    mdlGenericCodes::FindInvestorInList(*lstInvID_, edtInvestorID_->text());
                    if (!lstInvID_->isHidden()) {
                        lstInvID_->ShowBelow(edtInvestorID_);
                    }
                }
            }
            lbltxtInvName_->clear();
            lblInvestName_->clear();
        });
    });
    onGotFocus(edtInvestorID_, [this] { edtInvestorID_->selectAll(); });
    // Down enters the open list. hideListOnLeave_ is dropped before the focus moves, as the leave
    // handler would otherwise close the list just as the dealer reaches it. With no list showing,
    // the key is swallowed.
    onKeyDown(edtInvestorID_, [this](int16_t& key, int16_t) {
        if (key != 40) {
            return;
        }
        if (lstInvID_->isHidden()) {
            key = 0;
        } else {
            hideListOnLeave_ = false;
            lstInvID_->setFocus();
        }
    });
    // Leaving by Tab and leaving by other means are kept apart. Shift+Tab merely closes the list;
    // Tab closes a list the dealer did not enter, or, with none open and an id typed, sets the
    // investor. A click elsewhere closes the list unless a pick is under way, and looks up no
    // name.
    onLostFocus(edtInvestorID_, [this] {
        err::Guard(Location("edtInvestorID_LostFocus"), [&] {
            if (forms::KeyState::IsTabKeyDown()) {
                if (forms::KeyState::IsShiftKeyDown()) {
                    lstInvID_->hide();
                } else if (!lstInvID_->isHidden()) {
                    if (hideListOnLeave_) {
                        lstInvID_->hide();
                    }
                } else if (!edtInvestorID_->text().isEmpty()) {
                    mdlODDLot::fnSetInvestorID(*this);
                }
                return;
            }
            if (hideListOnLeave_ && !investorPicked_) {
                lstInvID_->hide();
            }
        });
    });
    // Copies the selected row into the box. Items count from 1, so 0 means nothing is selected,
    // and a number beyond the count is refused too; in both cases the typed id stays.
    const auto put = [this](bool trimmed) {
        const int item = lstInvID_->SelectedItem();
        if (item < 1 || item > lstInvID_->ListCount()) {
            return;
        }
        const QString text = lstInvID_->ItemText(item);
        edtInvestorID_->setText(trimmed ? vb::Trim(text) : text);
    };
    // Finishes the investor box from the list. The row replaces the typed id only if the master is
    // loaded, the list has rows and the last search found a match; otherwise the id stays as
    // typed. Either way the investor is set from the box, so the text must be in place before
    // fnSetInvestorID.
    const auto enter = [this, put, chain] {
        const bool master = startup::State().IsInvestorMasterLoaded;
        if (master && lstInvID_->ListCount() > 0 && mdlGenericCodes::InvestorFoundFlag()) {
            put(true);
        }
        lstInvID_->hide();
        investorPicked_ = true;
        mdlODDLot::fnSetInvestorID(*this);
        chain();
    };
    // The press on the list comes before the box loses the keyboard to it: a pick under way,
    // not a leaving, so the list stays open for the click.
    lstInvID_->events.MouseDown = [this](int, int, int, int) { investorPicked_ = true; };
    // A clicked entry goes into the box at once: the box shows the investor the order goes out
    // for, however the dealer leaves the list afterwards.
    lstInvID_->events.ItemClick = [this](int item) {
        err::Guard(Location("lstInvID_ItemClick"), [&] {
            if (item >= 1 && item <= lstInvID_->ListCount() &&
                mdlODDLot::TakeClickedInvestor(*this, lstInvID_->ItemText(item))) {
                // The search the new text runs may land on a longer ID that begins with it.
                lstInvID_->Select(item);
            }
            // Raised again after the text is in, because the change handler clears it. Left down,
            // the next loss of focus by the box would count as a plain leaving.
            investorPicked_ = true;
        });
    };
    // Enter, Space and Tab put the row in untrimmed and close the list, but set no investor. That
    // is left to enter, which runs from the Enter key press or on leaving the list by Tab and
    // trims the id.
    lstInvID_->events.KeyDown = [this, put](int16_t& key, int16_t) {
        if (key == 13 || key == 32 || key == 9) {
            if (startup::State().IsInvestorMasterLoaded) {
                put(false);
            }
            lstInvID_->hide();
        }
    };
    lstInvID_->events.KeyPress = [enter](int16_t& key) {
        if (key == 13) {
            enter();
            key = 0;
        }
    };
    // Unlike enter, a double click does not ask whether the last search matched: the dealer has
    // pointed at the row himself. A blank row is passed over, and the investor is then set from
    // whatever the box holds.
    lstInvID_->events.DblClick = [this, put, chain] {
        const int item = lstInvID_->SelectedItem();
        if (startup::State().IsInvestorMasterLoaded && item >= 1 &&
            !vb::Trim(lstInvID_->ItemText(item)).isEmpty()) {
            put(true);
        }
        lstInvID_->hide();
        mdlODDLot::fnSetInvestorID(*this);
        chain();
    };
    // Acts for Tab alone. A click into another control leaves the typed id and the keyboard as
    // they are.
    lstInvID_->events.LostFocus = [enter] {
        if (forms::KeyState::IsTabKeyDown()) {
            enter();
        }
    };
}

void frmEQOddLotOrderEntry::InitialiseOrderEntry() {
    err::Guard(Location("InitialiseOrderEntry"), [&] {
        EditQtyFlag = false;
        cmbBoard_->Clear();
        // These texts are compared letter for letter further down, where the fill type, the
        // foreign client tick and the quantity depend on them. Changing one here means changing
        // those tests as well.
        for (const char* b : {"ODDLOT", "BULK", "AUCTION", "FOREIGN"}) {
            cmbBoard_->AddItem(QLatin1String(b));
        }
        cmbBoard_->setCurrentIndex(0);
    });
}

// The steps build on each other: the verbs must be listed before SideLook can select one, and the
// fill types before FillTypeClick reads the choice. Each list is emptied before it is filled, so a
// second load does not double its entries.
void frmEQOddLotOrderEntry::Load() {
    err::Guard(Location("Form_Load"), [&] {
        Move(0, 6685);
        EditQtyFlag = false;
        ExpDT_->setDate(QDate::currentDate());
        cmbVerb_->Clear();
        cmbVerb_->AddItem(QStringLiteral("BUY"));
        cmbVerb_->AddItem(QStringLiteral("SELL"));
        cmbVerb_->setCurrentIndex(-1);
        cmbfilltype_->Clear();
        for (const char* f : {"GFD", "GTD", "GTC"}) {
            cmbfilltype_->AddItem(QLatin1String(f));
        }
        cmbfilltype_->setCurrentIndex(0);
        // Called directly so that the dependent controls fit the first fill type and the first
        // board from the start, before the dealer has touched either box.
        mdlODDLot::FillTypeClick(*this);
        mdlODDLot::BoardClick(*this, mdlODDLot::Host::Window);
        SideLook(true);
        forms::ScaleFormToScreen(*this);
        mdlGenericCodes::LoadInvestor(*lstInvID_, *edtInvestorID_);
    });
}

// Runs at each activation and each opening. Clearing first leaves one exchange and one product
// however often it is called, with both selected.
void frmEQOddLotOrderEntry::FillMarketLists() {
    const QString vey = refdata::MarketDisplayNames().RixSecond;
    cmbexcode_->Clear();
    cmbexcode_->AddItem(vey);
    cmbexcode_->setCurrentIndex(0);
    cmbProduct_->Clear();
    cmbProduct_->AddItem(QStringLiteral("EQUITY"));
    cmbProduct_->setCurrentIndex(0);
}

void frmEQOddLotOrderEntry::Activate() {
    err::Guard(Location("Form_Activate"), [&] {
        FillMarketLists();
        const QString id = vb::Trim(edtInvestorID_->text());
        // An id typed before the investor master had arrived gets its name at the next activation;
        // until the master is loaded the label is left alone.
        if (!id.isEmpty() && startup::State().IsInvestorMasterLoaded) {
            mdlODDLot::ShowInvestorName(*this, id);
        }
        mdlGenericCodes::LoadInvestor(*lstInvID_, *edtInvestorID_);
    });
}

void frmEQOddLotOrderEntry::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    mdlMain::EnableMainMenus();
}

// At program end cancel is left as it came, so the window may really go. Otherwise the unload is
// refused and the window hidden, which keeps the widgets and the typed values for the next
// opening.
void frmEQOddLotOrderEntry::Unload(bool& cancel) {
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    lstDisp_->hide();
    cancel = true;
    setCaption(kCaption);
    Hide();
}

// Shift+F2 and Shift+F3 start a fresh order of that side in the window itself.
bool frmEQOddLotOrderEntry::OwnsKey(const QWidget* /*control*/, int16_t keyCode,
                                    int16_t shift) const {
    // The shift state must be exactly Shift; with Ctrl or Alt held as well the key is not claimed.
    // Key 113 is F2 and 114 is F3.
    return shift == forms::vbShiftMask && (keyCode == 113 || keyCode == 114);
}

void frmEQOddLotOrderEntry::KeyDown(int16_t& keyCode, int16_t shift) {
    if (session::IsEdition(Edition::Ulvan) && shift == 3 && (keyCode == 'L' || keyCode == 'I')) {
        QWidget* box = keyCode == 'L' ? static_cast<QWidget*>(edtSymbol_) : edtInvestorID_;
        if (box->isEnabled()) {
            box->setFocus();
            keyCode = 0;
        }
        return;
    }
    if (shift == 1 && (keyCode == 113 || keyCode == 114)) {
        keyCode == 113 ? NewOrderKey(true) : NewOrderKey(false);
        keyCode = 0;
        return;
    }
    if (keyCode != 27) {
        return;
    }
    // Escape leaves a modification and hides the window, as its close box does; a symbol
    // still being picked from the list is dropped with its quantity.
    keyCode = 0;
    mdlMain::EnableMainMenus();
    if (!lstDisp_->isHidden()) {
        // The quantity goes first, then the symbol. Emptying the symbol also runs SymbolChange,
        // which closes the list and puts back the resting caption.
        edtQty_->clear();
        edtSymbol_->clear();
        lstDisp_->hide();
    }
    // Tells a close by Escape from other ways of hiding the window; OpenSide lowers it again.
    EscapeClosed = true;
    // A reference to the live mode, not a copy. ResetOrderModifyControls sets it to DEFAULT, so
    // any test of the old mode has to come before that call. In modes outside these the typed
    // values survive the Escape.
    const QString& mode = mdlMain::OrderEntryMode();
    if (BookMode(mode) || mode == QLatin1String("ODDLOT")) {
        ResetOrderModifyControls();
    }
    setCaption(kCaption);
    Hide();
    modules::Books().FollowSymbol(QString(), cmd_Order_->text(), false);
}

void frmEQOddLotOrderEntry::KeyPress(int16_t& /*keyAscii*/) {
    // Any key typed in the window ends a re-authentication left open.
    entry::HideAuthentication();
}

// Starts a fresh order of one side from the keyboard. A refusal to drop the modification returns
// before anything is changed, so the order under modification stays intact with its mode and its
// locks.
void frmEQOddLotOrderEntry::NewOrderKey(bool buy) {
    err::Guard(Location("Form_KeyDown"), [&] {
        // A book's order under modification is left only when the dealer agrees.
        const QString& mode = mdlMain::OrderEntryMode();
        if ((BookMode(mode) || mdlODDLot::IsModifyMode(mode)) &&
            !mdlGenericCodes::ConfirmAbortModification()) {
            return;
        }
        // The symbol is tested here because ResetOrderModifyControls empties the box further down.
        // A text such as "ABCSPD" opens the spread window as well.
        if (vb::Trim(edtSymbol_->text()).endsWith(QLatin1String("SPD"))) {
            modules::LoadedWindow<frmEQSpreadEntry>().Show();
            mdlMain::OrderEntryMode() = QStringLiteral("MKTW");
        } else {
            mdlMain::OrderEntryMode() = QStringLiteral("ODDLOT");
        }
        mdlMain::OrderEntryContext().Side = buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
        ResetOrderModifyControls();
        mdlMain::ApplyOrderEntryDefaults(*this);
        raiseStep();
        mdlMain::EnableMainMenus();
    });
}

// With a modification open, leaving the window needs the dealer's word. Agreeing drops the change,
// hides the window and frees the menus; refusing brings the window back to the front with the
// menus locked, and the modification goes on.
void frmEQOddLotOrderEntry::Deactivate() {
    // Asked only when the dealer himself went elsewhere (see the order ticket).
    if (!Modifying() || !forms::LeftByTheDealer(
                            *this, {"frmEQSpreadEntry", "frmAuthentication", "frmOrderPreview"})) {
        return;
    }
    if (mdlGenericCodes::ConfirmAbortModification()) {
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

// Narrower than BookMode: INVORDBOOK and INVORDBOOKRET are not counted, so in those modes
// Deactivate asks nothing, while NewOrderKey still does.
bool frmEQOddLotOrderEntry::Modifying() const {
    const QString& mode = mdlMain::OrderEntryMode();
    return mode == QLatin1String("ODD_ORDBOOK") || mode == QLatin1String("ODD_INVORDBOOK") ||
           mode == QLatin1String("ODD_INVORDBOOKRET");
}

// Paints the window for one side and brings the button and the side box into line. The button's
// text is also what FollowSymbol is given along with the symbol, so its wording matters beyond the
// screen.
void frmEQOddLotOrderEntry::SideLook(bool buy) {
    const QColor colour = buy ? kBuyColour : kSellColour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    chkForeignclient_->setPalette(p);
    cmd_Order_->setText(buy ? QStringLiteral("Buy &Order") : QStringLiteral("Sell &Order"));
    settingSide_ = true;
    // Index 0 is BUY and 1 is SELL, the order in which Load lists them. Before Load has filled the
    // box there is nothing to select, and the step is skipped.
    if (cmbVerb_->count() >= 2) {
        cmbVerb_->setCurrentIndex(buy ? 0 : 1);
    }
    settingSide_ = false;
}

void frmEQOddLotOrderEntry::SetasBuy() {
    ensureLoaded();
    err::Guard(Location("SetasBuy"), [&] { SideLook(true); });
}

// Loading has to come first: Load itself ends up on the buy look, so a sell look set before it
// would be painted over. On a window not yet loaded the look goes to buy, then to sell.
void frmEQOddLotOrderEntry::SetasSell() {
    ensureLoaded();
    err::Guard(Location("SetasSell"), [&] { SideLook(false); });
}

void frmEQOddLotOrderEntry::SetDefaultsToForm() {
    ensureLoaded();
    // Each opening fills the lists, not only the window's activation: an order sent before it
    // would go with no market, and so without its board's instrument.
    FillMarketLists();
    mdlODDLot::SetDefaultsToForm(*this, mdlODDLot::Host::Window);
}

int32_t frmEQOddLotOrderEntry::GetLot() {
    return mdlODDLot::GetLot(*this);
}

bool frmEQOddLotOrderEntry::HandleDatatypeOverflow(double value) {
    return mdlODDLot::HandleDatatypeOverflow(value);
}

// Opens the ticket on one side, or leaves the matter to something else. A refusal for the boards
// is shown and nothing is loaded; the market watch may take the opening over; a window already in
// front only changes its look; a book's order keeps the window. What remains is a fresh order with
// the defaults applied.
void frmEQOddLotOrderEntry::OpenSide(bool buy) {
    err::Guard(Location(buy ? "fnmt_EQOddLotBuyOrderEntry" : "fnmt_EQOddLotSellOrderEntry"), [&] {
        if (const QString refusal = board::BoardsRefusal(); !refusal.isEmpty()) {
            prompt::MsgBox(refusal, prompt::vbInformation, QStringLiteral("Pelk"));
            return;
        }
        ensureLoaded();
        EditQtyFlag = false;
        EscapeClosed = false;
        if (mdlODDLot::MarketWatchTakesOver(buy ? QStringLiteral("BUY") : QStringLiteral("SELL"))) {
            return;
        }
        if (forms::FormRegistry::ActiveForm() == this && Visible()) {
            // The window's own side box: the typed symbol is kept, the look changes.
            const QString typed = edtSymbol_->text();
            // QLineEdit reports no change when it is given the text it already has, so the box is
            // emptied first to make SymbolChange run for the typed symbol. That search may open
            // the list, hence the hide straight after.
            edtSymbol_->clear();
            edtSymbol_->setText(typed);
            lstDisp_->hide();
            SideLook(buy);
            // For a sell the keyboard goes on to the quantity; for a buy it stays where it was.
            if (!buy) {
                edtQty_->setFocus();
            }
            return;
        }
        if (BookMode(mdlMain::OrderEntryMode())) {
            return;  // a modification from a book keeps the window
        }
        // The side is written to the shared context before the defaults are applied to this
        // window. The look is not set on this path directly, nor is the typed symbol kept: the
        // reset empties it.
        mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        c.Side = buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
        c.Mode = QStringLiteral("DEFAULT");
        ResetOrderModifyControls();
        mdlMain::ApplyOrderEntryDefaults(*this);
    });
}

void frmEQOddLotOrderEntry::fnmt_EQOddLotBuyOrderEntry() {
    OpenSide(true);
}

void frmEQOddLotOrderEntry::fnmt_EQOddLotSellOrderEntry() {
    OpenSide(false);
}

// Locks what identifies the order under modification, its symbol and investor, whatever the
// exchange. For this window's exchange it also settles what may still be changed; for another one
// those controls keep the state they had.
void frmEQOddLotOrderEntry::EnableOrdModifyControls(const QString& exchange) {
    ensureLoaded();
    err::Guard(Location("EnableOrdModifyControls"), [&] {
        if (exchange == refdata::MarketDisplayNames().RixSecond) {
            edtQty_->setEnabled(true);
            edtprice_->setEnabled(true);
            // Fill type opens on the ODDLOT board only, and the date only for GTD. The two tests
            // are independent: a BULK order showing GTD has its fill type locked and its date
            // open.
            cmbfilltype_->setEnabled(cmbBoard_->Text() == QLatin1String("ODDLOT"));
            ExpDT_->setEnabled(cmbfilltype_->Text() == QLatin1String("GTD"));
        }
        edtSymbol_->setEnabled(false);
        panel_.lblSymbol->setEnabled(false);
        edtInvestorID_->setEnabled(false);
        panel_.lblinvestorID->setEnabled(false);
    });
}

// Returns the ticket to an empty, unlocked state and leaves the mode at DEFAULT whatever it was
// before. The chosen board and side are kept, merely unlocked; quantity, price and symbol are
// emptied and the date goes back to today.
void frmEQOddLotOrderEntry::ResetOrderModifyControls() {
    ensureLoaded();
    err::Guard(Location("ResetOrderModifyControls"), [&] {
        mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
        // No book modification is in progress once the ticket leaves modify mode.
        mdlMain::SetModifySource(QStringLiteral("DEFAULT"));
        cmbBoard_->setEnabled(true);
        cmbVerb_->setEnabled(true);
        for (QLineEdit* box : {edtQty_, edtprice_}) {
            box->setEnabled(true);
            box->clear();
        }
        const QString board = cmbBoard_->Text();
        // Of the four boards listed this leaves ODDLOT as the one whose fill type can be chosen.
        cmbfilltype_->setEnabled(!(board == QLatin1String("AUCTION") ||
                                   board == QLatin1String("BULK") ||
                                   board == QLatin1String("FOREIGN")));
        if (board == QLatin1String("FOREIGN")) {
            chkForeignclient_->setEnabled(true);
        }
        edtSymbol_->setEnabled(true);
        // Emptying the box runs SymbolChange, so the symbol list, the caption and the spread
        // chooser are reset along with it.
        edtSymbol_->clear();
        // An investor who has logged in himself trades for his own id: it is neither cleared nor
        // unlocked by a reset.
        if (!session::Session().InvestorLogin) {
            edtInvestorID_->setEnabled(true);
            lstInvID_->hide();
            edtInvestorID_->clear();
        }
        ExpDT_->setDate(QDate::currentDate());
        chkForeignclient_->setChecked(false);
        for (QWidget* label :
             std::initializer_list<QWidget*>{panel_.lblSymbol, panel_.lblQty, lblPrice_,
                                             panel_.lblExpiryDt, panel_.lblinvestorID}) {
            label->setEnabled(true);
            label->setStyleSheet(QStringLiteral("color: #ffffff;"));
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, QColor(255, 255, 255));
            label->setPalette(p);
        }
    });
}

void frmEQOddLotOrderEntry::SetMyCaption(const QString& symbol) {
    setCaption(mdlODDLot::FormCaption(symbol, cmbBoard_->Text()));
}

void frmEQOddLotOrderEntry::cmd_Order_Click() {
    ensureLoaded();
    mdlODDLot::OrderClick(*this, mdlODDLot::Host::Window);
}

// Runs on each change of the symbol box. An empty box closes everything that followed the symbol;
// otherwise the list is searched and shown at the matching row. The length is taken after
// trimming, so a lone space counts as empty.
void frmEQOddLotOrderEntry::SymbolChange() {
    if (takingSymbol_) {
        return;
    }
    err::Guard(Location("edtSymbol_Change"), [&] {
        const QString typed = vb::Trim(edtSymbol_->text());
        if (typed.isEmpty()) {
            lstDisp_->hide();
            setCaption(kCaption);
            modules::Books().FollowSymbol(QString(), cmd_Order_->text(), false);
            return;
        }
        if (typed.size() == 1) {
            // The rows of the board for the first character; later keys only search them.
            lstDisp_->setColumns(2, edtSymbol_->width(), 0);
            lstDisp_->setItems(mdlODDLot::SymbolRows(*this));
        } else if (const auto captions =
                       entry::CommodityCaptions(cmbProduct_->Text(), edtSymbol_->text(),
                                                cmbexcode_->Text(), QStringLiteral("Price"))) {
            lblQty_->setText(captions->qty);
            lblPrice_->setText(captions->price);
        }
        // A spread contract shows its legs in the chooser; anything else hides it.
        modules::Books().FollowSymbol(edtSymbol_->text(), cmd_Order_->text(), false);
        // The rows are copied from items 1 to ListCount into a vector that starts at 0, so the
        // answer is one less than the list's own number: result 0 is item 1, which explains the
        // row + 1 below. The board's code goes in with the text for the match.
        const int row = mdlODDLot::FindSymbolRow(
            [&] {
                std::vector<std::pair<QString, QString>> rows;
                // The list counts its items from 1.
                for (int i = 1; i <= lstDisp_->ListCount(); ++i) {
                    rows.emplace_back(lstDisp_->ItemText(i), lstDisp_->SubItemText(i));
                }
                return rows;
            }(),
            typed, mdlGenericCodes::GetBoardCode(cmbBoard_->Text()));
        // A negative result means no row fits. The list closes but the typed text stays, and the
        // dealer can go on typing.
        if (row < 0) {
            lstDisp_->hide();
            return;
        }
        lstDisp_->Select(row + 1);
        lstDisp_->EnsureVisible(row + 1);
        lstDisp_->ShowBelow(edtSymbol_);
    });
}

// Moves the selected row into the symbol box and closes the list. Without a valid selection
// nothing happens and the list stays open. With toQuantity false the keyboard is left where the
// dealer put it.
void frmEQOddLotOrderEntry::TakeSymbol(bool toQuantity) {
    const int row = lstDisp_->SelectedItem();
    if (row < 1 || row > lstDisp_->ListCount()) {
        return;
    }
    // Keeps SymbolChange from searching for the finished symbol and opening the list again. As
    // that handler is skipped, the caption has to be set here.
    takingSymbol_ = true;
    edtSymbol_->setText(vb::Trim(lstDisp_->ItemText(row)));
    takingSymbol_ = false;
    lstDisp_->hide();
    SetMyCaption(edtSymbol_->text());
    if (toQuantity) {
        edtQty_->setFocus();
    }
}

// Answers from panel_, so the ordinary order routines find the same controls as the shared board
// routines do.
QWidget* frmEQOddLotOrderEntry::Box(mdlMain::TicketBox box) {
    return board::TicketBoxOf(panel_, box);
}
