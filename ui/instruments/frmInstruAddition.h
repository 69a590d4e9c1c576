#pragma once
// The instrument addition window: exchange, product and sector boxes, a symbol box with its
// look-ahead list, expiry, type and strike lists for a derivative, and Add, which puts the one
// chosen instrument into the market watch that opened the window. Modal; loaded at its first
// opening and afterwards only hidden. The contract lists per product are built once per loading
// as row indexes into the master tables. GUI thread only.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class frmMW;

namespace widgets {
class LookAheadList;
}

class frmInstruAddition : public forms::VbForm {
    Q_OBJECT
public:
    frmInstruAddition();

    // The watch the instrument goes to; the opener sets it first.
    QPointer<frmMW> CurrentMW;
    bool SymbolInvalid = false;
    // The watch's quick-add command: presets from the focused watch's row, then the modal show.
    static void OpenFrom(frmMW& watch);

    void load_component();
    void CheckValidation();
    void ArrangeControls();

    // Handlers (tests drive them as the controls raise them).
    void cmbexcode_Click();
    void cmbProduct_Click();
    void cmbProduct_LostFocus();
    void cmbSec_Click();
    void ListGotFocus();  // exchange and product boxes, Add: take the shown list's row
    void cmbExp_GotFocus();
    void cmbExp_Click();
    void edtSymbol_Change();
    void RollInTheList();
    void edtSymbol_KeyDown(int16_t& key);
    void edtSymbol_KeyPress(int16_t& key);
    void edtSymbol_LostFocus();
    void lstDisp_DblClick();
    void lstDisp_KeyDown(int16_t& key);
    void lstDisp_KeyPress(int16_t& key);
    void lstDisp_LostFocus();
    void cmdAdd_Click();
    void addtoMw();

    // The hidden contract list `index` (0 to 10), as contract texts, and the working lists.
    QStringList ContractList(int index) const;
    const QStringList& LVstocksym() const { return stockSym_; }
    const QStringList& LVProduct() const { return productList_; }
    // A control's design left edge in twips, after the last layout.
    int DesignLeft(const QWidget& control) const;
    int DesignWidth(const QWidget& control) const;
    int DesignWidth() const { return windowWidth_; }

    forms::VbComboBox& cmbexcode() const { return *cmbexcode_; }
    forms::VbComboBox& cmbProduct() const { return *cmbProduct_; }
    forms::VbComboBox& cmbSec() const { return *cmbSec_; }
    forms::VbComboBox& cmbExp() const { return *cmbExp_; }
    forms::VbComboBox& cmbType() const { return *cmbType_; }
    forms::VbComboBox& cmbPrice() const { return *cmbPrice_; }
    QLineEdit& edtSymbol() const { return *edtSymbol_; }
    widgets::LookAheadList& lstDisp() const { return *lstDisp_; }
    QPushButton& cmdAdd() const { return *cmdAdd_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    enum class Source { Futures, Options, Commodity };
    struct Contracts {
        Source source = Source::Futures;
        std::vector<int32_t> rows;
    };
    std::string_view contractText(const Contracts& list, int32_t row) const;
    void BuildContractLists();
    // The hidden list a product and exchange choose (-1 none); the double-click's variant
    // takes the NSE currency futures on the equity market's name.
    int chosenList(bool fromDoubleClick) const;
    // Fills the working list with the chosen list's entries holding `needle`, and the expiry
    // box with their distinct expiries.
    void collectExpiries(int list, const QString& needle);
    QString lookAheadKey() const;
    void fillLookAhead(const QString& key, const QString& typed);
    void placeList();
    void derivativeLayout();
    void hideDerivativeBoxes();
    void takeChosenRow();
    void moveFocusAfterEnter();
    void place(QWidget& w, int left, int top, int width, int height);
    void setLeft(QWidget& w, int left);
    void setFrameWidth(int frameWidth, int margin);
    void showFrameWidth();

    QFrame* Frame1_;
    std::array<QLabel*, 7> Label2_{};
    forms::VbComboBox *cmbexcode_, *cmbProduct_, *cmbSec_, *cmbExp_, *cmbType_, *cmbPrice_;
    QLineEdit* edtSymbol_;
    QLabel* Label1_;
    widgets::LookAheadList* lstDisp_;
    QPushButton* cmdAdd_;
    std::array<Contracts, 11> lists_;
    QStringList stockSym_, productList_;
    QStringList SectorItems;
    std::vector<std::pair<QWidget*, std::array<int, 4>>> design_;
    int frameWidth_ = 9045;
    int windowWidth_ = 9045;
    // The ratios the window was scaled to the screen with.
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
};
