#pragma once
// The price chart: the day's trades of one instrument from the chart file ScripMaster writes for
// it, drawn as a line or as bars with a line at the previous close, kept current on every
// "UISTKGRPH"; the selector bar names the instrument and checks it before Go asks for it.

#include <QString>

#include <string>

#include "core/forms/VbForm.h"
#include "market/ChartPanel.h"
#include "pelk/records/instruments.h"
#include "widgets/ChartFile.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {
class VbComboBox;
}
namespace widgets {
class ChartPane;
class LookAheadList;
}  // namespace widgets

class frmPriceGraph : public forms::VbForm {
    Q_OBJECT
    Q_PROPERTY(QString symbol MEMBER symbol_)
    Q_PROPERTY(QString UniqID MEMBER uniqId_)
    Q_PROPERTY(bool flg MEMBER flg_)
public:
    frmPriceGraph();

    Q_INVOKABLE void cmdGo_Click();
    // A "UISTKGRPH" with the previous close in currency units.
    void ChartIt(double previousClose);
    Q_INVOKABLE void Label11_Click();
    void cmdGetSymbol_Click();
    // Sets validateflag on failure, with the message.
    void CheckValidation();
    void reset();

    // The symbol entry's events (the look-ahead list).
    void txtSymbol_Change();
    void txtSymbol_GotFocus();
    void txtSymbol_KeyPress(int16_t& key);
    void TakeChoice();
    // The instrument the instrument search picked: its product, symbol, unique id and board.
    void TakeSearchPick(const QString& product, const QString& symbol, const QString& uniqueId,
                        const QString& board);
    // The board a watch row hands over with its instrument (the second Rix market's).
    void SetBoardCode(const QString& code);
    // The symbol a watch row put in stays at the box's first focus instead of the product's
    // prefix.
    void KeepSymbol() { flg_ = true; }
    // The symbol as the search last handed it over.
    QString searchSymbol() const { return symbol_; }

    forms::VbComboBox& cmbExch() const { return *cmbExch_; }
    forms::VbComboBox& cmbProduct() const { return *cmbProduct_; }
    QLineEdit& txtSymbol() const { return *txtSymbol_; }
    QPushButton& cmdGo() const { return *cmdGo_; }
    QPushButton& cmdGetSymbol() const { return *cmdGetSymbol_; }
    widgets::LookAheadList& lstDisp() const { return *lstDisp_; }
    widgets::ChartPane& pane() const { return *pane_; }
    market::chartpanel::ValueStrip& strip() const { return *strip_; }
    QLabel& Label4() const { return *label4_; }
    QString uniqueSymbol() const { return unique_; }
    QString boardCode() const;
    bool validateflag() const { return validateFlag_; }
    bool waitingForFile() const { return waiting_; }
    // The chart file of the current unique symbol.
    QString ChartFileName() const;

    // Places the look-ahead list under the symbol box (its row count decides the shift).
    void PlaceList();

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetEntryEnabled(bool enabled);
    void lddata();
    void ScaleAndLabel(double previousClose);

    forms::VbComboBox* cmbExch_;
    forms::VbComboBox* cmbProduct_;
    QLineEdit* txtSymbol_;
    QPushButton* cmdGetSymbol_;
    QPushButton* cmdGo_;
    QLabel* lbltxtBoard_;
    QLabel* label4_;
    QLabel* label3_;
    QLabel* label11_;
    QLabel* lblWSIndex_;
    widgets::LookAheadList* lstDisp_;
    market::chartpanel::ValueStrip* strip_;
    widgets::ChartPane* pane_;
    widgets::chart::Reader reader_{widgets::chart::Layout::Price};

    QString symbol_;
    QString uniqId_;
    bool flg_ = false;
    QString unique_;
    bool validateFlag_ = false;
    bool fromGoClick_ = false;
    bool waiting_ = false;
    double referenceLine_ = 0;
    // The bus records point at these while ScripMaster may read them.
    std::u16string graphKey_;
    std::u16string snapUnique_;
    std::u16string snapExchange_;
    std::u16string graphEnd_ = u"Graph End";
    pelk::records::PriceGraphSnapRec snap_{};
};
