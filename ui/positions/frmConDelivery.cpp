/*
 * Shows one position row and sends a request to convert some of its quantity, to delivery or to
 * carry forward. A position window fills the texts first. A single conversion then goes through
 * the button: the quantity is checked, the record built once as a test, the user asked, and Send
 * builds it again and puts it on the bus. The two bulk entry points take the same path without the
 * question and count their requests as pending. The window hides instead of unloading, so its
 * texts stay until the next fill.
 */
#include "positions/frmConDelivery.h"

#include <QKeyEvent>
#include <QLabel>

#include <cmath>
#include <limits>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "positions/PositionShared.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"
#include "widgets/style/Glyphs.h"

namespace rec = pelk::records;

namespace pelkui_positions {

void RegisterFrmConDelivery() {
    modules::RegisterWindow<frmConDelivery>(QStringLiteral("frmConDelivery"));
}

}  // namespace pelkui_positions

namespace {

// The instrument-kind table's entries for equity ("ES") and for every other instrument.
constexpr int32_t kKindEquity = 0;
constexpr int32_t kKindOther = 8;

const QString kStepHint = QStringLiteral(
    "Press Up Arrow to Increase the Quantity.Press Down Arrow to Decrease the Quantity");

// The leading six characters name the instrument type, as in "FUTSTK" or "OPTIDX"; a shorter
// symbol comes back whole. The comparisons made with it are exact and case-sensitive.
QString FirstSix(const QString& symbol) {
    return symbol.trimmed().left(6);
}

bool OneOf(const QString& text, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (text == QLatin1String(n)) {
            return true;
        }
    }
    return false;
}

// These four types decide three things together: the segment and kind sent, the carry-forward
// wording of the question, and whether the quantity can be typed at all.
bool EquityDerivative(const QString& six) {
    return OneOf(six, {"FUTSTK", "FUTIDX", "OPTSTK", "OPTIDX"});
}

int32_t EquitySegment() {
    return mdlGenericCodes::GetMarketSegmentNo(mdlEnum::GetInstrumentTypeName(0));
}

void Error(const QString& text) {
    prompt::MsgBox(text, prompt::vbInformation, QStringLiteral("Error !!!"));
}

}  // namespace

