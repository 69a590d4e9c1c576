#pragma once
// The option chain: one underlying and one expiry month, a row per strike with the call's
// figures left of the strike and the put's right of it, the underlying's and the future's
// lines above, all live from ScripMaster; order windows open straight from a row.

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "options/ChainFeed.h"

class QGroupBox;
class QLabel;
class QLineEdit;
namespace forms {
class VbComboBox;
}
namespace grid {
class DataGrid;
}
namespace widgets {
class isButton;
}

namespace notification {
struct QueryEnding;
}

class frmOptionChain : public forms::VbForm, public forms::OrderHandOver {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmOptionChain();

    Q_INVOKABLE void Command1_Click();
    widgets::isButton* Command1() const { return Command1_; }
    // The market watch's request: the underlying's nearest expiry month.
    Q_INVOKABLE void CallInitEQOptionChainGetsnapShot(const QString& symbol);
    // The same with no month and without the stop request.
    Q_INVOKABLE void CallInitOptionChainGetsnapShot(const QString& symbol);
    // The market watch's command on a row whose instrument text is given.
    Q_INVOKABLE void OpenFromWatch(const QString& inSymbol);
    // Pulls and applies every record queued for the window.
    static void CallResponse(int32_t id);
    Q_INVOKABLE void RemoveFilter();
    Q_INVOKABLE void OptionChain_OrderEntry(const QString& verb);
    void HandOverOrder(bool buy, int16_t) override {
        OptionChain_OrderEntry(buy ? QStringLiteral("BUY") : QStringLiteral("SELL"));
    }
    void PrepareMemoryData();

    // The display texts of a record's integers: prices / 10000, counts as they are.
    struct DisplayTexts {
        std::array<QString, 22> numbers;
        int32_t undlKind = 0;
        QString month1, month2, month3, equitySymbol, chainMonth, callUnique, putUnique;
    };
    static DisplayTexts InterpretChainRecord(const pelk::records::OptionChainRec& rec);

    grid::DataGrid* grdOPC() const { return grdOPC_; }
    bool ISPut = false;
    bool ISQuickEntry = false;
    // The underlying's last traded price as shown, 0 while its label is empty.
    double SpotPrice() const;

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyPulled();
    void RandomAddRowsToGridDataSet(const DisplayTexts& t);
    void Trace(const DisplayTexts& t) const;
    void UnderlyingLine(const DisplayTexts& t);
    void FutureLine(const DisplayTexts& t);
    void FillMonths(const DisplayTexts& t);
    void Request(const char* expiryChoice, const QString& symbol, bool stopFirst);
    void SendRemoveFilter();
    void ReopenGrid();
    bool SymbolPasses(const QString& symbol) const;
    void GridClick();
    void GridKeyPress(int16_t& key);
    void HideAndStop();
    void ResetEntryWidths();

    QLineEdit* txtESymbol_;
    forms::VbComboBox* cmbMonth_;
    widgets::isButton* Command1_;
    QLabel* lt_symbol_;
    QLabel* lt_SpotPrice_;
    QLabel* lt_BuyPrice_;
    QLabel* lt_SellPrice_;
    QLabel* lt_TradeVolume_;
    QLabel* Fut_Symbol_;
    QLabel* Fut_SpotPrice_;
    QLabel* Fut_BuyPrice_;
    QLabel* Fut_SellPrice_;
    QLabel* Fut_TradeVolume_;
    QLabel* Footnote_;
    // The underlying's and the future's lines.
    QGroupBox* Frame1_ = nullptr;
    grid::DataGrid* grdOPC_;

    bool firstRecord_ = false;
    QString chosenMonth_;
    int mouseX_ = -1;
    int mouseY_ = -1;
    // The snapshot request's texts: the bus hands their addresses to another thread.
    std::u16string requestExpiry_;
    std::u16string requestSymbol_;
    options::PulledChain pulled_;
};
