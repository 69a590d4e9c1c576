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

// What a workspace window's caption bar and frame add to its own size, in pixels.
QSize CaptionAndFrame(const QWidget& window);

// The left edge, in workspace pixels, at which the window ends `marginPx` inside the
// workspace's right edge, its frame included (framed or not yet); never left of the workspace.
// None outside a workspace.
std::optional<int> LeftAtWorkspaceRight(const FormBase& form, int marginPx);

}  // namespace forms
