#include "string_grid.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "core/forms/VbKeys.h"
#include "core/vb/ErrorHook.h"
#include "core/vb/VbError.h"
#include "widgets/grid/CellSweep.h"

namespace qgrid {

// Counts rows below the header and columns; the cells are painted from the grid's owner.
class GridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }
    QVariant data(const QModelIndex& /*index*/, int /*role*/) const override { return {}; }
    Qt::ItemFlags flags(const QModelIndex& /*index*/) const override { return Qt::ItemIsEnabled; }

    void setRows(int rows) {
        if (rows > rows_) {
            beginInsertRows({}, rows_, rows - 1);
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_) {
            beginRemoveRows({}, rows, rows_ - 1);
            rows_ = rows;
            endRemoveRows();
        }
    }
    void setCols(int cols) {
        if (cols > cols_) {
            beginInsertColumns({}, cols_, cols - 1);
            cols_ = cols;
            endInsertColumns();
        } else if (cols < cols_) {
            beginRemoveColumns({}, cols, cols_ - 1);
            cols_ = cols;
            endRemoveColumns();
        }
    }

private:
    int rows_ = 0;
    int cols_ = 0;
};

class CellDelegate : public QAbstractItemDelegate {
public:
    CellDelegate(StringGrid& grid, QObject* parent) : QAbstractItemDelegate(parent), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        grid_.paintCell(*painter, index.column(), index.row() + 1, option.rect);
    }
    QSize sizeHint(const QStyleOptionViewItem& /*option*/,
                   const QModelIndex& /*index*/) const override {
        return {grid_.DefaultColWidth(), grid_.DefaultRowHeight()};
    }

private:
    StringGrid& grid_;
};

// Row 0. Sizing and moving are the header's own; clicks and double-clicks are the grid's.
class HeaderRow : public QHeaderView {
public:
    HeaderRow(StringGrid& grid, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), grid_(grid) {
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(0);
        setStretchLastSection(false);
        setSectionResizeMode(QHeaderView::Interactive);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), grid_.colour_);
        for (int visual = 0; visual < count(); ++visual) {
            const int logical = logicalIndex(visual);
            if (isSectionHidden(logical)) {
                continue;
            }
            const QRect rect(sectionViewportPosition(logical), 0, sectionSize(logical), height());
            if (rect.intersects(event->rect())) {
                grid_.paintCell(painter, logical, 0, rect);
            }
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        grid_.mousePressed(event, viewport(), StringGrid::Area::Header);
        QHeaderView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QHeaderView::mouseReleaseEvent(event);  // a move or a sizing ends first
        grid_.mouseReleased(event, viewport());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        grid_.mouseDoubleClicked(event, viewport());
    }

private:
    StringGrid& grid_;
};

// The vertical header only makes room for the fixed columns laid over it.
class SpacerHeader : public QHeaderView {
public:
    explicit SpacerHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

protected:
    void paintEvent(QPaintEvent* /*event*/) override {}
};

