// The cell painter of the quote grid: the header with its caption font and sort arrow, record
// cells in their change or column colours, the selected row, the fixed column, rating
// pictures and the cell's right and bottom grid lines.

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "pictures.h"
#include "quote_grid_control.h"
#include "widgets/style/Colours.h"
#include "widgets/style/Glyphs.h"

namespace qgrid {
namespace {

// A rectangle with exclusive right and bottom edges, as the painter's steps move them.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Box Of(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    QRect rect() const { return {left, top, right - left, bottom - top}; }
    Box shrunk(int by) const { return {left + by, top + by, right - by, bottom - by}; }
};

enum class VAlign { Centre, Bottom };

QColor Ole(OleColor colour) {
    return style::BgrColor(colour);
}

constexpr int kTextFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;  // "&&" shows as "&"

}  // namespace

const QFont& QuoteGrid::SizedFont(int pointSize) {
    if (pointSize != sizedPoints_ || !(sizedBase_ == Grid->font())) {
        sizedBase_ = Grid->font();
        sized_ = sizedBase_;
        sized_.setPointSizeF(pointSize * textScale_);
        sizedPoints_ = pointSize;
    }
    return sized_;
}

void QuoteGrid::SetTextPen(QPainter& painter, const QColor& colour) {
    // A pen made from a colour is a new object: the cells' few colours keep theirs.
    auto it = std::find_if(pens_.begin(), pens_.end(),
                           [&](const QPen& pen) { return pen.color() == colour; });
    if (it == pens_.end()) {
        if (pens_.size() >= 16) {
            pens_.clear();
        }
        pens_.emplace_back(colour);
        it = std::prev(pens_.end());
    }
    painter.setPen(*it);
}

QSize QuoteGrid::MeasuredText(const QFont& font, const QString& text) {
    // The size depends on the font and the text only: a single line, placed at the top left.
    if (!(font == measuredFont_)) {
        measuredFont_ = font;
        measured_.clear();
    }
    const auto it = measured_.constFind(text);
    if (it != measured_.cend()) {
        return *it;
    }
    if (measured_.size() >= 4096) {
        measured_.clear();  // prices move on; the texts on the screen come back quickly
    }
    const QSize size = QFontMetrics(font).boundingRect(QRect(0, 0, 0, 0), kTextFlags, text).size();
    measured_.insert(text, size);
    return size;
}

