/*
 * Takes a symbol from typing or from a look-ahead list, asks the depth feed for it and keeps three
 * price labels up to date. Typing runs symbolChanged(), which fills and narrows the list; taking
 * an entry sets symbolChosen_, and confirm() then clears the labels and calls RequestQuote(). That
 * method resolves the text to a unique id and asks under this window's handle, and CallResponse()
 * later drains the queue of the same handle into the labels. Activate() fills the same controls
 * from the current market watch row, without a request. symbolChosen_ gates both confirm() and the
 * hand-over of an order, so it has to be set before either is tried.
 */
#include "depth/frmQuickWatch.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "depth/DepthRecord.h"
#include "depth/DepthServices.h"
#include "instruments/DetailsPicker.h"
#include "pelk/controls/quote_grid.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainRoutines.h"
#include "watch/frmMW.h"
#include "widgets/LookAheadList.h"

using session::Edition;

namespace {

namespace rec = pelk::records;

// Activate() and RequestQuote() both build the caption from this head, giving "Quick Watch -
// [exchange/product] - symbol".
const QString kCaptionHead = QStringLiteral("Quick Watch - [");

// The flag lives in the session, so QuickWatchActive() can answer without a window. Activate()
// sets it and QueryUnload() clears it; the Escape handlers call Hide() and do not touch it
// themselves.
void SetActive(bool active) {
    session::Flags().QuickWatchOpen = active;
}

}  // namespace

namespace pelkui_depth {

// Ties the window's name to its price notifications, its named procedure and its menu entry.
// Prices go to a static handler that takes the handle, so the handler itself decides whether there
// is a window to serve.
void RegisterFrmQuickWatch() {
    modules::RegisterWindow<frmQuickWatch>(QStringLiteral("frmQuickWatch"))
        .prices(notification::PriceWindow::QuickWatch,
                [](intptr_t id) { frmQuickWatch::CallResponse(id); })
        .procedure(QString::fromLatin1(modules::kQuickWatchProcedure), std::function<void()>([] {
                       mdlMainGenericCode::ShowAndRaise(QStringLiteral("frmQuickWatch"));
                   }))
        .workspace(menus::minQuickWatch, modules::Placement::Single);
}

}  // namespace pelkui_depth

bool frmQuickWatch::QuickWatchActive() {
    return session::Flags().QuickWatchOpen;
}

// The first market whose display name matches decides, and the product then picks the list inside
// it. On an NSE name, FUTIDX gives NSEFUTURE and OPTIDX gives NSEOPTIONS. An empty result tells
// symbolChanged() to load nothing.
QString frmQuickWatch::ListName(const QString& exchange, const QString& product) {
    const auto& n = refdata::MarketDisplayNames();
    // A market without a display name has an empty string here. Without the first test an empty
    // exchange box would match such a market and pick its list.
    const auto is = [&](const QString& name) { return !name.isEmpty() && exchange == name; };
    const bool equity = product == QLatin1String("EQUITY");
    // Each market block returns by itself, so a product it does not know ends with an empty name
    // and is not tried against the markets below.
    if (is(n.BseEquity)) {
        return equity ? QStringLiteral("BSEEQUITY") : QString();
    }
    if (is(n.RixFirst)) {
        return equity ? QStringLiteral("BWEQUITY") : QString();
    }
    if (is(n.RixSecond)) {
        return equity ? QStringLiteral("RIXEQUITY") : QString();
    }
    // The three NSE names share one branch, so the product alone chooses the list: EQUITY gives
    // NSEEQUITY under any of them.
    if (is(n.NseEquity) || is(n.NseFo) || is(n.NseCurrency)) {
        if (equity) {
            return QStringLiteral("NSEEQUITY");
        }
        // OPTCUR is looked up with the futures, not with the options; the options list below takes
        // OPTSTK and OPTIDX.
        for (const char* p : {"FUTSTK", "FUTIDX", "FUTCUR", "FUTIRD", "OPTCUR"}) {
            if (product == QLatin1String(p)) {
                return QStringLiteral("NSEFUTURE");
            }
        }
        if (product == QLatin1String("OPTSTK") || product == QLatin1String("OPTIDX")) {
            return QStringLiteral("NSEOPTIONS");
        }
        return {};
    }
    if (is(n.Mcx)) {
        return product == QLatin1String("FUTCUR") || product == QLatin1String("OPTCUR")
                   ? QStringLiteral("MCXFUTURE")
                   : QString();
    }
    // Here the product is part of the condition, so another product falls through to the empty
    // name at the end.
    if (is(n.Ncd) && product == QLatin1String("FUTCOM")) {
        return QStringLiteral("NCDCOMM");
    }
    if (is(n.Mcd) && product == QLatin1String("FUTCOM")) {
        return QStringLiteral("MCDCOMM");
    }
    return {};
}

