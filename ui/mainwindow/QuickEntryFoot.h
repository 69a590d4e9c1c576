#pragma once
// What the quick order entry, docked as a strip over the workspace's foot, leaves in sight of a
// workspace window.

class QWidget;

namespace mdlMainGenericCode {

// How much of the window's height, from its top, stays in sight: the whole height when the
// quick entry hides none of it, as when it is hidden. A window maximised under it lays its foot
// out above this.
int HeightClearOfQuickEntry(const QWidget& window);

}  // namespace mdlMainGenericCode