void QuoteGrid::DrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect,
                         DrawState state) {
    if (ARow == 0) {
        // The caption and the sort arrow may reach past the header cell.
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    const TGridSetting& s = ColumnList.Settings();
    const Pictures& pictures = Pictures::Get();
    const bool defined = ColumnList.HasColumns();
    const bool records = defined && ColumnList.CacheData().Rows.size() > 1;
    const int selectedRow = Grid->Row();

    const Box R = Box::Of(rect);
    Box T = R;
    Box F;
    OleColor back = kNoColour;
    OleColor fore = kNoColour;
    bool selected = false;
    bool fixedText = false;
    bool rating = false;
    uint8_t hAlign = kAlignLeft;
    VAlign vAlign = VAlign::Bottom;
    QString text;

    QFont font = Grid->font();
    QColor textColour = Ole(0xFFFFFF);

    // A header cell may name no column (Cells writes anything); such a cell paints blank.
    const int field = defined ? HeaderField(ACol) : -1;
    const TColumn* col = field >= 0 ? &std::as_const(ColumnList).Column(field) : nullptr;
    if (col != nullptr) {
        back = col->ColumnBackColor;
        hAlign = col->Align;
        vAlign = VAlign::Bottom;
    }
    const QRect P = R.shrunk(1).rect();
    const TCellData* cell = records && ARow != 0 ? ColumnList.Cell(ARow, field) : nullptr;
    // A record cell's own colour, as the column's unless the cell has one; black stands for
    // the grid's colour.
    const auto cellBack = [&] {
        OleColor own = col != nullptr ? col->ColumnBackColor : kNoColour;
        if (cell != nullptr && cell->CellColor != kNoColour) {
            own = cell->CellColor;
        }
        return own == 0 ? color_ : own;
    };
    // The selected row, the fixed cells and a cell with a colour fill the whole rectangle.
    if (state.background != nullptr && ARow != selectedRow && !state.fixed &&
        !(defined && cellBack() != kNoColour)) {
        painter.fillRect(rect, *state.background);
    }
    if (cell != nullptr) {
        text = cell->Text;
        if (cell->CellColor != kNoColour) {
            fore = cell->CellFontColor;
        }
        if (cell->CellFontColor == kNoColour) {
            fore = s.GridFontColor;
        }
    }

    if (ARow == selectedRow) {
        painter.fillRect(rect, Ole(s.HighlightColor));
        textColour = Ole(s.HighlightTextColor);
        selected = true;
    }

    if (state.fixed && ARow != selectedRow) {
        if (ARow == 0) {
            text = col != nullptr ? col->ObjectName : QString();
            font = style::MapFont(s.HeaderFontname, s.HeaderFontSize, true);
            if (textScale_ != 1.0 && font.pointSizeF() > 0) {
                font.setPointSizeF(font.pointSizeF() * textScale_);
            }
            textColour = Ole(s.HeaderFontColor);
            painter.fillRect(T.rect(), Ole(s.HeaderBackColor));
            hAlign = kAlignCentre;
            vAlign = VAlign::Centre;
        } else {
            textColour = Ole(s.FixedColTextColor);
            painter.fillRect(T.rect(), Ole(s.FixedColBackColor));
            F = T;
            F.left += 2;
            fixedText = true;
        }
    } else {
        if (col != nullptr && col->FieldType == kRatingField) {
            rating = true;
            if (cell != nullptr) {
                text = cell->Text;
                if (text == QLatin1String("UP")) {
                    painter.drawImage(P, pictures.TrendUpSource);
                } else if (text == QLatin1String("DOWN")) {
                    painter.drawImage(P, pictures.TrendDownSource);
                } else if (text.isEmpty()) {
                    painter.drawImage(P, pictures.TrendEqualSource);
                } else {
                    // Only 1 to 10 half stars have a picture; any other text, a number out of
                    // that range included, shows the grid colour.
                    bool ok = false;
                    const int n = text.trimmed().toInt(&ok);
                    if (ok && n >= 1 && n <= 10) {
                        painter.drawImage(P, pictures.RatingSources[static_cast<size_t>(n)]);
                    } else {
                        painter.fillRect(T.rect(), Grid->Colour());
                    }
                }
            }
        }
        if (state.focused) {
            painter.save();
            painter.setPen(QPen(textColour, 1, Qt::DotLine));
            painter.drawRect(T.rect().adjusted(0, 0, -1, -1));
            painter.restore();
        }
        T = T.shrunk(2);
        if (defined) {
            back = cellBack();
            hAlign = col != nullptr ? col->Align : uint8_t{kAlignLeft};
            vAlign = VAlign::Bottom;
            text.clear();
            if (cell != nullptr) {
                text = cell->Text;
            }
            if (back == kNoColour) {
                textColour = Ole(s.GridFontColor);
                if (s.GridFontSize > 0) {
                    font = SizedFont(s.GridFontSize);
                }
            } else if (ARow != selectedRow) {
                textColour = Ole(fore == kNoColour ? s.FixedColTextColor : fore);
                painter.fillRect(rect, Ole(back));
            }
        }
    }

    // Placement of the text in T.
    // A painter keeps the font of the cell before when the cells share it: setting a font
    // resolves it for the device again.
    if (!(font == fontSet_ && painter.font() == fontResolved_)) {
        painter.setFont(font);
        fontSet_ = font;
        fontResolved_ = painter.font();
    }
    // A record cell's text that needs no trimming is measured off the layout it is drawn from.
    const QString shown = rating ? QString() : Trim(text);
    std::optional<QSize> kept;
    if (ARow != 0 && !rating && shown.size() == text.size()) {
        kept = cellTexts_.measure(painter, text);
    }
    const QSize measured = kept ? *kept : MeasuredText(font, text);
    const int dV = T.bottom - (T.top + measured.height());
    if (dV > 0) {
        if (vAlign == VAlign::Centre) {
            T.top += dV / 2;
            T.bottom -= dV / 2;
        } else {
            T.top += dV;
        }
    }
    const int dH = T.right - (T.left + measured.width());
    if (dH > 0) {
        if (hAlign == kAlignLeft) {
            T.right -= dH;
        } else if (hAlign == kAlignCentre) {
            T.left += dH / 2;
            T.right -= dH / 2;
        } else if (hAlign == kAlignRight) {
            T.left += dH;
        }
    }

    // The header keeps to drawText: its font would turn the record cells' layouts out.
    const auto drawText = [&](const QRect& box, const QString& shown) {
        if (ARow == 0) {
            painter.drawText(box, kTextFlags, shown);
        } else {
            cellTexts_.draw(painter, box, shown, rect);
        }
    };
    if (!rating) {
        if (selected) {
            // A fresh rise or fall stays visible in the selected row.
            const bool trend =
                back != kNoColour && (back == LastUpTrendColor || back == LastDownTrendColor);
            painter.fillRect(rect, Ole(trend ? back : s.HighlightColor));
            SetTextPen(painter, Ole(s.HighlightTextColor));
            drawText(T.rect(), shown);
        } else {
            SetTextPen(painter, textColour);
            drawText((fixedText ? F : T).rect(), shown);
        }
    }

    if (ARow == 0 && col != nullptr && col->Sortable && col->SortState != kUnsorted) {
        const int width = R.right - R.left;
        const int aw = width > 10 ? 8 : width - 3;
        const int y = Grid->HeaderRowHeight() / 2 - 6;
        const QImage& arrow =
            col->SortState == kAscending ? pictures.SortUpSource : pictures.SortDownSource;
        if (aw > 0) {
            painter.drawImage(QRect(T.right + 1, y + 2, 9, 10), arrow, QRect(0, 0, aw, 10));
        }
    }

    DrawGridLines(painter, rect, Ole(s.GridLineColor));
}

}  // namespace qgrid
