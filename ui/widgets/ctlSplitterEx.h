#pragma once
// Divides its own rectangle between two sibling controls that lie above it: the first at the
// start, the second after a 100-twip gap, through which the splitter's own surface shows as the
// bar the user drags. Side by side in tile mode 1, stacked otherwise. Units are the
// container's twips.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>

class ctlSplitterEx : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 100;

    explicit ctlSplitterEx(QWidget* parent = nullptr);

    // Taken when above 5, below 98 and above the minimum; otherwise ignored.
    void setMaxTilePercent(int32_t percent);
    // Taken when above 5, below 98 and below the maximum; otherwise ignored.
    void setMinTilePercent(int32_t percent);
    void setTileMode(int32_t mode);
    // Attaches the two controls, restores the percentages (30, 5 and 98) and lays them out;
    // InitZOrder raises both above the splitter.
    void AttachObjects(QWidget* oLeft, QWidget* oRight, bool InitZOrder);
    void Refresh();

    int32_t splitPercent() const { return split_; }
    int32_t tileMode() const { return mode_; }

    // Where the two controls go in splitter rectangle s (twips), before any control rounds
    // its size: first and second.
    struct Placement {
        QRect first;
        QRect second;
    };
    static Placement Layout(const QRect& s, int32_t percent, int32_t mode);
    // The split percentage a drag to p (twips along the axis) of a splitter s twips long
    // asks for.
    static int32_t DragPercent(double p, double s);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool sideBySide() const { return mode_ == 1; }
    double along(const QPointF& pos) const;
    bool onBar(double p) const;
    int firstExtent() const;

    QPointer<QWidget> first_;
    QPointer<QWidget> second_;
    bool attached_ = false;
    int32_t split_ = 30;
    int32_t mode_ = 0;
    bool dragging_ = false;
    int32_t min_ = 5;
    int32_t max_ = 98;
};
