#include "CentreFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "shell/messagecentre/MarketPhase.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "widgets/StatusPanels.h"
#include "widgets/grid/DataGrid.h"

namespace centretest {

// Every pointer that the typed calls hand out is set before the window is announced as the main
// window in the last step. Announced earlier, it could answer with pointers not yet set.
MainWindow::MainWindow() : fakes::Window(QStringLiteral("frmMainRix")) {
    reconnect = new QPushButton(QStringLiteral("Reconnect"), this);
    reconnect->setObjectName(QStringLiteral("cmdReconnect"));
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("stBarRix"));
    widgets::StatusPanels panels(bar);
    userStatus = panels.addPanel(QStringLiteral("UserStatus"), 80);
    status = panels.addPanel(QStringLiteral("Status"), 80);
    mniReconnect = new QAction(QStringLiteral("Reconnect"), this);
    mniReconnect->setObjectName(QStringLiteral("mniReconnect"));
    mniReconnect->setEnabled(false);
    addAction(mniReconnect);
    // Other items of the same captions first: the window asks for its items, not a caption.
    addAction(new QAction(QStringLiteral("Message Center"), this));
    addAction(new QAction(QStringLiteral("Local Trade Book"), this));
    messageCenter = new QAction(QStringLiteral("Message &Center"), this);
    addAction(messageCenter);
    localTradeBook = new QAction(QStringLiteral("Local Trade &Book"), this);
    addAction(localTradeBook);
    auto* serverTime = new QAction(QStringLiteral("Show System Time"), this);
    serverTime->setObjectName(QStringLiteral("mniServerTime"));
    addAction(serverTime);
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("MenuTB"));
    // Captions equal the one-based index that ToolButton takes: index 1 gives the action "1",
    // index 51 the action "51", while 0 and 52 give null.
    for (int i = 1; i <= 51; ++i) {
        toolBar->addAction(QString::number(i));
    }
    modules::SetMainWindow(&calls_);
}

MainWindow::~MainWindow() {
    // The registered pointer refers to a member of this window, so it is withdrawn before that
    // member is destroyed.
    modules::SetMainWindow(nullptr);
}

modules::PositionControls Positions::LoadedPositions(modules::PositionBook book) {
    const bool equity = book == modules::PositionBook::Equity;
    const QString caption = book == modules::PositionBook::EquityDerivatives
                                ? QStringLiteral("Investor Equity Derivative Trade Position")
                                : QStringLiteral("Investor Currency Derivative Trade Position");
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        const bool match = equity ? form->name() == QLatin1String("frmEqOrderPosition")
                                  : form->name() == QLatin1String("frmFNOTradePosition") &&
                                        form->Caption() == caption;
        if (match) {
            const QWidget* w = form->widget();
            return {form, w->findChild<QWidget*>(QStringLiteral("cmdSquareoff")),
                    w->findChild<QWidget*>(QStringLiteral("cmdBulkConvert")),
                    w->findChild<grid::DataGrid*>(equity ? QStringLiteral("grdEqPos")
                                                         : QStringLiteral("grdFnoPos"))};
        }
    }
    return {};
}

namespace {

// A missing form or button is passed over quietly, so tests that don't care about tickets need not
// make any. The form need not be loaded.
void EnableOrderButton(const char* ticket) {
    if (forms::FormBase* form = forms::FormRegistry::FindByName(QLatin1String(ticket))) {
        if (auto* button = form->widget()->findChild<QWidget*>(QStringLiteral("cmd_Order"))) {
            button->setEnabled(true);
        }
    }
}

}  // namespace

void Tickets::EnableEntryOrder() {
    EnableOrderButton("frmEQOrderEntry");
}

void Tickets::ReleaseQuickOrder() {
    EnableOrderButton("frmQOrderEntry");
}

// A form that is registered but not loaded counts as absent, which also makes BulkOrderGrid return
// null.
forms::FormBase* Tickets::LoadedBulkOrder() {
    forms::FormBase* bulk = forms::FormRegistry::FindByName(QStringLiteral("frmBulkOrder"));
    return bulk != nullptr && bulk->isLoaded() ? bulk : nullptr;
}

