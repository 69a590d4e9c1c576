#pragma once
// The market ticker in its normal form: a strip docked at the top of the main window, one cell
// per trade of every instrument, laid out in rows of at most 100 cells that fill from left to
// right and are emptied in turn when filling comes back to them.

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

class frmTicker : public forms::VbForm {
    Q_OBJECT
public:
    frmTicker();
    ~frmTicker() override;

    Q_INVOKABLE void InitialiseTickerMap();
    static void CallResponse(int32_t serviceId);
    static QString CellStringBuilder(int16_t option, const QString& time, const QString& symbol,
                                     const QString& quantity, const QString& price,
                                     const QString& netChange);
    // One tick's text placed with its direction (the drain's last step).
    void PlaceCell(const QString& text, int16_t direction);

    widgets::TickerStrip& strip() const { return *strip_; }
    const market::TickerSettings& settings() const { return settings_; }
    static constexpr int kSlots = 100;
    // The label index in a slot of a row (both from 1), 0 when free.
    int TickerMap(int row, int slot) const;
    int RowCount() const { return rowCount_; }
    int CurrentRow() const { return currentRow_; }
    int RowLeft() const { return rowLeft_; }
    int RowTop() const { return rowTop_; }
    int StripWidth() const { return stripWidth_; }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowTick(const market::PulledTick& tick, const QString& id);
    int FirstFreeSlot(int row) const;
    void FillCell(int index, const QString& text, int16_t direction);
    void ClearRow(int row);
    void ClearAllRows();
    void NextRow();
    void SizeTickerWindow();
    void ShowTickerMenu(const QPoint& at);

    widgets::TickerStrip* strip_;
    forms::VbLine* lnRuling_;
    market::TickerSettings settings_;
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
