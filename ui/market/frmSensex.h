#pragma once
// The two-index panel: a thin strip across the top of the main window's work area showing two
// chosen indices with an up or down colour and arrow, and the market phase with the button of
// the market-phase window. It makes the program's one registration for index data.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <array>

#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"

class frmSensex : public forms::VbForm {
    Q_OBJECT
public:
    frmSensex();

    Q_INVOKABLE void ShowSensex();
    Q_INVOKABLE void HideSensex(bool visible);
    Q_INVOKABLE void InitSubscribes();
    void CallResponse(notification::IndexItem& row);
    // Repaints the four arrows in the ticker's up and down colours.
    Q_INVOKABLE void RebuildArrows();

    QGroupBox& Frame(int line) const { return *frames_.at(static_cast<size_t>(line)); }
    QLabel& lblNifty(int line) const { return *labels_.at(static_cast<size_t>(line)); }
    QLabel& Back(int line) const { return *backs_.at(static_cast<size_t>(line)); }
    // 0 and 1 the up and down arrow of line 1, 2 and 3 those of line 2.
    QLabel& picNetchange(int i) const { return *arrows_.at(static_cast<size_t>(i)); }
    QPushButton& Command4() const { return *command4_; }
    QLabel& Label1() const { return *phase_; }
    // Sets a line's caption (the frame's hidden caption is the key records are matched by).
    void SetLineName(int line, const QString& name);

protected:
    void Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateLine(int line, notification::IndexItem& row);
    void Layout();

    std::array<QGroupBox*, 2> frames_{};
    std::array<QLabel*, 2> labels_{};
    std::array<QLabel*, 2> backs_{};
    std::array<QLabel*, 4> arrows_{};
    std::array<float, 2> lastValue_{};
    std::array<QString, 2> lastTime_{};
    QPushButton* command4_;
    QLabel* phase_;
};
