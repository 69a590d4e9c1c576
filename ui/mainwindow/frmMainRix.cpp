#include "mainwindow/frmMainRix.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/Statistics.h"
#include "mainwindow/WindowList.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/frmCustomiseTicker.h"
#include "market/frmRollingTicker.h"
#include "market/frmTicker.h"
#include "pelk/controls/tape_strip.h"
#include "pelk/platform/library.h"
#include "pelk/platform/process.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/SessionRows.h"
#include "widgets/BrowserView.h"
#include "widgets/CBalloonToolTip.h"
#include "widgets/PropertyBag.h"
#include "widgets/StatusPanels.h"
#include "widgets/button/isButton.h"
#include "widgets/style/Colours.h"

#include "mainwindow/icons/alert.xpm"
#include "mainwindow/icons/buy.xpm"
#include "mainwindow/icons/derivposition.xpm"
#include "mainwindow/icons/eqposition.xpm"
#include "mainwindow/icons/indexgraph.xpm"
#include "mainwindow/icons/navigation.xpm"
#include "mainwindow/icons/orderbook.xpm"
#include "mainwindow/icons/pricegraph.xpm"
#include "mainwindow/icons/quickwatch.xpm"
#include "mainwindow/icons/sell.xpm"
#include "mainwindow/icons/settings.xpm"
#include "mainwindow/icons/tradebook.xpm"
#include "shell/modules/MenuNames.h"
#include "shell/notification/ProcessEnd.h"

using session::Edition;

namespace pelkui_mainwindow {

void RegisterFrmMainRix() {
    modules::RegisterWindow<frmMainRix>("frmMainRix");
}

}  // namespace pelkui_mainwindow

frmMainRix* frmMainRix::Existing() {
    if (!forms::FormRegistry::Exists<frmMainRix>()) {
        return nullptr;
    }
    frmMainRix& main = forms::FormRegistry::Get<frmMainRix>();
    return main.isUnloaded() ? nullptr : &main;
}

namespace {

using mdlMainGenericCode::State;
using mdlMainGenericCode::Procedures::Call;

const char* const* IconData(const QString& name) {
    static const std::pair<const char*, const char* const*> icons[] = {
        {"navigation", navigation_xpm},
        {"orderbook", orderbook_xpm},
        {"tradebook", tradebook_xpm},
        {"buy", buy_xpm},
        {"sell", sell_xpm},
        {"derivposition", derivposition_xpm},
        {"eqposition", eqposition_xpm},
        {"pricegraph", pricegraph_xpm},
        {"indexgraph", indexgraph_xpm},
        {"alert", alert_xpm},
        {"settings", settings_xpm},
        {"quickwatch", quickwatch_xpm}};
    for (const auto& [key, data] : icons) {
        if (name == QLatin1String(key)) {
            return data;
        }
    }
    return nullptr;
}

constexpr int32_t kWorkspaceBlue = style::RGB(49, 106, 197);

// Status bar panels: key, tool-tip and width. The design widths (twips) add up to far more
// than the bar's own design width; these are the widths at which the ten panels and their
// longest texts fit beside the buttons on the 1024-pixel design screen. The tenth, "Status",
// carries the exchange's open or closed state.
struct PanelDef {
    const char* key;
    const char* tip;
    int px;
};
constexpr PanelDef kPanels[] = {
    {"BrkID", "ParticipantID", 78}, {"User", "UserID", 70}, {"UserStatus", "UserStatus", 72},
    {"Trn", "TurnOver", 124},       {"Vol", "Volume", 84},  {"TotalTrades", "Total Trades", 52},
    {"Gain", "Gainers", 80},        {"Lose", "Losers", 74}, {"Unchange", "Unchanged", 100},
    {"Status", "Status", 54}};

// A tick of an item is only taken while every menu above it is visible and enabled; a pop-up
// menu's own visibility does not count.
bool Reachable(const QAction* action) {
    if (!action->isEnabled() || !action->isVisible()) {
        return false;
    }
    for (QObject* up = action->parent(); up != nullptr; up = up->parent()) {
        auto* menu = qobject_cast<QMenu*>(up);
        if (menu == nullptr) {
            break;
        }
        if (!menu->isEnabled() || !menu->menuAction()->isEnabled()) {
            return false;
        }
        if (menu->property("popupRoot").toBool()) {
            break;
        }
        if (!menu->menuAction()->isVisible()) {
            return false;
        }
    }
    return true;
}

}  // namespace