class GridView : public QTableView {
public:
    GridView(StringGrid& grid, bool fixedColumns, QWidget* parent)
        : QTableView(parent), grid_(grid), fixedColumns_(fixedColumns) {
        setHorizontalHeader(new HeaderRow(grid, this));
        if (!fixedColumns) {
            setVerticalHeader(new SpacerHeader(this));
        }
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setMinimumSectionSize(1);
        setShowGrid(false);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setTabKeyNavigation(false);
        setWordWrap(false);
        setCornerButtonEnabled(false);
        setAutoScroll(false);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        // The paint loop fills what its cells leave, so the viewport is not filled first.
        viewport()->setAutoFillBackground(false);
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        grid_.mousePressed(event, viewport(),
                           fixedColumns_ ? StringGrid::Area::FixedCells : StringGrid::Area::Cells);
    }
    void mouseMoveEvent(QMouseEvent* event) override { grid_.mouseMoved(event, viewport()); }
    void mouseReleaseEvent(QMouseEvent* event) override { grid_.mouseReleased(event, viewport()); }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        grid_.mouseDoubleClicked(event, viewport());
    }
    void keyPressEvent(QKeyEvent* event) override { grid_.keyPressed(event); }
    void focusInEvent(QFocusEvent* event) override {
        QTableView::focusInEvent(event);
        if (!fixedColumns_ && grid_.handlers.FocusIn) {
            grid_.run(grid_.handlers.FocusIn, "GotFocus");
        }
    }
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        if (!fixedColumns_) {
            grid_.topLeftMaybeChanged();
        }
    }
    bool viewportEvent(QEvent* event) override {
        const bool handled = QTableView::viewportEvent(event);
        if (event->type() == QEvent::Resize && !fixedColumns_) {
            grid_.layoutFrozen();
        }
        return handled;
    }
    // The view's own loop makes a style option per cell and asks the selection, the style and
    // the delegate for it, while the grid's owner paints all a cell shows; this loop hands the
    // cells of the region to the owner at once. A style sheet (which may paint items) and a
    // right-to-left layout keep the view's loop.
    void paintEvent(QPaintEvent* event) override {
        const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
        if (isRightToLeft() || testAttribute(Qt::WA_StyleSheet) ||
            viewport()->testAttribute(Qt::WA_StyleSheet)) {
            {
                QPainter under(viewport());
                for (const QRect& dirty : event->region()) {
                    under.fillRect(dirty, background);
                }
            }
            QTableView::paintEvent(event);
            return;
        }
        QPainter painter(viewport());
        // Nothing but cells is drawn here: the pen and the font a cell leaves are the next
        // cell's to set. Right of the last column and below the last row there is no cell.
        grid::SweepCells(
            *this, event->region(), 0,
            [&](const QRect& outside) { painter.fillRect(outside, background); },
            [&](int row, int col, const QRect& cell) {
                grid_.paintCell(painter, col, row + 1, cell, false, &background);
            },
            [](const QRect&, int, int, int, int) {});
    }
    // The keys move the grid's own current cell, never the view's.
    QModelIndex moveCursor(CursorAction /*action*/, Qt::KeyboardModifiers /*mods*/) override {
        return {};
    }

private:
    StringGrid& grid_;
    bool fixedColumns_;
};

StringGrid::StringGrid(QWidget* parent) : QWidget(parent) {
    model_ = new GridModel(this);
    main_ = new GridView(*this, false, this);
    frozen_ = new GridView(*this, true, main_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(main_);
    auto* delegate = new CellDelegate(*this, this);
    for (GridView* view : {main_, frozen_}) {
        view->setModel(model_);
        view->setItemDelegate(delegate);
        view->verticalHeader()->setDefaultSectionSize(rowHeight_);
        view->horizontalHeader()->setFixedHeight(rowHeight_);
    }
    frozen_->verticalHeader()->hide();
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    main_->setFocusPolicy(Qt::StrongFocus);
    main_->viewport()->stackUnder(frozen_);
    connect(main_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, main_->verticalScrollBar(),
            &QScrollBar::setValue);
    for (GridView* view : {main_, frozen_}) {
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int logical, int /*oldSize*/, int size) {
                    if (adjusting_ == 0 && logical < colCount_) {
                        widths_[static_cast<size_t>(logical)] = size;
                        if (logical < fixedCols_) {
                            layoutFrozen();
                        }
                    }
                });
    }
    main_->horizontalHeader()->setSectionsMovable(true);
    connect(main_->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int /*logical*/, int fromVisual, int toVisual) {
                if (adjusting_ == 0) {
                    columnDragged(fromVisual, toVisual);
                }
            });
    SetColour(QColor(Qt::white));
    model_->setCols(colCount_);
    model_->setRows(rowCount_ - 1);
    widths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
    applyWidths();
    lastTop_ = TopRow();
    lastLeft_ = LeftCol();
}

StringGrid::~StringGrid() = default;

void StringGrid::reportFailure(const char* name) {
    // Every painted cell runs a handler, so the label is built only for a failure.
    err::ReportError(objectName() + QLatin1Char('_') + QLatin1String(name),
                     err::FromCurrentException());
}

QWidget* StringGrid::focusTarget() const {
    return main_;
}

