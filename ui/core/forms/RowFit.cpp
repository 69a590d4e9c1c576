#include "core/forms/RowFit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <numeric>

namespace forms {
namespace {

// The least gap kept between two columns when the row has no other room.
constexpr int kLeastGap = 3;

// What a control needs across: a caption, a check box or a date box its text, a framed value
// label nothing (it follows its caption), anything else the width it has.
int Wanted(const QWidget* w) {
    if (qobject_cast<const QCheckBox*>(w) != nullptr ||
        qobject_cast<const QDateEdit*>(w) != nullptr) {
        return w->sizeHint().width();
    }
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->frameShape() != QFrame::NoFrame) {
            return 0;
        }
        return label->text().isEmpty() ? label->width() : label->sizeHint().width();
    }
    return w->width();
}

// Takes `amount` from the pools in proportion to their size; returns what each gives.
std::vector<int> Share(const std::vector<int>& pools, int amount) {
    std::vector<int> taken(pools.size(), 0);
    const int total = std::accumulate(pools.begin(), pools.end(), 0);
    if (total <= 0 || amount <= 0) {
        return taken;
    }
    amount = std::min(amount, total);
    int given = 0;
    for (size_t i = 0; i < pools.size(); ++i) {
        taken[i] = static_cast<int>(static_cast<long long>(pools[i]) * amount / total);
        given += taken[i];
    }
    // The rounding's remainder from the first pools that still have some.
    for (size_t i = 0; i < pools.size() && given < amount; ++i) {
        const int more = std::min(pools[i] - taken[i], amount - given);
        taken[i] += more;
        given += more;
    }
    return taken;
}

// The row of a frame's top line: a titled frame draws it under the title, as far above its
// contents as the contents lie inside the side lines; an untitled one at its top.
int TopLine(const QGroupBox& box) {
    const QRect contents = box.contentsRect();
    return box.title().isEmpty() && !box.isCheckable() ? 0 : contents.top() - contents.left();
}

// The controls beside `grown` in its panel that its new height reaches move down, and those
// below them in turn.
void MakeRoomBelow(QWidget& grown, int oldBottom) {
    QWidget* panel = grown.parentWidget();
    if (panel == nullptr) {
        return;
    }
    const QRect at = grown.geometry();
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = w->geometry();
        if (w == &grown || w->isWindow() || other.top() < oldBottom || other.top() > at.bottom() ||
            other.right() < at.left() || other.left() > at.right()) {
            continue;
        }
        const int bottom = other.bottom() + 1;
        w->move(other.x(), at.bottom() + 1);
        MakeRoomBelow(*w, bottom);
    }
}

void ClearLines(QGroupBox& box) {
    if (box.isFlat()) {
        return;
    }
    const QList<QWidget*> controls = box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (const QWidget* w : controls) {
        if (!w->isWindow() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            top = std::min(top, w->y());
            bottom = std::max(bottom, w->geometry().bottom() + 1);
        }
    }
    if (top == INT_MAX) {
        return;
    }
    // The controls lie between the lines, touching neither.
    const int least = TopLine(box) + 1;
    const int most = box.height() - 1;
    int shift = std::max(0, least - top);
    const int over = bottom + shift - most;
    if (over > 0) {
        shift -= std::min(over, top + shift - least);
    }
    if (shift != 0) {
        for (QWidget* w : controls) {
            if (!w->isWindow()) {
                w->move(w->x(), w->y() + shift);
            }
        }
    }
    if (const int lacking = bottom + shift - most; lacking > 0) {
        const int oldBottom = box.geometry().bottom() + 1;
        box.resize(box.width(), box.height() + lacking);
        MakeRoomBelow(box, oldBottom);
    }
}

// The innermost frames first: a frame that grows changes what its own frame holds.
void ClearLinesIn(QWidget& panel) {
    for (QWidget* w : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow()) {
            ClearLinesIn(*w);
        }
    }
    if (auto* box = qobject_cast<QGroupBox*>(&panel)) {
        ClearLines(*box);
    }
}

}  // namespace

