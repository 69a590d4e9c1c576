#pragma once
// The tabbed depth window's instrument tabs: a tab a symbol on a board, the selected one the
// instrument the window shows; a click on another tab asks for that one's depth.

#include <QString>

#include <cstdint>
#include <functional>

namespace forms {
class FormBase;
}

namespace depth {

class StkQtLayout;

class StkQtTabs {
public:
    static constexpr int kMaxTabs = 100;

    // What every tabbed depth window shares: the next tab switch is skipped (the ticker chooser
    // selects tabs itself); tabs are being added in bulk, without a switch for each.
    struct KindFlags {
        bool skipClick = false;
        bool bulkAdd = false;
    };
    static KindFlags& Kind();

    StkQtTabs(forms::FormBase& window, StkQtLayout& layout);
    StkQtTabs(const StkQtTabs&) = delete;
    StkQtTabs& operator=(const StkQtTabs&) = delete;

    // `pressed`: a mouse button (1 left, 2 right, 4 middle) went down on the strip, before it
    // changes its selection; `released`: it went up again; `show`: the symbol box holds the
    // selected tab's symbol, whose depth is to be shown; `keyPress`: a key typed on the strip,
    // which the grid's keys answer.
    void wire(std::function<void(int)> pressed, std::function<void(int)> released,
              std::function<void()> show, std::function<void(int16_t&)> keyPress);
    // The tab of the instrument the window opens with, taken as shown.
    void open(const QString& symbol, const QString& board);
    // Selects the tab of the symbol on the board, added when missing (up to kMaxTabs, else a
    // message), and shows it unless tabs are being added in bulk.
    void add(const QString& symbol, const QString& board);
    // Selects a tab and shows its instrument, unless it is shown already and not `always`.
    void select(int index, bool always);
    // The strip's selection changed.
    void click();
    // A right button press does not arm the switch the selection change asks for.
    void mouseDown(int button);
    QString selectedBoard() const;
    // The selected tab's instrument is the one shown now.
    void markShown();
    // A switch that showed nothing: the tab and the symbol box go back to the shown instrument.
    void backToShown();
    // Only the first tab, and it selected.
    bool single() const;

private:
    forms::FormBase& window_;
    StkQtLayout& layout_;
    std::function<void()> show_;
    bool clickArmed_ = false;
    int switches_ = 0;  // switches that reached the request
    QString shown_;     // caption and board of the tab whose instrument is shown
};

}  // namespace depth
