#pragma once
// Status-bar panels by key and by number (from 1), each a label that the windows write and
// colour (the owner-drawn panels of the status bar).

#include <QString>

#include <cstdint>
#include <vector>

class QLabel;
class QStatusBar;

namespace widgets {

class StatusPanels {
public:
    explicit StatusPanels(QStatusBar* bar);

    // widthPx 0 stretches the panel over the space left; otherwise it is the panel's width, and
    // a longer text widens it. Where the bar is too narrow for every panel at that width, each
    // takes no more than its text needs; a panel that gives way is the one to shorten where it
    // is too narrow even so: it shows its text cut with an ellipsis, and whole in its tool-tip,
    // while the others keep theirs whole.
    QLabel* addPanel(const QString& key, int widthPx, bool givesWay = false);
    int count() const { return static_cast<int>(panels_.size()); }
    QLabel* panel(const QString& key) const;
    QLabel* panel(int number) const;
    void setText(const QString& key, const QString& text);
    // Colour numbers 0x00BBGGRR (or system colours).
    void setColours(const QString& key, int64_t back, int64_t fore);
    // The text a panel shows at its present width: its own, or cut with an ellipsis.
    static QString ShownText(const QLabel& panel);
    // The width a panel asks for at its design width, however short the bar is now.
    static int DesignedWidth(const QLabel& panel);
    // The width the bar asks for with every shown panel at its design width.
    int DesignedRowWidth() const;

private:
    QStatusBar* bar_;
    std::vector<std::pair<QString, QLabel*>> panels_;
};

}  // namespace widgets