// The feed counts in ten-thousandths: 1234500 / 10000.0 is 123.45, shown with two decimals. The
// divisor is a double, because integer division would drop the fraction. Zero and negative values
// read "0", which HandOverOrder() takes as no price.
QString frmQuickWatch::PriceText(int32_t value) {
    return value > 0 ? depth::RegionalNumber(value / 10000.0, 2) : QStringLiteral("0");
}

// Builds the row and wires its events but loads no data; the exchange box is filled from Load().
// The combo boxes, the symbol box and the list must exist before the handlers further down are
// attached, since those use the pointers.
frmQuickWatch::frmQuickWatch() : VbForm(QStringLiteral("frmQuickWatch")) {
    setMdiChild(true);
    setHideOnClose(true);
    setCaption(QStringLiteral("Quick Watch"));
    // Row 0 holds the headings and row 1 the fields under them. Column 6 exists for the close
    // mark.
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 2, 4, 4);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    QFont heading(QStringLiteral("Arial"), 8);
    heading.setBold(true);
    QFont field(QStringLiteral("Arial"), 8);
    const char* const headings[] = {"Exch", "Product", "Symbol", "Buy Price", "Sell Price", "LTP"};
    for (int i = 0; i < 6; ++i) {
        auto* h = new QLabel(QString::fromLatin1(headings[i]), this);
        h->setFont(heading);
        // From index 3 on the headings stand over prices, which are right-aligned as well.
        if (i >= 3) {
            h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // Kept as a member because placeList() limits the list's column to this heading's width.
        if (i == 2) {
            h->setObjectName(QStringLiteral("Label1"));
            symbolHeading_ = h;
        }
        g->addWidget(h, 0, i);
    }
    // A link inside the label gives a click signal without a class of its own. The handler does
    // not read the link's target.
    auto* close = new QLabel(
        QStringLiteral("<a href=\"close\" style=\"color: red; text-decoration: none;\">X</a>"),
        this);
    close->setObjectName(QStringLiteral("Label7"));
    close->setToolTip(QStringLiteral("Close"));
    close->setStyleSheet(QStringLiteral("color: red;"));
    // A font of its own, not the style sheet's, so that it scales with the window.
    QFont mark(QStringLiteral("Courier"));
    mark.setPointSizeF(9.75);
    mark.setBold(true);
    close->setFont(mark);
    g->addWidget(close, 0, 6, Qt::AlignRight);
    connect(close, &QLabel::linkActivated, this, [this] { Label7_Click(); });
    cmbExchange_ = new forms::VbComboBox(this);
    cmbExchange_->setObjectName(QStringLiteral("cmbexcode"));
    cmbProduct_ = new forms::VbComboBox(this);
    cmbProduct_->setObjectName(QStringLiteral("cmbProduct"));
    edtSymbol_ = new QLineEdit(this);
    edtSymbol_->setObjectName(QStringLiteral("edtSymbol"));
    for (QWidget* w : {static_cast<QWidget*>(cmbExchange_), static_cast<QWidget*>(cmbProduct_),
                       static_cast<QWidget*>(edtSymbol_)}) {
        w->setFont(field);
    }
    g->addWidget(cmbExchange_, 1, 0);
    g->addWidget(cmbProduct_, 1, 1);
    g->addWidget(edtSymbol_, 1, 2);
    // Makes the three price labels alike. The design text stays in them until placeholders, a
    // watch row or a quote replaces it.
    const auto price = [&](const char* name, const char* design, bool white) {
        auto* l = new QLabel(QString::fromLatin1(design), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(field);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(80);
        l->setStyleSheet(white ? QStringLiteral("background: white; color: black; border: 1px "
                                                "solid #808080;")
                               : QStringLiteral("background: palette(base); color: black; "
                                                "border: 1px solid #808080;"));
        return l;
    };
    lblBuy_ = price("lblBuy", "BuyPrice", false);
    lblSell_ = price("lblSell", "SellPrice", true);
    lblLTP_ = price("lblLTP", "LTP", false);
    g->addWidget(lblBuy_, 1, 3);
    g->addWidget(lblSell_, 1, 4);
    // Spans columns 5 and 6, so the label reaches under the close mark in the row above.
    g->addWidget(lblLTP_, 1, 5, 1, 2);
    // No other column has a stretch, so spare width goes to the symbol box.
    g->setColumnStretch(2, 2);
    // Left out of the layout on purpose: placeList() positions it by the symbol box and over what
    // lies there.
    list_ = new widgets::LookAheadList(this);
    list_->setObjectName(QStringLiteral("lstDisp"));
    list_->setColumns(1);
    // One entry high, the column cut to the heading: a bar across would take the entry's room.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->hide();

    // The products offered depend on the exchange, so choosing an exchange refills the product
    // box.
    cmbExchange_->onClick([this] { mdlGenericCodes::AddProduct(*cmbProduct_, *cmbExchange_); });
    // Makes a key handler that knows which control comes next. Enter (13) moves the focus on and
    // Escape (27) hides the window; the key is set to 0 to mark it as used. The pointer is copied
    // into the handler, so the next control must already be created when this is called.
    const auto comboKeys = [this](QWidget* next) {
        return [this, next](int16_t& key) {
            if (key == 13) {
                key = 0;
                next->setFocus();
            } else if (key == 27) {
                key = 0;
                Hide();
            }
        };
    };
    onKeyPress(cmbExchange_, comboKeys(cmbProduct_));
    onKeyPress(cmbProduct_, comboKeys(edtSymbol_));
    // textChanged also fires for setText() from code, so an entry taken from the list or a symbol
    // copied from the watch runs through symbolChanged() too. That is why those paths hide the
    // list after setting the text.
    connect(edtSymbol_, &QLineEdit::textChanged, this, [this] { symbolChanged(); });
    // textEdited fires for the user's own edits and not for setText(), so the upper-casing below
    // does not call itself again.
    connect(edtSymbol_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            // setText() puts the caret at the end. Restoring it lets the user go on typing in the
            // middle of a symbol.
            const int caret = edtSymbol_->cursorPosition();
            edtSymbol_->setText(text.toUpper());
            edtSymbol_->setCursorPosition(caret);
        }
    });
    // Enter takes the highlighted entry if the list is open, otherwise the typed text stands as it
    // is. Either way the symbol counts as chosen and is asked for, and the text is selected so
    // that the next typing replaces it.
    onKeyPress(edtSymbol_, [this](int16_t& key) {
        if (key == 13) {
            key = 0;
            // A selected item of 0 or less means nothing is highlighted, and the typed text is
            // kept.
            if (!list_->isHidden() && list_->SelectedItem() > 0) {
                edtSymbol_->setText(list_->ItemText(list_->SelectedItem()).trimmed());
            }
            list_->hide();
            // Has to come before confirm(), which does nothing while the flag is false.
            symbolChosen_ = true;
            confirm();
            edtSymbol_->selectAll();
        } else if (key == 27) {
            key = 0;
            Hide();
        }
    });
    // Down (40) moves from the box into the open list. The choice is withdrawn first, because
    // walking through the entries has not settled on one yet.
    onKeyDown(edtSymbol_, [this](int16_t& key, int16_t) {
        if (key == 40) {
            symbolChosen_ = false;
            if (!list_->isHidden()) {
                list_->setFocus();
            }
            key = 0;
        }
    });
    onGotFocus(edtSymbol_, [this] { edtSymbol_GotFocus(); });
    onLostFocus(edtSymbol_, [this] { edtSymbol_LostFocus(); });
    // A single click marks the symbol as chosen but leaves the list open and asks for nothing. A
    // double click or Enter also takes the entry into the box and requests its quote.
    list_->events.Click = [this] { symbolChosen_ = true; };
    list_->events.DblClick = [this] {
        takeListEntry();
        confirm();
    };
    list_->events.KeyPress = [this](int16_t& key) {
        if (key == 13) {
            takeListEntry();
            confirm();
            edtSymbol_->selectAll();
        }
    };
}

