#pragma once
// A window's height given as its layout's, which counts the caption bar and the frame.

#include <QSize>

#include <optional>

class QWidget;

namespace forms {

class FormBase;
class VbForm;

// Sized before it is framed, a window's height counts its caption and frame, as its layout's
// does: it grows by them, with the layout's margin below its lowest control (or below `lowest`,
// the control its height is meant to show), so that the controls at the bottom show whole.
// Nothing changes once the window has its frame, or outside a workspace.
void FitCaption(VbForm& form, int bottomMarginTwips, const QWidget* lowest = nullptr);

// The gaps a style puts between a layout's rows and around it are for a roomy screen; a window
// short of height takes them down to a few pixels, its controls as they are.
void TightenRows(QWidget& form);

// A window placed by position that is taller than the workspace's room takes the difference
// from `give`, a control of its own that scrolls what it shows (a text box, a list), down to
// `leastPx`; the controls below it move up with its foot.
void ShrinkToRoom(FormBase& form, QWidget& give, int leastPx);

// What a workspace window's caption bar and frame add to its own size, in pixels.
QSize CaptionAndFrame(const QWidget& window);

// The left edge, in workspace pixels, at which the window ends `marginPx` inside the
// workspace's right edge, its frame included (framed or not yet); never left of the workspace.
// None outside a workspace.
std::optional<int> LeftAtWorkspaceRight(const FormBase& form, int marginPx);

}  // namespace forms
