/*
 * Paints a data grid's cells and supplies the sorting, filtering, headers, footer sums and column
 * box around them. GridView's paint event runs its own loop over the cells and passes plain texts
 * to CellDelegate::drawText. What that cannot draw goes to the delegate's paint, and from there to
 * the style. GridProxy filters rows with the grid's conditions and sorts them by the table's
 * values, using ranks once a sort grows long. Columns travel between GridHeader and
 * CustomizeWindow as drags that carry the column number as text. BandHeader and FooterBar follow
 * the column header's section positions, and ValueWidths watches the table to keep each column's
 * widest text.
 */
#include "widgets/grid/DataGridParts.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include "core/vb/VbFormat.h"
#include "widgets/NumberGlyphs.h"
#include "widgets/grid/CellSweep.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/style/Glyphs.h"

namespace grid {
namespace {

// These three types compare by value. Any other numeric type, such as an unsigned one, counts as
// no number here, so Compare writes it out as text.
bool IsNumberType(int type) {
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
}

bool IsNumber(const QVariant& v) {
    return IsNumberType(v.typeId());
}

// A text holding a number with digit grouping ("1,234.50").
std::optional<double> GroupedNumber(const QString& text) {
    QString plain = text.trimmed();
    plain.remove(u',');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Without regard to case, as QString::compare does it; ASCII is folded here, the rest from the
// first other character on by QString::compare.
int CompareText(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    // Texts of one column often share a long beginning: equal runs are skipped four at a time.
    for (; i + 4 <= n; i += 4) {
        // Four UTF-16 units are eight bytes. They are copied with memcpy because the texts need
        // not be aligned for a 64-bit read. Only equality is asked, so byte order does not matter;
        // the loop below finds the differing character.
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, a.utf16() + i, sizeof x);
        std::memcpy(&y, b.utf16() + i, sizeof y);
        if (x != y) {
            break;
        }
    }
    for (; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y) {
            continue;
        }
        // Everything before i is already equal but for case, so comparing the rest from here gives
        // the answer for the whole texts.
        if (x >= 0x80 || y >= 0x80) {
            return a.mid(i).compare(b.mid(i), Qt::CaseInsensitive);
        }
        // Adding 32 turns an ASCII capital into its small letter: "AB" against "aC" passes the
        // first pair as equal, then 'b' < 'c' gives -1.
        x = x >= u'A' && x <= u'Z' ? static_cast<char16_t>(x + 32) : x;
        y = y >= u'A' && y <= u'Z' ? static_cast<char16_t>(y + 32) : y;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // One text is the beginning of the other, and the shorter comes first: "abc" before "abcd".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// QVariant::isNull without its call for the types a table holds; the type asked once by the
// caller, since the sort compares call this millions of times.
bool IsNullValue(const QVariant& v, int type) {
    switch (type) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return v.data_ptr().is_null;
        // An invalid variant lands here too, and isNull calls it null.
        default:
            return v.isNull();
    }
}

// The one order behind sort and filter, as -1, 0 or 1. Nulls come before everything and equal each
// other, numbers compare by value, texts without regard to case. Any other pair compares as text:
// the number 10 against the text "9" gives -1, since '1' < '9'. Long integers go through double,
// so very large neighbours can come out equal.
int Compare(const QVariant& a, const QVariant& b) {
    const int aType = a.typeId();
    const int bType = b.typeId();
    const bool aNull = IsNullValue(a, aType);
    const bool bNull = IsNullValue(b, bType);
    if (aNull || bNull) {
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    }
    if (IsNumberType(aType) && IsNumberType(bType)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // A NaN is neither less nor greater, so it comes out equal to any number. Such values have
        // no consistent order, which a sort built on this must survive.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (aType == QMetaType::QString && bType == QMetaType::QString) {
        return CompareText(*static_cast<const QString*>(a.constData()),
                           *static_cast<const QString*>(b.constData()));
    }
    return CompareText(a.toString(), b.toString());
}

// A table value as the sort reads it: its kind and number or text taken out once.
struct SortKey {
    // Other marks a value whose type has no shortcut here. Its key carries just the pointer, and
    // CompareKeys leaves the work to Compare.
    enum Kind : uint8_t { Null, Number, Text, Other };
    Kind kind = Null;
    double number = 0;
    // The key owns nothing: text and value point into the QVariant it was made from, which must
    // stay in place and unchanged while the key is used.
    QStringView text;
    const QVariant* value = nullptr;
};

SortKey KeyOf(const QVariant& v) {
    SortKey key;
    key.value = &v;
    const int type = v.typeId();
    // The type is tested before the null flag, so an invalid variant becomes Other, not Null.
    // Compare still finds it null through the pointer.
    if (!IsNumberType(type) && type != QMetaType::QString) {
        key.kind = SortKey::Other;
    } else if (v.data_ptr().is_null) {
        key.kind = SortKey::Null;
    } else if (type == QMetaType::QString) {
        key.kind = SortKey::Text;
        key.text = *static_cast<const QString*>(v.constData());
    } else {
        key.kind = SortKey::Number;
        key.number = v.toDouble();
    }
    return key;
}

// Compare of the two values.
int CompareKeys(const SortKey& a, const SortKey& b) {
    // Other is tested first because such a value may itself be null, which its kind does not tell.
    if (a.kind == SortKey::Other || b.kind == SortKey::Other) {
        return Compare(*a.value, *b.value);
    }
    if (a.kind == SortKey::Null || b.kind == SortKey::Null) {
        return a.kind == b.kind ? 0 : (a.kind == SortKey::Null ? -1 : 1);
    }
    if (a.kind == SortKey::Number && b.kind == SortKey::Number) {
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    }
    if (a.kind == SortKey::Text && b.kind == SortKey::Text) {
        return CompareText(a.text, b.text);
    }
    // A number against a text is left: Compare writes the number out and compares the two as
    // texts.
    return Compare(*a.value, *b.value);
}

// Turns the result of comparing cell with wanted value into yes or no. As a null cell compares as
// -1, it passes Less and LessEqual against any value that is not null. An operator outside the
// list gives false and so rejects the row.
bool Holds(FilterOp op, int cmp) {
    switch (op) {
        case FilterOp::Equal:
            return cmp == 0;
        case FilterOp::Greater:
            return cmp > 0;
        case FilterOp::Less:
            return cmp < 0;
        case FilterOp::GreaterEqual:
            return cmp >= 0;
        case FilterOp::LessEqual:
            return cmp <= 0;
        case FilterOp::NotEqual:
            return cmp != 0;
    }
    return false;
}

// Whether the style may paint something for the cell's panel. The styles of this platform fill
// it only for a selected cell or one with a background brush; others are always asked. Under
// a style sheet (`sheet`), the style beneath it decides.
bool PaintsPanel(const QStyle* style, bool sheet, const QStyleOptionViewItem& opt) {
    if ((opt.state & QStyle::State_Selected) != 0 || opt.backgroundBrush.style() != Qt::NoBrush) {
        return true;
    }
    const QStyle* base = sheet ? QApplication::style() : style;
    const QString name = base->name();
    // Any style name but these two counts as one that paints a panel. That may cost a needless
    // draw call, but leaves no panel out.
    return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0 &&
           name.compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

}  // namespace

// True if the view carries exactly ownSheet_ and neither the application nor a parent widget has a
// style sheet. A sheet from elsewhere could change how cells look, so the direct drawing is used
// only when this holds. A null view gives false.
bool CellDelegate::onlyOwnSheet(const QWidget* view) const {
    if (view == nullptr || view->styleSheet() != ownSheet_ || !qApp->styleSheet().isEmpty()) {
        return false;
    }
    for (const QWidget* w = view->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (!w->styleSheet().isEmpty()) {
            return false;
        }
    }
    return true;
}

CellDelegate::CellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

CellDelegate::~CellDelegate() = default;

// Gives the kept layout of a text on one line, looked up by font and then by text, width and
// alignment, and makes it on first use. Null means the text does not form exactly one line. The
// result belongs to the cache and may be gone after the next call, which can drop a font or clear
// its layouts, so use it at once.
const CellDelegate::Laid* CellDelegate::laidOut(const QString& text, const QFont& cellFont,
                                                Qt::LayoutDirection direction,
                                                Qt::Alignment displayAlignment, int width) const {
    auto font = std::find_if(fonts_.begin(), fonts_.end(),
                             [&](const auto& f) { return f->font == cellFont; });
    if (font == fonts_.end()) {
        // At most four fonts are kept, and the one added first goes, however recently it was used.
        // The entries are held by pointer, so erasing shifts pointers and not the maps.
        if (fonts_.size() >= 4) {
            fonts_.erase(fonts_.begin());
        }
        fonts_.push_back(std::make_unique<FontLayouts>(FontLayouts{cellFont, {}}));
        font = std::prev(fonts_.end());
    }
    auto& layouts = (*font)->layouts;
    const Qt::Alignment alignment = QStyle::visualAlignment(direction, displayAlignment);
    LayoutKey key{text, width, static_cast<int>(alignment)};
    const auto known = layouts.find(key);
    if (known != layouts.end()) {
        // An entry without a layout records that this text was tried and is not one line, so it is
        // not laid out again.
        return known->second.layout ? &known->second : nullptr;
    }
    if (layouts.size() >= 2048) {
        layouts.clear();  // prices move on; the texts on the screen come back quickly
    }
    QTextOption textOption;
    // With manual wrapping a line breaks only at a separator in the text and not for want of room.
    // A text that is too wide thus stays one line and shows up in the width test below.
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(direction);
    textOption.setAlignment(alignment);
    auto layout = std::make_unique<QTextLayout>(text, cellFont);
    layout->setTextOption(textOption);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    const bool oneLine = line.isValid();
    if (oneLine) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    // A second valid line means the text holds a break. It has to be asked for before endLayout,
    // while lines can still be made.
    const bool more = oneLine && layout->createLine().isValid();
    layout->endLayout();
    Laid laid;
    if (oneLine && !more) {
        // A natural width of 61.5 in a cell text width of 60 does not fit. The layout is kept all
        // the same, so the next call learns this without laying out again.
        laid.fits = line.naturalTextWidth() <= width;
        laid.layout = std::move(layout);
    }
    const auto it = layouts.emplace(std::move(key), std::move(laid)).first;
    return it->second.layout ? &it->second : nullptr;
}

// Draws one cell through drawText if it is a plain text read from left to right. Icons, check
// boxes, wrapped text, focus, editing and foreign style sheets go to the style whole.
void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Without the selected state neither the panel nor the text colour below turns to the
    // highlight, so the cell keeps its own colours.
    if (keepColours_) {
        opt.state &= ~QStyle::State_Selected;
    }
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const bool sheet = style->inherits("QStyleSheetStyle");
    constexpr auto kOwnFeatures = QStyleOptionViewItem::HasCheckIndicator |
                                  QStyleOptionViewItem::HasDecoration |
                                  QStyleOptionViewItem::WrapText;
    if ((opt.features & kOwnFeatures) != 0 ||
        (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) != 0 ||
        opt.direction != Qt::LeftToRight || (sheet && !onlyOwnSheet(widget))) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    // Without icon and check box the text has the whole cell less the focus frame's margin.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // The colour group follows the cell's state: disabled first, then inactive for a window that
    // is not active, else normal.
    QPalette::ColorGroup group =
        (opt.state & QStyle::State_Enabled) != 0 ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && (opt.state & QStyle::State_Active) == 0) {
        group = QPalette::Inactive;
    }
    const Text text{opt.rect,
                    opt.text,
                    opt.font,
                    opt.direction,
                    opt.displayAlignment,
                    opt.palette.color(group, (opt.state & QStyle::State_Selected) != 0
                                                 ? QPalette::HighlightedText
                                                 : QPalette::Text)};
    // A false answer comes before anything is painted, so the style can draw the whole cell
    // without painting over a half-done one.
    if (!drawText(*painter, text, margin, PaintsPanel(style, sheet, opt) ? &opt : nullptr)) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
}