// Runs once the controls exist: fills the exchange box, then sizes and places the window.
void frmQuickWatch::Load() {
    PopulateEnums();
    // The design screen's 9045 x 840 twips, scaled with the controls and their text; the
    // window keeps its place.
    resize(600, 56);
    forms::ScaleFormToScreen(*this);
    // Read after the scaling and kept, so that placeList() can size the list by the same ratio
    // later.
    scaleY_ = forms::ScaleRatioY();
    Move(1500, 400);
}

// Refills the exchange box and selects its first entry. Activate() calls it again when the log-on
// has changed since.
void frmQuickWatch::PopulateEnums() {
    mdlGenericCodes::AddExch(*cmbExchange_);
    if (cmbExchange_->count() > 0) {
        cmbExchange_->setListIndex(0);
    }
    // Recorded even when no exchange came back, so an empty box is not refilled at each activation
    // under the same log-on.
    exchangesSerial_ = session::Session().LogonSerial;
}

// Lets the shared helper prepare the box for the product, then searches again if that left just
// the product and its dash. With product FUTIDX the text is then "FUTIDX-", seven characters, so
// symbolChanged() rolls the list to it.
void frmQuickWatch::edtSymbol_GotFocus() {
    err::Guard(QStringLiteral("frmQuickWatch.edtSymbol_GotFocus"), [&] {
        const QString product = cmbProduct_->Text();
        // Must be read before SymbolFocus(), which gets the box and may change its text. A box
        // that already began with the product is not searched a second time.
        const bool prefixed = edtSymbol_->text().left(6) == product;
        instruments::SymbolFocus(*edtSymbol_, product);
        if (!prefixed && edtSymbol_->text() == product + QLatin1Char('-')) {
            // The product and its dash: the list is searched once more for the first contract.
            symbolChanged();
            edtSymbol_->end(false);
        }
    });
}

