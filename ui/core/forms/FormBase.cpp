#include "core/forms/FormBase.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QChildEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/forms/DesignFont.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/FormRouter.h"
#include "core/forms/Geometry.h"
#include "core/forms/GrowWatch.h"
#include "core/forms/HeightFit.h"
#include "core/forms/MaximisedFit.h"
#include "core/forms/Mnemonics.h"
#include "core/forms/PlaceWhenFramed.h"
#include "core/forms/PlacedPage.h"
#include "core/forms/VbKeys.h"
#include "core/forms/WindowTools.h"
#include "core/forms/WorkspaceActivation.h"
#include "core/vb/ErrorHook.h"

namespace forms {

namespace {
constexpr const char* kPlacedBeforeShow = "pelkPlacedBeforeShow";
// Set on the main window while it opens (its Load shows the first windows).
constexpr const char* kOpening = "pelkOpening";

}  // namespace

void TightenRows(QWidget& form) {
    constexpr int kGap = 2;
    QList<QLayout*> layouts = form.findChildren<QLayout*>();
    for (QLayout* layout : layouts) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            grid->setVerticalSpacing(std::min(std::max(grid->verticalSpacing(), 0), kGap));
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout);
                   box != nullptr && (box->direction() == QBoxLayout::TopToBottom ||
                                      box->direction() == QBoxLayout::BottomToTop)) {
            box->setSpacing(std::min(std::max(box->spacing(), 0), kGap));
        }
        const QMargins m = layout->contentsMargins();
        layout->setContentsMargins(m.left(), std::min(m.top(), kGap), m.right(),
                                   std::min(m.bottom(), kGap));
        layout->invalidate();
    }
    if (form.layout() != nullptr) {
        form.layout()->activate();
    }
}

namespace {

// Whether a layout holds push buttons and nothing else but stretches and gaps.
bool OnlyButtons(QLayout& row) {
    bool any = false;
    for (int i = 0; i < row.count(); ++i) {
        QLayoutItem* item = row.itemAt(i);
        if (item->spacerItem() != nullptr) {
            continue;
        }
        if (qobject_cast<QPushButton*>(item->widget()) == nullptr) {
            return false;
        }
        any = true;
    }
    return any;
}

// The window's row of commands (Save, Close) at the foot of its layout, taken out of it: the
// last row of a grid that holds nothing else, or the last item of a column, when it holds only
// push buttons. Null when the layout ends otherwise.
QLayout* TakeCommandRow(QLayout& own) {
    int at = -1;
    if (auto* grid = qobject_cast<QGridLayout*>(&own)) {
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0;
            int column = 0;
            int rows = 0;
            int columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (row + rows == grid->rowCount()) {
                if (at >= 0) {
                    return nullptr;
                }
                at = i;
            }
        }
    } else if (auto* box = qobject_cast<QBoxLayout*>(&own);
               box != nullptr && box->direction() == QBoxLayout::TopToBottom) {
        at = box->count() - 1;
    }
    QLayout* row = at >= 0 ? own.itemAt(at)->layout() : nullptr;
    if (row == nullptr || !OnlyButtons(*row)) {
        return nullptr;
    }
    own.takeAt(at);
    return row;
}

// A laid-out window whose controls need more height than the workspace's room keeps them at
// their size and scrolls them: its layout moves onto a page inside a scroll area, and what
// lies outside the layout (pop-up lists) stays above the page. Its row of commands stays in
// sight below the page: a dealer never scrolls to Save or Close.
QScrollArea* ScrollInside(QWidget& form) {
    QLayout* own = form.layout();
    QLayout* commands = TakeCommandRow(*own);
    const QMargins margins = own->contentsMargins();
    const QSize need = own->totalMinimumSize();
    auto* page = new QWidget;
    page->setObjectName(form.objectName() + QStringLiteral("_page"));
    page->setLayout(own);
    auto* scroll = new QScrollArea(&form);
    scroll->setObjectName(form.objectName() + QStringLiteral("_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    // The page keeps its width; the scroll bar comes beside it.
    scroll->setMinimumWidth(
        need.width() + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll));
    auto* outer = new QVBoxLayout(&form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll, 1);
    if (commands != nullptr) {
        commands->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
        outer->addLayout(commands);
    }
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != scroll) {
            child->raise();
        }
    }
    outer->activate();
    return scroll;
}

// The push buttons of a placed window that lie below all its other controls: its commands
// (Close, OK) along the foot. None when the window has nothing else.
std::vector<QWidget*> FootCommands(const QWidget& form) {
    std::vector<QWidget*> buttons;
    int lowest = -1;
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) {
            continue;
        }
        if (qobject_cast<QPushButton*>(child) != nullptr) {
            buttons.push_back(child);
        } else if (!child->isHidden()) {
            lowest = std::max(lowest, child->geometry().bottom());
        }
    }
    if (lowest < 0) {
        return {};
    }
    std::erase_if(buttons, [lowest](const QWidget* b) { return b->y() <= lowest; });
    return buttons;
}

