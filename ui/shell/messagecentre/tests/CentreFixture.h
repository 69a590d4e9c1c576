#pragma once
// The message centre under test: a temporary installation with its folders, the recorded log,
// scripted boxes, and stand-ins for the main window and the windows the reactions drive.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include <cstddef>
#include <memory>
#include <vector>

#include "ModuleFakes.h"
#include "core/forms/WindowCalls.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/FundCalls.h"
#include "shell/modules/IndexStripCalls.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/PositionCalls.h"
#include "shell/notification/Items.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

class frmMessageWindow;

namespace centretest {

// The main window's controls the message centre writes: the reconnect button, the status bar
// panels "UserStatus" and "Status", the "Reconnect" menu entry and the tool bar buttons (and
// the system-time entry the log-off reset writes). While it exists it answers the main
// window's typed calls.
class MainWindow : public fakes::Window {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;
    QPushButton* reconnect;
    QLabel* userStatus;
    QLabel* status;
    QAction* mniReconnect;
    QAction* messageCenter;
    QAction* localTradeBook;
    QToolBar* toolBar;

private:
    class Calls final : public modules::MainWindowStandIn {
    public:
        explicit Calls(MainWindow& main) : main_(main) {}
        bool Built() const override { return true; }
        QWidget* Widget() const override { return &main_; }
        QWidget* MenuTB() const override { return main_.toolBar; }
        QPushButton* ReconnectButton() const override { return main_.reconnect; }
        QAction* ReconnectItem() const override { return main_.mniReconnect; }
        QAction* MessageCenterItem() const override { return main_.messageCenter; }
        QAction* LocalTradeBookItem() const override { return main_.localTradeBook; }
        QAction* ToolButton(int index) const override {
            const QList<QAction*> buttons = main_.toolBar->actions();
            return index >= 1 && index <= buttons.size() ? buttons.at(index - 1) : nullptr;
        }
        void SetStatusPanel(modules::MainStatusPanel panel, const QString& text) override {
            (panel == modules::MainStatusPanel::UserStatus ? main_.userStatus : main_.status)
                ->setText(text);
        }

    private:
        MainWindow& main_;
    };
    Calls calls_{*this};
};

// The index strip's drop-down button and phase caption, answering the strip's typed calls for
// the test's life.
class IndexStrip final : public modules::IndexStripCalls {
public:
    IndexStrip() : installed_(*this) { button.show(); }
    void SetPhaseCaption(const QString& word) override { phase.setText(word); }
    QWidget* DropDownButton() override { return &button; }
    QPushButton button{QStringLiteral("6")};
    QLabel phase;

private:
    modules::ScopedAreaCalls<modules::IndexStripCalls> installed_;
};

// A window that counts the public procedures called on it.
class Recorder : public fakes::Window,
                 public forms::BulkOrders,
                 public forms::BulkConversion,
                 public forms::EntryReset {
    Q_OBJECT
public:
    using fakes::Window::Window;
    void SendBulkOrder() override { calls << "SendBulkOrder"; }
    void ProcessDownload() override { calls << "ProcessDownload"; }
    void BulkOrderLine(const QString& text) override { lines << text; }
    void BulkConvert() override { calls << "BulkConvert"; }
    void ClearData() override { calls << "ClearData"; }
    QStringList calls;
    QStringList lines;
};

// The position windows a test made (stand-ins under the windows' names), handed over as the
// positions' own calls hand over theirs.
class Positions final : public modules::NotLoaded<modules::PositionCalls> {
public:
    modules::PositionControls LoadedPositions(modules::PositionBook book) override;
};

// The tickets' order buttons and the shown fund order window, answered from the stand-ins a test
// made as the tickets' and the funds' own calls answer from their windows.
class Tickets final : public modules::NotLoaded<modules::EntryCalls> {
public:
    void EnableEntryOrder() override;
    void ReleaseQuickOrder() override;
    forms::FormBase* LoadedBulkOrder() override;
    grid::DataGrid* BulkOrderGrid() override;
    std::vector<mdlMain::OrderTicket*> LoadedTickets() override;
};

class Funds final : public modules::NotLoaded<modules::FundCalls> {
public:
    void ClearShownFundOrder() override;
};

class CentreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A loaded message window.
    frmMessageWindow& window();
    // A folder of the installation in the stored form, ending with "/".
    QString folder(const char* name) const;
    // A loaded stand-in, destroyed after the test.
    template <typename W, typename... Args>
    W& make(Args&&... args) {
        auto owned = std::make_unique<W>(std::forward<Args>(args)...);
        W& w = *owned;
        w.ensureLoaded();
        windows_.push_back(std::move(owned));
        return w;
    }
    // Log lines without their type prefix.
    QStringList logged() const;
    static QString fileText(const QString& path);

    std::unique_ptr<pelk::testing::TempRoot> root_;
    std::unique_ptr<fakes::Settings> settings_;
    std::unique_ptr<uitest::ScriptedPrompt> prompt_;
    std::vector<std::unique_ptr<forms::FormBase>> windows_;
    Positions positions_;
    modules::ScopedAreaCalls<modules::PositionCalls> positionCalls_{positions_};
    Tickets tickets_;
    modules::ScopedAreaCalls<modules::EntryCalls> ticketCalls_{tickets_};
    Funds funds_;
    modules::ScopedAreaCalls<modules::FundCalls> fundCalls_{funds_};
};

// An item of the road as the callbacks build it: the integers and the texts from `first` on.
template <typename Item, typename Rec>
Item MakeItem(const Rec& raw, size_t first, std::vector<QString> texts) {
    Item item;
    item.raw = raw;
    item.firstText = first;
    item.texts = std::move(texts);
    return item;
}

// Where screenshots go.
QString ShotPath(const QString& name);

}  // namespace centretest
