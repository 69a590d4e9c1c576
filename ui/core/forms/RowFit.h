#pragma once
// Fitting a row of controls to their captions after a window was scaled to a narrow screen.

#include <QStringList>

#include <vector>

class QWidget;

namespace forms {

// After the window was scaled to a screen narrower than its layout, a caption may be narrower
// than its text. The columns of a panel, left to right (each the controls one above the other
// that share a left edge), are widened to what their captions, check boxes and date boxes
// need; the room comes from the space right of the row (up to `right`, in the panel's pixels),
// then from columns wider than their captions, then from the gaps. The controls that reach a
// column's right edge widen with it; a narrower one (a list and its button under a wide caption)
// keeps its width. Text boxes, lists and buttons are never narrowed, and the gaps between
// columns are kept where there is room. The row never grows past `right`: with too little room
// every caption gets its share.
void FitRow(const std::vector<std::vector<QWidget*>>& columns, int right);

// FitRow for every row of a panel and of the panels, tab pages and plain widgets inside it. A row
// is the controls whose tops lie within `rowBand` pixels of its topmost one (a caption and the
// control under it); a column a caption or control with the controls that start inside its
// extent (a caption starting there begins a column of its own).
// A row may reach `margin` pixels short of its panel's right edge. Word-wrapped texts, tab bars
// and the controls named in `skip` stay as they are.
void FitRows(QWidget* panel, int rowBand, int margin, const QStringList& skip = {});

// Scaled, a frame's title grows with the font while the rows under it keep their scaled places:
// the frame's top line then runs through its first row of captions. The controls of every framed
// panel inside `window` move below the line, or up where they reach its bottom line; a frame that
// still lacks height grows, and the controls below it in its panel move down with it.
void ClearFrameLines(QWidget& window);

}  // namespace forms