// Paints the panel, if one is given, and the text on it. It returns false, with the painter
// untouched, if the text is too wide or more than one line; the caller must then draw the cell
// another way. An empty text succeeds and leaves just the panel.
bool CellDelegate::drawText(QPainter& painter, const Text& t, int margin,
                            const QStyleOptionViewItem* panel) const {
    const QRect textRect = t.cell.adjusted(margin, 0, -margin, 0);
    // A number is drawn from the font's kept glyphs, as its layout would draw it: prices come
    // new many times a second, and laying each out costs more than drawing it.
    const widgets::NumberGlyphs* glyphs =
        t.direction == Qt::LeftToRight && widgets::NumberGlyphs::covers(t.text)
            ? widgets::NumberGlyphs::For(t.font)
            : nullptr;
    const Laid* laid = nullptr;
    QSize size;
    int left64 = 0;  // the text's start in the line, in 64ths of a pixel, as the layout aligns it
    if (glyphs != nullptr) {
        const qreal advance = glyphs->advance(t.text);
        if (advance > textRect.width()) {
            return false;
        }
        size = QSize(textRect.width(), static_cast<int>(std::ceil(glyphs->height())));
        const Qt::Alignment across = QStyle::visualAlignment(t.direction, t.alignment);
        // In a text width of 100 pixels an advance of 40.5 leaves 6400 - 2592 = 3808 of 64ths.
        // Right-aligned text then starts at 59.5 pixels and centred text at 1904 / 64 = 29.75.
        const int room64 = textRect.width() * 64 - static_cast<int>(std::lround(advance * 64));
        left64 = (across & Qt::AlignRight) != 0     ? room64
                 : (across & Qt::AlignHCenter) != 0 ? room64 / 2
                                                    : 0;
    } else if (!t.text.isEmpty()) {
        laid = laidOut(t.text, t.font, t.direction, t.alignment, textRect.width());
        if (laid == nullptr || !laid->fits) {
            return false;
        }
        size = laid->layout->boundingRect().size().toSize();
    }
    const bool drawn = glyphs != nullptr || laid != nullptr;
    // Just the vertical part of the alignment is applied here. The horizontal part is already in
    // left64 or inside the layout, and the drawing below takes only the top from this rectangle.
    const QRect placed =
        !drawn ? QRect()
               : QStyle::alignedRect(Qt::LayoutDirectionAuto, t.alignment & Qt::AlignVertical_Mask,
                                     size, textRect);
    // Most cells are a text that fits on a plain background: only the pen changes then, and
    // the text stays inside the cell (the margins hold a glyph's overhang), so the painter's
    // state is neither saved nor clipped, which cost more than the text when many prices move.
    const bool whole = panel == nullptr && (!drawn || t.cell.contains(placed));
    // Kept so that the pen can be put back by hand where the painter's state is not saved.
    const QPen pen = painter.pen();
    if (!whole) {
        painter.save();
        // A text 18 pixels high in a row of 16 is not contained in the cell, so it comes here and
        // is cut off instead of running into the neighbouring rows.
        painter.setClipRect(t.cell);
    }
    if (panel != nullptr) {
        const QStyle* style =
            panel->widget != nullptr ? panel->widget->style() : QApplication::style();
        // The panel goes first, as it would cover the text otherwise. It is painted inside the
        // saved state, so what the style changes on the painter is undone by restore.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, panel, &painter, panel->widget);
    }
    if (glyphs != nullptr) {
        painter.setPen(t.colour);
        // The start may fall between two pixels, hence the division by 64.0 and not by an integer.
        glyphs->draw(painter, QPointF(textRect.x() + left64 / 64.0, placed.top()), t.text);
    } else if (laid != nullptr) {
        painter.setPen(t.colour);
        laid->layout->draw(&painter, QPointF(textRect.x(), placed.top()));
    }
    if (whole) {
        painter.setPen(pen);
    } else {
        painter.restore();
    }
    return true;
}

