/*
 * Builds the order entry strip of the bulk order window, reacts to its keys and choices, and turns
 * a checked entry into a row of the window's grid table. The constructor makes the widgets, wire()
 * attaches the handlers and populate() loads the choice lists. A choice runs downhill: exchange
 * refills product, product refills segment and clears the symbol, price type refills fill type,
 * and fill type opens or shuts the date. submit() runs check(), marks the row by lotAndTick() and
 * posts it as a new row or over the one that modifyRow() loaded. The modifying_ flag ties these
 * together: while it is set the choice rules stand still and most fields are locked, until
 * leaveModify() clears it.
 */
#include "entry/BulkOrderPanel.h"

#include <QDate>
#include <QGridLayout>
#include <QRandomGenerator>

#include "core/err/Guard.h"
#include "core/forms/Geometry.h"
#include "core/forms/KeyState.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/BulkOrderFile.h"
#include "entry/EntryRules.h"
#include "entry/frmBulkOrder.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/modules/modCommon.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

using session::Edition;

namespace {

const QString kEquity = QStringLiteral("EQUITY");

// Makes the place name handed to err::Guard; "GetLot" becomes "frmBulkOrder.GetLot".
QString Location(const char* procedure) {
    return QStringLiteral("frmBulkOrder.") + QLatin1String(procedure);
}

// The single edition test of the panel. It settles the default segment and whether that box can be
// unlocked, whether GTD opens the date box, and the wording of the missing series message.
bool Edition4() {
    return session::IsEdition(Edition::Ulvan);
}

// Compares the text exactly, with no trimming or change of case, so callers pass the exchange
// box's text as it stands.
bool RixOrVey(const QString& exchange) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    return exchange == n.RixFirst || exchange == n.RixSecond;
}

bool IsCurrency(const QString& product) {
    return product == QLatin1String("FUTCUR") || product == QLatin1String("FUTIRD") ||
           product == QLatin1String("OPTCUR");
}

// Replaces the whole list; selected counts from 0. Qt sends activated for a user's pick and not
// for setCurrentIndex, so a caller that refills a box must itself run the rule that depends on it.
void Fill(forms::VbComboBox& box, std::initializer_list<const char*> items, int selected) {
    box.Clear();
    for (const char* i : items) {
        box.AddItem(QLatin1String(i));
    }
    box.setCurrentIndex(selected);
}

}  // namespace

