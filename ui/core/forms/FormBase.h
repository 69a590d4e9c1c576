#pragma once
// What every window of the program shares with the forms toolkit it was written for: a form
// name and window id, Load separate from construction and from Show, QueryUnload and Unload
// around every close, hiding instead of unloading, the greyed close box, geometry in twips,
// key preview and the toolkit's key and focus events for its controls.

#include <QMargins>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/forms/WindowIdentity.h"

class QCloseEvent;
class QMdiArea;
class QScreen;
class QScrollArea;

namespace forms {

// Where a dialog of that size (its frame included) opens: centred over `over` (the workspace's
// room when empty), whole inside the room where it fits there, else from the room's top down
// over the strips at the workspace's foot, never over the menus and bars above. A dialog its
// form placed itself (`wanted`, on the screen) stays there, kept inside the same room.
QPoint DialogPlace(QSize size, QRect over, const QScreen* screen,
                   std::optional<QPoint> wanted = std::nullopt);

// The caption and borders of a framed window: its own once the window manager has framed it,
// else those it last gave a dialog, else its main window's.
QMargins FrameGuess(const QWidget& window);

// A small window of its own that a control opens (a box, not a form) goes where a dialog would:
// centred over the window holding the control (its workspace frame, or the window itself),
// whole inside the workspace's room and no taller than the room or that window, its frame
// guessed until the window manager gives it one.
void PlaceOverOpener(QWidget& window, const QWidget& control);

// A window of its own that its form places itself (`wanted`, on the screen) goes there, kept
// whole inside the workspace's room as a dialog is, also once the window manager has framed it
// (and placed it as it pleased).
void KeepPlaceInRoom(QWidget& window, QPoint wanted);

enum class UnloadMode {
    ControlMenu = 0,  // the user closed the window
    Code = 1,         // the program's own Unload
    AppWindows = 2,
    TaskManager = 3,
    MdiForm = 4,  // the main window is closing
    Owner = 5,
};

using KeyCodeHandler = std::function<void(int16_t& keyCode, int16_t shift)>;
using KeyAsciiHandler = std::function<void(int16_t& keyAscii)>;
using FocusHandler = std::function<void()>;

class FormRouter;

class FormBase {
public:
    virtual ~FormBase();
    FormBase(const FormBase&) = delete;
    FormBase& operator=(const FormBase&) = delete;

    QWidget* widget() const { return self_; }
    // The MDI sub-window around an MDI child once it has been shown, else the widget.
    QWidget* container() const;
    QMdiSubWindow* subWindow() const { return subWindow_; }
    QString name() const { return name_; }
    int32_t hWnd() const { return identity_ ? identity_->id() : 0; }

    // Runs Load() once; every public procedure that touches a control calls it first.
    void ensureLoaded();
    bool isLoaded() const { return loaded_; }
    bool isUnloaded() const { return unloaded_; }

    QString Caption() const;
    void setCaption(const QString& caption);
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    bool Visible() const;

    // Modeless show (loads the form first); hide keeps it loaded.
    void Show();
    void Hide();
    // Shows the form and brings it to the front, activating its MDI sub-window.
    void raiseStep();

    // Geometry of the window (the sub-window of an MDI child) in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int leftTwips, int topTwips, int widthTwips = -1, int heightTwips = -1);
    // The form's own area at this size (pixels), its frame around it: a form that sizes itself
    // to what it shows, inside an MDI sub-window too.
    void setClientSize(const QSize& size);
    // The whole window, frame included, at this size (pixels); a fixed border holds it there.
    void setWindowSize(const QSize& size);

    // Greys the close box and refuses the user's close while disabled.
    void setCloseButtonEnabled(bool enabled);
    bool closeButtonEnabled() const { return closeEnabled_; }
    // The user's close hides the form unless the program is quitting (the default).
    void setHideOnClose(bool hide) { hideOnClose_ = hide; }
    bool hideOnClose() const { return hideOnClose_; }
    // Shown inside the main window's MDI area.
    void setMdiChild(bool child) { mdiChild_ = child; }
    bool isMdiChild() const { return mdiChild_; }
    // An MDI child drawn as a strip of the workspace: no border and no title bar.
    void setMdiFrameless(bool frameless) { mdiFrameless_ = frameless; }
    // The window opens whole inside the workspace, centred over it when its form never placed
    // it; a window of its own then never covers the menu bar and the toolbar.
    void setOpensInsideWorkspace(bool inside) { insideWorkspace_ = inside; }
    // A fixed border: the user can neither resize nor maximise the window; the sizes the
    // program gives it still apply.
    void setFixedBorder(bool fixed);
    bool fixedBorder() const { return fixedBorder_; }
    // Off: a title and a close box only, neither a minimise nor a maximise button (a fixed border
    // alone keeps the minimise button).
    void setMinMaxButtons(bool shown);
    // A dialog that stands for the whole program rather than the window it was opened from (the
    // lock) opens centred over the workspace, not over that window.
    void setDialogOverWorkspace(bool over) { dialogOverWorkspace_ = over; }
    // A dialog whose form places it on the screen itself (Move before the show) opens there,
    // inside the workspace's room, rather than centred over its opener.
    void setDialogPlacedByForm(bool placed) { dialogPlacedByForm_ = placed; }
    // Escape that no handler of the window took closes it, as its close box does.
    void setClosesOnEscape(bool closes) { closesOnEscape_ = closes; }
    // A workspace window that grew where it stands moves back inside the workspace, as far as
    // it fits.
    void MoveInsideWorkspace();

