#pragma once
// The main window: the MDI frame every child window opens in, with the menu tree, the tool bar
// and the status area (connection and price-mode indicators, the five workspace buttons, the
// status bar and the ticker strip). Every menu item, tool button and status button runs its
// command by its control name; other windows run the same commands through Click. Closing it
// ends the program.

#include <QMdiArea>
#include <QTimer>

#include <map>
#include <memory>

#include "core/forms/VbForm.h"

class QAction;
class QHBoxLayout;
class QVBoxLayout;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace controls {
class ITapeStrip;
}
namespace widgets {
class CBalloonToolTip;
class StatusPanels;
class isButton;
}  // namespace widgets

class frmMainRix : public forms::VbMdiForm {
    Q_OBJECT
public:
    frmMainRix();
    ~frmMainRix() override;

    // The main window while it is built and not unloaded; null otherwise. Never creates it.
    static frmMainRix* Existing();

    QMdiArea* mdiArea() const { return mdiArea_; }
    // The program opens filling the screen; the design size is only the smallest screen's.
    void OpenFillingScreen();
    // A strip that goes with the tool bar (the index strip) takes a row of its own between the
    // tool bar and the workspace, so that nothing docked at the workspace's top covers it.
    void DockBelowToolBar(QWidget* strip);

    // The command of a menu item or control by its name (menus::mniOrderBook for
    // mniOrderBook_Click); an unknown name does nothing.
    Q_INVOKABLE void Click(const QString& control);
    // The menu item or action of that name (the first of a control array), else null.
    QAction* Action(const QString& name) const;
    // Item `index` of a control array (mniWatch, zzz).
    QAction* ArrayItem(const QString& name, int index) const;
    QMenu* Menu(const QString& name) const;

    // Public procedures of the main window.
    Q_INVOKABLE void CallResponse();
    Q_INVOKABLE void MainFormUnLoad();
    Q_INVOKABLE void MktWatch_PrepareGetsnapshot();
    Q_INVOKABLE void mt_Logon();
    Q_INVOKABLE void mt_ChnagePassword(int status = 0);
    Q_INVOKABLE void mt_EqBuyOrderEntry();
    Q_INVOKABLE void mt_EqSellOrderEntry();
    Q_INVOKABLE void mt_EqOrderEntrySettings();
    Q_INVOKABLE void mt_EqOrderBook();
    Q_INVOKABLE void mt_MW_EqOrderBook(const QString& stockCode, const QString& exchange);
    Q_INVOKABLE void fnManageWorkSpace(int newWorkSpace, int oldWorkSpace);
    Q_INVOKABLE bool fnCheckModifyInProgress();
    Q_INVOKABLE bool fnIsWorkSpaceLoaded(int workSpace);
    void fnHighlightWSButton(widgets::isButton* clicked);
    // The click of workspace button n (1 to 5).
    void cmdWS_Click(int n);
    // Workspace menu item n (1 to 5).
    void mnuWorkSpace_Click(int n);

    widgets::StatusPanels& stBarRix() const { return *panels_; }
    QStatusBar* statusBarWidget() const { return statusBar_; }
    QToolBar* MenuTB() const { return toolBar_; }
    QWidget* Picture1() const { return picture1_; }
    QPushButton* cmdMode() const { return cmdMode_; }
    QPushButton* cmdReconnect() const { return cmdReconnect_; }
    QPushButton* cmdPlay() const { return cmdPlay_; }
    controls::ITapeStrip* tckStatusbar() const { return ticker_; }
    widgets::isButton* cmdWS(int n) const;
    widgets::CBalloonToolTip& Balloon() const { return *balloon_; }
    QTimer& tmrToolTip() { return tmrToolTip_; }
    QTimer& tmrLockTimer() { return tmrLockTimer_; }
    QTimer& Timer1() { return timer1_; }
    // The save dialog of the trade backup.
    struct SaveDialog {
        QString DialogTitle;
        QString Filter;
        QString FileName;
    };
    SaveDialog& cdlBackup() { return cdlBackup_; }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusArea();
    void placeStatusBar();
    void keepWithinScreen();
    void runAction(QAction* action);

    QMdiArea* mdiArea_ = nullptr;
    QVBoxLayout* centralRows_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    // The tool bar's buttons by their place on it.
    std::map<int, QAction*> toolButtons_;
    QWidget* picture1_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QHBoxLayout* buttonRow_ = nullptr;
    QHBoxLayout* barRow_ = nullptr;
    std::unique_ptr<widgets::StatusPanels> panels_;
    QPushButton* cmdMode_ = nullptr;
    QPushButton* cmdReconnect_ = nullptr;
    QPushButton* cmdPlay_ = nullptr;
    controls::ITapeStrip* ticker_ = nullptr;
    QWidget* tickerHost_ = nullptr;
    widgets::isButton* workspaceButtons_[5] = {};
    std::unique_ptr<widgets::CBalloonToolTip> balloon_;
    QTimer tmrToolTip_;
    QTimer tmrLockTimer_;
    QTimer timer1_;
    SaveDialog cdlBackup_;
};
