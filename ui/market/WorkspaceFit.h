#pragma once
// A market window scaled to its screen kept whole inside the workspace it opens in.

namespace forms {
class FormBase;
}

namespace market {

// Scaled to a wide screen, or placed for a larger one, a workspace window would reach past the
// workspace's right or bottom edge, its close box out of sight: it moves left and up until its
// frame ends inside.
void KeepInsideWorkspace(forms::FormBase& form);

}  // namespace market
