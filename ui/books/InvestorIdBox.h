#pragma once
// The investor ID box of the query windows that work on one investor at a time: a text box with
// a look-ahead list of the investor master's IDs under it and the investor's name beside it.
// Two kinds, chosen by the options:
//   filtered   the list is emptied and refilled with the IDs that begin with the typed text on
//              every change (position window, the exercise window's order and assignment tabs);
//   full list  the list holds every ID once and the typed text is searched and selected in it
//              (split investor trade book, the investor list of the trade books).
// The box sends nothing: its window reads the text when the query starts. For a user who is
// himself an investor the box holds his own ID and is locked; the server still checks every
// client a session asks after. GUI thread only.

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class QLabel;

namespace widgets {
class LookAheadList;
}

namespace books {

// Where the box finds the investors; the default reads the investor master and the session.
struct InvestorSource {
    std::function<bool()> masterLoaded;
    std::function<std::vector<QString>()> ids;  // in master order, trimmed
    std::function<QString(const QString&)> name;
    std::function<QString(const QString&)> flag;  // "Y": shown in yellow
    std::function<bool()> investorUser;
    std::function<QString()> ownId;

    static InvestorSource FromMaster();
};

struct InvestorIdBoxOptions {
    enum class Kind { Filtered, FullList };
    Kind kind = Kind::Filtered;
    int maxLength = 15;
    bool lookAhead = true;  // false: a plain box (the exercise window's position tab)
    bool upperCase = true;  // typed characters become upper case
    bool lockForInvestor = true;
    bool sortedList = false;          // the exercise window keeps its lists sorted by text
    bool selectFirstMatch = true;     // false: no entry is selected after filtering
    int listOverlapTwips = 100;       // the list overlaps the box's lower edge by this much
    bool leavingMovesFocus = false;   // the position window: leaving with a pick goes to Refresh
    bool listKeyDownTakes = false;    // the position window: Enter or Space down in the list
    bool listEnterBackToBox = false;  // the assignment tab: Enter in the list returns to the box
    QString nameCaption;              // the caption label's text while a name shows ("" none)
    bool captionClearedOnChange = false;  // a change empties the caption (else nameCaption)
    // What leaving the box does:
    //   Pick           a shown list with a pick gives its entry (then leavingMovesFocus);
    //   TabAfterTyping after typing, Tab goes to the focus target and nothing is taken;
    //   TypedToTarget  after typing, the list closes and the target gets the focus; without
    //                  typing a shown list takes the focus.
    enum class Leave { Pick, TabAfterTyping, TypedToTarget };
    Leave leave = Leave::Pick;
    bool enterTakesSelection = true;    // false: Enter in the box keeps the typed text
    bool takeBlankEntry = true;         // false: an entry without text is never taken
    bool targetFocusHidesList = false;  // the target getting the focus closes the list
    bool targetLeaveEndsPick = false;   // the target losing the focus ends the pick
};

class InvestorIdBox : public QLineEdit {
    Q_OBJECT
public:
    explicit InvestorIdBox(QWidget* parent, InvestorIdBoxOptions options = {},
                           InvestorSource source = InvestorSource::FromMaster());
    ~InvestorIdBox() override;

    // The control that starts the query (Refresh, or the exchange combo of the split book):
    // a pick moves the focus there; when it is a Refresh button getting the focus, the name
    // shows.
    void setFocusTarget(QWidget* target);
    // A pick moves the focus to the first enabled of these instead (the bulk delete's filter).
    void setFocusChain(std::initializer_list<QWidget*> chain);
    // The caption and the name label beside the box; either may be null.
    void setNameLabels(QLabel* caption, QLabel* name);
    // Where the focus goes when the list loses it: this control when it is visible, else the
    // focus target. Unset, the focus stays where it went.
    void setListLeaveTarget(QWidget* target) { listLeaveTarget_ = target; }

    widgets::LookAheadList& list();
    bool picked() const { return picked_; }
    // The window's activation: an investor user's own ID in a locked box, else an open box.
    void ApplyUserType();
    // A box locked to an investor is no place for the keys: `next` takes them at each new
    // opening of his window (wherever they were when it was hidden), and whenever the window
    // has no enabled control to come back to, or none reaches the window.
    void GiveKeysPastLock(const QWidget& window, QWidget& next, bool openedAnew) const;
    // An ID written by the window's own code (an opener's investor): not typing, so leaving the
    // box afterwards keeps the focus where the user puts it.
    void setWrittenText(const QString& id);
    // The name display of the box's trimmed ID: yellow for a flagged investor, green otherwise.
    void ShowName();
    // The list takes its selected entry, as Enter in the list does.
    void TakeFromList();

    static QColor NameColour(const QString& flag);

    // The rows a window shows belong to the investor it asked for. Once the box names another,
    // they no longer stand: `left` runs (the window empties them), so that no square-off or
    // conversion built from one investor's row goes out for another.
    void setRowsLeft(std::function<void()> left) { rowsLeft_ = std::move(left); }
    void RowsAskedFor(const QString& id);
    // The box has named another investor since the last query: its late rows are not his.
    bool RowsLeft() const { return rowsGone_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnChanged(const QString& text);
    void Filter(const QString& text);
    void PlaceList();
    void HideList();
    void ResetLabels();
    void SetTextFromList();
    void MoveToTarget();
    void TakeTarget();
    void OnListLostFocus();

    InvestorIdBoxOptions options_;
    InvestorSource source_;
    // Owned by the window, which may delete it before this box (its controls moved to a page).
    QPointer<widgets::LookAheadList> list_;
    QPointer<QWidget> target_;
    std::vector<QPointer<QWidget>> chain_;
    QPointer<QWidget> listLeaveTarget_;
    QPointer<QLabel> caption_;
    QPointer<QLabel> name_;
    bool picked_ = false;
    bool typed_ = false;  // the text changed since the last Down arrow or press in the list
    std::function<void()> rowsLeft_;
    std::optional<QString> rowsFor_;  // the investor of the rows shown, while they stand
    bool rowsGone_ = false;
};

}  // namespace books