frmMainRix::frmMainRix() : forms::VbMdiForm(QStringLiteral("frmMainRix")) {
    setHideOnClose(false);
    // The workspace's web pages need their kind of surface from the main window; given it at
    // the first page, Qt would make the window again and it would lose its maximised state.
    widgets::BrowserView::PrepareWindow(*this);
    setCaption(QStringLiteral("Pelk  Workstation  [ ]"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    centralRows_ = layout;
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("MDIArea"));
    // The workspace never scrolls: its docked strips are sized to its view and stay where they
    // are docked, and a window larger than the room is fitted to it instead.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A window opens at its own size whatever the state of the window it was opened from: a
    // maximised one does not make the next window maximised.
    mdiArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    layout->addWidget(mdiArea_, 1);
    // The windows docked at the workspace's foot follow it when the rows around it change.
    mdiArea_->installEventFilter(this);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window != nullptr) {
            // A framed window in front of a maximised one: that one is shown normal. Kept
            // maximised, it would keep the main window's caption and the frame buttons in the
            // menu bar, and those would act on it unseen. A docked strip leaves it as it is; a
            // hidden one stays maximised until it is shown again.
            if (!window->isMaximized() &&
                !window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
                bool restored = false;
                for (QMdiSubWindow* other : mdiArea_->subWindowList()) {
                    if (other != window && other->isVisible() && other->isMaximized()) {
                        other->showNormal();
                        restored = true;
                    }
                }
                // Shown normal, that one took the activation: it goes back to the window the
                // user brought in front.
                if (restored) {
                    window->raise();
                    mdiArea_->setActiveSubWindow(window);
                }
            }
            // Once the window's opening is done: a window may still grow after it is shown
            // (the depth shows its details then). One put in its place meanwhile (a workspace
            // coming back) stays there.
            QTimer::singleShot(0, window, [window, at = window->pos()] {
                mdlMainGenericCode::KeepClearOfFootStrips(*window, at);
            });
        }
    });
    setCentralWidget(central);
    menuBar()->setObjectName(QStringLiteral("mnuMain"));
    buildMenus();
    buildToolBar();
    buildStatusArea();
    layout->addWidget(picture1_);
    resize(1024, 740);
    placeStatusBar();
    forms::FormRegistry::SetMdiArea(mdiArea_);
    forms::FormRegistry::SetWorkspaceRoom([] { return mdlMainGenericCode::WorkspaceRoom(); });

    tmrToolTip_.setObjectName(QStringLiteral("tmrToolTip"));
    tmrToolTip_.setInterval(2000);
    connect(&tmrToolTip_, &QTimer::timeout, this, [this] {
        if (balloon_) {
            balloon_->Destroy();
        }
    });
    tmrToolTip_.start();
    tmrLockTimer_.setObjectName(QStringLiteral("tmrLockTimer"));
    tmrLockTimer_.setInterval(100);
    connect(&tmrLockTimer_, &QTimer::timeout, this, [] { mdlMainGenericCode::fntmrLockTimer(); });
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(500);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        timer1_.stop();
        Click(menus::miLockWS);
    });

    using notification::SessionRowRoad;
    SessionRowRoad& road = notification::SessionRows();
    connect(&road, &SessionRowRoad::systemParams, this, &frmMainRix::CallResponse);
    // A stream loss or an application error: the mode is read again for this delivery only.
    connect(&road, &SessionRowRoad::priceModeLost, this, [] {
        mdlMainGenericCode::State().IsPriceModeChanged = true;
        mdlMainGenericCode::SetPriceModeCaption();
        mdlMainGenericCode::State().IsPriceModeChanged = false;
    });
    notification::rows::UIMKTWISE().connect(this, [](const notification::MarketStatsItem& item) {
        mdlMainGenericCode::UpdateMarketStatistics(item);
    });
    notification::rows::UIBOARDWISE().connect(this, [](const notification::BoardStatsItem& item) {
        mdlMainGenericCode::UpdateBoardStatistics(item);
    });

    // Initialize.
    err::Guard(QStringLiteral("frmMainRix.MDIForm_Initialize"), [this] {
        balloon_ = std::make_unique<widgets::CBalloonToolTip>();
        balloon_->setStyle(1);
        balloon_->setIcon(widgets::CBalloonToolTip::Information);
        balloon_->setVisibleTime(200);
        balloon_->setDelayTime(0);
        balloon_->setPopupOnDemand(true);
        balloon_->setTitle(QStringLiteral("Workspace Status"));
        State().OldWindows = platform::IsValidWindowsVersion();
        session::Flags().TickerMode = mdlMain::GetTickerMode();
        Call(QString::fromLatin1(modules::kMainInitializeProcedure));
    });
}