namespace entry {

// Each widget gets Picture1 or form_ as its parent, and Qt deletes children with their parent, so
// nothing here is deleted by hand.
BulkOrderPanel::BulkOrderPanel(Window& window) : w_(window), form_(window.form()) {
    Picture1 = new QWidget(&form_);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* grid = new QGridLayout(Picture1);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    // Shared by reference with place, which moves it on by one for each field, so the order of the
    // calls below is the order on screen.
    int column = 0;
    const auto caption = [&](const char* name, const char* text) {
        auto* l = new QLabel(QLatin1String(text), Picture1);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // A band takes two grid rows, caption above field: row 0 uses grid rows 0 and 1, row 1 uses
    // grid rows 2 and 3.
    const auto place = [&](QWidget* field, QLabel* label, int width, int row = 0) {
        field->setMinimumWidth(width);
        grid->addWidget(label, row * 2, column);
        grid->addWidget(field, row * 2 + 1, column);
        ++column;
    };
    const auto combo = [&](const char* name) {
        auto* c = new forms::VbComboBox(Picture1);
        c->setObjectName(QLatin1String(name));
        // A row brought back may hold a value its current list lacks.
        c->setEditable(true);
        return c;
    };
    const auto edit = [&](const char* name) {
        auto* e = new QLineEdit(Picture1);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    cmbexcode = combo("cmbexcode");
    place(cmbexcode, caption("lblexcode", "Exch"), 95);
    cmbProduct = combo("cmbProduct");
    place(cmbProduct, caption("lblProduct", "Product"), 75);
    edtSymbol = edit("edtSymbol");
    place(edtSymbol, caption("lblSymbol", "Symbol"), 150);
    cmbsettype = combo("cmbsettype");
    place(cmbsettype, caption("lblsettype", "Segment"), 85);
    Combo1 = combo("Combo1");
    place(Combo1, caption("lblSide", "B/S"), 60);
    cmbmtype = combo("cmbmtype");
    place(cmbmtype, caption("lblmtype", "Price Type"), 75);
    chkShortSell = new QCheckBox(QStringLiteral("S&hortSell"), Picture1);
    chkShortSell->setObjectName(QStringLiteral("chkShortSell"));
    // The check box has no caption, so it goes straight into grid row 1, the field row of the
    // first band.
    grid->addWidget(chkShortSell, 1, column++);
    // Starts the second band at the left edge again; its place calls pass row 1.
    column = 0;
    edtQty = edit("edtQty");
    place(edtQty, caption("lblQty", "Qty"), 70, 1);
    edtprice = edit("edtprice");
    lblPrice = caption("lblPrice", "Price");
    place(edtprice, lblPrice, 70, 1);
    edtTriggerPrice = edit("edtTriggerPrice");
    lblTriggerPrice = caption("lblTriggerPrice", "Trig Price");
    place(edtTriggerPrice, lblTriggerPrice, 70, 1);
    cmbfilltype = combo("cmbfilltype");
    place(cmbfilltype, caption("lblfilltype", "Fill Type"), 65, 1);
    ExpDT = new QDateEdit(QDate::currentDate(), Picture1);
    ExpDT->setObjectName(QStringLiteral("ExpDT"));
    ExpDT->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lblExpiryDt = caption("lblExpiryDt", "Validity Date");
    place(ExpDT, lblExpiryDt, 95, 1);
    edtInvestorID = edit("edtInvestorID");
    place(edtInvestorID, caption("lblInvestorID", "Investor ID"), 95, 1);
    cmd_Place = new QPushButton(QStringLiteral("Submit"), Picture1);
    cmd_Place->setObjectName(QStringLiteral("cmd_Place"));
    grid->addWidget(cmd_Place, 3, column++);
    // The second band fills columns 0 to 6 and leaves column at 7, so the empty column 8 takes the
    // spare width and the fields stay packed to the left.
    grid->setColumnStretch(column + 1, 1);
    // Not meant to be seen: this label stores the board text that goes with the symbol. TakeSymbol
    // and modifyRow write it, lotAndTick and submit read it.
    lbltxtBoard = new QLabel(Picture1);
    lbltxtBoard->setObjectName(QStringLiteral("lbltxtBoard"));
    lbltxtBoard->hide();
    // Both look-ahead lists are children of the form and not of Picture1, because Qt clips a child
    // to its parent and the lists open below their boxes.
    lstDisp = new widgets::LookAheadList(&form_);
    lstDisp->setObjectName(QStringLiteral("lstDisp"));
    lstDisp->setColumns(2, 190, 0);
    lstDisp->hide();
    lstInvID = new widgets::LookAheadList(&form_);
    lstInvID->setObjectName(QStringLiteral("lstInvID"));
    lstInvID->hide();
    chkShortSell->hide();
    // Starting values for the two lists; index 1 of the price types is LMT. No handler is attached
    // yet, so no rule runs here.
    Fill(*Combo1, {"BUY", "SELL"}, 0);
    Fill(*cmbmtype, {"MKT", "LMT", "STPMKT", "STPLMT"}, 1);
    Picture1->hide();
}

// Call once: connecting again would add a second set of lambdas, and each rule would run twice for
// one pick. The handlers keep a pointer to this panel, so it must live as long as the form can
// send them events.
void BulkOrderPanel::wire() {
    wireChoices();
    wireEnterKeys();
    wireSymbol();
    wireQuantity();
    wirePrices();
    wireInvestor();
    wireInvestorList();
}

void BulkOrderPanel::wireChoices() {
    // A rule runs for a user's pick only while neither flag is set. During a modification the
    // values came from the row, and a rule would refill lists or clear fields over them.
    const auto chosen = [this](forms::VbComboBox* box, std::function<void()> rule) {
        QObject::connect(box, qOverload<int>(&QComboBox::activated), &form_, [this, rule] {
            if (!settingChoices_ && !modifying()) {
                rule();
            }
        });
    };
    chosen(cmbexcode, [this] { ExchangeClick(); });
    chosen(cmbProduct, [this] { ProductClick(); });
    chosen(cmbsettype, [this] { checkShortSell(); });
    chosen(Combo1, [this] { checkShortSell(); });
    chosen(cmbmtype, [this] { PriceTypeRule(); });
    chosen(cmbfilltype, [this] { FillTypeClick(); });
    QObject::connect(cmd_Place, &QPushButton::clicked, &form_, [this] { submit(); });
}

void BulkOrderPanel::wireEnterKeys() {
    const auto enterTo = [this](QWidget* from, std::initializer_list<QWidget*> to) {
        // The lambda outlives this call but an initializer_list's array does not, so the pointers
        // are copied into a vector that the lambda owns.
        const std::vector<QWidget*> list(to);
        form_.onKeyPress(from, [list](int16_t& key) {
            // Enter goes to the first enabled target, and the key is zeroed even when there is
            // none, so it has no further effect in the box.
            if (key == 13) {
                for (QWidget* w : list) {
                    if (w->isEnabled()) {
                        w->setFocus();
                        break;
                    }
                }
                key = 0;
            }
        });
    };
    enterTo(cmbexcode, {cmbProduct});
    enterTo(cmbProduct, {edtSymbol});
    enterTo(Combo1, {cmbmtype});
    // With the segment box disabled, Enter goes on to the quantity.
    enterTo(cmbmtype, {cmbsettype, edtQty});
    enterTo(cmbsettype, {edtQty});
}

void BulkOrderPanel::wireSymbol() {
    form_.onGotFocus(Combo1, [this] {
        // Covers leaving the symbol box by mouse or Tab while its list is still pending: the
        // selected item is taken once the side box has the focus. False is passed so that the
        // focus stays here.
        if (!lstDisp->isHidden() || symbolListLeftOpen_) {
            TakeSymbol(false);
        }
    });
    lstDisp->events.LeftOpen = [this] { symbolListLeftOpen_ = true; };

    // textChanged fires for setText and clear() in code as well as for typing, so each place that
    // writes the symbol box also runs SymbolChange. Several orders of steps in this class depend
    // on that.
    QObject::connect(edtSymbol, &QLineEdit::textChanged, &form_,
                     [this] { err::Guard(Location("edtSymbol_Change"), [&] { SymbolChange(); }); });
    form_.onGotFocus(edtSymbol, [this] {
        err::Guard(Location("edtSymbol_GotFocus"), [&] { SymbolGotFocus(); });
    });
    form_.onKeyDown(edtSymbol, [this](int16_t& key, int16_t) {
        const QString text = edtSymbol->text();
        // Delete is swallowed while the box holds nothing but one of these four prefixes, so that
        // the prefix survives.
        if (key == 46 && (text == QLatin1String("FUTSTK-") || text == QLatin1String("OPTSTK-") ||
                          text == QLatin1String("FUTIDX-") || text == QLatin1String("OPTIDX-"))) {
            key = 0;
        } else if (key == 40) {
            // Down hands the keyboard to the list when it is open, and is swallowed either way.
            if (!lstDisp->isHidden()) {
                lstDisp->setFocus();
            }
            key = 0;
        }
    });
    form_.onKeyPress(edtSymbol, [this](int16_t& key) {
        err::Guard(Location("edtSymbol_KeyPress"), [&] { SymbolKeyPress(key); });
    });
    lstDisp->events.DblClick = [this] { TakeSymbol(true); };
    lstDisp->events.KeyDown = [this](int16_t& key, int16_t) {
        // Escape ends like Enter, Tab and a double click: the selected item is taken and the focus
        // moves to the price type.
        if (key == 27) {
            TakeSymbol(true);
            key = 0;
        }
    };
    lstDisp->events.KeyPress = [this](int16_t& key) {
        if (key == 13 || key == 9) {
            TakeSymbol(true);
            key = 0;
        }
    };
}

void BulkOrderPanel::wireQuantity() {
    form_.onKeyPress(edtQty, [this](int16_t& key) {
        err::Guard(Location("edtQty_KeyPress"), [&] { QuantityKey(key); });
    });
    form_.onKeyDown(edtQty, [this](int16_t& key, int16_t) {
        if (key != 38 && key != 40) {
            return;
        }
        const bool up = key == 38;
        // Zeroed before the guarded part, so the arrow key is swallowed even if working out the
        // step fails.
        key = 0;
        err::Guard(Location("edtQty_KeyDown"), [&] {
            const QString product = vb::Trim(cmbProduct->Text());
            // Derivatives step by the symbol's lot, Rix and Vey equities by the lot size read for
            // the equity kind, and other equities by the increment in the order entry defaults.
            // lot() gives 0 while no symbol is entered.
            int64_t step = 0;
            if (product != kEquity) {
                step = lot();
            } else if (RixOrVey(cmbexcode->Text())) {
                step = mdlLineReader::GetLotSize(vb::Trim(edtSymbol->text()), cmbexcode->Text(),
                                                 kEquity);
            } else {
                step = mdlMain::OrderEntryDefaults().IncrementQty;
            }
            // StepQuantity may give no result. Going up, the box is then left alone; going down
            // from zero or more it is set to "0", so the arrow bottoms out there.
            if (const auto next = entry::StepQuantity(edtQty->text(), up ? 1 : -1, step)) {
                edtQty->setText(*next);
            } else if (!up && vb::Val(edtQty->text()) >= 0) {
                edtQty->setText(QStringLiteral("0"));
            }
        });
    });
}

void BulkOrderPanel::wirePrices() {
    for (QLineEdit* box : {edtprice, edtTriggerPrice}) {
        // Points at a string literal, which lasts for the whole run, so the lambdas can hold the
        // bare pointer.
        const char* where = box == edtprice ? "edtprice" : "edtTriggerPrice";
        form_.onKeyPress(box, [this, box, where](int16_t& key) {
            err::Guard(Location(where) + QStringLiteral("_KeyPress"), [&] { PriceKey(box, key); });
        });
        form_.onKeyDown(box, [this, box, where](int16_t& key, int16_t) {
            if (key == 38 || key == 40) {
                const bool up = key == 38;
                key = 0;
                err::Guard(Location(where) + QStringLiteral("_KeyDown"),
                           [&] { StepPrice(box, up); });
            }
        });
    }
    form_.onLostFocus(edtprice, [this] {
        const QString text = vb::Trim(edtprice->text());
        // Only a number is reformatted on leaving the box; empty or other text stays as typed for
        // check() to judge. The format follows the market segment number of the product.
        if (!text.isEmpty() && vb::IsNumeric(text)) {
            edtprice->setText(mdlGenericCodes::FormatPrice(
                text, mdlGenericCodes::GetMarketSegmentNo(vb::Trim(cmbProduct->Text()))));
        }
    });
}

void BulkOrderPanel::wireInvestor() {
    QObject::connect(edtInvestorID, &QLineEdit::textChanged, &form_, [this] {
        err::Guard(Location("edtInvestorID_Change"), [&] {
            // Two cases must not rebuild the list: the box is locked for a modification, or
            // TakeInvestor is writing the chosen ID into it.
            if (!edtInvestorID->isEnabled() || takingInvestor_) {
                return;
            }
            lstInvID->Clear();
            // Tells the lost-focus handler below that the last act was typing, so the list should
            // close when the box is left.
            investorTyped_ = true;
            investorListRow_ = 0;
            if (!startup::State().IsInvestorMasterLoaded) {
                return;
            }
            // The dealer's investors whose IDs begin as the box does, in list order.
            const QString typed = edtInvestorID->text();
            const qsizetype k = vb::Trim(typed).size();
            std::vector<widgets::LookAheadModel::Row> rows;
            // Without this test an empty box would match each ID, since a prefix of length 0
            // equals another one. As it is, the list stays empty and is hidden.
            if (k > 0) {
                for (const QString& id : mdlGenericCodes::InvestorIds()) {
                    // The length comes from the trimmed text, so a trailing blank does not count:
                    // "ab " gives 2 and matches "AB12", as case is ignored.
                    if (id.left(k).compare(typed.left(k), Qt::CaseInsensitive) == 0) {
                        rows.emplace_back(id, QString());
                    }
                }
            }
            lstInvID->setItems(std::move(rows));
            if (lstInvID->ListCount() > 0) {
                lstInvID->ShowBelow(edtInvestorID, 4);
            } else {
                lstInvID->hide();
            }
        });
    });
    form_.onGotFocus(edtInvestorID, [this] {
        // When the focus jumps here past the side box, the pending symbol is settled first. The
        // list is hidden after setText because the change handler may place it again.
        if (!lstDisp->isHidden() || symbolListLeftOpen_) {
            const int item = lstDisp->SelectedItem();
            if (item >= 1) {
                edtSymbol->setText(vb::Trim(lstDisp->ItemText(item)));
            }
            lstDisp->hide();
            symbolListLeftOpen_ = false;
        }
        edtInvestorID->setCursorPosition(static_cast<int>(edtInvestorID->text().size()));
    });
    form_.onKeyDown(edtInvestorID, [this](int16_t& key, int16_t) {
        if (key == 40) {
            if (!lstInvID->isHidden() && startup::State().IsInvestorMasterLoaded) {
                // Must be cleared before setFocus: moving the focus runs this box's lost-focus
                // handler, which hides the list while the flag is set.
                investorTyped_ = false;
                investorListRow_ = 0;
                lstInvID->setFocus();
            }
            key = 0;
        }
    });
    // Left after typing, the list closes; left otherwise, the keyboard goes into it.
    form_.onLostFocus(edtInvestorID, [this] {
        err::Guard(Location("edtInvestorID_LostFocus"), [&] {
            if (investorTyped_) {
                lstInvID->hide();
            } else if (!lstInvID->isHidden()) {
                lstInvID->setFocus();
            }
        });
    });
    form_.onKeyPress(edtInvestorID, [this](int16_t& key) {
        err::Guard(Location("edtInvestorID_KeyPress"), [&] {
            // Letters are raised to capitals by their code, 'a' 97 becoming 'A' 65, before the
            // filter sees them.
            if (key >= 'a' && key <= 'z') {
                key = static_cast<int16_t>(key - 32);
            }
            // Returns ahead of the filter, since Enter is a command here and not part of an ID.
            if (key == 13) {
                key = 0;
                TakeInvestor();
                return;
            }
            mdlGenericCodes::FilterSymbolKey(key);
        });
    });
}

void BulkOrderPanel::wireInvestorList() {
    lstInvID->events.GotFocus = [this] {
        // investorListRow_ counts from 0 and list items from 1, hence the added one. An empty list
        // fails the test (0 < 0), and with Shift held the selection is left alone.
        if (!forms::KeyState::IsShiftKeyDown() && investorListRow_ < lstInvID->ListCount()) {
            lstInvID->Select(investorListRow_ + 1);
        }
    };
    lstInvID->events.MouseDown = [this](int, int, int, int) {
        // Clears the typing flag so that the ID box does not hide the list when it loses the focus
        // to this click. Item 3 is kept as row 2; with nothing selected, max turns -1 into 0.
        investorTyped_ = false;
        investorListRow_ = std::max(0, lstInvID->SelectedItem() - 1);
    };
    lstInvID->events.LostFocus = [this] {
        // TakeInvestor hides the list before it moves the focus on, so this test keeps a finished
        // choice from being taken a second time.
        if (!lstInvID->isHidden()) {
            TakeInvestor();
        }
    };
    lstInvID->events.DblClick = [this] { TakeInvestor(); };
    lstInvID->events.KeyPress = [this](int16_t& key) {
        if (key == 13 || key == 9 || key == 32) {
            key = 0;
            TakeInvestor();
        }
    };
}

// Goes through the controls in the order given, skipping hidden ones and, when testEnabled is set,
// disabled ones. False means that no focus was moved, and the caller then picks its own fallback.
bool BulkOrderPanel::FocusFirst(std::initializer_list<QWidget*> controls, bool testEnabled) {
    for (QWidget* w : controls) {
        if (!w->isHidden() && (!testEnabled || w->isEnabled())) {
            w->setFocus();
            return true;
        }
    }
    return false;
}

void BulkOrderPanel::populate() {
    err::Guard(Location("PopulateEnums"), [&] {
        // Refilling the lists during a modification would overwrite the loaded row.
        if (modifying()) {
            return;
        }
        mdlGenericCodes::AddExch(*cmbexcode);
        // Runs the whole chain for the exchange now shown, since filling the lists by code does
        // not trigger the choice rules.
        ExchangeClick();
        const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        const QString exchange = cmbexcode->Text();
        // The lists differ in content and order, but the index passed selects LMT in each of the
        // three.
        if (exchange == n.RixFirst) {
            Fill(*cmbmtype, {"LMT", "MKT"}, 0);
        } else if (exchange == n.RixSecond) {
            Fill(*cmbmtype, {"LMT", "MKT", "STPMKT", "STPLMT"}, 0);
        } else {
            Fill(*cmbmtype, {"MKT", "LMT", "STPMKT", "STPLMT"}, 1);
        }
        // The chain above already ran this rule, but for the former price type list; the refill
        // calls for it again.
        PriceTypeRule();
        // The rule has just listed fill types for LMT on this exchange. They are emptied so that
        // none is preset; picking a price type brings them back.
        if (exchange == n.RixSecond) {
            cmbfilltype->Clear();
        }
        Combo1->setCurrentIndex(0);
        checkShortSell();
    });
}

void BulkOrderPanel::ExchangeClick() {
    err::Guard(Location("cmbexcode_Click"), [&] {
        // The product list depends on the exchange, so it has to be refilled before ProductClick
        // reads the product from it.
        mdlGenericCodes::AddProduct(*cmbProduct, *cmbexcode);
        edtSymbol->clear();
        ProductClick();
    });
}

void BulkOrderPanel::ProductClick() {
    err::Guard(Location("cmbProduct_Click"), [&] {
        const QString product = vb::Trim(cmbProduct->Text());
        if (!Edition4()) {
            cmbsettype->setEnabled(true);
        }
        if (product == kEquity) {
            // Index 0 preselects DELIVERY in the Ulvan edition, index 1 INTRADAY in the others.
            Fill(*cmbsettype, {"DELIVERY", "INTRADAY"}, Edition4() ? 0 : 1);
        } else if (product == QLatin1String("FUTIDX") || product == QLatin1String("FUTSTK") ||
                   product == QLatin1String("FUTCUR") || product == QLatin1String("FUTCOM")) {
            Fill(*cmbsettype, {"CARYFWD", "INTRADAY"}, 0);
        } else {
            Fill(*cmbsettype, {"CARYFWD"}, 0);
        }
        // Runs after the segment is filled, because the short sell box depends on the segment as
        // well as on side and product.
        checkShortSell();
        PriceTypeRule();
        edtSymbol->clear();
    });
}

// Opens and shuts the price boxes by type: MKT neither, LMT the price, STPMKT the trigger, STPLMT
// both. A type outside these four only empties the fill types and leaves the boxes alone.
void BulkOrderPanel::PriceTypeRule() {
    err::Guard(Location("cmbmtype_Click"), [&] {
        if (modifying()) {
            return;
        }
        const bool vey = cmbexcode->Text() == refdata::MarketDisplayNames().RixSecond;
        const QString type = vb::Trim(cmbmtype->Text()).toUpper();
        const auto price = [&](bool on) {
            if (!on) {
                // A closed box is also emptied, so that check() and submit() do not pick up a
                // value typed under an earlier price type.
                edtprice->clear();
            }
            edtprice->setEnabled(on);
            lblPrice->setEnabled(on);
        };
        const auto trigger = [&](bool on) {
            if (!on) {
                edtTriggerPrice->clear();
            }
            edtTriggerPrice->setEnabled(on);
            lblTriggerPrice->setEnabled(on);
        };
        // Emptied first because MKT and LMT refill it for one exchange only; on the others the
        // order goes without a fill type.
        cmbfilltype->Clear();
        if (type == QLatin1String("MKT")) {
            price(false);
            trigger(false);
            if (vey) {
                Fill(*cmbfilltype, {"FOK", "PFRK", "PFRC", "MFL"}, 0);
            }
        } else if (type == QLatin1String("LMT")) {
            price(true);
            trigger(false);
            if (vey) {
                Fill(*cmbfilltype, {"GFD", "GTC", "GTD", "ATO", "ATC"}, 0);
            }
        } else if (type == QLatin1String("STPLMT")) {
            price(true);
            trigger(true);
            // Index 2 preselects GTD, so in the Ulvan edition choosing STPLMT also opens the date
            // box through the call at the end.
            Fill(*cmbfilltype, {"GFD", "GTC", "GTD"}, 2);
        } else if (type == QLatin1String("STPMKT")) {
            price(false);
            trigger(true);
            Fill(*cmbfilltype, {"FOK", "PFRK", "PFRC", "MFL"}, 0);
        }
        FillTypeClick();
    });
}

void BulkOrderPanel::FillTypeClick() {
    // The date counts only for GTD in this edition. submit() reads the enabled state: with the box
    // shut, a new row gets "0" as its date.
    const bool gtd = Edition4() && vb::Trim(cmbfilltype->Text()) == QLatin1String("GTD");
    ExpDT->setEnabled(gtd);
    lblExpiryDt->setEnabled(gtd);
}

void BulkOrderPanel::checkShortSell() {
    err::Guard(Location("CheckShortSell"), [&] {
        if (RixOrVey(cmbexcode->Text())) {
            return;
        }
        // The tick is dropped whenever side, product or segment is chosen anew, so a short sale
        // has to be ticked again. The box shows only for SELL, EQUITY and DELIVERY together; SELL
        // with INTRADAY hides it.
        chkShortSell->setChecked(false);
        chkShortSell->setVisible(Combo1->Text() == QLatin1String("SELL") &&
                                 cmbProduct->Text() == kEquity &&
                                 cmbsettype->Text() == QLatin1String("DELIVERY"));
    });
}

// ---- Symbol, quantity, price and investor boxes ----

void BulkOrderPanel::SymbolChange() {
    // The first character loads the list for the exchange and product, and further ones move
    // within that loaded list. The flag goes down because a changed text overrides the item left
    // pending.
    symbolListLeftOpen_ = false;
    const QString typed = vb::Trim(edtSymbol->text());
    if (typed.size() == 1) {
        const QString key = SymbolListKey(cmbexcode->Text(), cmbProduct->Text());
        // Only this branch shows a hidden list; with two or more characters a closed list stays
        // closed. That is why taking a symbol does not leave the list open again.
        lstDisp->show();
        if (!key.isEmpty()) {
            mdlGenericCodes::AddToSymbol(key, *edtSymbol, *lstDisp, *cmbProduct, 1);
        }
    } else if (typed.size() >= 2) {
        mdlGenericCodes::RollInTheList(edtSymbol->text(), *lstDisp);
    }
    const int count = lstDisp->ListCount();
    // An empty box or a list without items has nothing to offer, so the list closes.
    if (typed.isEmpty() || count == 0) {
        lstDisp->hide();
    } else if (!lstDisp->isHidden()) {
        lstDisp->ShowBelow(edtSymbol, count >= 3 ? 6 : 2);
    }
}

void BulkOrderPanel::SymbolGotFocus() {
    if (symbolListLeftOpen_) {
        // The user is back before the pending item was taken, so the list is put up again instead.
        symbolListLeftOpen_ = false;
        const int count = lstDisp->ListCount();
        if (count > 0) {
            lstDisp->ShowBelow(edtSymbol, count >= 3 ? 6 : 2);
        }
    }
    const QString product = vb::Trim(cmbProduct->Text());
    const QString text = edtSymbol->text();
    // Products compared here fit in six characters: "FUTIDX-X" cuts to "FUTIDX" and matches, so
    // the text is kept and the cursor goes to its end.
    if (!product.isEmpty() && text.left(6) == product) {
        edtSymbol->setCursorPosition(static_cast<int>(text.size()));
    } else if (!product.startsWith(QLatin1String("FUT")) &&
               !product.startsWith(QLatin1String("OPT"))) {
        // Equities and an empty product carry no prefix, so the old symbol is selected and the
        // next key replaces it.
        edtSymbol->selectAll();
    } else {
        // Two writes on purpose. The single letter sends SymbolChange down its one-character
        // branch, which loads the list; the full "FUTIDX-" then only moves within it. Writing the
        // prefix at once would skip the loading.
        edtSymbol->setText(product.left(1));
        edtSymbol->setText(product + QLatin1Char('-'));
        edtSymbol->setCursorPosition(static_cast<int>(edtSymbol->text().size()));
    }
}

void BulkOrderPanel::SymbolKeyPress(int16_t& key) {
    if (key >= 'a' && key <= 'z') {
        key = static_cast<int16_t>(key - 32);
    }
    if (key == 13) {
        key = 0;
        // The selected item is taken before the focus moves on, and TakeSymbol also closes the
        // list, so the side box's focus handler finds nothing pending.
        if (!lstDisp->isHidden()) {
            TakeSymbol(false);
        }
        Combo1->setFocus();
        lstDisp->hide();
        return;
    }
    const QString product = vb::Trim(cmbProduct->Text());
    // From here on the keys are restricted only while the box holds the bare product; otherwise
    // they pass.
    if (product.isEmpty() || vb::Trim(edtSymbol->text()) != product) {
        return;
    }
    // The box holds the product alone, as after erasing the dash of "FUTIDX-".
    const auto toEnd = [&] {
        edtSymbol->setCursorPosition(static_cast<int>(edtSymbol->text().size()));
    };
    // Backspace and Space are refused, so the product name cannot be worn away or padded.
    if (key == 8 || key == 32) {
        key = 0;
        toEnd();
    } else if (key == '.') {
        key = 0;
        edtSymbol->setText(product);
        toEnd();
    } else if (edtSymbol->selectedText().size() >= 2) {
        // With two or more characters selected, the key would replace part of the product name, so
        // it is dropped and the cursor goes to the end.
        key = 0;
        toEnd();
    }
}

// Items count from 1; with 0, for no selection, or a number past the end, the typed text stays and
// the list just closes.
void BulkOrderPanel::TakeSymbol(bool fromList) {
    const int item = lstDisp->SelectedItem();
    if (item >= 1 && item <= lstDisp->ListCount()) {
        // The board is read before the symbol is written, because setText runs SymbolChange, which
        // works on this same list and may alter it.
        lbltxtBoard->setText(lstDisp->SubItemText(item));
        edtSymbol->setText(vb::Trim(lstDisp->ItemText(item)));
    }
    // Comes after setText, whose change handler may have placed the list again.
    lstDisp->hide();
    symbolListLeftOpen_ = false;
    // True means that the list had the keyboard, which must go somewhere once it is hidden.
    // Callers passing false see to the focus themselves.
    if (fromList) {
        cmbmtype->setFocus();
    }
}

void BulkOrderPanel::TakeInvestor() {
    if (!lstInvID->isHidden() && startup::State().IsInvestorMasterLoaded) {
        const int item = lstInvID->SelectedItem();
        if (item >= 1 && item <= lstInvID->ListCount()) {
            // setText calls the change handler before it returns. With the flag up the handler
            // leaves at once; otherwise the chosen ID would be looked up again and the list
            // reopened.
            takingInvestor_ = true;
            edtInvestorID->setText(vb::Trim(lstInvID->ItemText(item)));
            takingInvestor_ = false;
        }
    }
    lstInvID->hide();
    // The short sell box comes next while it is shown, else Submit. When it is shown but disabled,
    // the focus stays where it is.
    if (!chkShortSell->isHidden()) {
        if (chkShortSell->isEnabled()) {
            chkShortSell->setFocus();
        }
    } else if (cmd_Place->isEnabled()) {
        cmd_Place->setFocus();
    }
}

void BulkOrderPanel::QuantityKey(int16_t& key) {
    // Digits and Backspace pass; other keys end at 0 below, so no sign or decimal point can be
    // typed into the quantity.
    if ((key >= '0' && key <= '9') || key == 8) {
        return;
    }
    // Enter looks for a price box first and falls back on the investor ID, as when a market type
    // has shut the price.
    if (key == 13 && !FocusFirst({edtprice, edtTriggerPrice})) {
        edtInvestorID->setFocus();
    }
    key = 0;
}

void BulkOrderPanel::PriceKey(QLineEdit* box, int16_t& key) {
    if (key == 13) {
        key = 0;
        if (box == edtprice) {
            FocusFirst({edtTriggerPrice, edtInvestorID, cmd_Place});
        } else if (!FocusFirst({edtInvestorID})) {
            cmd_Place->setFocus();
        }
        return;
    }
    // The filter judges the new character against the text already in the box. No result becomes
    // key 0, which drops the character.
    const std::optional<QChar> kept =
        entry::FilterPriceChar(box->text(), QChar(static_cast<char16_t>(key)), false);
    key = kept ? static_cast<int16_t>(kept->unicode()) : int16_t{0};
}

void BulkOrderPanel::StepPrice(QLineEdit* box, bool up) {
    const QString product = vb::Trim(cmbProduct->Text());
    // Stays at its default unless a case below applies. Currency products come first and so keep
    // 0.0025 on any exchange; on Rix and Vey the tick size serves the price box alone, not the
    // trigger.
    PriceStep step;
    if (IsCurrency(product)) {
        step = {0.0025, 4};
    } else if (box == edtprice && RixOrVey(cmbexcode->Text())) {
        step = {mdlLineReader::GetTickSize(vb::Trim(edtSymbol->text()), cmbexcode->Text(), product),
                2};
    }
    if (const auto next = entry::StepPrice(box->text(), up ? 1 : -1, step, false)) {
        box->setText(*next);
    }
}

int32_t BulkOrderPanel::lot() {
    // Declared outside the guarded block, so a missing symbol, a product without a kind or a fault
    // in the lookup all give 0.
    int32_t lot = 0;
    err::Guard(Location("GetLot"), [&] {
        const QString symbol = vb::Trim(edtSymbol->text());
        if (symbol.isEmpty()) {
            return;
        }
        const QString kind = mdlLineReader::KindOfProduct(cmbProduct->Text());
        if (kind.isEmpty()) {
            return;
        }
        lot = mdlLineReader::GetLotSize(symbol, vb::Trim(cmbexcode->Text()).toUpper(), kind);
    });
    return lot;
}

// ---- Checks ----

bool BulkOrderPanel::check() {
    // A reference into shared entry state, so the outcome can be read outside this panel as well
    // as from the return value.
    int16_t& failed = mdlMain::EntryShared().ValidationFailed;
    failed = 0;
    bool passed = false;
    // Shows the message, optionally clears the box, and moves the focus to the field to correct.
    // Only line edits can be cleared, which the cast sees to. Its result is void, so "return
    // fail(...)" reports and leaves the checks in one step.
    const auto fail = [&](const QString& text, int flags, const QString& title, QWidget* focus,
                          bool empty) {
        prompt::MsgBox(text, flags, title);
        if (auto* box = qobject_cast<QLineEdit*>(focus); box != nullptr && empty) {
            box->clear();
        }
        focus->setFocus();
        failed = 1;
    };
    const bool ran = err::Guard(QStringLiteral("CheckEntryValidation"), [&] {
        const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        const QString exchange = cmbexcode->Text();
        const QString product = vb::Trim(cmbProduct->Text());
        const QString shown = edtSymbol->text();
        const QString symbol = vb::Trim(shown);
        const QString type = vb::Trim(cmbmtype->Text()).toUpper();
        const QString side = Combo1->Text();
        // Val reads the leading number and gives 0 for blank text, so an empty box fails the
        // greater-than-zero tests below.
        const double qty = vb::Val(edtQty->text());
        const double price = vb::Val(edtprice->text());
        const double trigger = vb::Val(edtTriggerPrice->text());
        const QString invalid = QStringLiteral("Invalid Symbol.");
        if (product == kEquity && !RixOrVey(exchange)) {
            // Outside Rix and Vey an equity must carry its series in brackets; presence and form
            // are tested apart because the messages differ.
            if (!mdlMain::HasSeriesSuffix(shown)) {
                return fail(Edition4()
                                ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed "
                                                 "within ( )")
                                : QStringLiteral("Enter Symbol with valid Series enclosed within "
                                                 "( )"),
                            prompt::vbInformation, QStringLiteral("Symbol field Validation"),
                            edtSymbol, false);
            }
            if (!mdlMain::IsValidSeriesSuffix(shown)) {
                return fail(invalid, prompt::vbCritical, {}, edtSymbol, true);
            }
        } else if (product == kEquity) {
            // Rix and Vey equities are checked as file lines are: a series, when there is one,
            // must be well formed; a bare symbol goes to the lookup.
            if (mdlMain::HasSeriesSuffix(shown) && !mdlMain::IsValidSeriesSuffix(shown)) {
                return fail(invalid, prompt::vbCritical, {}, edtSymbol, true);
            }
        } else if (symbol.left(6) != product) {
            // A derivative symbol must begin with its product, as "FUTIDX-" does for FUTIDX, which
            // also catches a symbol left over from another product.
            return fail(invalid, prompt::vbCritical, {}, edtSymbol, false);
        }
        if (symbol.isEmpty()) {
            return fail(QStringLiteral("Enter Valid Symbol."), prompt::vbInformation,
                        QStringLiteral("Symbol field is required"), edtSymbol, true);
        }
        if (!mdlGenericCodes::CheckSymbolValidation(symbol, exchange, cmbProduct->Text())) {
            return fail(invalid, prompt::vbCritical, {}, edtSymbol, true);
        }
        if (!(qty > 0)) {
            return fail(QStringLiteral("Quantity should be greater than Zero."),
                        prompt::vbInformation, QStringLiteral("Quantity field is required"), edtQty,
                        true);
        }
        const bool market = type == QLatin1String("MKT") || type == QLatin1String("STPMKT");
        // Market types are exempt because the price type rule shuts and empties their price box.
        if (!market && !(price > 0)) {
            return fail(QStringLiteral("Price Should be Greater than Zero"), prompt::vbInformation,
                        QStringLiteral("Price field is required"), edtprice, true);
        }
        if (type == QLatin1String("STPLMT") &&
            (side == QLatin1String("BUY") || side == QLatin1String("SELL"))) {
            const bool buy = side == QLatin1String("BUY");
            if (vb::Trim(edtTriggerPrice->text()).isEmpty()) {
                return fail(QStringLiteral("Enter Trigger Price"), prompt::vbInformation, {},
                            edtTriggerPrice, false);
            }
            // Equal prices pass on both sides. For a buy at 100, a trigger of 99 or 100 is
            // accepted and 101 refused; for a sell at 100, 100 or 101 is accepted and 99 refused.
            if (buy && price < trigger) {
                return fail(QStringLiteral("Trigger Price Should be lesser than or equal to Pirce"),
                            prompt::vbCritical, {}, edtTriggerPrice, true);
            }
            if (!buy && price > trigger) {
                return fail(
                    QStringLiteral("Trigger Price Should be greater than or equal to Price"),
                    prompt::vbCritical, {}, edtTriggerPrice, true);
            }
        }
        // Still needed after the comparison above: a buy at 100 with trigger "0" passes there,
        // since 100 is not below 0, and is stopped here.
        if (type != QLatin1String("LMT") && type != QLatin1String("MKT") && !(trigger > 0)) {
            return fail(QStringLiteral("Trigger Price Should be Greater than Zero"),
                        prompt::vbInformation, {}, edtTriggerPrice, true);
        }
        if (type == QLatin1String("STPMKT") && exchange == n.BseEquity) {
            return fail(QStringLiteral("Cannot place STPMKT Order for BSE"), prompt::vbInformation,
                        {}, cmbmtype, false);
        }
        const auto& limits = session::Flags();
        // The question appears only above the limit; a quantity equal to it passes silently. No
        // ends the checks without passing, while Yes lets the remaining ones run.
        if (qty > limits.SupervisorQtyLimit &&
            prompt::MsgBox(
                QStringLiteral("Quantity Voilates the limit set by Supervisor. Continue?"),
                prompt::vbYesNo | prompt::vbCritical) == prompt::vbNo) {
            edtQty->setFocus();
            failed = 1;
            return;
        }
        // The same question for quantity times price: 50 at 100 makes 5000, which asks against a
        // limit of 4000 but not against one of 5000.
        if (qty * price > vb::Val(limits.SupervisorValueLimit) &&
            prompt::MsgBox(QStringLiteral("Value Violates the limit set by Supervisor. Continue?"),
                           prompt::vbYesNo | prompt::vbCritical) == prompt::vbNo) {
            edtprice->setFocus();
            failed = 1;
            return;
        }
        if (vb::Trim(edtInvestorID->text()).isEmpty()) {
            return fail(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                        QStringLiteral("Investor ID field is required"), edtInvestorID, false);
        }
        // Reached only when no check returned early, so each early exit leaves the entry failed.
        passed = true;
    });
    if (!ran || !passed) {
        // A fault inside a check fails the entry too.
        failed = 1;
        return false;
    }
    return true;
}

// Lays the panel's values out like a line of the order file, so that typed and imported orders go
// through one lot and tick test. An empty answer means no objection; a fault leaves the result
// false.
bool BulkOrderPanel::lotAndTick() {
    bool ok = false;
    err::Guard(Location("LotValidation"), [&] {
        QStringList f;
        // The list needs all its columns before it can be written by index; those not set below
        // stay blank.
        for (int i = 0; i < bulk::kColumns; ++i) {
            f << QString();
        }
        f[bulk::Exch] = cmbexcode->Text();
        f[bulk::Product] = vb::Trim(cmbProduct->Text());
        f[bulk::Symbol] = vb::Trim(edtSymbol->text());
        f[bulk::Qty] = vb::Trim(edtQty->text());
        f[bulk::Price] = vb::Trim(edtprice->text());
        // The price type is not looked at: an empty price alone skips the tick test.
        f[bulk::PriceType] = QStringLiteral("LMT");
        // For a loaded row the label already holds the board name from the table, while for a new
        // order it holds the list's text, which must first be turned into that name.
        f[bulk::Board] =
            modifying() ? lbltxtBoard->text() : mdlGenericCodes::GetBoardName(lbltxtBoard->text());
        ok = bulk::LotAndTick(f, f[bulk::Symbol]).isEmpty();
    });
    return ok;
}

// ---- Submit, modify, delete ----

bool BulkOrderPanel::modifying() const {
    return modifying_;
}

void BulkOrderPanel::submit() {
    if (w_.Sending() || !check()) {
        return;
    }
    // Kept as a local copy, since the tail of this method still has to know which case it is
    // finishing.
    const bool modify = modifying();
    grid::MemTable& t = w_.grid().table();
    const QDate d = ExpDT->date();
    // The date is written as year, month and day without separators: 5 March 2024 becomes
    // "20240305".
    const QString expDate = !ExpDT->isEnabled() && !modify
                                ? QStringLiteral("0")
                                : QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day());
    // Settled before beginUpdate, so leaving here needs no matching endUpdate, and the panel stays
    // in modify mode.
    if (modify && vb::Trim(edtprice->text()) == frmBulkOrder::Value(t, "Price") &&
        vb::Trim(edtQty->text()) == frmBulkOrder::Value(t, "Qty")) {
        prompt::MsgBox(QStringLiteral("Order Details Not Modified"), prompt::vbExclamation);
        return;
    }
    // recNo counts from 0 and the No column from 1: record 4 is numbered 5, and a new row after
    // four others is numbered 5 too.
    const int position = modify ? t.recNo() + 1 : t.recordCount() + 1;
    t.beginUpdate();
    if (!modify) {
        if (t.recordCount() >= bulk::kMaxRows) {
            // An early way out after beginUpdate has to end the update itself.
            t.endUpdate();
            prompt::MsgBox(w_.Word() + QStringLiteral(" Order should Accept only 1000 Records"),
                           prompt::vbInformation);
            return;
        }
        t.append();
    } else {
        t.edit();
        // A mark from an earlier test is wiped here, and the lot and tick test below sets it again
        // if it still applies.
        t.setFieldByName(QStringLiteral("BoolHidd"), QString());
    }
    w_.RowEntered(modify);
    // A failed lot or tick test does not refuse the entry: the row is still stored, marked with
    // "1" in BoolHidd. It runs before leaveModify because it asks modifying() how to read the
    // board.
    if (!lotAndTick()) {
        t.setFieldByName(QStringLiteral("BoolHidd"), QStringLiteral("1"));
    }
    const auto set = [&t](const char* field, const QString& value) {
        t.setFieldByName(QLatin1String(field), value);
    };
    set("No", QString::number(position));
    set("Exch", cmbexcode->Text());
    set("Product", cmbProduct->Text());
    set("Symbol", vb::Trim(edtSymbol->text()));
    set("KeyF", QString::number(QRandomGenerator::global()->bounded(1000.0), 'f', 3));
    set("Segment", cmbsettype->Text());
    set("Qty", edtQty->text());
    set("FillType", cmbfilltype->Text());
    set("Price", edtprice->text());
    set("Client Id", edtInvestorID->text());
    set("B/S", !chkShortSell->isHidden() && chkShortSell->isChecked() ? QStringLiteral("SELL SHORT")
                                                                      : Combo1->Text());
    set("PriceType", cmbmtype->Text());
    set("TriggerPrice", edtTriggerPrice->text());
    // The fill type box is locked during a modification, so an edited row keeps the date it
    // already had.
    if (cmbfilltype->isEnabled()) {
        set("ExpDate", expDate);
    }
    set("Board", modify ? lbltxtBoard->text() : mdlGenericCodes::GetBoardName(lbltxtBoard->text()));
    set("Refusal", QString());  // the row now holds the panel's values, checked again to send
    t.post();
    t.endUpdate();
    w_.SyncRowCount();
    clearEntry();
    if (!modify) {
        w_.EnablePlaceOrders();
        return;
    }
    // Left until the row is posted, as the writes above rely on the lock and the flag still being
    // in place.
    leaveModify();
    prompt::MsgBox(QStringLiteral("Record Modified Successfully"), prompt::vbInformation);
}

// Quantity, price and trigger price are not in the list and so stay open to change. The date box
// is left to the callers.
void BulkOrderPanel::SetEntryLocked(bool locked) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmbexcode, cmbProduct, edtSymbol, edtInvestorID,
                                         chkShortSell, cmbmtype, cmbfilltype, Combo1}) {
        w->setEnabled(!locked);
    }
    // Unlocking does not open the segment box in the Ulvan edition, where it stays fixed.
    cmbsettype->setEnabled(!locked && !Edition4());
    w_.SetBarLocked(locked);
}

