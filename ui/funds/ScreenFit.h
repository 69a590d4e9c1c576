#pragma once
// The scaling of the fund and IPO windows to the screen they open on.

namespace forms {
class FormBase;
}

namespace funds {

// Scales the window and its controls to the screen; a workspace window opening in a main
// window restored well below the screen's size is scaled to that main window instead.
void ScaleToScreen(forms::FormBase& form);

}  // namespace funds