frmMainRix::~frmMainRix() {
    if (forms::FormRegistry::MdiArea() == mdiArea_) {
        forms::FormRegistry::SetMdiArea(nullptr);
        forms::FormRegistry::SetWorkspaceRoom(nullptr);
    }
    mdlMainGenericCode::Log(QStringLiteral("Application Terminating"));
}

void frmMainRix::buildMenus() {
    std::vector<QMenu*> stack;
    const std::vector<mainwindow::MenuItem>& tree = mainwindow::MenuTree();
    for (size_t i = 0; i < tree.size(); ++i) {
        const mainwindow::MenuItem& item = tree[i];
        const QString name = QString::fromLatin1(item.name);
        const QString caption = QString::fromLatin1(item.caption);
        const bool hasChildren = i + 1 < tree.size() && tree[i + 1].depth > item.depth;
        stack.resize(static_cast<size_t>(item.depth));
        if (item.depth == 0) {
            auto* menu = new QMenu(caption, this);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            if (mainwindow::IsPopupMenu(name)) {
                menu->setProperty("popupRoot", true);
            } else {
                menuBar()->addMenu(menu);
            }
            stack.push_back(menu);
            continue;
        }
        QMenu* parent = stack.back();
        if (hasChildren) {
            QMenu* sub = parent->addMenu(caption);
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            stack.push_back(sub);
            continue;
        }
        if (caption == QLatin1String("-")) {
            parent->addSeparator()->setObjectName(name);
            continue;
        }
        auto* action = new QAction(caption, parent);
        action->setObjectName(name);
        parent->addAction(action);
        if (item.index >= 0) {
            action->setProperty("Index", item.index);
        }
        if (*item.shortcut != '\0') {
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            // The items of a pop-up menu act on their keys only while the menu is open; the
            // windows that show them have their own keys.
            QMenu* root = stack.front();
            if (root->property("popupRoot").toBool()) {
                action->setShortcutContext(Qt::WidgetShortcut);
            } else {
                // The menu keys work from every window of the program, unless a modal one is
                // up or the window with the keyboard gives the key a meaning of its own
                // (FormBase::OwnsKey).
                action->setShortcutContext(Qt::ApplicationShortcut);
                addAction(action);
            }
        }
        connect(action, &QAction::triggered, this, [this, action] { runAction(action); });
    }
    // Design settings: the array items without a caption, the column items hidden from the
    // start, the items that carry a tick.
    ArrayItem(menus::mniWatch, 0)->setVisible(false);
    for (const int index : {2, 31}) {
        ArrayItem(menus::zzz, index)->setVisible(false);
    }
    ArrayItem(menus::zzz, 31)->setEnabled(false);
    for (QAction* a : findChildren<QAction*>(menus::zzz)) {
        a->setCheckable(true);
    }
    for (const char* name : {menus::mniMarketTicker, menus::mniCustomiseTicker, menus::miMsgCenter,
                             menus::miToolBar, menus::miStatus}) {
        Action(QString::fromLatin1(name))->setCheckable(true);
    }
    Action(menus::miMsgCenter)->setChecked(true);
    Action(menus::miToolBar)->setChecked(true);
    Action(menus::miStatus)->setChecked(true);
    for (const char* name :
         {menus::mniDealer, menus::mniClient, menus::mniLedger, menus::mniContract}) {
        Action(QString::fromLatin1(name))->setProperty("noCommand", true);
    }
    // Hidden from the start; nothing shows them.
    for (const char* name : {menus::mniDealer, menus::mniClient}) {
        Action(QString::fromLatin1(name))->setVisible(false);
    }
    QMenu* windows = Menu(menus::mniWindow);
    connect(windows, &QMenu::aboutToShow, this,
            [this, windows] { mainwindow::FillWindowList(*windows, *mdiArea_); });
}

