/*
 * Runs the symbol picker shared by contract detail windows: an exchange combo, a product combo, a
 * symbol box, a Refresh button and a drop-down list of symbols. MakePicker builds the widgets and
 * keeps their pointers. WirePicker must follow it, since it creates the list and routes key, click
 * and text events to the free functions here. A chosen row goes into the symbol box and focus
 * moves to Refresh. A request then passes through ReadyToAsk, which checks the symbol and clears
 * old details, and Send, which logs and sends it.
 */
#include "instruments/DetailsPicker.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "core/err/Guard.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbForm.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/MainSubscriptions.h"
#include "widgets/LookAheadList.h"

using session::Edition;

namespace instruments {

// The static list is shared by every caller in the process, so a topic subscribed for one window
// is skipped when another window asks for it.
void SubscribeAnswerOnce(const QStringList& topics, const QString& label) {
    static QStringList subscribed;
    for (const QString& topic : topics) {
        if (subscribed.contains(topic)) {
            continue;
        }
        // Recorded before the call, so the topic counts as done whatever Subscribe does, and later
        // calls pass over it.
        subscribed << topic;
        err::Guard(label, [&] {
            notification::MainSubscriptions::Subscribe(mdlMainGenericCode::ClientHandle(), topic);
        });
    }
}

void SymbolKeyDown(widgets::LookAheadList& list, int16_t& key) {
    if (key == 40) {
        if (list.isVisible()) {
            list.setFocus();
        }
        // Swallowed even while the list is hidden, so the box never acts on this key.
        key = 0;
    }
}

// Prepares the box for typing on focus. Text already starting with the product keeps its content
// and gets the caret at its end. An FUT or OPT product is filled in with a dash, and for other
// products the whole text is selected so that typing replaces it.
void SymbolFocus(QLineEdit& box, const QString& product) {
    if (box.text().left(6) == product) {
        box.end(false);
    } else if (product.startsWith(QLatin1String("FUT")) ||
               product.startsWith(QLatin1String("OPT"))) {
        // The text is set in two steps, so a textChanged handler sees both: for product FUTIDX,
        // first F and then FUTIDX-.
        box.setText(product.left(1));
        box.setText(product + QLatin1Char('-'));
        box.end(false);
    } else {
        box.selectAll();
    }
}

// Upper-cases letters through the key reference (b, 98, becomes B, 66), then guards the product
// prefix. The guard applies only while the trimmed box text equals the product; once more has been
// typed, keys pass through.
void SymbolKeyPress(QLineEdit& box, const QString& product, int16_t& key) {
    if (key >= 'a' && key <= 'z') {
        key = static_cast<int16_t>(key - 'a' + 'A');
    }
    if (vb::Trim(box.text()) != vb::Trim(product)) {
        return;
    }
    // Backspace and space are dropped, so the prefix is neither shortened nor padded.
    if (key == 8 || key == 32) {
        key = 0;
        box.end(false);
    } else if (key == 46) {
        box.setText(product);
        key = 0;
        // With two or more characters selected, a typed key would overwrite part of the prefix, so
        // it is dropped and the selection removed.
        box.end(false);
    } else if (box.selectedText().size() >= 2) {
        key = 0;
        box.end(false);
    }
}

// Returns true when the symbol must not be used. The tests run from cheap to specific: blank, then
// the bracketed ending if seriesRule is set, then the check against exchange and product. They
// work on trimmed text, but an accepted box is not rewritten.
bool SymbolRefused(QLineEdit& box, const QString& exchange, const QString& product,
                   bool seriesRule) {
    const QString text = vb::Trim(box.text());
    const auto refuse = [&box](const QString& message) {
        prompt::MsgBox(message, prompt::vbCritical);
        box.setFocus();
        box.clear();
        return true;
    };
    if (text.isEmpty()) {
        return refuse(QStringLiteral("Symbol field should not be Blank."));
    }
    if (seriesRule) {
        // A bracketed series or group of one or two characters ends the symbol.
        if (!mdlMain::HasSeriesSuffix(text)) {
            // Unlike the other refusals, this one keeps the text and focus as they are, so the
            // missing ending can simply be added.
            prompt::MsgBox(
                session::IsEdition(Edition::Ulvan)
                    ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                    : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                prompt::vbInformation, QStringLiteral("Symbol field Validation"));
            return true;
        }
        if (!mdlMain::IsValidSeriesSuffix(text)) {
            return refuse(QStringLiteral("Invalid Symbol.."));
        }
    }
    if (!mdlGenericCodes::CheckSymbolValidation(text, exchange, product)) {
        return refuse(QStringLiteral("Invalid Symbol."));
    }
    return false;
}

void TakeRowToRefresh(widgets::LookAheadList& list, QLineEdit& box, QWidget& refresh) {
    const int item = list.SelectedItem();
    // Rows count from 1; a lower value means no row is selected, and the typed text stays.
    if (item >= 1) {
        box.setText(vb::Trim(list.ItemText(item)));
    }
    // Focus moves before the list is hidden, because Qt passes focus on by itself when a focused
    // widget disappears. Hiding comes last, so the list ends up closed whatever a textChanged
    // handler did during setText.
    refresh.setFocus();
    list.hide();
}

void RefreshPickerKeyPress(widgets::LookAheadList& list, QLineEdit& box, QWidget& refresh,
                           const QString& product, int16_t& key) {
    if (key != 13) {
        SymbolKeyPress(box, product, key);
        return;
    }
    // Enter takes a row only from a visible list. A selection left in a hidden list is ignored and
    // the typed symbol stands.
    if (list.isVisible() && list.SelectedItem() >= 1) {
        box.setText(vb::Trim(list.ItemText(list.SelectedItem())));
    }
    refresh.setFocus();
    list.hide();
    key = 0;
}

// The handlers hold references to the box, list, button and combo, so these must live as long as
// the form can raise events. The name prefix is copied because it is local, and the product text
// is read at each event, so a changed product takes effect at once.
void WireRefreshPicker(forms::FormBase& form, QLineEdit& box, widgets::LookAheadList& list,
                       QWidget& refresh, const forms::VbComboBox& product) {
    const QString name = form.name() + QLatin1Char('.');
    form.onGotFocus(&box, [&box, &product, name] {
        err::Guard(name + QStringLiteral("edtSymbol_GotFocus"),
                   [&] { SymbolFocus(box, product.Text()); });
    });
    form.onKeyPress(&box, [&, name](int16_t& key) {
        err::Guard(name + QStringLiteral("edtSymbol_KeyPress"),
                   [&] { RefreshPickerKeyPress(list, box, refresh, product.Text(), key); });
    });
    form.onKeyDown(&box, [&list, name](int16_t& key, int16_t) {
        err::Guard(name + QStringLiteral("edtSymbol_KeyDown"), [&] { SymbolKeyDown(list, key); });
    });
    const auto take = [&list, &box, &refresh, name](const char* handler) {
        err::Guard(name + QLatin1String(handler), [&] { TakeRowToRefresh(list, box, refresh); });
    };
    list.events.DblClick = [take] { take("lstDisp_DblClick"); };
    list.events.KeyDown = [take](int16_t& key, int16_t) {
        // Escape takes the selected row too, just as Enter, Tab and a double click do.
        if (key == 27) {
            take("lstDisp_KeyDown");
        }
    };
    list.events.KeyPress = [take](int16_t& key) {
        if (key == 13 || key == 9) {
            take("lstDisp_KeyPress");
        }
    };
}

// Every widget is a child of the frame, and the frame of the window, so Qt deletes them. The
// picker holds plain pointers and can be copied freely. The frame is not added to a window layout
// here.
ContractPicker::ContractPicker(QWidget& window, const char* refreshName, int symbolMinimumWidth)
    : frame(new QGroupBox(&window)) {
    frame->setObjectName(QStringLiteral("Frame1"));
    const auto combo = [this](const char* name) {
        auto* c = new forms::VbComboBox(frame);
        c->setObjectName(QString::fromLatin1(name));
        c->setDropDownList(true);
        return c;
    };
    exchange = combo("cmbExchange");
    product = combo("cmbProduct");
    symbol = new QLineEdit(frame);
    symbol->setObjectName(QStringLiteral("edtSymbol"));
    refresh = new QPushButton(QStringLiteral("Refresh"), frame);
    refresh->setObjectName(QString::fromLatin1(refreshName));
    // In a dialog, an auto-default button can be pressed by Enter from another field; here Enter
    // belongs to the key handlers.
    refresh->setAutoDefault(false);
    grid = new QGridLayout(frame);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->addWidget(new QLabel(QStringLiteral("Exchange"), frame), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Product"), frame), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Symbol"), frame), 0, 2);
    grid->addWidget(exchange, 1, 0);
    grid->addWidget(product, 1, 1);
    grid->addWidget(symbol, 1, 2);
    grid->addWidget(refresh, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(2, symbolMinimumWidth);
}

