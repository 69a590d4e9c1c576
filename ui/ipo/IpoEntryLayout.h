#pragma once
// The IPO application window's layout: fitted once to the screen it is scaled to, collapsed to
// its details panel or expanded to all its panels, and the four panels between the investor row
// and Accept scrolling inside a page of their own when the window is lower than they are.

class QScrollArea;
namespace forms {
class VbForm;
}

namespace ipo {

class EntryControls;

class EntryLayout {
public:
    // The window's heights in twips, as laid out.
    static constexpr int kCollapsed = 2025;
    static constexpr int kExpanded = 6735;

    EntryLayout(forms::VbForm& window, const EntryControls& controls);
    EntryLayout(const EntryLayout&) = delete;
    EntryLayout& operator=(const EntryLayout&) = delete;

    // Once scaled: on a screen narrower than the layout the captions keep their whole text
    // where the panel has room, and the frame's borders leave the right edge of the panels in
    // view; then the panels move onto their page.
    void fit();
    // The heights are the layout's, scaled as its controls were, and never less than what shows
    // the details panel (collapsed) or Accept and Cancel (expanded) whole under the caption. In
    // a workspace lower than that the expanded window takes the room there is and scrolls its
    // panels.
    void setHeight(int twips);
    // The panels keep their whole height while the window has it; a lower window takes what it
    // lacks from them, down to a few rows, and they scroll.
    void fitRows();

private:
    // Room the right-hand panels get while their rows are fitted, and their margin right of
    // the rows, in twips as laid out.
    static constexpr int kRightRoomTwips = 1500;
    static constexpr int kRightMarginTwips = 70;

    // After the rows are fitted: the right-hand panels as wide as their rows need (at least
    // `halfWidth`), the panels across the window and Accept and Cancel with them.
    void WidenRightPanels(int halfWidth);
    void KeepPanelsInside();
    void BuildRowsScroll();
    int RowsLeastPx() const;
    // The right-hand panels and the boxes along their right edge give the scroll bar its room
    // (a negative width gives it back).
    void NarrowRightPanels(int width);

    forms::VbForm& window_;
    const EntryControls& c_;
    QScrollArea* rows_ = nullptr;
    // Accept's distance below the panels and the window's margin below Accept, as laid out.
    int commandsGap_ = 0;
    int bottomMargin_ = 0;
    int barWidth_ = 0;  // what the right-hand panels gave up for the scroll bar
    bool expanded_ = false;
};

}  // namespace ipo
