/*
 * Shows a tip for one parent widget, either when the pointer rests on it or when the program asks.
 * CreateToolTip builds the window from the stored values and fixes the flags; for a hover tip it
 * also installs the event filter that starts and stops the two timers. Hover and on-demand showing
 * both go through place, which picks the side of the point and keeps the tip on the screen. The
 * window measures itself whenever its text or title changes, so its size is known before it is
 * placed. Both widgets are held by QPointer, because Qt deletes the tip along with its parent.
 */
#include "widgets/CBalloonToolTip.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

#include "widgets/style/Colours.h"

namespace widgets {

// The tip's own window: title with icon, text, drawn as a rectangle or a balloon whose pointer
// sits at the top-left corner.
class BalloonTipWindow : public QWidget {
public:
    // Pixels: the space around the contents, the pointer's height, the x of the pointer's tip, and
    // the width at which the text wraps.
    static constexpr int kMargin = 8;
    static constexpr int kTail = 12;
    static constexpr int kTailAt = 18;
    static constexpr int kMaxText = 320;

    BalloonTipWindow(QWidget* parent, bool balloon)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), balloon_(balloon) {
        setAttribute(Qt::WA_TranslucentBackground);
        // Showing the tip must not take the activation from the window the user is working in.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setObjectName(QStringLiteral("tooltips_class32"));
        fore_ = palette().color(QPalette::ToolTipText);
        back_ = palette().color(QPalette::ToolTipBase);
    }

