#include "core/forms/LaidOutForms.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/forms/FormBase.h"
#include "core/forms/Geometry.h"

namespace forms {
namespace {

int Scaled(int px, double ratio) {
    return px < 0 ? px : static_cast<int>(std::lround(px * ratio));
}

struct Gaps {
    QLayout* layout;
    QMargins margins;
    int across;
    int down;
    // A grid's least column widths and row heights.
    std::vector<int> columns;
    std::vector<int> rows;
};

// What a layout's gaps are, read before any changes: a nested layout without its own spacing
// takes its parent's.
Gaps Read(QLayout& layout) {
    Gaps g{&layout, layout.contentsMargins(), -1, -1, {}, {}};
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        g.across = grid->horizontalSpacing();
        g.down = grid->verticalSpacing();
        for (int c = 0; c < grid->columnCount(); ++c) {
            g.columns.push_back(grid->columnMinimumWidth(c));
        }
        for (int r = 0; r < grid->rowCount(); ++r) {
            g.rows.push_back(grid->rowMinimumHeight(r));
        }
    } else if (auto* form = qobject_cast<QFormLayout*>(&layout)) {
        g.across = form->horizontalSpacing();
        g.down = form->verticalSpacing();
    } else if (auto* box = qobject_cast<QBoxLayout*>(&layout)) {
        const bool row = box->direction() == QBoxLayout::LeftToRight ||
                         box->direction() == QBoxLayout::RightToLeft;
        (row ? g.across : g.down) = box->spacing();
    }
    return g;
}

void Write(const Gaps& g, double h, double v) {
    const QMargins& m = g.margins;
    g.layout->setContentsMargins(Scaled(m.left(), h), Scaled(m.top(), v), Scaled(m.right(), h),
                                 Scaled(m.bottom(), v));
    if (auto* grid = qobject_cast<QGridLayout*>(g.layout)) {
        grid->setHorizontalSpacing(Scaled(g.across, h));
        grid->setVerticalSpacing(Scaled(g.down, v));
        for (size_t c = 0; c < g.columns.size(); ++c) {
            grid->setColumnMinimumWidth(static_cast<int>(c), Scaled(g.columns[c], h));
        }
        for (size_t r = 0; r < g.rows.size(); ++r) {
            grid->setRowMinimumHeight(static_cast<int>(r), Scaled(g.rows[r], v));
        }
    } else if (auto* form = qobject_cast<QFormLayout*>(g.layout)) {
        form->setHorizontalSpacing(Scaled(g.across, h));
        form->setVerticalSpacing(Scaled(g.down, v));
    } else if (auto* box = qobject_cast<QBoxLayout*>(g.layout)) {
        box->setSpacing(g.across >= 0 ? Scaled(g.across, h) : Scaled(g.down, v));
    }
}

// The window's own layouts and those of its plain panels; a control's inner layout is its own.
bool IsWindowLayout(const QLayout& layout, const QWidget& window) {
    const QWidget* owner = layout.parentWidget();
    if (owner == &window) {
        return true;
    }
    const QByteArray kind(owner != nullptr ? owner->metaObject()->className() : "");
    return kind == "QWidget" || kind == "QGroupBox" || kind == "QFrame";
}

// The least width of a button that shows its caption whole: the style's own least width of
// a captioned button, which does not shrink with the text, would hold a row of buttons wider than
// a small screen scales it.
int CaptionWidth(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    const QStyle* style = button.style();
    int width = button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width() +
                style->pixelMetric(QStyle::PM_ButtonMargin, &option, &button) +
                2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    if (button.autoDefault() || button.isDefault()) {
        width += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, &button);
    }
    return width;
}

void LetButtonsNarrow(QWidget& window) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->text().isEmpty() && button->icon().isNull() && button->minimumWidth() == 0) {
            button->setMinimumWidth(std::min(CaptionWidth(*button), button->sizeHint().width()));
        }
    }
}

}  // namespace

void ScaleLayoutGaps(QWidget& window) {
    const double h = ScaleRatioX();
    const double v = ScaleRatioY();
    if (h == 1.0 && v == 1.0) {
        return;
    }
    std::vector<Gaps> gaps;
    for (QLayout* layout : window.findChildren<QLayout*>()) {
        if (IsWindowLayout(*layout, window)) {
            gaps.push_back(Read(*layout));
        }
    }
    for (const Gaps& g : gaps) {
        Write(g, h, v);
    }
}

void ScaleLaidOutForm(FormBase& form) {
    QWidget* window = form.widget();
    QLayout* layout = window->layout();
    if (layout == nullptr) {
        ScaleFormToScreen(form);
        return;
    }
    // A layout of fixed size would hold the window at what its text needs, which grows with
    // the smaller ratio only: the window takes the scaled size and keeps it instead.
    const bool fixed = layout->sizeConstraint() == QLayout::SetFixedSize;
    layout->activate();
    // A window never sized opens at its layout's preferred size.
    const QSize laidOut =
        window->testAttribute(Qt::WA_Resized) ? window->size() : layout->sizeHint();
    const QSize design = laidOut.expandedTo(layout->minimumSize());
    if (fixed) {
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    window->resize(design);
    ScaleFormToScreen(form);
    ScaleLayoutGaps(*window);
    if (ScaleRatioX() < 1.0F) {
        LetButtonsNarrow(*window);
    }
    // Never smaller than the scaled controls need: a caption or a box would be cut.
    layout->activate();
    const QSize size = window->size().expandedTo(layout->minimumSize());
    if (fixed) {
        window->setFixedSize(size);
    } else {
        window->resize(size);
    }
}

}  // namespace forms