void frmMainRix::buildToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Tool Bar"), this);
    toolBar_->setObjectName(QStringLiteral("MenuTB"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    for (const mainwindow::ToolButton& button : mainwindow::ToolButtons()) {
        if (button.position > 1) {
            toolBar_->addSeparator()->setProperty("Position", button.position - 1);
        }
        QAction* action = toolBar_->addAction(
            QIcon(QPixmap(IconData(QString::fromLatin1(button.icon)))), QString());
        action->setObjectName(QStringLiteral("MenuTB_%1").arg(button.position));
        toolButtons_[button.position] = action;
        action->setProperty("Position", button.position);
        action->setToolTip(QString::fromLatin1(button.tip));
        const int position = button.position;
        connect(action, &QAction::triggered, this, [this, position] {
            if (toolBar_->isEnabled()) {
                mdlMainGenericCode::fnMenuTBButtonClick(position);
            }
        });
    }
}

void frmMainRix::buildStatusArea() {
    using forms::Twips::toPx;
    picture1_ = new QWidget(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    auto* rows = new QVBoxLayout(picture1_);
    rows->setContentsMargins(1, 1, 1, 1);
    rows->setSpacing(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(1);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(1);
    barRow_ = new QHBoxLayout;
    buttonRow_ = top;
    rows->addLayout(top);
    rows->addLayout(barRow_);
    rows->addLayout(bottom);

    const int rowHeight = toPx(300);
    cmdReconnect_ = new QPushButton(picture1_);
    cmdReconnect_->setObjectName(QStringLiteral("cmdReconnect"));
    cmdReconnect_->setFixedSize(toPx(300), rowHeight);
    cmdReconnect_->setToolTip(QStringLiteral("Connected "));
    cmdReconnect_->setStyleSheet(
        QStringLiteral("background-color: rgb(0,255,0); border: 1px solid #808080;"));
    cmdReconnect_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(cmdReconnect_);
    cmdMode_ = new QPushButton(picture1_);
    cmdMode_->setObjectName(QStringLiteral("cmdMode"));
    cmdMode_->setFixedSize(toPx(330), rowHeight);
    cmdMode_->setToolTip(QStringLiteral("Connected "));
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    cmdMode_->setFont(arial);
    cmdMode_->setStyleSheet(QStringLiteral("background-color: rgb(255,255,255);"));
    cmdMode_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(cmdMode_);
    for (int n = 1; n <= 5; ++n) {
        auto* button = new widgets::isButton(picture1_, QStringLiteral("cmdWS%1").arg(n));
        button->setCaption(QString::number(n));
        button->setUseCustomColors(true);
        button->setBackColor(kWorkspaceBlue);
        button->setFontHighlightColor(style::RGB(0, 255, 255));
        QFont verdana(QStringLiteral("Verdana"));
        verdana.setPointSize(9);
        button->setFont(verdana);
        button->setToolTipText(QStringLiteral("WORKSPACE"));
        button->setToolTipType(1);
        button->setToolTipBackColor(style::RGB(255, 192, 192));
        button->setToolTipForeColor(0);
        button->setFixedSize(toPx(375), rowHeight);
        button->setEnabled(false);
        connect(button, &widgets::isButton::Click, this, [this, n] { cmdWS_Click(n); });
        workspaceButtons_[n - 1] = button;
        top->addWidget(button);
    }
    statusBar_ = new QStatusBar(picture1_);
    statusBar_->setObjectName(QStringLiteral("stBarRix"));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setFixedHeight(rowHeight);
    // The bar takes the width the window has and never widens it: its panels' texts give way.
    statusBar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    panels_ = std::make_unique<widgets::StatusPanels>(statusBar_);
    QFont small = statusBar_->font();
    small.setPointSizeF(8);
    statusBar_->setFont(small);
    statusBar_->setStyleSheet(QStringLiteral("QStatusBar::item { margin: 0px; }"));
    // The frame the bar draws round its last panel stays inside the window's right edge.
    statusBar_->setContentsMargins(0, 0, 1, 0);
    // A screen narrower than the design gives the panels less room; their texts still widen
    // them.
    const double narrower =
        std::min(1.0, static_cast<double>(forms::ScreenSize().width()) / 1024.0);
    for (const PanelDef& p : kPanels) {
        // Where the bar is too narrow for every text, the broker's name gives way; the user's
        // and the market's figures stay whole.
        const bool brokerName = std::string_view(p.key) == "BrkID";
        QLabel* panel = panels_->addPanel(
            QString::fromLatin1(p.key), static_cast<int>(std::lround(p.px * narrower)), brokerName);
        panel->setToolTip(QString::fromLatin1(p.tip));
        panel->setFont(small);
    }
    top->addWidget(statusBar_, 1);
    // Holds the buttons to the left while the bar has a row of its own.
    top->addStretch();
    picture1_->installEventFilter(this);
    statusBar_->installEventFilter(this);

    cmdPlay_ = new QPushButton(QStringLiteral("||"), picture1_);
    cmdPlay_->setObjectName(QStringLiteral("cmdPlay"));
    cmdPlay_->setFixedSize(toPx(270), toPx(285));
    cmdPlay_->setFocusPolicy(Qt::NoFocus);
    connect(cmdPlay_, &QPushButton::clicked, this, [] { mdlMainGenericCode::fncmdPlay(); });
    bottom->addWidget(cmdPlay_);
    tickerHost_ = new QWidget(picture1_);
    tickerHost_->setObjectName(QStringLiteral("tckStatusbarHost"));
    tickerHost_->setFixedHeight(toPx(285));
    auto* hostLayout = new QHBoxLayout(tickerHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(tickerHost_, 1);
    const uint32_t library = platform::LoadLibrary("TapeStrip.dll");
    auto* create = library != 0 ? platform::BindProc<controls::CreatectlTickerFn>(
                                      library, controls::kTapeStripFactory)
                                : nullptr;
    ticker_ = create != nullptr ? create(tickerHost_) : nullptr;
    if (ticker_ == nullptr) {
        mdlMainGenericCode::Log(
            QStringLiteral("The ticker strip TapeStrip.ctlTicker is not available"));
        return;
    }
    widgets::PropertyBag saved;
    saved.write(u"Interval", 1);
    saved.write(u"XChange", -30);
    saved.write(u"BackColor", static_cast<int32_t>(0x80000018));
    saved.write(u"ForeColor", 0);
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    saved.write(u"Font", sans);
    saved.write(u"Enabled", true);
    saved.write(u"Caption", QString());
    ticker_->ReadProperties(saved);
    ticker_->widget()->setObjectName(QStringLiteral("tckStatusbar"));
    hostLayout->addWidget(ticker_->widget());
}

widgets::isButton* frmMainRix::cmdWS(int n) const {
    return n >= 1 && n <= 5 ? workspaceButtons_[n - 1] : nullptr;
}

QAction* frmMainRix::Action(const QString& name) const {
    return findChild<QAction*>(name);
}

QAction* frmMainRix::ArrayItem(const QString& name, int index) const {
    for (QAction* a : findChildren<QAction*>(name)) {
        if (a->property("Index").isValid() && a->property("Index").toInt() == index) {
            return a;
        }
    }
    return nullptr;
}

QMenu* frmMainRix::Menu(const QString& name) const {
    return findChild<QMenu*>(name);
}

void frmMainRix::runAction(QAction* action) {
    // The commands set the tick themselves (also when other windows run them): the toolkit's
    // own toggle of a ticked item is taken back first.
    if (action->isCheckable()) {
        const QSignalBlocker quiet(action);
        action->setChecked(!action->isChecked());
    }
    if (!Reachable(action)) {
        return;
    }
    const QVariant index = action->property("Index");
    mdlMainGenericCode::RunCommand(action->objectName(), index.isValid() ? index.toInt() : -1);
}

void frmMainRix::Click(const QString& control) {
    mdlMainGenericCode::RunCommand(control);
}

void frmMainRix::Load() {
    Call(QString::fromLatin1(modules::kMainLoadProcedure));
    if (session::IsEdition(Edition::Ulvan)) {
        toolButtons_.at(3)->setToolTip(QStringLiteral("Local Order Book"));
        toolButtons_.at(5)->setToolTip(QStringLiteral("Local Trade Book"));
        for (const int index : {36, 37, 38, 39, 40, 42, 43}) {
            ArrayItem(menus::zzz, index)->setVisible(false);
        }
    }
}

void frmMainRix::Activate() {
    mdlMainGenericCode::MainActivate();
}

void frmMainRix::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    cancel = mdlMainGenericCode::fnMDIFormQryUnload();
}

void frmMainRix::Unload(bool& /*cancel*/) {
    mdlMainGenericCode::EndProcess();
}

// On a narrow screen the panels and their texts do not fit beside the buttons: the bar then
// takes a row of its own above the ticker strip, and goes back when there is room again.
void frmMainRix::placeStatusBar() {
    // Each panel takes its design width or its text's, whichever is more. The design width
    // counts even where the panels give up their spare room in a short bar, so that the row the
    // bar takes does not depend on the row it had. The row is chosen with five pixels a panel
    // to spare: on a 1024-pixel screen the bar then keeps its own row from the start, instead of
    // moving there when the log-on writes the broker's name and shrinking the workspace under
    // the windows already placed in it.
    const int needed = panels_->DesignedRowWidth() + 5 * panels_->count();
    int buttons = 0;
    for (int i = 0; i < buttonRow_->count(); ++i) {
        if (QWidget* w = buttonRow_->itemAt(i)->widget(); w != nullptr && w != statusBar_) {
            buttons += w->width() + buttonRow_->spacing();
        }
    }
    // The room is what the screen gives, not what a window already widened by the bar has.
    // Before the window is first shown the screen alone decides, so that it opens no wider.
    int room = window()->isVisible() ? picture1_->contentsRect().width() : INT_MAX;
    if (const QScreen* screen = window()->screen()) {
        room = std::min(room, screen->availableGeometry().width() -
                                  (window()->frameGeometry().width() - picture1_->width()));
    }
    const bool ownRow = needed > room - buttons;
    const bool inOwnRow = barRow_->indexOf(statusBar_) >= 0;
    if (ownRow != inOwnRow) {
        QHBoxLayout* from = ownRow ? buttonRow_ : barRow_;
        QHBoxLayout* to = ownRow ? barRow_ : buttonRow_;
        from->removeWidget(statusBar_);
        to->addWidget(statusBar_, 1);
    }
    keepWithinScreen();
}

// Texts that outgrew the button row widen the window past the screen before the bar moves to a
// row of its own; once it has, the window goes back to the screen's width.
void frmMainRix::keepWithinScreen() {
    QWidget* frame = window();
    const QScreen* screen = frame->screen();
    if (screen == nullptr || !frame->isVisible() || frame->isMinimized()) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const int border = frame->frameGeometry().width() - frame->width();
    if (frame->frameGeometry().width() <= available.width()) {
        return;
    }
    if (frame->layout() != nullptr) {
        frame->layout()->activate();
    }
    const int width = std::max(frame->minimumSizeHint().width(), available.width() - border);
    frame->resize(width, frame->height());
    // The quick order entry is as wide as the main window.
    mdlMainGenericCode::PlaceQuickOrderEntry(true);
}

void frmMainRix::OpenFillingScreen() {
    QWidget* frame = window();
    if (const QScreen* screen = frame->screen()) {
        frame->setGeometry(screen->availableGeometry());
    }
    frame->setWindowState(Qt::WindowMaximized);
}

void frmMainRix::DockBelowToolBar(QWidget* strip) {
    centralRows_->insertWidget(0, strip);
}

bool frmMainRix::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == picture1_ && event->type() == QEvent::Resize) ||
        (watched == statusBar_ && event->type() == QEvent::LayoutRequest)) {
        // After the layouts have taken the new texts.
        QTimer::singleShot(0, this, &frmMainRix::placeStatusBar);
    }
    if (watched == mdiArea_ && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<const QResizeEvent*>(event);
        mdlMainGenericCode::FollowWorkspaceFoot(resize->oldSize().height(),
                                                resize->size().height());
    }
    return VbMdiForm::eventFilter(watched, event);
}

void frmMainRix::resizeEvent(QResizeEvent* event) {
    VbMdiForm::resizeEvent(event);
    if (!isVisible()) {
        return;
    }
    err::Guard(QStringLiteral("MDIForm_Resize"), [this] {
        State().MainWindowRect = frameGeometry();
        mdlMainGenericCode::fnMDIFormReSize();
        if (isMinimized()) {
            return;
        }
        const auto widen = [this](forms::FormBase* ticker) {
            if (ticker != nullptr) {
                ticker->Move(ticker->Left(), ticker->Top(),
                             static_cast<int>(forms::Twips::fromPx(mdiArea_->width())));
            }
        };
        widen(modules::LoadedWindowOrNull<frmCustomiseTicker>());
        widen(modules::LoadedWindowOrNull<frmTicker>());
        widen(modules::LoadedWindowOrNull<frmRollingTicker>());
    });
}
