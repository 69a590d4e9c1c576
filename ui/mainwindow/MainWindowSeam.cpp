// The main window's answers to the windows below it, registered when this library loads.

#include <QPushButton>
#include <QToolBar>
#include <QWidget>

#include "core/forms/FormRegistry.h"
#include "mainwindow/QuickEntryFoot.h"
#include "mainwindow/WatchCommands.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/frmSensex.h"
#include "shell/modules/IndexStripCalls.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MenuNames.h"
#include "widgets/StatusPanels.h"
#include "widgets/button/isButton.h"

namespace {

// The main window when it is built; never created here.
frmMainRix* Main() {
    // Callers get the window afresh at each call and keep no pointer, so one that closes or is
    // built later is seen correctly. Null is an ordinary answer here and has to be tested before
    // use.
    return frmMainRix::Existing();
}

// The index strip of the market windows, answered here because this library reaches them.
class IndexStripOfMain final : public modules::IndexStripCalls {
public:
    // With no strip loaded the word is dropped, not kept: a strip that loads later does not
    // receive it from here.
    void SetPhaseCaption(const QString& word) override {
        if (frmSensex* strip = Strip()) {
            strip->Label1().setText(word);
        }
    }
    QWidget* DropDownButton() override {
        frmSensex* strip = Strip();
        return strip != nullptr ? &strip->Command4() : nullptr;
    }

private:
    // Looked up per call for the same reason as Main(): the strip may load or go between two
    // calls.
    static frmSensex* Strip() { return modules::LoadedWindowOrNull<frmSensex>(); }
};

// Holds no state of its own. Methods that need the window ask Main() and, when it is missing,
// answer null or do nothing; the others pass straight to mdlMainGenericCode without testing for
// the window here. A new method that touches the window needs the same null test, since lower
// windows may call before it is built.
class MainWindowSeam final : public modules::MainWindowCalls {
public:
    bool Built() const override { return Main() != nullptr; }
    QWidget* Widget() const override { return Main(); }
    QWidget* MenuTB() const override {
        frmMainRix* main = Main();
        return main != nullptr ? main->MenuTB() : nullptr;
    }
    QWidget* Picture1() const override {
        frmMainRix* main = Main();
        return main != nullptr ? main->Picture1() : nullptr;
    }
    void SetStatusPanel(modules::MainStatusPanel panel, const QString& text) override {
        if (frmMainRix* main = Main()) {
            // Two panels are told apart by one test: UserStatus goes to its own panel and any
            // other value lands in "Status". A value added to MainStatusPanel would therefore
            // write over the status text until it gets its own case.
            main->stBarRix().setText(panel == modules::MainStatusPanel::UserStatus
                                         ? QStringLiteral("UserStatus")
                                         : QStringLiteral("Status"),
                                     text);
        }
    }
    QMdiArea* MdiArea() const override {
        frmMainRix* main = Main();
        return main != nullptr ? main->mdiArea() : nullptr;
    }
    QAction* Action(const QString& name) const override {
        frmMainRix* main = Main();
        return main != nullptr ? main->Action(name) : nullptr;
    }
    QMenu* Menu(const QString& name) const override {
        frmMainRix* main = Main();
        return main != nullptr ? main->Menu(name) : nullptr;
    }
    QAction* ArrayItem(const QString& name, int index) const override {
        frmMainRix* main = Main();
        return main != nullptr ? main->ArrayItem(name, index) : nullptr;
    }
    bool RunCommand(const QString& control, int index) override {
        return mdlMainGenericCode::RunCommand(control, index);
    }
    void DockBelowToolBar(QWidget* strip) override {
        if (frmMainRix* main = Main()) {
            main->DockBelowToolBar(strip);
        }
    }
    void FillWatchMenu(const QStringList& names) override {
        mdlMainGenericCode::FillWatchMenu(names);
    }
    void RebuildWatchMenu(const QStringList& names) override {
        mdlMainGenericCode::RebuildWatchMenu(names);
    }
    void HideWatchMenuItems(const QString& name) override {
        mdlMainGenericCode::HideWatchMenuItems(name);
    }
    QStringList WatchListNames() override { return mdlMainGenericCode::WatchListNames(); }
    QListWidget* WatchListBox() override { return mdlMainGenericCode::WatchListBox(); }
    QStringList GetMyWatchUSymbols(const QString& section, bool symbolKeys) override {
        return mdlMainGenericCode::GetMyWatchUSymbols(section, symbolKeys);
    }
    void CallPrepareGetsnapshot() override { mdlMainGenericCode::CallPrepareGetsnapshot(); }
    void SetPriceModeCaption() override { mdlMainGenericCode::SetPriceModeCaption(); }
    void fnmniMarketTicker() override { mdlMainGenericCode::fnmniMarketTicker(); }
    void PlaceQuickOrderEntry(bool fullWidth) override {
        mdlMainGenericCode::PlaceQuickOrderEntry(fullWidth);
    }
    void KeepWorkspaceFoot(const std::function<void()>& change) override {
        mdlMainGenericCode::KeepWorkspaceFoot(change);
    }
    int HeightClearOfQuickEntry(const QWidget& window) override {
        return mdlMainGenericCode::HeightClearOfQuickEntry(window);
    }
    void mt_MW_EqOrderBook(const QString& stockCode, const QString& exchange) override {
        if (frmMainRix* main = Main()) {
            main->mt_MW_EqOrderBook(stockCode, exchange);
        }
    }
    void fnStockPayInPayOutPage() override { mdlMainGenericCode::fnStockPayInPayOutPage(); }
    void fnmnuBoardStatus() override { mdlMainGenericCode::fnmnuBoardStatus(); }
    void MarkWorkSpaceButton(int workspace) override {
        frmMainRix* main = Main();
        // The number is checked before cmdWS is asked for a button, so workspace 0 or 6 changes
        // nothing, while 1 to 5 reach the matching button.
        if (main != nullptr && workspace >= 1 && workspace <= 5) {
            main->fnHighlightWSButton(main->cmdWS(workspace));
        }
    }
    void EnableWorkSpaceButtons() override {
        if (frmMainRix* main = Main()) {
            // Workspaces count from 1, the same range that MarkWorkSpaceButton accepts; a sixth
            // button would need both bounds changed.
            for (int n = 1; n <= 5; ++n) {
                main->cmdWS(n)->setEnabled(true);
            }
        }
    }
    void EnableMenusAfterLogon() override { mdlMainGenericCode::EnableMenusAfterLogon(); }
    void OpenDefaultMW() override { mdlMainGenericCode::OpenDefaultMW(); }
    QPushButton* ReconnectButton() const override {
        frmMainRix* main = Main();
        return main != nullptr ? main->cmdReconnect() : nullptr;
    }
    QAction* ReconnectItem() const override { return Item(menus::mniReconnect); }
    QAction* MessageCenterItem() const override { return Item(menus::miMsgCenter); }
    QAction* LocalTradeBookItem() const override { return Item(menus::mniEQTradeBook); }
    // The window made but not yet shown has its handle too (the log-off is sent with it).
    int32_t Handle() const override {
        // Exists is asked before Get, so Get is only used on a form that is already there. With no
        // form the handle is 0. Main() is not used here because it answers for the built window,
        // which is a narrower condition.
        return forms::FormRegistry::Exists<frmMainRix>()
                   ? forms::FormRegistry::Get<frmMainRix>().hWnd()
                   : 0;
    }