void GridView::paintEvent(QPaintEvent* event) {
    // paintCells decides before it opens a painter, so after a false answer the base class paints
    // the full event on an untouched viewport.
    if (!ownLoop_ || !paintCells(*event)) {
        QTableView::paintEvent(event);
    }
}

// Repaints exactly the changed range where rangeRect can tell it. A single cell and whatever
// rangeRect declines go to the base class. An empty rectangle is an answer too: nothing of the
// range is on the screen, so nothing is repainted.
void GridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
    // The view's own repaint of a range reaches a pixel into the next row and column, whose
    // cells the loop would then draw again.
    const std::optional<QRect> exact =
        topLeft != bottomRight ? rangeRect(topLeft, bottomRight) : std::nullopt;
    if (!exact) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    if (!exact->isEmpty()) {
        viewport()->update(*exact);
    }
}

std::optional<QRect> GridView::rangeRect(const QModelIndex& topLeft,
                                         const QModelIndex& bottomRight) const {
    // Only where the view's handling adds nothing: no editors, no accessibility events and no
    // size following the contents.
    if (!ownLoop_ || !topLeft.isValid() || !bottomRight.isValid() || isRightToLeft() ||
        state() == EditingState || editTriggers() != NoEditTriggers ||
        sizeAdjustPolicy() != AdjustIgnored || QAccessible::isActive() || !isVisible() ||
        model() == nullptr || topLeft.model() != model()) {
        return std::nullopt;
    }
    const QHeaderView* v = verticalHeader();
    const QHeaderView* h = horizontalHeader();
    // Top and bottom are read from the first and last row alone, which is right only while the
    // rows stand in their logical order. Columns may be moved, as each is looked at below.
    if (v->sectionsMoved()) {
        return std::nullopt;
    }
    const int gridSize = showGrid() ? 1 : 0;
    const int top = rowViewportPosition(topLeft.row());
    const int bottom = rowViewportPosition(bottomRight.row()) + rowHeight(bottomRight.row());
    // The bounds start crossed, so a range whose columns are all hidden leaves left >= right and
    // gives an empty rectangle.
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
        if (h->isSectionHidden(column)) {
            continue;
        }
        const int x = columnViewportPosition(column);
        left = std::min(left, x);
        right = std::max(right, x + columnWidth(column));
    }
    if (left >= right || top >= bottom) {
        return QRect();
    }
    // The grid line under and right of the range is left out. Columns from 0 to 140 and rows from
    // 20 to 40 give a rectangle of 139 by 19 with the grid shown. Moved columns that lie between
    // the outermost two are covered as well.
    return QRect(left, top, right - left - gridSize, bottom - top - gridSize)
        .intersected(viewport()->rect());
}

