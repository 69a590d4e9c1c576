#pragma once
// The scaling of the fund and IPO windows to the screen they open on.

namespace forms {
class FormBase;
}

namespace funds {

// Scales the window and its controls to the screen; a workspace window opening in a main
// window restored well below the screen's size is scaled to that main window instead.
void ScaleToScreen(forms::FormBase& form);
// The same for a dialog of the fund order window laid out by position: on a low screen with
// every strip shown (800 x 600 under a window manager) its height scales further, to the
// workspace's room, or its lowest boxes would be cut off or only scrolled to; in a room too low
// for text still legible it scrolls.
void ScaleDialogToScreen(forms::FormBase& form);

}  // namespace funds
