// The end of a session in the main window's module: the emptying of the windows at log-off,
// the answer to a password change, the Logoff command, the idle lock timer, the View menu's
// docked layout and the small commands of the exercise window, the day message file and the
// ticker's pause button.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

#include <algorithm>

#include "books/InvestorIdBox.h"
#include "books/frmEQOrdBook.h"
#include "books/frmEQOrdBook_Split.h"
#include "books/frmEQTradeBook.h"
#include "books/frmInvesterSpdQuery.h"
#include "books/frmInvestorOrdBook.h"
#include "books/frmInvestorTradeBook.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/KeyState.h"
#include "core/forms/LateBinding.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "depth/frmStkQt.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmQOrderEntry.h"
#include "mainwindow/QuickEntryFoot.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/frmAlerts.h"
#include "market/frmCustomiseTicker.h"
#include "market/frmGraph.h"
#include "market/frmPriceGraph.h"
#include "market/frmRollingTicker.h"
#include "market/frmSensex.h"
#include "market/frmTicker.h"
#include "pelk/controls/tape_strip.h"
#include "pelk/records/logon.h"
#include "positions/frmEQTradePos.h"
#include "shell/messagecentre/MessageFiles.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmShowLog.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/PositionCalls.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/ProcessEnd.h"
#include "widgets/frmClock.h"
#include "widgets/print/PrintPreview.h"

