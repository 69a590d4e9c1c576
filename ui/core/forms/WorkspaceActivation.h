#pragma once

class QMdiArea;
class QMdiSubWindow;

namespace forms {

// The workspace window under a hidden one takes the activation and the keyboard, as a window
// manager gives them to the window below; none goes to the hidden window.
void ActivateBelow(QMdiArea& area, const QMdiSubWindow* hidden);

// The window in front of the workspace takes the activation and the keyboard, as after a window
// of its own closes that held them: one the user opened meanwhile stays in front with the keys.
void ActivateWorkspaceFront();

// The workspace never (re)activates a hidden window: it is its active one only while shown.
void KeepActivationOffHidden(QMdiArea& area);
// Nor does a window it activates cover the bars of the minimised ones.
void KeepMinimisedBarsInSight(QMdiArea& area);

}  // namespace forms