    void setText(const QString& text) {
        text_ = text;
        relayout();
    }
    void setTitle(int icon, const QString& title) {
        icon_ = icon;
        title_ = title;
        relayout();
    }
    void setFore(const QColor& c) {
        fore_ = c;
        update();
    }
    void setBack(const QColor& c) {
        back_ = c;
        update();
    }
    bool balloon() const { return balloon_; }
    // The point the tip points at, relative to its own top-left.
    QPoint anchor() const {
        // A balloon 60 high gives (18, 0) with the pointer on top and (18, 60) with it below; a
        // rectangle points with its top-left corner.
        return balloon_ ? QPoint(kTailAt, tailBelow_ ? height() : 0) : QPoint(0, 0);
    }
    // A tip with no room below its point goes above it, pointing down.
    void setTailBelow(bool below) {
        if (balloon_ && below != tailBelow_) {
            tailBelow_ = below;
            reshape();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF body = bodyRect();
        const QPainterPath path = shape();
        p.setPen(QPen(fore_, 1));
        p.setBrush(back_);
        p.drawPath(path);
        p.setPen(fore_);
        QPointF at = body.topLeft() + QPointF(kMargin, kMargin);
        if (hasTitle()) {
            if (icon_ > 0) {
                iconOf(icon_).paint(&p, QRect(at.toPoint(), QSize(16, 16)));
                // 16 for the icon and 4 of gap; relayout reserves the same 20.
                at.rx() += 20;
            }
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            const QFontMetrics fm(bold);
            p.drawText(QRectF(at, QSizeF(width(), fm.height())), Qt::AlignLeft, title_);
            // The title row takes at least 18, so the 16-pixel icon fits; relayout must use the
            // same height or the text is cut off.
            at = QPointF(body.left() + kMargin, at.y() + std::max(18, fm.height() + 4));
            p.setFont(font());
        }
        p.drawText(QRectF(at, QSizeF(kMaxText, height())), Qt::TextWordWrap | Qt::AlignLeft, text_);
    }

private:
    bool hasTitle() const { return !title_.isEmpty() || icon_ > 0; }
    QRectF bodyRect() const {
        const qreal tail = balloon_ ? kTail : 0;
        const qreal top = tailBelow_ ? 0 : tail;
        // The half-pixel inset keeps the 1-pixel outline inside the window. A balloon of 100 x 60
        // has its body from y 12.5 to 59.5 with the pointer on top, and from 0.5 to 47.5 with it
        // below.
        return QRectF(0.5, top + 0.5, width() - 1.0, height() - tail - 1.0);
    }
    QPainterPath shape() const {
        const QRectF body = bodyRect();
        QPainterPath path;
        if (!balloon_) {
            path.addRect(body);
            return path;
        }
        path.addRoundedRect(body, 8, 8);
        QPainterPath tail;
        const qreal tip = tailBelow_ ? height() - 0.5 : 0.5;
        // The pointer's base reaches one pixel into the body, so that united makes one outline
        // without a line between the two.
        const qreal base = tailBelow_ ? body.bottom() - 1 : body.top() + 1;
        tail.moveTo(kTailAt, tip);
        tail.lineTo(kTailAt + kTail * 1.2, base);
        tail.lineTo(kTailAt + 1, base);
        tail.closeSubpath();
        return path.united(tail);
    }
    // Without a compositing manager the see-through corners would show black: the window is
    // cut to the balloon's outline instead.
    void reshape() {
        // The mask follows the present size and pointer side, so it has to be made again after
        // each resize or flip.
        if (balloon_) {
            QPainterPath outline = shape();
            outline.setFillRule(Qt::WindingFill);
            setMask(QRegion(outline.toFillPolygon().toPolygon(), Qt::WindingFill));
        }
        update();
    }
    static QIcon iconOf(int icon) {
        // 2 and 3 have their own pictures; any other number gets the information icon.
        const QStyle::StandardPixmap which = icon == 2   ? QStyle::SP_MessageBoxWarning
                                             : icon == 3 ? QStyle::SP_MessageBoxCritical
                                                         : QStyle::SP_MessageBoxInformation;
        return QApplication::style()->standardIcon(which);
    }
    void relayout() {
        const QFontMetrics fm(font());
        // The height of 10000 only leaves room for wrapping; the rectangle that comes back is the
        // space the text really takes.
        const QRect textRect =
            fm.boundingRect(QRect(0, 0, kMaxText, 10000), Qt::TextWordWrap | Qt::AlignLeft, text_);
        int w = textRect.width();
        int h = textRect.height();
        if (hasTitle()) {
            QFont bold = font();
            bold.setBold(true);
            const QFontMetrics bm(bold);
            // The title is not wrapped, so a long one makes the tip wider than kMaxText.
            w = std::max(w, bm.horizontalAdvance(title_) + (icon_ > 0 ? 20 : 0));
            h += std::max(18, bm.height() + 4);
        }
        // Text of 100 x 30 without a title gives a balloon of 118 x 60: twice the margin, 2 for
        // the outline and 12 for the pointer. The pointer's height is the same on either side, so
        // a flip needs no new size.
        resize(w + 2 * kMargin + 2, h + 2 * kMargin + (balloon_ ? kTail : 0) + 2);
        reshape();
    }

    bool balloon_;
    bool tailBelow_ = false;
    int icon_ = 0;
    QString title_;
    QString text_;
    QColor fore_;
    QColor back_;
};

CBalloonToolTip::CBalloonToolTip() {
    delay_.setSingleShot(true);
    visible_.setSingleShot(true);
    // The cursor is read when the delay ends, not when it entered the parent. The tip goes 20
    // pixels below it, or 4 above when there is no room, and is placed before it is shown so that
    // it does not jump.
    connect(&delay_, &QTimer::timeout, this, [this] {
        if (tip_ && parent_) {
            place(QCursor::pos() + QPoint(0, 20), QCursor::pos() - QPoint(0, 4), false);
            tip_->show();
            visible_.start(visibleTime_);
        }
    });
    connect(&visible_, &QTimer::timeout, this, [this] {
        if (tip_ && !(flags_ & Track)) {
            tip_->hide();
        }
    });
}

CBalloonToolTip::~CBalloonToolTip() {
    // The tip belongs to the parent widget, so it would outlive this object if it were not deleted
    // here.
    Destroy();
}

QWidget* CBalloonToolTip::ToolTipWindow() const {
    return tip_;
}

void CBalloonToolTip::applyTitle() {
    if (tip_) {
        tip_->setTitle(icon_, title_);
    }
}

void CBalloonToolTip::setIcon(int32_t icon) {
    icon_ = icon;
    // A tip that already exists changes only while both a title and an icon are set; otherwise the
    // value waits for the next CreateToolTip. setTitle keeps the same rule.
    if (tip_ && !title_.isEmpty() && icon_ != 0) {
        applyTitle();
    }
}

void CBalloonToolTip::setTitle(const QString& title) {
    title_ = title;
    if (tip_ && !title_.isEmpty() && icon_ != 0) {
        applyTitle();
    }
}

void CBalloonToolTip::setTipText(const QString& text) {
    tipText_ = text;
    if (tip_) {
        tip_->setText(text);
    }
}

void CBalloonToolTip::setForeColor(uint32_t colour) {
    foreColor_ = colour;
    if (tip_) {
        tip_->setFore(style::BgrColor(colour));
    }
}

void CBalloonToolTip::setBackColor(uint32_t colour) {
    backColor_ = colour;
    if (tip_) {
        tip_->setBack(style::BgrColor(colour));
    }
}

void CBalloonToolTip::CreateToolTip(QWidget* ParentHwnd) {
    // Has to come before parent_ changes, since it takes the event filter off the old parent.
    Destroy();
    parent_ = ParentHwnd;
    tip_ = new BalloonTipWindow(ParentHwnd, style_ == 1);
    const uint32_t none = 0;
    // A plain hover tip gets 0x11 and a centred one 0x13; on demand these are 0x121 and 0x23.
    // Style, centring and the on-demand choice are read only here, so later changes wait for the
    // next call.
    flags_ =
        IdIsHwnd | (centered_ ? uint32_t{CenterTip} : none) |
        (onDemand_ ? (Track | (centered_ ? none : uint32_t{Transparent})) : uint32_t{Subclass});
    tip_->setText(tipText_);
    if (!title_.isEmpty() || icon_ != 0) {
        applyTitle();
    }
    if (foreColor_ != 0) {
        tip_->setFore(style::BgrColor(foreColor_));
    }
    if (backColor_ != 0) {
        tip_->setBack(style::BgrColor(backColor_));
    }
    // Without the filter no Enter event reaches this object, so an on-demand tip never starts the
    // hover delay.
    if ((flags_ & Subclass) && ParentHwnd != nullptr) {
        ParentHwnd->installEventFilter(this);
    }
}

void CBalloonToolTip::Show(int32_t X, int32_t Y, QWidget* pHwnd) {
    if (!tip_) {
        return;
    }
    // With no widget, X and Y are taken as screen coordinates.
    const QPoint point = pHwnd != nullptr ? pHwnd->mapToGlobal(QPoint(X, Y)) : QPoint(X, Y);
    ShowAt(point, point);
}

void CBalloonToolTip::ShowAt(QPoint below, QPoint above) {
    if (!tip_) {
        return;
    }
    place(below, above, (flags_ & CenterTip) != 0);
    tip_->show();
    tip_->raise();
}

void CBalloonToolTip::place(QPoint below, QPoint above, bool centred) {
    const QScreen* screen = QGuiApplication::screenAt(below);
    // The point may lie on no screen at all, for instance in a gap between two monitors.
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
    // The pointer side is settled first, because anchor depends on it.
    tip_->setTailBelow(false);
    QPoint point = below;
    // QRect::bottom is the last row inside, hence the + 1. On a screen with rows 0 to 1079, a tip
    // 60 high at y 1040 would end at 1100, past 1080, and flips.
    if (room.isValid() && below.y() + tip_->height() > room.bottom() + 1) {
        tip_->setTailBelow(true);
        point = above;
    }
    QPoint at = point - tip_->anchor();
    if (centred) {
        at.setX(point.x() - tip_->width() / 2);
    }
    if (room.isValid()) {
        // The left and top limits are applied last, so a tip larger than the screen keeps its
        // top-left corner in view.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - tip_->width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - tip_->height())));
    }
    tip_->move(at);
}

void CBalloonToolTip::Destroy() {
    delay_.stop();
    visible_.stop();
    // Null when the parent was deleted first; the tip is then gone too, and deleting null does
    // nothing.
    if (parent_) {
        parent_->removeEventFilter(this);
    }
    delete tip_.data();
    tip_ = nullptr;
}

bool CBalloonToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && tip_) {
        if (event->type() == QEvent::Enter) {
            delay_.start(delayTime_);
        } else if (event->type() == QEvent::Leave) {
            delay_.stop();
            visible_.stop();
            tip_->hide();
        }
    }
    // The base returns false, so the parent still gets its Enter and Leave events.
    return QObject::eventFilter(watched, event);
}

}  // namespace widgets