// Closes the list when the focus goes elsewhere, but keeps it open when the focus moves into the
// list, since the user is then picking from it.
void frmQuickWatch::edtSymbol_LostFocus() {
    err::Guard(QStringLiteral("frmQuickWatch.edtSymbol_LostFocus"), [&] {
        // A list the keyboard does not go into would stay open over the next control.
        const QWidget* next = QApplication::focusWidget();
        if (next != list_ && !list_->isAncestorOf(next)) {
            list_->hide();
        }
        const QString text = edtSymbol_->text().trimmed();
        // An empty box or the bare product name is no instrument, so an earlier choice is
        // withdrawn. With the list still open the choice is pending and the flag is left alone.
        if (list_->isHidden() && (text.isEmpty() || text == cmbProduct_->Text().trimmed())) {
            symbolChosen_ = false;
        }
    });
}

// Moves the highlighted entry into the box and marks it chosen. It asks for nothing; the callers
// follow it with confirm().
void frmQuickWatch::takeListEntry() {
    if (!list_->isHidden() && list_->SelectedItem() > 0) {
        edtSymbol_->setText(list_->ItemText(list_->SelectedItem()).trimmed());
    }
    // Comes after setText(), whose change event runs symbolChanged() and may have worked on the
    // list again.
    list_->hide();
    symbolChosen_ = true;
}

// Old prices are cleared before the request, so they do not stand beside a new symbol while its
// quote is on the way. If RequestQuote() then rejects the symbol, the labels stay blank.
void frmQuickWatch::confirm() {
    if (!edtSymbol_->text().isEmpty() && symbolChosen_) {
        ClearPrices();
        RequestQuote();
    }
}

