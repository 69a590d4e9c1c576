#pragma once
// The label tickers (the market ticker in its normal form and the customise ticker): a strip
// docked at the top of the main window, one cell per trade, laid out in rows of at most 100
// cells that fill from left to right and are emptied in turn when filling comes back to them.
// Both windows share this layout, their settings keys and their mouse handling; they differ in
// the section they read, the tick buffer they drain and their menus.

#include <QString>

#include <cstdint>
#include <vector>

#include "core/forms/VbForm.h"
#include "market/TickerFeed.h"
#include "market/TickerSettings.h"
#include "widgets/TickerStrip.h"

namespace forms {
class VbLine;
}

namespace market {

// The width a ticker strip spans: the main window's workspace, in twips.
int StripAreaWidthTwips();

// What tells one label ticker from the other.
struct LabelTickerKind {
    QString formName;      // "frmTicker"
    QString caption;       // "Ticker"
    QString section;       // "TradeTicker"
    QString menu;          // menus::mnuTradeTicker
    QString settingsItem;  // menus::mnuTickerSettings
    QString closeItem;     // menus::mnuCloseTicker
    bool symbols = false;  // reads USL
};

class LabelTicker : public forms::VbForm {
    Q_OBJECT
public:
    explicit LabelTicker(LabelTickerKind kind);
    ~LabelTicker() override;

    Q_INVOKABLE void InitialiseTickerMap();
    // One tick's text placed with its direction (the drain's last step).
    void PlaceCell(const QString& text, int16_t direction);

    widgets::TickerStrip& strip() const { return *strip_; }
    const TickerSettings& settings() const { return settings_; }
    static constexpr int kSlots = 100;
    // The label index in a slot of a row (both from 1), 0 when free.
    int TickerMap(int row, int slot) const;
    int RowCount() const { return rowCount_; }
    int CurrentRow() const { return currentRow_; }
    int RowLeft() const { return rowLeft_; }
    int RowTop() const { return rowTop_; }
    int StripWidth() const { return stripWidth_; }

protected:
    // Docks the window at the top left, as wide as the main window's client area.
    void DockAtTop();
    // One pulled tick as a cell, through the window's cell text builder.
    void ShowTick(const PulledTick& tick, const QString& id);
    void resizeEvent(QResizeEvent* event) override;
    // Shown, the strip spans the workspace as it now is: it may have been loaded before the
    // main window had its size.
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int FirstFreeSlot(int row) const;
    void FillCell(const QString& text, int16_t direction);
    void ClearRow(int row);
    void ClearAllRows();
    void NextRow();
    void SizeTickerWindow();
    void ShowTickerMenu(const QPoint& at);

    LabelTickerKind kind_;
    widgets::TickerStrip* strip_;
    forms::VbLine* lnRuling_;
    TickerSettings settings_;
    std::vector<std::vector<int>> map_;  // [row - 1][slot - 1]
    int rowCount_ = 1;
    int currentRow_ = 1;
    int rowLeft_ = 0;
    int rowTop_ = 0;
    int cellWidth_ = 0;
    int rowHeight_ = 0;
    int lastCellWidth_ = 0;
    int stripWidth_ = 0;
    bool fullRowLogged_ = false;
    // The cell being filled, until it is positioned.
    widgets::TickerCell pending_;
};

// The ticker menu's items may change the settings or close the ticker only while logged on and
// in these order entry contexts.
bool TickerMenuAllowed();
// Pops up the main window's ticker menu at the pointer with its two items enabled as above.
void PopUpTickerMenu(const QString& menu, const QString& settingsItem, const QString& closeItem,
                     const QPoint& at);

}  // namespace market