// A window placed by position that is taller than the workspace's room keeps its controls at
// their places and scrolls them: they move onto a page inside a scroll area that fills the
// window, wider by the scroll bar where the room allows. Its commands along the foot stay in
// sight below the page, where they were across: a dealer never scrolls to Close.
QScrollArea* ScrollPlaced(QWidget& form, int roomWidth) {
    const std::vector<QWidget*> commands = FootCommands(form);
    auto* scroll = new QScrollArea(&form);
    scroll->setObjectName(form.objectName() + QStringLiteral("_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Only a holder: the controls on its page take the keyboard, first of all on opening.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* page = new PlacedPage(*scroll);
    page->setObjectName(form.objectName() + QStringLiteral("_page"));
    // Moving a control to another parent takes the keyboard from it: the control that had it
    // gets it back once the page holds it, or the window's keys reach nothing.
    const QPointer<QWidget> keyboard = form.focusWidget();
    const auto moveTo = [](QWidget& child, QWidget& holder, QPoint offset) {
        const bool hidden = child.isHidden();
        const QRect place = child.geometry();
        child.setParent(&holder);
        child.setGeometry(place.translated(offset));
        child.setVisible(!hidden);
    };
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == scroll || child->isWindow() || std::ranges::count(commands, child) > 0) {
            continue;
        }
        moveTo(*child, *page, QPoint());
        page->watch(*child);
    }
    // The foot keeps the band from the commands' top to the window's foot.
    QWidget* foot = nullptr;
    if (!commands.empty()) {
        foot = new QWidget(&form);
        foot->setObjectName(form.objectName() + QStringLiteral("_commands"));
        int top = form.height();
        int bottom = 0;
        for (const QWidget* c : commands) {
            top = std::min(top, c->y());
            bottom = std::max(bottom, c->geometry().bottom() + 1);
        }
        for (QWidget* c : commands) {
            moveTo(*c, *foot, QPoint(0, -top));
        }
        foot->setFixedHeight(std::max(form.height(), bottom) - top);
    }
    scroll->setWidget(page);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    const int width = std::min(form.width() + bar, std::max(roomWidth, form.width()));
    if (form.minimumWidth() == form.maximumWidth()) {
        form.setFixedWidth(width);
    } else {
        form.resize(width, form.height());
    }
    auto* outer = new QVBoxLayout(&form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll, 1);
    if (foot != nullptr) {
        outer->addWidget(foot);
    }
    // A fixed height would hold the window taller than the room.
    form.setMinimumHeight(0);
    outer->activate();
    if (keyboard && form.isAncestorOf(keyboard) && keyboard->isEnabled() && !keyboard->hasFocus()) {
        keyboard->setFocus(Qt::OtherFocusReason);
    }
    return scroll;
}

}  // namespace

void FormBase::ReturningFromBox(QWidget* window) {
    FormRouter::BoxOwner() = window;
}

FormBase::FormBase(QWidget* self, const QString& formName) : self_(self), name_(formName) {
    self_->setObjectName(formName);
    self_->setFont(DesignFont());
    identity_ = std::make_unique<WindowIdentity>(self_, formName, QStringLiteral("PelkForm"));
    router_ = std::make_unique<FormRouter>(*this);
    Mnemonics::Install();
    FormRegistry::Constructed(this);
}

FormBase::~FormBase() {
    FormRegistry::Destroyed(this);
    // The router must not see the events of children destroyed after this point.
    router_.reset();
}

QWidget* FormBase::container() const {
    return subWindow_ ? static_cast<QWidget*>(subWindow_.data()) : self_;
}

void FormBase::ensureLoaded() {
    if (loaded_ || loading_) {
        return;
    }
    loading_ = true;
    loaded_ = true;
    FormRegistry::Loaded(this);
    err::CatchAndReport(name_ + QStringLiteral(".Form_Load"), [this] { Load(); });
    loading_ = false;
}

QString FormBase::Caption() const {
    return self_->windowTitle();
}

void FormBase::setCaption(const QString& caption) {
    self_->setWindowTitle(caption);
    if (subWindow_) {
        subWindow_->setWindowTitle(caption);
    }
}

bool FormBase::Visible() const {
    return container()->isVisible();
}

void FormBase::Show() {
    const bool shown = Visible();
    // Opened again, a window that scrolls in the room starts at its top, as at its first
    // opening, not where it was left.
    if (!shown) {
        if (scroll_) {
            scroll_->verticalScrollBar()->setValue(0);
            scroll_->horizontalScrollBar()->setValue(0);
        }
    }
    if (subWindow_ && subWindow_->isMinimized()) {
        // Minimised, the frame keeps its window hidden and would not come back for it: the
        // frame itself comes back, its bar alone.
        subWindow_->show();
    } else {
        self_->show();
    }
    // The workspace places a frame nobody placed when it first shows, beside the windows open
    // already: one that must open whole is brought back inside.
    if (!shown && subWindow_) {
        keepInsideWorkspace();
    }
    // Showing a window that is open already brings it to the front, as the runtime does, so a
    // window's own key reaches it behind others.
    if (shown && subWindow_ && subWindow_->mdiArea() &&
        subWindow_->mdiArea()->activeSubWindow() != subWindow_) {
        subWindow_->raise();
        subWindow_->mdiArea()->setActiveSubWindow(subWindow_);
    } else if (!subWindow_ && self_->isWindow() && qobject_cast<QMainWindow*>(self_) == nullptr &&
               !self_->testAttribute(Qt::WA_ShowWithoutActivating) &&
               !self_->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        // A window of its own takes the keyboard when shown, as the runtime's Show does; where
        // no window manager activates it, the dealer's keys would go on to the window behind.
        // The main window stays where the windows shown over it put it.
        self_->raise();
        self_->activateWindow();
    }
    // The window that had the keyboard took it back while this one showed (a box's check on
    // leaving it puts the keyboard back in the box): it stays in front, with the keyboard.
    if (subWindow_ && subWindow_->mdiArea() &&
        !subWindow_->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        QMdiSubWindow* active = subWindow_->mdiArea()->activeSubWindow();
        if (active != nullptr && active != subWindow_ && active->isVisible() &&
            !active->isMinimized()) {
            active->raise();
        }
    }
}