void StringGrid::SetRowCount(int rows) {
    rows = std::max(rows, fixedRows_ + 1);
    if (rows == rowCount_) {
        return;
    }
    if (rows < rowCount_) {
        cells_.erase(cells_.lower_bound({rows, 0}), cells_.end());
    }
    rowCount_ = rows;
    model_->setRows(rows - 1);
    row_ = std::min(row_, rows - 1);
}

void StringGrid::SetColCount(int cols) {
    cols = std::max(cols, 1);
    if (cols == colCount_) {
        return;
    }
    if (cols < colCount_) {
        std::erase_if(cells_, [cols](const auto& cell) { return cell.first.second >= cols; });
    }
    widths_.resize(static_cast<size_t>(cols), defaultColWidth_);
    colCount_ = cols;
    fixedCols_ = std::min(fixedCols_, cols - 1);
    model_->setCols(cols);
    col_ = std::clamp(col_, fixedCols_, cols - 1);
    ++headerVersion_;
    applyWidths();
}

void StringGrid::SetFixedRows(int rows) {
    fixedRows_ = std::clamp(rows, 1, rowCount_ - 1);
    row_ = std::max(row_, fixedRows_);
    Invalidate();
}

void StringGrid::SetFixedCols(int cols) {
    fixedCols_ = std::clamp(cols, 0, colCount_ - 1);
    col_ = std::max(col_, fixedCols_);
    applyWidths();
    Invalidate();
}

bool StringGrid::FocusCell(int col, int row) {
    if (col < fixedCols_ || col >= colCount_ || row < fixedRows_ || row >= rowCount_) {
        return false;
    }
    bool canSelect = true;
    if (handlers.SelectCell) {
        run([&] { handlers.SelectCell(col, row, canSelect); }, "SelectCell");
    }
    if (!canSelect) {
        return false;
    }
    InvalidateRow(row_);
    row_ = row;
    col_ = col;
    InvalidateRow(row_);
    scrollIntoView(col, row);
    if (handlers.Click) {
        run(handlers.Click, "Click");
    }
    return true;
}

void StringGrid::SetRow(int row) {
    if (row < fixedRows_ || row >= rowCount_) {
        err::Raise(err::kInvalidCall, QStringLiteral("Grid index out of range"));
    }
    if (row != row_) {
        FocusCell(col_, row);
    }
}

void StringGrid::SetCol(int col) {
    if (col < fixedCols_ || col >= colCount_) {
        err::Raise(err::kInvalidCall, QStringLiteral("Grid index out of range"));
    }
    if (col != col_) {
        FocusCell(col, row_);
    }
}

void StringGrid::scrollIntoView(int col, int row) {
    main_->scrollTo(model_->index(row - 1, std::max(col, fixedCols_)));
}

int StringGrid::TopRow() const {
    return main_->verticalScrollBar()->value() + 1;
}

void StringGrid::SetTopRow(int row) {
    main_->verticalScrollBar()->setValue(row - 1);
}

int StringGrid::LeftCol() const {
    // The first column shown whole; at the end of its range the view may cut the one before.
    int col = main_->columnAt(0);
    if (col < 0) {
        return fixedCols_;
    }
    if (main_->columnViewportPosition(col) < 0) {
        const QHeaderView* header = main_->horizontalHeader();
        for (int visual = header->visualIndex(col) + 1; visual < header->count(); ++visual) {
            const int next = header->logicalIndex(visual);
            if (!header->isSectionHidden(next)) {
                return next;
            }
        }
    }
    return col;
}

void StringGrid::SetLeftCol(int col) {
    int shown = 0;
    for (int c = fixedCols_; c < std::min(col, colCount_); ++c) {
        if (widths_[static_cast<size_t>(c)] >= 0) {
            ++shown;
        }
    }
    main_->horizontalScrollBar()->setValue(shown);
}

int StringGrid::VisibleRowCount() const {
    const int fit = main_->viewport()->height() / std::max(rowHeight_, 1);
    return std::max(0, std::min(fit, rowCount_ - TopRow()));
}

