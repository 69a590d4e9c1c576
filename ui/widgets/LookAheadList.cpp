#include "widgets/LookAheadList.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "core/forms/LateBinding.h"
#include "core/forms/VbKeys.h"
#include "core/vb/ErrorHook.h"

namespace widgets {

LookAheadModel::LookAheadModel(QObject* parent) : QAbstractTableModel(parent) {}

int LookAheadModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LookAheadModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant LookAheadModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) {
        return {};
    }
    const Row& r = rows_[static_cast<size_t>(index.row())];
    return index.column() == 0 ? r.first : r.second;
}

void LookAheadModel::setColumns(int count) {
    beginResetModel();
    columns_ = std::clamp(count, 1, 2);
    endResetModel();
}

void LookAheadModel::clear() {
    beginResetModel();
    rows_.clear();
    sorted_ = true;
    endResetModel();
}

void LookAheadModel::append(const QString& text, const QString& second) {
    const int row = rowCount();
    if (!rows_.empty() && rows_.back().first.compare(text, Qt::CaseInsensitive) > 0) {
        sorted_ = false;
    }
    beginInsertRows({}, row, row);
    rows_.emplace_back(text, second);
    endInsertRows();
}

void LookAheadModel::setRows(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    sorted_ = std::is_sorted(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    endResetModel();
}

int LookAheadModel::findPrefix(const QString& prefix) const {
    if (sorted_) {
        const auto it = std::lower_bound(rows_.begin(), rows_.end(), prefix,
                                         [](const Row& r, const QString& p) {
                                             return r.first.compare(p, Qt::CaseInsensitive) < 0;
                                         });
        if (it != rows_.end() && it->first.startsWith(prefix, Qt::CaseInsensitive)) {
            return static_cast<int>(it - rows_.begin());
        }
        return -1;
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].first.startsWith(prefix, Qt::CaseInsensitive)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

LookAheadList::LookAheadList(QWidget* parent)
    : QTreeView(parent), model_(new LookAheadModel(this)) {
    // A column given no width fills the list however narrow a small screen makes it: the
    // stretched last column never shrinks below the default size, which would bring a scroll
    // bar across a list of short entries.
    header()->setDefaultSectionSize(header()->minimumSectionSize());
    setModel(model_);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHeaderHidden(true);
    setAllColumnsShowFocus(true);
    // The press takes the focus itself, after MouseDown.
    setFocusPolicy(Qt::NoFocus);
    // Open only while its box has the keyboard: once the keyboard has gone elsewhere (and that
    // control's own handlers have picked from it, as some do) the list closes.
    // A workspace window's frame takes the keyboard at a press on anything that does not take it
    // itself (this list) and hands it straight back: that is no leaving.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (box_ == nullptr || !isVisible()) {
            return;
        }
        if (now == nullptr) {
            // The keyboard gone to nothing (a window with no control that takes it came up, the
            // application lost the keyboard): looked at once the activation has settled, since a
            // list shown as a window of its own takes it for a moment and hands it back.
            QTimer::singleShot(0, this, [this] { CloseUnlessServing(); });
        } else if (now != this && now != box_ && !isAncestorOf(now) && !box_->isAncestorOf(now) &&
                   !now->isAncestorOf(box_)) {
            CloseLeft();
        }
    });
    modalWatch_ = new ModalWatch(*this);
}

void LookAheadList::CloseUnlessServing() {
    if (box_ == nullptr || !isVisible() || QApplication::focusWidget() != nullptr) {
        return;
    }
    if (isWindow() && QApplication::activeWindow() == this) {
        return;  // the activation on its way back to the box's window
    }
    CloseLeft();
}

void LookAheadList::CloseLeft() {
    hide();
    if (events.LeftOpen) {
        fire(events.LeftOpen, "LeftOpen");
    }
}

// A list serves a box that shows and takes the keyboard: it closes as its box hides (its window
// closed, hidden or minimised) or is disabled, whichever window the list itself lies in.
bool LookAheadList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && isVisible() &&
        (event->type() == QEvent::Hide ||
         (event->type() == QEvent::EnabledChange && !box_->isEnabled()))) {
        hide();
    }
    return QTreeView::eventFilter(watched, event);
}

// A modal window that comes up over the list's box takes the keyboard from it, though one
// with nothing to take the keyboard itself gives it to nobody: the list closes as it shows.
// Watched only while the list is open.
LookAheadList::ModalWatch::ModalWatch(LookAheadList& list) : QObject(&list), list_(list) {}

bool LookAheadList::ModalWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) {
        return false;
    }
    const auto* shown = static_cast<QWidget*>(watched);
    const QWidget* box = list_.box_;
    if (shown->isWindow() && shown->isModal() && shown != list_.window() && box != nullptr &&
        !shown->isAncestorOf(box) && list_.isVisible()) {
        list_.CloseLeft();
    }
    return false;
}