namespace {

// Whether the workspace window has the activation or the keyboard: one shown a moment ago may
// hold the keyboard before the workspace has made it the active window, and while the main
// window waits for its own activation the keyboard is the control it will give it back to.
bool HoldsActivation(const QMdiArea* area, const QMdiSubWindow* frame) {
    return area != nullptr && frame != nullptr &&
           (area->activeSubWindow() == frame || frame->isAncestorOf(QApplication::focusWidget()) ||
            frame->isAncestorOf(frame->window()->focusWidget()));
}

}  // namespace

void FormBase::Hide() {
    QMdiArea* area = subWindow_ ? subWindow_->mdiArea() : nullptr;
    const bool wasActive = HoldsActivation(area, subWindow_);
    self_->hide();
    if (subWindow_) {
        subWindow_->hide();
    }
    if (wasActive && area->isVisible()) {
        ActivateBelow(*area, subWindow_);
    }
}

void FormBase::raiseStep() {
    Show();
    QWidget* window = container();
    window->raise();
    if (subWindow_ && subWindow_->mdiArea()) {
        subWindow_->mdiArea()->setActiveSubWindow(subWindow_);
    } else {
        window->activateWindow();
    }
}

int FormBase::Left() const {
    return static_cast<int>(Twips::fromPx(container()->x()));
}
int FormBase::Top() const {
    return static_cast<int>(Twips::fromPx(container()->y()));
}
int FormBase::Width() const {
    return static_cast<int>(Twips::fromPx(container()->width()));
}
int FormBase::Height() const {
    return static_cast<int>(Twips::fromPx(container()->height()));
}

void FormBase::Move(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    QWidget* window = container();
    const int width = widthTwips < 0 ? window->width() : Twips::toPx(widthTwips);
    const int height = heightTwips < 0 ? window->height() : Twips::toPx(heightTwips);
    releaseSize();
    window->setGeometry(Twips::toPx(leftTwips), Twips::toPx(topTwips), width, height);
    holdSize();
    // An MDI child moved before it was first shown gets its frame there, not where the MDI
    // area would put a new window.
    if (mdiChild_ && !subWindow_) {
        self_->setProperty(kPlacedBeforeShow, true);
    }
}

void FormBase::setClientSize(const QSize& size) {
    releaseSize();
    if (subWindow_) {
        const QSize frame = subWindow_->size() - subWindow_->contentsRect().size();
        subWindow_->resize(size + frame);
    }
    self_->resize(size);
    holdSize();
}

void FormBase::setWindowSize(const QSize& size) {
    releaseSize();
    container()->resize(size);
    holdSize();
}

void FormBase::setFixedBorder(bool fixed) {
    if (fixedBorder_ == fixed) {
        return;
    }
    releaseSize();
    fixedBorder_ = fixed;
    holdSize();
    applyCloseButton();
}

void FormBase::setMinMaxButtons(bool shown) {
    minMaxButtons_ = shown;
    applyCloseButton();
}

void FormBase::holdSize() {
    // Before its first show the window has no frame yet, and its Load may still size it.
    const bool framed = subWindow_ || (!mdiChild_ && loaded_);
    if (fixedBorder_ && framed) {
        container()->setFixedSize(container()->size());
    }
}

void FormBase::releaseSize() {
    if (fixedBorder_) {
        container()->setMinimumSize(0, 0);
        container()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void FormBase::setCloseButtonEnabled(bool enabled) {
    if (closeEnabled_ == enabled) {
        return;
    }
    closeEnabled_ = enabled;
    applyCloseButton();
}

void FormBase::applyCloseButton() {
    QWidget* window = container();
    if (!window->isWindow() && !subWindow_) {
        return;  // applied when the form gets its frame
    }
    Qt::WindowFlags flags = window->windowFlags();
    if (closeEnabled_) {
        flags |= Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint;
        flags &= ~Qt::WindowCloseButtonHint;
    }
    // A window of one width (a depth window) could not fill the workspace maximised: it would
    // leave the windows behind it showing beside it.
    const bool oneWidth = self_->minimumWidth() == self_->maximumWidth();
    if (fixedBorder_ || (oneWidth && subWindow_)) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint;
        flags &= ~Qt::WindowMaximizeButtonHint;
    }
    if (!minMaxButtons_) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    }
    if (flags == window->windowFlags()) {
        return;
    }
    // A window of its own shown under a window manager takes the new hints as it is (they are
    // read as it is framed, and again when they change): hidden and shown again, the window
    // manager could leave it unmapped, a modal window nobody sees, or frame it anew where it
    // places new windows and without the keyboard.
    if (window->isWindow() && window->isVisible() && window->windowHandle() != nullptr &&
        QGuiApplication::platformName() == QLatin1String("xcb")) {
        window->overrideWindowFlags(flags);
        window->windowHandle()->setFlags(flags);
        return;
    }
    // Changing the flags hides the window; it is shown again as it was, with the keyboard when
    // it had it (a dialog taking it as it opens).
    const bool visible = window->isVisible();
    const bool keyboard = window->isActiveWindow() || (dialog_ && window->isWindow());
    // A workspace frame grows to its contents' least size when its flags change: a window that
    // was opened narrower keeps the size it had.
    const QSize size = window->size();
    // A window of its own is framed anew: its frame goes back where it was, not its inside
    // (the window manager would put the new frame's top-left there, a caption higher).
    const std::optional<QPoint> frameAt = visible && window->isWindow()
                                              ? std::optional(window->frameGeometry().topLeft())
                                              : std::nullopt;
    window->setWindowFlags(flags);
    if (subWindow_ && window->size() != size) {
        window->resize(size);
    }
    if (visible) {
        window->show();
        if (keyboard) {
            window->activateWindow();
        }
    }
    if (frameAt) {
        // Once framed anew (the frame's size is known then), moved back by its frame.
        QTimer::singleShot(0, window, [window, at = *frameAt] {
            if (window->isVisible() && window->frameGeometry().topLeft() != at) {
                window->move(at);
            }
        });
    }
}