int StringGrid::VisibleColCount() const {
    const int room = main_->viewport()->width();
    int used = 0;
    int count = 0;
    for (int c = LeftCol(); c < colCount_; ++c) {
        const int w = widths_[static_cast<size_t>(c)];
        if (w < 0) {
            continue;
        }
        used += w;
        if (used > room) {
            break;
        }
        ++count;
    }
    return count;
}

int StringGrid::GridWidth() const {
    int width = fixedWidth();
    for (int c = LeftCol(); c < colCount_; ++c) {
        width += std::max(widths_[static_cast<size_t>(c)], 0);
    }
    return std::min(width, main_->contentsRect().width());
}

int StringGrid::GridHeight() const {
    const int height = rowHeight_ * (1 + rowCount_ - TopRow());
    return std::min(height, main_->contentsRect().height());
}

void StringGrid::SetDefaultRowHeight(int px) {
    rowHeight_ = std::max(px, 1);
    for (GridView* view : {main_, frozen_}) {
        view->verticalHeader()->setDefaultSectionSize(rowHeight_);
        view->horizontalHeader()->setFixedHeight(rowHeight_);
    }
    layoutFrozen();
    Invalidate();
}

void StringGrid::SetDefaultColWidth(int px) {
    defaultColWidth_ = px;
    std::fill(widths_.begin(), widths_.end(), px);
    applyWidths();
}

int StringGrid::ColWidth(int col) const {
    return col >= 0 && col < colCount_ ? widths_[static_cast<size_t>(col)] : defaultColWidth_;
}

void StringGrid::SetColWidth(int col, int px) {
    if (col < 0 || col >= colCount_) {
        err::Raise(err::kInvalidCall, QStringLiteral("Grid index out of range"));
    }
    widths_[static_cast<size_t>(col)] = px;
    applyWidths();
}

int StringGrid::fixedWidth() const {
    int width = 0;
    for (int c = 0; c < fixedCols_; ++c) {
        width += std::max(widths_[static_cast<size_t>(c)], 0);
    }
    return width;
}

void StringGrid::applyWidths() {
    ++adjusting_;
    for (int c = 0; c < colCount_; ++c) {
        const int width = widths_[static_cast<size_t>(c)];
        for (GridView* view : {main_, frozen_}) {
            view->setColumnWidth(c, std::max(width, 0));
        }
        main_->setColumnHidden(c, c < fixedCols_ || width < 0);
        frozen_->setColumnHidden(c, c >= fixedCols_ || width < 0);
    }
    --adjusting_;
    layoutFrozen();
}

void StringGrid::layoutFrozen() {
    if (layingOut_) {
        return;
    }
    layingOut_ = true;
    const int width = fixedWidth();
    if (fixedCols_ == 0 || width == 0) {
        main_->verticalHeader()->hide();
        frozen_->hide();
    } else {
        main_->verticalHeader()->setFixedWidth(width);
        main_->verticalHeader()->show();
        const int frame = main_->frameWidth();
        frozen_->setGeometry(frame, frame, width,
                             main_->horizontalHeader()->height() + main_->viewport()->height());
        frozen_->show();
        frozen_->verticalScrollBar()->setValue(main_->verticalScrollBar()->value());
    }
    layingOut_ = false;
}

void StringGrid::topLeftMaybeChanged() {
    const int top = TopRow();
    const int left = LeftCol();
    if (top == lastTop_ && left == lastLeft_) {
        return;
    }
    lastTop_ = top;
    lastLeft_ = left;
    if (handlers.TopLeftChanged) {
        run(handlers.TopLeftChanged, "TopLeftChanged");
    }
}

QString StringGrid::Cell(int col, int row) const {
    const auto it = cells_.find({row, col});
    return it == cells_.end() ? QString() : it->second;
}

void StringGrid::SetCell(int col, int row, const QString& text) {
    if (col < 0 || row < 0) {
        err::Raise(err::kInvalidCall, QStringLiteral("Grid index out of range"));
    }
    if (text.isEmpty()) {
        cells_.erase({row, col});
    } else {
        cells_[{row, col}] = text;
    }
    if (row == 0) {
        ++headerVersion_;
    }
    InvalidateCell(col, row);
}