    QAction* ToolButton(int index) const override {
        // qobject_cast gives null for a null pointer as well as for a widget of another class, so
        // this one test covers both a missing main window and a menu bar widget that is not a
        // QToolBar.
        auto* bar = qobject_cast<QToolBar*>(MenuTB());
        if (bar == nullptr) {
            return nullptr;
        }
        const QList<QAction*> buttons = bar->actions();
        for (QAction* action : buttons) {
            // The "Index" property decides first, wherever the button stands in the bar. An action
            // without the property reads as 0, so it cannot match an index of 1 or more.
            if (action->property("Index").toInt() == index) {
                return action;
            }
        }
        // With no property match the index is taken as a position counted from 1: index 3 gives
        // buttons.at(2). The bounds test keeps 0, negative and too large numbers away from at(),
        // which requires a valid position.
        return index >= 1 && index <= buttons.size() ? buttons.at(index - 1) : nullptr;
    }

private:
    // Shared by the named menu items above; null when the window is missing, so their callers must
    // test the result.
    static QAction* Item(const QString& name) {
        frmMainRix* main = Main();
        return main != nullptr ? main->Action(name) : nullptr;
    }
};

}  // namespace

namespace pelkui_mainwindow {

void RegisterMainWindowSeam() {
    // Static because SetMainWindow is given its address: a plain local would leave a dangling
    // pointer once this function returns. A second call hands over the same object again.
    static MainWindowSeam seam;
    modules::SetMainWindow(&seam);
    modules::InstallAreaCalls<modules::IndexStripCalls, IndexStripOfMain>();
}

}  // namespace pelkui_mainwindow