ContractPicker ContractDetailsForm::MakePicker(const char* refreshName, int symbolMinimumWidth) {
    const ContractPicker picker(*this, refreshName, symbolMinimumWidth);
    cmbExchange_ = picker.exchange;
    cmbProduct_ = picker.product;
    edtSymbol_ = picker.symbol;
    cmdRefresh_ = picker.refresh;
    return picker;
}

void ContractDetailsForm::WirePicker(const ContractPicker& picker, PickerHandlers handlers) {
    // Parented to the form rather than the frame, so the list can extend below the frame, and
    // PlaceList can position it in form coordinates.
    lstDisp_ = new widgets::LookAheadList(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    lstDisp_->setColumns(1);
    lstDisp_->hide();
    const QString prefix = name() + QLatin1Char('.');
    picker.exchange->onClick([prefix, click = std::move(handlers.exchangeClick)] {
        err::Guard(prefix + QStringLiteral("cmbExchange_Click"), click);
    });
    QLineEdit* symbol = picker.symbol;
    // A symbol belongs to its product, so choosing a product empties the box, which also raises
    // the text change handler if it held text.
    picker.product->onClick([symbol] { symbol->clear(); });
    connect(symbol, &QLineEdit::textChanged, this,
            [prefix, change = std::move(handlers.symbolChange)] {
                err::Guard(prefix + QStringLiteral("edtSymbol_Change"), change);
            });
    connect(picker.refresh, &QPushButton::clicked, this, std::move(handlers.refreshClick));
    WireRefreshPicker(*this, *symbol, *lstDisp_, *picker.refresh, *picker.product);
}

QString ContractDetailsForm::Label(const char* handler) const {
    return name() + QLatin1Char('.') + QLatin1String(handler);
}

QLineEdit* ContractDetailsForm::Box(const char* name, const forms::Caller& caller) const {
    // A box the window lacks is a misspelt name: error 438 with its journal line.
    return &forms::Control<QLineEdit>(*this, QString::fromLatin1(name), caller);
}

void ContractDetailsForm::TakeRow() {
    err::Guard(Label("lstDisp_DblClick"),
               [this] { TakeRowToRefresh(*lstDisp_, *edtSymbol_, *cmdRefresh_); });
}

// The result travels in SymbolInvalid, which ReadyToAsk reads straight after the call.
void ContractDetailsForm::CheckValidation() {
    err::Guard(Label("CheckValidation"), [this] {
        SymbolInvalid = false;
        SymbolInvalid =
            SymbolRefused(*edtSymbol_, cmbExchange_->Text(), cmbProduct_->Text(), false);
    });
}

bool ContractDetailsForm::ReadyToAsk() {
    ensureLoaded();
    lstDisp_->hide();
    CheckValidation();
    if (SymbolInvalid) {
        return false;
    }
    // Cleared only once the symbol has passed, so a refusal does not reach this step and the
    // earlier details are not cleared here.
    ClearDetails();
    return true;
}

int32_t ContractDetailsForm::Send(const char* topic, const void* request, int32_t length,
                                  const QString& sentLine) {
    // Logged before sending, so the line is written even if the send then fails.
    refdata::Settings().WriteLog(2, 1, sentLine);
    return mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), topic, request, length);
}

