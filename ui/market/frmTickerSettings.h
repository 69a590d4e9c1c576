#pragma once
// The ticker settings dialog: colours, font, display option, rows, arrows and (for the market
// ticker) normal or rolling, written to the ticker's section of themes.ini and applied to the
// open ticker on the user's word. Its symbol frame picks the customise ticker's instruments
// and, in its fourth mode, the instruments added as tabs of a depth window.

#include <QString>

#include <cstdint>

#include "core/forms/VbForm.h"
#include "market/TickerSettings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace forms {
class VbComboBox;
}
namespace grid {
class FlexGrid;
}

class frmTickerSettings : public forms::VbForm {
    Q_OBJECT
    Q_PROPERTY(QString CallerForm READ CallerForm WRITE setCallerForm)
public:
    frmTickerSettings();
    ~frmTickerSettings() override;

    QString CallerForm() const { return callerForm_; }
    void setCallerForm(const QString& mode) { callerForm_ = mode; }
    // Set to add to a depth window's tabs.
    void CallFromDepthTabs();
    Q_INVOKABLE void fnListAllSymbols();

    // The stored form of the chosen list: "|id" per row.
    QString JoinSelectedSymbols() const;
    void ShowStoredSymbols();
    void AddTickedSymbols();
    void RemoveTickedSymbols();
    bool IsSymbolSelected(const QString& uniqueId) const;
    static QString GetRixSymbol(const QString& uniqueId);

    // The buttons and boxes as a user presses them.
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdColor_Click(
        int which);  // 0 positive, 1 negative, 2 unchanged, 3 background, 4 highlight
    void cmdShowFontDlg_Click();
    void cmdAddAllSymbols_Click();
    void cmdRemoveAllSymbols_Click();
    void cmdUpdateSymbols_Click();
    void txtSymbol_Change(const QString& text);
    void chkSelectAll_Click(bool ticked);
    // Toggles the mark of the list's current row (a click or Space).
    void ToggleMark(grid::FlexGrid& list);

    const market::TickerSettings& Settings() const { return settings_; }
    QString Section() const { return section_; }
    grid::FlexGrid& fxgSymbols() const { return *fxgSymbols_; }
    grid::FlexGrid& fxgSelectedSymbols() const { return *fxgSelected_; }
    forms::VbComboBox& cboSymbolOption() const { return *cboOption_; }
    forms::VbComboBox& cboGridRows() const { return *cboRows_; }
    QRadioButton& optNormal() const { return *optNormal_; }
    QRadioButton& optRolling() const { return *optRolling_; }
    QCheckBox& chkShowArrow() const { return *chkArrow_; }
    QCheckBox& chkSelectAll() const { return *chkSelectAll_; }
    QLineEdit& txtSymbol() const { return *txtSymbol_; }
    QLabel& lblSymbolOption() const { return *lblPreview_; }
    QLabel& lblSelectedSymbols() const { return *lblSelected_; }
    QLabel& swatch(int which) const { return *swatches_[which]; }

    static constexpr float kMaxFontSize = 24.0F;

protected:
    void Load() override;
    void Unload(bool& cancel) override;

private:
    void GrowListsIntoFreedRoom();
    bool MarketMode() const;
    bool Customise() const;
    bool DepthTabs() const;
    void ReadIniFile();
    void ShowIniData();
    void WriteIniFile();
    void Preview();
    void ApplyNow();
    void RepaintIndexArrows();
    void SwitchTicker(const QString& oldWindow, const QString& newWindow, const QString& logText);
    void AppendRow(grid::FlexGrid& list, const QString& text, const QString& uniqueId);
    void SetMark(grid::FlexGrid& list, int row, bool ticked);
    static bool Ticked(const grid::FlexGrid& list, int row);
    void ListRows(const QString& prefix, bool boardTest);
    // The text a stored id of the customise ticker shows; empty for an id no listed table holds.
    QString StoredSymbolText(const QString& uniqueId) const;
    bool PreTicked(const QString& symbolText, const QString& board, bool boardTest) const;
    void UpdateSelectedLabel();
    void AddTickedSymbolsAsTabs();
    void LayOutList(grid::FlexGrid& list);

    QString callerForm_;
    QString section_;
    market::TickerSettings settings_;

    QLabel* swatches_[5] = {};
    QPushButton* colourButtons_[5] = {};
    forms::VbComboBox* cboOption_;
    forms::VbComboBox* cboRows_;
    QLabel* lblPreview_;
    QLabel* lblRows_;
    QCheckBox* chkArrow_;
    QGroupBox* frTickerType_;
    QRadioButton* optNormal_;
    QRadioButton* optRolling_;
    QPushButton* cmdFont_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
    QGroupBox* fraSymSel_;
    QLineEdit* txtSymbol_;
    grid::FlexGrid* fxgSymbols_;
    grid::FlexGrid* fxgSelected_;
    QPushButton* moveButtons_[4] = {};
    QLabel* lblSelected_;
    QCheckBox* chkSelectAll_;
    QPushButton* cmdUpdate_;
    QPushButton* cmdSymCancel_;
};