// Creates and places the controls once; their contents come later from whoever opens the window.
// Only the quantity box stays enabled, since the other texts describe the row being converted and
// go into the record as they stand.
frmConDelivery::frmConDelivery() : forms::VbForm(QStringLiteral("frmConDelivery")) {
    setCaption(QStringLiteral("Convert To Delivery"));
    setMdiChild(true);
    setKeyPreview(true);
    setHideOnClose(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(p);
    using forms::Twips::Place;
    const QFont bold = style::MapFont(QStringLiteral("Arial"), 8.25, true);
    // Placed in twips as laid out, so that scaling to the screen moves and sizes them all.
    const auto pair = [&](const char* label, const char* caption, const char* box, int top,
                          int labelWidth) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(label));
        l->setFont(bold);
        // The label sits 120 twips lower than its box, so that its text lines up with the text
        // inside the box.
        Place(l, 120, top + 120, labelWidth, 255);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(box));
        Place(e, 1920, top, 1575, 325);
        return e;
    };
    edtSymbol = pair("lblSymbol", "Symbol", "edtSymbol", 120, 735);
    edtExchange = pair("lblExchange", "Exchange", "edtExchange", 600, 1095);
    edtClientCode = pair("lblClientCode", "Client Code", "edtClientCode", 1080, 1095);
    edtVerb = pair("lblVerb", "Order Verb", "edtVerb", 1560, 1215);
    edtNetOpenQty = pair("lblNetOpenQty", "Net Open Qty", "edtNetOpenQty", 2040, 1215);
    // Ends where its box begins rather than 15 twips over it.
    edtQtyConverted = pair("lblQtyConverted", "Qty To Be Converted", "edtQtyConverted", 2520, 1800);
    for (QLineEdit* e : {edtSymbol, edtExchange, edtClientCode, edtVerb, edtNetOpenQty}) {
        e->setEnabled(false);
    }
    cmdConDelivery = new QPushButton(QStringLiteral("Convert To Delivery"), this);
    cmdConDelivery->setObjectName(QStringLiteral("cmdConDelivery"));
    Place(cmdConDelivery, 240, 3120, 1695, 375);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Place(cmdCancel, 2040, 3120, 1335, 375);
    for (QPushButton* b : {cmdConDelivery, cmdCancel}) {
        b->setAutoDefault(false);
    }
    // Tab from the quantity reaches Cancel before the convert button.
    setTabOrder(edtQtyConverted, cmdCancel);
    setTabOrder(cmdCancel, cmdConDelivery);
    // The filter sees each key before the line edit does, which is how eventFilter can refuse one.
    edtQtyConverted->installEventFilter(this);
    connect(cmdConDelivery, &QPushButton::clicked, this, [this] { cmdConDelivery_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
    resize(forms::Twips::toPx(3645), forms::Twips::toPx(3645));
}

namespace {
// Left 11550, top 4590 twips of the design screen; the client area keeps its size and the
// caption and borders come on top.
constexpr int kLeftTwips = 11550;
constexpr int kTopTwips = 4590;
}  // namespace

// The design position is set before scaling, so that scaling moves it along with the controls.
void frmConDelivery::Load() {
    Move(kLeftTwips, kTopTwips);
    forms::ScaleFormToScreen(*this);
}

// The place the window took when it was scaled at load, each time a position window opens it.
void frmConDelivery::ConDelivery_Position() {
    // Multiplies the design position by the screen ratios afresh, so repeated calls do not drift.
    // With both ratios at 0.8 the window goes to 9240 and 3672 twips.
    Move(static_cast<int>(std::lround(kLeftTwips * forms::ScaleRatioX())),
         static_cast<int>(std::lround(kTopTwips * forms::ScaleRatioY())));
}

void frmConDelivery::ClearTexts() {
    for (QLineEdit* e :
         {edtSymbol, edtExchange, edtClientCode, edtVerb, edtNetOpenQty, edtQtyConverted}) {
        e->clear();
    }
}

// 27 is Escape, which closes the window as Cancel does, without sending.
void frmConDelivery::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        Hide();
    }
}

// Closing only hides the window until the program quits, so that the next row finds it loaded.
// Refusing during the quit as well would keep the window from unloading.
void frmConDelivery::QueryUnload(bool& cancel, forms::UnloadMode) {
    if (!forms::FormRegistry::Quitting()) {
        cancel = true;
        Hide();
    }
}

// The same symbol can map differently for each routine. A "FUTCUR" symbol gives segment 1 and kind
// 8 for a single conversion, the equity segment and kind 0 for bulk delivery, and for bulk carry
// forward a segment looked up from the exchange's display name. That last case is the only one
// that uses the exchange. "FUTCOM" gives segment 0 and kind 8 except in bulk delivery. A symbol
// with no listed prefix is treated as equity.
std::pair<int32_t, int32_t> frmConDelivery::SegmentAndKind(const QString& symbol, Routine routine,
                                                           const QString& exchange) {
    const QString six = FirstSix(symbol);
    if (EquityDerivative(six)) {
        return {5, kKindOther};
    }
    if (OneOf(six, {"FUTCUR", "FUTIRD", "OPTCUR"})) {
        switch (routine) {
            case Routine::Single:
                return {1, kKindOther};
            case Routine::BulkDelivery:
                return {EquitySegment(), kKindEquity};
            case Routine::BulkCarryForward:
                return {mdlGenericCodes::GetSegmentNoByDisplayName(exchange, six), kKindOther};
        }
    }
    if (six == QLatin1String("FUTCOM")) {
        return routine == Routine::BulkDelivery ? std::pair{EquitySegment(), kKindEquity}
                                                : std::pair{0, kKindOther};
    }
    return {EquitySegment(), kKindEquity};
}