void FormBase::onKeyDown(QWidget* control, KeyCodeHandler handler) {
    router_->handlersOf(control).keyDown = std::move(handler);
}
void FormBase::onKeyUp(QWidget* control, KeyCodeHandler handler) {
    router_->handlersOf(control).keyUp = std::move(handler);
}
void FormBase::onKeyPress(QWidget* control, KeyAsciiHandler handler) {
    router_->handlersOf(control).keyPress = std::move(handler);
}
void FormBase::enterMovesTo(QWidget* control, std::initializer_list<QWidget*> next) {
    onKeyPress(control, [to = std::vector<QWidget*>(next)](int16_t& key) {
        if (key == 13) {
            FocusFirstEnabled(to);
        }
    });
}
void FormBase::onGotFocus(QWidget* control, FocusHandler handler) {
    router_->handlersOf(control).gotFocus = std::move(handler);
}
void FormBase::onLostFocus(QWidget* control, FocusHandler handler) {
    router_->handlersOf(control).lostFocus = std::move(handler);
}

void FormBase::prepareShow() {
    ensureLoaded();
    if (subWindow_) {
        keepInsideWorkspace();
    }
    if (dialog_) {
        return;
    }
    if (!mdiChild_) {
        ownByMainWindow();
        placeOverWorkspace();
        holdSize();
        return;
    }
    if (subWindow_) {
        return;
    }
    // Without a main window on the screen or opening (a window drawn alone, a main window made
    // but never shown) it is a window of its own.
    QMdiArea* area = FormRegistry::MdiArea();
    if (area == nullptr || (!area->isVisible() && !area->window()->property(kOpening).toBool())) {
        return;
    }
    QSize size = self_->size();
    if (mdiFrameless_) {
        // A strip along the workspace that becomes the active window would otherwise take the
        // maximised state from the window that has it: the area restores that one and
        // maximises the strip over the whole workspace. Heard before the area hears it.
        auto* frame = new QMdiSubWindow(nullptr, Qt::SubWindow | Qt::FramelessWindowHint);
        // The area's own choice comes back afterwards: a main window that never maximises a
        // window at its activation keeps that.
        QObject::connect(frame, &QMdiSubWindow::aboutToActivate, area, [area] {
            const bool before = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
            area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
            QTimer::singleShot(0, area, [area, before] {
                area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, before);
            });
        });
        frame->setWidget(self_);
        subWindow_ = area->addSubWindow(frame);
    } else {
        subWindow_ = area->addSubWindow(self_);
    }
    // The form decides when it is destroyed: hidden on close, deleted when unloaded.
    subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    subWindow_->setObjectName(name_ + QStringLiteral("_frame"));
    subWindow_->setWindowTitle(self_->windowTitle());
    // The frame's Close takes Ctrl+F4 only: Ctrl+W is a menu key of the main window, and two
    // owners of one key make Qt run neither.
    if (QMenu* frameMenu = subWindow_->systemMenu()) {
        for (QAction* action : frameMenu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::ControlModifier | Qt::Key_W)) > 0) {
                action->setShortcuts(keys);
            }
        }
    }
    const QSize frameSize = subWindow_->size() - subWindow_->contentsRect().size();
    if (narrowToWorkspace(frameSize)) {
        size = self_->size();
    }
    // The form's own size is its inside: the caption and borders come around it, as far as
    // the workspace's room goes (a form sized to the room already counted them).
    const QSize around = size + frameSize;
    subWindow_->resize(subWindow_->sizeHint().expandedTo(around).boundedTo(
        FormRegistry::WorkspaceRoom().size().expandedTo(size)));
    const bool placed = self_->property(kPlacedBeforeShow).toBool();
    if (placed) {
        // The size placed is the form's own: the caption and borders come on top, or they
        // would cut its lowest and rightmost controls; a form as wide as the workspace (a
        // strip along it) stays as wide as the workspace.
        const QSize frame = subWindow_->size() - subWindow_->contentsRect().size();
        const int room = std::max(size.width(), area->viewport()->width());
        subWindow_->setGeometry(self_->x(), self_->y(),
                                std::min(size.width() + frame.width(), room),
                                size.height() + frame.height());
        self_->setProperty(kPlacedBeforeShow, QVariant());
    }
    QObject::connect(
        subWindow_, &QMdiSubWindow::windowStateChanged, subWindow_,
        [this, alive = QPointer<QWidget>(self_)](Qt::WindowStates before, Qt::WindowStates now) {
            const bool was = before.testFlag(Qt::WindowActive);
            const bool is = now.testFlag(Qt::WindowActive);
            // The frame goes last: its window may be gone already.
            if (alive && was != is) {
                frameActivated(is);
            }
        });
    applyCloseButton();
    holdSize();
    new MaximisedFit(subWindow_, mdiFrameless_);
    new GrowWatch(subWindow_, [this] {
        if (subWindow_ && subWindow_->isVisible()) {
            keepInsideWorkspace();
        }
    });
    keepInsideWorkspace();
    if (insideWorkspace_ && !placed && !self_->testAttribute(Qt::WA_Moved)) {
        centreInWorkspace();
    }
}