// Paints the event's region cell by cell. It returns false, with nothing painted, where the whole
// view needs more than the loop offers: another delegate, right-to-left, alternating rows, wrapped
// text, a foreign sheet or a style with a panel for ordinary cells. Exceptions of single cells are
// settled later, in plain and the fallback after it.
bool GridView::paintCells(const QPaintEvent& event) {
    auto* delegate = dynamic_cast<CellDelegate*>(itemDelegate());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle* style = this->style();
    const bool sheet = style->inherits("QStyleSheetStyle");
    if (delegate == nullptr || isRightToLeft() || alternatingRowColors() ||
        (option.features & QStyleOptionViewItem::WrapText) != 0 ||
        (sheet && !delegate->onlyOwnSheet(this)) || PaintsPanel(style, sheet, option)) {
        return false;
    }
    const int gridSize = showGrid() ? 1 : 0;
    // The style hint returns the line colour as an int that holds an RGB value.
    const QColor gridColour = QColor::fromRgba(
        static_cast<QRgb>(style->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QPen gridPen(gridColour, 1, gridStyle());
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const bool enabled = (option.state & QStyle::State_Enabled) != 0;
    const QPalette::ColorGroup group = !enabled ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) != 0
                                           ? QPalette::Normal
                                           : QPalette::Inactive;
    const QColor textColour = option.palette.color(group, QPalette::Text);
    const QModelIndex current = currentIndex();
    // The current cell shows focus whether the view itself or its viewport has the keyboard.
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QItemSelectionModel* selection = selectionModel();
    const QAbstractItemModel* m = model();
    const QModelIndex root = rootIndex();
    const QHeaderView* v = verticalHeader();
    const QHeaderView* h = horizontalHeader();
    QPainter painter(viewport());
    // plain reads these by position: 0 text, 1 font, 2 text colour, 3 background, 4 alignment, 5
    // icon, 6 check state. A change of order must be made there too. The array is reused from cell
    // to cell, so the model has to set or clear each entry, as GridProxy::multiData does for an
    // index without a source.
    std::array<QModelRoleData, 7> roles{
        QModelRoleData(Qt::DisplayRole),       QModelRoleData(Qt::FontRole),
        QModelRoleData(Qt::ForegroundRole),    QModelRoleData(Qt::BackgroundRole),
        QModelRoleData(Qt::TextAlignmentRole), QModelRoleData(Qt::DecorationRole),
        QModelRoleData(Qt::CheckStateRole)};
    // How the loop left a cell: drawn, or to the delegate, with or without the row's panel.
    enum class Cell { Drawn, ToDelegate, ToDelegateRowPainted };
    // A plain text cell, also a selected one: the roles are read once, and a selected cell's
    // panels and text are painted as the delegate would paint them, from what they were read
    // into, without the style option the delegate makes for it (a copy of the palette).
    const auto plain = [&](const QModelIndex& index, const QRect& rect, bool selected) {
        // These cells look different from what the direct path draws: a selected cell that keeps
        // its colours, the focus cell, and a disabled cell, which takes another colour group.
        if ((selected && delegate->keepsCellColours()) || (focus && index == current) ||
            (index.flags() & Qt::ItemIsEnabled) == 0) {
            return Cell::ToDelegate;
        }
        index.multiData(roles);
        const QVariant& display = roles[0].data();
        // A background, icon or check state needs the delegate. So does a display value that is no
        // string, since turning it into text is the delegate's work.
        if (roles[3].data().isValid() || roles[5].data().isValid() || roles[6].data().isValid() ||
            (display.isValid() && display.typeId() != QMetaType::QString)) {
            return Cell::ToDelegate;
        }
        const QString text = display.toString();
        // drawText places a single line only.
        if (text.contains(u'\n')) {
            return Cell::ToDelegate;
        }
        const QVariant& fontData = roles[1].data();
        // The model's font may set just some properties, such as bold; resolve fills in the others
        // from the view's font.
        const QFont font =
            fontData.isValid() ? qvariant_cast<QFont>(fontData).resolve(option.font) : option.font;
        // The model may give the alignment as Qt::Alignment or as a plain int; both are read, and
        // without either the view's own applies.
        const QVariant& alignmentData = roles[4].data();
        const Qt::Alignment alignment =
            !alignmentData.isValid() ? option.displayAlignment
            : alignmentData.metaType() == QMetaType::fromType<Qt::Alignment>()
                ? alignmentData.value<Qt::Alignment>()
                : Qt::Alignment(alignmentData.toInt());
        if (!selected) {
            const QVariant& foreground = roles[2].data();
            // A colour or a brush from the model is taken; without one the view's text colour is
            // used.
            const QColor colour = foreground.canConvert<QBrush>()
                                      ? qvariant_cast<QBrush>(foreground).color()
                                      : textColour;
            return delegate->drawText(
                       painter, {rect, text, font, option.direction, alignment, colour}, margin)
                       ? Cell::Drawn
                       : Cell::ToDelegate;
        }
        // As the view's loop and the delegate's style option have it; the model's text colour
        // is not the selected text's, and the panels do not read it.
        QStyleOptionViewItem opt = option;
        opt.rect = rect;
        opt.state |= QStyle::State_Selected;
        if (enabled) {
            opt.palette.setCurrentColorGroup(QPalette::Normal);
        }
        // The row's panel lies beneath the cell's panel and text. From here on something has been
        // painted, so a failure below is reported as ToDelegateRowPainted and not as ToDelegate.
        style->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &painter, this);
        opt.index = index;
        if (fontData.isValid() && !fontData.isNull()) {
            opt.font = font;
            opt.fontMetrics = QFontMetrics(font);
        }
        if (alignmentData.isValid() && !alignmentData.isNull()) {
            opt.displayAlignment = alignment;
        }
        if (display.isValid() && !display.isNull()) {
            opt.features |= QStyleOptionViewItem::HasDisplay;
            opt.text = text;
        }
        // A cell with a background role has already gone to the delegate, so there is no brush to
        // carry here.
        opt.backgroundBrush = QBrush();
        opt.styleObject = nullptr;
        const CellDelegate::Text t{rect,
                                   opt.text,
                                   opt.font,
                                   opt.direction,
                                   opt.displayAlignment,
                                   opt.palette.color(group, QPalette::HighlightedText)};
        // opt is marked selected, so PaintsPanel answers true and drawText paints the cell's panel
        // under the text, clipped to the cell.
        return delegate->drawText(painter, t, margin,
                                  PaintsPanel(style, sheet, opt) ? &opt : nullptr)
                   ? Cell::Drawn
                   : Cell::ToDelegateRowPainted;
    };
    // The callbacks share one painter: the empty one adds nothing, the second draws a cell and the
    // third the grid lines. Whatever changes the pen must put it back for the others.
    SweepCells(
        *this, event.region(), gridSize, [](const QRect&) {},
        [&](int row, int column, const QRect& rect) {
            const QModelIndex index = m->index(row, column, root);
            if (!index.isValid()) {
                return;
            }
            const bool selected = selection != nullptr && selection->isSelected(index);
            const Cell left = plain(index, rect, selected);
            if (left == Cell::Drawn) {
                return;
            }
            // As the view's loop hands a cell to its delegate.
            QStyleOptionViewItem opt = option;
            opt.rect = rect;
            if (selected) {
                opt.state |= QStyle::State_Selected;
            }
            // In a disabled view the option already has the disabled state. In an enabled one each
            // cell picks its own colour group, so a single disabled cell turns grey.
            if (enabled) {
                if ((index.flags() & Qt::ItemIsEnabled) == 0) {
                    opt.state &= ~QStyle::State_Enabled;
                    opt.palette.setCurrentColorGroup(QPalette::Disabled);
                } else {
                    opt.palette.setCurrentColorGroup(QPalette::Normal);
                }
            }
            if (focus && index == current) {
                opt.state |= QStyle::State_HasFocus;
            }
            // Painted a second time, a translucent selection colour would lie on itself and come
            // out stronger.
            if (left != Cell::ToDelegateRowPainted) {
                style->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &painter, this);
            }
            delegate->paint(&painter, opt, index);
        },
        [&](const QRect& area, int top, int bottom, int left, int right) {
            if (gridSize == 0) {
                return;
            }
            // The lines under and right of the cells, as the view draws them.
            const QPen pen = painter.pen();
            painter.setPen(gridPen);
            // The bounds count visual positions, while heights and positions are asked by logical
            // index, so each is translated first. Hidden rows have no line.
            for (int visual = top; visual <= bottom; ++visual) {
                const int row = v->logicalIndex(visual);
                if (v->isSectionHidden(row)) {
                    continue;
                }
                // The line is the last pixel row of the cell: a row at 40 with a height of 20 has
                // its line at 59.
                const int y = rowViewportPosition(row) + rowHeight(row) - gridSize;
                painter.drawLine(area.left(), y, area.right(), y);
            }
            for (int visual = left; visual <= right; ++visual) {
                const int column = h->logicalIndex(visual);
                if (h->isSectionHidden(column)) {
                    continue;
                }
                const int x = columnViewportPosition(column) + columnWidth(column) - gridSize;
                painter.drawLine(x, area.top(), x, area.bottom());
            }
            painter.setPen(pen);
        });
    return true;
}