// Puts a line about outstanding orders above the question when there are some. With 100 to buy and
// 50 to sell, the carry-forward text names the 100 first and the delivery text the 50. With none
// on either side, only the question is returned.
QString frmConDelivery::PromptText(bool carryForward, double boQty, int32_t soQty) {
    const QString w =
        carryForward
            ? QStringLiteral(" Do you Want to Perform Convert to Carry Forward Operation ?")
            : QStringLiteral(" Do you Want to Perform Convert to Delivery Operation ?");
    const QString bo = QString::number(boQty, 'f', 0);
    const QString so = QString::number(soQty);
    QString head;
    if (boQty != 0 && soQty != 0) {
        head = carryForward
                   ? QStringLiteral("     You Have  ") + bo + QStringLiteral(" Buy And ") + so +
                         QStringLiteral(" Sell Outstanding Orders ")
                   : QStringLiteral("     You Have  ") + so + QStringLiteral(" Sell And ") + bo +
                         QStringLiteral(" Buy Outstanding Orders ");
    } else if (soQty != 0) {
        head = QStringLiteral("     You Have ") + so + QStringLiteral(" Outstanding Sell Orders ");
    } else if (boQty != 0) {
        head = QStringLiteral("     You Have ") + bo + QStringLiteral(" Outstanding Buy Orders ");
    } else {
        return w;
    }
    return head + QStringLiteral("\r\n\r\n") + w;
}

// The limit is inclusive: with 500 net open, 500 passes and 501 is refused. The net open text must
// come without a minus sign, as a negative number is below every valid quantity. The bulk callers
// pass false for focusBack because they hide the window straight afterwards.
bool frmConDelivery::QuantityChecked(bool focusBack) {
    const double qty = vb::Val(edtQtyConverted->text());
    const char* problem = nullptr;
    // Written as a negation so that a value that is not a number fails too. A blank box reads as 0
    // and is refused here.
    if (!(qty > 0)) {
        problem = "Quantity should not be Zero or Negative";
    } else if (vb::Val(edtNetOpenQty->text()) < qty) {
        problem = "Quantity should be less than Net open Quantity";
    }
    if (problem == nullptr) {
        return true;
    }
    Error(QString::fromLatin1(problem));
    if (focusBack) {
        edtQtyConverted->setFocus();
    }
    return false;
}

// Besides returning the record, this sets symbolText_ and clientText_, from which Send makes the
// wide texts. The two text pointers in the record are still null on return, so it is not ready for
// the bus until Send fills them.
std::optional<rec::ConvertDeliveryRec> frmConDelivery::BuildRecord(Routine routine) {
    const double qty = std::round(vb::Val(edtQtyConverted->text()));
    // The check has to precede the cast below, because converting a double outside the 32-bit
    // range is undefined. 2147483647 still passes; 2147483648 raises the error.
    if (qty > std::numeric_limits<int32_t>::max()) {
        err::Raise(6, QStringLiteral("Overflow"));
    }
    const QString exchange = edtExchange->text();
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const bool rix = (!n.RixFirst.isEmpty() && exchange == n.RixFirst) ||
                     (!n.RixSecond.isEmpty() && exchange == n.RixSecond);
    // The suffix goes only into the text that is sent. The symbol box keeps the plain symbol,
    // which the segment lookup below reads.
    symbolText_ = edtSymbol->text() + (rix ? QStringLiteral("-NR") : QString());
    clientText_ = edtClientCode->text();
    rec::ConvertDeliveryRec r{};
    const auto [segment, kind] = SegmentAndKind(edtSymbol->text(), routine, exchange);
    r.SegmentNo = segment;
    r.KindNo = kind;
    r.ExchangeNo = mdlEnum::GetExchangeIndexByName(exchange);
    r.VerbNo = mdlEnum::GetBuySellIndexByName(edtVerb->text());
    r.ConvertQty = static_cast<int32_t>(qty);
    r.ForcedFlag = 0;
    r.SpareText = nullptr;
    return r;
}

