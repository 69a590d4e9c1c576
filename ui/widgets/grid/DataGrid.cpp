/*
 * Runs a table widget: a band header, a table view and a footer stacked in one layout, fed by a
 * model over the grid's own table and by a proxy that sorts and filters it. Rows have two
 * numberings, the table's and the proxy's, and tableRow() and viewRow() convert between them;
 * public calls and events carry table rows. Column settings live in columns_ and reach the header
 * through applyColumn(), so changing the vector alone shows nothing. The grid's own changes to the
 * header or focus run inside a Programmatic scope, which keeps the signal handlers from treating
 * them as the user's. Application handlers run through fire().
 */
#include "widgets/grid/DataGrid.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "core/forms/FormBase.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbKeys.h"
#include "core/vb/ErrorHook.h"
#include "core/vb/VbError.h"
#include "core/vb/VbFormat.h"
#include "pelk/platform/files.h"
#include "widgets/grid/DataGridParts.h"

namespace grid {
namespace {

// Ceiling on the distinct texts in a filter list. The scan of the table stops there, so the list
// holds the first ones found in table order, not the alphabetically first.
constexpr int kMaxFilterValues = 1000;
// Height of the filter list in entries, "(All)" included; a longer list scrolls.
constexpr int kShownFilterValues = 12;

// A column's filter values: closes on Escape and as soon as it loses the keyboard, so a click
// elsewhere or another window taken leaves no list hanging over the grid.
class FilterPopup final : public QListWidget {
public:
    explicit FilterPopup(QWidget* parent) : QListWidget(parent) {
        setWindowFlags(Qt::Popup);
        // Closing also schedules the deletion, so the grid keeps no pointer to the list and makes
        // a new one for each opening.
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("FilterPopup"));
        // Where the window system gives the list no pointer grab, a click elsewhere in the
        // program would not reach it.
        qApp->installEventFilter(this);
    }

protected:
    // Installed on the application, so it sees the events of all its objects, not just the list's
    // own. The press is not consumed here: it closes the list and goes on to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && isVisible()) {
            const auto* press = static_cast<QMouseEvent*>(event);
            // The list is a window, so its frame geometry is in screen coordinates and has to be
            // compared with the global position of the press.
            if (!frameGeometry().contains(press->globalPosition().toPoint())) {
                close();
            }
        }
        return QListWidget::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            close();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QListWidget::focusOutEvent(event);
        close();
    }
};

// Columns that share the grid's spare width grow as their text does and are then spread
// across the grid; the others keep the window's width ratio.
double WidthScale(const QSizeF& window, bool sharesSpare) {
    // With the window at 1.5 times its design width and 1.2 times its height, a sharing grid
    // scales its columns by 1.2 and another grid by 1.5.
    return sharesSpare ? std::min(window.width(), window.height()) : window.width();
}

// API calls raise no events while this lives.
class Programmatic {
public:
    // A counter and not a flag, because scopes nest: applyColumn() holds one while
    // shareSpareWidth() opens another, and the end of the inner one must not switch events back on
    // for the outer.
    explicit Programmatic(int& depth) : depth_(depth) { ++depth_; }
    ~Programmatic() { --depth_; }
    Programmatic(const Programmatic&) = delete;
    Programmatic& operator=(const Programmatic&) = delete;

private:
    int& depth_;
};

}  // namespace