grid::DataGrid* Tickets::BulkOrderGrid() {
    forms::FormBase* bulk = LoadedBulkOrder();
    return bulk != nullptr
               ? bulk->widget()->findChild<grid::DataGrid*>(QStringLiteral("grdBulkOrder"))
               : nullptr;
}

std::vector<mdlMain::OrderTicket*> Tickets::LoadedTickets() {
    std::vector<mdlMain::OrderTicket*> tickets;
    for (const char* name : {"frmEQOrderEntry", "frmQOrderEntry"}) {
        forms::FormBase* form = forms::FormRegistry::FindByName(QLatin1String(name));
        if (auto* ticket = form != nullptr && form->isLoaded()
                               ? dynamic_cast<mdlMain::OrderTicket*>(form)
                               : nullptr) {
            tickets.push_back(ticket);
        }
    }
    return tickets;
}

void Funds::ClearShownFundOrder() {
    forms::FormBase* form = forms::FormRegistry::FindByName(QStringLiteral("frmFundOrders"));
    // A loaded but hidden fund window keeps its entries.
    if (form == nullptr || !form->isLoaded() || !form->Visible()) {
        return;
    }
    forms::Expect<forms::EntryReset>(*form).ClearData();
    if (auto* name = form->widget()->findChild<QLineEdit*>(QStringLiteral("txtschename"))) {
        name->clear();
    }
}

// The temporary root comes first because folder() reads its path. The states below are shared by
// the whole process, so they are put back to defaults before the values the tests rely on are
// filled in; the other way round the reset would wipe those values.
void CentreTest::SetUp() {
    root_ = std::make_unique<pelk::testing::TempRoot>();
    settings_ = std::make_unique<fakes::Settings>();
    prompt_ = std::make_unique<uitest::ScriptedPrompt>();
    for (const char* name : {"Logs", "Stats", "Msg", "CFG"}) {
        QDir().mkpath(folder(name));
    }
    messagecentre::State() = {};
    startup::State() = {};
    messagecentre::Folders() = {folder("Logs"), folder("Stats"), folder("Msg"), 1234};
    session::Session() = {};
    session::Session().ConfigFolder = folder("CFG");
    session::Session().Logon.UserName = QStringLiteral("DEALER1");
    session::Flags() = {};
    session::Flags().IsOrderMessage = true;
    mdlMainGenericCode::ResetClosedBoards();
}

// Windows go first, the test's own and then the registry's, while the prompt, the recorded
// settings and the folders still exist.
void CentreTest::TearDown() {
    windows_.clear();
    forms::FormRegistry::DestroyAll();
    prompt_.reset();
    settings_.reset();
    root_.reset();
}

frmMessageWindow& CentreTest::window() {
    frmMessageWindow& w = forms::FormRegistry::Get<frmMessageWindow>();
    w.ensureLoaded();
    return w;
}

// The closing slash lets callers append a file name directly: "Logs" gives the root's path
// followed by "/Logs/".
QString CentreTest::folder(const char* name) const {
    return QString::fromStdString((root_->path() / name).string()) + QLatin1Char('/');
}

QStringList CentreTest::logged() const {
    QStringList lines;
    for (const QString& line : settings_->lines) {
        // Cuts at the first blank: "T Inst no 124" becomes "Inst no 124". A line without a blank
        // becomes an empty string but still counts as an entry.
        lines << line.section(QLatin1Char(' '), 1);
    }
    return lines;
}

QString CentreTest::fileText(const QString& path) {
    QFile file(path);
    // An unreadable file and an empty one both give an empty string, so a test that must tell them
    // apart has to check that the file exists.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ShotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(PELK_SHOT_DIR));
    // The two literals are joined at compile time, so PELK_SHOT_DIR has to be defined as a quoted
    // string.
    return QStringLiteral(PELK_SHOT_DIR "/") + name;
}

}  // namespace centretest