// The first character loads the list for the exchange and product; further characters roll within
// what it already holds. Typing "N" loads, and going on to "NI" rolls.
void frmQuickWatch::symbolChanged() {
    err::Guard(QStringLiteral("frmQuickWatch.edtSymbol_Change"), [&] {
        const QString text = edtSymbol_->text();
        const int n = static_cast<int>(text.trimmed().size());
        if (n == 1) {
            const QString key = ListName(cmbExchange_->Text(), cmbProduct_->Text());
            // Shown before it is filled. If no list name was found and the list is empty,
            // placeList() hides it again.
            list_->show();
            if (!key.isEmpty()) {
                mdlGenericCodes::AddToSymbol(key, *edtSymbol_, *list_, *cmbProduct_,
                                             static_cast<int16_t>(n));
            }
        } else if (n > 1) {
            mdlGenericCodes::RollInTheList(text, *list_);
        }
        placeList();
        // Tested after placeList(), so that an emptied box ends with the list closed whatever the
        // placing did.
        if (text.isEmpty()) {
            list_->hide();
        }
    });
}

// Sizes and places the list for its present count, and closes it when it has no entries. At a
// ratio of 1.5, five entries give 20 * 1.5 = 30 pixels; at a ratio of 2, two entries give 23 * 2 =
// 46. One row's height is the lower limit in both cases.
void frmQuickWatch::placeList() {
    const int count = list_->ListCount();
    if (count == 0) {
        list_->hide();
        return;
    }
    // 300 twips for three entries or more, 350 for one or two, and never less than an entry's
    // row. The window is one row high: the list opens by the box where the window holds it
    // whole, else over the workspace, never cut off by the window's foot.
    const int height = std::max(static_cast<int>(std::nearbyint((count >= 3 ? 20 : 23) * scaleY_)),
                                widgets::ListHeight(*list_, 1, 1));
    const int width = edtSymbol_->width();
    // The narrower of the box and the heading is used, so the column does not run past the list's
    // edge.
    list_->setColumnWidth(0, std::min(width, symbolHeading_->width()));
    widgets::PlaceByBox(*list_, *edtSymbol_, width, height);
    list_->raise();
}

// HandsOverSide() compares the box with the literal "SYMBOL" to tell that nothing is chosen.
// Change the two together.
void frmQuickWatch::ShowPlaceholders() {
    edtSymbol_->setText(QStringLiteral("SYMBOL"));
    lblBuy_->setText(QStringLiteral("BUYPRICE"));
    lblSell_->setText(QStringLiteral("SELLPRICE"));
    lblLTP_->setText(QStringLiteral("LTP"));
}

void frmQuickWatch::ClearPrices() {
    lblBuy_->clear();
    lblSell_->clear();
    lblLTP_->clear();
}

// Four things stop the hand-over: no choice made, an empty box, the bare product name, and the
// placeholder. The side does not matter, so the argument is unused.
bool frmQuickWatch::HandsOverSide(bool /*buy*/) const {
    const QString symbol = edtSymbol_->text().trimmed();
    return symbolChosen_ && !symbol.isEmpty() && symbol != cmbProduct_->Text().trimmed() &&
           symbol != QLatin1String("SYMBOL");
}

// Fills the shared order context from this window and then applies it to the ticket. A buy takes
// the price of the sell label and a sell that of the buy label.
void frmQuickWatch::HandOverOrder(bool buy, int16_t /*index*/) {
    err::Guard(QStringLiteral("frmQuickWatch.HandOverOrder"), [&] {
        const QString symbol = edtSymbol_->text().trimmed();
        QString priceText = (buy ? lblSell_ : lblBuy_)->text().trimmed();
        bool ok = false;
        double price = priceText.size() < 2 ? 0 : priceText.remove(u',').toDouble(&ok);
        if (!ok) {
            price = 0;  // "ATO", "MKT" or no price yet
        }
        mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        c.Side = buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
        c.Mode = QStringLiteral("MKTW");
        c.Symbol = symbol;
        // Only an equity's display symbol carries its series, in brackets at the end; a
        // contract name's last letters are no series.
        c.Series = symbol.endsWith(u')') ? mdlMain::GetSeriesFromSymbol(symbol) : QString();
        // The context is shared by the program's order entry, so a board left by an earlier order
        // is cleared.
        c.Board.clear();
        // Going through text rounds the price to the symbol's decimals: with two places 123.456
        // becomes 123.46.
        c.Price = QString::number(price, 'f', mdlGenericCodes::GetDecimalPlaces(symbol)).toDouble();
        c.Exchange = cmbExchange_->Text().trimmed();
        // There may be no ticket to fill; the context then stays set and nothing more is done.
        if (mdlMain::OrderTicket* ticket = modules::Entry().Ticket(false)) {
            mdlMain::ApplyOrderEntryDefaults(*ticket);
        }
    });
}