// The edit role gives the values themselves, so sorting does not depend on how they are formatted.
// With the dynamic setting, a change in the source model places the row anew.
GridProxy::GridProxy(DataGrid& grid) : QSortFilterProxyModel(&grid), grid_(grid) {
    setDynamicSortFilter(true);
    setSortRole(Qt::EditRole);
}

void GridProxy::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const {
    // An index that no longer has a source row answers with cleared data. A caller that reuses its
    // span from cell to cell would otherwise see the values of the cell before.
    const QModelIndex source = mapToSource(index);
    if (index.isValid() && !source.isValid()) {
        for (QModelRoleData& data : roleDataSpan) {
            data.clearData();
        }
        return;
    }
    sourceModel()->multiData(source, roleDataSpan);
}

bool GridProxy::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const {
    // No column has the number -1, so no condition is left out.
    return accepts(sourceRow, -1);
}

// Tells whether a table row passes the filter, with the conditions of the column `except` left
// out. Without an active filter or conditions each row passes.
bool GridProxy::accepts(int sourceRow, int except) const {
    const auto& conditions = grid_.filterConditions();
    if (!grid_.filterActive() || conditions.empty()) {
        return true;
    }
    const DataGridModel* model = grid_.model();
    // Per column: its conditions in order with their and/or; across columns: and.
    std::vector<std::pair<int, bool>> perColumn;
    for (const FilterCondition& c : conditions) {
        if (c.column == except) {
            continue;
        }
        const QVariant cell = model->index(sourceRow, c.column).data(Qt::EditRole);
        QVariant wanted = c.value;
        // A condition may hold its number as text: "1,234.50" becomes 1234.5 so that it compares
        // by value with a number cell. A text that is no number stays as it is, and Compare sets
        // the two against each other as texts.
        if (IsNumber(cell) && !IsNumber(wanted)) {
            if (const auto n = GroupedNumber(wanted.toString())) {
                wanted = *n;
            }
        }
        const bool ok = Holds(c.op, Compare(cell, wanted));
        auto it = std::find_if(perColumn.begin(), perColumn.end(),
                               [&](const auto& p) { return p.first == c.column; });
        // The first condition of a column starts its result, and its own and/or plays no part. The
        // rest are applied strictly in order: for >= 10, and <= 20, or = 50, a cell of 50 goes
        // true, false, true.
        if (it == perColumn.end()) {
            perColumn.emplace_back(c.column, ok);
        } else {
            it->second = c.orWithPrevious ? (it->second || ok) : (it->second && ok);
        }
    }
    // An empty list, left when the conditions all belong to `except`, counts as passed.
    return std::all_of(perColumn.begin(), perColumn.end(), [](const auto& p) { return p.second; });
}

bool GridProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // The table's values as the model's edit role gives them, read in place.
    const MemTable& table = grid_.table();
    const int field = grid_.model()->fieldOf(left.column());
    // A column without a table field, or a row past the table's end, cannot be read from the
    // table, so the model is asked.
    if (field < 0 || left.column() != right.column() || left.row() >= table.recordCount() ||
        right.row() >= table.recordCount()) {
        return Compare(left.data(Qt::EditRole), right.data(Qt::EditRole)) < 0;
    }
    // Both indexes are rows of the source model and so count in table order, as the ranks do.
    // Equal ranks give false both ways, just as equal values do.
    if (const std::vector<int>* ranks = ranksFor(field)) {
        return (*ranks)[static_cast<size_t>(left.row())] <
               (*ranks)[static_cast<size_t>(right.row())];
    }
    return Compare(table.value(left.row(), field), table.value(right.row(), field)) < 0;
}

