#pragma once
// The market phase panel: under the main window's tool bar at its right edge, one lamp per
// tradeable segment (green open, red closed) and, for the second Rix market, a lamp and a phase
// text per trading board. It only displays: the phase routines set its lamps and texts.

#include <QLabel>
#include <QWidget>

#include <array>

#include "core/forms/LateBinding.h"
#include "core/forms/VbForm.h"

class frmMktPhase : public forms::VbForm {
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 330;  // twips
    static constexpr int kPanels = 15;

    frmMktPhase();

    // The window's own handle; the main window makes it its child.
    int32_t GetHandle(int32_t mainHwnd);
    // Makes the panel a child of the main window's client area.
    void DockInto(QWidget* parent);
    // After log-on: the panels of the enabled segments, their captions, the height; shown
    // (not in edition 4) until it folds in.
    void ArrangePanels();
    // The board status toggle of the main window and the index panel. Dropped down by it, the
    // panel folds in again, as a drop-down list does, at a click outside it, a menu or Escape.
    void BoardStatusToggle();

    // A lamp takes the green or the red reference picture.
    void SetLamp(QLabel* lamp, bool green);
    // "green", "red" or empty.
    static QString LampOf(const QLabel* lamp);

    QLabel* Lamp(const char* name, const forms::Caller& caller = forms::Caller::current()) const;
    QLabel* Label(const char* name, const forms::Caller& caller = forms::Caller::current()) const;
    QWidget* Picture1(int index) const { return panels_.at(static_cast<size_t>(index)); }
    QLabel* ImgGreen() const { return green_; }
    QLabel* ImgRed() const { return red_; }

protected:
    void Load() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FoldsIn(QObject* watched, QEvent* event) const;

private:
    void layoutPanels();
    void foldIn();
    // The "Always on Top" entry ticked: the panel stays shown however the keyboard moves.
    static bool alwaysOnTop();
    void watchForFoldIn(bool on);

    std::array<QWidget*, kPanels> panels_{};
    QLabel* green_;
    QLabel* red_;
    bool watching_ = false;
};
