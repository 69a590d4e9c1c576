#pragma once
// The user's order-entry defaults (OEDflts.cfg), the context a window fills before it opens an
// order ticket, and the one routine that fills a ticket from them: a new order by the ticket's
// mode, or an order of a book loaded for modification. GUI thread only.

#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;
class QWidget;

namespace forms {
class FormBase;
}

namespace mdlMain {

// The controls of a ticket the filling writes, by what they hold: the lists of the exchange,
// product, order type, segment and validity, the symbol, price and quantity boxes, the
// captions, the pick lists and the special boards' own controls.
enum class TicketBox {
    Exchange,
    Product,
    OrderType,
    Segment,
    Symbol,
    Price,
    Quantity,
    DisclosedQuantity,
    Validity,
    ValidityDate,
    TriggerPrice,
    ProtectPercent,
    BoardLabel,
    PriceCaption,
    SymbolList,
    InvestorList,
    IdBrowser,
    ShortSell,
    SpecialBoard,
    Side,
    ForeignClient,
    Custodian,
};
// The control's name on the windows, for the journal line of a ticket without it.
QString TicketBoxName(TicketBox box);
// The controls the special-board ticket and the board watch's panel hold: one control set on
// both windows, so one mapping to the kinds.
struct SpecialBoardControls {
    QWidget* exchange;
    QWidget* product;
    QWidget* symbol;
    QWidget* price;
    QWidget* quantity;
    QWidget* validity;
    QWidget* validityDate;
    QWidget* priceCaption;
    QWidget* symbolList;
    QWidget* investorList;
    QWidget* board;
    QWidget* side;
    QWidget* foreignClient;
    QWidget* custodian;
};
QWidget* SpecialBoardBox(const SpecialBoardControls& controls, TicketBox box);

// The order tickets: the order-entry, quick-entry and special-board windows and the board
// watch's entry panel. The routine reaches each only through these members (Text, Enabled,
// Visible and focus of the controls Box gives); a member a ticket lacks fails as a late-bound
// call to it would (error 438).
class OrderTicket {
public:
    virtual ~OrderTicket() = default;
    // The window: its Name, Caption, Visible and the controls by name.
    virtual forms::FormBase& form() = 0;