QPoint StringGrid::toClient(const QWidget* widget, QPointF position) const {
    const int frame = main_->frameWidth();
    return widget->mapTo(main_, position.toPoint()) - QPoint(frame, frame);
}

QPoint StringGrid::MouseCoord(QPoint point) const {
    const QPoint outside(-1, -1);
    const QWidget* viewport = main_->viewport();
    if (point.x() < 0 || point.y() < 0) {
        return outside;
    }
    int row = 0;
    if (point.y() >= rowHeight_) {
        const int y = point.y() - rowHeight_;
        const int r = y < viewport->height() ? main_->rowAt(y) : -1;
        if (r < 0) {
            return outside;
        }
        row = r + 1;
    }
    const int fixed = fixedCols_ > 0 ? fixedWidth() : 0;
    int col = -1;
    if (point.x() < fixed) {
        col = frozen_->columnAt(point.x());
    } else if (point.x() - fixed < viewport->width()) {
        col = main_->columnAt(point.x() - fixed);
    }
    return col < 0 ? outside : QPoint(col, row);
}

QRect StringGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) {
        return {};
    }
    const int x = col < fixedCols_ ? frozen_->columnViewportPosition(col)
                                   : fixedWidth() + main_->columnViewportPosition(col);
    const int y = row == 0 ? 0 : rowHeight_ + main_->rowViewportPosition(row - 1);
    return {x, y, std::max(widths_[static_cast<size_t>(col)], 0), rowHeight_};
}

void StringGrid::InvalidateCell(int col, int row) {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) {
        return;
    }
    GridView* view = col < fixedCols_ ? frozen_ : main_;
    if (row == 0) {
        QHeaderView* header = view->horizontalHeader();
        header->viewport()->update(
            QRect(header->sectionViewportPosition(col), 0, header->sectionSize(col), rowHeight_));
    } else {
        view->update(model_->index(row - 1, col));
    }
}

void StringGrid::InvalidateCells(const std::vector<std::pair<int, int>>& cells) {
    // A cell outside the rows a view shows has nothing to repaint: a scroll or a resize that
    // brings it in paints it from its data. Each view's rows are asked for once.
    const auto shown = [this](const GridView* view) {
        const int first = view->rowAt(0);
        if (first < 0) {
            return std::pair{1, 0};
        }
        const int last = view->rowAt(view->viewport()->height() - 1);
        return std::pair{first + 1, last < 0 ? rowCount_ - 1 : last + 1};
    };
    const std::pair<int, int> rows[] = {shown(main_), shown(frozen_)};
    // A view's cells are told to it as one region: a rectangle at a time costs a dirty-region
    // merge each.
    std::vector<QRect> rects[2];
    for (const auto& [col, row] : cells) {
        const int at = col >= 0 && col < fixedCols_ ? 1 : 0;
        const auto& [first, last] = rows[at];
        if (row == 0 || col < 0 || col >= colCount_ || row >= rowCount_) {
            InvalidateCell(col, row);
        } else if (row >= first && row <= last) {
            const GridView* view = at == 1 ? frozen_ : main_;
            const QRect rect = view->visualRect(model_->index(row - 1, col));
            if (!rect.isEmpty()) {
                rects[at].push_back(rect);
            }
        }
    }
    for (int at = 0; at < 2; ++at) {
        std::vector<QRect>& band = rects[at];
        if (band.empty()) {
            continue;
        }
        // Banded as a region is kept: by top, then left, with the cells that touch in a row
        // made one rectangle. The cells of a row share its top and height.
        std::sort(band.begin(), band.end(), [](const QRect& a, const QRect& b) {
            return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
        });
        size_t kept = 0;
        for (size_t i = 1; i < band.size(); ++i) {
            QRect& last = band[kept];
            const QRect& next = band[i];
            if (next.top() == last.top() && next.height() == last.height() &&
                next.left() <= last.right() + 1) {
                last.setRight(std::max(last.right(), next.right()));
            } else {
                band[++kept] = next;
            }
        }
        band.resize(kept + 1);
        QRegion region;
        region.setRects(band.data(), static_cast<int>(band.size()));
        (at == 1 ? frozen_ : main_)->viewport()->update(region);
    }
}

