#pragma once
// The frame around the control that has the keyboard, so that a dealer sees where Enter and the
// typing go on any form colour. It lies over the control's edge and takes no mouse.

#include <QPointer>
#include <QWidget>

namespace forms {

class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget* parent);

    void Follow(QWidget* control);
    void Leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Place();
    static constexpr int kWidth = 2;
    QPointer<QWidget> control_;
};

}  // namespace forms