    // The form sees key events of its controls first (and may swallow or replace them).
    void setKeyPreview(bool preview) { keyPreview_ = preview; }
    bool keyPreview() const { return keyPreview_; }
    // The toolkit's events of one control of the form. A handler that sets the key to 0
    // swallows it; KeyPress may replace the character.
    void onKeyDown(QWidget* control, KeyCodeHandler handler);
    void onKeyUp(QWidget* control, KeyCodeHandler handler);
    void onKeyPress(QWidget* control, KeyAsciiHandler handler);
    // Enter in the control moves the focus to the first enabled one of `next`.
    void enterMovesTo(QWidget* control, std::initializer_list<QWidget*> next);
    void onGotFocus(QWidget* control, FocusHandler handler);
    void onLostFocus(QWidget* control, FocusHandler handler);

    // The toolkit's Unload statement: QueryUnload, Unload, then the form is destroyed and a
    // later reference creates a new instance. False when a handler cancelled.
    bool unloadForm(UnloadMode mode = UnloadMode::Code);

    // Shown modally, the form is a dialog of its own whatever it is when shown modeless: owned by
    // the window that opened it (so that every window manager keeps it above that window),
    // centred over the opener and drawn as the form draws itself (without a frame when it has
    // none). The prompt service's modal show calls it before it shows the form.
    void prepareDialog();
    // The window the dialog belongs to, while it is one.
    QWidget* dialogOwner() const { return dialogOwner_; }
    bool isDialog() const { return dialog_; }
    // A laid-out dialog whose height with its frame (`size`, updated) is more than the
    // workspace's room is brought to the room's height, its rows closer or scrolled as needed.
    void fitDialogToRoom(QSize& size);
    void endDialog();

    // The keys this window's own handlers give a meaning, pressed in that control: they reach the
    // window while it has the keyboard, ahead of the main window's menu keys of the same name.
    // Asked with the key code and shift state as the key events give them.
    virtual bool OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const;

    // The window a message box belonged to gets the keyboard back when the box is answered;
    // that is no new activation of the window, so its Activate (which may move the focus away
    // from the field the box pointed at) does not run for it.
    static void ReturningFromBox(QWidget* window);

    // A workspace window hidden over this one has gone: the keyboard goes back to the control
    // that had it when the window stopped being in front (the grid row clicked, not the first
    // box), while the keyboard is still this window's.
    void keyboardBack();

protected:
    FormBase(QWidget* self, const QString& formName);

    virtual void Load() {}
    virtual void Activate() {}
    // While the first Activate since the window was shown runs: a new opening of the window, not
    // a return to it from another.
    bool OpenedAnew() const { return openedAnew_; }
    // Another window has become the active one (the toolkit's Deactivate): run once the
    // activation has settled, so the window that took it is known.
    virtual void Deactivate() {}
    virtual void QueryUnload(bool& /*cancel*/, UnloadMode /*mode*/) {}
    virtual void Unload(bool& /*cancel*/) {}
    virtual void KeyDown(int16_t& /*keyCode*/, int16_t /*shift*/) {}
    virtual void KeyUp(int16_t& /*keyCode*/, int16_t /*shift*/) {}
    virtual void KeyPress(int16_t& /*keyAscii*/) {}

    // For the Qt classes that carry a form.
    void prepareShow();
    // Destroys the window system window of a hidden window of its own (made again at its show).
    virtual void dropNativeWindow() {}
    void handleCloseEvent(QCloseEvent* event);

private:
    void keepInsideWorkspace();
    bool narrowToWorkspace(QSize frame);
    void placeOverWorkspace();
    void centreInWorkspace();
    friend class FormRouter;
    enum class CloseOutcome { Cancelled, Hidden, Unloaded };
    CloseOutcome closeRequested(UnloadMode mode);
    void applyCloseButton();
    // With a fixed border the window's size is held between the program's own resizes.
    void holdSize();
    void releaseSize();
    void runActivate();
    void runDeactivate();
    void keysToControl(QWidget* wanted);
    void ownByMainWindow();
    void giveOwner(QWidget* owner, Qt::WindowFlags flags);
    void frameActivated(bool active);
    void dialogFramed();

    QWidget* self_;
    QString name_;
    QString tag_;
    std::unique_ptr<WindowIdentity> identity_;
    std::unique_ptr<FormRouter> router_;
    QPointer<QMdiSubWindow> subWindow_;
    QPointer<QWidget> dialogOwner_;
    // The area the window scrolls its controls in, once the room was too short for them.
    QPointer<QScrollArea> scroll_;
    bool dialog_ = false;
    bool openedAnew_ = false;
    bool dialogOverWorkspace_ = false;
    bool dialogPlacedByForm_ = false;
    // The window manager's frame taken for the dialog's placement, until the real one comes,
    // and what it was placed by: it is placed again by them once framed.
    std::optional<QMargins> guessedFrame_;
    QRect dialogOver_;
    std::optional<QPoint> dialogWanted_;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloaded_ = false;
    bool closeEnabled_ = true;
    bool hideOnClose_ = true;
    bool mdiChild_ = false;
    bool mdiFrameless_ = false;
    bool insideWorkspace_ = false;
    bool closesOnEscape_ = false;
    bool fixedBorder_ = false;
    bool minMaxButtons_ = true;
    bool keyPreview_ = false;
};

// The form a widget belongs to (itself or its nearest form ancestor), else null.
FormBase* FormOf(const QWidget* widget);

}  // namespace forms
