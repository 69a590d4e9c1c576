// The tabbed depth window's symbol strip: its boxes, the look-ahead list and the instrument.
#include "depth/StkQtSymbolStrip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "depth/StkQtLayout.h"
#include "depth/frmQuickWatch.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainRoutines.h"
#include "widgets/LookAheadList.h"

namespace depth {

namespace {

// At 96 pixels an inch a pixel is 15 twips, so 700 / 15 = 46.7 rounds to 47; placeList() passes it
// through scaledY() before use.
constexpr int kListPx = 47;  // the look-ahead list, 700 twips on the design screen

// Everything but "EQUITY" gives "FX", an empty product box included.
QString InstrumentCode(const QString& product) {
    return product.trimmed() == QLatin1String("EQUITY") ? QStringLiteral("ES")
                                                        : QStringLiteral("FX");
}

// The unique symbol of the strip's instrument, looked up in the market the exchange box names:
// the strip lists every enabled market, so each of them is accepted (the Rix market by its
// board as well).
QString StripUniqueSymbol(const QString& symbol, const QString& exchangeText,
                          const QString& product, const QString& series, const QString& board) {
    // The box's text goes through ListedDisplayName() first, as in resolve() and
    // boardOfBareSymbol(), so that the three agree on the market even where the box shows its name
    // in capitals.
    const QString code =
        mdlGenericCodes::GetExchangeCodeByDisplayName(refdata::ListedDisplayName(exchangeText));
    if (code == QLatin1String("Rix")) {
        // The first Rix market's equities are named by their bare symbol: no series to match.
        if (series.trimmed().isEmpty()) {
            return mdlLineReader::GetUniqueIDByExchange(symbol.trimmed(), code,
                                                        InstrumentCode(product), {});
        }
        // The series goes in as it was given here, while the other markets below get it trimmed
        // and in capitals. This is also the one lookup that uses the board.
        return mdlLineReader::GetRixUniqueSymbol(symbol.trimmed(), code, InstrumentCode(product),
                                                 series, board);
    }
    // An exchange text without a code ends in an empty unique symbol, with no lookup made.
    if (code.isEmpty()) {
        return {};
    }
    return mdlLineReader::GetInstrumentUniqueID(symbol.trimmed(), code, InstrumentCode(product),
                                                series.trimmed().toUpper(), {});
}

}  // namespace

// Only references are kept, so the window and its layout must outlive the strip.
StkQtSymbolStrip::StkQtSymbolStrip(forms::FormBase& window, StkQtLayout& layout)
    : window_(window), layout_(layout) {}

// Must run before gotFocus(), keyDown() or keyPress() is called: they call touched_ and go_
// without a check, and an empty std::function throws. The handlers capture `this`, so the strip
// must live as long as the controls can still raise events.
void StkQtSymbolStrip::wire(std::function<void()> touched, std::function<void()> go) {
    touched_ = std::move(touched);
    go_ = std::move(go);
    QWidget* const self = window_.widget();
    // The list serves the symbol box: it closes when the keyboard leaves the box for another
    // control (Go, the grid), as no look-ahead list stays open over the window.
    layout_.list().setBox(&layout_.symbol());
    // setText() does not emit textEdited, so turning the text to capitals does not re-enter this
    // handler. It does move the caret to the end, hence the saved position: "b" typed between the
    // letters of "AC" gives "AbC" with the caret at 2, and "ABC" keeps it there instead of at 3.
    QObject::connect(&layout_.symbol(), &QLineEdit::textEdited, self, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int caret = layout_.symbol().cursorPosition();
            layout_.symbol().setText(text.toUpper());
            layout_.symbol().setCursorPosition(caret);
        }
    });
    // textChanged also fires for text set by code, so a list pick, a cleared box or a tab switch
    // runs change() as typing does. Callers that do not want the list hide it after setting the
    // text.
    QObject::connect(&layout_.symbol(), &QLineEdit::textChanged, self, [this] { change(); });
    window_.onGotFocus(&layout_.symbol(), [this] { gotFocus(); });
    window_.onKeyDown(&layout_.symbol(), [this](int16_t& key, int16_t) { keyDown(key); });
    window_.onKeyPress(&layout_.symbol(), [this](int16_t& key) { keyPress(key); });
    layout_.exchange().onClick([this] {
        err::Guard(QStringLiteral("frmStkQt.cmbexcode_Click"),
                   [&] { mdlGenericCodes::AddProduct(layout_.product(), layout_.exchange()); });
    });
    // The old symbol belongs to the former product. Clearing it runs change(), which hides the
    // list on an empty text.
    layout_.product().onClick([this] { layout_.symbol().clear(); });
    window_.onKeyPress(&layout_.exchange(), [this](int16_t& key) {
        if (key == 13) {
            layout_.product().setFocus();
        }
    });
    window_.onKeyPress(&layout_.product(), [this](int16_t& key) {
        if (key == 13) {
            layout_.symbol().setFocus();
        }
    });
    for (QWidget* combo :
         {static_cast<QWidget*>(&layout_.exchange()), static_cast<QWidget*>(&layout_.product())}) {
        // Moving to either combo with the list open takes the highlighted symbol, but leaves the
        // board's text as it was, unlike takeListEntry(true).
        window_.onGotFocus(combo, [this] {
            if (layout_.list().isVisible()) {
                if (layout_.list().SelectedItem() > 0) {
                    setSymbolText(layout_.list().ItemText(layout_.list().SelectedItem()).trimmed());
                }
                layout_.list().hide();
            }
        });
    }
    // A double-click only fills the box and moves to the depth button; Enter in the list, below,
    // also asks for the depth through go_().
    layout_.list().events.DblClick = [this] {
        err::Guard(QStringLiteral("frmStkQt.lstDisp_DblClick"), [&] {
            takeListEntry(true);
            layout_.depthButton().setFocus();
        });
    };
    layout_.list().events.KeyPress = [this](int16_t& key) {
        err::Guard(QStringLiteral("frmStkQt.lstDisp_KeyPress"), [&] {
            if (key != 13) {
                return;
            }
            key = 0;
            takeListEntry(true);
            if (layout_.depthButton().isEnabled()) {
                layout_.depthButton().setFocus();
            }
            go_();
        });
    };
    layout_.list().events.LostFocus = [this] {
        err::Guard(QStringLiteral("frmStkQt.lstDisp_LostFocus"), [&] {
            // Enter and double-click hide the list before the focus moves on, so their pick is not
            // taken a second time here. Leaving an open list in another way counts as picking its
            // highlighted entry.
            if (layout_.list().isHidden()) {
                return;
            }
            takeListEntry(true);
            if (layout_.depthButton().isEnabled()) {
                layout_.depthButton().setFocus();
            }
        });
    };
}