void LookAheadList::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    qApp->installEventFilter(modalWatch_);
}

void LookAheadList::hideEvent(QHideEvent* event) {
    QTreeView::hideEvent(event);
    qApp->removeEventFilter(modalWatch_);
}

void LookAheadList::setBox(QWidget* box) {
    if (box_ == box) {
        return;
    }
    if (box_ != nullptr) {
        box_->removeEventFilter(this);
    }
    box_ = box;
    if (box_ != nullptr) {
        box_->installEventFilter(this);
    }
}

void LookAheadList::fire(const std::function<void()>& event, const char* name) {
    err::CatchAndReport(objectName() + QLatin1Char('_') + QLatin1String(name), event);
}

void LookAheadList::setColumns(int count, int firstWidthPx, int secondWidthPx) {
    model_->setColumns(count);
    if (firstWidthPx > 0) {
        setColumnWidth(0, firstWidthPx);
    }
    if (count > 1) {
        setColumnHidden(1, secondWidthPx == 0);
        if (secondWidthPx > 0) {
            setColumnWidth(1, secondWidthPx);
        }
    }
}

void LookAheadList::Clear() {
    model_->clear();
}

void LookAheadList::AddItem(const QString& text, const QString& second) {
    model_->append(text, second);
}

void LookAheadList::setItems(std::vector<LookAheadModel::Row> rows) {
    model_->setRows(std::move(rows));
}

int LookAheadList::ListCount() const {
    return model_->rowCount();
}

QString LookAheadList::ItemText(int item) const {
    return item >= 1 && item <= ListCount() ? model_->row(item - 1).first : QString();
}

QString LookAheadList::SubItemText(int item) const {
    return item >= 1 && item <= ListCount() ? model_->row(item - 1).second : QString();
}

int LookAheadList::SelectedItem() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void LookAheadList::Select(int item) {
    if (item < 1 || item > ListCount()) {
        clearSelection();
        return;
    }
    const QModelIndex index = model_->index(item - 1, 0);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void LookAheadList::EnsureVisible(int item) {
    if (item >= 1 && item <= ListCount()) {
        scrollTo(model_->index(item - 1, 0));
    }
}

int LookAheadList::FindItem(const QString& prefix) const {
    return model_->findPrefix(prefix) + 1;
}

QRect ListPlace(const QRect& room, const QRect& box, int width, int height) {
    const int below = room.bottom() + 1 - (box.bottom() + 1);
    const int above = box.top() - room.top();
    int top = box.bottom() + 1;
    if (height > below) {
        if (height <= above) {
            top = box.top() - height;
        } else if (above > below) {
            // Neither side holds it: the side with more room, the list as tall as that room.
            height = above;
            top = room.top();
        } else {
            height = below;
        }
    }
    // Across, inside the room as far as it goes.
    const int left = std::max(room.left(), std::min(box.left(), room.right() + 1 - width));
    return {left, top, width, std::max(height, 0)};
}

namespace {

// The list's window seen from the list's parent: the part of it that shows, in the parent's
// coordinates, and where the box lies there.
QRect ShownPart(const QWidget& parent) {
    QRect shown = parent.rect();
    if (parent.isWindow()) {
        return shown;
    }
    for (const QWidget* a = parent.parentWidget(); a != nullptr; a = a->parentWidget()) {
        shown &= QRect(parent.mapFrom(a, QPoint(0, 0)), a->size());
        if (a->isWindow()) {
            break;
        }
    }
    return shown.isEmpty() ? parent.rect() : shown;
}

QRect PlaceIn(const QWidget& parent, const QWidget& box, int width, int height) {
    const QRect at(parent.mapFromGlobal(box.mapToGlobal(QPoint(0, 0))), box.size());
    return ListPlace(ShownPart(parent), at, width, height);
}

// A list shown over its window in the main window hides with that window and goes with it.
class ShownAboveHome final : public QObject {
public:
    ShownAboveHome(QWidget& home, QWidget& list) : QObject(&home), list_(&list) {
        home.installEventFilter(this);
    }
    ~ShownAboveHome() override { delete list_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == parent() && list_ != nullptr) {
            list_->hide();
        }
        return false;
    }

private:
    QPointer<QWidget> list_;
};

}  // namespace

void PlaceByBox(QWidget& list, const QWidget& box, int width, int height) {
    QWidget* parent = list.parentWidget();
    if (parent == nullptr) {
        return;
    }
    QRect place = PlaceIn(*parent, box, width, height);
    // A window too short to hold the list whole (a one-row ticket) shows it over itself in the
    // main window, still a child there, so the keyboard and the press work as before; it keeps
    // answering to its name on its own window.
    QWidget* top = box.window();
    if (place.height() < height && !list.isWindow() && top != parent && top->isAncestorOf(parent)) {
        const QRect over = PlaceIn(*top, box, width, height);
        if (over.height() > place.height()) {
            const bool shown = !list.isHidden();
            new ShownAboveHome(*parent, list);
            forms::ShownAbove(list, *parent);
            list.setParent(top);
            list.setVisible(shown);
            place = over;
        }
    }
    list.setGeometry(place);
}