// Returns each row's place in the order of a field's values, or null while comparing directly is
// still the cheaper way. The ranks belong to one field at one table version. They are rebuilt in
// place, so the pointer must not be kept beyond the comparison it was asked for.
const std::vector<int>* GridProxy::ranksFor(int field) const {
    const MemTable& table = grid_.table();
    // Another field or a changed table makes both the ranks and the count of compares worthless,
    // so both start again.
    if (field != rankField_ || table.version() != rankVersion_) {
        rankField_ = field;
        rankVersion_ = table.version();
        ranked_ = false;
        compares_ = 0;
    }
    if (ranked_) {
        return &ranks_;
    }
    // A changed row is placed with a few compares; more than a quarter as many compares as
    // rows is a whole sort (after a reset, or of another column) or many changed rows,
    // cheaper over ranks worked out once.
    const int rows = table.recordCount();
    // With 1000 rows the first 258 compares return null and the next one builds the ranks, often
    // in the middle of a sort. That works because the ranks are made with CompareKeys, which
    // orders values as Compare does.
    if (++compares_ <= rows / 4 + 8) {
        return nullptr;
    }
    // Equal texts are common (time stamps to the second): each distinct text is sorted once.
    std::vector<SortKey> distinct;
    std::vector<int> slotOfRow(static_cast<size_t>(rows));
    // The keys are views into the table's own strings, with no copies made, so the table must not
    // change before this method ends.
    QHash<QStringView, int> textSlot;
    for (int r = 0; r < rows; ++r) {
        const SortKey key = KeyOf(table.value(r, field));
        int slot = static_cast<int>(distinct.size());
        // Only texts share a slot, and only if exactly the same. "Abc" and "abc" get two slots,
        // but compare as equal and so end with the same rank. Numbers, nulls and other values take
        // a slot per row.
        if (key.kind == SortKey::Text) {
            const auto known = textSlot.constFind(key.text);
            if (known != textSlot.constEnd()) {
                slotOfRow[static_cast<size_t>(r)] = *known;
                continue;
            }
            textSlot.insert(key.text, slot);
        }
        slotOfRow[static_cast<size_t>(r)] = slot;
        distinct.push_back(key);
    }
    // Slot numbers are sorted in place of the keys, so that each place in the order leads back to
    // its slot.
    std::vector<int> order(distinct.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    // Stable: a merge never reads outside the range, even if a value compares oddly (NaN).
    std::stable_sort(order.begin(), order.end(), [&distinct](int a, int b) {
        return CompareKeys(distinct[static_cast<size_t>(a)], distinct[static_cast<size_t>(b)]) < 0;
    });
    std::vector<int> rankOfSlot(distinct.size(), 0);
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // The rank rises only where the value before is truly less, so equal values share one.
        if (i > 0 && CompareKeys(distinct[static_cast<size_t>(order[i - 1])],
                                 distinct[static_cast<size_t>(order[i])]) < 0) {
            ++rank;
        }
        rankOfSlot[static_cast<size_t>(order[i])] = rank;
    }
    // Rows "b", "a", "b" have slots 0, 1, 0. Sorted, slot 1 comes first, so "a" has rank 0 and "b"
    // rank 1, and the rows get 1, 0, 1.
    ranks_.resize(static_cast<size_t>(rows));
    for (size_t r = 0; r < ranks_.size(); ++r) {
        ranks_[r] = rankOfSlot[static_cast<size_t>(slotOfRow[r])];
    }
    ranked_ = true;
    return &ranks_;
}

GridHeader::GridHeader(DataGrid& grid) : QHeaderView(Qt::Horizontal, &grid), grid_(grid) {
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    // Needed for a column dragged back from the customising box.
    setAcceptDrops(true);
}

// The range check also covers the -1 that logicalIndexAt gives for a point beyond the last
// section.
bool GridHeader::hasButton(int logicalIndex) const {
    return grid_.filterActive() && logicalIndex >= 0 && logicalIndex < grid_.columnCount() &&
           !grid_.column(logicalIndex).noFilterDropDown;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const bool dropDown = hasButton(logicalIndex);
    // The base class leaves the painter clipped to nothing. The caption keeps clear of the
    // drop-down's button, which has a section of its own.
    painter->save();
    QHeaderView::paintSection(painter, dropDown ? rect.adjusted(0, 0, -kButtonWidth, 0) : rect,
                              logicalIndex);
    painter->restore();
    if (!dropDown) {
        return;
    }
    QStyleOptionHeader section;
    section.initFrom(this);
    // QRect::right() is the last pixel inside, hence the + 1: in a section from 0 to 99, a button
    // 16 wide starts at 84 and ends at 99.
    section.rect = QRect(rect.right() - kButtonWidth + 1, rect.top(), kButtonWidth, rect.height());
    section.orientation = Qt::Horizontal;
    section.section = logicalIndex;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &section, painter, this);
    painter->restore();
    const QRect button(rect.right() - kButtonWidth, rect.top() + 2, kButtonWidth - 2,
                       rect.height() - 4);
    style::PaintGlyph(*painter, QRectF(button), style::Glyph::TriangleDown,
                      palette().color(QPalette::ButtonText));
}

