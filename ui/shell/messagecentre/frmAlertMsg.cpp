/*
 * Builds and runs a frameless alert pop-up with one text pane per priority and a hand-drawn
 * caption bar. Reactions' AlertPopup sets the shared CentreState first, then calls PopUp and
 * GetAlertMsg; the latter reads the priority and time from that state, not from its arguments.
 * Much of the code keeps the keyboard where the user was typing: PopUp records the active window
 * and field, and event() hands activation back to them. Closing normally only hides the window, so
 * the panes keep their text for the next alert.
 */
#include "shell/messagecentre/frmAlertMsg.h"

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSizeGrip>
#include <QTextCursor>
#include <QTime>
#include <QWindow>

#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/vb/modStrings.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainPrint.h"
#include "widgets/frmClock.h"

namespace pelkui_shell_messagecentre {

void RegisterFrmAlertMsg() {
    modules::RegisterWindow<frmAlertMsg>(QStringLiteral("frmAlertMsg"));
}

}  // namespace pelkui_shell_messagecentre

namespace {

constexpr int kMaxWidth = 4770;
constexpr int kMaxHeight = 2565;

int Px(double twips) {
    return forms::Twips::toPx(twips);
}

// The design's size limits on this screen, in pixels rounded as the window's own scaling
// rounds them, so that the window scaled at load is exactly at its limits.
int MaxWidthPx() {
    // At 15 twips a pixel and a ratio of 1, 4770 twips give 318 pixels. In the default mode
    // nearbyint takes halves to the even number, where lround takes them away from zero: 171 * 1.5
    // = 256.5 becomes 256, not 257.
    return static_cast<int>(std::nearbyint(Px(kMaxWidth) * double{forms::ScaleRatioX()}));
}
int MaxHeightPx() {
    return static_cast<int>(std::nearbyint(Px(kMaxHeight) * double{forms::ScaleRatioY()}));
}

QString LongTime() {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // In a Qt time format, t stands for the time zone. It is cut together with the spaces around
    // it, so "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return QLocale().toString(widgets::SessionTime(), format.trimmed());
}

void SetColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

}  // namespace

frmAlertMsg::frmAlertMsg() : forms::VbForm(QStringLiteral("frmAlertMsg")) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCaption(QStringLiteral("Alert Message"));
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("lblCaption"));
    // Without auto-fill the label would not paint the palette's Window colour set below.
    caption_->setAutoFillBackground(true);
    QPalette bar = caption_->palette();
    bar.setColor(QPalette::Window, QColor(157, 68, 19));
    bar.setColor(QPalette::WindowText, Qt::white);
    caption_->setPalette(bar);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    caption_->setGeometry(0, 0, Px(4680), Px(275));
    // A QLabel has no click signal, so mouse events on the bar and on the X are picked up in
    // eventFilter().
    caption_->installEventFilter(this);
    close_ = new QLabel(QStringLiteral("X"), this);
    close_->setObjectName(QStringLiteral("lblClose"));
    close_->setToolTip(QStringLiteral("Close"));
    close_->setFont(bold);
    SetColour(close_, Qt::white);
    close_->setGeometry(Px(4440), Px(30), Px(195), Px(225));
    close_->installEventFilter(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTabAlert"));
    tabs_->setGeometry(0, Px(300), Px(4695), Px(2235));
    const char* const names[3] = {"rtbHigh", "rtbMedium", "rtbLow"};
    const char* const captions[3] = {"&High", "&Medium", "&Low"};
    for (int i = 0; i < 3; ++i) {
        auto* pane = new QTextEdit;
        pane->setObjectName(QLatin1String(names[i]));
        pane->setReadOnly(true);
        // Alerts are only ever appended, so the document need not hold an undo history that grows
        // with each one.
        pane->setUndoRedoEnabled(false);
        panes_[static_cast<size_t>(i)] = pane;
        tabs_->addTab(pane, QLatin1String(captions[i]));
        // The code comes by reference, so the 0 goes back to the caller. Only a shift value of
        // exactly 2 matches; the listed codes pass unchanged with any other.
        onKeyDown(pane, [](int16_t& code, int16_t shift) {
            static constexpr int16_t kShortcuts[] = {76, 82, 69, 74, 49, 50, 53};
            if (shift == 2 && std::find(std::begin(kShortcuts), std::end(kShortcuts), code) !=
                                  std::end(kShortcuts)) {
                code = 0;
            }
        });
    }
    // The X lies inside the bar, so it is raised after it; in the other order the filled bar would
    // cover it.
    caption_->raise();
    close_->raise();
    grip_ = new QSizeGrip(this);
    grip_->setObjectName(QStringLiteral("SizeGrip"));
    grip_->resize(grip_->sizeHint());
    setKeyPreview(true);
    resize(Px(kMaxWidth), Px(kMaxHeight));
}

