#pragma once
// The market watch window's layout: the watch grid at the left, the split bar, and the side
// panel (the field grid over the quick depth) at the right, sized from the screen; the window's
// place in the workspace; the side panel hidden and shown again by the split bar.

#include <QSizeF>

#include <cstdint>

namespace controls {
class IQuoteGrid;
}
namespace forms {
class VbForm;
}
namespace grid {
class DataGrid;
}
class QPushButton;

namespace watch {

class WatchLayout {
public:
    // The grids as the window made them; either quote grid may be missing.
    struct Controls {
        controls::IQuoteGrid* grid = nullptr;
        controls::IQuoteGrid* fields = nullptr;
        grid::DataGrid* depth = nullptr;
        QPushButton* split = nullptr;
    };

    // Puts the grids in the screen's scale: columns, rows and text as in every scaled window.
    WatchLayout(forms::VbForm& form, Controls controls);

    // The smaller of the screen's ratios, which the grids' text grows by.
    double textScale() const;
    // The grids and the bar at the window's size, the side panel shown.
    void arrange();
    // The split bar's click: hides a shown side panel (the grid takes its room), else shows it.
    void toggleSidePanel();
    bool sidePanelShown() const { return sidePanelWidth_ > 0; }
    // The width the watch grid shows its columns in, in the design's pixels.
    int32_t gridRoom() const;
    // The window inside the workspace's free room, below the docked strips.
    void place();
    // The saved place of a workspace being loaded.
    void placeFromWorkSpace();
    // Keeps the window inside the free part of the main window's client area.
    void sizeMe();

private:
    forms::VbForm& form_;
    Controls controls_;
    QSizeF screenScale_{1.0, 1.0};
    int32_t sidePanelWidth_ = 1;  // twips; 0 while hidden
};

}  // namespace watch
