/*
 * Turns a filter picked on screen into a single BULKDLRQ request that goes out after a
 * confirmation. The lists depend on one another from left to right: the exchange rule refills the
 * products and then runs the product rule, which refills the segments, so a change to one rule
 * reaches those after it. The delete button checks the lists, then the symbol, builds the record,
 * asks, subscribes to the answer and only then sends. Escape, Cancel and an ordinary close end in
 * the same reset and hide, so the next opening starts from a fresh filter. In edition 4 exchange,
 * product and segment are locked and a board list joins the filter.
 */
#include "entry/frmBulkDelete.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LaidOutForms.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/InstrumentCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

using session::Edition;

namespace rec = pelk::records;

namespace pelkui_entry {

void RegisterFrmBulkDelete() {
    modules::RegisterWindow<frmBulkDelete>(QStringLiteral("frmBulkDelete"));
}

}  // namespace pelkui_entry

namespace {

const refdata::DisplayNameSet& Names() {
    return refdata::MarketDisplayNames();
}

// The text is read as Latin-1, so a caption with characters outside that set would come out wrong.
// The parent given here owns the label and deletes it.
QLabel* FieldLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    return label;
}

}  // namespace

// Builds the widgets, the layout and the wiring once. The order types are filled here because
// neither Load nor Reset fills them again; exchanges and boards wait for Load, which reads them
// from the reference tables.
frmBulkDelete::frmBulkDelete() : forms::VbForm(QStringLiteral("frmBulkDelete")) {
    setCaption(QStringLiteral("Bulk Delete"));
    setMdiChild(true);
    setKeyPreview(true);
    books::InvestorIdBoxOptions options;
    options.listOverlapTwips = 50;
    options.listKeyDownTakes = true;
    edtInvestorID_ = new books::InvestorIdBox(this, options);
    edtInvestorID_->setObjectName(QStringLiteral("edtInvestorID"));
    const auto combo = [this](const char* name) {
        auto* c = new forms::VbComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setDropDownList(true);
        return c;
    };
    cmbExchange_ = combo("cmbExchange");
    cmbProduct_ = combo("cmbProduct");
    cmbSegment_ = combo("cmbSegment");
    cmbOrdertype_ = combo("cmbOrdertype");
    CmbBoards_ = combo("CmbBoards");
    edtSymbol_ = new QLineEdit(this);
    edtSymbol_->setObjectName(QStringLiteral("edtSymbol"));
    cmdInsertSymbol_ = new QPushButton(QStringLiteral("..."), this);
    cmdInsertSymbol_->setObjectName(QStringLiteral("cmdInsertSymbol"));
    cmdInsertSymbol_->setFixedWidth(28);
    lblBoard_ = FieldLabel("Board", this);
    lblBoard_->setObjectName(QStringLiteral("lblBoard"));
    lbltxtBoard_ = new QLabel(this);
    lbltxtBoard_->setObjectName(QStringLiteral("lbltxtBoard"));
    cmdBulkDelete_ = new QPushButton(QStringLiteral("Bulk Delete"), this);
    cmdBulkDelete_->setObjectName(QStringLiteral("cmdBulkDelete"));
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // Qt makes a push button inside a QDialog auto-default, and Enter in a field would then press
    // it. Enter moves from field to field here and must not start a delete.
    for (QPushButton* b : {cmdInsertSymbol_, cmdBulkDelete_, cmdCancel_}) {
        b->setAutoDefault(false);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(FieldLabel("Investor ID", this), 0, 0);
    grid->addWidget(edtInvestorID_, 0, 1);
    grid->addWidget(FieldLabel("Exchange", this), 0, 2);
    grid->addWidget(cmbExchange_, 0, 3);
    grid->addWidget(FieldLabel("Product", this), 1, 0);
    grid->addWidget(cmbProduct_, 1, 1);
    grid->addWidget(FieldLabel("Segment", this), 1, 2);
    grid->addWidget(cmbSegment_, 1, 3);
    grid->addWidget(FieldLabel("Symbol", this), 2, 0);
    auto* symbol = new QHBoxLayout;
    symbol->setSpacing(2);
    symbol->addWidget(edtSymbol_, 1);
    symbol->addWidget(cmdInsertSymbol_);
    grid->addLayout(symbol, 2, 1);
    grid->addWidget(FieldLabel("Order Type", this), 2, 2);
    grid->addWidget(cmbOrdertype_, 2, 3);
    grid->addWidget(lblBoard_, 3, 0);
    grid->addWidget(CmbBoards_, 3, 1);
    grid->addWidget(lbltxtBoard_, 3, 2, 1, 2);
    grid->setColumnMinimumWidth(1, 170);
    grid->setColumnMinimumWidth(3, 150);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdBulkDelete_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // A dialog of fixed size: nothing in it grows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // Order types, investor mode (creation).
    cmbOrdertype_->AddItem(QStringLiteral("BUY"));
    cmbOrdertype_->AddItem(QStringLiteral("SELL"));
    cmbOrdertype_->AddItem(QStringLiteral("ALL"));
    // BUY is the side shown at first and again after each reset, so a delete of both sides needs
    // ALL picked by hand.
    cmbOrdertype_->setListIndex(0);
    ApplyInvestorMode();

    // Enter walks the filter from the investor to the board.
    edtInvestorID_->setFocusChain(
        {cmbExchange_, cmbProduct_, cmbSegment_, edtSymbol_, cmbOrdertype_, CmbBoards_});
    enterMovesTo(cmbExchange_, {cmbProduct_});
    enterMovesTo(cmbProduct_, {cmbSegment_, edtSymbol_, cmbOrdertype_, CmbBoards_});
    enterMovesTo(cmbSegment_, {edtSymbol_});
    cmbExchange_->onClick([this] { ExchangeRule(); });
    cmbProduct_->onClick([this] { ProductRule(); });
    // In edition 4 the exchange list is locked and its rule never runs again: the symbol box
    // itself offers the instrument search for a market that has one.
    onGotFocus(edtSymbol_, [this] {
        err::Guard(QStringLiteral("frmBulkDelete.edtSymbol_GotFocus"),
                   [&] { cmdInsertSymbol_->setEnabled(SevenMarkets(cmbExchange_->Text())); });
    });
    connect(cmdBulkDelete_, &QPushButton::clicked, this, [this] { cmdBulkDelete_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdInsertSymbol_, &QPushButton::clicked, this, [this] { cmdInsertSymbol_Click(); });
}

// An investor's own login may only delete its own orders: the box gets that id and is locked, so
// BuildRecord reads nothing else from it. Reset empties the box and therefore has to call this
// afterwards; without that call the record would carry the blank investor of an unfiltered
// request.
void frmBulkDelete::ApplyInvestorMode() {
    const session::SessionValues& s = session::Session();
    if (s.InvestorLogin) {
        edtInvestorID_->setText(s.OwnInvestorId);
        edtInvestorID_->setEnabled(false);
        edtInvestorID_->list().hide();
    }
}

// The edition decides which lists are open to the user; the boards are shown in edition 4 alone.
// The lists are filled before the form is scaled.
void frmBulkDelete::Load() {
    err::Guard(QStringLiteral("frmBulkDelete.Form_Load"), [&] {
        const bool e4 = session::IsEdition(Edition::Ulvan);
        cmbExchange_->setEnabled(!e4);
        cmbProduct_->setEnabled(!e4);
        lblBoard_->setVisible(e4);
        CmbBoards_->setVisible(e4);
        lbltxtBoard_->setText(QString());
        Initform();
        // Set after the lists are filled, because the exchange rule switches this button itself.
        // The window opens with it off, and a chosen exchange or the focus in the symbol box turns
        // it on.
        cmdInsertSymbol_->setEnabled(false);
        cmbSegment_->setEnabled(!e4);
        forms::ScaleLaidOutForm(*this);
    });
}

void frmBulkDelete::Initform() {
    err::Guard(QStringLiteral("frmBulkDelete.Initform"), [&] { PopulateEnums(); });
}

// ALL is appended after the exchanges that AddExch supplies, and entry 0 is then selected. The
// first selection is therefore a single exchange, unless AddExch added none and ALL stands alone.
void frmBulkDelete::PopulateEnums() {
    err::Guard(QStringLiteral("frmBulkDelete.PopulateEnums"), [&] {
        cmbExchange_->Clear();
        mdlGenericCodes::AddExch(*cmbExchange_);
        cmbExchange_->AddItem(QStringLiteral("ALL"));
        cmbExchange_->setListIndex(0);
        if (session::IsEdition(Edition::Ulvan)) {
            PopulateBoard();
        }
    });
}

void frmBulkDelete::PopulateBoard() {
    err::Guard(QStringLiteral("frmBulkDelete.PopulateBoard"), [&] {
        CmbBoards_->Clear();
        const refdata::CodeNameTable& boards = mdlEnum::Tables().MarketBoard;
        // LastName() is the last index and not a count, hence the <=. With LastName() at 2 the
        // loop adds the names 0, 1 and 2.
        for (int i = 0; i <= boards.LastName(); ++i) {
            CmbBoards_->AddItem(boards.Name(i));
        }
        if (CmbBoards_->ListCount() > 0) {
            CmbBoards_->setListIndex(0);
        }
    });
}

// Tells whether the market has an instrument search. The empty text is ruled out first, since it
// would otherwise match any market whose display name is empty.
bool frmBulkDelete::SevenMarkets(const QString& x) const {
    const refdata::DisplayNameSet& n = Names();
    return !x.isEmpty() && (x == n.NseEquity || x == n.BseEquity || x == n.RixFirst ||
                            x == n.RixSecond || x == n.Mcx || x == n.Ncd || x == n.Mcd);
}

// Refills the products for the exchange, offering ALL only for the NSE equity entry and for ALL
// itself. The symbol is emptied because it was typed for the market shown before.
void frmBulkDelete::ExchangeRule() {
    err::Guard(QStringLiteral("frmBulkDelete.cmbExchange_Click"), [&] {
        const QString x = cmbExchange_->Text();
        cmbProduct_->Clear();
        mdlGenericCodes::AddQueryProduct(*cmbProduct_, *cmbExchange_);
        if (x == Names().NseEquity || x == QLatin1String("ALL")) {
            cmbProduct_->AddItem(QStringLiteral("ALL"));
        }
        cmdInsertSymbol_->setEnabled(x != QLatin1String("ALL") && SevenMarkets(x));
        edtSymbol_->clear();
        // Called directly, so that the segments follow the new product list even when refilling it
        // raises no click.
        ProductRule();
    });
}

// Fills the segments that the product allows and selects the first, so EQUITY starts at DELIVERY
// and FUTOPT at CARYFWD. With no product selected p is empty and falls through to the last branch:
// editions up to Quillon get CARYFWD, later ones an empty list, which the delete button then
// refuses.
void frmBulkDelete::ProductRule() {
    err::Guard(QStringLiteral("frmBulkDelete.cmbProduct_Click"), [&] {
        const QString p = cmbProduct_->ListIndex() < 0 ? QString() : cmbProduct_->Text();
        cmbSegment_->Clear();
        QStringList entries;
        if (p == QLatin1String("EQUITY")) {
            entries = {QStringLiteral("DELIVERY"), QStringLiteral("INTRADAY")};
        } else if (p == QLatin1String("FUTOPT") || p == QLatin1String("CURFUT") ||
                   p == QLatin1String("FUTCOM")) {
            entries = {QStringLiteral("CARYFWD"), QStringLiteral("INTRADAY")};
        } else if (p == QLatin1String("ALL")) {
            entries = {QStringLiteral("ALL")};
        } else if (session::CurrentEdition() <= Edition::Quillon) {
            entries = {QStringLiteral("CARYFWD")};
        }
        for (const QString& e : entries) {
            cmbSegment_->AddItem(e);
        }
        if (cmbSegment_->ListCount() > 0) {
            cmbSegment_->setListIndex(0);
        }
    });
}

void frmBulkDelete::Refuse(const QString& text, int icon, const QString& title, QWidget* focus) {
    prompt::MsgBox(text, icon, title);
    // In edition 4 the three lists checked before a delete are locked, and a locked list cannot
    // take the focus; the message is then all the user gets.
    if (focus != nullptr && focus->isEnabled()) {
        focus->setFocus();
    }
}

// A blank symbol passes at once. A typed one needs a product that has a check: EQUITY, FUTCOM, or
// FUTOPT and CURFUT on the NSE equity entry. In any other combination found stays false, so a
// symbol typed with product ALL is refused as invalid.
bool frmBulkDelete::CheckValidation() {
    validationFailed_ = false;
    const QString typed = edtSymbol_->text();
    const QString symbol = typed.trimmed();
    if (symbol.isEmpty()) {
        return true;
    }
    const refdata::DisplayNameSet& n = Names();
    const QString x = cmbExchange_->Text();
    const QString p = cmbProduct_->Text();
    bool found = false;
    if (p == QLatin1String("EQUITY")) {
        // A missing suffix leaves the typed text in the box so that it can be completed. A suffix
        // that is present but not valid skips the lookup below, ends as Invalid Symbol and empties
        // the box.
        if (!mdlMain::HasSeriesSuffix(typed)) {
            prompt::MsgBox(
                session::IsEdition(Edition::Ulvan)
                    ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed "
                                     "within ( )")
                    : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                prompt::vbInformation, QStringLiteral("Symbol field Validation"));
            validationFailed_ = true;
            return false;
        }
        if (mdlMain::IsValidSeriesSuffix(typed)) {
            // The first Rix market lists its equities without the bracketed scrip group.
            found = x == n.RixFirst ? mdlGenericCodes::CheckSymbolValidation(
                                          mdlMain::StripSeriesSuffix(symbol).trimmed(), x, p)
                                    : mdlGenericCodes::CheckSymbolValidation(symbol, x, p);
        }
    } else if (p == QLatin1String("FUTCOM")) {
        found = mdlGenericCodes::CheckSymbolValidation(symbol, x, p);
    } else if (x == n.NseEquity && (p == QLatin1String("FUTOPT") || p == QLatin1String("CURFUT"))) {
        // A contract name begins with its instrument type.
        found = mdlGenericCodes::CheckSymbolValidation(symbol, n.NseFo, symbol.left(6)) ||
                mdlGenericCodes::CheckSymbolValidation(symbol, n.NseCurrency, symbol.left(6));
    }
    if (!found) {
        prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
        validationFailed_ = true;
        edtSymbol_->setFocus();
        edtSymbol_->clear();
    }
    return found;
}

rec::BulkDeleteRec frmBulkDelete::BuildRecord(std::u16string (&texts)[2]) const {
    const mdlEnum::EnumTables& t = mdlEnum::Tables();
    const QString x = cmbExchange_->Text();
    const QString p = cmbProduct_->Text();
    const QString side = cmbOrdertype_->Text();
    const QString segment = cmbSegment_->Text();
    // The braces initialise the whole record, so a member not assigned below does not go out with
    // leftover stack contents.
    rec::BulkDeleteRec r{};
    // ALL has the fixed number 5. Any other name goes from its place in the exchange table to the
    // code stored there, and Val turns that text into a number: a code of "3" gives 3.
    r.ExchangeIndex =
        x == QLatin1String("ALL")
            ? 5
            : static_cast<int32_t>(vb::Val(t.Exchange.Code(t.Exchange.IndexByName(x))));
    const QString investor = edtInvestorID_->text();
    // An empty or all-blank investor becomes exactly one space, so this text is never empty. A
    // real id is taken as typed, without trimming.
    texts[0] = (investor.trimmed().isEmpty() ? QStringLiteral(" ") : investor).toStdU16String();
    r.SideIndex = side == QLatin1String("ALL") ? 6 : t.BuySell.IndexByName(side);
    const QString board = CmbBoards_->Text().trimmed();
    // Outside edition 4 the board list is never filled: every board.
    r.BoardIndex = session::IsEdition(Edition::Ulvan)
                       ? static_cast<int32_t>(vb::Val(
                             mdlGenericCodes::GetBoardIndex(mdlGenericCodes::GetBoardCode(board))))
                       : 6;
    // CURFUT is the only product whose number depends on the exchange; it is looked up under the
    // instrument type FUTCUR. The final 5 serves FUTOPT and whatever the tests before it did not
    // name.
    r.ProductIndex = p == QLatin1String("EQUITY") ? 2
                     : p == QLatin1String("ALL")  ? 6
                     : p == QLatin1String("CURFUT")
                         ? mdlGenericCodes::GetSegmentNoByDisplayName(x, QStringLiteral("FUTCUR"))
                     : p == QLatin1String("FUTCOM") ? 0
                                                    : 5;
    r.PositionKind = segment == QLatin1String("ALL") ? 3 : t.Product.IndexByName(segment);
    QString symbol = edtSymbol_->text();
    if (session::IsEdition(Edition::Ulvan)) {
        // A blank symbol is emptied before the board is added, otherwise the record would name a
        // symbol made of the board code alone. With a symbol, board All gives "ABC" the form
        // "ABC-NR", and another board puts its own code after the dash.
        if (symbol.trimmed().isEmpty()) {
            symbol.clear();
        } else {
            const QString code = board.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0
                                     ? QStringLiteral("NR")
                                     : mdlGenericCodes::GetBoardCode(board);
            symbol += QLatin1Char('-') + code;
        }
    }
    texts[1] = symbol.toStdU16String();
    r.Action = 1;
    // The pointers are taken last, when both texts have their final value. Assigning to a text
    // after this point could move its characters and leave the record pointing at the old storage.
    r.InvestorID = texts[0].data();
    r.SymbolKey = texts[1].data();
    return r;
}

// Checks run from the exchange to the symbol, and the first failure ends the click with its own
// message and nothing sent. A list without a selection counts as unfilled even if it has entries.
void frmBulkDelete::cmdBulkDelete_Click() {
    err::Guard(QStringLiteral("frmBulkDelete.cmdBulkDelete_Click"), [&] {
        const QString title = QStringLiteral("Kvo");
        if (cmbExchange_->Text().isEmpty()) {
            Refuse(QStringLiteral("Select the Exchange type"), prompt::vbInformation, title,
                   cmbExchange_);
            return;
        }
        if (cmbProduct_->ListIndex() < 0 || cmbProduct_->Text().isEmpty()) {
            Refuse(QStringLiteral("Select the required product"), prompt::vbInformation, title,
                   cmbProduct_);
            return;
        }
        if (cmbSegment_->ListIndex() < 0 || cmbSegment_->Text().isEmpty()) {
            Refuse(QStringLiteral("Select the valid segment"), prompt::vbInformation, title,
                   cmbSegment_);
            return;
        }
        if (!CheckValidation()) {
            return;
        }
        // The texts live in the same scope as the send, because the record holds pointers into
        // them. The record is built before the question, so it describes the filter as it stood at
        // the click.
        std::u16string texts[2];
        rec::BulkDeleteRec r = BuildRecord(texts);
        const int answer =
            prompt::MsgBox(QStringLiteral("Do you want to perform BulkDelete Operation ? "),
                           prompt::vbOKCancel, title);
        if (answer == prompt::vbOK) {
            const int32_t client = mdlMainGenericCode::ClientHandle();
            // The answer's subscription is made once for the process, before the request.
            notification::MainSubscriptions::Subscribe(client, QLatin1String(topics::UIBULKDLRQ));
            const int32_t sent = mdlMainGenericCode::Send(client, "BULKDLRQ", &r, sizeof r);
            if (sent == 0) {
                refdata::Settings().WriteLog(2, 1,
                                             QStringLiteral("UIORDERBOOK BULKDELETE REQUEST SENT"));
                // Outside edition 4 this leaves no exchange selected, so a second press is refused
                // until a new filter is chosen and cannot repeat the same delete. In edition 4 the
                // locked lists keep their entries.
                Reset(false);
            } else {
                // Nobody took it: the filter stays for another try.
                prompt::MsgBox(QStringLiteral("Bulk Delete request could not be sent."),
                               prompt::vbCritical, title);
            }
        }
        // Reached after a sent request, a failed one and a declined question alike, but not after
        // a refused check. The board thus returns to Normal even when the rest of the filter
        // stays.
        if (session::IsEdition(Edition::Ulvan) && CmbBoards_->ListCount() > 0) {
            CmbBoards_->setText(QStringLiteral("Normal"));
        }
    });
}

// An empty list is left alone. Outside edition 4 the board list has no entries and still passes
// through Reset.
void frmBulkDelete::SelectFirst(forms::VbComboBox& combo) {
    if (combo.ListCount() > 0) {
        combo.setListIndex(0);
    }
}

// With firstEntries the enabled lists go back to their first entry, as wanted on closing. Without
// it they lose their selection after a sent request, and only segment and order type get their
// first entry back. Locked lists are passed over in both cases, because the user could not set
// them again.
void frmBulkDelete::Reset(bool firstEntries) {
    edtInvestorID_->clear();
    edtSymbol_->clear();
    lbltxtBoard_->clear();
    for (forms::VbComboBox* c :
         {CmbBoards_, cmbOrdertype_, cmbSegment_, cmbProduct_, cmbExchange_}) {
        if (!c->isEnabled()) {
            continue;
        }
        if (firstEntries) {
            SelectFirst(*c);
        } else {
            c->setCurrentIndex(-1);
            if (c == cmbProduct_) {
                ProductRule();
            }
            if (c == cmbExchange_) {
                // The products belong to the exchange that was just deselected, so they go too.
                // The product rule then runs with no product and leaves the segments as for an
                // empty choice.
                cmbProduct_->Clear();
                ProductRule();
            }
        }
    }
    ApplyInvestorMode();
    if (!firstEntries && cmbSegment_->isEnabled()) {
        SelectFirst(*cmbSegment_);
    }
    if (cmbOrdertype_->isEnabled()) {
        SelectFirst(*cmbOrdertype_);
    }
    // Comes last so that it holds whatever the list changes above did to the button.
    cmdInsertSymbol_->setEnabled(false);
}

// Escape and the window's close end here as well. The reset comes before the hide, so an abandoned
// filter is not waiting at the next opening.
void frmBulkDelete::cmdCancel_Click() {
    err::Guard(QStringLiteral("frmBulkDelete.cmdCancel_Click"), [&] {
        Reset(true);
        Hide();
    });
}

// Prod is only stored here. cmdInsertSymbol_Click reads it once the search has returned and brings
// the product list in line with the pick.
void frmBulkDelete::TakeSearchPick(const QString& product, const QString& symbol,
                                   const QString& board) {
    Prod = product;
    edtSymbol_->setText(symbol);
    lbltxtBoard_->setText(board);
}

QString frmBulkDelete::ExchangeShown() const {
    return cmbExchange_->Text();
}

QString frmBulkDelete::ProductShown() const {
    return cmbProduct_->Text();
}

void frmBulkDelete::cmdInsertSymbol_Click() {
    err::Guard(QStringLiteral("frmBulkDelete.cmdInsertSymbol_Click"), [&] {
        // Emptied before the search opens, so that a search closed without a pick is told apart
        // from one that picked; an old type left here would change the product list again.
        Prod.clear();
        Exchange = cmbExchange_->Text();
        if (!modules::Instruments().PickForBulkDelete()) {
            refdata::Settings().WriteLog(
                session::Session().LogTrace, 1,
                QStringLiteral("frmBulkDelete: the instrument search is not in this build"));
            edtSymbol_->setFocus();
            return;
        }
        const QString prod = Prod.trimmed();
        if (!prod.isEmpty()) {
            // Brings the product in line with the type picked. With EQUITY shown, a pick of FUTCUR
            // first sets FUTOPT and then CURFUT, so the second test has the last word. A pick that
            // is neither FUT nor OPT turns FUTOPT back to EQUITY and leaves other products alone.
            if (prod.startsWith(QLatin1String("FUT")) || prod.startsWith(QLatin1String("OPT"))) {
                if (cmbProduct_->Text() == QLatin1String("EQUITY")) {
                    cmbProduct_->setText(QStringLiteral("FUTOPT"));
                }
                if (prod == QLatin1String("FUTCUR")) {
                    cmbProduct_->setText(QStringLiteral("CURFUT"));
                }
            } else if (cmbProduct_->Text() == QLatin1String("FUTOPT")) {
                cmbProduct_->setText(QStringLiteral("EQUITY"));
            }
        } else {
            edtSymbol_->setFocus();
        }
    });
}

// While the application is shutting down the unload goes through, as a refusal would hold up the
// exit. At any other time it is turned into a cancel click and refused, which hides the window and
// keeps the instance.
void frmBulkDelete::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        return;
    }
    cmdCancel_Click();
    cancel = true;
}

// 27 is Escape. The key is set to 0 so that the control with the focus does not act on it as well;
// the form sees it first because key preview is on.
void frmBulkDelete::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        cmdCancel_Click();
    }
}
