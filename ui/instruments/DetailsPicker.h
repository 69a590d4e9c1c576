#pragma once
// What the pickers of the details windows share: the symbol box's focus and key rules, the
// symbol checks with their messages, and the placing of the look-ahead list under the box.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace widgets {
class LookAheadList;
}

namespace instruments {

// A market or product set by an opener: a text the list does not hold leaves the selection.
void SelectIfListed(forms::VbComboBox& combo, const QString& text);
// The answer topics of a window, each subscribed once for the life of the program.
void SubscribeAnswerOnce(const QStringList& topics, const QString& label);
// The Down arrow in the symbol box enters the list when it is shown; it is dropped either way.
void SymbolKeyDown(widgets::LookAheadList& list, int16_t& key);

// Entering the symbol box: the caret to the end when the box begins with the product; a
// derivative product is typed in as its first letter and then as the product and "-" (which
// fills and positions the look-ahead); otherwise the whole text is selected.
void SymbolFocus(QLineEdit& box, const QString& product);
// A key pressed in the symbol box (Enter aside): capitals, and the product text is protected.
void SymbolKeyPress(QLineEdit& box, const QString& product, int16_t& key);
// Taking the selected row (trimmed) into the box, then the focus to Refresh and the list hidden.
void TakeRowToRefresh(widgets::LookAheadList& list, QLineEdit& box, QWidget& refresh);
// A key in the symbol box of a window whose Enter always goes on to Refresh: Enter takes the
// shown list's row; other keys as SymbolKeyPress.
void RefreshPickerKeyPress(widgets::LookAheadList& list, QLineEdit& box, QWidget& refresh,
                           const QString& product, int16_t& key);
// The symbol box's focus and keys and the list's taking keys of a window whose Enter always goes
// on to Refresh; each handler reports under "<form>.<handler>".
void WireRefreshPicker(forms::FormBase& form, QLineEdit& box, widgets::LookAheadList& list,
                       QWidget& refresh, const forms::VbComboBox& product);
// The picker of the contract details windows ("Frame1"): the market and product lists, the symbol
// box and Refresh in a row under their captions, the symbol box's column the one that grows.
struct ContractPicker {
    ContractPicker(QWidget& window, const char* refreshName, int symbolMinimumWidth);
    QGroupBox* frame;
    forms::VbComboBox* exchange;
    forms::VbComboBox* product;
    QLineEdit* symbol;
    QPushButton* refresh;
    QGridLayout* grid;
};
// What a market, a product, a typed symbol and Refresh run in a contract details window.
struct PickerHandlers {
    std::function<void()> exchangeClick;
    std::function<void()> symbolChange;
    std::function<void()> refreshClick;
};
// What the two contract details windows share: the picker and its look-ahead list, the symbol
// check, the watch's opener, the steps of a refresh, the answer shown only while the window is,
// and hiding in place of unloading (or on Escape) until the program closes.
class ContractDetailsForm : public forms::VbForm {
public:
    void CheckValidation();
    bool SymbolInvalid = false;
    QLineEdit* Box(const char* name, const forms::Caller& caller = forms::Caller::current()) const;
    // Taking the selected look-ahead row into the symbol box.
    void TakeRow();
    // Empties the detail boxes; the picker keeps its choice.
    virtual void ClearDetails() = 0;
    // Refresh: the window's request for the picked contract, to the server.
    virtual void cmdrefresh_Click() = 0;
    // The watch's opener: the picker filled from the row, the window shown, Refresh pressed.
    void OpenFor(const QString& exchange, const QString& inSymbol);

    forms::VbComboBox& cmbExchange() const { return *cmbExchange_; }
    forms::VbComboBox& cmbProduct() const { return *cmbProduct_; }
    QLineEdit& edtSymbol() const { return *edtSymbol_; }
    QPushButton& cmdRefresh() const { return *cmdRefresh_; }
    widgets::LookAheadList& lstDisp() const { return *lstDisp_; }

protected:
    using forms::VbForm::VbForm;
    // The picker, made into the window's members.
    ContractPicker MakePicker(const char* refreshName, int symbolMinimumWidth);
    // Once the window's frames are made: the look-ahead list under the symbol box ("lstDisp"),
    // and the handlers (a product also clears the symbol), the box's and the list's keys as
    // WireRefreshPicker.
    void WirePicker(const ContractPicker& picker, PickerHandlers handlers);
    // "<form>.<handler>", as the window's error reports name their code.
    QString Label(const char* handler) const;
    // A refresh's first steps: the list hidden, the symbol checked and, when it passes, the
    // details emptied. False when the symbol is refused.
    bool ReadyToAsk();
    // A refresh, under "<form>.cmdrefresh_Click": once the symbol passes, the request that
    // build(symbol text) makes goes to the server on topic, after sentLine in the log. The
    // send's result; none when the symbol was refused or a step failed.
    template <typename Build>
    std::optional<int32_t> Refresh(const char* topic, const QString& sentLine, Build build) {
        std::optional<int32_t> sent;
        err::Guard(Label("cmdrefresh_Click"), [&] {
            if (ReadyToAsk()) {
                std::u16string symbol;
                const auto request = build(symbol);
                sent = Send(topic, &request, sizeof request, sentLine);
            }
        });
        return sent;
    }
    // The market list anew from names, each once in their order, the first selected.
    void ListMarkets(const QStringList& names);
    // An answer is shown only while the window is.
    bool ShowsAnswers() const;
    // Escape outside the look-ahead list: the details emptied and the window hidden. True for
    // that key.
    bool EscapeHides(int16_t keyAscii);
    // The list shown under the symbol box while it has rows and the box is not empty, its column
    // no wider than widest once it holds more than rowsBeforeCut rows.
    void ShowSymbolList(const QString& typed, int widest, int rowsBeforeCut);
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

    forms::VbComboBox* cmbExchange_ = nullptr;
    forms::VbComboBox* cmbProduct_ = nullptr;
    QLineEdit* edtSymbol_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    widgets::LookAheadList* lstDisp_ = nullptr;

private:
    // sentLine in the log, then the request to the server on topic; the send's result.
    int32_t Send(const char* topic, const void* request, int32_t length, const QString& sentLine);
};

// The symbol checks: blank, the bracketed series or group of an equity (seriesRule, with the
// edition's wording), the master. True when the symbol is refused (its message shown).
bool SymbolRefused(QLineEdit& box, const QString& exchange, const QString& product,
                   bool seriesRule);
// The list as wide as the box, overlapping its lower edge, of the given height (twips).
void PlaceList(widgets::LookAheadList& list, const QLineEdit& box, QWidget& window,
               int overlapTwips, int heightTwips);

}  // namespace instruments
