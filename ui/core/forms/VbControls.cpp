/*
 * Gives Qt's combo box, check box, timer and a drawn line the behaviour of Visual Basic controls.
 * Handlers run through err::CatchAndReport under a label naming the control and its event. The
 * combo box blocks Qt's signals while code changes it and starts Click itself where a choice calls
 * for it, whereas the check box lets Qt's state signal do so. The line keeps its ends in twips and
 * derives its pixel geometry from them.
 */
#include "core/forms/VbControls.h"

#include <QEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

#include "core/forms/FormBase.h"
#include "core/forms/Geometry.h"
#include "core/vb/ErrorHook.h"

namespace forms {
namespace {

// Gives "Form.box_Click" for a control on a form, and "box_Click" where FormOf finds none.
QString HandlerLabel(const QWidget* control, const char* event) {
    const FormBase* form = FormOf(control);
    const QString owner = form ? form->name() + QLatin1Char('.') : QString();
    return owner + control->objectName() + QLatin1Char('_') + QLatin1String(event);
}

// Keeps a combo box's minimum width at its widest listed text plus what the style adds for frame
// and arrow. The box owns this object, and the width is worked out again whenever its font or
// style changes.
class WidthForTexts : public QObject {
public:
    WidthForTexts(QComboBox& combo, QStringList texts) : QObject(&combo), texts_(std::move(texts)) {
        combo.installEventFilter(this);
        apply(combo);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            apply(*static_cast<QComboBox*>(watched));
        }
        return false;
    }

private:
    void apply(QComboBox& combo) const {
        const QFontMetrics metrics(combo.font());
        int text = 0;
        for (const QString& t : texts_) {
            text = std::max(text, metrics.horizontalAdvance(t));
        }
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = combo.isEditable();
        const QSize box = combo.style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                          QSize(text, metrics.height()), &combo);
        combo.setMinimumWidth(box.width());
    }

    QStringList texts_;
};

}  // namespace

void KeepWideEnoughFor(QComboBox& combo, QStringList texts) {
    new WidthForTexts(combo, std::move(texts));
}

VbComboBox::VbComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // Qt emits activated only for a choice by the user, also when the same entry is picked again.
    // Changes by code don't come this way.
    connect(this, &QComboBox::activated, this, [this](int) { runClick(); });
}

void VbComboBox::AddItem(const QString& text, int index) {
    const QSignalBlocker blocker(this);
    const int before = currentIndex();
    // An index below 0 or past the last entry appends.
    if (index < 0 || index >= count()) {
        addItem(text);
    } else {
        insertItem(index, text);
    }
    // Qt selects the first entry added to an empty list; the toolkit selects nothing.
    if (before < 0) {
        setCurrentIndex(-1);
    }
}

void VbComboBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) {
        err::Raise(err::kInvalidCall);
    }
    const QSignalBlocker blocker(this);
    // Noted before the removal, because Qt then selects a neighbouring entry by itself; removing
    // the current one is to leave nothing selected.
    const bool wasCurrent = index == currentIndex();
    removeItem(index);
    if (wasCurrent) {
        setCurrentIndex(-1);
    }
}

void VbComboBox::Clear() {
    const QSignalBlocker blocker(this);
    clear();
}

void VbComboBox::setListIndex(int index) {
    if (index < -1 || index >= count()) {
        err::Raise(380, QStringLiteral("Invalid property value"));
    }
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
    // Click runs even when the index stays the same or is -1. The blocker's scope has ended by
    // now, so the handler works with the box's signals on.
    runClick();
}

bool VbComboBox::TakesText(const QString& text) const {
    // MatchFixedString compares the whole text but ignores case: "abc" is taken where the list
    // holds "ABC".
    return !isDropDownList() || findText(text, Qt::MatchFixedString) >= 0;
}

