// The bulk order window's entry panel: the choice lists, the typing aids of the symbol,
// quantity, price and investor boxes, the panel checks, Submit and the modification of a row.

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

using session::Edition;

namespace {

const QString kEquity = QStringLiteral("EQUITY");

// Gives the place name handed to err::Guard, the form's name in front of the handler's, such as
// "frmBulkOrder.GetLot".
QString Location(const char* procedure) {
    return QStringLiteral("frmBulkOrder.") + QLatin1String(procedure);
}

// The edition test behind the panel's differences: in this edition the segment box is not opened
// by ProductClick or SetEntryLocked, equities start on DELIVERY, and FillTypeClick can open the
// validity date.
bool Edition4() {
    return session::IsEdition(Edition::Ulvan);
}

// Compares the exchange text exactly, untrimmed and in its own case, so callers must pass the text
// as the exchange list shows it.
bool RixOrVey(const QString& exchange) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    return exchange == n.RixFirst || exchange == n.RixSecond;
}

// Picks the products whose prices step by 0.0025 at four decimals in StepPrice.
bool IsCurrency(const QString& product) {
    return product == QLatin1String("FUTCUR") || product == QLatin1String("FUTIRD") ||
           product == QLatin1String("OPTCUR");
}

// Replaces a box's choices and selects one, counted from 0, so selected must be below the number
// of items. QComboBox::activated fires only for a user's pick, so the rules wired in WirePanel do
// not run from here; a caller that needs them calls them itself afterwards.
void Fill(forms::VbComboBox& box, std::initializer_list<const char*> items, int selected) {
    box.Clear();
    for (const char* i : items) {
        box.AddItem(QLatin1String(i));
    }
    box.setCurrentIndex(selected);
}

}  // namespace