void frmAlertMsg::Load() {
    Move(8500, 200, Width(), Height());
    forms::ScaleFormToScreen(*this);
    caption_->setText(QStringLiteral("Pelk Alerts at ") + LongTime());
    CapSize();
    // Taken after scaling and CapSize, so the smallest size the user can drag to is the size the
    // window has at load. Width() and Height() are in twips, hence the division.
    mdlMain::InstallMinTrackSize(
        *this, static_cast<int>(std::lround(Width() / forms::Twips::perPixel())),
        static_cast<int>(std::lround(Height() / forms::Twips::perPixel())));
}

// Files one alert under the current NewsPriority: 2 goes to index 1, the Medium pane. With show
// false the text is added without switching tabs or showing the window. A priority outside 1 to 3
// adds no text, though show can still bring the window up.
void frmAlertMsg::GetAlertMsg(const QString& text, bool show) {
    err::Guard(QStringLiteral("frmAlertMsg.GetAlertMsg"), [&] {
        ensureLoaded();
        QString entry = text.trimmed();
        if (entry.startsWith(QLatin1String("Alert Details :"))) {
            // 15 is the length of the "Alert Details :" prefix, so both must change together.
            entry = entry.mid(15).trimmed();
        }
        const messagecentre::CentreState& s = messagecentre::State();
        // A time before one in the morning has fewer than six digits: they keep their zeros.
        const QString time = s.NewsTime > 0
                                 ? QStringLiteral("%1").arg(s.NewsTime, 6, 10, QLatin1Char('0'))
                                 : QString::number(s.NewsTime);
        entry += QStringLiteral(" - ") + modStrings::DispTime(time) + QStringLiteral("\n\n");
        if (s.NewsPriority >= 1 && s.NewsPriority <= 3) {
            const int tab = s.NewsPriority - 1;
            if (show) {
                tabs_->setCurrentIndex(tab);
            }
            // Appended at the end: the pane's earlier text is not rewritten.
            QTextCursor cursor(pane(tab)->document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(entry);
        }
        if (show && !isVisible()) {
            PopUp();
        }
    });
}

void frmAlertMsg::MakeTopMost() {
    const QRect place = geometry();
    const bool shown = isVisible();
    // Changing the flag hides the window; shown again, it still leaves the keyboard where it was.
    const QPointer<QWidget> window = typingWindow_;
    // The hide caused by the flag change makes event() clear both members, so copies are kept and
    // put back before show(). Otherwise the activation that may follow would find no window to
    // return to.
    const QPointer<QWidget> field = typingField_;
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setGeometry(place);
    if (shown) {
        typingWindow_ = window;
        typingField_ = field;
        show();
    }
}

// A window already on screen is just shown again, and the earlier record of where the user was
// typing stays untouched.
void frmAlertMsg::PopUp() {
    if (isVisible()) {
        Show();
        return;
    }
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != this) {
        returnTo_ = active;
        typingWindow_ = active;
        typingField_ = QApplication::focusWidget();
        // Set before Show(), since the activation may arrive at once. One that comes within these
        // two seconds counts as the platform's doing and is handed back; a later one is kept.
        activationAnswer_.setRemainingTime(2000);
    }
    Show();
}

// The recorded window may have been destroyed or hidden in the meantime; the main window then
// takes the keyboard.
void frmAlertMsg::giveKeyboardBack() {
    if (returnTo_ && returnTo_->isVisible()) {
        returnTo_->activateWindow();
    } else {
        forms::ActivateMainWindow();
    }
}