void StringGrid::InvalidateRow(int row) {
    if (row < 0 || row >= rowCount_) {
        return;
    }
    for (GridView* view : {main_, frozen_}) {
        if (row == 0) {
            view->horizontalHeader()->viewport()->update();
        } else {
            const QWidget* viewport = view->viewport();
            view->viewport()->update(
                QRect(0, view->rowViewportPosition(row - 1), viewport->width(), rowHeight_));
        }
    }
}

void StringGrid::Invalidate() {
    for (GridView* view : {main_, frozen_}) {
        view->viewport()->update();
        view->horizontalHeader()->viewport()->update();
    }
}

void StringGrid::SetColour(const QColor& colour) {
    colour_ = colour;
    for (GridView* view : {main_, frozen_}) {
        QPalette palette = view->viewport()->palette();
        palette.setColor(QPalette::Base, colour);
        palette.setColor(QPalette::Window, colour);
        view->viewport()->setPalette(palette);
    }
    Invalidate();
}

void StringGrid::SetScrollBars(int style) {
    scrollBars_ = std::clamp(style, 0, 3);
    const bool horizontal = (scrollBars_ & 1) != 0;
    const bool vertical = (scrollBars_ & 2) != 0;
    main_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
    main_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void StringGrid::SetBorderStyle(int style) {
    borderStyle_ = style == 0 ? 0 : 1;
    main_->setFrameShape(borderStyle_ == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
    layoutFrozen();
}

void StringGrid::SetGridFont(const QFont& font) {
    setFont(font);
    Invalidate();
}

void StringGrid::paintCell(QPainter& painter, int col, int row, const QRect& rect, bool keepState,
                           const QBrush* background) {
    if (!handlers.DrawCell) {
        if (background != nullptr) {
            painter.fillRect(rect, *background);
        }
        return;
    }
    DrawState state;
    state.background = background;
    state.fixed = col < fixedCols_ || row < fixedRows_;
    state.selected = col == col_ && row == row_;
    state.focused = state.selected && main_->hasFocus();
    if (!keepState) {
        run([&] { handlers.DrawCell(painter, col, row, rect, state); }, "DrawCell");
        return;
    }
    painter.save();
    run([&] { handlers.DrawCell(painter, col, row, rect, state); }, "DrawCell");
    painter.restore();
}

void StringGrid::keyPressed(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    int16_t key = forms::VbKeyCode(*event);
    if (key != 0) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if (handlers.KeyDown) {
            run([&] { handlers.KeyDown(key, modifiers); }, "KeyDown");
        }
        navigate(key, modifiers);
    }
    int16_t ascii = forms::VbKeyAscii(*event);
    if (ascii != 0 && handlers.KeyPress) {
        run([&] { handlers.KeyPress(ascii); }, "KeyPress");
    }
    event->accept();
}

void StringGrid::navigate(int16_t key, Qt::KeyboardModifiers modifiers) {
    int row = row_;
    int col = col_;
    const int page = std::max(1, VisibleRowCount());
    switch (key) {
        case forms::vbKeyUp:
            --row;
            break;
        case forms::vbKeyDown:
            ++row;
            break;
        case forms::vbKeyLeft:
            --col;
            break;
        case forms::vbKeyRight:
            ++col;
            break;
        case forms::vbKeyPageUp:
            row -= page;
            break;
        case forms::vbKeyPageDown:
            row += page;
            break;
        case forms::vbKeyHome:
            col = fixedCols_;
            if ((modifiers & Qt::ControlModifier) != 0) {
                row = fixedRows_;
            }
            break;
        default:
            return;
    }
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    if (row != row_ || col != col_) {
        FocusCell(col, row);
    }
}

void StringGrid::mousePressed(QMouseEvent* event, const QWidget* source, Area area) {
    const QPoint point = toClient(source, event->position());
    main_->setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        const QPoint cell = MouseCoord(point);
        if (area == Area::FixedCells && cell.y() >= fixedRows_) {
            moveFrom_ = moveTo_ = cell.y();
        } else if (area == Area::Cells && cell.x() >= fixedCols_ && cell.y() >= fixedRows_) {
            FocusCell(cell.x(), cell.y());
        }
    }
    if (handlers.MouseDown) {
        const Qt::MouseButton button = event->button();
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        run([&] { handlers.MouseDown(button, modifiers, false, point); }, "MouseDown");
    }
}