// A window of its own that opens inside the workspace opens whole over it, never over the menu
// bar and the toolbar, whose items it would hide while it is open; one its form never placed
// opens centred over the workspace. Pop-ups and strips without a frame place themselves.
void FormBase::placeOverWorkspace() {
    const QMdiArea* area = FormRegistry::MdiArea();
    if (!insideWorkspace_ || !self_->isWindow() || area == nullptr || !area->isVisible() ||
        qobject_cast<QMainWindow*>(self_) != nullptr ||
        self_->testAttribute(Qt::WA_ShowWithoutActivating) ||
        self_->windowFlags().testFlag(Qt::FramelessWindowHint) || self_->windowType() == Qt::Tool ||
        self_->windowType() == Qt::Popup || self_->windowType() == Qt::ToolTip ||
        self_->isMaximized() || self_->isMinimized()) {
        return;
    }
    const QRect inner = FormRegistry::WorkspaceRoom();
    const QRect room(area->viewport()->mapToGlobal(inner.topLeft()), inner.size());
    // Before the first show the frame is not known yet; once shown, it counts.
    const QRect outer = self_->isVisible() ? self_->frameGeometry() : self_->geometry();
    const QPoint inset = self_->geometry().topLeft() - outer.topLeft();
    QPoint at = outer.topLeft();
    if (!self_->testAttribute(Qt::WA_Moved)) {
        at = room.center() - QPoint(outer.width() / 2, outer.height() / 2);
    }
    at.setX(
        std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())));
    at.setY(
        std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
    if (at != outer.topLeft() || !self_->testAttribute(Qt::WA_Moved)) {
        self_->move(at + inset);
    }
}

// A workspace window its form never placed opens centred over the room the workspace gives.
void FormBase::centreInWorkspace() {
    const QRect room = FormRegistry::WorkspaceRoom();
    const QSize size = subWindow_->size();
    subWindow_->move(room.center() - QPoint(size.width() / 2, size.height() / 2));
    MoveInsideWorkspace();
}

void FormBase::MoveInsideWorkspace() {
    const QMdiArea* area = subWindow_ ? subWindow_->mdiArea() : nullptr;
    if (area == nullptr || subWindow_->isMaximized() || subWindow_->isMinimized()) {
        return;
    }
    const QRect room = FormRegistry::WorkspaceRoom();
    const QRect place = subWindow_->geometry();
    const QPoint at(
        std::clamp(place.x(), room.left(), std::max(room.right() + 1 - place.width(), room.left())),
        std::clamp(place.y(), room.top(),
                   std::max(room.bottom() + 1 - place.height(), room.top())));
    if (at != place.topLeft()) {
        subWindow_->move(at);
    }
}

// A form laid out by position as wide as the whole screen (the ticket along the workspace's
// foot) is as wide as the workspace with its frame: its controls come closer sideways. The
// workspace may be narrower than the screen by its scroll bar, and narrower than it was when the
// form last showed (a main window made smaller, a form laid out again at its load).
bool FormBase::narrowToWorkspace(QSize frame) {
    const int room = FormRegistry::WorkspaceRoom().width();
    const int width = self_->width();
    if (self_->layout() != nullptr || mdiFrameless_ ||
        width > std::max(room, ScreenSize().width()) || width + frame.width() <= room ||
        room <= frame.width()) {
        return false;
    }
    NarrowForm(*self_, room - frame.width());
    return true;
}

// A window laid out for a wider or taller screen opens no larger than the room the workspace
// gives it, and where the whole of it shows: its laid-out controls follow its size, a grid
// scrolls. Strips drawn as part of the workspace place themselves.
void FormBase::keepInsideWorkspace() {
    QMdiArea* area = subWindow_->mdiArea();
    if (area == nullptr || mdiFrameless_ || subWindow_->isMaximized() ||
        subWindow_->isMinimized()) {
        return;
    }
    const QSize room = FormRegistry::WorkspaceRoom().size();
    if (room.isEmpty()) {
        return;
    }
    // Controls placed by position would only be cut off by a smaller window: such a window
    // keeps its size.
    const QSize frame = subWindow_->size() - subWindow_->contentsRect().size();
    if (narrowToWorkspace(frame)) {
        subWindow_->resize(self_->width() + frame.width(), subWindow_->height());
    }
    QSize wanted = subWindow_->size().expandedTo(self_->size() + frame);
    if (self_->layout() == nullptr && wanted.height() > room.height()) {
        scroll_ = ScrollPlaced(*self_, room.width() - frame.width());
        // A look given a taller fixed height afterwards is fitted again.
        new GrowWatch(
            self_,
            [this] {
                if (subWindow_ && subWindow_->isVisible()) {
                    keepInsideWorkspace();
                    // A frame that kept its size lays the window out again in it.
                    if (QLayout* inFrame = subWindow_->layout()) {
                        inFrame->invalidate();
                        inFrame->activate();
                    }
                }
            },
            false);
        wanted = wanted.expandedTo(self_->size() + frame);
    }
    if (self_->layout() == nullptr ||
        (wanted.width() <= room.width() && wanted.height() <= room.height())) {
        MoveInsideWorkspace();
        return;
    }
    // A layout is never squeezed below what its controls need: they would overlap. Where even
    // that is taller than the room, the gaps between its rows give way first.
    QSize least = self_->minimumSize().boundedTo(room - frame);
    if (self_->layout()->totalMinimumSize().height() + frame.height() > room.height()) {
        TightenRows(*self_);
        if (self_->layout()->totalMinimumSize().height() + frame.height() > room.height() &&
            !scroll_) {
            scroll_ = ScrollInside(*self_);
            least = least.boundedTo(QSize(least.width(), 0));
        }
    }
    least = least.expandedTo(self_->layout()->totalMinimumSize());
    self_->setMinimumSize(least);
    subWindow_->setMinimumSize(subWindow_->minimumSize().boundedTo(room));
    subWindow_->resize(wanted.boundedTo(room).expandedTo(least + frame));
    MoveInsideWorkspace();
}

