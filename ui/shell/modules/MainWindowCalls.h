#pragma once
// What the windows below the main window ask of it: its menus and tool bar, its watch menu, the
// price mode and ticker, the workspace's foot, and the openers it owns. The main window's library
// sets its implementation once, from its Install() (SetMainWindow); before that, or where the
// main window is not linked (a window tested without it), a stand-in answers with nothing found
// and does nothing.
// GUI thread only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QAction;
class QListWidget;
class QMdiArea;
class QMenu;
class QPushButton;
class QWidget;

namespace modules {

// The panels of the main window's status bar other areas write.
enum class MainStatusPanel { Status, UserStatus };

class MainWindowCalls {
public:
    virtual ~MainWindowCalls() = default;

    // The main window is built (its menus exist); its widget and its workspace, null before.
    virtual bool Built() const = 0;
    virtual QWidget* Widget() const = 0;
    virtual QMdiArea* MdiArea() const = 0;
    // Its tool bar and the bar at its foot; null before.
    virtual QWidget* MenuTB() const = 0;
    virtual QWidget* Picture1() const = 0;
    // A panel of its status bar takes the text; nothing before it is built.
    virtual void SetStatusPanel(MainStatusPanel panel, const QString& text) = 0;

    // The menu item, menu or item of a menu array of that name; null when there is none.
    virtual QAction* Action(const QString& name) const = 0;
    virtual QMenu* Menu(const QString& name) const = 0;
    virtual QAction* ArrayItem(const QString& name, int index) const = 0;
    // Runs the command of a menu item or tool control as its click does; false when the name
    // has no command.
    virtual bool RunCommand(const QString& control, int index = -1) = 0;
    // A strip docked under the tool bar, across the main window.
    virtual void DockBelowToolBar(QWidget* strip) = 0;

    // The Watch menu and the watch-list names (see the main window's watch commands).
    virtual void FillWatchMenu(const QStringList& names) = 0;
    virtual void RebuildWatchMenu(const QStringList& names) = 0;
    virtual void HideWatchMenuItems(const QString& name) = 0;
    virtual QStringList WatchListNames() = 0;
    virtual QListWidget* WatchListBox() = 0;
    virtual QStringList GetMyWatchUSymbols(const QString& section, bool symbolKeys) = 0;
    virtual void CallPrepareGetsnapshot() = 0;

    // The price-mode button's caption; the ticker menu's command.
    virtual void SetPriceModeCaption() = 0;
    virtual void fnmniMarketTicker() = 0;

    // The quick order entry and the windows docked at the workspace's foot.
    virtual void PlaceQuickOrderEntry(bool fullWidth) = 0;
    virtual void KeepWorkspaceFoot(const std::function<void()>& change) = 0;
    virtual int HeightClearOfQuickEntry(const QWidget& window) = 0;

    // Openers: the pending order book of a symbol, the stock pay-in and pay-out page.
    virtual void mt_MW_EqOrderBook(const QString& stockCode, const QString& exchange) = 0;
    virtual void fnStockPayInPayOutPage() = 0;
    // The board status window of the Markets menu.
    virtual void fnmnuBoardStatus() = 0;

    // What the log-on completion asks: the current workspace's button marked, the workspace
    // buttons and the menus enabled, and the default market watch opened when no workspace
    // was saved.
    virtual void MarkWorkSpaceButton(int workspace) = 0;
    virtual void EnableWorkSpaceButtons() = 0;
    virtual void EnableMenusAfterLogon() = 0;
    virtual void OpenDefaultMW() = 0;

    // What the message centre reaches of it: the link light's button and the "Reconnect" item,
    // the "Message Center" and "Local Trade Book" items the message window's close box and
    // Ctrl+E run, and its handle on the bus (0 before it is made); null before it is built.
    virtual QPushButton* ReconnectButton() const = 0;
    virtual QAction* ReconnectItem() const = 0;
    virtual QAction* MessageCenterItem() const = 0;
    virtual QAction* LocalTradeBookItem() const = 0;
    virtual int32_t Handle() const = 0;
    // Button `index` of its tool bar (its control-array index, else its place from 1), the
    // market phase's lamp; null when there is none.
    virtual QAction* ToolButton(int index) const = 0;
};

// Without the main window: nothing found, nothing done, one log line for a command. Tests
// derive from it to answer the few calls a window under test makes.
class MainWindowStandIn : public MainWindowCalls {
public:
    bool Built() const override { return false; }
    QWidget* Widget() const override { return nullptr; }
    QMdiArea* MdiArea() const override { return nullptr; }
    QWidget* MenuTB() const override { return nullptr; }
    QWidget* Picture1() const override { return nullptr; }
    void SetStatusPanel(MainStatusPanel, const QString&) override {}
    QAction* Action(const QString&) const override { return nullptr; }
    QMenu* Menu(const QString&) const override { return nullptr; }
    QAction* ArrayItem(const QString&, int) const override { return nullptr; }
    bool RunCommand(const QString& control, int index) override;
    void DockBelowToolBar(QWidget*) override {}
    void FillWatchMenu(const QStringList&) override {}
    void RebuildWatchMenu(const QStringList&) override {}
    void HideWatchMenuItems(const QString&) override {}
    QStringList WatchListNames() override { return {}; }
    QListWidget* WatchListBox() override { return nullptr; }
    QStringList GetMyWatchUSymbols(const QString&, bool) override { return {}; }
    void CallPrepareGetsnapshot() override {}
    void SetPriceModeCaption() override {}
    void fnmniMarketTicker() override {}
    void PlaceQuickOrderEntry(bool) override {}
    void KeepWorkspaceFoot(const std::function<void()>& change) override;
    int HeightClearOfQuickEntry(const QWidget& window) override;
    void mt_MW_EqOrderBook(const QString&, const QString&) override {}
    void fnStockPayInPayOutPage() override {}
    void fnmnuBoardStatus() override;
    void MarkWorkSpaceButton(int) override {}
    void EnableWorkSpaceButtons() override {}
    void EnableMenusAfterLogon() override {}
    void OpenDefaultMW() override {}
    QPushButton* ReconnectButton() const override { return nullptr; }
    QAction* ReconnectItem() const override { return nullptr; }
    QAction* MessageCenterItem() const override { return nullptr; }
    QAction* LocalTradeBookItem() const override { return nullptr; }
    int32_t Handle() const override { return 0; }
    QAction* ToolButton(int) const override { return nullptr; }
};

// The main window's calls, or the stand-in.
MainWindowCalls& MainWindow();
// The same only while the main window is built; null otherwise.
MainWindowCalls* BuiltMainWindow();
// The main window's implementation (null: the stand-in again). It outlives every caller.
void SetMainWindow(MainWindowCalls* calls);
// The main window's widget once it is loaded (hidden counts); null before and after.
QWidget* LoadedMainWidget();

}  // namespace modules