namespace mdlMainGenericCode {
namespace {

// The log-off's treatment of one window of the final pass.
void TreatAtLogoff(forms::FormBase& form) {
    // Windows that stay for the next log-on: they hold nothing of the user, or empty
    // themselves through their own log-off reset.
    static const QStringList kKept = {"frmMessageWindow", "frmLogOn",  "frmDummy",
                                      "frmClock",         "frmSensex", "frmMktPhase",
                                      "frmLoading",       "frmLock",   "frmChangePassword"};
    const QString name = form.name();
    if (auto* alerts = dynamic_cast<frmAlertMsg*>(&form)) {
        alerts->ClearPanes();
    } else if (auto* depth = dynamic_cast<frmStkQt*>(&form)) {
        depth->setCurrThemeName(QString());
    } else if (kKept.contains(name)) {
        form.Hide();
        return;
    }
    // Every other window of the session goes too (the books with their rows): a hidden one
    // would keep the previous user's data for the next user of the program.
    if (!form.unloadForm()) {
        Log(QStringLiteral("Unload All Forms: ") + name + QStringLiteral(" stayed loaded"));
        form.Hide();
    }
}

}  // namespace

// ---- Unloading the windows at log-off ----

bool UnloadAllForms() {
    MainState& s = State();
    bool complete = true;
    const auto step = [&complete](const QString& what, const std::function<void()>& body) {
        try {
            body();
        } catch (const err::VbError& e) {
            complete = false;
            Log(QStringLiteral("Unload All Forms: ") + what + QStringLiteral(" failed: ") +
                e.info().description);
        }
    };
    frmMainRix* main = frmMainRix::Existing();
    if (main != nullptr) {
        if (main->tckStatusbar() != nullptr) {
            main->tckStatusbar()->widget()->hide();
        }
        main->cmdPlay()->hide();
    }
    mdlLineReader::ResetMasterCounters();
    // The dealer's books: printing off, rows emptied; then the trade positions and the alerts.
    const auto emptyBook = [&step](auto* book) {
        if (book != nullptr) {
            step(book->name(), [book] {
                book->cmdPrint().setEnabled(false);
                book->ClearDataSet();
            });
        }
    };
    emptyBook(modules::LoadedWindowOrNull<frmEQOrdBook>());
    emptyBook(modules::LoadedWindowOrNull<frmEQTradeBook>());
    emptyBook(modules::LoadedWindowOrNull<frmEQTradeBook_Split>());
    emptyBook(modules::LoadedWindowOrNull<frmEQOrdBook_Split>());
    const auto empty = [&step](auto* window) {
        if (window != nullptr) {
            step(window->name(), [window] { window->ClearDataSet(); });
        }
    };
    empty(modules::LoadedWindowOrNull<frmEQTradePos>());
    empty(modules::LoadedWindowOrNull<frmAlerts>());
    s.AfterLogoff = true;
    session::Flags().DealerRiskAllowed = false;
    s.AllFormsUnloaded = true;
    // The investor suggestions the previous user was offered.
    if (auto* w = modules::LoadedWindowOrNull<frmEQOddLotOrderEntry>()) {
        w->lstInvID().Clear();
    }
    if (auto* w = modules::LoadedWindowOrNull<frmEQOrderEntry>()) {
        w->lstInvID().Clear();
    }
    const auto clearBox = [](books::InvestorIdBox* box) {
        if (box != nullptr) {
            box->list().Clear();
        }
    };
    const auto orderBookBox = [](books::InvestorOrdBookBase* book) {
        return book != nullptr ? &book->investorBox() : nullptr;
    };
    const auto tradeBookBox = [](books::InvestorTradeBookBase* book) {
        return book != nullptr ? &book->edtInvestorID() : nullptr;
    };
    clearBox(orderBookBox(modules::LoadedWindowOrNull<frmInvesterSpdQuery>()));
    clearBox(orderBookBox(modules::LoadedWindowOrNull<frmInvestorOrdBook>()));
    clearBox(orderBookBox(modules::LoadedWindowOrNull<frmInvestorOrdBook_Split>()));
    clearBox(tradeBookBox(modules::LoadedWindowOrNull<books::frmInvestorTradeBook>()));
    clearBox(tradeBookBox(modules::LoadedWindowOrNull<books::frmInvestorTradeBook_Split>()));
    // The board watches and the market watches go first, then everything else.
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        if (form->name() == QLatin1String("frmMwBoardTemplate") ||
            form->name() == QLatin1String("frmMW")) {
            step(form->name(), [form] { form->unloadForm(); });
        }
    }
    Log(QStringLiteral("Unload All Forms Entry......."));
    const std::vector<forms::FormBase*> before = forms::FormRegistry::LoadedForms();
    for (forms::FormBase* form : before) {
        if (form->name() == QLatin1String("frmMainRix")) {
            continue;
        }
        step(form->name(), [form] { TreatAtLogoff(*form); });
    }
    // A window that the unloading itself opened (an error report raised by a window on its
    // way out) is of this session too: it does not wait for the next user.
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        if (form->name() != QLatin1String("frmMainRix") &&
            std::find(before.begin(), before.end(), form) == before.end()) {
            step(form->name(), [form] { TreatAtLogoff(*form); });
        }
    }
    Log(QStringLiteral("Unload All Forms Exit......."));
    s.AllFormsUnloaded = true;
    // The hand-over to the tickets was this session's (its retained account, its last mode): the
    // next log-on applies the entry defaults with none, as the first session of the program.
    mdlMain::OrderEntryContext() = {};
    session::Session().InvestorLogin = false;
    if (main != nullptr && main->cmdPlay()->text() == QLatin1String(">")) {
        fncmdPlay();
    }
    session::Session().DepthWindowHandles = {};
    return complete;
}

// ---- Log-off ----

void LogOff() {
    ClearWorkSpaceFlags();
    mdlMain::DisableMainMenus();
    print::CloseAllPreviews();
    messagecentre::RespLogMessages(
        QStringLiteral("   ") + mdlMain::Get_UserName() + QStringLiteral(" -> Logged Off"), 4);
    State().LoggingOff = true;
    modules::LogOn().AwaitLogOffAnswer();
    const pelk::records::LogOffRequestRec request{nullptr};
    Send(MainHandle(), "LOGOFFQ", &request, sizeof request);
}

void UnloadMainForm() {
    State().StartupResult = 1;
    if (frmMainRix* main = frmMainRix::Existing()) {
        main->unloadForm();
    }
}

// ---- Idle lock ----