void BulkOrderPanel::clearEntry() {
    // Only typed values go; the choices stay, ready for the next order. Clearing the symbol also
    // runs its change handler, which closes the list.
    for (QLineEdit* box : {edtSymbol, edtQty, edtprice, edtTriggerPrice, edtInvestorID}) {
        box->clear();
    }
    chkShortSell->setChecked(false);
}

void BulkOrderPanel::leaveModify() {
    modifying_ = false;
    SetEntryLocked(false);
    // modifyRow shut the date box, so its state is worked out again from the fill type that the
    // row left behind.
    ExpDT->setEnabled(vb::Trim(cmbfilltype->Text()) == QLatin1String("GTD"));
}

void BulkOrderPanel::modifyRow() {
    grid::MemTable& t = w_.grid().table();
    if (t.recordCount() == 0 || w_.Sending()) {
        return;
    }
    err::Guard(Location("grdBulkOrder_OnDblClick"), [&] {
        const int row = w_.grid().focusedRow();
        if (row >= 0) {
            // Makes the focused row the table's current record, which is the one read below and
            // later edited by submit().
            t.setRecNo(row);
        }
        // The panel would take the cut values for the order's own.
        if (!w_.LineCutByGrid(t.recNo()).isEmpty()) {
            prompt::MsgBox(QStringLiteral("Line ") +
                               QString::number(frmBulkOrder::Value(t, "FileLine").toInt() + 1) +
                               QStringLiteral(": ") + frmBulkOrder::Value(t, "Refusal") +
                               QStringLiteral(". Correct the line in the file and Browse it "
                                              "again."),
                           prompt::vbExclamation);
            return;
        }
        // Set before any value is loaded, so that the rules testing it leave the row's values
        // alone.
        modifying_ = true;
        cmbexcode->setText(frmBulkOrder::Value(t, "Exch"));
        cmbProduct->setText(frmBulkOrder::Value(t, "Product"));
        edtSymbol->setText(frmBulkOrder::Value(t, "Symbol"));
        cmbsettype->setText(frmBulkOrder::Value(t, "Segment"));
        edtQty->setText(frmBulkOrder::Value(t, "Qty"));
        cmbfilltype->setText(frmBulkOrder::Value(t, "FillType"));
        edtprice->setText(frmBulkOrder::Value(t, "Price"));
        edtInvestorID->setText(frmBulkOrder::Value(t, "Client Id"));
        const QString side = frmBulkOrder::Value(t, "B/S");
        // The table keeps a short sale as one word pair, which the panel splits into SELL and a
        // tick.
        const bool shortSale = side == QLatin1String("SELL SHORT");
        Combo1->setText(shortSale ? QStringLiteral("SELL") : side);
        chkShortSell->setChecked(shortSale);
        cmbmtype->setText(frmBulkOrder::Value(t, "PriceType"));
        edtTriggerPrice->setText(frmBulkOrder::Value(t, "TriggerPrice"));
        lbltxtBoard->setText(frmBulkOrder::Value(t, "Board"));
        SetEntryLocked(true);
        // SetEntryLocked does not cover the date box, so it is shut here.
        ExpDT->setEnabled(false);
        w_.ShowPanel(true);
        // Loading the symbol and the investor ID ran their change handlers, which may have opened
        // the lists, so both are closed after the loading.
        lstDisp->hide();
        lstInvID->hide();
        edtQty->setFocus();
    });
}

}  // namespace entry