QString frmQuickWatch::BuyText() const {
    return lblBuy_->text();
}
QString frmQuickWatch::SellText() const {
    return lblSell_->text();
}
QString frmQuickWatch::LtpText() const {
    return lblLTP_->text();
}

// Takes the texts as they are, without the conversion PriceText() makes for feed values.
void frmQuickWatch::ShowQuote(const QString& buy, const QString& sell, const QString& ltp) {
    lblBuy_->setText(buy);
    lblSell_->setText(sell);
    lblLTP_->setText(ltp);
}

// Refreshes the markets and the colour, then copies the focused row of the current market watch
// into the controls. Without a watch or without a symbol in it the placeholders appear; a watch
// that exists but is hidden leaves the controls as they were.
void frmQuickWatch::Activate() {
    err::Guard(QStringLiteral("frmQuickWatch.Form_Activate"), [&] {
        // The window stays loaded through a log-off: the markets offered, and named in the
        // caption, are the user's of now.
        if (exchangesSerial_ != session::Session().LogonSerial) {
            PopulateEnums();
        }
        const int edition = session::Session().Edition;
        QPalette p = palette();
        // The other editions get the default colour set explicitly, so a colour from an earlier
        // log-on does not remain.
        p.setColor(QPalette::Window, edition == Edition::Mbrtl
                                         ? QColor(219, 219, 255)
                                         : QPalette().color(QPalette::Button));
        setPalette(p);
        setAutoFillBackground(true);
        // A negative number means that no watch is current, and no window is looked up for it.
        const int16_t current = frmMW::CurrentWatch();
        frmMW* watch = current >= 0 ? frmMW::Window(current) : nullptr;
        if (watch == nullptr) {
            ShowPlaceholders();
        } else if (watch->isVisible()) {
            controls::IQuoteGrid& g = watch->grdMW();
            const QString symbol = g.GetFieldbyName(QStringLiteral("Symbol"));
            if (symbol.isEmpty()) {
                ShowPlaceholders();
            } else {
                // Ulvan adds the group in brackets, as in "ABC (A)", which is the form
                // RequestQuote() expects for an equity.
                if (edition == Edition::Mbrtl) {
                    edtSymbol_->setText(symbol);
                } else if (edition == Edition::Ulvan) {
                    edtSymbol_->setText(symbol + QStringLiteral(" (") +
                                        g.GetFieldbyName(QStringLiteral("ScripGroup")) +
                                        QLatin1Char(')'));
                }
                edtSymbol_->setText(depth::UnescapeAmpersands(edtSymbol_->text()));
                // The setText() calls above went through symbolChanged(), which may have left the
                // list open.
                list_->hide();
                // A blank cell reads "0", as PriceText() shows a side without a price.
                const auto shown = [](const QString& t) {
                    return t.isEmpty() ? QStringLiteral("0") : t;
                };
                lblBuy_->setText(shown(g.GetFieldbyName(QStringLiteral("BuyPrice"))));
                lblSell_->setText(shown(g.GetFieldbyName(QStringLiteral("SellPrice"))));
                lblLTP_->setText(shown(g.GetFieldbyName(QStringLiteral("LTP"))));
                setCaption(kCaptionHead + cmbExchange_->Text() + QLatin1Char('/') +
                           cmbProduct_->Text() + QStringLiteral("] - ") + edtSymbol_->text());
            }
        }
        SetActive(true);
        // Each activation goes back to the first exchange offered. The test covers a user who has
        // none.
        if (cmbExchange_->count() > 0) {
            cmbExchange_->setListIndex(0);
        }
    });
}

