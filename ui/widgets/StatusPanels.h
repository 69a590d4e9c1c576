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
    explicit StatusPanels(QStatusBar* bar) : bar_(bar) {}

    // widthPx 0 stretches the panel over the space left; otherwise it is the panel's least
    // width, and a longer text widens it.
    QLabel* addPanel(const QString& key, int widthPx);
    int count() const { return static_cast<int>(panels_.size()); }
    QLabel* panel(const QString& key) const;
    QLabel* panel(int number) const;
    void setText(const QString& key, const QString& text);
    // Colour numbers 0x00BBGGRR (or system colours).
    void setColours(const QString& key, int64_t back, int64_t fore);

private:
    QStatusBar* bar_;
    std::vector<std::pair<QString, QLabel*>> panels_;
};

}  // namespace widgets