int ListHeight(const QAbstractItemView& list, int count, int rows) {
    const int row =
        list.sizeHintForRow(0) > 0 ? list.sizeHintForRow(0) : list.fontMetrics().height() + 4;
    return row * std::clamp(count, 1, std::max(rows, 1)) + 2 * list.frameWidth();
}

int LookAheadList::HeightFor(int rows, int width) const {
    const int rowHeight = sizeHintForRow(0) > 0 ? sizeHintForRow(0) : fontMetrics().height() + 4;
    // The scroll bar a first column wider than the list brings takes a row's room.
    const bool across = horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                        header()->length() > width - 2 * frameWidth();
    const int frame = 2 * frameWidth() + (across ? horizontalScrollBar()->sizeHint().height() : 0);
    return rowHeight * rows + frame;
}

void LookAheadList::ShowBelow(QWidget* box, int visibleRows) {
    setBox(box);
    const int width = std::max(this->width(), box->width());
    const int listHeight = HeightFor(visibleRows, width);
    if (parentWidget() != nullptr && !isWindow()) {
        PlaceByBox(*this, *box, width, listHeight);
    } else if (parentWidget() != nullptr) {
        resize(width, listHeight);
        move(parentWidget()->mapFromGlobal(box->mapToGlobal(QPoint(0, box->height()))));
    }
    show();
    QTreeView::raise();
}

void LookAheadList::FitFirstColumn() {
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int i = 0; i < model_->rowCount(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(model_->row(i).first));
    }
    // The cell's own margins on both sides.
    const int column = widest + 4 * metrics.averageCharWidth();
    if (column > columnWidth(0)) {
        setColumnWidth(0, column);
    }
    const int needed = columnWidth(0) + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    if (needed > width()) {
        resize(needed, height());
    }
}

void LookAheadList::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int button = forms::VbMouseButton(event->button());
    const int16_t shift = forms::VbShiftState(event->modifiers());
    fire(
        [&] {
            if (events.MouseDown) {
                events.MouseDown(button, shift, pos.x(), pos.y());
            }
        },
        "MouseDown");
    // Now the text box loses the focus (its LostFocus runs) and the list gets it.
    setFocus(Qt::MouseFocusReason);
    QTreeView::mousePressEvent(event);
}

void LookAheadList::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        fire(
            [&] {
                if (events.ItemClick) {
                    events.ItemClick(index.row() + 1);
                }
            },
            "ItemClick");
    }
    fire(
        [&] {
            if (events.Click) {
                events.Click();
            }
        },
        "Click");
}

void LookAheadList::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    fire(
        [&] {
            if (events.DblClick) {
                events.DblClick();
            }
        },
        "DblClick");
}

void LookAheadList::keyPressEvent(QKeyEvent* event) {
    if (!forms::RunKeyHandlers(*event, objectName(), events.KeyDown, events.KeyPress)) {
        QTreeView::keyPressEvent(event);
    }
}

void LookAheadList::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        fire(
            [&] {
                if (events.GotFocus) {
                    events.GotFocus();
                }
            },
            "GotFocus");
    }
}

bool LookAheadList::DismissOpen(QWidget& window) {
    bool open = false;
    // A box made inside a window that already sat in the main window puts its list there: the
    // list belongs to the window whose box it opened under.
    QWidget* top = window.window();
    for (LookAheadList* list : top->findChildren<LookAheadList*>()) {
        const bool ours =
            window.isAncestorOf(list) || (list->box_ != nullptr && window.isAncestorOf(list->box_));
        if (ours && list->isVisible()) {
            list->Dismiss();
            open = true;
        }
    }
    return open;
}

void LookAheadList::Dismiss() {
    const bool hadFocus = hasFocus();
    // Leaving by Escape is no pick: the list's LostFocus, which takes the entry, stays silent.
    dismissing_ = true;
    if (hadFocus && box_ != nullptr && box_->isVisible()) {
        box_->setFocus(Qt::OtherFocusReason);
    }
    hide();
    dismissing_ = false;
}

// Shown as a small window of its own, the list never keeps the activation a platform gives it
// as it shows (one without a window manager does): the box's window keeps it, so that a click
// there moves the keyboard and closes the list.
void LookAheadList::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow() &&
        box_ != nullptr && box_->window() != this && box_->window()->isVisible()) {
        box_->window()->activateWindow();
    }
}

void LookAheadList::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    if (!dismissing_ && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason) {
        fire(
            [&] {
                if (events.LostFocus) {
                    events.LostFocus();
                }
            },
            "LostFocus");
    }
}

}  // namespace widgets
