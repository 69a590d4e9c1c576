#pragma once
// Stand-ins for the windows the shared modules reach by name (tickets, books, the message
// window, statement windows), the settings source, and helpers to build them.

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "core/notification/BookRows.h"
#include "core/refdata/SettingSource.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MessageCalls.h"
#include "shell/modules/OrderEntry.h"
#include "widgets/grid/DataGrid.h"

namespace fakes {

// The settings: the enabled markets and the log lines written.
class Settings : public refdata::SettingSource {
public:
    Settings();
    ~Settings() override;
    bool Enabled(refdata::Market market) override { return enabled.count(market) > 0; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t type, int32_t subtype, const QString& text) override;

    std::set<refdata::Market> enabled;
    QStringList lines;

private:
    refdata::SettingSource* previous_;
};

// A window with controls made by name.
class Window : public forms::VbForm {
    Q_OBJECT
public:
    explicit Window(const QString& name) : forms::VbForm(name) {}
    QLineEdit* edit(const QString& name, const QString& text = {});
    forms::VbComboBox* combo(const QString& name, const QStringList& items = {},
                             bool dropDownList = false);
    QLabel* label(const QString& name, const QString& text = {});
    forms::VbCheckBox* check(const QString& name);
    QWidget* plain(const QString& name);
    grid::DataGrid* grid(const QString& name, const QStringList& fields = {"Key", "Value"});
    QPlainTextEdit* pane(const QString& name, int index, const QString& text);
};

// An order ticket that records the members called.
class Ticket : public Window, public mdlMain::OrderTicket {
    Q_OBJECT
public:
    explicit Ticket(const QString& name);
    forms::FormBase& form() override { return *this; }
    QWidget* Box(mdlMain::TicketBox box) override {
        return findChild<QWidget*>(mdlMain::TicketBoxName(box));
    }
    QLineEdit* InvestorBox() override;
    void SetasBuy() override { calls << "SetasBuy"; }
    void SetasSell() override { calls << "SetasSell"; }
    void SetDefaultsToForm() override;
    int32_t GetLot() override;
    void UpdateFilltype(const QString& board) override { calls << "UpdateFilltype(" + board + ")"; }
    void UpdateSTPLMTFilltype(const QString& board) override {
        calls << "UpdateSTPLMTFilltype(" + board + ")";
    }
    void ClearFields() override { calls << "ClearFields"; }
    void EnableOrdModifyControls(const QString& exchange) override {
        calls << "EnableOrdModifyControls(" + exchange + ")";
    }

    QString text(const QString& control) const;
    bool enabled(const QString& control) const;
    bool shown(const QString& control) const;

    QStringList calls;
    int32_t lot = 50;
    // What the window's SetDefaultsToForm puts in the boxes.
    std::map<QString, QString> defaults;

private:
    QLineEdit* investor_ = nullptr;
};

// A book window: CallResponse(False) puts the current record into its grids, by key.
class Book : public Window {
    Q_OBJECT
    Q_PROPERTY(int TotSqty MEMBER mTotSqty)
    Q_PROPERTY(int TotBqty MEMBER mTotBqty)
    Q_PROPERTY(int TBQty MEMBER mTBQty)
    Q_PROPERTY(int TSQty MEMBER mTSQty)
    Q_PROPERTY(int TFBQty MEMBER mTFBQty)
    Q_PROPERTY(int TFSQty MEMBER mTFSQty)
    Q_PROPERTY(int TNBQty MEMBER mTNBQty)
    Q_PROPERTY(int TNSQty MEMBER mTNSQty)
    Q_PROPERTY(int TotFBqty MEMBER mTotFBqty)
    Q_PROPERTY(int TotFSqty MEMBER mTotFSqty)
    Q_PROPERTY(int TotNBqty MEMBER mTotNBqty)
    Q_PROPERTY(int TotNSqty MEMBER mTotNSqty)
    Q_PROPERTY(int TotCBqty MEMBER mTotCBqty)
    Q_PROPERTY(int TotCSqty MEMBER mTotCSqty)
    Q_PROPERTY(int TCBQTY MEMBER mTCBQTY)
    Q_PROPERTY(int TCSQTY MEMBER mTCSQTY)
    Q_PROPERTY(int TMCBQTY MEMBER mTMCBQTY)
    Q_PROPERTY(int TMCSQTY MEMBER mTMCSQTY)
    Q_PROPERTY(int TotMCBqty MEMBER mTotMCBqty)
    Q_PROPERTY(int TotMCSqty MEMBER mTotMCSqty)
public:
    enum class Kind { Orders, Trades };
    Book(const QString& name, Kind kind, int grids);

    // The road's rows, connected as the real books connect.
    void CallResponse(const mdlMain::CurrentOrderRecord& row, bool refresh);
    void CallResponse(const mdlMain::CurrentTradeRecord& row, bool refresh);

    // The 20 counters of a trade book.
    std::vector<int> counters() const;
    void setCounters(int value);

    int calls = 0;
    bool refreshAsked = false;
    // A call that fails (the first one is 1); 0 never.
    int failAt = 0;

private:
    void Take(const QString& key, const QString& reference, const QString& price, int side,
              bool refresh);
    Kind kind_;
    int mTotSqty = 0;
    int mTotBqty = 0;
    int mTBQty = 0;
    int mTSQty = 0;
    int mTFBQty = 0;
    int mTFSQty = 0;
    int mTNBQty = 0;
    int mTNSQty = 0;
    int mTotFBqty = 0;
    int mTotFSqty = 0;
    int mTotNBqty = 0;
    int mTotNSqty = 0;
    int mTotCBqty = 0;
    int mTotCSqty = 0;
    int mTCBQTY = 0;
    int mTCSQTY = 0;
    int mTMCBQTY = 0;
    int mTMCSQTY = 0;
    int mTotMCBqty = 0;
    int mTotMCSqty = 0;
};

// A statement or transfer window with its own reset.
class Statement : public Window {
    Q_OBJECT
public:
    using Window::Window;
    Q_INVOKABLE void BeforeUnLoad() { ++beforeUnload; }
    int beforeUnload = 0;
};

// The message centre: panes, the news grid, whether enlarged, and the font size it is given;
// the message window's calls reach it while it lives.
class MessageWindow : public Window, public forms::FontSized, public modules::MessageCalls {
    Q_OBJECT
public:
    MessageWindow();
    void ApplySize(int size) override { fontSize = size; }
    void ApplyMessageFontSize(int size) override { fontSize = size; }
    void SetIndexConfigEnabled(bool) override {}
    void ClearForNextUser() override;
    bool altt = false;
    int enlarged = 0;
    int fontSize = 0;

private:
    std::vector<QPlainTextEdit*> panes_;
    grid::DataGrid* news_;
    modules::ScopedAreaCalls<modules::MessageCalls> installed_{*this};
};

// The main window's calls answered from a plain window: its widget, its tool bar and the menus
// and items it holds; the rest as without a main window. Installed while it lives.
class MainWindow final : public modules::MainWindowStandIn {
public:
    MainWindow(QWidget& window, QWidget& toolBar);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    bool Built() const override { return true; }
    QWidget* Widget() const override { return &window_; }
    QWidget* MenuTB() const override { return &toolBar_; }
    QAction* Action(const QString& name) const override;
    QMenu* Menu(const QString& name) const override;

private:
    QWidget& window_;
    QWidget& toolBar_;
    modules::MainWindowCalls* previous_;
};

}  // namespace fakes