// Checks the text, resolves it to a unique id, drops the former request and asks for the new one.
// The checks return before the former request is dropped, so a rejected symbol leaves that request
// and the caption in place.
void frmQuickWatch::RequestQuote() {
    err::Guard(QStringLiteral("frmQuickWatch.RequestQuote"), [&] {
        const QString text = edtSymbol_->text().trimmed();
        if (text.isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter a valid Symbol"), prompt::vbOKOnly);
            return;
        }
        const QString exchange = cmbExchange_->Text().trimmed();
        const QString product = cmbProduct_->Text().trimmed();
        const auto& names = refdata::MarketDisplayNames();
        QString symbol = text;
        QString series;
        // Equities need a series in brackets except on the first Rix market. The non-empty test
        // keeps a blank exchange from matching a blank market name.
        if (product == QLatin1String("EQUITY") &&
            !(exchange == names.RixFirst && !exchange.isEmpty())) {
            if (!mdlMain::HasSeriesSuffix(text)) {
                prompt::MsgBox(session::IsEdition(Edition::Ulvan)
                                   ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed "
                                                    "within ( )")
                                   : QStringLiteral("Enter Symbol with valid Series enclosed "
                                                    "within ( )"),
                               prompt::vbInformation, QStringLiteral("Symbol field Validation"));
                return;
            }
            if (!mdlMain::IsValidSeriesSuffix(text)) {
                prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
                edtSymbol_->setFocus();
                return;
            }
            // The lookup takes name and series apart, so the bracketed part is split off.
            // Derivatives skip this and pass an empty series.
            symbol = mdlMain::StripSeriesSuffix(text);
            series = mdlMain::GetSeriesFromSymbol(text);
        }
        // The lookup is given two kinds: "ES" for equities and "FX" for any other product.
        const QString code =
            product == QLatin1String("EQUITY") ? QStringLiteral("ES") : QStringLiteral("FX");
        const QString unique = mdlLineReader::GetUniqueIDByExchange(
            symbol.trimmed(), mdlGenericCodes::GetExchangeCodeByDisplayName(exchange), code,
            series);
        // An id shorter than two characters counts as not found.
        if (unique.trimmed().size() < 2) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol. Try again."), prompt::vbCritical,
                           QStringLiteral("Enter valid symbol"));
            return;
        }
        // Done before the caption changes, so the call is passed the caption of the instrument
        // being left.
        depth::RemoveFilterLogged(hWnd(), Caption());
        setCaption(kCaptionHead + cmbExchange_->Text() + QLatin1Char('/') + cmbProduct_->Text() +
                   QStringLiteral("] - ") + edtSymbol_->text());
        // The window's handle goes with the request, and CallResponse() later compares incoming
        // ids with the same handle.
        depth::AskDepth(hWnd(), "STKQT", unique, 0);
    });
}

void frmQuickWatch::CallResponse(intptr_t id) {
    // Tested before Get(), so that a late notification does not bring a window into being.
    if (!forms::FormRegistry::Exists<frmQuickWatch>()) {
        return;
    }
    frmQuickWatch& w = forms::FormRegistry::Get<frmQuickWatch>();
    if (id != w.hWnd()) {
        return;
    }
    // Posts are coalesced: the window drains its queue and shows the newest record.
    int32_t buy = 0, sell = 0, ltp = 0;
    // The callback overwrites the three values, so those of the last record it was given remain.
    // Index 0 is the first level of the depth. If nothing was queued, the labels keep what they
    // show.
    if (!depth::DrainQueue(w.hWnd(), [&](const rec::DepthUpdateRec& r) {
            buy = r.st_BuyPrice[0];
            sell = r.st_SellPrice[0];
            ltp = r.st_LTP;
        })) {
        return;
    }
    w.lblBuy_->setText(PriceText(buy));
    w.lblSell_->setText(PriceText(sell));
    w.lblLTP_->setText(PriceText(ltp));
}

// Goes through the normal unload, so QueryUnload() clears the open flag and Unload() turns the
// closing into a hide.
void frmQuickWatch::Label7_Click() {
    unloadForm(forms::UnloadMode::ControlMenu);
}

void frmQuickWatch::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        Hide();
    }
}

// Clears the flag although Unload() may cancel right after: to the session a hidden window counts
// as closed.
void frmQuickWatch::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    SetActive(false);
}

// Cancelling keeps the window and its contents for the next showing. While the program closes or
// the registry quits, the unload must go through, or this window would hold up the end.
void frmQuickWatch::Unload(bool& cancel) {
    if (!mdlMainGenericCode::State().Closing && !forms::FormRegistry::Quitting()) {
        cancel = true;
        Hide();
    }
}
