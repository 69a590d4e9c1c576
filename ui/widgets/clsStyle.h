#pragma once
// Changes the frame of one window at run time: title bar, system menu, minimise and maximise
// buttons, sizing border, tool-window frame, context-help button and the top-most state; can
// let the user drag the window by its body and open its window menu with the right button.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class clsStyle : public QObject {
    Q_OBJECT
public:
    explicit clsStyle(QObject* parent = nullptr);

    bool AutoDrag() const { return autoDrag_; }
    void setAutoDrag(bool on) { autoDrag_ = on; }
    bool AutoSysMenu() const { return autoSysMenu_; }
    void setAutoSysMenu(bool on) { autoSysMenu_ = on; }
    QWidget* Client() const { return client_; }
    // Null leaves no client; the earlier client keeps the frame it has.
    void setClient(QWidget* client);
    // The client's window id, 0 without a client.
    int32_t hWnd() const;

    bool ControlBox() const { return has(Qt::WindowSystemMenuHint); }
    void setControlBox(bool on) { setHint(Qt::WindowSystemMenuHint, on); }
    bool MaxButton() const { return has(Qt::WindowMaximizeButtonHint); }
    void setMaxButton(bool on) { setHint(Qt::WindowMaximizeButtonHint, on); }
    bool MinButton() const { return has(Qt::WindowMinimizeButtonHint); }
    void setMinButton(bool on) { setHint(Qt::WindowMinimizeButtonHint, on); }
    bool Sizable() const;
    void setSizable(bool on);
    bool Titlebar() const;
    void setTitlebar(bool on);
    bool ToolWindow() const;
    void setToolWindow(bool on);
    bool TopMost() const { return has(Qt::WindowStaysOnTopHint); }
    void setTopMost(bool on);
    bool WhatsThisButton() const { return has(Qt::WindowContextHelpButtonHint); }
    void setWhatsThisButton(bool on) { setHint(Qt::WindowContextHelpButtonHint, on); }

    // Shows the frame as the flags now say.
    void pRedraw();
    // The window menu at a screen point.
    void ShowSysMenu(int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool has(Qt::WindowFlags bits) const;
    void setHint(Qt::WindowFlags bits, bool on);
    void applyFlags(Qt::WindowFlags flags);

    QPointer<QWidget> client_;
    bool autoDrag_ = false;
    bool autoSysMenu_ = false;
};