void VbComboBox::setText(const QString& text) {
    if (isDropDownList()) {
        if (!TakesText(text)) {
            err::Raise(383, QStringLiteral("'Text' property is read-only"));
        }
        // For a drop-down list, setting the text is choosing the entry, so Click runs. The
        // editable path below runs no Click.
        setListIndex(findText(text, Qt::MatchFixedString));
        return;
    }
    const QSignalBlocker blocker(this);
    // Here case counts. Without an exact match the current index stays and only the edit text
    // changes.
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        setCurrentIndex(index);
    }
    setEditText(text);
}

void VbComboBox::runClick() {
    // A handler that chooses in another box which chooses back here stops at this guard.
    if (!click_ || inClick_) {
        return;
    }
    inClick_ = true;
    err::CatchAndReport(HandlerLabel(this, "Click"), click_);
    inClick_ = false;
}

VbCheckBox::VbCheckBox(QWidget* parent) : VbCheckBox(QString(), parent) {}

VbCheckBox::VbCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    // stateChanged comes for the user's clicks and for setValue() alike, but not when the state
    // stays what it was.
    connect(this, &QCheckBox::stateChanged, this, [this](int) {
        if (click_) {
            err::CatchAndReport(HandlerLabel(this, "Click"), click_);
        }
    });
}

int VbCheckBox::Value() const {
    switch (checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

void VbCheckBox::setValue(int value) {
    if (value < 0 || value > 2) {
        err::Raise(380, QStringLiteral("Invalid property value"));
    }
    // Nothing here turns this off again: once set to 2, the box stays tristate when it later gets
    // 0 or 1.
    if (value == 2) {
        setTristate(true);
    }
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

VbTimer::VbTimer(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (handler_) {
            err::CatchAndReport(objectName() + QStringLiteral("_Timer"), handler_);
        }
    });
}

void VbTimer::setInterval(int ms) {
    // A negative interval counts as 0, which stops the timer even while enabled. The two setters
    // may come in either order: enabled at 0, it starts once the interval becomes 500.
    interval_ = ms < 0 ? 0 : ms;
    update();
}

void VbTimer::setEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

void VbTimer::update() {
    if (enabled_ && interval_ > 0) {
        // The interval is set before start: a zero interval would spin.
        timer_.setInterval(interval_);
        // start() on a running timer begins the wait anew, so setting either property again, even
        // to the same value, puts off the next tick.
        timer_.start();
    } else {
        timer_.stop();
    }
}

VbLine::VbLine(QWidget* parent) : QWidget(parent) {
    // The widget covers the whole box around a slanted line, so the mouse must reach the controls
    // beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void VbLine::setX1(double twips) {
    x1_ = twips;
    place();
}
void VbLine::setY1(double twips) {
    y1_ = twips;
    place();
}
void VbLine::setX2(double twips) {
    x2_ = twips;
    place();
}
void VbLine::setY2(double twips) {
    y2_ = twips;
    place();
}

void VbLine::setLine(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // The four ends are stored first, so the widget is placed once and never at a half-set
    // position.
    place();
}

void VbLine::setBorderColor(const QColor& colour) {
    colour_ = colour;
    update();
}

// The widget covers the segment's bounding box (one pixel more each way, so that a horizontal
// or vertical line has an area to paint in).
void VbLine::place() {
    const int ax = Twips::toPx(x1_);
    const int ay = Twips::toPx(y1_);
    const int bx = Twips::toPx(x2_);
    const int by = Twips::toPx(y2_);
    setGeometry(std::min(ax, bx), std::min(ay, by), std::abs(bx - ax) + 1, std::abs(by - ay) + 1);
    // Swapping y1 and y2 turns the slant round within the same rectangle. setGeometry() then
    // changes nothing, so the repaint has to be asked for.
    update();
}

void VbLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(colour_);
    // The ends are in the parent's pixels and the painter starts at the widget's corner: a line
    // from (10, 50) to (40, 20) has its corner at (10, 20) and is drawn from (0, 30) to (30, 0).
    const QPoint origin = pos();
    painter.drawLine(QPoint(Twips::toPx(x1_), Twips::toPx(y1_)) - origin,
                     QPoint(Twips::toPx(x2_), Twips::toPx(y2_)) - origin);
}

}  // namespace forms