// A workspace window's frame is activated (or has lost the activation): the toolkit's Activate
// and Deactivate. The frame gives the keyboard back to the control that had it when the window
// was left, but the window's own code may have put it elsewhere meanwhile (a field a message box
// pointed at): that control keeps it.
void FormBase::frameActivated(bool active) {
    if (!active) {
        QTimer::singleShot(0, self_, [this] {
            if (FormRegistry::ActiveForm() != this) {
                runDeactivate();
            }
        });
        return;
    }
    const bool back = FormRouter::BoxOwner() == self_;
    const QWidget* before = self_->focusWidget();
    if (back) {
        FormRouter::BoxOwner() = nullptr;
    } else {
        runActivate();
    }
    // The control the window's own code chose, by its Activate or while a message box of it
    // was up; else the keyboard stays where the activation left it. A control left over from
    // an earlier activation (a window hidden and shown again at once) is no choice.
    QWidget* chosen = back || self_->focusWidget() != before ? self_->focusWidget() : nullptr;
    // Once the activation is done, as the frame moves the keyboard at its end.
    QTimer::singleShot(0, self_,
                       [this, wanted = QPointer<QWidget>(chosen)] { keysToControl(wanted); });
}

// The frame of an MDI child takes the keyboard when it is activated while none of the window's
// controls had it, and then no key reaches the window. The keys go to the control that last had
// them, else to the first the Tab key reaches, as a window shown on the desktop gives them.
void FormBase::keysToControl(QWidget* wanted) {
    if (!subWindow_ || !subWindow_->isVisible() || subWindow_->mdiArea() == nullptr ||
        subWindow_->mdiArea()->activeSubWindow() != subWindow_) {
        return;
    }
    const auto takes = [this](const QWidget* w) {
        return self_->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus) != 0;
    };
    QWidget* now = QApplication::focusWidget();
    if (wanted != nullptr && wanted != now && takes(wanted) &&
        (now == nullptr || now == subWindow_ || self_->isAncestorOf(now))) {
        wanted->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (now != subWindow_) {
        return;
    }
    QWidget* target = self_->focusWidget();
    if (target == nullptr || !takes(target)) {
        target = nullptr;
        QWidget* w = self_->nextInFocusChain();
        for (int guard = 0; w != nullptr && w != self_ && guard < 10000; ++guard) {
            if (takes(w)) {
                target = w;
                break;
            }
            w = w->nextInFocusChain();
        }
    }
    if (target != nullptr) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

void FormBase::keyboardBack() {
    QWidget* w = router_->keyboardLeft();
    QWidget* now = QApplication::focusWidget();
    if (w == nullptr || w == now || !self_->isAncestorOf(w) || !w->isVisible() || !w->isEnabled()) {
        return;
    }
    // Only while the keyboard is still this window's.
    if (now != nullptr && now != subWindow_ && !self_->isAncestorOf(now)) {
        return;
    }
    w->setFocus(Qt::OtherFocusReason);
}

void FormBase::runActivate() {
    err::CatchAndReport(name_ + QStringLiteral(".Form_Activate"), [this] { Activate(); });
    openedAnew_ = false;
}

void FormBase::runDeactivate() {
    if (!Visible()) {
        return;
    }
    err::CatchAndReport(name_ + QStringLiteral(".Form_Deactivate"), [this] { Deactivate(); });
}

bool FormBase::OwnsKey(const QWidget* /*control*/, int16_t /*keyCode*/, int16_t /*shift*/) const {
    return false;
}

// A window of its own that is not a dialog (a tool window, a window shown beside the workspace)
// belongs to the main window: every window manager keeps it above the main window, and a click in
// the main window does not bury it.
// A window given an owner: a window system window made before (a window shown once already) is
// made again, or the window manager would take it for a window of its own, stacked on its own.
void FormBase::giveOwner(QWidget* owner, Qt::WindowFlags flags) {
    if (self_->testAttribute(Qt::WA_WState_Created)) {
        dropNativeWindow();
    }
    self_->setParent(owner, flags);
}

void FormBase::ownByMainWindow() {
    if (!self_->isWindow() || self_->parentWidget() != nullptr ||
        qobject_cast<QMainWindow*>(self_) != nullptr) {
        return;
    }
    const Qt::WindowType type = self_->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
        type == Qt::Desktop) {
        return;
    }
    const QMdiArea* area = FormRegistry::MdiArea();
    QWidget* main = area != nullptr ? area->window() : nullptr;
    if (main == nullptr || main == self_) {
        return;
    }
    const QPoint at = self_->pos();
    const bool moved = self_->testAttribute(Qt::WA_Moved);
    giveOwner(main, self_->windowFlags());
    if (moved) {
        self_->move(at);
    }
}