void fntmrLockTimer() {
    err::Guard(QStringLiteral("mdlMainGenericCode.fntmrLockTimer"), [] {
        const int32_t minutes = mdlMain::OrderEntryDefaults().LockMinutes;
        // No lock time set (the defaults dialog refuses 0): no idle lock, rather than a lock at
        // every tick.
        if (minutes <= 0) {
            return;
        }
        const auto limit = std::chrono::milliseconds(int64_t{minutes} * 60000);
        if (forms::KeyState::IdleTime() <= limit) {
            return;
        }
        frmMainRix* main = frmMainRix::Existing();
        if (main == nullptr) {
            return;
        }
        if (main->isMinimized()) {
            State().LockPending = true;
            return;
        }
        main->Click(menus::miLockWS);
    });
}

// ---- Docked layout ----

namespace {

struct Dock {
    frmMainRix* main;
    forms::FormBase* messages;
    int H;
    int M;
};

// The message centre docks at the workspace's foot. The ticker strip and the status bar are a
// row of their own below the workspace, not inside it, so the ticker strip's height is not
// added: the ticker position and the low position are both the foot.
std::optional<Dock> DockValues() {
    frmMainRix* main = frmMainRix::Existing();
    frmMessageWindow* messages = modules::BuiltWindowOrNull<frmMessageWindow>();
    if (main == nullptr || messages == nullptr) {
        return std::nullopt;
    }
    return Dock{main, messages, static_cast<int>(forms::Twips::fromPx(main->mdiArea()->height())),
                messages->Height()};
}

int Foot(const Dock& d) {
    return d.H - d.M;
}

bool Ticked(frmMainRix& main, const char* item) {
    const QAction* action = main.Action(QLatin1String(item));
    return action != nullptr && action->isChecked();
}

bool Flip(frmMainRix& main, const char* item) {
    QAction* action = main.Action(QLatin1String(item));
    if (action == nullptr) {
        return false;
    }
    action->setCheckable(true);
    action->setChecked(!action->isChecked());
    return action->isChecked();
}

void DockAt(forms::FormBase& messages, int top) {
    messages.Move(messages.Left(), top);
}

void UnloadIfMinimised(forms::FormBase* graph) {
    if (graph != nullptr && graph->container()->isMinimized()) {
        graph->unloadForm();
    }
}

void ShowMessageCentre(forms::FormBase& messages) {
    messages.Show();
    UnloadIfMinimised(modules::LoadedWindowOrNull<frmPriceGraph>());
    UnloadIfMinimised(modules::LoadedWindowOrNull<frmGraph>());
}

}  // namespace

void fnmiMsgCenter() {
    const std::optional<Dock> d = DockValues();
    if (!d) {
        return;
    }
    if (!Flip(*d->main, menus::miMsgCenter)) {
        d->messages->Hide();
        return;
    }
    // Whatever the two bars' ticks, the place is the foot (see DockValues).
    ShowMessageCentre(*d->messages);
    DockAt(*d->messages, Foot(*d));
}

void fnmiStatus() {
    const std::optional<Dock> d = DockValues();
    if (!d) {
        return;
    }
    frmMainRix& main = *d->main;
    const bool on = Flip(main, menus::miStatus);
    if (Ticked(main, menus::miMsgCenter)) {
        DockAt(*d->messages, Foot(*d));
    }
    // The strip's row gives its height to the workspace or takes it back; the windows docked
    // at the foot follow (FollowWorkspaceFoot).
    KeepWorkspaceFoot([&main, on] {
        main.Picture1()->setVisible(on);
        if (main.tckStatusbar() != nullptr) {
            main.tckStatusbar()->widget()->setVisible(on);
        }
        main.statusBarWidget()->setVisible(on);
    });
}

void fnmiToolBar() {
    const std::optional<Dock> d = DockValues();
    if (!d) {
        return;
    }
    frmMainRix& main = *d->main;
    const bool on = Flip(main, menus::miToolBar);
    DockAt(*d->messages, Foot(*d));
    PlaceQuickOrderEntry(false);
    KeepWorkspaceFoot([&main, on] {
        main.MenuTB()->setEnabled(on);
        main.MenuTB()->setVisible(on);
        if (frmSensex* strip = modules::LoadedWindowOrNull<frmSensex>()) {
            strip->HideSensex(on);
        }
        if (frmClock* clock = modules::LoadedWindowOrNull<frmClock>()) {
            clock->widget()->setVisible(on);
        }
    });
}