void ContractDetailsForm::ListMarkets(const QStringList& names) {
    cmbExchange_->Clear();
    for (const QString& name : names) {
        // Repeated names are added once: A, B, A gives two rows. An empty list of names leaves the
        // combo empty with nothing selected.
        if (cmbExchange_->findText(name) < 0) {
            cmbExchange_->AddItem(name);
        }
    }
    if (cmbExchange_->ListCount() > 0) {
        cmbExchange_->setListIndex(0);
    }
}

bool ContractDetailsForm::ShowsAnswers() const {
    return isLoaded() && Visible();
}

bool ContractDetailsForm::EscapeHides(int16_t keyAscii) {
    // While the list has focus, Escape is left to the list's own handler. Returns true only when
    // the key was used here.
    if (keyAscii != 27 || lstDisp_->hasFocus()) {
        return false;
    }
    err::Guard(Label("Form_KeyPress"), [this] {
        ClearDetails();
        Hide();
    });
    return true;
}

void ContractDetailsForm::OpenFor(const QString& exchange, const QString& inSymbol) {
    ensureLoaded();
    SelectIfListed(*cmbExchange_, vb::Trim(exchange));
    // The product is the first six characters: FUTIDX-ABC selects FUTIDX. The symbol is filled in
    // afterwards because the product's click handler clears the box.
    SelectIfListed(*cmbProduct_, vb::Trim(inSymbol.left(6)));
    edtSymbol_->setText(vb::Trim(inSymbol));
    mdlMainGenericCode::ShowAndRaise(name());
    cmdRefresh_->setFocus();
    cmdrefresh_Click();
}