void StkQtSymbolStrip::populateExchanges() {
    err::Guard(QStringLiteral("frmStkQt.PopulateEnums"), [&] {
        mdlGenericCodes::AddExch(layout_.exchange());
        if (layout_.exchange().ListCount() > 0) {
            layout_.exchange().setListIndex(0);  // its Click fills the products
        }
    });
}

void StkQtSymbolStrip::setSymbolText(const QString& text) {
    layout_.symbol().setText(text);
}

// An item of 0 or less means nothing is highlighted: the box and the board keep their text and the
// list just closes.
void StkQtSymbolStrip::takeListEntry(bool board) {
    const int item = layout_.list().SelectedItem();
    if (item > 0) {
        // The board is read before the symbol is set, because setting the symbol runs change(),
        // which works on this same list.
        if (board) {
            layout_.board().setText(layout_.list().SubItemText(item));
        }
        setSymbolText(layout_.list().ItemText(item).trimmed());
    }
    // Hiding comes last: change() shows the list again when the text set is a single character.
    layout_.list().hide();
}

void StkQtSymbolStrip::placeList() {
    if (layout_.list().ListCount() == 0) {
        layout_.list().hide();
        return;
    }
    // Under the box, as wide as it, 700 twips high; above it when the window ends first (the
    // strip runs along the bottom of the window).
    const int listPx = layout_.scaledY(kListPx);
    // The box is mapped to window coordinates, the ones the height test and the list's geometry
    // below use.
    const QRect box(layout_.symbol().mapTo(window_.widget(), QPoint(0, 0)),
                    layout_.symbol().size());
    // With a 47 pixel list and a box at top 500, 22 high, bottom() is 521 and the list would end
    // at 521 - 3 + 47 = 565. A window 600 high takes it below, at 518; one 540 high puts it above,
    // at 500 - 47 = 453.
    const int top = box.bottom() - 3 + listPx <= window_.widget()->height() ? box.bottom() - 3
                                                                            : box.top() - listPx;
    layout_.list().setGeometry(box.left(), top, box.width(), listPx);
    layout_.list().setColumnWidth(
        0, box.width() - 22);  // no horizontal scroll bar beside the vertical
    layout_.list().raise();
}

void StkQtSymbolStrip::change() {
    err::Guard(QStringLiteral("frmStkQt.txtSymbol_Change"), [&] {
        const QString text = layout_.symbol().text();
        // Spaces do not count: a text of blanks gives 0 and neither builds nor moves the list. "F"
        // gives 1 and builds it, "FU" gives 2 and moves in it.
        const int n = static_cast<int>(text.trimmed().size());
        QString key;
        if (n == 1) {
            // The first character builds the candidates; the later ones move in them.
            key = frmQuickWatch::ListName(
                refdata::ListedDisplayName(layout_.exchange().Text().trimmed()),
                layout_.product().Text().trimmed());
            layout_.list().show();
        } else if (n > 1) {
            mdlGenericCodes::RollInTheList(text, layout_.list());
        }
        if (!key.isEmpty()) {
            mdlGenericCodes::AddToSymbol(key, layout_.symbol(), layout_.list(), layout_.product(),
                                         static_cast<int16_t>(n));
        }
        // Placed only after the entries are in, since placeList() hides a list that has none, even
        // one just shown above.
        placeList();
        if (text.isEmpty()) {
            layout_.list().hide();
        }
    });
}