bool frmAlertMsg::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !isVisible()) {
        // The activation that the closing click asked for comes after the pop-up has gone:
        // without a window manager to pass it on, the keys would go to a window nobody sees.
        const bool handled = forms::VbForm::event(event);
        giveKeyboardBack();
        return handled;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active != this) {
            // Noted at the press, while the other window is still the active one, so that
            // giveKeyboardBack() can return there after the pop-up is closed.
            returnTo_ = active;
        }
    }
    if (event->type() == QEvent::WindowActivate && typingWindow_ &&
        !activationAnswer_.hasExpired() && QGuiApplication::mouseButtons() == Qt::NoButton) {
        // A platform that activates every window it maps: the keyboard goes back to where the
        // dealer was typing. A click on the pop-up still activates it.
        QWidget* window = typingWindow_;
        QPointer<QWidget> field = typingField_;
        // Cleared before the activation is passed on, so each record is used for one hand-back
        // only.
        typingWindow_.clear();
        typingField_.clear();
        const bool handled = forms::VbForm::event(event);
        window->activateWindow();
        if (field) {
            field->setFocus(Qt::ActiveWindowFocusReason);
        }
        return handled;
    }
    // Once the pop-up is hidden or clicked, the pending hand-back is void: a click means that the
    // user wants the pop-up itself.
    if (event->type() == QEvent::Hide || event->type() == QEvent::MouseButtonPress) {
        typingWindow_.clear();
        typingField_.clear();
    }
    return forms::VbForm::event(event);
}

void frmAlertMsg::ClearPanes() {
    for (QTextEdit* p : panes_) {
        p->clear();
    }
}

void frmAlertMsg::CapSize() {
    resize(std::min(width(), MaxWidthPx()), std::min(height(), MaxHeightPx()));
}

// Outside application shutdown the unload is refused and turned into a hide. CentreState's
// AlertPopupVisible is not reset here; the next alert still appears because PopUp() tests
// isVisible() itself.
void frmAlertMsg::QueryUnload(bool& cancel, forms::UnloadMode) {
    if (!forms::FormRegistry::Quitting()) {
        cancel = true;
        Hide();
    }
}

void frmAlertMsg::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        Hide();
    }
}

void frmAlertMsg::resizeEvent(QResizeEvent* event) {
    forms::VbForm::resizeEvent(event);
    layoutControls();
}

void frmAlertMsg::layoutControls() {
    // Below the limit in either direction the controls stay where they are; the layout follows the
    // window only from the full design size upwards.
    if (width() < MaxWidthPx() || height() < MaxHeightPx()) {
        return;
    }
    const int w = width();
    const int h = height();
    caption_->setGeometry(0, 0, w, caption_->height());
    // The X keeps its distance from the right edge: at 15 twips a pixel and a ratio of 1, 245
    // twips are 16 pixels, so a width of 318 puts it at 302.
    close_->move(w - Px(245 * forms::ScaleRatioX()), close_->y());
    tabs_->setGeometry(0, caption_->height(), w, h - caption_->height());
    if (grip_ != nullptr) {
        grip_->move(w - grip_->width(), h - grip_->height());
        // The grip shares the bottom right corner with the tabs and would be hidden beneath them
        // if not raised.
        grip_->raise();
    }
}

void frmAlertMsg::drag() {
    // The native handle is null until the window has been created. The platform carries out the
    // move from here, so no positions are tracked.
    if (QWindow* handle = windowHandle()) {
        handle->startSystemMove();
    }
}

bool frmAlertMsg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == caption_) {
        if (event->type() == QEvent::MouseButtonPress) {
            drag();
            // The press is consumed here and does not travel on to the window's own mouse
            // handling; move and enter events only grey the X and then pass through.
            return true;
        }
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            err::Guard(QStringLiteral("frmAlertMsg.lblCaption_MouseMove"),
                       [&] { SetColour(close_, QColor(192, 192, 192)); });
        }
    } else if (watched == close_ && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return forms::VbForm::eventFilter(watched, event);
}

void frmAlertMsg::mousePressEvent(QMouseEvent* event) {
    forms::VbForm::mousePressEvent(event);
}

void frmAlertMsg::mouseMoveEvent(QMouseEvent* event) {
    // Dragging with the left button on the window's own background moves it as the caption bar
    // does.
    if (event->buttons() & Qt::LeftButton) {
        drag();
    }
    forms::VbForm::mouseMoveEvent(event);
}