// A left click on the strip that paintSection gives to the button opens the filter popup. The base
// class does not see that press, so it neither sorts nor starts to move the section. Other presses
// are remembered for a drag out of the header.
void GridHeader::mousePressEvent(QMouseEvent* event) {
    const int logical = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hasButton(logical)) {
        const int right = sectionViewportPosition(logical) + sectionSize(logical);
        if (event->position().x() >= right - kButtonWidth) {
            grid_.showFilterPopup(logical);
            return;
        }
    }
    pressed_ = event->button() == Qt::LeftButton ? logical : -1;
    pressPos_ = event->position().toPoint();
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Leaving the header sideways, or by less than its own height, stays an ordinary move of the
    // section in the base class. Without the customising window there is nowhere to drag a column
    // to.
    if (pressed_ >= 0 && grid_.customizeWindowVisible() && !rect().contains(pos) &&
        std::abs(pos.y() - pressPos_.y()) > height()) {
        // Dragged out of the header towards the customising window.
        const int column = pressed_;
        // Cleared before the drag starts, as exec below runs until the drop and a further move
        // must not start a second one.
        pressed_ = -1;
        // The base class saw the press and still holds the section, and the drag takes the real
        // release. It gets one here, at the place of the press, so that the column does not move.
        QMouseEvent release(QEvent::MouseButtonRelease, pressPos_, event->globalPosition(),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QHeaderView::mouseReleaseEvent(&release);
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        // The logical index travels as decimal text, column 7 as "7", and the drop handlers read
        // it back with toInt.
        mime->setData(QString::fromLatin1(kColumnMime), QByteArray::number(column));
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    pressed_ = -1;
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::dragEnterEvent(QDragEnterEvent* event) {
    // A drag that began in this header is left to the base class; only one from elsewhere can
    // bring a column in.
    if (event->mimeData()->hasFormat(QString::fromLatin1(kColumnMime)) && event->source() != this) {
        event->acceptProposedAction();
        return;
    }
    QHeaderView::dragEnterEvent(event);
}

void GridHeader::dragMoveEvent(QDragMoveEvent* event) {
    // Asked again on each move, since accepting the entry alone does not settle whether the drop
    // is allowed here.
    if (event->mimeData()->hasFormat(QString::fromLatin1(kColumnMime)) && event->source() != this) {
        event->acceptProposedAction();
        return;
    }
    QHeaderView::dragMoveEvent(event);
}

void GridHeader::dropEvent(QDropEvent* event) {
    const QByteArray data = event->mimeData()->data(QString::fromLatin1(kColumnMime));
    if (data.isEmpty() || event->source() == this) {
        QHeaderView::dropEvent(event);
        return;
    }
    // A drop beyond the last section gives -1, which is passed on as it is.
    const int at = visualIndexAt(event->position().toPoint().x());
    grid_.showColumnByUser(data.toInt(), at);
    event->acceptProposedAction();
}

BandHeader::BandHeader(DataGrid& grid) : QWidget(&grid), grid_(grid) {}

QSize BandHeader::sizeHint() const {
    // As high as the column captions' row, and never lower than its own captions, which take
    // the grid's font (a theme may make it larger than the column captions').
    return {100, std::max(grid_.view()->horizontalHeader()->sizeHint().height(),
                          fontMetrics().height() + 4)};
}

// Being the minimum too, the hint keeps a layout from squeezing the captions.
QSize BandHeader::minimumSizeHint() const {
    return sizeHint();
}

// Draws each visible band from the left edge of its leftmost shown column to the right edge of its
// rightmost. Columns of another band that stand between them are covered as well.
void BandHeader::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QHeaderView* header = grid_.view()->horizontalHeader();
    // Section positions count from the view's viewport. With the viewport at 31 in the grid and
    // this bar at 1, they are shifted by 30.
    const int offset = grid_.view()->viewport()->mapTo(&grid_, QPoint(0, 0)).x() - x();
    for (int b = 0; b < grid_.bandCount(); ++b) {
        const GridBand& band = grid_.band(b);
        if (!band.visible) {
            continue;
        }
        int left = INT_MAX;
        int right = INT_MIN;
        for (int c = 0; c < grid_.columnCount(); ++c) {
            if (grid_.column(c).band != b || header->isSectionHidden(c)) {
                continue;
            }
            const int start = header->sectionViewportPosition(c);
            left = std::min(left, start);
            right = std::max(right, start + header->sectionSize(c));
        }
        // The bounds are still crossed if the band has no shown column, and then there is nothing
        // to draw.
        if (left >= right) {
            continue;
        }
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = QRect(left + offset, 0, right - left, height());
        option.text = band.caption;
        option.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

FooterBar::FooterBar(DataGrid& grid) : QWidget(&grid), grid_(grid) {
    // A low grid gives up rows, never its sums.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Limits how often painting sums the table: after a computation the next one waits until the
    // timer ends. If values have changed by then, the timeout asks for a repaint, which finds
    // throttled_ off and computes.
    throttle_.setSingleShot(true);
    throttle_.setInterval(100);
    connect(&throttle_, &QTimer::timeout, this, [this] {
        throttled_ = false;
        if (dirty_) {
            update();
        }
    });
}

QSize FooterBar::sizeHint() const {
    return {100, fontMetrics().height() + 6};
}

// Only marks the sums as old. The work waits for the next paint or a call of sum(), so many
// changes in a row cost one computation.
void FooterBar::invalidate() {
    dirty_ = true;
    update();
}

void FooterBar::compute() {
    dirty_ = false;
    // One entry per column, including those without a sum, so that a column number can serve as
    // the index.
    sums_.assign(static_cast<size_t>(grid_.columnCount()), 0.0);
    const QAbstractItemModel* rows = grid_.view()->model();
    // Without filter conditions every row is in view: the table is summed as it stands, which
    // spares a lookup through the sorted view per cell.
    const bool everyRow = !grid_.filterActive() || grid_.filterConditions().empty();
    const MemTable& table = grid_.table();
    // Texts such as "1,234.50" are added as numbers, and what cannot be read as a number adds
    // nothing.
    const auto add = [](double& sum, const QVariant& v) {
        if (IsNumber(v)) {
            sum += v.toDouble();
        } else if (const auto n = GroupedNumber(v.toString())) {
            sum += *n;
        }
    };
    for (int c = 0; c < grid_.columnCount(); ++c) {
        // Of the footer types only 1 asks for a sum; the others keep 0.
        if (grid_.column(c).summaryFooterType != 1) {
            continue;
        }
        double sum = 0;
        const int field = grid_.model()->fieldOf(c);
        if (everyRow && field >= 0) {
            for (int r = 0; r < table.recordCount(); ++r) {
                add(sum, table.value(r, field));
            }
        } else {
            // With a filter, or for a column without a table field, the rows are read through the
            // view's model, so filtered-out rows do not count.
            for (int r = 0; r < rows->rowCount(); ++r) {
                add(sum, rows->index(r, c).data(Qt::EditRole));
            }
        }
        sums_[static_cast<size_t>(c)] = sum;
    }
}

// Gives the current sum and computes it at once if values have changed, without waiting for the
// timer as painting does. A column out of range gives 0.
double FooterBar::sum(int column) {
    if (dirty_ || sums_.size() != static_cast<size_t>(grid_.columnCount())) {
        compute();
    }
    return column >= 0 && static_cast<size_t>(column) < sums_.size()
               ? sums_[static_cast<size_t>(column)]
               : 0.0;
}

void FooterBar::paintEvent(QPaintEvent* /*event*/) {
    // A changed number of columns computes even while throttled, because sums_ is indexed by
    // column. Otherwise the bar may show the sums of up to about 100 ms ago.
    if (sums_.size() != static_cast<size_t>(grid_.columnCount()) || (dirty_ && !throttled_)) {
        compute();
        throttled_ = true;
        throttle_.start();
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QHeaderView* header = grid_.view()->horizontalHeader();
    const int offset = grid_.view()->viewport()->mapTo(&grid_, QPoint(0, 0)).x() - x();
    for (int c = 0; c < grid_.columnCount(); ++c) {
        if (header->isSectionHidden(c)) {
            continue;
        }
        const QRect cell(header->sectionViewportPosition(c) + offset, 0, header->sectionSize(c),
                         height());
        painter.setPen(palette().color(QPalette::Mid));
        // drawRect's outline reaches one pixel beyond the given width and height, so a pixel is
        // taken off to keep it inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        const GridColumn& column = grid_.column(c);
        if (column.summaryFooterType == 1) {
            const double sum =
                static_cast<size_t>(c) < sums_.size() ? sums_[static_cast<size_t>(c)] : 0;
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(cell.adjusted(3, 0, -3, 0), static_cast<int>(column.alignment),
                             column.summaryFooterFormat.isEmpty()
                                 ? NumberText(sum)
                                 : vb::Format(sum, column.summaryFooterFormat));
        }
    }
}

// The list of hidden columns, at once a source and a target of column drags. Dragging an item out
// offers its column number; dropping a column from elsewhere hides it in the grid. The handlers
// replace the base class's own, so a drop inserts no item by itself.
class CustomizeWindow::List : public QListWidget {
public:
    explicit List(DataGrid& grid) : grid_(grid) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(false);
    }

protected:
    QStringList mimeTypes() const override { return {QString::fromLatin1(kColumnMime)}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        auto* mime = new QMimeData;
        // Just the first item is carried; its column number was stored under Qt::UserRole by
        // refresh().
        if (!items.isEmpty()) {
            mime->setData(QString::fromLatin1(kColumnMime),
                          QByteArray::number(items.first()->data(Qt::UserRole).toInt()));
        }
        return mime;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Drags of the list's own items are not accepted, so they cannot be dropped back into it.
        if (event->source() != this &&
            event->mimeData()->hasFormat(QString::fromLatin1(kColumnMime))) {
            event->acceptProposedAction();
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->source() != this &&
            event->mimeData()->hasFormat(QString::fromLatin1(kColumnMime))) {
            event->acceptProposedAction();
        }
    }
    void dropEvent(QDropEvent* event) override {
        const QByteArray data = event->mimeData()->data(QString::fromLatin1(kColumnMime));
        if (event->source() != this && !data.isEmpty()) {
            grid_.hideColumnByUser(data.toInt());
            event->acceptProposedAction();
        }
    }

private:
    DataGrid& grid_;
};

// The list is made without a parent; adding it to the layout makes it a child of this window,
// which then deletes it.
CustomizeWindow::CustomizeWindow(DataGrid& grid)
    : QWidget(&grid, Qt::Tool), grid_(grid), list_(new List(grid)) {
    setObjectName(QStringLiteral("CustomizeWindow"));
    setWindowTitle(QStringLiteral("Customize"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(list_);
    resize(180, 260);
    // Installed last, so looked at first: the window round the grid reads the keys of every
    // widget under it, and its Escape would close that window rather than this box.
    installEventFilter(this);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    refresh();
}

void CustomizeWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A modal box gives the keyboard back to the window it lay over, the chain's next top; with
    // no window manager nothing else would.
    if (!isModal()) {
        return;
    }
    // Once the box has left the modal chain, which it does after this event.
    QTimer::singleShot(0, &grid_, [owner = QPointer<QWidget>(grid_.window())] {
        // The owner is held by a QPointer, since it may be gone before the timer runs, and a grid
        // deleted meanwhile cancels the call. An owner that is hidden or already active is left
        // alone.
        if (owner && owner->isVisible() && !owner->isActiveWindow()) {
            owner->activateWindow();
        }
    });
}

// Escape is taken from the window and the list, which receive the keys, and clicks from the list's
// viewport, which receives the mouse.
bool CustomizeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == this || watched == list_)) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Only Escape without modifiers closes the box. Returning true ends the event here, so
        // nobody else acts on the same key.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    // A click in the box hands it the keyboard, with a window manager or without, so that
    // Escape reaches it.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress &&
        !isActiveWindow()) {
        // The click is not consumed: it goes on to the list, which can still select the item or
        // begin a drag.
        activateWindow();
    }
    return QWidget::eventFilter(watched, event);
}