// Creates the panel's controls and leaves the panel hidden; ShowPanel brings it up. It must run
// before WirePanel, which connects to the controls made here.
void frmBulkOrder::BuildPanel() {
    Picture1_ = new QWidget(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    auto* grid = new QGridLayout(Picture1_);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    // Shared by reference with the place lambda, which moves it one column on for each field, so
    // the order of the calls below is the order on the screen.
    int column = 0;
    const auto caption = [&](const char* name, const char* text) {
        auto* l = new QLabel(QLatin1String(text), Picture1_);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Each panel row takes two grid rows, the caption above its field: panel row 0 uses grid rows
    // 0 and 1, panel row 1 uses 2 and 3. That is why the short sale box goes into grid row 1 and
    // Submit into 3, level with the fields and without a caption.
    const auto place = [&](QWidget* field, QLabel* label, int width, int row = 0) {
        field->setMinimumWidth(width);
        grid->addWidget(label, row * 2, column);
        grid->addWidget(field, row * 2 + 1, column);
        ++column;
    };
    const auto combo = [&](const char* name) {
        auto* c = new forms::VbComboBox(Picture1_);
        c->setObjectName(QLatin1String(name));
        // A row brought back may hold a value its current list lacks.
        c->setEditable(true);
        return c;
    };
    const auto edit = [&](const char* name) {
        auto* e = new QLineEdit(Picture1_);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    cmbexcode_ = combo("cmbexcode");
    place(cmbexcode_, caption("lblexcode", "Exch"), 95);
    cmbProduct_ = combo("cmbProduct");
    place(cmbProduct_, caption("lblProduct", "Product"), 75);
    edtSymbol_ = edit("edtSymbol");
    place(edtSymbol_, caption("lblSymbol", "Symbol"), 150);
    cmbsettype_ = combo("cmbsettype");
    place(cmbsettype_, caption("lblsettype", "Segment"), 85);
    Combo1_ = combo("Combo1");
    place(Combo1_, caption("lblSide", "B/S"), 60);
    cmbmtype_ = combo("cmbmtype");
    place(cmbmtype_, caption("lblmtype", "Price Type"), 75);
    chkShortSell_ = new QCheckBox(QStringLiteral("S&hortSell"), Picture1_);
    chkShortSell_->setObjectName(QStringLiteral("chkShortSell"));
    grid->addWidget(chkShortSell_, 1, column++);
    // Starts the second panel row at the left edge again.
    column = 0;
    edtQty_ = edit("edtQty");
    place(edtQty_, caption("lblQty", "Qty"), 70, 1);
    edtprice_ = edit("edtprice");
    lblPrice_ = caption("lblPrice", "Price");
    place(edtprice_, lblPrice_, 70, 1);
    edtTriggerPrice_ = edit("edtTriggerPrice");
    lblTriggerPrice_ = caption("lblTriggerPrice", "Trig Price");
    place(edtTriggerPrice_, lblTriggerPrice_, 70, 1);
    cmbfilltype_ = combo("cmbfilltype");
    place(cmbfilltype_, caption("lblfilltype", "Fill Type"), 65, 1);
    ExpDT_ = new QDateEdit(QDate::currentDate(), Picture1_);
    ExpDT_->setObjectName(QStringLiteral("ExpDT"));
    ExpDT_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lblExpiryDt_ = caption("lblExpiryDt", "Validity Date");
    place(ExpDT_, lblExpiryDt_, 95, 1);
    edtInvestorID_ = edit("edtInvestorID");
    place(edtInvestorID_, caption("lblInvestorID", "Investor ID"), 95, 1);
    cmd_Place_ = new QPushButton(QStringLiteral("Submit"), Picture1_);
    cmd_Place_->setObjectName(QStringLiteral("cmd_Place"));
    grid->addWidget(cmd_Place_, 3, column++);
    // An empty column to the right takes the spare width, so the fields stay together on the left
    // when the window is widened. Submit sits in column 6, which leaves column at 7 and the
    // stretch on 8.
    grid->setColumnStretch(column + 1, 1);
    // Not put in the layout and kept hidden: it only carries the board text of the chosen symbol
    // from TakeSymbol or ModifyRow to LotValidation and Submit.
    lbltxtBoard_ = new QLabel(Picture1_);
    lbltxtBoard_->setObjectName(QStringLiteral("lbltxtBoard"));
    lbltxtBoard_->hide();
    // Both look-ahead lists are children of the window, not of the panel, because a child widget
    // is clipped to its parent and the lists open below their boxes.
    lstDisp_ = new widgets::LookAheadList(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    lstDisp_->setColumns(2, 190, 0);
    lstDisp_->hide();
    lstInvID_ = new widgets::LookAheadList(this);
    lstInvID_->setObjectName(QStringLiteral("lstInvID"));
    lstInvID_->hide();
    chkShortSell_->hide();
    // Starting choices, BUY and LMT; PopulateEnums fills the price types again to suit the
    // exchange.
    Fill(*Combo1_, {"BUY", "SELL"}, 0);
    Fill(*cmbmtype_, {"MKT", "LMT", "STPMKT", "STPLMT"}, 1);
    Picture1_->hide();
}

void frmBulkOrder::WirePanel() {
    // Runs a box's rule when the user picks an entry, but not while settingChoices_ is set or a
    // row is under modification, when a rule would replace the row's own values with defaults.
    const auto chosen = [this](forms::VbComboBox* box, std::function<void()> rule) {
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, rule] {
            if (!settingChoices_ && !ModifyMode()) {
                rule();
            }
        });
    };
    chosen(cmbexcode_, [this] { ExchangeClick(); });
    chosen(cmbProduct_, [this] { ProductClick(); });
    chosen(cmbsettype_, [this] { CheckShortSell(); });
    chosen(Combo1_, [this] { CheckShortSell(); });
    chosen(cmbmtype_, [this] { PriceTypeRule(); });
    chosen(cmbfilltype_, [this] { FillTypeClick(); });
    connect(cmd_Place_, &QPushButton::clicked, this, [this] { Submit(); });

    // Makes Enter (13) move to the first enabled control of the list. The targets are copied into
    // a vector because the array behind an initializer_list is gone once the call ends, while the
    // handler lives on. The key is swallowed even when no target is enabled.
    const auto enterTo = [this](QWidget* from, std::initializer_list<QWidget*> to) {
        const std::vector<QWidget*> list(to);
        onKeyPress(from, [this, list](int16_t& key) {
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
    enterTo(cmbexcode_, {cmbProduct_});
    enterTo(cmbProduct_, {edtSymbol_});
    enterTo(Combo1_, {cmbmtype_});
    // With the segment box disabled, Enter goes straight on to the quantity.
    enterTo(cmbmtype_, {cmbsettype_, edtQty_});
    enterTo(cmbsettype_, {edtQty_});
    // Reaching the side box with the symbol list still open takes the highlighted symbol; passing
    // false leaves the focus here instead of sending it on to the price type.
    onGotFocus(Combo1_, [this] {
        if (!lstDisp_->isHidden()) {
            TakeSymbol(false);
        }
    });

    // textChanged also fires when code sets the text, and SymbolGotFocus depends on that to load
    // the list.
    connect(edtSymbol_, &QLineEdit::textChanged, this,
            [this] { err::Guard(Location("edtSymbol_Change"), [&] { SymbolChange(); }); });
    onGotFocus(edtSymbol_,
               [this] { err::Guard(Location("edtSymbol_GotFocus"), [&] { SymbolGotFocus(); }); });
    // Key codes: 46 is Delete, 40 is Down. Delete is swallowed while the box holds nothing but one
    // of these contract prefixes, so the prefix stays for the symbol to be typed after it. Down
    // moves into the list when it is open.
    onKeyDown(edtSymbol_, [this](int16_t& key, int16_t) {
        const QString text = edtSymbol_->text();
        if (key == 46 && (text == QLatin1String("FUTSTK-") || text == QLatin1String("OPTSTK-") ||
                          text == QLatin1String("FUTIDX-") || text == QLatin1String("OPTIDX-"))) {
            key = 0;
        } else if (key == 40) {
            if (!lstDisp_->isHidden()) {
                lstDisp_->setFocus();
            }
            key = 0;
        }
    });
    onKeyPress(edtSymbol_, [this](int16_t& key) {
        err::Guard(Location("edtSymbol_KeyPress"), [&] { SymbolKeyPress(key); });
    });
    lstDisp_->events.DblClick = [this] { TakeSymbol(true); };
    // Esc (27) in the list takes the highlighted symbol, just as Enter and Tab do below, rather
    // than dropping the choice.
    lstDisp_->events.KeyDown = [this](int16_t& key, int16_t) {
        if (key == 27) {
            TakeSymbol(true);
            key = 0;
        }
    };
    lstDisp_->events.KeyPress = [this](int16_t& key) {
        if (key == 13 || key == 9) {
            TakeSymbol(true);
            key = 0;
        }
    };

    onKeyPress(edtQty_, [this](int16_t& key) {
        err::Guard(Location("edtQty_KeyPress"), [&] { QuantityKey(key); });
    });
    // Up (38) and Down (40) step the quantity; other keys pass untouched.
    onKeyDown(edtQty_, [this](int16_t& key, int16_t) {
        if (key != 38 && key != 40) {
            return;
        }
        // Read before the key is zeroed, since the step below still needs the direction.
        const bool up = key == 38;
        key = 0;
        err::Guard(Location("edtQty_KeyDown"), [&] {
            const QString product = vb::Trim(cmbProduct_->Text());
            // The step comes from one of three places: a contract's lot through GetLot, the lot of
            // the equity on the Rix and Vey exchanges, and the dealer's default increment for
            // other equities.
            int64_t step = 0;
            if (product != kEquity) {
                step = GetLot();
            } else if (RixOrVey(cmbexcode_->Text())) {
                step = mdlLineReader::GetLotSize(vb::Trim(edtSymbol_->text()), cmbexcode_->Text(),
                                                 kEquity);
            } else {
                step = mdlMain::OrderEntryDefaults().IncrementQty;
            }
            // No value back means the step cannot be made. Down then settles on "0" unless the box
            // holds a negative number, and Up leaves the box as it is.
            if (const auto next = entry::StepQuantity(edtQty_->text(), up ? 1 : -1, step)) {
                edtQty_->setText(*next);
            } else if (!up && vb::Val(edtQty_->text()) >= 0) {
                edtQty_->setText(QStringLiteral("0"));
            }
        });
    });
    // One pair of handlers serves both price boxes. The where pointer is captured by value and
    // points to a string literal, so it stays valid after the loop ends.
    for (QLineEdit* box : {edtprice_, edtTriggerPrice_}) {
        const char* where = box == edtprice_ ? "edtprice" : "edtTriggerPrice";
        onKeyPress(box, [this, box, where](int16_t& key) {
            err::Guard(Location(where) + QStringLiteral("_KeyPress"), [&] { PriceKey(box, key); });
        });
        onKeyDown(box, [this, box, where](int16_t& key, int16_t) {
            if (key == 38 || key == 40) {
                const bool up = key == 38;
                key = 0;
                err::Guard(Location(where) + QStringLiteral("_KeyDown"),
                           [&] { StepPrice(box, up); });
            }
        });
    }
    // Puts the price into the form of the product's market segment when the box is left. Empty or
    // non-numeric text is left as typed for CheckEntryValidation to judge.
    onLostFocus(edtprice_, [this] {
        const QString text = vb::Trim(edtprice_->text());
        if (!text.isEmpty() && vb::IsNumeric(text)) {
            edtprice_->setText(mdlGenericCodes::FormatPrice(
                text, mdlGenericCodes::GetMarketSegmentNo(vb::Trim(cmbProduct_->Text()))));
        }
    });

    // Rebuilds the investor list at each change of the box. Changes made by TakeInvestor, and
    // those made while the box is locked for a modification, are ignored, so they do not open the
    // list or count as typing.
    connect(edtInvestorID_, &QLineEdit::textChanged, this, [this] {
        err::Guard(Location("edtInvestorID_Change"), [&] {
            if (!edtInvestorID_->isEnabled() || takingInvestor_) {
                return;
            }
            lstInvID_->Clear();
            // Tells the lost-focus handler that the dealer was typing, which closes the list when
            // the box is left. The row to highlight goes back to the first.
            investorTyped_ = true;
            investorListRow_ = 0;
            // Without the investor master there is nothing to offer; the typed ID stands as it is.
            if (!startup::State().IsInvestorMasterLoaded) {
                return;
            }
            // The dealer's investors whose IDs begin as the box does, in list order.
            const QString typed = edtInvestorID_->text();
            const qsizetype k = vb::Trim(typed).size();
            std::vector<widgets::LookAheadModel::Row> rows;
            // With an empty box k is 0 and the list gets no rows, so it hides instead of showing
            // each investor. With "ab" typed, k is 2 and "AB12" matches, since case is ignored,
            // while "A123" does not.
            if (k > 0) {
                for (const QString& id : mdlGenericCodes::InvestorIds()) {
                    if (id.left(k).compare(typed.left(k), Qt::CaseInsensitive) == 0) {
                        rows.emplace_back(id, QString());
                    }
                }
            }
            lstInvID_->setItems(std::move(rows));
            if (lstInvID_->ListCount() > 0) {
                lstInvID_->ShowBelow(edtInvestorID_, 4);
            } else {
                lstInvID_->hide();
            }
        });
    });
    onGotFocus(edtInvestorID_, [this] {
        if (!lstDisp_->isHidden()) {
            // List items count from 1, so a number below 1 means no selection and the typed text
            // stays.
            const int item = lstDisp_->SelectedItem();
            if (item >= 1) {
                edtSymbol_->setText(vb::Trim(lstDisp_->ItemText(item)));
            }
            lstDisp_->hide();
        }
        edtInvestorID_->setCursorPosition(static_cast<int>(edtInvestorID_->text().size()));
    });
    onKeyDown(edtInvestorID_, [this](int16_t& key, int16_t) {
        if (key == 40) {
            if (!lstInvID_->isHidden() && startup::State().IsInvestorMasterLoaded) {
                // Must be cleared before the focus moves: the lost-focus handler of this box runs
                // during setFocus and would close the list if the flag still said typing.
                investorTyped_ = false;
                investorListRow_ = 0;
                lstInvID_->setFocus();
            }
            key = 0;
        }
    });
    // Left after typing, the list closes; left otherwise, the keyboard goes into it.
    onLostFocus(edtInvestorID_, [this] {
        err::Guard(Location("edtInvestorID_LostFocus"), [&] {
            if (investorTyped_) {
                lstInvID_->hide();
            } else if (!lstInvID_->isHidden()) {
                lstInvID_->setFocus();
            }
        });
    });
    onKeyPress(edtInvestorID_, [this](int16_t& key) {
        err::Guard(Location("edtInvestorID_KeyPress"), [&] {
            // Small letters become capitals before the filter sees them: 'a' is 97, and 97 - 32
            // gives 65, 'A'.
            if (key >= 'a' && key <= 'z') {
                key = static_cast<int16_t>(key - 32);
            }
            if (key == 13) {
                key = 0;
                TakeInvestor();
                return;
            }
            mdlGenericCodes::FilterSymbolKey(key);
        });
    });
    // investorListRow_ counts from 0 and Select from 1, so row 0 highlights item 1. With Shift
    // held, or a row past the end of the list, the selection is left alone.
    lstInvID_->events.GotFocus = [this] {
        if (!forms::KeyState::IsShiftKeyDown() && investorListRow_ < lstInvID_->ListCount()) {
            lstInvID_->Select(investorListRow_ + 1);
        }
    };
    lstInvID_->events.MouseDown = [this](int, int, int, int) {
        investorTyped_ = false;
        // Turns the item number into a row counted from 0: item 3 is kept as row 2, and no
        // selection is held at row 0.
        investorListRow_ = std::max(0, lstInvID_->SelectedItem() - 1);
    };
    // Leaving the open list counts as a choice. TakeInvestor hides the list itself, and the hidden
    // test keeps the focus change that follows from taking the investor a second time.
    lstInvID_->events.LostFocus = [this] {
        if (!lstInvID_->isHidden()) {
            TakeInvestor();
        }
    };
    lstInvID_->events.DblClick = [this] { TakeInvestor(); };
    // Enter (13), Tab (9) and Space (32) take the investor. The key is zeroed first, so it does
    // not act on the control that gets the focus.
    lstInvID_->events.KeyPress = [this](int16_t& key) {
        if (key == 13 || key == 9 || key == 32) {
            key = 0;
            TakeInvestor();
        }
    };
}

// Gives the focus to the first control not hidden, and also enabled when testEnabled is set, and
// returns false when none qualifies so the caller can choose its own fallback. isHidden looks at
// the control's own state, not at whether the panel around it is showing.
bool frmBulkOrder::FocusFirst(std::initializer_list<QWidget*> controls, bool testEnabled) {
    for (QWidget* w : controls) {
        if (!w->isHidden() && (!testEnabled || w->isEnabled())) {
            w->setFocus();
            return true;
        }
    }
    return false;
}

// Loads the choice lists from the top down: the exchanges, then through ExchangeClick the products
// and through ProductClick the segments, and last the price types of the exchange. During a
// modification it does nothing, as it would overwrite the row held in the panel.
void frmBulkOrder::PopulateEnums() {
    err::Guard(Location("PopulateEnums"), [&] {
        if (ModifyMode()) {
            return;
        }
        mdlGenericCodes::AddExch(*cmbexcode_);
        ExchangeClick();
        const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        const QString exchange = cmbexcode_->Text();
        // LMT comes up selected in each of the three cases: at index 0 where the list starts with
        // it, at index 1 where MKT comes first.
        if (exchange == n.RixFirst) {
            Fill(*cmbmtype_, {"LMT", "MKT"}, 0);
        } else if (exchange == n.RixSecond) {
            Fill(*cmbmtype_, {"LMT", "MKT", "STPMKT", "STPLMT"}, 0);
        } else {
            Fill(*cmbmtype_, {"MKT", "LMT", "STPMKT", "STPLMT"}, 1);
        }
        // ProductClick has already applied this rule, but to the price types listed before; it is
        // run again for the new list and selection.
        PriceTypeRule();
        // PriceTypeRule has just filled the types for LMT here, so the clearing has to follow it.
        // The panel then starts with no fill type on this exchange until a price type is picked.
        if (exchange == n.RixSecond) {
            cmbfilltype_->Clear();
        }
        Combo1_->setCurrentIndex(0);
        CheckShortSell();
    });
}

// The products depend on the exchange and the symbol on both, so the products are reloaded, the
// symbol is emptied and ProductClick sets up the rest.
void frmBulkOrder::ExchangeClick() {
    err::Guard(Location("cmbexcode_Click"), [&] {
        mdlGenericCodes::AddProduct(*cmbProduct_, *cmbexcode_);
        edtSymbol_->clear();
        ProductClick();
    });
}

// Sets the segments the product allows, then runs the rules that depend on them. Clearing the
// symbol at the end also closes its list, because SymbolChange hides the list for an empty box.
void frmBulkOrder::ProductClick() {
    err::Guard(Location("cmbProduct_Click"), [&] {
        const QString product = vb::Trim(cmbProduct_->Text());
        if (!Edition4()) {
            cmbsettype_->setEnabled(true);
        }
        if (product == kEquity) {
            // The edition decides the first choice: index 0, DELIVERY, in the Ulvan edition and
            // index 1, INTRADAY, in the others.
            Fill(*cmbsettype_, {"DELIVERY", "INTRADAY"}, Edition4() ? 0 : 1);
        } else if (product == QLatin1String("FUTIDX") || product == QLatin1String("FUTSTK") ||
                   product == QLatin1String("FUTCUR") || product == QLatin1String("FUTCOM")) {
            Fill(*cmbsettype_, {"CARYFWD", "INTRADAY"}, 0);
        } else {
            // Products not named above, options among them, can only be carried forward.
            Fill(*cmbsettype_, {"CARYFWD"}, 0);
        }
        // Must follow the filling of the segments, since it reads the selected one.
        CheckShortSell();
        PriceTypeRule();
        edtSymbol_->clear();
    });
}

// Opens the price boxes the price type uses and offers its fill types: MKT uses neither price, LMT
// the price, STPMKT the trigger and STPLMT both. A row under modification keeps its own values.
void frmBulkOrder::PriceTypeRule() {
    err::Guard(Location("cmbmtype_Click"), [&] {
        if (ModifyMode()) {
            return;
        }
        const bool vey = cmbexcode_->Text() == refdata::MarketDisplayNames().RixSecond;
        const QString type = vb::Trim(cmbmtype_->Text()).toUpper();
        // A box that is closed is emptied too, because the checks and Submit read its text whether
        // or not it is enabled; an old limit price would otherwise go into a market order.
        const auto price = [&](bool on) {
            if (!on) {
                edtprice_->clear();
            }
            edtprice_->setEnabled(on);
            lblPrice_->setEnabled(on);
        };
        const auto trigger = [&](bool on) {
            if (!on) {
                edtTriggerPrice_->clear();
            }
            edtTriggerPrice_->setEnabled(on);
            lblTriggerPrice_->setEnabled(on);
        };
        // MKT and LMT fill the list again only on the second Rix exchange; elsewhere they leave it
        // empty.
        cmbfilltype_->Clear();
        if (type == QLatin1String("MKT")) {
            price(false);
            trigger(false);
            if (vey) {
                Fill(*cmbfilltype_, {"FOK", "PFRK", "PFRC", "MFL"}, 0);
            }
        } else if (type == QLatin1String("LMT")) {
            price(true);
            trigger(false);
            if (vey) {
                Fill(*cmbfilltype_, {"GFD", "GTC", "GTD", "ATO", "ATC"}, 0);
            }
        } else if (type == QLatin1String("STPLMT")) {
            price(true);
            trigger(true);
            // Index 2 selects GTD, so in the Ulvan edition FillTypeClick below opens the validity
            // date at once.
            Fill(*cmbfilltype_, {"GFD", "GTC", "GTD"}, 2);
        } else if (type == QLatin1String("STPMKT")) {
            price(false);
            trigger(true);
            Fill(*cmbfilltype_, {"FOK", "PFRK", "PFRC", "MFL"}, 0);
        }
        // Needed by hand: refilling the list does not fire activated, and the date box would keep
        // the state of the previous fill type.
        FillTypeClick();
    });
}

// The validity date is open only for GTD in the Ulvan edition. While it is closed, Submit uses "0"
// as the expiry date of a new row.
void frmBulkOrder::FillTypeClick() {
    const bool gtd = Edition4() && vb::Trim(cmbfilltype_->Text()) == QLatin1String("GTD");
    ExpDT_->setEnabled(gtd);
    lblExpiryDt_->setEnabled(gtd);
}

void frmBulkOrder::CheckShortSell() {
    err::Guard(Location("CheckShortSell"), [&] {
        if (RixOrVey(cmbexcode_->Text())) {
            return;
        }
        // Outside the Rix and Vey exchanges the tick is dropped at each change of side, product or
        // segment, so a short sale has to be asked for again. The box shows only for a SELL of
        // EQUITY in DELIVERY, and Submit heeds the tick only while the box is not hidden.
        chkShortSell_->setChecked(false);
        chkShortSell_->setVisible(Combo1_->Text() == QLatin1String("SELL") &&
                                  cmbProduct_->Text() == kEquity &&
                                  cmbsettype_->Text() == QLatin1String("DELIVERY"));
    });
}

// ---- Symbol, quantity, price and investor boxes ----

void frmBulkOrder::SymbolChange() {
    // The first character loads the list for the exchange and product; from the second on, the
    // loaded list is only rolled to the text. Text put in by code therefore has to pass through
    // one character to get a list, as SymbolGotFocus does.
    const QString typed = vb::Trim(edtSymbol_->text());
    if (typed.size() == 1) {
        const QString key = entry::SymbolListKey(cmbexcode_->Text(), cmbProduct_->Text());
        lstDisp_->show();
        if (!key.isEmpty()) {
            mdlGenericCodes::AddToSymbol(key, *edtSymbol_, *lstDisp_, *cmbProduct_, 1);
        }
    } else if (typed.size() >= 2) {
        mdlGenericCodes::RollInTheList(edtSymbol_->text(), *lstDisp_);
    }
    // Counted after the loading or rolling above. An empty box or an empty list closes it; an open
    // list is placed under the box again to suit its number of entries.
    const int count = lstDisp_->ListCount();
    if (typed.isEmpty() || count == 0) {
        lstDisp_->hide();
    } else if (!lstDisp_->isHidden()) {
        lstDisp_->ShowBelow(edtSymbol_, count >= 3 ? 6 : 2);
    }
}

void frmBulkOrder::SymbolGotFocus() {
    const QString product = vb::Trim(cmbProduct_->Text());
    const QString text = edtSymbol_->text();
    // The box already holds a symbol of this product, as "FUTIDX-ABC" does for FUTIDX, so the text
    // is kept and typing goes on at its end.
    if (!product.isEmpty() && text.left(6) == product) {
        edtSymbol_->setCursorPosition(static_cast<int>(text.size()));
    } else if (!product.startsWith(QLatin1String("FUT")) &&
               !product.startsWith(QLatin1String("OPT"))) {
        // Products that are not contracts have no prefix; with the whole text selected, the next
        // key replaces the old symbol.
        edtSymbol_->selectAll();
    } else {
        // Two steps on purpose: setting "F" makes SymbolChange load the list as for a first typed
        // character, and setting "FUTIDX-" then rolls it to the product. Writing the prefix in one
        // go would skip the load.
        edtSymbol_->setText(product.left(1));
        edtSymbol_->setText(product + QLatin1Char('-'));
        edtSymbol_->setCursorPosition(static_cast<int>(edtSymbol_->text().size()));
    }
}

// Capitalises letters, lets Enter take the symbol, and protects a product name that stands alone
// in the box from being typed over.
void frmBulkOrder::SymbolKeyPress(int16_t& key) {
    if (key >= 'a' && key <= 'z') {
        key = static_cast<int16_t>(key - 32);
    }
    if (key == 13) {
        key = 0;
        // TakeSymbol closes the list before the side box gets the focus, so the got-focus handler
        // of that box finds it hidden and does not take the symbol again.
        if (!lstDisp_->isHidden()) {
            TakeSymbol(false);
        }
        Combo1_->setFocus();
        lstDisp_->hide();
        return;
    }
    const QString product = vb::Trim(cmbProduct_->Text());
    // The keys below are restricted only when the box holds just the product; a fuller symbol is
    // edited freely.
    if (product.isEmpty() || vb::Trim(edtSymbol_->text()) != product) {
        return;
    }
    // The box holds the product alone, as after erasing the dash of "FUTIDX-".
    const auto toEnd = [&] {
        edtSymbol_->setCursorPosition(static_cast<int>(edtSymbol_->text().size()));
    };
    // Backspace (8) and Space (32) are swallowed, so the product name stays whole and the cursor
    // returns to its end.
    if (key == 8 || key == 32) {
        key = 0;
        toEnd();
    } else if (key == '.') {
        key = 0;
        edtSymbol_->setText(product);
        toEnd();
    } else if (edtSymbol_->selectedText().size() >= 2) {
        // With two or more characters selected, the key would replace part of the product name, so
        // it is dropped.
        key = 0;
        toEnd();
    }
}

// Takes the highlighted symbol and its board, or just closes the list when nothing is selected.
// From the list itself the focus goes on to the price type; from the boxes the caller decides
// where it goes.
void frmBulkOrder::TakeSymbol(bool fromList) {
    const int item = lstDisp_->SelectedItem();
    if (item >= 1 && item <= lstDisp_->ListCount()) {
        // The board is read before the symbol is set, because setting the text runs SymbolChange,
        // which can change the list.
        lbltxtBoard_->setText(lstDisp_->SubItemText(item));
        edtSymbol_->setText(vb::Trim(lstDisp_->ItemText(item)));
    }
    // Comes after setText, since SymbolChange may have placed the list under the box again.
    lstDisp_->hide();
    if (fromList) {
        cmbmtype_->setFocus();
    }
}

// Takes the highlighted investor when the list is open, otherwise keeps the typed ID, and moves on
// to the short sale box when that is shown, else to Submit.
void frmBulkOrder::TakeInvestor() {
    if (!lstInvID_->isHidden() && startup::State().IsInvestorMasterLoaded) {
        const int item = lstInvID_->SelectedItem();
        if (item >= 1 && item <= lstInvID_->ListCount()) {
            // Raised around setText so the change handler does not rebuild the list or mark the
            // text as typed.
            takingInvestor_ = true;
            edtInvestorID_->setText(vb::Trim(lstInvID_->ItemText(item)));
            takingInvestor_ = false;
        }
    }
    lstInvID_->hide();
    if (!chkShortSell_->isHidden()) {
        if (chkShortSell_->isEnabled()) {
            chkShortSell_->setFocus();
        }
    } else if (cmd_Place_->isEnabled()) {
        cmd_Place_->setFocus();
    }
}

// Lets digits and Backspace (8) through. Enter goes to the price, then the trigger price, and to
// the investor when neither can take it. Other keys, signs and the decimal point among them, are
// swallowed.
void frmBulkOrder::QuantityKey(int16_t& key) {
    if ((key >= '0' && key <= '9') || key == 8) {
        return;
    }
    if (key == 13 && !FocusFirst({edtprice_, edtTriggerPrice_})) {
        edtInvestorID_->setFocus();
    }
    key = 0;
}

void frmBulkOrder::PriceKey(QLineEdit* box, int16_t& key) {
    if (key == 13) {
        key = 0;
        if (box == edtprice_) {
            FocusFirst({edtTriggerPrice_, edtInvestorID_, cmd_Place_});
        } else if (!FocusFirst({edtInvestorID_})) {
            cmd_Place_->setFocus();
        }
        return;
    }
    // The filter judges the new character against the text already in the box. It may hand back a
    // different character, which is then typed instead; no character drops the key.
    const std::optional<QChar> kept =
        entry::FilterPriceChar(box->text(), QChar(static_cast<char16_t>(key)), false);
    key = kept ? static_cast<int16_t>(kept->unicode()) : int16_t{0};
}

// Moves a price by one step. Currency products use 0.0025 at four decimals in both boxes, the
// price box on the Rix and Vey exchanges uses the symbol's own tick, and the rest use the default
// of PriceStep. When no step can be made, the text stays.
void frmBulkOrder::StepPrice(QLineEdit* box, bool up) {
    const QString product = vb::Trim(cmbProduct_->Text());
    entry::PriceStep step;
    if (IsCurrency(product)) {
        step = {0.0025, 4};
    } else if (box == edtprice_ && RixOrVey(cmbexcode_->Text())) {
        step = {
            mdlLineReader::GetTickSize(vb::Trim(edtSymbol_->text()), cmbexcode_->Text(), product),
            2};
    }
    if (const auto next = entry::StepPrice(box->text(), up ? 1 : -1, step, false)) {
        box->setText(*next);
    }
}

// The lot of the symbol in the panel, or 0 when the box is empty, the product has no kind to look
// up, or the lookup faults. The value is kept outside the guarded block so there is a result to
// return in each case.
int32_t frmBulkOrder::GetLot() {
    int32_t lot = 0;
    err::Guard(Location("GetLot"), [&] {
        const QString symbol = vb::Trim(edtSymbol_->text());
        if (symbol.isEmpty()) {
            return;
        }
        const QString kind = mdlLineReader::KindOfProduct(cmbProduct_->Text());
        if (kind.isEmpty()) {
            return;
        }
        lot = mdlLineReader::GetLotSize(symbol, vb::Trim(cmbexcode_->Text()).toUpper(), kind);
    });
    return lot;
}

// ---- Checks ----

bool frmBulkOrder::CheckEntryValidation() {
    int16_t& failed = mdlMain::EntryShared().ValidationFailed;
    failed = 0;
    bool passed = false;
    // The box is emptied before it gets the focus, so for a contract the got-focus handler of the
    // symbol box can write the product prefix back.
    const auto fail = [&](const QString& text, int flags, const QString& title, QWidget* focus,
                          bool empty) {
        prompt::MsgBox(text, flags, title);
        if (auto* box = qobject_cast<QLineEdit*>(focus); box != nullptr && empty) {
            box->clear();
        }
        focus->setFocus();
        failed = 1;
    };
    // The returns inside leave only this block, not the method. The passed flag is set on the last
    // line alone, so a refusal and a fault both end as a failed entry.
    const bool ran = err::Guard(QStringLiteral("CheckEntryValidation"), [&] {
        const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        const QString exchange = cmbexcode_->Text();
        const QString product = vb::Trim(cmbProduct_->Text());
        const QString shown = edtSymbol_->text();
        const QString symbol = vb::Trim(shown);
        const QString type = vb::Trim(cmbmtype_->Text()).toUpper();
        const QString side = Combo1_->Text();
        const double qty = vb::Val(edtQty_->text());
        const double price = vb::Val(edtprice_->text());
        const double trigger = vb::Val(edtTriggerPrice_->text());
        const QString invalid = QStringLiteral("Invalid Symbol.");
        // Equities outside the Rix and Vey exchanges must carry a series in brackets: first it has
        // to be there, then it has to be a valid one.
        if (product == kEquity && !RixOrVey(exchange)) {
            if (!mdlMain::HasSeriesSuffix(shown)) {
                return fail(Edition4()
                                ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed "
                                                 "within ( )")
                                : QStringLiteral("Enter Symbol with valid Series enclosed within "
                                                 "( )"),
                            prompt::vbInformation, QStringLiteral("Symbol field Validation"),
                            edtSymbol_, false);
            }
            if (!mdlMain::IsValidSeriesSuffix(shown)) {
                return fail(invalid, prompt::vbCritical, {}, edtSymbol_, true);
            }
        } else if (product == kEquity) {
            // Rix and Vey equities are checked as file lines are: a series, when there is one,
            // must be well formed; a bare symbol goes to the lookup.
            if (mdlMain::HasSeriesSuffix(shown) && !mdlMain::IsValidSeriesSuffix(shown)) {
                return fail(invalid, prompt::vbCritical, {}, edtSymbol_, true);
            }
        } else if (symbol.left(6) != product) {
            // A contract's symbol begins with its six-letter product, as "FUTSTK-..." does for
            // FUTSTK. The text is left in the box to be corrected.
            return fail(invalid, prompt::vbCritical, {}, edtSymbol_, false);
        }
        if (symbol.isEmpty()) {
            return fail(QStringLiteral("Enter Valid Symbol."), prompt::vbInformation,
                        QStringLiteral("Symbol field is required"), edtSymbol_, true);
        }
        if (!mdlGenericCodes::CheckSymbolValidation(symbol, exchange, cmbProduct_->Text())) {
            return fail(invalid, prompt::vbCritical, {}, edtSymbol_, true);
        }
        // Val reads an empty box as 0, so a missing quantity is refused here too.
        if (!(qty > 0)) {
            return fail(QStringLiteral("Quantity should be greater than Zero."),
                        prompt::vbInformation, QStringLiteral("Quantity field is required"),
                        edtQty_, true);
        }
        // Market types carry no price, so only the others must have one above zero.
        const bool market = type == QLatin1String("MKT") || type == QLatin1String("STPMKT");
        if (!market && !(price > 0)) {
            return fail(QStringLiteral("Price Should be Greater than Zero"), prompt::vbInformation,
                        QStringLiteral("Price field is required"), edtprice_, true);
        }
        // A stop limit BUY needs its trigger at or below the price, a SELL at or above it. With a
        // price of 100, a BUY passes at trigger 99 and is refused at 101, a SELL the other way
        // round; 100 passes for both.
        if (type == QLatin1String("STPLMT") &&
            (side == QLatin1String("BUY") || side == QLatin1String("SELL"))) {
            const bool buy = side == QLatin1String("BUY");
            // Tested before the comparison because an empty box reads as 0, and a SELL would then
            // be told that its trigger is too low rather than missing.
            if (vb::Trim(edtTriggerPrice_->text()).isEmpty()) {
                return fail(QStringLiteral("Enter Trigger Price"), prompt::vbInformation, {},
                            edtTriggerPrice_, false);
            }
            if (buy && price < trigger) {
                return fail(QStringLiteral("Trigger Price Should be lesser than or equal to Pirce"),
                            prompt::vbCritical, {}, edtTriggerPrice_, true);
            }
            if (!buy && price > trigger) {
                return fail(
                    QStringLiteral("Trigger Price Should be greater than or equal to Price"),
                    prompt::vbCritical, {}, edtTriggerPrice_, true);
            }
        }
        // Both stop types need a trigger above zero, STPMKT having had no trigger check until
        // here.
        if (type != QLatin1String("LMT") && type != QLatin1String("MKT") && !(trigger > 0)) {
            return fail(QStringLiteral("Trigger Price Should be Greater than Zero"),
                        prompt::vbInformation, {}, edtTriggerPrice_, true);
        }
        if (type == QLatin1String("STPMKT") && exchange == n.BseEquity) {
            return fail(QStringLiteral("Cannot place STPMKT Order for BSE"), prompt::vbInformation,
                        {}, cmbmtype_, false);
        }
        const auto& limits = session::Flags();
        // The supervisor's limits warn rather than forbid: the question comes only when the limit
        // is exceeded, Yes carries on with the checks, and No fails the entry with the value still
        // in its box.
        if (qty > limits.SupervisorQtyLimit &&
            prompt::MsgBox(
                QStringLiteral("Quantity Voilates the limit set by Supervisor. Continue?"),
                prompt::vbYesNo | prompt::vbCritical) == prompt::vbNo) {
            edtQty_->setFocus();
            failed = 1;
            return;
        }
        // The value limit is held as text, hence Val. An order of 500 at 120.5 is worth 60250 and
        // would bring the question up under a limit of 50000.
        if (qty * price > vb::Val(limits.SupervisorValueLimit) &&
            prompt::MsgBox(QStringLiteral("Value Violates the limit set by Supervisor. Continue?"),
                           prompt::vbYesNo | prompt::vbCritical) == prompt::vbNo) {
            edtprice_->setFocus();
            failed = 1;
            return;
        }
        if (vb::Trim(edtInvestorID_->text()).isEmpty()) {
            return fail(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                        QStringLiteral("Investor ID field is required"), edtInvestorID_, false);
        }
        passed = true;
    });
    if (!ran || !passed) {
        // A fault inside a check fails the entry too.
        failed = 1;
        return false;
    }
    return true;
}

// Puts the panel's values into the shape of a file line, so typed rows meet the same lot and tick
// test as loaded ones. An empty answer from LotAndTick means passed; a fault counts as failed.
bool frmBulkOrder::LotValidation() {
    bool ok = false;
    err::Guard(Location("LotValidation"), [&] {
        QStringList f;
        // The line needs a place for each column before any can be set by its index; columns not
        // set below stay empty.
        for (int i = 0; i < bulk::kColumns; ++i) {
            f << QString();
        }
        f[bulk::Exch] = cmbexcode_->Text();
        f[bulk::Product] = vb::Trim(cmbProduct_->Text());
        f[bulk::Symbol] = vb::Trim(edtSymbol_->text());
        f[bulk::Qty] = vb::Trim(edtQty_->text());
        f[bulk::Price] = vb::Trim(edtprice_->text());
        // The price type is not looked at: an empty price alone skips the tick test.
        f[bulk::PriceType] = QStringLiteral("LMT");
        f[bulk::Board] = ModifyMode() ? lbltxtBoard_->text()
                                      : mdlGenericCodes::GetBoardName(lbltxtBoard_->text());
        ok = bulk::LotAndTick(f, f[bulk::Symbol]).isEmpty();
    });
    return ok;
}

// ---- Submit, modify, delete ----

bool frmBulkOrder::ModifyMode() const {
    return cmd_Place_->property("Tag").toString() == QLatin1String("Modify");
}

// Writes the panel into the grid's table, as a new row or over the current one. For a modification
// it relies on the table still standing on the row ModifyRow chose, which the disabled grid
// ensures.
void frmBulkOrder::Submit() {
    if (sending_ || !CheckEntryValidation()) {
        return;
    }
    const bool modify = ModifyMode();
    grid::MemTable& t = grdBulkOrder_->table();
    const QDate d = ExpDT_->date();
    // A new row whose date box is closed gets "0". The value is written only when the fill type
    // box is enabled, so a modification, which locks that box, keeps the date the row had.
    const QString expDate = !ExpDT_->isEnabled() && !modify
                                ? QStringLiteral("0")
                                : QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day());
    // Compared as text, so "10" and "10.0" count as a change. After the message the modification
    // stays open, with the panel filled and the rest of the window locked.
    if (modify && vb::Trim(edtprice_->text()) == Value(t, "Price") &&
        vb::Trim(edtQty_->text()) == Value(t, "Qty")) {
        prompt::MsgBox(QStringLiteral("Order Details Not Modified"), prompt::vbExclamation);
        return;
    }
    // Records count from 0 and the No column from 1: changing record 2 writes 3, and adding to a
    // table of four rows writes 5.
    const int position = modify ? t.recNo() + 1 : t.recordCount() + 1;
    t.beginUpdate();
    if (!modify) {
        if (t.recordCount() >= bulk::kMaxRows) {
            // Balances beginUpdate on this early way out, before the message box holds up the
            // method.
            t.endUpdate();
            prompt::MsgBox(Word() + QStringLiteral(" Order should Accept only 1000 Records"),
                           prompt::vbInformation);
            return;
        }
        t.append();
        // With a typed row added, the grid no longer stands for the loaded file alone.
        FileNm.clear();
    } else {
        t.edit();
        // Drops the mark of an earlier check, so a row whose new values pass does not keep it.
        t.setFieldByName(QStringLiteral("BoolHidd"), QString());
        saveTag_ = true;
    }
    dataChanged_ = true;
    // A lot or tick failure does not keep the order out: the row is stored with BoolHidd set to
    // "1". The test reads the panel, so it can run before the fields are written.
    if (!LotValidation()) {
        t.setFieldByName(QStringLiteral("BoolHidd"), QStringLiteral("1"));
    }
    const auto set = [&t](const char* field, const QString& value) {
        t.setFieldByName(QLatin1String(field), value);
    };
    set("No", QString::number(position));
    set("Exch", cmbexcode_->Text());
    set("Product", cmbProduct_->Text());
    set("Symbol", vb::Trim(edtSymbol_->text()));
    set("KeyF", QString::number(QRandomGenerator::global()->bounded(1000.0), 'f', 3));
    set("Segment", cmbsettype_->Text());
    set("Qty", edtQty_->text());
    set("FillType", cmbfilltype_->Text());
    set("Price", edtprice_->text());
    set("Client Id", edtInvestorID_->text());
    set("B/S", !chkShortSell_->isHidden() && chkShortSell_->isChecked()
                   ? QStringLiteral("SELL SHORT")
                   : Combo1_->Text());
    set("PriceType", cmbmtype_->Text());
    set("TriggerPrice", edtTriggerPrice_->text());
    if (cmbfilltype_->isEnabled()) {
        set("ExpDate", expDate);
    }
    set("Board",
        modify ? lbltxtBoard_->text() : mdlGenericCodes::GetBoardName(lbltxtBoard_->text()));
    set("Refusal", QString());  // the row now holds the panel's values, checked again to send
    t.post();
    t.endUpdate();
    SyncRowCount();
    // Done while a modification still has the investor box locked, so its change handler ignores
    // the clearing. For the symbol, the empty text closes the list.
    for (QLineEdit* box : {edtSymbol_, edtQty_, edtprice_, edtTriggerPrice_, edtInvestorID_}) {
        box->clear();
    }
    chkShortSell_->setChecked(false);
    if (!modify) {
        Command1_->setEnabled(true);
        return;
    }
    // Unlocks the window before the message, so it is back to normal entry while the box waits.
    LeaveModify();
    prompt::MsgBox(QStringLiteral("Record Modified Successfully"), prompt::vbInformation);
}

// Closes or opens everything around a modification. The quantity and price boxes and Submit are
// not touched, which leaves them for changing the row.
void frmBulkOrder::SetEntryLocked(bool locked) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmbexcode_, cmbProduct_, edtSymbol_, edtInvestorID_,
                                         chkShortSell_, cmbmtype_, cmbfilltype_, Combo1_}) {
        w->setEnabled(!locked);
    }
    // In the Ulvan edition the segment stays closed on unlocking too, in line with ProductClick.
    cmbsettype_->setEnabled(!locked && !Edition4());
    for (QPushButton* b :
         {Command1_, Command2_, Command3_, Command4_, Command5_, Command6_, Command7_}) {
        b->setEnabled(!locked);
    }
    // Keeps another row from being picked in the grid while Submit is to write to the current one.
    grdBulkOrder_->setEnabled(!locked);
    setCloseButtonEnabled(!locked);
}