void KeepWorkspaceFoot(const std::function<void()>& change) {
    change();
    // The workspace takes its new height now, not at the next layout pass, so that the docked
    // windows stand at its foot when the caller goes on.
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    // The tool bar lies in the main window's own layout, the strips in the central widget's.
    main->layout()->activate();
    if (main->centralWidget() != nullptr) {
        main->centralWidget()->layout()->activate();
    }
}

void FollowWorkspaceFoot(int before, int after) {
    if (before <= 0 || after <= 0 || before == after) {
        return;
    }
    frmMessageWindow* messages = modules::BuiltWindowOrNull<frmMessageWindow>();
    // The enlarged view fills the workspace from its top; it keeps its place.
    if (messages == nullptr || messages->ALTT) {
        return;
    }
    // Only a window docked at the old foot moves with it; rounding to twips may leave a pixel.
    const QRect place = messages->container()->geometry();
    if (std::abs(place.y() + place.height() - before) > 1) {
        return;
    }
    DockAt(*messages, messages->Top() + static_cast<int>(forms::Twips::fromPx(after - before)));
    PlaceQuickOrderEntry(false);
}

namespace {

// The docked strip stays in front of the workspace's windows, except under the message centre
// the dealer has enlarged over it.
void RaiseQuickEntry(forms::FormBase& quick) {
    const frmMessageWindow* messages = modules::BuiltWindowOrNull<frmMessageWindow>();
    if (messages != nullptr && messages->Visible() && messages->subWindow() != nullptr &&
        messages->subWindow()->geometry().intersects(quick.subWindow()->geometry())) {
        return;
    }
    quick.subWindow()->raise();
}

}  // namespace

void PlaceQuickOrderEntry(bool /*fullWidth*/) {
    const std::optional<Dock> d = DockValues();
    frmQOrderEntry* quick = modules::BuiltWindowOrNull<frmQOrderEntry>();
    if (!d || quick == nullptr || quick->subWindow() == nullptr) {
        return;
    }
    // A strip of the workspace directly above the message centre where it stands, across the
    // whole workspace (wider would bring up the workspace's scroll bar).
    const int top = d->messages->Top() - quick->Height();
    const int width =
        static_cast<int>(forms::Twips::fromPx(d->main->mdiArea()->viewport()->width()));
    quick->Move(0, std::max(0, top), width);
    RaiseQuickEntry(*quick);
    // The room a maximised window takes ends above it.
    forms::FormRegistry::FitWindowsToRoom();
}

namespace {

// The docked quick entry's strip in the workspace's terms, when it shows.
std::optional<QRect> QuickEntryStrip() {
    const frmQOrderEntry* quick = modules::BuiltWindowOrNull<frmQOrderEntry>();
    if (quick == nullptr || !quick->Visible() || quick->subWindow() == nullptr) {
        return std::nullopt;
    }
    return quick->subWindow()->geometry();
}

// The message centre's strip at the workspace's foot, when it shows there (enlarged, it lies
// over the workspace instead).
std::optional<QRect> MessageCentreStrip() {
    const frmMessageWindow* messages = modules::BuiltWindowOrNull<frmMessageWindow>();
    if (messages == nullptr || !messages->Visible() || messages->ALTT ||
        messages->subWindow() == nullptr) {
        return std::nullopt;
    }
    return messages->subWindow()->geometry();
}

}  // namespace