    virtual void SetasBuy();
    virtual void SetasSell();
    // Fills the boxes from OrderEntryDefaults as the window does it.
    virtual void SetDefaultsToForm();
    // The lot size of the instrument the window shows.
    virtual int32_t GetLot();
    // Refill the validity list for a limit or a stop-limit order on the board.
    virtual void UpdateFilltype(const QString& board);
    virtual void UpdateSTPLMTFilltype(const QString& board);
    virtual void ClearFields();
    // Puts the window into modify state for an order of the exchange.
    virtual void EnableOrdModifyControls(const QString& exchange);
    // Leaves modify state: the fields open again and empty, the mode back to "DEFAULT".
    virtual void ResetOrderModifyControls();
    // The symbol box's change handling: the instrument lookup and the suggestion list.
    virtual void edtSymbol_Change();
    // False: the quantity box takes its default again the next time it gets the focus.
    virtual void SetEditQtyFlag(bool value);
    virtual bool GetEditQtyFlag();
    // Whether the symbol box's changes search the suggestion list; nothing on a ticket whose
    // box always searches.
    virtual std::optional<bool> ShowListFlag() { return std::nullopt; }
    virtual void SetShowListFlag(bool /*value*/) {}
    // The edition-4 caption for the instrument; empty when the window names none.
    virtual QString CaptionFor(const QString& symbol, const QString& board);
    // What the main window's buy and sell launchers do to the open ticket: the symbol typed
    // again so that its change handling runs as at a key, the suggestion list hidden, the
    // quantity focused anew so that it takes its default again, the investor search and the
    // ID browser hidden.
    virtual void RetypeSymbol();
    virtual void HideSuggestions();
    virtual void RefocusQuantity();
    virtual void HideInvestorSearch();
    virtual void HideIdBrowser();
    // The investor ID box, whatever the window calls it; none on a ticket without one.
    virtual QLineEdit* InvestorBox() { return nullptr; }
    // The window's control of that kind; none on a ticket without one.
    virtual QWidget* Box(TicketBox /*box*/) { return nullptr; }
};

// The defaults record, one for the program, kept from log-on to exit. Flags are 0 or 1.
struct OrderEntryDefaultsRecord {
    QString DefaultExchange;  // an exchange display name
    QString DefaultOrderType;
    QString DefaultValidity;
    QString DefaultSegment;
    int32_t IncrementQty = 0;
    int32_t EquityOrderQty = 0;
    int32_t OrderPreview = 0;
    int32_t RetainAccountCode = 0;
    int32_t RetainOfficeId = 0;
    int32_t SplitBook = 0;
    int32_t BuySellColour = 0;
    int32_t RetainSymbol = 0;
    int32_t AlertPopups = 0;
    QString OfficeId;
    int32_t LockMinutes = 0;
    int32_t MessageFontSize = 0;
    int32_t MarginSummary = 0;
    int32_t DepthSplit = 0;
    int32_t ClassicIndexView = 0;
    int32_t RetainEquityQty = 0;
    int32_t DerivativeLots = 0;
    int32_t SettlorIdOn = 0;
    // Values 22 to 27 of the file, set only by a save of the defaults dialog (their readers
    // take them from the dialog's controls).
    QString ReferenceData;
    QString DepthUpDownFlag;
    QString TradeDelimiter;
    QString AlertPrice;
    QString AlertQty;
    QString NewsPriority;
    // Line 2 of the file: 26 shortcut values for the keys A to Z, each followed by "|".
    QString QuantityShortcuts;
    // The back colours of the dialog's BUY and SELL buttons (red in the lowest byte).
    int32_t BuyColour = 0;
    int32_t SellColour = 0;
    // Derived: the order type is "MKT" or "STPMKT"; the working copies of the two quantities.
    bool MarketOrderDefault = false;
    int32_t WorkingIncrementQty = 0;
    int32_t WorkingEquityQty = 0;
};
OrderEntryDefaultsRecord& OrderEntryDefaults();

// The context: written by the opener just before the call; fields keep what the last caller
// left. The investor log-in and the own investor id are the session's (SessionState.h).
struct OrderEntryContextRecord {
    QString Mode;  // "DEFAULT", "MKTW", "ODDLOT", ... ; empty until the first opener
    QString Side;  // "BUY", "SELL", "SELL SHORT"
    QString Symbol;
    QString Series;
    QString Exchange;  // a display name
    QString Board;     // a board name or code, by mode
    double Price = 0;
    int32_t TotalQty = 0;
    QString InvestorId;
    int32_t RetainedEquityQty = 0;
    QString RetainedAccount;
    // The order of a book being modified.
    QString OrderType;
    QString Validity;
    QString ValidityDate;  // yyyymmdd
    QString SettlementType;
    QString Product;
    int32_t PendingQty = 0;
    int32_t DisclosedQty = 0;
    int32_t MinQty = 0;
    double TriggerPrice = 0;
    double ProtectPercent = 0;
    QString Custodian;
    // The quantity the full order entry takes from a watch row (text, possibly empty), and
    // from a depth level: the window moves DepthQuantity into its box and clears the flag.
    QString EntryQuantity;
    int32_t DepthQuantity = 0;
    bool DepthQuantityPending = false;
    // The rest of the book row of an order being modified.
    int32_t ExecutedQty = 0;
    QString LastModDate;  // dd/mm/yyyy
    QString Timestamp;    // decimal text of a 64-bit number
    QString ReferenceId;
    QString OrderRef;
};
OrderEntryContextRecord& OrderEntryContext();
// The book an order was handed over from for modification, as the book tells it ("ORDBOOK",
// "INVORDBOOK", "INVORDBOOKRET", "ODD_ORDBOOK", "ODD_INVORDBOOK"; "DEFAULT": none since the last
// log-off). The main window refuses a workspace switch while one is in progress.
void SetModifySource(const QString& mode);
QString ModifySource();
bool BookModifyInProgress();
// The account code the entry and query windows pre-fill (one value under two names).
inline QString& retainedAccountCode() {
    return OrderEntryContext().RetainedAccount;
}
inline QString& OrderEntryMode() {
    return OrderEntryContext().Mode;
}
inline QString& CurrentOrderSide() {
    return OrderEntryContext().Side;
}

// What the entry windows and the order preview share (one instance, GUI thread).
struct EntrySharedState {
    // "QuickOrdEntry" or "MainOrdEntry": the window that sent the last order.
    QString LastEntryWindow;
    // Quantity of the last equity order sent from an entry window.
    int32_t LastEquityQty = 0;
    // The send flag of the entry windows' checks and of the order preview.
    bool ProceedWithOrder = false;
    // Set by the last checks of an entry window when one blocked the send.
    int16_t ValidationFailed = 0;
};
EntrySharedState& EntryShared();
inline QString& EntryVerb() {
    return OrderEntryContext().Side;
}
inline QString& EntrySource() {
    return OrderEntryContext().Mode;
}

// Whether a stored default exchange code (0 to 8) may be loaded: its segments are enabled.
// Nothing for codes that are never loaded.
std::optional<bool> DefaultExchangeEnabled(int32_t code);

// Reads OEDflts.cfg of the configuration folder into OrderEntryDefaults and sets the message
// centre's font size. A missing or malformed file leaves the defaults as they were and is
// logged; the log-on goes on.
void LoadOrderEntryDefaults();

// Fills the ticket from the context and the defaults by the context's mode, shows it and puts
// the focus where the user types next. An error is reported and ends the filling at its step.
// False when the ticket refused the hand-over (the user was told why; nothing was touched).
bool ApplyOrderEntryDefaults(OrderTicket& ticket);

// Whether the ticket's exchange list offers the exchange. When it does not (a market the user's
// segments do not hold), the user is told so and nothing of the ticket is touched.
bool TicketTakesExchange(OrderTicket& ticket, const QString& exchange);

}  // namespace mdlMain