void StringGrid::mouseMoved(QMouseEvent* event, const QWidget* source) {
    if (moveFrom_ < 0 || (event->buttons() & Qt::LeftButton) == 0) {
        return;
    }
    const int row = MouseCoord(toClient(source, event->position())).y();
    if (row >= fixedRows_) {
        moveTo_ = row;
    }
}

void StringGrid::mouseReleased(QMouseEvent* event, const QWidget* source) {
    const QPoint point = toClient(source, event->position());
    if (moveFrom_ >= 0 && event->button() == Qt::LeftButton) {
        const int from = moveFrom_;
        const int to = moveTo_;
        moveFrom_ = moveTo_ = -1;
        if (to >= fixedRows_ && to != from) {
            MoveRow(from, to);
            if (handlers.RowMoved) {
                run([&] { handlers.RowMoved(from, to); }, "RowMoved");
            }
        }
    }
    if (handlers.MouseUp) {
        const Qt::MouseButton button = event->button();
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        run([&] { handlers.MouseUp(button, modifiers, point); }, "MouseUp");
    }
}

void StringGrid::mouseDoubleClicked(QMouseEvent* event, const QWidget* source) {
    const QPoint point = toClient(source, event->position());
    main_->setFocus(Qt::MouseFocusReason);
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton && handlers.DblClick) {
        run(handlers.DblClick, "DblClick");
    }
    if (handlers.MouseDown) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        run([&] { handlers.MouseDown(button, modifiers, true, point); }, "MouseDown");
    }
}

namespace {

// Where an index lands when one entry moves from `from` to `to`.
int MovedIndex(int index, int from, int to) {
    if (index == from) {
        return to;
    }
    if (from < to && index > from && index <= to) {
        return index - 1;
    }
    if (to < from && index >= to && index < from) {
        return index + 1;
    }
    return index;
}

}  // namespace

void StringGrid::MoveRow(int from, int to) {
    if (from < fixedRows_ || from >= rowCount_ || to < fixedRows_ || to >= rowCount_ ||
        from == to) {
        return;
    }
    std::map<std::pair<int, int>, QString> moved;
    for (auto& [key, text] : cells_) {
        moved[{MovedIndex(key.first, from, to), key.second}] = std::move(text);
    }
    cells_.swap(moved);
    row_ = MovedIndex(row_, from, to);
    Invalidate();
}

void StringGrid::columnDragged(int fromVisual, int toVisual) {
    // The sections keep their places; the cells move instead, so that a column's number is
    // always its place on the screen.
    ++adjusting_;
    main_->horizontalHeader()->moveSection(toVisual, fromVisual);
    --adjusting_;
    const int from = main_->horizontalHeader()->logicalIndex(fromVisual);
    const int to = std::max(toVisual, fixedCols_);
    if (from >= fixedCols_ && from != to) {
        moveColumn(from, to);
        if (handlers.ColumnMoved) {
            run([&] { handlers.ColumnMoved(from, to); }, "ColumnMoved");
        }
    }
}

void StringGrid::moveColumn(int from, int to) {
    std::map<std::pair<int, int>, QString> moved;
    for (auto& [key, text] : cells_) {
        moved[{key.first, MovedIndex(key.second, from, to)}] = std::move(text);
    }
    cells_.swap(moved);
    const int width = widths_[static_cast<size_t>(from)];
    widths_.erase(widths_.begin() + from);
    widths_.insert(widths_.begin() + to, width);
    col_ = MovedIndex(col_, from, to);
    ++headerVersion_;
    applyWidths();
    Invalidate();
}

}  // namespace qgrid