// Returns true when the bus result does not report a missing subscriber; it says nothing about
// whether the conversion was accepted. The two Bstr objects must stay in scope until SendRecord
// returns, as the record holds only their raw pointers.
bool frmConDelivery::Send(Routine routine) {
    std::optional<rec::ConvertDeliveryRec> r = BuildRecord(routine);
    if (!r) {
        return false;
    }
    const platform::Bstr symbol = positions::WideText(symbolText_);
    const platform::Bstr client = positions::WideText(clientText_);
    r->SymbolText = symbol.get();
    r->ClientCode = client.get();
    messagecentre::CentreState& s = messagecentre::State();
    // Each bulk routine has its own counter; a single conversion has none, so the pointer is null
    // and must be tested before use.
    int16_t* count = routine == Routine::BulkDelivery       ? &s.EqConvertPending
                     : routine == Routine::BulkCarryForward ? &s.FnoConvertPending
                                                            : nullptr;
    // The counters stop at their top rather than wrap into negative counts.
    const bool counted = count != nullptr && *count < std::numeric_limits<int16_t>::max();
    // Counted before the send, so that an answer handled during the call already finds its request
    // in the count.
    if (counted) {
        ++*count;
    }
    if (routine == Routine::BulkDelivery) {
        refdata::Settings().WriteLog(session::Session().LogTrace, 1,
                                     QStringLiteral("CountforBulkCTOD ") + QString::number(*count));
        refdata::Settings().WriteLog(session::Session().LogTrace, 1,
                                     QStringLiteral("UI Convert to Delivery Send the Message1..."));
    } else {
        positions::Log(QStringLiteral("UI Convert to Delivery Send the Message..."));
    }
    const int32_t sent = positions::SendRecord("CONVDELV", &*r, sizeof *r);
    if (positions::NobodyAnswers(sent)) {
        // Nobody will answer: the request is not counted, and the dealer is told.
        if (counted) {
            --*count;
        }
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  Convert to Delivery Not Sent - the order service is not "
                           "available - ") +
                symbolText_,
            4);
        return false;
    }
    return true;
}

// A refused quantity returns before Hide, so the user can correct it with the texts still in
// place. Once the question has been put, the window hides whether the answer was OK or Cancel.
void frmConDelivery::cmdConDelivery_Click() {
    err::Guard(QStringLiteral("frmConDelivery.cmdConDelivery_Click"), [this] {
        if (!QuantityChecked(true)) {
            return;
        }
        BuildRecord(Routine::Single);  // a quantity beyond 32 bits ends here, before the prompt
        const bool carry = EquityDerivative(FirstSix(edtSymbol->text()));
        const positions::ConversionRowQtyRecord& q = positions::ConversionRowQty();
        const QString text = PromptText(carry, positions::OutStandingOrders() ? q.BOQty : 0,
                                        positions::OutStandingOrders() ? q.SOQty : 0);
        if (prompt::MsgBox(text, prompt::vbOKCancel) == prompt::vbOK) {
            Send(Routine::Single);
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            // The main window's equity position command puts this account in its investor box when
            // an account or office is to be retained. It is the client just converted if accounts
            // are retained, otherwise the office ID.
            mdlMain::OrderEntryContext().RetainedAccount =
                d.RetainAccountCode == 1 ? edtClientCode->text().trimmed() : d.OfficeId.trimmed();
        }
        Hide();
    });
}

// Meant to be called once for each row, after the window has been filled with that row, since
// everything sent is read from its boxes. No question is put here. The result starts as false
// outside the guard, so an error raised on the way, such as an overflow, is reported as not sent.
bool frmConDelivery::BulkConverttoDelivery() {
    bool sent = false;
    err::Guard(QStringLiteral("frmConDelivery.BulkConverttoDelivery"), [&] {
        if (QuantityChecked(false)) {
            sent = Send(Routine::BulkDelivery);
        }
        Hide();
    });
    return sent;
}

// Differs from the delivery version only in the routine passed on, which changes the segment
// lookup and the counter.
bool frmConDelivery::BulkConverttoCarryForward() {
    bool sent = false;
    err::Guard(QStringLiteral("frmConDelivery.BulkConverttoCarryForward"), [&] {
        if (QuantityChecked(false)) {
            sent = Send(Routine::BulkCarryForward);
        }
        Hide();
    });
    return sent;
}