// The order of construction matters: the model reads the grid's table and columns, the proxy reads
// the model, and the view's selection model exists only after setModel(). What listens to the
// selection is therefore connected further down.
DataGrid::DataGrid(QWidget* parent) : QWidget(parent) {
    model_ = new DataGridModel(table_, columns_, this);
    proxy_ = new GridProxy(*this);
    proxy_->setSourceModel(model_);

    view_ = new GridView(this);
    view_->setObjectName(QStringLiteral("view"));
    header_ = new GridHeader(*this);
    view_->setHorizontalHeader(header_);
    // Connected before the view's selection model, which would otherwise have moved the focus
    // to a neighbouring row by the time this runs.
    connect(proxy_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                // Acts only when the focused row lies in the removed range: with row 5 focused and
                // rows 3 to 6 going, the focus is cleared instead of sliding to a neighbour.
                const QModelIndex current = view_->currentIndex();
                if (!holdFocus_ || !current.isValid() || current.row() < first ||
                    current.row() > last) {
                    return;
                }
                heldOutOfView_ = true;
                // Clearing makes the current index invalid, and the row handler below stores
                // heldRecord_ only for a valid one, so the record to return to survives this call.
                const Programmatic scope(programmatic_);
                view_->selectionModel()->clear();
            });
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int, int) {
        // The focus returns only if it was lost to a removal, the record still exists in the
        // source model (a persistent index turns invalid when its row is deleted) and no other row
        // has become current since.
        if (!heldOutOfView_ || !heldRecord_.isValid() || view_->currentIndex().isValid()) {
            return;
        }
        // Invalid while the inserted rows do not include the held record; the hold then stays in
        // force for a later insertion.
        const QModelIndex back = proxy_->mapFromSource(heldRecord_);
        if (!back.isValid()) {
            return;
        }
        heldOutOfView_ = false;
        const Programmatic scope(programmatic_);
        const int column = visibleColumns().empty() ? 0 : visibleColumns().front();
        view_->setCurrentIndex(proxy_->index(back.row(), column));
    });
    view_->setModel(proxy_);
    view_->verticalHeader()->hide();
    // Lets rows be as low as the text or the set height asks; the style's own minimum would
    // otherwise hold them taller.
    view_->verticalHeader()->setMinimumSectionSize(1);
    followTextHeight();
    view_->setWordWrap(false);
    delegate_ = new CellDelegate(view_);
    view_->setItemDelegate(delegate_);
    view_->setTabKeyNavigation(false);
    // The grid's focus is its view's: focusing the grid puts the keys where they work.
    setFocusProxy(view_);
    // Sorting goes through sortBy(). The view's own sorting would answer header clicks too,
    // without regard to a column's disableSorting.
    view_->setSortingEnabled(false);
    // Setting the property sends a change event at once. followWindowScale() returns early because
    // the value equals windowScale_, which it must here, since the band header and footer do not
    // exist yet.
    setProperty(forms::kColumnScaleProperty, windowScale_);
    view_->installEventFilter(this);
    header_->installEventFilter(this);
    // Mouse events of a scroll area arrive at its viewport, while keys and focus arrive at the
    // view itself, so both need the filter.
    view_->viewport()->installEventFilter(this);
    // Without tracking, moves would be reported only while a button is held, and OnMouseMove would
    // miss plain hovering.
    view_->viewport()->setMouseTracking(true);

    bandHeader_ = new BandHeader(*this);
    bandHeader_->hide();
    footer_ = new FooterBar(*this);
    footer_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bandHeader_);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);

    model_->setSelectionProbe(
        [this](int row) {
            // The model asks in table rows and the selection is kept in view rows. A row the
            // filter hides gives -1 and counts as not selected.
            const int v = viewRow(row);
            return v >= 0 && view_->selectionModel()->isRowSelected(v, {});
        },
        [this] { return focusedRow(); });

    const auto repaintBars = [this] {
        bandHeader_->update();
        footer_->update();
    };
    connect(header_, &QHeaderView::sectionResized, this,
            [this, repaintBars](int logical, int, int size) {
                repaintBars();
                // With programmatic_ at 0 the resize is taken as the user's: the width is kept in
                // columns_, and sizedByUser makes baseWidth() prefer it to the measured values.
                if (logical < columnCount() && programmatic_ == 0) {
                    columns_[static_cast<size_t>(logical)].width = size;
                    columns_[static_cast<size_t>(logical)].sizedByUser = true;
                    markLayoutChanged();
                    fire(
                        [&] {
                            if (events.OnChangedColumnsWidth) {
                                events.OnChangedColumnsWidth(logical);
                            }
                        },
                        "OnChangedColumnsWidth");
                }
            });
    connect(header_, &QHeaderView::sectionMoved, this,
            [this, repaintBars](int logical, int from, int to) {
                repaintBars();
                if (programmatic_ != 0 || logical >= columnCount()) {
                    return;
                }
                // The header has already moved the section, so it is moved back: a drag from place
                // 2 to 4 is undone by moving 4 to 2. The scope stops that second move from
                // arriving here as another drag.
                if (columns_[static_cast<size_t>(logical)].disableDragging) {
                    const Programmatic scope(programmatic_);
                    header_->moveSection(to, from);
                    return;
                }
                markLayoutChanged();
                fire(
                    [&] {
                        if (events.OnDragEndHeader) {
                            events.OnDragEndHeader(logical);
                        }
                    },
                    "OnDragEndHeader");
            });
    connect(header_, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical < 0 || logical >= columnCount() ||
            columns_[static_cast<size_t>(logical)].disableSorting) {
            return;
        }
        // A column not yet sorted starts ascending and each further click on it reverses the
        // order; a click does not lead back to the unsorted state.
        const SortState next = sortColumn() == logical && sortState() == SortState::Ascending
                                   ? SortState::Descending
                                   : SortState::Ascending;
        sortBy(logical, next);
        markLayoutChanged();
        fire(
            [&] {
                if (events.OnColumnSorted) {
                    events.OnColumnSorted(logical);
                }
            },
            "OnColumnSorted");
    });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintBars);
    connect(model_, &DataGridModel::contentChanged, footer_, &FooterBar::invalidate);
    connect(proxy_, &QAbstractItemModel::layoutChanged, footer_, &FooterBar::invalidate);
    connect(proxy_, &QAbstractItemModel::rowsInserted, footer_, &FooterBar::invalidate);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, footer_, &FooterBar::invalidate);
    connect(proxy_, &QAbstractItemModel::modelReset, footer_, &FooterBar::invalidate);
    // Emptied for new rows (a statement reset, a book at log-off), it starts again at its first
    // columns: reopened scrolled across, it would show a symbol column off screen.
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] {
        // Only an emptied grid goes back to the left; a reset that leaves rows in place keeps the
        // scroll position.
        if (proxy_->rowCount() == 0) {
            view_->horizontalScrollBar()->setValue(0);
        }
    });
    // The view makes a new selection model in setModel(), so this connection has to come after
    // that call and would not carry over to another model.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                const int row = current.isValid() ? tableRow(current.row()) : -1;
                const int old = lastFocused_;
                // Updated for the grid's own moves as well, so that the next move by the user
                // reports the right old row to OnChangeNode.
                lastFocused_ = row;
                if (current.isValid()) {
                    // Kept as a source index, which survives the row being filtered out or sorted
                    // elsewhere. Any row that becomes current ends an earlier hold.
                    heldRecord_ = QPersistentModelIndex(proxy_->mapToSource(current));
                    heldOutOfView_ = false;
                }
                // The table's record position follows the focus before the event is raised, so a
                // handler that reads the current record finds the new one.
                if (row >= 0 && row < table_.recordCount()) {
                    table_.setRecNo(row);
                }
                // Table rows are compared, so a record that merely changes its place on the screen
                // raises nothing.
                if (programmatic_ == 0 && row != old) {
                    fire(
                        [&] {
                            if (events.OnChangeNode) {
                                events.OnChangeNode(old, row);
                            }
                        },
                        "OnChangeNode");
                }
            });
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        fire(
            [&] {
                if (events.OnDblClick) {
                    events.OnDblClick();
                }
            },
            "OnDblClick");
    });
    // Last, because it reaches into the view, the header and the delegate, all of which must
    // exist.
    setOptions(options_);
}

DataGrid::~DataGrid() {
    // The view goes first, while the table its model observes still exists; its children
    // send events during their destruction, which this grid must no longer see.
    view_->viewport()->removeEventFilter(this);
    view_->removeEventFilter(this);
    // The member is null before the deletion starts, and eventFilter() returns at once on a null
    // view_. That covers the header too, whose filter is still installed while it is destroyed as
    // part of the view.
    QTableView* view = std::exchange(view_, nullptr);
    delete view;
    // The proxy goes before the model it reads from, as the view went before the proxy.
    delete proxy_;
    delete model_;
}

// Runs a handler under a name built from the object name and the event: for a grid named List and
// OnClick it is List_OnClick. Errors of the handler are dealt with by CatchAndReport() under that
// name and do not pass through the signal code around it.
void DataGrid::fire(const std::function<void()>& event, const char* name) {
    err::CatchAndReport(objectName() + QLatin1Char('_') + QLatin1String(name), event);
}

// Takes the whole set of flags, not an addition to it: a flag left out switches its behaviour off.
// Editing in the cells stays off whatever the flags say.
void DataGrid::setOptions(int options) {
    options_ = options;
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior((options & RowSelect) != 0 ? QAbstractItemView::SelectRows
                                                           : QAbstractItemView::SelectItems);
    view_->setSelectionMode((options & MultiSelect) != 0 ? QAbstractItemView::ExtendedSelection
                                                         : QAbstractItemView::SingleSelection);
    header_->setStretchLastSection((options & AutoWidth) != 0);
    delegate_->setKeepCellColours((options & KeepCellColours) != 0);
}

// Gives the largest of the column's own width, its caption and its sample value. With width 40, a
// header margin of 4 (so 2 * 4 + 2 = 10), a caption of 50, a sort mark of 12 + 4 and a value of
// 30, it is max(40, 50 + 16 + 10, 30 + 10) = 76.
int DataGrid::fittedWidth(const GridColumn& column) const {
    // Zero or less means no width was set; it passes through unchanged and applyColumn() then
    // leaves the header's size alone.
    if (column.width <= 0) {
        return column.width;
    }
    const int headerMargin =
        header_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header_);
    const int margin = 2 * headerMargin + 2;
    // The sorted column's header draws its sort mark beside the caption.
    const int mark =
        column.sorted == SortState::None
            ? 0
            : header_->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header_) +
                  headerMargin;
    // A shown filter draws its drop-down button at the caption's right.
    const int button = filterActive_ && !column.noFilterDropDown ? GridHeader::kButtonWidth : 0;
    // Only the first line of a caption is measured, so the later lines of a longer one do not
    // widen the column. A right-aligned caption is measured with a space after it.
    const QString shown =
        column.caption.section(u'\n', 0, 0) +
        ((column.headerAlignment & Qt::AlignRight) != 0 ? QStringLiteral(" ") : QString());
    const int caption = QFontMetrics(header_->font()).horizontalAdvance(shown) + mark + button;
    // The sample is measured in the column's own font, or in the view's where the column has none.
    const int value = column.widestValue.isEmpty()
                          ? 0
                          : QFontMetrics(column.font.value_or(view_->font()))
                                .horizontalAdvance(column.widestValue);
    return std::max({column.width, caption + margin, value + margin});
}