namespace {

// The window a dialog opened now belongs to: the active one, unless that is a floating tool or
// a pop-up, or there is none; then the main window.
QWidget* DialogOwnerWindow(const QWidget* dialog) {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != dialog && active->isVisible() &&
        active->windowType() != Qt::Tool && active->windowType() != Qt::ToolTip &&
        active->windowType() != Qt::Popup) {
        return active;
    }
    if (const QMdiArea* area = FormRegistry::MdiArea(); area != nullptr) {
        if (QWidget* main = area->window();
            main != nullptr && main->isVisible() && main != dialog) {
            return main;
        }
    }
    return nullptr;
}

QRect OnScreen(const QWidget& w) {
    return w.isWindow() ? w.frameGeometry() : QRect(w.mapToGlobal(QPoint(0, 0)), w.size());
}

// The caption and borders the window manager last gave a dialog, once one has shown.
std::optional<QMargins>& DialogFrame() {
    static std::optional<QMargins> frame;
    return frame;
}

}  // namespace

QMargins FrameGuess(const QWidget& window) {
    const QMargins own = FrameOf(window);
    if (!own.isNull() || window.window() != &window) {
        return own;
    }
    return DialogFrame().value_or(
        window.parentWidget() != nullptr ? FrameOf(*window.parentWidget()->window()) : QMargins());
}