// The first letter chooses the lookup: F for futures asks with "FX", O for options with "OP".
// Equity, a blank symbol or any other letter gives 0, which means there is no lot to step by.
int32_t frmConDelivery::GetLot() const {
    const QString symbol = edtSymbol->text().trimmed();
    if (symbol.isEmpty() || symbol.left(6) == QLatin1String("EQUITY")) {
        return 0;
    }
    const QChar first = symbol.at(0).toUpper();
    const QString kind = first == QLatin1Char('F')   ? QStringLiteral("FX")
                         : first == QLatin1Char('O') ? QStringLiteral("OP")
                                                     : QString();
    if (kind.isEmpty()) {
        return 0;
    }
    return mdlLineReader::GetLotSize(edtSymbol->text(), edtExchange->text().trimmed(), kind);
}

// A wider list than the one in TypingLocked. "FUTCUR", "FUTCOM" and "FUTIRD" step by lots with the
// arrows and also accept typed digits, while the four equity derivatives can only be stepped.
bool frmConDelivery::StepsByLot() const {
    return OneOf(FirstSix(edtSymbol->text()),
                 {"FUTSTK", "FUTIDX", "OPTSTK", "OPTIDX", "FUTCUR", "FUTCOM", "FUTIRD"});
}

bool frmConDelivery::TypingLocked() const {
    return EquityDerivative(FirstSix(edtSymbol->text()));
}

// Returning true swallows the key and false lets the line edit handle it. The lot keys come first,
// then Backspace, then typed characters, so that the typing rules see only what the earlier steps
// let through.
bool frmConDelivery::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edtQtyConverted || event->type() != QEvent::KeyPress) {
        return forms::VbForm::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const auto toEnd = [this] { edtQtyConverted->end(false); };
    if (StepsByLot()) {
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            err::Guard(QStringLiteral("frmConDelivery.edtQtyConverted_KeyDown"), [&] {
                const int32_t lot = GetLot();
                const double qty = vb::Val(edtQtyConverted->text());
                if (key->key() == Qt::Key_Down) {
                    if (qty <= 0) {
                        prompt::MsgBox(QStringLiteral("Quantity is Zero"), prompt::vbOKOnly);
                        return;
                    }
                    // With a lot of 75, a quantity of 150 goes to 75 and then to 0; the next press
                    // only shows the message.
                    edtQtyConverted->setText(QString::number(qty - lot, 'f', 0));
                } else if (edtNetOpenQty->text() == edtQtyConverted->text()) {
                    prompt::MsgBox(QStringLiteral("Quantity should be less than Net open Quantity"),
                                   prompt::vbOKOnly);
                } else if (!edtQtyConverted->text().trimmed().isEmpty()) {
                    edtQtyConverted->setText(QString::number(qty + lot, 'f', 0));
                }
            });
            // The arrows are swallowed even when a message was shown or the lot lookup failed, so
            // the line edit never acts on them.
            return true;
        }
        // Delete is refused for every instrument stepped by lots, but Backspace further down only
        // for those whose typing is locked.
        if (key->key() == Qt::Key_Delete) {
            prompt::MsgBox(kStepHint, prompt::vbOKOnly);
            toEnd();
            return true;
        }
    }
    if (key->key() == Qt::Key_Backspace) {
        if (TypingLocked()) {
            prompt::MsgBox(kStepHint, prompt::vbOKOnly);
            toEnd();
            return true;
        }
        return false;
    }
    const QString text = key->text();
    // Tab, Enter and control combinations carry no printable text and have to get through, or the
    // keyboard could not leave the box.
    if (text.isEmpty() || !text.at(0).isPrint()) {
        return false;
    }
    if (TypingLocked()) {
        toEnd();
        return true;
    }
    // Only the digits 0 to 9 reach the box; a minus sign, a decimal point or a letter is swallowed
    // without a message.
    return !(text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'));
}
