#pragma once
// The market ticker in its rolling form: one strip as wide as the main window's client area
// into which every trade scrolls from the right. The scroll runs on a timer, a few pixels at a
// time, so the GUI thread is never held; trades that arrive meanwhile wait in a bounded queue
// whose oldest entries give way to new ones.

#include <QString>
#include <QTimer>

#include <cstdint>
#include <deque>

#include "core/forms/VbForm.h"
#include "market/TickerFeed.h"
#include "market/TickerSettings.h"
#include "widgets/TickerStrip.h"

class frmRollingTicker : public forms::VbForm {
    Q_OBJECT
public:
    frmRollingTicker();
    ~frmRollingTicker() override;

    Q_INVOKABLE void InitialiseTickerMap();
    static void CallResponse(int32_t serviceId);
    static QString CellStringBuilder(int16_t option, const QString& time, const QString& symbol,
                                     const QString& quantity, const QString& price,
                                     const QString& netChange, bool includeSymbol);
    // Draws one cell and scrolls it in, or queues it while a scroll runs.
    void TickerMaker(const QString& text, int16_t direction, const QString& symbol);
    // Runs the scroll and every queued cell to the end at once (screenshots, tests, shutdown).
    void FinishScroll();
    // One timer step of the scroll.
    void ScrollStep();

    static constexpr int kQueueLimit = 200;
    static constexpr int kStepMs = 5;

    widgets::TickerStrip& strip() const { return *strip_; }
    const market::TickerSettings& settings() const { return settings_; }
    bool Started() const { return started_; }
    bool Scrolling() const { return timer_.isActive(); }
    int QueuedCells() const { return static_cast<int>(queue_.size()); }
    int64_t DroppedCells() const { return droppedTotal_; }
    // Pixels: the scroll position, where it goes, the step and where the content ends.
    int Offset() const { return offset_; }
    int Target() const { return target_; }
    int Step() const { return step_; }
    int ContentEnd() const { return contentEnd_; }
    int StripWidthPx() const;
    int StripHeight() const { return stripHeight_; }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* event) override;
    // Shown, it spans the workspace as it now is (see the label tickers).
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct PendingCell {
        QString text;
        int16_t direction = 0;
        QString symbol;
    };
    void ShowTick(const market::PulledTick& tick, const QString& id);
    void ResizeHeights();
    void StartCell(const PendingCell& cell);
    void DropPassedCells();

    widgets::TickerStrip* strip_;
    QTimer timer_;
    market::TickerSettings settings_;
    std::deque<PendingCell> queue_;
    QColor lastColour_;
    int stripHeight_ = 0;  // twips
    bool started_ = false;
    int offset_ = 0;  // pixels of content scrolled past the strip's left edge
    int target_ = 0;
    int step_ = 1;
    int contentEnd_ = 0;  // pixels, in content coordinates
    int nextIndex_ = 1;
    int64_t dropped_ = 0;  // since the last log line
    int64_t droppedTotal_ = 0;
};