QPoint DialogPlace(QSize size, QRect over, const QScreen* screen, std::optional<QPoint> wanted) {
    QRect room = FormRegistry::WorkspaceRoomOnScreen();
    const QRect desk = screen != nullptr ? screen->availableGeometry() : QRect();
    if (room.width() < size.width() || room.height() < size.height()) {
        // Larger than the room: over the main window from the room's top down (over the strips
        // at the workspace's foot), never over the menus and bars above; the whole screen
        // where even that is too short.
        const QRect lower(desk.left(), room.top(), desk.width(), desk.bottom() + 1 - room.top());
        room = !room.isEmpty() && lower.height() >= size.height() ? lower : desk;
    }
    if (over.isEmpty()) {
        over = room.isEmpty() ? desk : room;
    }
    // Not from over.center(), which rounds down: a window as large as `over` would stand a pixel
    // above and left of it.
    QPoint at = wanted.value_or(over.topLeft() + QPoint((over.width() - size.width()) / 2,
                                                        (over.height() - size.height()) / 2));
    if (!room.isEmpty()) {
        at.setX(std::clamp(at.x(), room.left(),
                           std::max(room.left(), room.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), room.top(),
                           std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    return at;
}

void PlaceOverOpener(QWidget& window, const QWidget& control) {
    const QWidget* holder = &control;
    while (!holder->isWindow() && qobject_cast<const QMdiSubWindow*>(holder) == nullptr) {
        holder = holder->parentWidget();
    }
    const QRect over = OnScreen(*holder);
    const QMargins guess = FrameGuess(window);
    PlaceWithFrame(window, guess, over);
    PlaceWhenFramed::Watch(window, guess, over);
}

void KeepPlaceInRoom(QWidget& window, QPoint wanted) {
    const QMargins guess = FrameGuess(window);
    PlaceWithFrame(window, guess, {}, wanted);
    PlaceWhenFramed::Watch(window, guess, {}, wanted);
}

void FormBase::prepareDialog() {
    const std::optional<QPoint> placed =
        dialogPlacedByForm_ ? std::optional(self_->geometry().topLeft()) : std::nullopt;
    QWidget* owner = DialogOwnerWindow(self_);
    // Centred over the window it was opened from: the active workspace window inside the main
    // window, else the owner itself.
    FormBase* opener = dialogOverWorkspace_ ? nullptr : FormRegistry::ActiveForm();
    QRect over;
    if (opener != nullptr && opener != this && opener->Visible() && owner != nullptr &&
        opener->widget()->window() == owner) {
        over = OnScreen(*opener->container());
    } else if (owner != nullptr && !dialogOverWorkspace_) {
        over = OnScreen(*owner);
    }
    // A window shown in the workspace before leaves it while it is a dialog.
    if (subWindow_) {
        QMdiSubWindow* frame = subWindow_;
        subWindow_ = nullptr;
        frame->setWidget(nullptr);
        frame->hide();
        frame->deleteLater();
    }
    Qt::WindowFlags flags = self_->windowFlags();
    if (self_->windowType() != Qt::Dialog) {
        const bool frameless = mdiFrameless_ || flags.testFlag(Qt::FramelessWindowHint);
        flags = frameless ? Qt::Dialog | Qt::FramelessWindowHint
                          : Qt::Dialog | (flags & ~Qt::WindowType_Mask);
    }
    if (self_->parentWidget() != owner || !self_->isWindow() || flags != self_->windowFlags()) {
        giveOwner(owner, flags);
    }
    dialog_ = true;
    dialogOwner_ = owner;
    applyCloseButton();
    // Over its opener, whole inside the workspace where it fits there, never over the menus,
    // the tool bar and the strips docked along the workspace's top.
    // A framed dialog gets its caption and borders from the window manager once shown: they are
    // taken to be as deep as its owner's, so that the frame too stays inside the room.
    // (A window's move places its frame.)
    // A dialog shown before tells how deep they are; the owner's frame is the guess before.
    QSize size = self_->size();
    guessedFrame_.reset();
    if (owner != nullptr && !flags.testFlag(Qt::FramelessWindowHint)) {
        const QMargins frame = DialogFrame().value_or(FrameOf(*owner->window()));
        size += QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        guessedFrame_ = frame;
    }
    fitDialogToRoom(size);
    dialogOver_ = over;
    dialogWanted_ = placed;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    self_->move(DialogPlace(size, over, screen, placed));
}

// A laid-out dialog taller than the workspace's room (its frame included in `size`) gets no
// taller than the room, so that it stays clear of the strips docked at the workspace's foot: the
// gaps between its rows give way first, and where even that is too tall its controls scroll.
void FormBase::fitDialogToRoom(QSize& size) {
    QLayout* layout = self_->layout();
    const QRect room = FormRegistry::WorkspaceRoomOnScreen();
    if (layout == nullptr || room.isEmpty() || size.height() <= room.height()) {
        return;
    }
    const int frame = size.height() - self_->height();
    const int inner = room.height() - frame;
    if (layout->totalMinimumSize().height() > inner) {
        TightenRows(*self_);
        if (layout->totalMinimumSize().height() > inner && !scroll_) {
            scroll_ = ScrollInside(*self_);
        }
    }
    const int least = self_->layout()->totalMinimumSize().height();
    self_->setMinimumHeight(std::min(self_->minimumHeight(), std::max(inner, least)));
    self_->resize(self_->width(), std::max(inner, least));
    size.setHeight(self_->height() + frame);
}

// The window manager's frame of a dialog is known once it is shown. A dialog placed with a
// frame guessed other than it came is placed again with the real one, once, as every later
// dialog is (the frame is the guess for them): over its opener, inside the room.
void FormBase::dialogFramed() {
    if (!dialog_ || !guessedFrame_ || !self_->isVisible() || !self_->isWindow()) {
        return;
    }
    const QMargins frame = FrameOf(*self_);
    if (frame.isNull()) {
        return;  // not framed yet
    }
    const QMargins guess = *guessedFrame_;
    guessedFrame_.reset();
    DialogFrame() = frame;
    // A deeper frame than guessed may leave it taller than the room after all.
    QSize framed = self_->frameGeometry().size();
    fitDialogToRoom(framed);
    if (frame == guess) {
        return;
    }
    // Where it stands while being framed says nothing: the window manager may have put it
    // elsewhere first.
    const QPoint at = DialogPlace(framed, dialogOver_, self_->screen(), dialogWanted_);
    if (self_->frameGeometry().topLeft() != at) {
        self_->move(at);
    }
}

void FormBase::endDialog() {
    if (!dialog_) {
        return;
    }
    dialog_ = false;
    dialogOwner_ = nullptr;
    guessedFrame_.reset();
    // Hidden, it belongs to nobody again: an owner unloaded later does not take it along, and a
    // modeless show puts it where such windows go.
    if (!self_->isVisible() && self_->parentWidget() != nullptr) {
        self_->setParent(nullptr, self_->windowFlags());
    }
}

FormBase::CloseOutcome FormBase::closeRequested(UnloadMode mode) {
    bool cancel = false;
    err::CatchAndReport(name_ + QStringLiteral(".Form_QueryUnload"),
                        [&] { QueryUnload(cancel, mode); });
    if (cancel) {
        return CloseOutcome::Cancelled;
    }
    if (mode == UnloadMode::ControlMenu && hideOnClose_ && !FormRegistry::Quitting()) {
        Hide();
        return CloseOutcome::Hidden;
    }
    err::CatchAndReport(name_ + QStringLiteral(".Form_Unload"), [&] { Unload(cancel); });
    if (cancel) {
        return CloseOutcome::Cancelled;
    }
    unloaded_ = true;
    loaded_ = false;
    FormRegistry::Detach(this);
    return CloseOutcome::Unloaded;
}

void FormBase::handleCloseEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    if (!closeEnabled_) {
        event->ignore();
        return;
    }
    const UnloadMode mode =
        FormRegistry::Quitting() ? UnloadMode::AppWindows : UnloadMode::ControlMenu;
    if (closeRequested(mode) == CloseOutcome::Unloaded) {
        event->accept();
        // The frame closes with it: the window under it takes the activation.
        if (QMdiArea* area = subWindow_ ? subWindow_->mdiArea() : nullptr;
            HoldsActivation(area, subWindow_) && area->isVisible()) {
            ActivateBelow(*area, subWindow_);
        }
        container()->deleteLater();
    } else {
        event->ignore();
    }
}

bool FormBase::unloadForm(UnloadMode mode) {
    if (unloaded_) {
        return true;
    }
    if (closeRequested(mode) != CloseOutcome::Unloaded) {
        return false;
    }
    QMdiArea* area = subWindow_ ? subWindow_->mdiArea() : nullptr;
    const bool wasActive = HoldsActivation(area, subWindow_);
    container()->hide();
    if (wasActive && area->isVisible()) {
        ActivateBelow(*area, subWindow_);
    }
    container()->deleteLater();
    return true;
}

FormBase* FormOf(const QWidget* widget) {
    for (auto* w = const_cast<QWidget*>(widget); w != nullptr; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<FormBase*>(w)) {
            return form;
        }
    }
    return nullptr;
}

}  // namespace forms