void KeepClearOfFootStrips(QMdiSubWindow& window, QPoint openedAt) {
    static const char* const kCleared = "KeptClearOfFootStrips";
    frmQOrderEntry* quick = modules::BuiltWindowOrNull<frmQOrderEntry>();
    const frmMessageWindow* messages = modules::BuiltWindowOrNull<frmMessageWindow>();
    const bool quickShown = QuickEntryStrip().has_value();
    if ((!quickShown && !MessageCentreStrip()) ||
        (quick != nullptr && window.widget() == quick->widget()) ||
        (messages != nullptr && window.widget() == messages->widget())) {
        return;
    }
    if (quickShown) {
        RaiseQuickEntry(*quick);
    }
    if (window.property(kCleared).toBool() || window.isMaximized() || window.isMinimized()) {
        return;
    }
    window.setProperty(kCleared, true);
    if (window.pos() != openedAt) {
        return;
    }
    // A window that opened reaching under the strips ends above them, as far as its least height
    // lets it, and below the strips docked along the workspace's top.
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    const int foot = room.bottom() + 1;
    const int top = std::clamp(room.top(), 0, std::max(0, foot));
    const QRect place = window.geometry();
    if (foot <= 0 || place.y() + place.height() <= foot) {
        return;
    }
    const int height = std::max(std::min(place.height(), foot - top), window.minimumHeight());
    window.setGeometry(place.x(), std::max(top, foot - height), place.width(), height);
}

int HeightClearOfQuickEntry(const QWidget& window) {
    const frmQOrderEntry* quick = modules::BuiltWindowOrNull<frmQOrderEntry>();
    if (!QuickEntryStrip() || quick == nullptr || window.window() != quick->container()->window()) {
        return window.height();
    }
    const QWidget* frame = quick->container();
    const QRect covered(window.mapFromGlobal(frame->mapToGlobal(QPoint(0, 0))), frame->size());
    if (!covered.intersects(window.rect())) {
        return window.height();
    }
    return std::clamp(covered.top(), 0, window.height());
}

QRect WorkspaceRoom() {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return {};
    }
    const QWidget* viewport = main->mdiArea()->viewport();
    QRect room = viewport->rect();
    // The ticker strips docked along the workspace's top stay in sight, in whichever order they
    // are stacked there.
    for (bool grew = true; grew;) {
        grew = false;
        for (const forms::FormBase* strip :
             {static_cast<const forms::FormBase*>(modules::BuiltWindowOrNull<frmTicker>()),
              static_cast<const forms::FormBase*>(modules::BuiltWindowOrNull<frmRollingTicker>()),
              static_cast<const forms::FormBase*>(
                  modules::BuiltWindowOrNull<frmCustomiseTicker>())}) {
            if (strip == nullptr || !strip->Visible() || strip->subWindow() == nullptr) {
                continue;
            }
            const QRect at = strip->container()->geometry();
            if (at.top() <= room.top() + 1 && at.bottom() >= room.top()) {
                room.setTop(at.bottom() + 1);
                grew = true;
            }
        }
    }
    // The workspace ends above the strips docked at its foot: the quick order entry, and the
    // message centre below it (the only one there for a user who does not trade).
    for (const std::optional<QRect>& strip : {QuickEntryStrip(), MessageCentreStrip()}) {
        if (strip && strip->intersects(room) && strip->top() > room.top()) {
            room.setBottom(std::min(room.bottom(), strip->top() - 1));
        }
    }
    return room;
}

// ---- Exercise window, message file, ticker pause ----

void fnmiExcercise() {
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    modules::Positions().OpenExercise(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                          ? mdlMain::OrderEntryContext().RetainedAccount
                                          : QString());
}

void fnmiPelk() {
    const QString file = messagecentre::files::LocalPath(messagecentre::files::DayMessageFile(
        mdlMain::Get_UserName().trimmed(), QDate::currentDate()));
    if (!QFile::exists(file)) {
        prompt::MsgBox(QStringLiteral("Pelk Message file does not exist"), prompt::vbOKOnly);
        return;
    }
    frmShowLog& viewer = modules::LoadedWindow<frmShowLog>();
    viewer.txtLog()->clear();
    viewer.setCaption(QStringLiteral("Pelk Message"));
    viewer.LoadFile(file);
    viewer.Show();
}

void fncmdPlay() {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr || main->tckStatusbar() == nullptr) {
        return;
    }
    QPushButton* play = main->cmdPlay();
    if (play->text() == QLatin1String("||")) {
        main->tckStatusbar()->put_Enabled(true);
        play->setText(QStringLiteral(">"));
    } else if (play->text() == QLatin1String(">")) {
        main->tckStatusbar()->put_Enabled(false);
        play->setText(QStringLiteral("||"));
    }
}

}  // namespace mdlMainGenericCode
