#include "shell/modules/MainWindowCalls.h"

#include <QWidget>

#include "core/forms/LateBinding.h"
#include "shell/modules/MainRoutines.h"

namespace modules {
namespace {

// Without the main window: nothing found, nothing done, one log line for a command.
class StandIn final : public MainWindowCalls {
public:
    bool Built() const override { return false; }
    QWidget* Widget() const override { return nullptr; }
    QMdiArea* MdiArea() const override { return nullptr; }
    QWidget* MenuTB() const override { return nullptr; }
    QWidget* Picture1() const override { return nullptr; }
    QAction* Action(const QString&) const override { return nullptr; }
    QMenu* Menu(const QString&) const override { return nullptr; }
    QAction* ArrayItem(const QString&, int) const override { return nullptr; }
    bool RunCommand(const QString& control, int) override {
        mdlMainGenericCode::Log(control + QStringLiteral(" has no main window; nothing done"));
        return false;
    }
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
    void KeepWorkspaceFoot(const std::function<void()>& change) override { change(); }
    int HeightClearOfQuickEntry(const QWidget& window) override { return window.height(); }
    void mt_MW_EqOrderBook(const QString&, const QString&) override {}
    void fnStockPayInPayOutPage() override {}
    void fnmnuBoardStatus() override {
        forms::NotAvailable(QStringLiteral("mdlMainGenericCode.fnmnuBoardStatus"),
                            forms::Caller::current());
    }
    void MarkWorkSpaceButton(int) override {}
    void EnableWorkSpaceButtons() override {}
    void EnableMenusAfterLogon() override {}
    void OpenDefaultMW() override {}
};

MainWindowCalls*& Registered() {
    static MainWindowCalls* calls = nullptr;
    return calls;
}

}  // namespace

MainWindowCalls& MainWindow() {
    static StandIn standIn;
    MainWindowCalls* calls = Registered();
    return calls != nullptr ? *calls : standIn;
}

MainWindowCalls* BuiltMainWindow() {
    MainWindowCalls& calls = MainWindow();
    return calls.Built() ? &calls : nullptr;
}

void SetMainWindow(MainWindowCalls* calls) {
    Registered() = calls;
}

}  // namespace modules