void FitRow(const std::vector<std::vector<QWidget*>>& columns, int right) {
    const size_t n = columns.size();
    if (n == 0) {
        return;
    }
    // A column starts at its leftmost control and ends at its rightmost. It lacks what its
    // neediest control's text passes that end by; it can give what its end lies right of every
    // control's text (nothing when a text box or list reaches the end).
    std::vector<int> left(n), end(n), need(n, 0), slack(n), gap(n, 0);
    for (size_t i = 0; i < n; ++i) {
        left[i] = INT_MAX;
        end[i] = INT_MIN;
        int reach = INT_MIN;
        for (const QWidget* w : columns[i]) {
            left[i] = std::min(left[i], w->x());
            end[i] = std::max(end[i], w->x() + w->width());
            reach = std::max(reach, w->x() + Wanted(w));
        }
        need[i] = std::max(0, reach - end[i]);
        slack[i] = std::max(0, end[i] - reach);
    }
    int lacking = std::accumulate(need.begin(), need.end(), 0);
    std::vector<int> gapSlack(n, 0);
    for (size_t i = 0; i + 1 < n; ++i) {
        gap[i] = std::max(0, left[i + 1] - end[i]);
        gapSlack[i] = std::max(0, gap[i] - kLeastGap);
    }
    const int spare = std::max(0, right - end[n - 1]);
    // The row never grows past its panel: with too little room every caption gets its share.
    const int room = spare + std::accumulate(slack.begin(), slack.end(), 0) +
                     std::accumulate(gapSlack.begin(), gapSlack.end(), 0);
    if (lacking > room) {
        need = Share(need, room);
        lacking = room;
    }
    int deficit = lacking - spare;
    const std::vector<int> fromColumns = Share(slack, deficit);
    deficit -= std::accumulate(fromColumns.begin(), fromColumns.end(), 0);
    const std::vector<int> fromGaps = Share(gapSlack, deficit);
    // Each column moves right by what the columns before it grew. The controls that reached its
    // end follow the new end; a narrower one (a list and its button under a wide caption)
    // keeps its width, or takes what its text needs, within the column.
    int shift = 0;
    for (size_t i = 0; i < n; ++i) {
        const int delta = need[i] - fromColumns[i];
        const int newEnd = end[i] + delta;
        for (QWidget* w : columns[i]) {
            const int x = w->x();
            const int width = x + w->width() == end[i]
                                  ? newEnd - x
                                  : std::min(std::max(w->width(), Wanted(w)), newEnd - x);
            w->setGeometry(x + shift, w->y(), width, w->height());
        }
        shift += delta - fromGaps[i];
    }
}

void FitRows(QWidget* panel, int rowBand, int margin, const QStringList& skip) {
    std::vector<QWidget*> leaves;
    for (QObject* child : panel->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr || w->isWindow() || skip.contains(w->objectName()) ||
            qobject_cast<QTabBar*>(w) != nullptr) {
            continue;
        }
        const bool container = w->metaObject() == &QWidget::staticMetaObject ||
                               qobject_cast<QGroupBox*>(w) != nullptr ||
                               qobject_cast<QTabWidget*>(w) != nullptr ||
                               qobject_cast<QStackedWidget*>(w) != nullptr;
        if (container) {
            FitRows(w, rowBand, margin, skip);
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(w);
        if (label == nullptr || !label->wordWrap()) {
            leaves.push_back(w);
        }
    }
    std::stable_sort(leaves.begin(), leaves.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // A tab page its tab widget has not laid out yet has the tab widget's width.
    int width = panel->width();
    if (auto* stack = qobject_cast<QStackedWidget*>(panel->parentWidget())) {
        const QWidget* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        width = std::max(width, tabs != nullptr ? tabs->width() : stack->width());
    }
    const int right = width - margin;
    for (size_t first = 0; first < leaves.size();) {
        size_t last = first;
        while (last < leaves.size() && leaves[last]->y() < leaves[first]->y() + rowBand) {
            ++last;
        }
        std::vector<QWidget*> row(leaves.begin() + static_cast<std::ptrdiff_t>(first),
                                  leaves.begin() + static_cast<std::ptrdiff_t>(last));
        std::stable_sort(row.begin(), row.end(),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        std::vector<std::vector<QWidget*>> columns;
        int end = INT_MIN;
        for (QWidget* w : row) {
            // A control that starts under a wide caption belongs to it; a caption of its own
            // starts a column.
            const bool caption = qobject_cast<QLabel*>(w) != nullptr;
            if (columns.empty() || w->x() >= end ||
                (caption && w->x() != columns.back().front()->x())) {
                columns.emplace_back();
            }
            columns.back().push_back(w);
            end = std::max(end, w->x() + w->width());
        }
        FitRow(columns, right);
        first = last;
    }
}

void ClearFrameLines(QWidget& window) {
    ClearLinesIn(window);
}

}  // namespace forms
