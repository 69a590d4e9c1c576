#pragma once
// The look-ahead list of the symbol and investor pickers: a list view over a model (a whole
// instrument type can be 100,000 contracts), one or two columns, filled in order, searched by
// prefix without case (a binary search while the rows are sorted), shown under its text box.
// It takes no focus on its own: a press runs its MouseDown first and then takes the focus,
// so the text box's LostFocus comes after the list's MouseDown, as the pickers expect.
// Item numbers at this interface count from 1 (0: none).

#include <QAbstractTableModel>
#include <QPointer>
#include <QTreeView>

class QAbstractItemView;

#include <functional>
#include <utility>
#include <vector>

namespace widgets {

class LookAheadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = std::pair<QString, QString>;
    explicit LookAheadModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setColumns(int count);
    void clear();
    void append(const QString& text, const QString& second);
    void setRows(std::vector<Row> rows);
    const Row& row(int index) const { return rows_[static_cast<size_t>(index)]; }
    // Whether every row sorts (without case) after the one before it.
    bool sorted() const { return sorted_; }
    // The first row whose text begins with the prefix (without case), -1 when none.
    int findPrefix(const QString& prefix) const;

private:
    std::vector<Row> rows_;
    int columns_ = 1;
    bool sorted_ = true;
};

// Where a list `height` pixels tall opens by its box, in the coordinates of `room` (the widget
// or screen that holds it): below the box where that fits, else above it where that fits,
// else on the side with more room, no taller than that room.
QRect ListPlace(const QRect& room, const QRect& box, int width, int height);
// Places a list (a child of the box's window) by its box as ListPlace does, in the part of the
// window that shows: a window its frame or the workspace cuts shows less than its own area. A
// window too short for the list whole shows it over itself in the box's main window instead
// (a child there from then on, hidden and deleted with its own window, found by its name on it).
void PlaceByBox(QWidget& list, const QWidget& box, int width, int height);
// The height of a list of `rows` rows of `count` entries, as many as there are up to `rows`.
int ListHeight(const QAbstractItemView& list, int count, int rows);

class LookAheadList : public QTreeView {
    Q_OBJECT
public:
    explicit LookAheadList(QWidget* parent = nullptr);

    // One or two columns; a second column may be 0 pixels wide (board code, series).
    void setColumns(int count, int firstWidthPx = 0, int secondWidthPx = 0);
    void Clear();
    void AddItem(const QString& text, const QString& second = {});
    void setItems(std::vector<LookAheadModel::Row> rows);
    int ListCount() const;
    QString ItemText(int item) const;
    QString SubItemText(int item) const;
    int SelectedItem() const;
    // Selects the item and scrolls it into view; 0 clears the selection.
    void Select(int item);
    void EnsureVisible(int item);
    // The first item beginning with the text, without case; 0 when none.
    int FindItem(const QString& prefix) const;
    // Places the list under its text box (in the box's window) and shows it on top: above the
    // box where the window has no room below, else on the side with more room.
    void ShowBelow(QWidget* box, int visibleRows = 8);
    // The height that shows `rows` whole rows, the scroll bar across included when the first
    // column is wider than the list of this width.
    int HeightFor(int rows, int width) const;
    // The text box the list serves, for a list placed by its window: the list closes when the
    // keyboard leaves that box (for another control or for nothing), and when the box hides or
    // is disabled.
    void setBox(QWidget* box);
    QWidget* box() const { return box_; }
    // Widens the first column, and the list with it, to the longest item; never narrows.
    void FitFirstColumn();
    // Escape in a window with an open list closes the list and nothing else: its entry is not
    // taken, and the keyboard goes back to the box it opened under. True when a list of the
    // window was open.
    static bool DismissOpen(QWidget& window);

    struct Events {
        std::function<void()> Click;
        std::function<void(int item)> ItemClick;
        std::function<void()> DblClick;
        std::function<void(int16_t& key, int16_t shift)> KeyDown;
        std::function<void(int16_t& key)> KeyPress;
        std::function<void()> GotFocus;
        std::function<void()> LostFocus;
        std::function<void(int button, int shift, int x, int y)> MouseDown;
        // The list closed while open because the keyboard left its box: for another control,
        // for nothing, or for a modal window over it. Its entries and selection stay.
        std::function<void()> LeftOpen;
    };
    Events events;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ModalWatch final : public QObject {
    public:
        explicit ModalWatch(LookAheadList& list);

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        LookAheadList& list_;
    };
    void fire(const std::function<void()>& event, const char* name);
    void Dismiss();
    void CloseUnlessServing();
    void CloseLeft();
    LookAheadModel* model_;
    QPointer<QWidget> box_;
    ModalWatch* modalWatch_ = nullptr;
    bool dismissing_ = false;
};

}  // namespace widgets
