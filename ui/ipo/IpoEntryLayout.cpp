#include "ipo/IpoEntryLayout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "ipo/IpoEntryControls.h"
#include "ipo/IpoLayout.h"

namespace ipo {

using namespace layout;

EntryLayout::EntryLayout(forms::VbForm& window, const EntryControls& controls)
    : window_(window), c_(controls) {}

void EntryLayout::fit() {
    const int halfWidth = c_.Frame10->width();
    // The depository and payment rows may need more than half the window: the right-hand
    // panels get room to fit them, then keep what their rows take.
    for (QFrame* panel : {c_.Frame8, c_.Frame10}) {
        panel->resize(halfWidth + forms::Twips::toPx(kRightRoomTwips), panel->height());
    }
    FitIssueBand(c_.issue);
    for (const auto& [parent, columns] : c_.captionRows()) {
        FitRow(columns, parent->width() - columns.front().front()->x());
    }
    QLineEdit* dpName = c_.edtDepName;
    const int dpLeft = c_.cmbDepDet->x();
    dpName->setGeometry(dpLeft, dpName->y(), c_.edtDPAcc->geometry().right() + 1 - dpLeft,
                        dpName->height());
    WidenRightPanels(halfWidth);
    KeepPanelsInside();
    FitFrameWidth(window_);
    BuildRowsScroll();
    // Collapsed, the details panel shows whole under the frame's caption.
    FitCaption(window_, 0, c_.frmDeatils);
}

void EntryLayout::setHeight(int twips) {
    QWidget* window = window_.container();
    const int frame = window->height() - window_.height();  // none before the window is framed
    expanded_ = twips >= kExpanded;
    window_.Move(window_.Left(), window_.Top(), window_.Width(),
                 static_cast<int>(std::lround(twips * forms::VerticalScale())));
    // The lowest control the height shows whole; Accept as it stands under the whole panels.
    int bottom = c_.frmDeatils->geometry().bottom();
    if (expanded_) {
        bottom = rows_ == nullptr ? c_.cmdAccept->geometry().bottom()
                                  : rows_->y() + rows_->widget()->height() + commandsGap_ +
                                        c_.cmdAccept->height() - 1;
    }
    const int margin = expanded_ ? forms::Twips::toPx(kRightMarginTwips) : 0;
    const int least = frame + bottom + 1 + margin;
    if (window->height() < least) {
        window->resize(window->width(), least);
    }
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    if (expanded_ && rows_ != nullptr && !room.isEmpty()) {
        const bool framed = window != &window_;
        const int outer =
            window->height() + (framed ? 0 : forms::CaptionAndFrame(*window).height());
        const int over = std::min(outer - room.height(), rows_->widget()->height() - RowsLeastPx());
        if (over > 0) {
            window->resize(window->width(), window->height() - over);
        }
    }
    fitRows();
}

int EntryLayout::RowsLeastPx() const {
    return std::min(rows_->widget()->height(), forms::Twips::toPx(900 * forms::VerticalScale()));
}

void EntryLayout::fitRows() {
    if (rows_ == nullptr) {
        return;
    }
    const int whole = rows_->widget()->height();
    int shown = whole;
    if (expanded_) {
        const int left =
            window_.height() - rows_->y() - commandsGap_ - c_.cmdAccept->height() - bottomMargin_;
        shown = std::clamp(left, RowsLeastPx(), whole);
    }
    const int bar =
        shown < whole ? rows_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rows_) : 0;
    if (bar != barWidth_) {
        NarrowRightPanels(bar - barWidth_);
        barWidth_ = bar;
    }
    rows_->resize(rows_->width(), shown);
    rows_->widget()->resize(rows_->width() - bar, whole);
    for (QPushButton* b : {c_.cmdAccept, c_.cmdCancel}) {
        b->move(b->x(), rows_->geometry().bottom() + 1 + commandsGap_);
    }
}

void EntryLayout::NarrowRightPanels(int width) {
    const int margin = forms::Twips::toPx(kRightMarginTwips * forms::FormScaleX());
    for (QFrame* panel : {c_.Frame8, c_.Frame10}) {
        const int right = panel->width();
        for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == panel->children().value(0)) {
                w->resize(w->width() - width, w->height());  // the heading band
            } else if (w->geometry().right() + 1 + margin + 2 < right) {
                continue;  // clear of the edge
            } else if (qobject_cast<QLineEdit*>(w) != nullptr ||
                       qobject_cast<QComboBox*>(w) != nullptr) {
                w->resize(w->width() - width, w->height());
            } else {
                w->move(w->x() - width, w->y());
            }
        }
        panel->resize(right - width, panel->height());
    }
}