// Fits a copy, so the caller's column is untouched, and returns the index of the new last column.
int DataGrid::addColumn(const GridColumn& column) {
    const int index = columnCount();
    GridColumn fitted = column;
    fitted.width = fittedWidth(column);
    // The vector grows inside changeColumns(), which lets the model announce the change around it.
    // The header has a section for applyColumn() to size only after that.
    model_->changeColumns(index, index, true, [&] { columns_.push_back(fitted); });
    remeasureValues();
    applyColumn(index);
    updateBands();
    footer_->invalidate();
    return index;
}

// Widens only; a column that is already wide enough keeps its width, so calling it again changes
// nothing. It serves whatever takes more room in the header: filter buttons, a larger font, a new
// window scale.
void DataGrid::widenToFit() {
    for (int i = 0; i < columnCount(); ++i) {
        GridColumn& c = columns_[static_cast<size_t>(i)];
        if (const int fitted = fittedWidth(c); fitted > c.width) {
            c.width = fitted;
            applyColumn(i);
        }
    }
}

// Raises "subscript out of range" for a bad index. The setters call it for this check alone,
// before they index the vector themselves.
const GridColumn& DataGrid::column(int index) const {
    if (index < 0 || index >= columnCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    return columns_[static_cast<size_t>(index)];
}

// Replaces the whole column, its width and sort mark included. Unlike addColumn() it takes the
// width as given and does not fit it to the caption.
void DataGrid::setColumn(int index, const GridColumn& column) {
    this->column(index);
    columns_[static_cast<size_t>(index)] = column;
    // Before applyColumn(), which ends by sharing the spare width on the basis of the measured
    // values.
    remeasureValues();
    applyColumn(index);
    model_->columnChanged(index);
    updateBands();
}

// The columns after it move down by one index, so a column number kept from before has to be
// looked up again.
void DataGrid::removeColumn(int index) {
    column(index);
    model_->changeColumns(index, index, false, [&] { columns_.erase(columns_.begin() + index); });
    remeasureValues();
    updateBands();
    footer_->invalidate();
    if (customize_) {
        customize_->refresh();
    }
}

void DataGrid::clearColumns() {
    columns_.clear();
    model_->columnsReset();
    remeasureValues();
    applyAllColumns();
}

// Ignores case and returns the first match when several columns have the same field, or -1. The
// two searches below work alike on the name and the caption.
int DataGrid::columnByField(const QString& fieldName) const {
    for (int i = 0; i < columnCount(); ++i) {
        if (columns_[static_cast<size_t>(i)].fieldName.compare(fieldName, Qt::CaseInsensitive) ==
            0) {
            return i;
        }
    }
    return -1;
}

int DataGrid::columnByName(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i) {
        if (columns_[static_cast<size_t>(i)].name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int DataGrid::columnByCaption(const QString& caption) const {
    for (int i = 0; i < columnCount(); ++i) {
        if (columns_[static_cast<size_t>(i)].caption.compare(caption, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Brings the header into line with one entry of columns_. It has to follow each change of a
// column's width, visibility or band.
void DataGrid::applyColumn(int index) {
    const Programmatic scope(programmatic_);
    const GridColumn& c = columns_[static_cast<size_t>(index)];
    // A column shows only if both it and its band are visible. A band number below 0 or past the
    // last band counts as no band.
    const bool bandHidden =
        c.band >= 0 && c.band < bandCount() && !bands_[static_cast<size_t>(c.band)].visible;
    view_->setColumnHidden(index, !c.visible || bandHidden);
    if (c.width > 0 && header_->sectionSize(index) != c.width) {
        header_->resizeSection(index, c.width);
    }
    if (customize_) {
        customize_->refresh();
    }
    // Last, since hiding or resizing this column changes what is left for the others; with sharing
    // on, it also replaces the width set just above.
    shareSpareWidth();
}

// Switching it off puts the columns' own widths back through applyAllColumns() and drops the
// measurements, after which valuesWidth() gives 0.
void DataGrid::setSpareWidthShared(bool on) {
    shareSpare_ = on;
    if (on) {
        if (!values_) {
            values_ = std::make_unique<ValueWidths>(*this);
        }
        values_->remeasure();
        shareSpareWidth();
    } else {
        values_.reset();
        applyAllColumns();
    }
}

void DataGrid::remeasureValues() {
    if (values_) {
        values_->remeasure();
    }
}

// Collects any number of calls into one pass through the event loop.
void DataGrid::valuesChanged() {
    if (valuesPending_) {
        return;
    }
    valuesPending_ = true;
    // Once the rows of this pass are in: a download's rows widen a column once.
    QTimer::singleShot(0, this, [this] {
        // Lowered before the work, so a change that arrives during it schedules another pass
        // instead of being lost.
        valuesPending_ = false;
        shareSpareWidth();
        footer_->invalidate();
    });
}

int DataGrid::narrowestWidth(int index) const {
    GridColumn caption = column(index);
    // 1 and not 0, because fittedWidth() returns a width of 0 unmeasured; at 1 the caption or the
    // sample value decides.
    caption.width = 1;
    return std::max(fittedWidth(caption), valuesWidth(index));
}

// Turns the widest measured value into a cell width: 50 pixels of text with a focus margin of 2
// need 50 + 2 * (2 + 1) + 2 = 58. It gives 0 while spare sharing is off or nothing has been
// measured.
int DataGrid::valuesWidth(int index) const {
    const int value = values_ ? values_->widest(index) : 0;
    if (value <= 0) {
        return 0;
    }
    // The cell keeps the focus frame's margin on both sides of its text.
    return value +
           2 * (view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1) + 2;
}

// The width a column needs before it gets a share of the spare. Measured values replace the
// declared width even downwards: declared 120, with a caption needing 60 and values needing 58,
// gives 60. A width set by the user or marked keepsWidth is left as it is.
int DataGrid::baseWidth(int index) const {
    const GridColumn& c = columns_[static_cast<size_t>(index)];
    const int values = valuesWidth(index);
    if (values <= 0 || c.sizedByUser || c.keepsWidth) {
        return c.width;
    }
    GridColumn caption = c;
    caption.width = 1;
    // The real values are measured here, so the sample text must not hold the column wider than
    // they need.
    caption.widestValue.clear();
    return std::max(fittedWidth(caption), values);
}

// Finds how wide the grid must be to show, from its left edge, a column for each of the given
// caption parts. With columns of 50, 60 and 70 and the part found in the second, reach is 110; a
// frame of 1 and a scroll bar of 16 make it 128. Parts that match no caption are ignored, and 0
// means that none matched.
int DataGrid::widthShowing(const QStringList& parts) const {
    int left = 0;
    int reach = 0;
    QStringList wanted = parts;
    for (const int c : visibleColumns()) {
        if (columns_[static_cast<size_t>(c)].width <= 0) {
            continue;
        }
        // Columns that share the spare need their own widths, whatever share the header gives
        // them; the others are as the header draws them.
        left += shareSpare_ ? baseWidth(c) : header_->sectionSize(c);
        const QString& caption = columns_[static_cast<size_t>(c)].caption;
        for (auto it = wanted.begin(); it != wanted.end();) {
            if (caption.contains(*it, Qt::CaseInsensitive)) {
                // Each part is dropped at its first match from the left, so a later column with
                // the same text does not extend the width.
                reach = left;
                it = wanted.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (reach == 0) {
        return 0;
    }
    return reach + 2 * view_->frameWidth() +
           view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
}

// The header shows the shared widths; the columns keep their own, so that a saved layout and
// a grid built again start from the same widths and never grow.
void DataGrid::shareSpareWidth() {
    if (!shareSpare_) {
        return;
    }
    // Without the scope the resize handler would store the shared widths in columns_ as set by the
    // user, and the next pass would start from those.
    const Programmatic scope(programmatic_);
    const int bar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    // Room for the vertical scroll bar is left out whether or not it shows, so its appearance does
    // not push the last column out of sight.
    const int room = view_->width() - 2 * view_->frameWidth() - bar;
    int own = 0;
    int sharing = 0;
    int last = -1;
    // Two passes: the first adds up what the columns need, the second hands out the rest. The
    // widths are kept between them because measuring is repeated work.
    std::vector<int> base(columns_.size(), 0);
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn& c = columns_[static_cast<size_t>(i)];
        if (view_->isColumnHidden(i) || c.width <= 0) {
            continue;
        }
        base[static_cast<size_t>(i)] = baseWidth(i);
        own += base[static_cast<size_t>(i)];
        if (!c.keepsWidth) {
            sharing += base[static_cast<size_t>(i)];
            last = i;
        }
    }
    // Three sharing columns of 100 in a room of 400 leave 100: the first two get 100 * 100 / 300 =
    // 33 each and the last 34, which fills the room exactly. If the columns need more than the
    // room, the spare is 0 and the view scrolls.
    const int spare = std::max(0, room - own);
    int given = 0;
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn& c = columns_[static_cast<size_t>(i)];
        if (view_->isColumnHidden(i) || c.width <= 0) {
            continue;
        }
        const int width = base[static_cast<size_t>(i)];
        int share = 0;
        if (!c.keepsWidth) {
            // The last sharing column takes what rounding left over.
            share = i == last ? spare - given
                              : static_cast<int>(static_cast<long long>(spare) * width /
                                                 std::max(1, sharing));
            given += share;
        }
        if (header_->sectionSize(i) != width + share) {
            header_->resizeSection(i, width + share);
        }
    }
}

void DataGrid::applyAllColumns() {
    for (int i = 0; i < columnCount(); ++i) {
        applyColumn(i);
    }
    updateBands();
    footer_->invalidate();
}

void DataGrid::setColumnVisible(int index, bool visible) {
    column(index);
    columns_[static_cast<size_t>(index)].visible = visible;
    applyColumn(index);
    updateBands();
}

// The width is not fitted to the caption, and 0 leaves the header's size as it is. With spare
// sharing on and values measured, it has no effect on the screen unless the user has sized the
// column or it keeps its width.
void DataGrid::setColumnWidth(int index, int px) {
    column(index);
    columns_[static_cast<size_t>(index)].width = px;
    applyColumn(index);
}

void DataGrid::setColumnCaption(int index, const QString& caption) {
    column(index);
    columns_[static_cast<size_t>(index)].caption = caption;
    // Raised for the model, which has no other way to learn that its header text, read from
    // columns_, has changed.
    emit model_->headerDataChanged(Qt::Horizontal, index, index);
    if (customize_) {
        customize_->refresh();
    }
}

void DataGrid::setColumnFont(int index, const QFont& font) {
    column(index);
    columns_[static_cast<size_t>(index)].font = font;
    remeasureValues();
    model_->columnChanged(index);
}

// Sets the font on every column, replacing fonts that setColumnFont() gave to single ones, and
// also as the base for columns added later.
void DataGrid::setColumnsFont(const QFont& font) {
    for (GridColumn& c : columns_) {
        c.font = font;
    }
    model_->setBaseFont(font);
    view_->setFont(font);
    model_->columnsReset();
    remeasureValues();
    applyAllColumns();
}

int DataGrid::visualIndex(int column) const {
    return header_->visualIndex(column);
}

// Takes a logical column and a place on the screen. The place is clamped, so 99 in a grid of five
// columns means the last one, place 4; the index check first makes sure there is a column to clamp
// to.
void DataGrid::moveColumn(int column, int visualIndex) {
    this->column(column);
    const Programmatic scope(programmatic_);
    header_->moveSection(header_->visualIndex(column),
                         std::clamp(visualIndex, 0, columnCount() - 1));
    bandHeader_->update();
}

// Logical indexes in screen order: a header showing 2, 0, 1 with column 0 hidden gives 2, 1. The
// export and the choice of a focus cell depend on this order.
std::vector<int> DataGrid::visibleColumns() const {
    std::vector<int> out;
    for (int visual = 0; visual < columnCount(); ++visual) {
        const int logical = header_->logicalIndex(visual);
        if (logical >= 0 && !header_->isSectionHidden(logical)) {
            out.push_back(logical);
        }
    }
    return out;
}

int DataGrid::addBand(const GridBand& band) {
    bands_.push_back(band);
    updateBands();
    return bandCount() - 1;
}

const GridBand& DataGrid::band(int index) const {
    if (index < 0 || index >= bandCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    return bands_[static_cast<size_t>(index)];
}

// Either the name or the caption may match, without regard to case; the first band that fits on
// either wins.
int DataGrid::bandByName(const QString& name) const {
    for (int i = 0; i < bandCount(); ++i) {
        const GridBand& b = bands_[static_cast<size_t>(i)];
        if (b.name.compare(name, Qt::CaseInsensitive) == 0 ||
            b.caption.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

void DataGrid::setBandVisible(int index, bool visible) {
    band(index);
    bands_[static_cast<size_t>(index)].visible = visible;
    // All columns are applied again, because the band's visibility decides that of each column in
    // it.
    applyAllColumns();
}

void DataGrid::setColumnBand(int column, int band, int bandRow) {
    this->column(column);
    columns_[static_cast<size_t>(column)].band = band;
    columns_[static_cast<size_t>(column)].bandRow = bandRow;
    applyColumn(column);
    updateBands();
}

// Columns that only a hidden band kept out of sight come back; those hidden by their own flag stay
// hidden.
void DataGrid::clearBands() {
    bands_.clear();
    for (GridColumn& c : columns_) {
        c.band = -1;
    }
    applyAllColumns();
}

void DataGrid::updateBands() {
    bandHeader_->setVisible(
        std::any_of(bands_.begin(), bands_.end(), [](const GridBand& b) { return b.visible; }));
    bandHeader_->update();
}

void DataGrid::sortBy(int column, SortState state) {
    // The marks are cleared first, so at most one column is sorted; sortColumn() relies on this
    // when it returns the first mark it finds.
    for (GridColumn& c : columns_) {
        c.sorted = SortState::None;
    }
    if (state == SortState::None || column < 0 || column >= columnCount()) {
        // Sorting by column -1 puts the proxy's rows back into the table's order.
        proxy_->sort(-1);
        header_->setSortIndicatorShown(false);
        followRowOrder();
        return;
    }
    GridColumn& sorted = columns_[static_cast<size_t>(column)];
    sorted.sorted = state;
    // The mark has to be set before this, since fittedWidth() adds room for the sort arrow only to
    // a column marked as sorted.
    if (const int fitted = fittedWidth(sorted); fitted > sorted.width) {
        sorted.width = fitted;
        applyColumn(column);
    }
    const Qt::SortOrder order =
        state == SortState::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    proxy_->sort(column, order);
    header_->setSortIndicatorShown(true);
    header_->setSortIndicator(column, order);
    followRowOrder();
}

// The flag is computed from the view's painting loop and the proxy's sort column, so this has to
// be called after either changes.
void DataGrid::followRowOrder() {
    // A block of table rows is a block on the screen only while the rows show unsorted.
    model_->setBlocksExact(static_cast<const GridView*>(view_)->ownCellLoop() &&
                           proxy_->sortColumn() < 0);
}

int DataGrid::sortColumn() const {
    for (int i = 0; i < columnCount(); ++i) {
        if (columns_[static_cast<size_t>(i)].sorted != SortState::None) {
            return i;
        }
    }
    return -1;
}

SortState DataGrid::sortState() const {
    const int c = sortColumn();
    return c < 0 ? SortState::None : columns_[static_cast<size_t>(c)].sorted;
}

void DataGrid::setFooterVisible(bool visible) {
    footer_->setVisible(visible);
}
// Asks whether the footer would show with the grid, so the answer is also right while the grid
// itself is hidden.
bool DataGrid::footerVisible() const {
    return footer_->isVisibleTo(this);
}

// Only summary type 1 yields a sum. Any other column, or a bad index, gives 0.0, which a caller
// cannot tell from a sum of zero; footerText() gives an empty text for those instead.
double DataGrid::footerValue(int column) const {
    if (column < 0 || column >= columnCount() ||
        columns_[static_cast<size_t>(column)].summaryFooterType != 1) {
        return 0.0;
    }
    return footer_->sum(column);
}

QString DataGrid::footerText(int column) const {
    if (column < 0 || column >= columnCount() ||
        columns_[static_cast<size_t>(column)].summaryFooterType != 1) {
        return {};
    }
    const double sum = footer_->sum(column);
    const QString& format = columns_[static_cast<size_t>(column)].summaryFooterFormat;
    return format.isEmpty() ? NumberText(sum) : vb::Format(sum, format);
}

void DataGrid::clearFilter() {
    conditions_.clear();
    applyFilter();
}

// Conditions add up, also on the same column; only chooseFilterValue() and clearFilter() remove
// them.
void DataGrid::addFilterCondition(const FilterCondition& condition) {
    column(condition.column);
    conditions_.push_back(condition);
    applyFilter();
}

void DataGrid::setFilterActive(bool active) {
    filterActive_ = active;
    if (active) {
        // The drop-down buttons take room beside the captions, so the columns are widened as they
        // appear. Switching the filter off does not narrow them again.
        widenToFit();
    }
    applyFilter();
    header_->viewport()->update();
}

void DataGrid::applyFilter() {
    proxy_->conditionsChanged();
    footer_->invalidate();
}

QStringList DataGrid::filterValues(int column) const {
    this->column(column);
    QStringList values;
    QSet<QString> seen;
    for (int r = 0; r < table_.recordCount() && values.size() < kMaxFilterValues; ++r) {
        // A value the other columns' conditions hide would show no row when chosen.
        if (!proxy_->accepts(r, column)) {
            continue;
        }
        // The list is built from displayed texts, so different stored values that are formatted
        // alike appear as one entry.
        const QString text = model_->displayText(r, column);
        if (!seen.contains(text)) {
            seen.insert(text);
            values << text;
        }
    }
    values.sort(Qt::CaseInsensitive);
    return values;
}

// An absent value stands for "(All)" and only removes the column's conditions; an empty string is
// a value of its own and selects the blanks.
void DataGrid::chooseFilterValue(int column, const std::optional<QString>& value) {
    this->column(column);
    bool cancel = false;
    fire(
        [&] {
            if (events.OnFilterChanging) {
                events.OnFilterChanging(cancel);
            }
        },
        "OnFilterChanging");
    // Asked before anything is touched, so a handler that cancels leaves the conditions as they
    // were and no OnFilterChanged follows.
    if (cancel) {
        return;
    }
    // Removes all conditions on this column, including those added by addFilterCondition();
    // conditions on other columns stay.
    conditions_.erase(
        std::remove_if(conditions_.begin(), conditions_.end(),
                       [column](const FilterCondition& c) { return c.column == column; }),
        conditions_.end());
    if (value) {
        conditions_.push_back({column, FilterOp::Equal, *value, *value, false});
    }
    applyFilter();
    announceFilterChanged();
}

void DataGrid::announceFilterChanged() {
    fire(
        [&] {
            if (events.OnFilterChanged) {
                events.OnFilterChanged();
            }
        },
        "OnFilterChanged");
}

void DataGrid::showFilterPopup(int column) {
    auto* popup = new FilterPopup(this);
    popup->addItem(QStringLiteral("(All)"));
    for (const QString& value : filterValues(column)) {
        auto* item = new QListWidgetItem(value.isEmpty() ? QStringLiteral("(Blanks)") : value);
        // The real text is kept beside the caption, so an entry shown as "(Blanks)" still filters
        // for the empty text.
        item->setData(Qt::UserRole, value);
        popup->addItem(item);
    }
    const int rowHeight = popup->sizeHintForRow(0) > 0 ? popup->sizeHintForRow(0) : 18;
    // With "(All)", four values and rows of 18 pixels the list is 5 * 18 + 4 = 94 high; from
    // twelve entries on the height stays the same.
    const int shown = std::min<int>(popup->count(), kShownFilterValues);
    const int left = header_->sectionViewportPosition(column);
    popup->resize(std::max(header_->sectionSize(column), 120), shown * rowHeight + 4);
    popup->move(header_->viewport()->mapToGlobal(QPoint(left, header_->height())));
    connect(popup, &QListWidget::itemClicked, this, [this, popup, column](QListWidgetItem* item) {
        // Told by position, not by text, so a cell value that happens to read "(All)" is still a
        // value.
        const bool all = popup->row(item) == 0;
        // Copied out before close(), which schedules the deletion of the list and its items. The
        // list is gone from the screen when the filter handlers run.
        const QString value = item->data(Qt::UserRole).toString();
        popup->close();
        chooseFilterValue(column, all ? std::nullopt : std::optional<QString>(value));
    });
    popup->show();
    popup->setFocus(Qt::PopupFocusReason);
}

void DataGrid::showCustomizeWindow() {
    if (!customize_) {
        customize_ = new CustomizeWindow(*this);
    }
    customize_->refresh();
    // Left alone, a window of its own opens at the screen's corner, over the main window's menus.
    if (!customize_->isVisible()) {
        forms::PlaceOverOpener(*customize_, *this);
        // Over a modal window (an order's history) the box is the next link of the modal chain:
        // a window manager keeps a modal window above every other window of the program, and
        // the chain hands the keyboard only to its top.
        const QWidget* owner = window();
        // Set while the window is hidden, as Qt applies a new modality only when a window is next
        // shown.
        customize_->setWindowModality(owner != nullptr && owner->isModal() ? Qt::WindowModal
                                                                           : Qt::NonModal);
    }
    customize_->show();
    customize_->raise();
    if (customize_->isModal()) {
        customize_->activateWindow();
    }
}

void DataGrid::closeCustomizeWindow() {
    if (customize_) {
        customize_->close();
    }
}

bool DataGrid::customizeWindowVisible() const {
    return customize_ && customize_->isVisible();
}

QWidget* DataGrid::customizeWindow() const {
    return customize_;
}

// The user's way of hiding a column: unlike setColumnVisible() it respects disableCustomizing,
// marks the layout as changed and raises OnColumnHidden. False means nothing was changed and no
// event was raised.
bool DataGrid::hideColumnByUser(int column) {
    if (column < 0 || column >= columnCount()) {
        return false;
    }
    GridColumn& c = columns_[static_cast<size_t>(column)];
    if (c.disableCustomizing || !c.visible) {
        return false;
    }
    c.visible = false;
    applyColumn(column);
    updateBands();
    markLayoutChanged();
    fire(
        [&] {
            if (events.OnColumnHidden) {
                events.OnColumnHidden(column);
            }
        },
        "OnColumnHidden");
    return true;
}

bool DataGrid::showColumnByUser(int column, int visualIndex) {
    if (column < 0 || column >= columnCount()) {
        return false;
    }
    GridColumn& c = columns_[static_cast<size_t>(column)];
    if (c.visible) {
        return false;
    }
    c.visible = true;
    applyColumn(column);
    // A negative place leaves the column where the header last had it. The move comes before the
    // event, so the handler sees the final order.
    if (visualIndex >= 0) {
        moveColumn(column, visualIndex);
    }
    updateBands();
    markLayoutChanged();
    fire(
        [&] {
            if (events.OnColumnShown) {
                events.OnColumnShown(column);
            }
        },
        "OnColumnShown");
    return true;
}

int DataGrid::rowCount() const {
    return proxy_->rowCount();
}

// With a filter that leaves table rows 2, 5 and 7, tableRow(1) is 5, viewRow(5) is 1 and
// viewRow(3) is -1.
int DataGrid::tableRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= proxy_->rowCount()) {
        return -1;
    }
    return proxy_->mapToSource(proxy_->index(viewRow, 0)).row();
}

int DataGrid::viewRow(int tableRow) const {
    // Without a column the model has no valid index to map, so the answer is -1 even for a row
    // that exists.
    if (tableRow < 0 || tableRow >= table_.recordCount() || model_->columnCount() == 0) {
        return -1;
    }
    return proxy_->mapFromSource(model_->index(tableRow, 0)).row();
}

int DataGrid::focusedRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? tableRow(current.row()) : -1;
}

void DataGrid::setFocusedRow(int tableRow) {
    const int v = viewRow(tableRow);
    // A row hidden by the filter cannot take the focus; the present one stays.
    if (v < 0) {
        return;
    }
    const Programmatic scope(programmatic_);
    // The focus goes to a cell, so the first column on the screen is chosen; column 0 may be
    // hidden or moved away.
    const int column = visibleColumns().empty() ? 0 : visibleColumns().front();
    view_->setCurrentIndex(proxy_->index(v, column));
}

void DataGrid::currentFirstRowIfNone() {
    // While a filtered-out record is held the grid stays without a focus, because making the first
    // row current would overwrite heldRecord_ and the record would not get the focus back.
    if (focusedRow() >= 0 || rowCount() == 0 || heldOutOfView_) {
        return;
    }
    const Programmatic scope(programmatic_);
    const int column = visibleColumns().empty() ? 0 : visibleColumns().front();
    const QModelIndex first = proxy_->index(0, column);
    view_->setCurrentIndex(first);
    // Shown: a view left scrolled down would hide the row its commands act on.
    view_->scrollTo(first);
}

void DataGrid::startAfresh() {
    // Must be reset by hand, since clearing the selection leaves the held record alone and the
    // next inserted rows could bring the old focus back.
    heldRecord_ = QPersistentModelIndex();
    heldOutOfView_ = false;
    const Programmatic scope(programmatic_);
    view_->selectionModel()->clear();
}

void DataGrid::takeFocus() {
    // setFocus() sends no focus-in when the view already has the keyboard or its window is
    // inactive. The counter, raised in eventFilter(), shows whether one came; if not, the same
    // work is done here.
    const int before = focusIns_;
    setFocus(Qt::OtherFocusReason);
    if (focusIns_ != before) {
        return;  // the view's own focus-in did it all
    }
    currentFirstRowIfNone();
    raiseGotFocus();
}

void DataGrid::raiseGotFocus() {
    fire(
        [&] {
            if (events.GotFocus) {
                events.GotFocus();
            }
        },
        "GotFocus");
}

// Selecting whole rows yields one index per cell, and the set reduces them to one entry a row. The
// result is in ascending table order, not in the order on the screen.
std::vector<int> DataGrid::selectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) {
        rows.insert(tableRow(index.row()));
    }
    return {rows.begin(), rows.end()};
}

int DataGrid::rowAt(const QPoint& point) const {
    // While the release handlers run, the released point answers with the cell recorded at the
    // release, even if the rows have moved since.
    if (released_.active && point == released_.point) {
        return released_.row;
    }
    const QPoint p = view_->viewport()->mapFrom(this, point);
    // Points on the headers, the footer or the scroll bars lie outside the viewport and give -1.
    if (!view_->viewport()->rect().contains(p)) {
        return -1;
    }
    const QModelIndex index = view_->indexAt(p);
    return index.isValid() ? tableRow(index.row()) : -1;
}

int DataGrid::columnAt(const QPoint& point) const {
    if (released_.active && point == released_.point) {
        return released_.column;
    }
    const QPoint p = view_->viewport()->mapFrom(this, point);
    if (!view_->viewport()->rect().contains(p)) {
        return -1;
    }
    const QModelIndex index = view_->indexAt(p);
    return index.isValid() ? index.column() : -1;
}

// Reads the stored value of any field of the table, whether or not a column shows it; an unknown
// field or row gives an invalid variant.
QVariant DataGrid::valueAt(int tableRow, const QString& fieldName) const {
    const int field = table_.fieldIndex(fieldName);
    if (field < 0 || tableRow < 0 || tableRow >= table_.recordCount()) {
        return {};
    }
    return table_.value(tableRow, field);
}

QString DataGrid::displayText(int tableRow, int column) const {
    return model_->displayText(tableRow, column);
}

// Exports what the user sees: visible columns in screen order, rows as filtered and sorted, cells
// as displayed. Captions come first, cells are parted by tabs and each line ends in CR LF, the
// last one too.
QString DataGrid::exportText() const {
    const std::vector<int> columns = visibleColumns();
    QString text;
    QStringList cells;
    for (const int c : columns) {
        cells << columns_[static_cast<size_t>(c)].caption;
    }
    text += cells.join(u'\t') + QStringLiteral("\r\n");
    for (int v = 0; v < rowCount(); ++v) {
        const int row = tableRow(v);
        cells.clear();
        for (const int c : columns) {
            cells << model_->displayText(row, c);
        }
        text += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    return text;
}

bool DataGrid::exportText(const QString& path) const {
    const QByteArray bytes = exportText().toLatin1();
    return platform::WriteFileAtomic(
        path.toStdString(), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void DataGrid::setOwnCellLoop(bool on) {
    // The constructor always makes view_ a GridView, which is what makes this cast valid.
    static_cast<GridView*>(view_)->setOwnCellLoop(on);
    followRowOrder();
    view_->viewport()->update();
}

// Colours that are not valid are left out of the sheet and the palette, so they change nothing
// there. Both are built anew from the appearance given and not merged with an earlier one.
void DataGrid::setAppearance(const GridAppearance& appearance) {
    appearance_ = appearance;
    view_->setShowGrid(appearance.gridLines);
    QString sheet;
    if (appearance.gridLineColour.isValid()) {
        sheet += QStringLiteral("QTableView { gridline-color: %1; }")
                     .arg(appearance.gridLineColour.name());
    }
    if (appearance.headerBackground.isValid() || appearance.headerText.isValid()) {
        sheet += QStringLiteral("QHeaderView::section {");
        if (appearance.headerBackground.isValid()) {
            sheet +=
                QStringLiteral(" background-color: %1;").arg(appearance.headerBackground.name());
        }
        if (appearance.headerText.isValid()) {
            sheet += QStringLiteral(" color: %1;").arg(appearance.headerText.name());
        }
        sheet += QStringLiteral(" }");
    }
    delegate_->setOwnSheet(sheet);
    view_->setStyleSheet(sheet);
    // After the sheet: a sheet polishes the view and its viewport again, putting back the
    // palettes they had, and gives the viewport, which paints the grid's back colour, a palette
    // of its own that no longer follows the view's.
    QPalette palette = view_->palette();
    if (appearance.background.isValid()) {
        palette.setColor(QPalette::Base, appearance.background);
    }
    if (appearance.selectedBackground.isValid()) {
        palette.setColor(QPalette::Highlight, appearance.selectedBackground);
        palette.setColor(QPalette::Inactive, QPalette::Highlight, appearance.selectedBackground);
    }
    if (appearance.selectedText.isValid()) {
        palette.setColor(QPalette::HighlightedText, appearance.selectedText);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, appearance.selectedText);
    }
    view_->setPalette(palette);
    view_->viewport()->setPalette(palette);
    if (appearance.headerFont) {
        header_->setFont(*appearance.headerFont);
        // The captions are painted on the header's viewport, which keeps a font set on it (a
        // window scaled before its grid took this font) instead of following the header's.
        header_->viewport()->setFont(*appearance.headerFont);
    }
    if (appearance.rowHeight > 0) {
        view_->verticalHeader()->setMinimumSectionSize(1);
        view_->verticalHeader()->setDefaultSectionSize(appearance.rowHeight);
    }
    // Bit 1 allows the horizontal bar and bit 2 the vertical one: 3 shows both as needed, 0 shows
    // none.
    const int bars = appearance.scrollBars;
    view_->setHorizontalScrollBarPolicy((bars & 1) != 0 ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy((bars & 2) != 0 ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
}

void DataGrid::setCustomDraw(CustomDraw hook) {
    model_->setCustomDraw(std::move(hook));
    remeasureValues();
}

// Without a row height of its own a row is as tall as its text and a little room: the style's
// row is set for a larger font and grows with the screen.
void DataGrid::followTextHeight() {
    // A font 14 pixels high gives rows of 20; a row height set in the appearance takes precedence.
    if (appearance_.rowHeight <= 0) {
        view_->verticalHeader()->setDefaultSectionSize(QFontMetrics(view_->font()).height() + 6);
    }
}

bool DataGrid::event(QEvent* event) {
    // The customising window is a window of its own that the grid's window does not hide with
    // itself: left open, it would outlive a closed or hidden book, even into the next session.
    // Looked at once the hide is done: a window framed anew is hidden and shown again at once.
    if (event->type() == QEvent::Hide && customize_) {
        QTimer::singleShot(0, this, [this] {
            if (!isVisible()) {
                closeCustomizeWindow();
            }
        });
    }
    if (event->type() == QEvent::FontChange) {
        followTextHeight();
    }
    // The window's scale arrives as a dynamic property on the grid, so setting that property is
    // all it takes to rescale it.
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() ==
            forms::kColumnScaleProperty) {
        followWindowScale();
    }
    return QWidget::event(event);
}

// The property holds the scale against the design size, while widths and fonts are already scaled,
// so only the ratio to the last scale is applied. Going from 1.5 to 3.0 doubles the widths.
void DataGrid::followWindowScale() {
    const QSizeF scale = property(forms::kColumnScaleProperty).toSizeF();
    // A scale with a zero side, or no property at all, is ignored; stored, it would become a
    // divisor at the next change.
    if (scale.isEmpty() || scale == windowScale_) {
        return;
    }
    const double h = WidthScale(scale, shareSpare_) / WidthScale(windowScale_, shareSpare_);
    const double v = scale.height() / windowScale_.height();
    // Text follows the smaller ratio, as the window's other text does.
    const double t = std::min(scale.width(), scale.height()) /
                     std::min(windowScale_.width(), windowScale_.height());
    windowScale_ = scale;
    const auto grown = [t](QFont font) {
        // Fonts set in pixels report a point size of -1 and are left as they are.
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * t);
        }
        return font;
    };
    for (GridColumn& c : columns_) {
        if (c.font) {
            c.font = grown(*c.font);
        }
    }
    model_->setBaseFont(grown(model_->baseFont()));
    remeasureValues();
    if (appearance_.headerFont) {
        appearance_.headerFont = grown(*appearance_.headerFont);
        header_->setFont(*appearance_.headerFont);
        header_->viewport()->setFont(*appearance_.headerFont);
    }
    model_->columnsReset();
    for (GridColumn& c : columns_) {
        if (c.width > 0) {
            // At least 1, because a narrow column rounded down to 0 would count as having no width
            // set.
            c.width = std::max(1, static_cast<int>(std::lround(c.width * h)));
        }
    }
    if (appearance_.rowHeight > 0) {
        appearance_.rowHeight =
            std::max(1, static_cast<int>(std::lround(appearance_.rowHeight * v)));
    }
    QHeaderView* rows = view_->verticalHeader();
    if (appearance_.rowHeight > 0) {
        rows->setDefaultSectionSize(
            std::max(1, static_cast<int>(std::lround(rows->defaultSectionSize() * v))));
    } else {
        // Without a row height of its own the row follows the font, which has just been scaled,
        // and needs no ratio.
        followTextHeight();
    }
    applyAllColumns();
    // Narrower columns still show their captions and widest values whole.
    widenToFit();
}

QFont DataGrid::scaledFont(QFont design) const {
    const double t = std::min(windowScale_.width(), windowScale_.height());
    if (design.pointSizeF() > 0 && t != 1.0) {
        design.setPointSizeF(design.pointSizeF() * t);
    }
    return design;
}

// The inverse of scaledWidth(): at a scale of 1.5 a shown width of 150 is 100 in the design, and
// 100 scales back to 150. Zero and negative widths pass through both unchanged.
int DataGrid::designWidth(int shown) const {
    return shown > 0 ? std::max(1, static_cast<int>(
                                       std::lround(shown / WidthScale(windowScale_, shareSpare_))))
                     : shown;
}

int DataGrid::scaledWidth(int design) const {
    return design > 0 ? std::max(1, static_cast<int>(std::lround(
                                        design * WidthScale(windowScale_, shareSpare_))))
                      : design;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // The destructor sets view_ to null before deleting the view, whose children still send events
    // through here.
    if (view_ == nullptr) {
        return false;
    }
    if (watched == header_ && event->type() == QEvent::FontChange) {
        // A header font made larger (a window scaled to a wide screen) widens the columns
        // its captions no longer fit.
        widenToFit();
        return false;
    }
    // The room to share has changed; the event still goes on to the view.
    if (watched == view_ && event->type() == QEvent::Resize) {
        shareSpareWidth();
    }
    if (watched == view_) {
        switch (event->type()) {
            case QEvent::FocusIn:
                ++focusIns_;
                // Reached by the keyboard with rows and none current: the first row is, so the
                // arrows and the window's commands have a row to act on.
                if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
                    currentFirstRowIfNone();
                }
                raiseGotFocus();
                break;
            case QEvent::KeyPress:
                // A true result means a handler used the key up; returning true keeps it from the
                // view, which would otherwise move the focus with it.
                if (forms::RunKeyHandlers(*static_cast<QKeyEvent*>(event), objectName(),
                                          events.OnKeyDown, events.OnKeyPress)) {
                    return true;
                }
                break;
            case QEvent::KeyRelease: {
                auto* key = static_cast<QKeyEvent*>(event);
                int16_t code = forms::VbKeyCode(*key);
                if (code != 0 && events.OnKeyUp) {
                    const int16_t shift = forms::VbShiftState(key->modifiers());
                    fire([&] { events.OnKeyUp(code, shift); }, "OnKeyUp");
                    // The handler may change code, and setting it to 0 swallows the key, so the
                    // view does not see the release.
                    if (code == 0) {
                        return true;
                    }
                }
                break;
            }
            default:
                break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == view_->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonDblClick:
                // A double click arrives as press, release, double click, release. The flag marks
                // the second release, which then raises OnMouseUp but no further OnClick.
                secondPress_ = true;
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                // Handlers get positions relative to the grid, headers included, which is also
                // what rowAt() and columnAt() expect.
                const QPoint p = view_->viewport()->mapTo(this, mouse->position().toPoint());
                const int shift = forms::VbShiftState(mouse->modifiers());
                if (event->type() == QEvent::MouseButtonPress) {
                    // Drops a flag left over from a double click whose release did not arrive
                    // here.
                    secondPress_ = false;
                    const int button = forms::VbMouseButton(mouse->button());
                    fire(
                        [&] {
                            if (events.OnMouseDown) {
                                events.OnMouseDown(button, shift, p.x(), p.y());
                            }
                        },
                        "OnMouseDown");
                } else if (event->type() == QEvent::MouseButtonRelease) {
                    const int button = forms::VbMouseButton(mouse->button());
                    // A double click is one click and the double click, as in the toolkit.
                    const bool click = !std::exchange(secondPress_, false);
                    // The cell released on, as it lay then: rows or widths that change before
                    // the handlers run must not move the click to another cell.
                    const QModelIndex hit = view_->indexAt(mouse->position().toPoint());
                    const ReleasedCell cell{p, hit.isValid() ? tableRow(hit.row()) : -1,
                                            hit.isValid() ? hit.column() : -1, true};
                    // Click follows MouseUp once the view has moved the focus.
                    QMetaObject::invokeMethod(
                        this,
                        [this, button, shift, cell, click] {
                            // Set only for the length of the handlers, so that rowAt() and
                            // columnAt() asked about this point name the released cell; afterwards
                            // they look at the view again.
                            released_ = cell;
                            fire(
                                [&] {
                                    if (events.OnMouseUp) {
                                        events.OnMouseUp(button, shift, cell.point.x(),
                                                         cell.point.y());
                                    }
                                    if (click && button == 1 && events.OnClick) {
                                        events.OnClick();
                                    }
                                },
                                "OnMouseUp");
                            released_.active = false;
                        },
                        Qt::QueuedConnection);
                } else {
                    const int buttons = forms::VbMouseButtons(mouse->buttons());
                    fire(
                        [&] {
                            if (events.OnMouseMove) {
                                events.OnMouseMove(buttons, shift, p.x(), p.y());
                            }
                        },
                        "OnMouseMove");
                }
                break;
            }
            case QEvent::ToolTip: {
                auto* help = static_cast<QHelpEvent*>(event);
                const QModelIndex index = view_->indexAt(help->pos());
                if (!index.isValid()) {
                    QToolTip::hideText();
                    return true;
                }
                const int row = tableRow(index.row());
                // A tip for the whole row takes precedence; only without one is the cell's own
                // text considered.
                const QString own = events.RowTip ? events.RowTip(row) : QString();
                if (!own.isEmpty()) {
                    QToolTip::showText(help->globalPos(), own, view_->viewport());
                    return true;
                }
                const QString text = model_->displayText(row, index.column());
                // Counts 6 pixels of margin: in a column 100 wide a text of 94 fits and one of 95
                // is clipped.
                const bool clipped = view_->fontMetrics().horizontalAdvance(text) + 6 >
                                     view_->columnWidth(index.column());
                // A text that fits starts out cancelled, and OnShowCellTip may overrule that
                // either way. An empty text shows no tip whatever the handler says.
                bool cancel = !clipped;
                if (events.OnShowCellTip) {
                    fire([&] { events.OnShowCellTip(row, index.column(), cancel); },
                         "OnShowCellTip");
                }
                if (cancel || text.isEmpty()) {
                    QToolTip::hideText();
                } else {
                    QToolTip::showText(help->globalPos(), text, view_->viewport());
                }
                return true;
            }
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace grid
