#include "widgets/style/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace style {

bool IsSymbolFont(const QString& fontFamily) {
    return fontFamily.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0 ||
           fontFamily.compare(QLatin1String("Webdings"), Qt::CaseInsensitive) == 0;
}

Glyph GlyphFor(const QString& fontFamily, QStringView text) {
    if (text.size() != 1) {
        return Glyph::None;
    }
    const char16_t c = text[0].unicode();
    if (fontFamily.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0) {
        switch (c) {
            case 0x71:
            case 0xA8:  // the symbol lists' unticked mark
                return Glyph::EmptyBox;
            case 0xFE:
                return Glyph::TickedBox;
            case 0xE9:
            case 0xC7:  // the tickers' pattern arrow label
                return Glyph::ArrowUp;
            case 0xEA:
                return Glyph::ArrowDown;
            case 0xDE:
                return Glyph::FilterOn;
            case 0xDD:
                return Glyph::FilterOff;
            default:
                return Glyph::None;
        }
    }
    if (fontFamily.compare(QLatin1String("Webdings"), Qt::CaseInsensitive) == 0) {
        if (c == u'5') {
            return Glyph::TriangleUp;
        }
        if (c == u'6') {
            return Glyph::TriangleDown;
        }
    }
    return Glyph::None;
}

void PaintGlyph(QPainter& painter, const QRectF& rect, Glyph glyph, const QColor& colour) {
    const qreal side = std::min(rect.width(), rect.height()) * 0.7;
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.2));
    QPainterPath path;
    switch (glyph) {
        case Glyph::EmptyBox:
            painter.drawRect(box);
            break;
        case Glyph::TickedBox:
            painter.drawRect(box);
            path.moveTo(box.left() + side * 0.2, box.top() + side * 0.5);
            path.lineTo(box.left() + side * 0.42, box.bottom() - side * 0.2);
            path.lineTo(box.right() - side * 0.15, box.top() + side * 0.2);
            painter.setPen(QPen(colour, 2.0));
            painter.drawPath(path);
            break;
        case Glyph::ArrowUp:
        case Glyph::ArrowDown: {
            const bool up = glyph == Glyph::ArrowUp;
            const qreal tip = up ? box.top() : box.bottom();
            const qreal base = up ? box.bottom() : box.top();
            const qreal mid = box.top() + side / 2;
            path.moveTo(box.center().x(), tip);
            path.lineTo(box.right(), mid);
            path.lineTo(box.center().x() + side * 0.18, mid);
            path.lineTo(box.center().x() + side * 0.18, base);
            path.lineTo(box.center().x() - side * 0.18, base);
            path.lineTo(box.center().x() - side * 0.18, mid);
            path.lineTo(box.left(), mid);
            path.closeSubpath();
            painter.fillPath(path, colour);
            break;
        }
        case Glyph::TriangleUp:
        case Glyph::TriangleDown:
        case Glyph::FilterOn:
        case Glyph::FilterOff: {
            const bool up = glyph == Glyph::TriangleUp;
            path.moveTo(box.left(), up ? box.bottom() : box.top());
            path.lineTo(box.right(), up ? box.bottom() : box.top());
            path.lineTo(box.center().x(), up ? box.top() : box.bottom());
            path.closeSubpath();
            if (glyph == Glyph::FilterOff) {
                painter.drawPath(path);
            } else {
                painter.fillPath(path, colour);
            }
            break;
        }
        case Glyph::None:
            break;
    }
    painter.restore();
}

void GlyphDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const QVariant fontData = index.data(Qt::FontRole);
    const QString family = fontData.isValid() ? fontData.value<QFont>().family() : symbolFont_;
    const Glyph glyph = GlyphFor(family, index.data(Qt::DisplayRole).toString());
    if (glyph == Glyph::None) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, option.widget);
    const QVariant fore = index.data(Qt::ForegroundRole);
    const QColor colour =
        fore.isValid() ? fore.value<QBrush>().color() : option.palette.color(QPalette::Text);
    PaintGlyph(*painter, option.rect, glyph, colour);
}

GlyphButton::GlyphButton(const QString& symbolFont, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), symbolFont_(symbolFont) {}

void GlyphButton::paintEvent(QPaintEvent* event) {
    const Glyph glyph = GlyphFor(symbolFont_, text());
    if (glyph == Glyph::None) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    PaintGlyph(painter, QRectF(rect()), glyph, palette().color(QPalette::ButtonText));
}

}  // namespace style
