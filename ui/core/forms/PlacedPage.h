#pragma once
// The page of a window placed by position that scrolls: its controls keep their places, and it
// is as large as the controls showing on it, so a look that hides a frame scrolls no further.

#include <QWidget>

class QScrollArea;

namespace forms {

class PlacedPage : public QWidget {
public:
    explicit PlacedPage(QScrollArea& scroll);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    void watch(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea& scroll_;
};

}  // namespace forms