// Rebuilds the list from the hidden columns that may be customised. Each item keeps its column's
// index, so the list must be rebuilt when columns are shown, hidden or renumbered.
void CustomizeWindow::refresh() {
    list_->clear();
    for (int c = 0; c < grid_.columnCount(); ++c) {
        const GridColumn& column = grid_.column(c);
        if (!column.visible && !column.disableCustomizing) {
            auto* item = new QListWidgetItem(column.caption, list_);
            item->setData(Qt::UserRole, c);
        }
    }
}

// ---- ValueWidths ----

ValueWidths::ValueWidths(DataGrid& grid) : grid_(grid) {
    // The destructor takes this registration back, so the grid's table must live longer than this
    // object.
    grid_.table_.addObserver(this);
}

ValueWidths::~ValueWidths() {
    grid_.table_.removeObserver(this);
}

int ValueWidths::widest(int column) const {
    return column >= 0 && column < static_cast<int>(widest_.size())
               ? widest_[static_cast<size_t>(column)]
               : 0;
}

// Measures the table afresh. This is the way a width can shrink, since measure() on its own only
// lets widths grow.
void ValueWidths::remeasure() {
    // The old widths are set aside to tell at the end whether anything changed; a width that
    // became smaller is noticed only by this comparison.
    const std::vector<int> before = std::move(widest_);
    longest_.clear();
    widest_.clear();
    measure(0, grid_.table_.recordCount() - 1);
    // An emptied table gives the columns their own widths back.
    widest_.resize(grid_.columns_.size(), 0);
    if (widest_ != before) {
        grid_.valuesChanged();
    }
}

// Takes the rows from first to last into the widths already known. The range is cut to the table's
// end, and an empty one, such as 0 to -1 for an empty table, just sizes the lists.
void ValueWidths::measure(int first, int last) {
    const MemTable& table = grid_.table_;
    const size_t columns = grid_.columns_.size();
    longest_.resize(columns, 0);
    widest_.resize(columns, 0);
    last = std::min(last, table.recordCount() - 1);
    if (first > last) {
        return;
    }
    bool grew = false;
    for (size_t c = 0; c < columns; ++c) {
        const GridColumn& column = grid_.columns_[c];
        // Formatted numbers keep the width made for their widest value.
        if (column.decimalPlaces >= 0 || !column.displayFormat.isEmpty() || column.keepsWidth) {
            continue;
        }
        // Only columns bound to a text field are measured; an unknown field name gives a negative
        // index and is skipped.
        const int field = table.fieldIndex(column.fieldName);
        if (field < 0 || table.field(field).kind != FieldKind::Text) {
            continue;
        }
        // Measured in the font its cells are drawn in, which a custom-draw hook may choose.
        QFont font;
        std::optional<QFontMetrics> metrics;
        int& longest = longest_[c];
        int& widest = widest_[c];
        for (int r = first; r <= last; ++r) {
            const QVariant& value = table.value(r, field);
            if (value.typeId() != QMetaType::QString) {
                continue;
            }
            const QString& text = *static_cast<const QString*>(value.constData());
            // A text clearly shorter than the longest is narrower in any font of the grid.
            if (text.size() + 2 < longest) {
                continue;
            }
            longest = std::max(longest, static_cast<int>(text.size()));
            const QFont drawn = grid_.model_->drawnFont(r, static_cast<int>(c));
            // The metrics are made again only when the font differs from that of the row measured
            // before, so a column in one font builds them once.
            if (!metrics || drawn != font) {
                font = drawn;
                metrics.emplace(font);
            }
            const int width = metrics->horizontalAdvance(text.trimmed());
            if (width > widest) {
                widest = width;
                grew = true;
            }
        }
    }
    // The grid is told once for the whole range, after the last column, and only if some width
    // grew.
    if (grew) {
        grid_.valuesChanged();
    }
}

}  // namespace grid