void ContractDetailsForm::ShowSymbolList(const QString& typed, int widest, int rowsBeforeCut) {
    if (lstDisp_->ListCount() > 0) {
        PlaceList(*lstDisp_, *edtSymbol_, *this, 50, 700);
        // The column is narrowed only when the list has more than rowsBeforeCut rows and is wider
        // than widest; shorter lists keep their width.
        if (lstDisp_->ListCount() > rowsBeforeCut && lstDisp_->columnWidth(0) > widest) {
            lstDisp_->setColumnWidth(0, widest);
        }
    } else {
        lstDisp_->hide();
    }
    // Blank input hides the list even when it still holds rows.
    if (typed.isEmpty()) {
        lstDisp_->hide();
    }
}

void ContractDetailsForm::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    // Outside a program shutdown, closing the window only clears and hides it, so it stays loaded
    // for reuse. During shutdown cancel is left untouched.
    if (!mdlMainGenericCode::State().Closing && !forms::FormRegistry::Quitting()) {
        cancel = true;
        ClearDetails();
        Hide();
    }
}

void SelectIfListed(forms::VbComboBox& combo, const QString& text) {
    // MatchFixedString ignores case, so nse finds NSE. Text that is not listed leaves the current
    // choice in place.
    if (combo.findText(text, Qt::MatchFixedString) >= 0) {
        combo.setText(text);
    }
}

void PlaceList(widgets::LookAheadList& list, const QLineEdit& box, QWidget& window,
               int overlapTwips, int heightTwips) {
    if (window.layout() != nullptr) {
        window.layout()->activate();  // the box's place before the window is first shown
    }
    // The box must be a descendant of the window for mapTo to work. The list takes the box's width
    // and starts overlapTwips above its lower edge. A twip is 1/1440 inch, so a height of 700 is
    // just under half an inch.
    const QPoint at = box.mapTo(&window, QPoint(0, 0));
    list.setGeometry(at.x(), at.y() + box.height() - forms::Twips::toPx(overlapTwips), box.width(),
                     forms::Twips::toPx(heightTwips));
    // Puts the list above its sibling widgets; it does not make a hidden list visible.
    list.raise();
}

}  // namespace instruments