void StkQtSymbolStrip::gotFocus() {
    touched_();
    const QString product = layout_.product().Text().trimmed();
    // A box that already starts with the product's first six characters keeps its text, and only
    // the caret moves to the end. The test for an empty product matters because an empty box would
    // otherwise match it.
    if (layout_.symbol().text().left(6) == product.left(6) && !product.isEmpty()) {
        layout_.symbol().end(false);
        return;
    }
    if (product.startsWith(QLatin1String("FUT")) || product.startsWith(QLatin1String("OPT"))) {
        // The product's first letter lists its contracts; the product and a dash then
        // highlight the first of them.
        setSymbolText(product.left(1));
        // Two steps are needed because change() builds the list only for a one-character text. For
        // "FUTCUR" the box goes "F", which builds, then "FUTCUR-", which moves in what was built.
        setSymbolText(product + QLatin1Char('-'));
        layout_.symbol().end(false);
    } else {
        layout_.symbol().selectAll();
    }
}

void StkQtSymbolStrip::keyDown(int16_t& key) {
    err::Guard(QStringLiteral("frmStkQt. "), [&] {
        touched_();
        // The key is zeroed even when the list is closed, so it does nothing further in the box.
        if (key == 40) {
            if (layout_.list().isVisible()) {
                layout_.list().setFocus();
            }
            key = 0;
        }
    });
}

void StkQtSymbolStrip::keyPress(int16_t& key) {
    err::Guard(QStringLiteral("frmStkQt.txtSymbol_KeyPress"), [&] {
        if (key == 13) {
            key = 0;
            // The highlighted entry must be in the box before go_() asks for the depth of what the
            // box holds.
            if (layout_.list().isVisible()) {
                takeListEntry(true);
            }
            if (layout_.depthButton().isEnabled()) {
                layout_.depthButton().setFocus();
            }
            layout_.list().hide();
            go_();
            return;
        }
        const QString product = layout_.product().Text().trimmed();
        // The protection below holds only while the box is exactly the product: "FUTCUR" is
        // guarded, "FUTCUR-" is edited freely.
        if (product.isEmpty() || layout_.symbol().text().trimmed() != product) {
            return;
        }
        // The box holds the bare product: it is not edited away.
        if (key == 8 || key == 32) {
            key = 0;
        } else if (key == 46) {
            setSymbolText(product);
            key = 0;
        } else if (layout_.symbol().selectedText().size() > 1) {
            key = 0;
        } else {
            return;
        }
        layout_.symbol().end(false);
    });
}

// On false, `symbol` and `series` are left as the caller passed them.
bool StkQtSymbolStrip::resolve(QString& symbol, QString& series) const {
    const QString text = layout_.symbol().text().trimmed();
    if (text.isEmpty()) {
        prompt::MsgBox(QStringLiteral("Enter a valid Symbol"), prompt::vbOKOnly);
        return false;
    }
    // The box shows the market in capitals ("RIX") where its name is "Rix".
    const QString exchange = refdata::ListedDisplayName(layout_.exchange().Text().trimmed());
    // The test for an empty name keeps an exchange box without text from matching a first Rix
    // market that has no name set.
    const bool rixEquity =
        exchange == refdata::MarketDisplayNames().RixFirst && !exchange.isEmpty();
    // The first Rix market takes the bare symbol too; with its group it is read as elsewhere.
    if (layout_.product().Text().trimmed() == QLatin1String("EQUITY") &&
        (!rixEquity || mdlMain::HasSeriesSuffix(text))) {
        if (!mdlMain::HasSeriesSuffix(text)) {
            prompt::MsgBox(QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                           prompt::vbInformation, QStringLiteral("Symbol field Validation"));
            return false;
        }
        if (!mdlMain::IsValidSeriesSuffix(text)) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
            layout_.symbol().setFocus();
            return false;
        }
        symbol = mdlMain::StripSeriesSuffix(text);
        series = mdlMain::GetSeriesFromSymbol(text);
        return true;
    }
    // Contracts and bare first Rix symbols come out with an empty series, which
    // StripUniqueSymbol() and boardOfBareSymbol() take as the sign to look up by symbol alone.
    symbol = text;
    series.clear();
    return true;
}

// The exchange and product are read from the boxes at the time of the call, so `symbol` and
// `series` should come from a resolve() made on the same boxes.
QString StkQtSymbolStrip::uniqueSymbol(const QString& symbol, const QString& series,
                                       const QString& board) const {
    return StripUniqueSymbol(symbol, layout_.exchange().Text(), layout_.product().Text(), series,
                             board);
}

QString StkQtSymbolStrip::boardOfBareSymbol(const QString& unique, const QString& series) const {
    const QString code = mdlGenericCodes::GetExchangeCodeByDisplayName(
        refdata::ListedDisplayName(layout_.exchange().Text()));
    // A given series means that the instrument was looked up with its board, so there is none to
    // find.
    if (code != QLatin1String("Rix") || !series.trimmed().isEmpty()) {
        return {};
    }
    return mdlGenericCodes::GetRixBoardByUniqueID(unique).trimmed();
}

}  // namespace depth