void EntryLayout::BuildRowsScroll() {
    const std::array<QFrame*, 4> panels = {c_.Frame3, c_.Frame8, c_.Frame2, c_.Frame10};
    QRect whole;
    for (const QFrame* p : panels) {
        whole |= p->geometry();
    }
    rows_ = new QScrollArea(&window_);
    rows_->setObjectName(QStringLiteral("scrRows"));
    rows_->setFrameShape(QFrame::NoFrame);
    rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only a frame around the panels: a click on a label in it (Applicant Details) leaves the
    // keyboard in the field it was in.
    rows_->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("scrRows_page"));
    page->resize(whole.size());
    for (QFrame* p : panels) {
        const QPoint at = p->pos() - whole.topLeft();
        p->setParent(page);
        p->move(at);
        p->show();
    }
    rows_->setWidget(page);
    rows_->setGeometry(whole);
    rows_->show();
    commandsGap_ = c_.cmdAccept->y() - (whole.bottom() + 1);
    bottomMargin_ = forms::Twips::toPx(kRightMarginTwips);
    // The panels joined the keys' round at its end: Accept and Cancel come after them again.
    QWidget::setTabOrder(c_.Check3, c_.cmdAccept);
    QWidget::setTabOrder(c_.cmdAccept, c_.cmdCancel);
}

void EntryLayout::WidenRightPanels(int halfWidth) {
    QFrame* depository = c_.Frame8;
    const int margin = forms::Twips::toPx(kRightMarginTwips * forms::FormScaleX());
    int width = halfWidth;
    for (const auto& [parent, columns] : c_.captionRows()) {
        if (parent != depository && parent != c_.Frame10) {
            continue;
        }
        for (const auto& column : columns) {
            for (const QWidget* w : column) {
                width = std::max(width, w->geometry().right() + 1 + margin);
            }
        }
    }
    const int grown = width - halfWidth;
    for (QFrame* panel : {depository, c_.Frame10}) {
        panel->resize(width, panel->height());
    }
    // The depository's right-hand boxes reach its new right edge, the DP name box with them.
    QLineEdit* account = c_.edtDPAcc;
    const int longer = width - margin - (account->geometry().right() + 1);
    for (QWidget* w : {static_cast<QWidget*>(account), static_cast<QWidget*>(c_.Combo2),
                       static_cast<QWidget*>(c_.edtDepName)}) {
        w->resize(w->width() + std::max(0, longer), w->height());
    }
    // The panels across the window and the buttons under the right-hand panels follow.
    for (QFrame* panel : {c_.issue.Frame1, c_.frmDeatils}) {
        panel->resize(panel->width() + grown, panel->height());
    }
    for (QFrame* panel : {c_.issue.Frame1, depository, c_.Frame10}) {
        // The heading band is the panel's first child and spans it less its border.
        if (auto* band = qobject_cast<QLabel*>(panel->children().value(0))) {
            band->resize(panel->width() - 2 * band->x(), band->height());
        }
    }
    for (QPushButton* b : {c_.cmdAccept, c_.cmdCancel}) {
        b->move(b->x() + grown, b->y());
    }
}

// The panels span the design window; framed in a workspace of the screen's width, they give up
// the frame's borders: the panels across the window and the right-hand panels narrow, the
// right-most boxes of these with them, and the buttons under them move left.
void EntryLayout::KeepPanelsInside() {
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    if (area == nullptr || window_.subWindow() != nullptr) {
        return;
    }
    const int borders =
        2 * window_.container()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int room = area->viewport()->width() - borders;
    const int cut = window_.childrenRect().right() + 1 - room;
    if (cut > 0) {
        const int margin = forms::Twips::toPx(kRightMarginTwips * forms::FormScaleX());
        for (QFrame* panel : {c_.issue.Frame1, c_.frmDeatils, c_.Frame8, c_.Frame10}) {
            panel->resize(panel->width() - cut, panel->height());
            for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const int over = w->geometry().right() + 1 + margin - panel->width();
                if (w == panel->children().value(0)) {
                    w->resize(panel->width() - 2 * w->x(), w->height());  // the heading band
                } else if (over > 0 && (qobject_cast<QLineEdit*>(w) != nullptr ||
                                        qobject_cast<QComboBox*>(w) != nullptr)) {
                    w->resize(w->width() - over, w->height());
                } else if (over > 0) {
                    w->move(w->x() - over, w->y());
                }
            }
        }
        for (QPushButton* b : {c_.cmdAccept, c_.cmdCancel}) {
            b->move(b->x() - cut, b->y());
        }
    }
    window_.resize(std::min(window_.width(), room + borders), window_.height());
}

}  // namespace ipo
