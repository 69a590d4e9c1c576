#include "core/forms/VbControls.h"

#include <QSignalBlocker>

#include "core/err/ErrorHook.h"
#include "core/forms/FormBase.h"

namespace forms {
namespace {

QString HandlerLabel(const QWidget* control, const char* event) {
    const FormBase* form = FormOf(control);
    const QString owner = form ? form->name() + QLatin1Char('.') : QString();
    return owner + control->objectName() + QLatin1Char('_') + QLatin1String(event);
}

}  // namespace

VbComboBox::VbComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int) { runClick(); });
}

void VbComboBox::AddItem(const QString& text, int index) {
    const QSignalBlocker blocker(this);
    const int before = currentIndex();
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
    runClick();
}

void VbComboBox::setText(const QString& text) {
    if (isDropDownList()) {
        const int index = findText(text, Qt::MatchFixedString);
        if (index < 0) {
            err::Raise(383, QStringLiteral("'Text' property is read-only"));
        }
        setListIndex(index);
        return;
    }
    const QSignalBlocker blocker(this);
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
        timer_.start();
    } else {
        timer_.stop();
    }
}

}  // namespace forms