// Ends a modification. The Tag must go, or the choice rules would stay off and the next Submit
// would overwrite the current row instead of adding one.
void frmBulkOrder::LeaveModify() {
    cmd_Place_->setProperty("Tag", QString());
    SetEntryLocked(false);
    ExpDT_->setEnabled(vb::Trim(cmbfilltype_->Text()) == QLatin1String("GTD"));
}

// Loads the focused row into the panel and locks the rest of the window until Submit. An empty
// grid or a running pass is left alone.
void frmBulkOrder::ModifyRow() {
    grid::MemTable& t = grdBulkOrder_->table();
    if (t.recordCount() == 0 || sending_) {
        return;
    }
    err::Guard(Location("grdBulkOrder_OnDblClick"), [&] {
        // A negative number means no focused row; the table's current record is used then.
        const int row = grdBulkOrder_->focusedRow();
        if (row >= 0) {
            t.setRecNo(row);
        }
        // The panel would take the cut values for the order's own.
        if (!LineCutByGrid(t.recNo()).isEmpty()) {
            prompt::MsgBox(QStringLiteral("Line ") +
                               QString::number(Value(t, "FileLine").toInt() + 1) +
                               QStringLiteral(": ") + Value(t, "Refusal") +
                               QStringLiteral(". Correct the line in the file and Browse it "
                                              "again."),
                           prompt::vbExclamation);
            return;
        }
        // Set before the boxes are filled, so PriceTypeRule and the choice rules stand down and do
        // not put defaults over the row's values.
        cmd_Place_->setProperty("Tag", QStringLiteral("Modify"));
        cmbexcode_->setText(Value(t, "Exch"));
        cmbProduct_->setText(Value(t, "Product"));
        edtSymbol_->setText(Value(t, "Symbol"));
        cmbsettype_->setText(Value(t, "Segment"));
        edtQty_->setText(Value(t, "Qty"));
        cmbfilltype_->setText(Value(t, "FillType"));
        edtprice_->setText(Value(t, "Price"));
        edtInvestorID_->setText(Value(t, "Client Id"));
        const QString side = Value(t, "B/S");
        const bool shortSale = side == QLatin1String("SELL SHORT");
        Combo1_->setText(shortSale ? QStringLiteral("SELL") : side);
        chkShortSell_->setChecked(shortSale);
        cmbmtype_->setText(Value(t, "PriceType"));
        edtTriggerPrice_->setText(Value(t, "TriggerPrice"));
        lbltxtBoard_->setText(Value(t, "Board"));
        SetEntryLocked(true);
        ExpDT_->setEnabled(false);
        ShowPanel(true);
        // Setting the symbol and investor texts above ran their change handlers, which may have
        // opened these lists.
        lstDisp_->hide();
        lstInvID_->hide();
        edtQty_->setFocus();
    });
}

// Shows or folds the panel, turns the arrow of the button to match, and sets the height for that
// state; the width is kept. At 15 twips to the pixel, 6870 is 458 pixels and 5460 is 364.
void frmBulkOrder::ShowPanel(bool show) {
    Picture1_->setVisible(show);
    Command4_->setText(show ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC"));
    resize(width(), forms::Twips::toPx(show ? 6870 : 5460));
    KeepWhole();
}

void frmBulkOrder::KeepWhole() {
    // The least width of the design holds the bar only at the design's font; the least width
    // a screen's font and the style's buttons need may be more.
    setMinimumWidth(std::max(minimumWidth(), layout()->totalMinimumSize().width()));
    // Comes after the minimum width is raised, since that can widen the window and push its edge
    // off the screen.
    forms::KeepOnScreen(*this);
}

void frmBulkOrder::TogglePanel() {
    // isHidden tells the panel's own state even when the window itself is not showing, where
    // isVisible would be false either way.
    ShowPanel(Picture1_->isHidden());
}
