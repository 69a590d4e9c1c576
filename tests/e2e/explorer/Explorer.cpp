/*
 * Works the workstation's windows like a user for one simulated day and records each distinct
 * fault it meets. A day is a run of one-line text steps: a replay file supplies them, or Generate
 * draws them by weight from what is on the screen and writes them to a script. Day::Step notes the
 * state before a step, lets Do turn the line into clicks and keys, and then compares windows,
 * simulator orders, journal and files with what it noted. A modal window opened by a step runs its
 * own event loop, from which ExplorerPrompt calls back into the day, so steps can nest. The checks
 * share the session's user, the accounts he gave and the orders already judged, which Began and
 * CheckSessionEnded must keep in step with the log-on state.
 */
#include "Explorer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "BulkRoad.h"
#include "Checks.h"
#include "MenuWalk.h"
#include "WorkstationRoad.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/prompt/Prompt.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/frmMainRix.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/controls/tape_strip.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/options.h"
#include "pelk/platform/registry.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/logon.h"
#include "pelk/sim/simulator.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/StartupValues.h"
#include "startup/Startup.h"
#include "startup/frmLogOn.h"
#include "testsupport/QtTestEnvironment.h"
#include "watch/frmMW.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

namespace explorer {

// One list for the whole process, handed out by reference so that CheckStepFaults can take its
// contents after a step and leave it empty for the next one.
std::vector<std::string>& CapturedFailures() {
    static std::vector<std::string> failures;
    return failures;
}

// Reduces a fault to the key by which Day::Found tells a new one from a repeat, by replacing the
// parts that vary from day to day. For example, check "books-agree" with the message "order 1204
// is PENDING" gives "books-agree:order # is PENDING", the same as for order 1377.
std::string Signature(const std::string& check, const std::string& message) {
    std::string out = check + ":";
    // The window a keyboard or stacking fault names is mostly where the day happened to be:
    // the fault is the same in any window.
    std::string text = message;
    if (check == "modal-focus") {
        static const std::regex window("frm[A-Za-z0-9_]+");
        text = std::regex_replace(text, window, "frm*");
    }
    // What a reopened window shows instead is the day's: the fault is the part that changed.
    if (check == "reopen-as-first") {
        // The window's name and the changed part stay, while both quoted texts go: "caption is "A"
        // at this opening, "B" at its first" keeps a single signature whatever A and B were.
        static const std::regex quoted("\"[^\"]*\"");
        text = std::regex_replace(text, quoted, "\"*\"");
    }
    // Which users' names and accounts a leak shows is the day's: the fault is the window's.
    static const std::regex account("\\b(INV[0-9]{4}|[A-Z]{3,8}[0-9]{2})\\b");
    // This must come before the digits are folded. Here INV0001 and DEALER01 both become <user>;
    // folded first, they would read INV# and DEALER# and one fault would count as two.
    text = std::regex_replace(text, account, "<user>");
    bool digits = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // A run of digits gives a single mark, so 5 and 999999 look alike, and a price such as
            // 12.50 becomes #.#.
            if (!digits) {
                out += '#';
            }
            digits = true;
            continue;
        }
        digits = false;
        if (c == '\n' || c == '\t') {
            out += ' ';
        } else {
            out += c;
        }
        // The length includes the check's name. Messages that differ after the cut share a
        // signature, so the telling part of a message belongs near its start.
        if (out.size() >= 120) {
            break;
        }
    }
    return out;
}

namespace {

namespace hands = uitest::hands;
using forms::FormBase;
using pelk::sim::DayOrderRecord;

// The longest wait, in milliseconds, for the log-on window to accept input, for a log-on to be
// answered and for the watch to appear.
constexpr int kAnswerMs = 10000;
// A book that shows an order as the server had it this long ago is behind.
constexpr int64_t kBooksBehindMs = 8000;
// The GUI answers within this.
constexpr int64_t kAnswerLimitMs = 2000;

// The demo users of the README's table; the refusals log on with the one password as well.
const std::vector<std::string> kUsers = {"DEALER01", "RIXDLR01", "INV0001",   "INV0002", "INV0011",
                                         "INV0013",  "LOCKED01", "EXPIRED01", "NOSEG01"};
std::vector<std::string> DemoUsers() {
    return {kUsers.begin(), kUsers.end()};
}
// Tells the two kinds of user apart by the name's prefix, case included. The order checks rest on
// it: an investor may order for himself alone, any other user for the accounts he gave in the
// session. An empty user counts as no investor.
bool Investor(const QString& user) {
    return user.startsWith(QLatin1String("INV"));
}

// An account or user name inside a text, as a whole word.
const QRegularExpression& AccountWord() {
    // Callers read group 1. The word boundaries make INV0001 match while INV00012 does not, and
    // lower-case names are not found. Signature holds the same pattern for its <user> mark, so a
    // change to one belongs in the other.
    static const QRegularExpression word(QStringLiteral("\\b(INV\\d{4}|[A-Z]{3,8}\\d{2})\\b"));
    return word;
}

// Keys a dealer's hands reach for, besides the menu items' own.
const std::vector<const char*> kKeys = {"F1",     "F2",     "F3",   "Shift+F2", "Shift+F3",
                                        "Escape", "Return", "Tab",  "Ctrl+B",   "Ctrl+E",
                                        "F4",     "F6",     "Down", "Up",       "Space"};

FormBase* Form(const QString& name) {
    return forms::FormRegistry::FindByName(name);
}
bool Showing(const QString& name) {
    const FormBase* f = Form(name);
    return f != nullptr && f->Visible();
}
// Null when the form is not found, which lets a step that names a window already gone do nothing.
// The default type is enough for clicking and typing; a caller that needs a grid, a line edit or a
// button names that type.
template <typename W = QWidget>
W* Control(const QString& form, const QString& name) {
    FormBase* f = Form(form);
    return f == nullptr ? nullptr : forms::FindControl<W>(*f->widget(), name);
}

// A missing box reads as an empty text, the same as a box that is there and empty. Generate turns
// it into a number for {AWAY}, where empty counts as 0.
QString Text(const QString& form, const QString& name) {
    auto* edit = Control<QLineEdit>(form, name);
    return edit == nullptr ? QString() : edit->text();
}

// "form.control" split.
std::pair<QString, QString> Path(const QString& path) {
    // Splits at the first dot, so "frmEQOrderEntry.edtQty" gives the form and the box. Without a
    // dot the whole text is the form and the control's name is empty.
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    return dot < 0 ? std::pair(path, QString()) : std::pair(path.left(dot), path.mid(dot + 1));
}

// Covers the two kinds of widget that CheckSessionLeak collects; anything else reads as empty and
// so can hold no account.
QString WidgetText(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return edit->text();
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text();
    }
    return {};
}

// The place of a widget for a fault's text: its form and its name.
QString Named(const QWidget* w) {
    // A widget without an object name is given by its class, and one outside any form by its name
    // alone, so the text of a fault has something to point to in each case.
    const FormBase* form = forms::FormOf(w);
    const QString name = w->objectName().isEmpty()
                             ? QString::fromLatin1(w->metaObject()->className())
                             : w->objectName();
    return form != nullptr ? form->name() + QLatin1Char('.') + name : name;
}

// Built on the first call and then kept for the life of the process, so the Instrument pointers
// that EquityOf and SomeEquities hand out stay valid.
const pelk::gen::Universe& Universe() {
    static const pelk::gen::Universe universe = pelk::gen::BuildUniverse(pelk::gen::Options{});
    return universe;
}
// Null for a symbol that is no NSE equity, which includes the empty text of a box nobody has
// filled; ValueFor then takes a random equity instead.
const pelk::gen::Instrument* EquityOf(const QString& symbol) {
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        if (i.segment == pelk::gen::Segment::NseEquity &&
            QString::fromStdString(i.symbol) == symbol) {
            return &i;
        }
    }
    return nullptr;
}
std::vector<const pelk::gen::Instrument*> SomeEquities() {
    std::vector<const pelk::gen::Instrument*> some;
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        // The first six of series EQ in the universe's own order. Any and the bulk file's modulo
        // both need this list to hold at least one.
        if (i.segment == pelk::gen::Segment::NseEquity && i.series == "EQ" && some.size() < 6) {
            some.push_back(&i);
        }
    }
    return some;
}
// Prices are whole numbers of ten-thousandths: 1234500 becomes "123.45". Two decimals are printed,
// so anything finer is rounded away.
std::string Price(int64_t price1e4) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(price1e4) / 10000.0);
    return text;
}

// Declared ahead because the prompt refers to the day while the day holds the prompt by value. For
// the same reason showModal is defined below Day, where its members are known.
class Day;

// Message boxes answered as the script says (`answer`), else with the answer that goes on (Yes,
// OK); file and colour dialogs cancelled; a modal window worked by the day's own steps.
class ExplorerPrompt final : public prompt::IPrompt {
public:
    // Registers its own address, hence no copying, and remembers the prompt it replaced so that
    // the destructor can put it back. The day is still under construction here, so its reference
    // may be stored but not used.
    explicit ExplorerPrompt(Day& day) : day_(day) { previous_ = prompt::InstallPrompt(this); }
    ~ExplorerPrompt() override { prompt::InstallPrompt(previous_); }
    ExplorerPrompt(const ExplorerPrompt&) = delete;
    ExplorerPrompt& operator=(const ExplorerPrompt&) = delete;

    // Answers are used in the order queued, one for each box that offers a choice. One that no box
    // has taken yet stays for a later step's box.
    void Queue(prompt::VbMsgBoxResult answer) { answers_.push_back(answer); }
    // Moves the texts out and leaves the list empty, so CheckSays judges each box once.
    QStringList TakeTexts() { return std::exchange(texts_, {}); }
    // How many boxes, inputs and modal windows the user has been shown so far.
    int64_t Shown() const { return shown_; }

    prompt::VbMsgBoxResult message(const QString& text, const QString& /*title*/,
                                   prompt::Icon /*icon*/, prompt::Buttons buttons,
                                   int /*defaultButton*/) override {
        texts_ << text;
        ++shown_;
        std::fprintf(stderr, "explorer: box: %s\n", text.toStdString().c_str());
        using B = prompt::Buttons;
        // Returns before the queue is looked at: a box with OK alone uses up no queued answer,
        // which stays for the next real question.
        if (buttons == B::OK) {
            return prompt::vbOK;
        }
        prompt::VbMsgBoxResult answer = prompt::vbYes;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        // The queue speaks in Yes, No and Cancel, and each set of buttons maps that to an answer
        // it has: for OK/Cancel, Yes becomes OK and anything else Cancel. The boxes with a fixed
        // answer below still use up a queued one, because it was taken before the switch.
        switch (buttons) {
            case B::OKCancel:
                return answer == prompt::vbYes ? prompt::vbOK : prompt::vbCancel;
            case B::AbortRetryIgnore:
                return prompt::vbIgnore;
            case B::RetryCancel:
                return prompt::vbCancel;
            case B::YesNo:
                // A Yes/No box has no Cancel button, so a queued Cancel is given as No.
                return answer == prompt::vbCancel ? prompt::vbNo : answer;
            default:
                return answer;
        }
    }
    // No value means the input was cancelled. The text is still kept and counted, since the user
    // did see something; the file, colour and font dialogs below count as nothing shown.
    std::optional<QString> input(const QString& text, const QString&, const QString&) override {
        texts_ << text;
        ++shown_;
        return std::nullopt;
    }
    std::optional<QString> stockInput(const QString& text, const QString&,
                                      const QString&) override {
        texts_ << text;
        ++shown_;
        return std::nullopt;
    }
    std::optional<QString> saveFile(const prompt::FileRequest&) override { return std::nullopt; }
    // The file the next open dialog picks (a bulk upload's orders).
    void QueueFile(const QString& path) { files_.push_back(path); }
    // Each queued path serves one dialog, and with none queued the dialog is cancelled. A path
    // stays queued when the step that should have opened the dialog did not.
    std::optional<QString> openFile(const prompt::FileRequest&) override {
        if (files_.empty()) {
            return std::nullopt;
        }
        const QString path = files_.front();
        files_.pop_front();
        return path;
    }
    std::optional<QColor> pickColour(const QColor&) override { return std::nullopt; }
    std::optional<QFont> pickFont(const QFont&) override { return std::nullopt; }
    std::optional<QString> pickFolder(const QString&, const QString&) override {
        return std::nullopt;
    }
    void showModal(FormBase& form) override;
    bool printerAvailable() override { return false; }

private:
    Day& day_;
    prompt::IPrompt* previous_ = nullptr;
    std::deque<prompt::VbMsgBoxResult> answers_;
    std::deque<QString> files_;
    QStringList texts_;
    // Only grows. Step compares its value before and after a step to learn whether the user was
    // shown a box, an input or a modal window.
    int64_t shown_ = 0;
};

// One order the day sent: who was logged on, which accounts the entry windows showed.
struct Sent {
    // The user at the time the order was first seen, empty if nobody was logged on. CheckBooks
    // uses it to decide in whose books a dealer's order belongs.
    QString user;
    QStringList shown;
    int step = 0;
    // When CheckBooks first found the order fully executed, not when the trade took place. The
    // time a book is given to catch up runs from here; empty until then.
    std::optional<std::chrono::steady_clock::time_point> traded;
};

// The state of one day, used for a single Run. Step, InsideModal and the prompt call one another
// through it, so a member set at the start of a step may already hold a nested step's value when
// the outer step goes on; what must survive that is kept in locals.
class Day {
public:
    // A replay fills lines_ and writes no script; a generated day opens the script and heads it
    // with its seed.
    explicit Day(const DayOptions& options)
        : options_(options), rng_(options.seed), prompt_(*this) {
        if (!options_.replay.empty()) {
            std::ifstream in(options_.replay);
            for (std::string line; std::getline(in, line);) {
                // Lines that start with # are passed over, so a script can be replayed as it was
                // written, its seed line included.
                if (!line.empty() && line[0] != '#') {
                    lines_.push_back(line);
                }
            }
        } else {
            script_.open(options_.script);
            script_ << "# seed " << options_.seed << "\n";
        }
        report_.open(options_.report);
    }

    std::vector<Fault> Run();
    void InsideModal(FormBase& form);
    void ErrorReportShown(FormBase& form) {
        Found("error-report", "the Error Report window opened: " + form.Caption().toStdString());
    }

private:
    bool Over() const;
    std::optional<std::string> NextLine(FormBase* modal);
    std::string Generate(FormBase* modal);
    void Step(const std::string& line);
    void Do(const std::string& line);
    void DoLogon(const QString& user, bool wrong);
    void Began(const QString& user);
    void Found(const std::string& check, const std::string& message);

    // The checks, after every step.
    void CheckAll();
    void CheckSessionEnded();
    void CheckOrders();
    void CheckSessionLeak();
    void CheckBooks();
    void CheckErrorReport();
    void CheckStepFaults();
    void CheckAnswers();
    void CheckSays();
    void CheckJournal(bool userShown);
    void CheckOtherUsersFiles();
    void CheckReopened(FormBase& form);
    // What the user can see that tells him something happened: the windows shown, the banner.
    QStringList Seen() const;

    QStringList ShownAccounts() const;
    std::vector<DayOrderRecord> SessionOrders() const;

    // Generation.
    struct Choice {
        // A candidate step and its weight against the others. The weights need not add up to
        // anything: a step of weight 4 is drawn twice as often as one of weight 2.
        std::string line;
        double weight;
    };
    void AddFormSteps(FormBase& form, double weight, std::vector<Choice>& out);
    std::string ValueFor(const QString& form, const QString& box);
    template <typename T>
    const T& Any(const std::vector<T>& from) {
        // The list must not be empty, because size() - 1 would wrap round. The reference points
        // into the list, so with a temporary list the value has to be copied within the same
        // expression.
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng_)];
    }

    DayOptions options_;
    // The one source of chance for the day. The draws also depend on which windows stand open and
    // when, so a replay reads the written steps rather than starting again from the seed.
    std::mt19937_64 rng_;
    ExplorerPrompt prompt_;
    // Declared after prompt_ and so destroyed before it: boxes raised while the workstation is
    // taken down still meet the day's prompt.
    std::unique_ptr<uitest::WorkstationRoad> road_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    std::ofstream script_;
    std::ofstream report_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    int step_ = 0;
    std::string line_;
    std::string lastKind_;
    // The form the last step acted on, empty when the step found no target. AddFormSteps uses it
    // to favour the order button of a form just typed into, and CheckOrders to recognise a bulk
    // upload.
    QString lastForm_;
    bool stop_ = false;
    int modalDepth_ = 0;

    // Steps of a routine under way (an order placed from a watch row, a log-off and on), taken
    // one after the other; a placeholder in braces is resolved as its step comes.
    std::deque<std::string> plan_;
    // The side of the plan's order, kept because {AWAY} is resolved several steps after the side
    // was drawn.
    bool planSells_ = false;

    // The session, and the user of the last one.
    QString user_;
    // The product map of the logged-on user. Zero holds no segment, so with a user missing from
    // the users file each new order with a known instrument is reported.
    uint16_t segments_ = 0;
    // The files of the users not logged on, as they were at the log-on.
    FileBytes othersFiles_;
    QString lastUser_;
    // The accounts this session typed, picked or named in a bulk file. A dealer's orders must be
    // for one of them, and CheckSessionLeak does not count them as another user's.
    std::set<QString> sessionTyped_;
    // What the sessions of each user showed or were given: the accounts typed, his name.
    std::map<QString, std::set<QString>> ofUser_;
    // The order numbers pelksim held before the workstation started; SessionOrders leaves them
    // out, and the rest is the day's own.
    std::set<std::string> generated_;
    // The orders already judged, by order number. Its size also tells CheckOrders how many session
    // orders to expect before a new one has come in.
    std::map<std::string, Sent> sent_;
    QString lastReport_;
    // Read before the step, since the click that sends an order may also change the boxes; the
    // order is compared with what stood there when the user clicked.
    QStringList shownBefore_;
    // The windows shown before the step, and what each window showed at its first opening of
    // the day, by the user and the step that opened it.
    std::set<QString> visibleBefore_;
    // Where the step came from: the window in front, and the watch row it had picked.
    std::string openedFrom_;
    // Keyed by user, form, step and instrument, joined by tabs. CheckReopened adds the entries,
    // and a command that stores what its window shows removes that user's entries for the form.
    std::map<std::string, WindowShown> firstShown_;

    // The day journal's lines, read after each step.
    std::unique_ptr<FolderLines> journal_;

    std::vector<Fault> faults_;
    std::set<std::string> signatures_;
    std::set<std::string> kinds_;
    std::set<QString> windows_;
};

void ExplorerPrompt::showModal(FormBase& form) {
    texts_ << QStringLiteral("modal ") + form.name();
    ++shown_;
    QPointer<QWidget> window = form.widget();
    const bool report = form.name() == QLatin1String("frmShowError");
    // Queued before RunModal, which does not return while the window is open: the timer fires
    // inside the modal loop and works the window from there. The window is the timer's context
    // object, so if it is destroyed first the call is dropped.
    QTimer::singleShot(0, window, [this, &form, window, report] {
        uitest::WaitFor(
            [window] { return !window || !window->isVisible() || window->isActiveWindow(); }, 1000);
        if (!window || !window->isVisible()) {
            return;
        }
        // The Error Report is recorded and put away at once; working it like any other window
        // would spend the day's steps on it.
        if (report) {
            day_.ErrorReportShown(form);
            form.Hide();
            return;
        }
        day_.InsideModal(form);
    });
    prompt::RunModal(form);
}

// A replay runs to the end of its lines whatever the limits say. A generated day ends at its
// number of steps or its seconds, whichever comes first, and steps inside modal windows count too.
bool Day::Over() const {
    if (stop_) {
        return true;
    }
    if (!options_.replay.empty()) {
        return next_ >= lines_.size();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return step_ >= options_.steps || elapsed > std::chrono::seconds(options_.seconds);
}

std::optional<std::string> Day::NextLine(FormBase* modal) {
    if (Over()) {
        return std::nullopt;
    }
    if (!options_.replay.empty()) {
        return lines_[next_++];
    }
    std::string line = Generate(modal);
    // Written and flushed before the step runs, so that if the step brings the process down, the
    // script ends with the line that did it.
    script_ << line << "\n";
    script_.flush();
    return line;
}

void Day::InsideModal(FormBase& form) {
    ++modalDepth_;
    // A step may end the session (a server restart), and the log-off destroys the window: it is
    // read only while its widget lives.
    const QPointer<QWidget> alive = form.widget();
    // The widget pointer is asked first: once the widget is gone, the form must not be touched.
    // Each use of the form below follows a fresh call, because any click or wait in between may
    // have ended the window.
    const auto shown = [&] { return alive && form.Visible(); };
    // A window that closes by itself (a download's progress) is waited for.
    uitest::WaitFor([&] { return !shown(); }, 3000);
    if (shown()) {
        CheckReopened(form);
    }
    // At most twelve steps, so a window that stays open cannot use up the whole day; what is still
    // open after that is closed below.
    for (int n = 0; n < 12 && shown(); ++n) {
        const std::optional<std::string> line = NextLine(&form);
        if (!line) {
            break;
        }
        // This runs inside the outer step's Do, whose action opened the window. The inner step has
        // its own number and checks, and overwrites line_, shownBefore_ and visibleBefore_.
        Step(*line);
    }
    // Left open by the day's steps: Escape, else its close button, else it is put away.
    if (shown()) {
        hands::KeyTo(form.widget(), Qt::Key_Escape);
    }
    for (const char* close : {"cmdCancel", "cmdClose", "cmdExit"}) {
        if (!shown()) {
            break;
        }
        if (auto* button = Control<QAbstractButton>(form.name(), QString::fromLatin1(close));
            shown() && button != nullptr && button->isVisible() && button->isEnabled()) {
            hands::Click(button);
        }
    }
    if (shown()) {
        form.Hide();
    }
    --modalDepth_;
}

std::vector<Fault> Day::Run() {
    road_ = std::make_unique<uitest::WorkstationRoad>();
    // The day journal written to a folder of the day's, for its lines at ERR.
    const std::filesystem::path logs = road_->root() / "Logs";
    std::filesystem::create_directories(logs);
    // The folder and the two log settings are in place before Start below, so the workstation's
    // start already runs with them.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "File_Log",
                                logs.string() + "/");
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace",
                                "1");
    journal_ = std::make_unique<FolderLines>(logs, "DayJournal");
    const auto orders = pelk::sim::EquityOrdersOf(road_->sim());
    // Taken before the workstation starts, so no order of the day's sessions can be among them.
    for (const DayOrderRecord& r : orders->OrdersOfDay()) {
        generated_.insert(r.orderNo);
    }
    road_->Start();
    lastReport_ = err::ReportText();
    // The start's own lines are no step's.
    journal_->Take();
    // Steps inside a modal window are fetched by InsideModal, not here; this loop sees the steps
    // given to the main window.
    while (const std::optional<std::string> line = NextLine(nullptr)) {
        Step(*line);
    }
    for (const std::string& kind : kinds_) {
        report_ << "KIND " << kind << "\n";
    }
    for (const QString& window : windows_) {
        report_ << "WINDOW " << window.toStdString() << "\n";
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count();
    // The last line of a day that ran to its end, with its number of steps and its milliseconds. A
    // report without it belongs to a day that was cut off.
    report_ << "END " << step_ << " " << ms << "\n";
    report_.flush();
    return faults_;
}

void Day::Found(const std::string& check, const std::string& message) {
    const std::string signature = Signature(check, message);
    // The first fault of a signature is reported and later ones are dropped, so one fault that
    // shows after each step fills neither the list nor the report.
    if (!signatures_.insert(signature).second) {
        return;
    }
    faults_.push_back({check, step_, line_, message});
    report_ << "FAULT " << check << "\t" << step_ << "\t" << line_ << "\t" << message << "\n";
    report_.flush();
    std::fprintf(stderr, "explorer: %s at step %d (%s): %s\n", check.c_str(), step_, line_.c_str(),
                 message.c_str());
    // With an expected check the day stops at its first matching fault. Without an expected
    // signature any new fault of that check will do. stop_ takes effect through Over, which ends
    // the main loop and a modal window's loop alike.
    if (!options_.expect.empty() && options_.expect == check &&
        (options_.signature.empty() || options_.signature == signature)) {
        stop_ = true;
    }
}

// Notes the state, acts, then checks, in that order; the checks compare against what was noted
// here. The line passed in is the only thing a step depends on, so generated and replayed days run
// alike.
void Day::Step(const std::string& line) {
    ++step_;
    const std::string saved = line_;
    line_ = line;
    std::fprintf(stderr, "explorer: step %d: %s\n", step_, line.c_str());
    shownBefore_ = ShownAccounts();
    visibleBefore_.clear();
    openedFrom_.clear();
    // Records where the user stood before the step: the active form and, for the watch, column 1
    // of its current row. CheckReopened needs it because the same key opens a ticket for a
    // different instrument from each row.
    if (FormBase* active = forms::FormRegistry::ActiveForm(); active != nullptr) {
        openedFrom_ = active->name().toStdString();
        if (auto* watch = dynamic_cast<frmMW*>(active)) {
            if (auto* view = watch->grdMW().widget()->findChild<QTableView*>();
                view != nullptr && view->currentIndex().isValid()) {
                openedFrom_ += " " + view->model()
                                         ->index(view->currentIndex().row(), 1)
                                         .data()
                                         .toString()
                                         .toStdString();
            }
        }
    }
    for (FormBase* f : forms::FormRegistry::LoadedForms()) {
        if (f->Visible()) {
            visibleBefore_.insert(f->name());
        }
    }
    // The count of boxes and the windows seen are locals, so a nested step cannot overwrite them,
    // and a box that appears inside a modal window also counts as shown for the outer step.
    const int64_t boxes = prompt_.Shown();
    const QStringList seen = Seen();
    Do(line);
    // A nested step has left its own line here; the checks must name the step that is being
    // judged.
    line_ = line;
    if (road_->ended() > 0) {
        // The program ended itself (a broken master file's box asks for a restart): a restart
        // is a new process, so the day ends here, and nothing of the ended program is checked.
        std::fprintf(stderr, "explorer: the program ended itself at step %d\n", step_);
        // The step is recorded before the early return, so the kind that ended the program still
        // appears among the day's kinds.
        lastKind_ = line.substr(0, line.find(' '));
        kinds_.insert(lastKind_);
        stop_ = true;
        return;
    }
    CheckAll();
    CheckJournal(prompt_.Shown() != boxes || Seen() != seen);
    CheckOtherUsersFiles();
    // Windows showing now that were not before the step are taken as opened by it. A window that
    // was already open is not compared again, whatever the step changed in it.
    for (FormBase* f : forms::FormRegistry::LoadedForms()) {
        if (f->Visible() && !visibleBefore_.contains(f->name())) {
            CheckReopened(*f);
        }
    }
    lastKind_ = line.substr(0, line.find(' '));
    kinds_.insert(lastKind_);
    (void)saved;
}

// ---- the steps ----

void Day::DoLogon(const QString& user, bool wrong) {
    frmMainRix& main = road_->Main();
    // The log-on window may already stand open, at the start or after a refusal. Otherwise the
    // menu item opens it, and when that cannot be picked, as during a session, the step does
    // nothing.
    if (!(road_->LogonWindow() != nullptr && road_->LogonWindow()->Visible())) {
        if (!hands::Pick(main.Action(menus::mniLogOn))) {
            return;
        }
    }
    frmLogOn* logon = nullptr;
    if (!uitest::WaitFor(
            [&] {
                // Fetched again on each turn, as the window may come into being during the wait.
                // Its button must be enabled too, or the typed log-on would go nowhere.
                logon = road_->LogonWindow();
                return logon != nullptr && logon->Visible() && logon->cmdLogin()->isEnabled();
            },
            kAnswerMs)) {
        return;
    }
    // These log-ons take the typed road below, which also ends on a refusal: it waits for
    // completion, or for the button enabled again with a changed status text.
    const bool refused = wrong || user.startsWith(QLatin1String("LOCKED")) ||
                         user.startsWith(QLatin1String("EXPIRED")) ||
                         user.startsWith(QLatin1String("NOSEG"));
    if (!refused) {
        std::string why;
        if (road_->LogOn(user, QString::fromStdString(road_->password()), &why)) {
            Began(user);
            // The window manager's part: the main window is the active one.
            main.activateWindow();
            QApplication::setActiveWindow(&main);
            uitest::WaitFor([] { return Showing(QStringLiteral("frmMW")); }, kAnswerMs);
        }
        return;
    }
    // Cleared so that the wait below sees the completion of this attempt and not one left from an
    // earlier session.
    startup::State().LogonCompleted = false;
    const QString before = logon->lblStatus()->text();
    hands::TypeInto(logon->edtUsername(), user);
    hands::TypeInto(logon->edtPassword(), wrong ? QStringLiteral("Wrong#Pass1")
                                                : QString::fromStdString(road_->password()));
    hands::Click(logon->cmdLogin());
    uitest::WaitFor(
        [&] {
            return startup::State().LogonCompleted ||
                   (logon->cmdLogin()->isEnabled() && logon->lblStatus()->text() != before);
        },
        kAnswerMs);
    // A log-on that was meant to be refused but went through still begins a session, so that the
    // checks know who is logged on.
    if (startup::State().LogonCompleted && !logon->Visible()) {
        Began(user);
    }
}

// Must follow each completed log-on: it resets what belongs to the session and takes the new
// user's files and rights as the basis for the checks.
void Day::Began(const QString& user) {
    user_ = user;
    sessionTyped_.clear();
    // A user's own name counts among his words from the start, so a later session of someone else
    // that shows it is found even if he typed nothing.
    ofUser_[user].insert(user);
    // The files of everyone else as they stand now. CheckOtherUsersFiles compares with this after
    // each step, so writes made before this point are not blamed on the session.
    othersFiles_ = OtherUsersFiles(road_->root(), DemoUsers(), user.toStdString());
    // The segments pelksim's log-on reply gave him: the product map of its users file.
    segments_ = 0;
    if (const auto users = pelk::gen::ReadUsersFile(pelk::sim::UsersFile(road_->root()))) {
        for (const pelk::gen::UserRecord& u : *users) {
            // Case is ignored here. If no record matches, the map stays zero.
            if (QString::fromStdString(u.id).compare(user, Qt::CaseInsensitive) == 0) {
                segments_ = u.productMap;
            }
        }
    }
}

// Carries out one line. An unknown verb, a missing word or a control that is not there, visible
// and enabled leaves things as they are, so a replayed step whose window did not open this time
// does no harm to the rest of the day.
void Day::Do(const std::string& text) {
    std::istringstream in(text);
    std::string verb;
    in >> verb;
    std::string rest;
    // The rest of the line is kept whole as well as split into words, because a typed value may
    // hold spaces or be empty. In "type frmEQOrderEntry.edtSymbol ABC (EQ)" the words give the
    // path, and the value "ABC (EQ)" is cut from the whole.
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') {
        rest.erase(0, 1);
    }
    const QString args = QString::fromStdString(rest);
    const QStringList words = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    frmMainRix& main = road_->Main();
    lastForm_.clear();
    if (verb == "logon" && !words.isEmpty()) {
        DoLogon(words[0], words.size() > 1 && words[1] == QLatin1String("wrong"));
    } else if (verb == "auth" && !words.isEmpty()) {
        if (!Showing(QStringLiteral("frmAuthentication"))) {
            return;
        }
        if (words[0] == QLatin1String("cancel")) {
            hands::Click(Control(QStringLiteral("frmAuthentication"), QStringLiteral("cmdCancel")));
        } else {
            hands::TypeInto(
                Control(QStringLiteral("frmAuthentication"), QStringLiteral("edtPassword")),
                words[0] == QLatin1String("wrong") ? QStringLiteral("Wrong#Pass1")
                                                   : QString::fromStdString(road_->password()));
            hands::Click(Control(QStringLiteral("frmAuthentication"), QStringLiteral("cmdSubmit")));
        }
        uitest::WaitFor([] { return !Showing(QStringLiteral("frmAuthentication")); }, 3000);
        main.activateWindow();
        QApplication::setActiveWindow(&main);
    } else if (verb == "password" && words.size() > 1) {
        // The demo password, or a wrong one, into a password box: the script holds no secret.
        const auto [form, name] = Path(words[0]);
        QWidget* w = Control(form, name);
        if (w == nullptr || !w->isVisible() || !w->isEnabled()) {
            return;
        }
        lastForm_ = form;
        hands::TypeInto(w, words[1] == QLatin1String("ok")
                               ? QString::fromStdString(road_->password())
                               : QStringLiteral("Wrong#Pass1"));
    } else if (verb == "file" && words.size() > 2 && words[0] == QLatin1String("orders")) {
        // A bulk upload file of resting buys for the investor, for the next open dialog.
        const QString path =
            QString::fromStdString((road_->root() / "explorer-orders.csv").string());
        QStringList rows;
        const std::vector<const pelk::gen::Instrument*> equities = SomeEquities();
        // Between one and five lines, whatever the number says; a text that is no number reads as
        // 0 and gives one. Each is a buy four ticks under the base price: base 1000000 with tick
        // 500 gives 998000, written "99.80".
        for (int n = 0; n < std::clamp(words[2].toInt(), 1, 5); ++n) {
            const pelk::gen::Instrument& i = *equities[static_cast<size_t>(n) % equities.size()];
            rows << dealersday::BulkLine(
                i, 1, QString::fromStdString(Price(i.basePrice1e4 - 4 * i.tickSize1e4)), words[1]);
        }
        if (dealersday::WriteBulkFile(path, rows)) {
            prompt_.QueueFile(path);
            // The account in the file counts as given by the user, so CheckOrders accepts a
            // dealer's orders for it.
            sessionTyped_.insert(words[1]);
        }
    } else if (verb == "menu" && !words.isEmpty()) {
        if (words[0] == QLatin1String(menus::mniLogoff)) {
            // Goes to the end of the queue: an unused "answer no" from an earlier step is still
            // taken first by the next question.
            prompt_.Queue(prompt::vbYes);
        }
        hands::Pick(main.Action(words[0]));
    } else if (verb == "tool" && !words.isEmpty()) {
        // The tool bar's button of that name, clicked.
        for (QToolBar* bar : main.findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                // A tool bar button has no name of its own here; it is found through its action's
                // object name and the widget the bar made for that action.
                if (QWidget* button =
                        action->objectName() == words[0] ? bar->widgetForAction(action) : nullptr;
                    button != nullptr && button->isVisible() && button->isEnabled()) {
                    hands::Click(button);
                    return;
                }
            }
        }
    } else if (verb == "key" && !words.isEmpty()) {
        const QKeySequence sequence =
            QKeySequence::fromString(words[0], QKeySequence::PortableText);
        if (!sequence.isEmpty()) {
            // Only the first chord of a sequence is pressed.
            const QKeyCombination k = sequence[0];
            if (const FormBase* active = forms::FormRegistry::ActiveForm()) {
                // Set before the key is sent, since the key may close the window or make another
                // one active.
                lastForm_ = active->name();
            }
            hands::Key(k.key(), k.keyboardModifiers().toInt());
        }
    } else if ((verb == "click" || verb == "type" || verb == "pick") && !words.isEmpty()) {
        const auto [form, name] = Path(words[0]);
        QWidget* w = Control(form, name);
        if (w == nullptr || !w->isVisible() || !w->isEnabled()) {
            return;
        }
        lastForm_ = form;
        if (verb == "click") {
            hands::Click(w);
            // What the user stored is what the window opens with from now on.
            if (SavesWhatItShows(form.toStdString(), name.toStdString())) {
                // The prefix, such as "DEALER01", tab, "frmEntrySet", tab, covers every step and
                // instrument by which this user opened the form. With those entries gone, the next
                // opening becomes the new basis.
                const std::string prefix = user_.toStdString() + "\t" + form.toStdString() + "\t";
                std::erase_if(firstShown_,
                              [&prefix](const auto& f) { return f.first.starts_with(prefix); });
            }
        } else if (verb == "type") {
            // Takes all that follows the first space, so spaces inside the value survive and a
            // line ending in a space types an empty text.
            const QString value = args.section(QLatin1Char(' '), 1);
            hands::TypeInto(w, value);
            // An account counts as given whichever box it was typed into; CheckOrders and
            // CheckSessionLeak both read the set.
            for (auto it = AccountWord().globalMatch(value); it.hasNext();) {
                sessionTyped_.insert(it.next().captured(1));
            }
        } else if (const QPointer<QComboBox> combo = qobject_cast<QComboBox*>(w);
                   combo != nullptr && words.size() > 1) {
            // The list's window may go while the hands' events run (a lost link closes it).
            const int wanted = std::min(words[1].toInt(), combo->count() - 1);
            if (wanted < 0) {
                return;
            }
            if (words.size() > 2 && words[2] == QLatin1String("mouse")) {
                hands::Click(combo);
                // The pointer is tested again, because the click ran events that may have
                // destroyed the list along with its window.
                if (QAbstractItemView* list = combo ? combo->view() : nullptr;
                    list != nullptr && list->isVisible()) {
                    hands::ClickItem(list, list->model()->index(wanted, combo->modelColumn()));
                }
            } else {
                // Moves from the current entry by arrow keys: from 2 to 5 is three times Down,
                // from 2 to 0 twice Up. The pointer is tested before each key.
                const int steps = wanted - combo->currentIndex();
                combo->setFocus();
                for (int n = 0; n < std::abs(steps) && combo; ++n) {
                    hands::KeyTo(combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
                }
            }
            if (!combo) {
                return;
            }
            // Reads what the box shows after the picking rather than the entry that was asked for,
            // so the account noted is the one the user really has.
            for (auto it = AccountWord().globalMatch(combo->currentText()); it.hasNext();) {
                sessionTyped_.insert(it.next().captured(1));
            }
        }
    } else if (verb == "row" && !words.isEmpty()) {
        auto* watch = dynamic_cast<frmMW*>(Form(QStringLiteral("frmMW")));
        if (watch == nullptr || !watch->Visible()) {
            return;
        }
        auto* view = watch->grdMW().widget()->findChild<QTableView*>();
        // Rows of this step count from 1, so "row 1" is the model's row 0; the rows of a "cell"
        // step count from 0.
        const int row = words[0].toInt() - 1;
        if (view == nullptr || row < 0 || row >= view->model()->rowCount()) {
            return;
        }
        QWidget* const top = view->window();
        if (QApplication::activeWindow() != top) {
            top->activateWindow();
            QApplication::setActiveWindow(top);
        }
        lastForm_ = QStringLiteral("frmMW");
        hands::ClickItem(view, view->model()->index(row, 1));
    } else if (verb == "cell" && words.size() > 1) {
        const auto [form, name] = Path(words[0]);
        auto* grid = Control<grid::DataGrid>(form, name);
        if (grid == nullptr || !grid->isVisible() || grid->view() == nullptr) {
            return;
        }
        QTableView* view = grid->view();
        const int row = words[1].toInt();
        // The optional third word names a field; without it column 1 is clicked. The test below
        // turns away a negative column.
        const int column = words.size() > 2 ? grid->columnByField(words[2]) : 1;
        if (row < 0 || row >= view->model()->rowCount() || column < 0) {
            return;
        }
        lastForm_ = form;
        hands::ClickItem(view, view->model()->index(row, column));
    } else if (verb == "close" && words.size() > 1) {
        FormBase* f = Form(words[0]);
        // Forms that are not framed in a sub-window cannot be closed or minimised by this step.
        if (f == nullptr || !f->Visible() || f->subWindow() == nullptr) {
            return;
        }
        if (words[1] == QLatin1String("min")) {
            f->subWindow()->showMinimized();
        } else {
            f->subWindow()->close();
        }
    } else if (verb == "answer" && !words.isEmpty()) {
        // Any word other than "no" and "cancel" queues a Yes.
        prompt_.Queue(words[0] == QLatin1String("no")       ? prompt::vbNo
                      : words[0] == QLatin1String("cancel") ? prompt::vbCancel
                                                            : prompt::vbYes);
    } else if (verb == "sim") {
        char day[8];
        // Keeps the last four digits of the simulator's date, padded with zeros: a remainder of
        // 305 becomes "0305". This is filled in as the step runs, so a script keeps the
        // placeholder and can be replayed on another day.
        std::snprintf(day, sizeof day, "%04d", road_->sim().Date() % 10000);
        QString command = args;
        command.replace(QLatin1String("{MMDD}"), QLatin1String(day));
        const std::string answer = road_->sim().Command(command.toStdString());
        std::fprintf(stderr, "explorer: pelksim answers: %s\n", answer.c_str());
    } else if (verb == "show" && !words.isEmpty()) {
        // What a window's boxes hold, into the day's log: for reading a find.
        if (FormBase* f = Form(words[0])) {
            for (QLineEdit* edit : f->widget()->findChildren<QLineEdit*>()) {
                // Boxes that hide their text are left out, so no password gets into the log.
                if (edit->echoMode() == QLineEdit::Normal) {
                    std::fprintf(stderr, "explorer: %s holds \"%s\"\n",
                                 Named(edit).toStdString().c_str(),
                                 edit->text().toStdString().c_str());
                }
            }
        }
        // And which look-ahead lists are open, where the keyboard is.
        for (QWidget* w : QApplication::allWidgets()) {
            if (qobject_cast<widgets::LookAheadList*>(w) != nullptr && w->isVisible()) {
                std::fprintf(stderr, "explorer: the list %s is open\n",
                             Named(w).toStdString().c_str());
            }
        }
        std::fprintf(stderr, "explorer: %s has the keyboard, %s is active\n",
                     QApplication::focusWidget() != nullptr
                         ? Named(QApplication::focusWidget()).toStdString().c_str()
                         : "nothing",
                     QApplication::activeWindow() != nullptr
                         ? Named(QApplication::activeWindow()).toStdString().c_str()
                         : "nothing");
    } else if (verb == "wait" && !words.isEmpty()) {
        // A text that is no number waits 0 ms, and no single step can hold the day for more than
        // 30 seconds.
        uitest::ProcessEventsFor(std::clamp(words[0].toInt(), 0, 30000));
    }
}

// ---- the checks ----

void Day::CheckAll() {
    for (FormBase* f : forms::FormRegistry::LoadedForms()) {
        if (f->Visible()) {
            windows_.insert(f->name());
        }
    }
    // This comes first because a later check waits and handles events meanwhile, which would use
    // up the pending work whose duration is measured here.
    CheckAnswers();
    // Must run before the checks that read user_: after a step that logged off, they are to see
    // that nobody is logged on.
    CheckSessionEnded();
    CheckErrorReport();
    CheckStepFaults();
    CheckOrders();
    CheckSessionLeak();
    CheckBooks();
    CheckSays();
}

void Day::CheckAnswers() {
    QElapsedTimer timer;
    timer.start();
    // Times one pass over the events the step left waiting; a handler that blocks makes the pass
    // long. Work done inside the step itself is not measured here.
    QCoreApplication::processEvents();
    if (timer.elapsed() > kAnswerLimitMs) {
        Found("gui-answers",
              "the GUI did not answer for " + std::to_string(timer.elapsed()) + " ms");
    }
}

void Day::CheckSessionEnded() {
    if (user_.isEmpty()) {
        return;
    }
    QAction* logon = road_->Main().Action(menus::mniLogOn);
    // Read from the windows rather than from the step, so that a log-off from the menu, one forced
    // by the server and a lost session are noticed in the same way.
    const bool ended = (logon != nullptr && logon->isEnabled()) ||
                       (road_->LogonWindow() != nullptr && road_->LogonWindow()->Visible());
    if (ended) {
        lastUser_ = user_;
        // The accounts move to the user's own record before the session's set is cleared; from
        // then on they count as his in the sessions of others.
        ofUser_[user_].insert(sessionTyped_.begin(), sessionTyped_.end());
        user_.clear();
        sessionTyped_.clear();
    }
}

void Day::CheckErrorReport() {
    const QString report = err::ReportText();
    // The report is compared with the one read after the last step, so a text that stays the same
    // is not reported again.
    if (report != lastReport_ && !report.trimmed().isEmpty()) {
        // The whole report, its call stack included, for reading the find.
        std::fprintf(stderr, "explorer: the Error Report:\n%s\n", report.toStdString().c_str());
        // Its first line and the method it names: reports of one text from two places are
        // two faults.
        const QStringList lines = report.split(QLatin1Char('\n'));
        QString method;
        for (const QString& line : lines) {
            if (line.trimmed().startsWith(QLatin1String("Method: "))) {
                // Skips the eight characters of "Method: ". The first such line in the report is
                // used.
                method = line.trimmed().mid(8);
                break;
            }
        }
        Found("error-report",
              "an Error Report" +
                  (method.isEmpty() ? std::string() : " in " + method.toStdString()) + ": " +
                  report.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed().toStdString());
    }
    lastReport_ = report;
    // Put away so that it does not cover the windows or take the keyboard in the steps that
    // follow.
    if (Showing(QStringLiteral("frmShowError"))) {
        Form(QStringLiteral("frmShowError"))->Hide();
    }
}

// Joins two sources, the road's own list and the captured failures, and strips the latter to the
// bare fault, so that both give the same signature for the same fault.
void Day::CheckStepFaults() {
    QStringList faults = uitest::StepFaults();
    // The hands' own report of a fault: "Failed\nafter <their action>: <fault>".
    for (const std::string& failure : std::exchange(CapturedFailures(), {})) {
        QString fault = QString::fromStdString(failure);
        if (fault.startsWith(QLatin1String("Failed\n"))) {
            fault = fault.mid(7);
        }
        if (fault.startsWith(QLatin1String("after ")) && fault.contains(QLatin1String(": "))) {
            // Drops the action, everything up to the first ": ". "Failed", line break, "after
            // click cmdOk: the focus is lost" becomes "the focus is lost", one fault whatever
            // action came before.
            fault = fault.section(QLatin1String(": "), 1);
        }
        faults << fault;
    }
    for (const QString& fault : faults) {
        if (fault.contains(QLatin1String("the journal says a call was lost"))) {
            Found("journal", fault.toStdString());
        } else if (fault.contains(QLatin1String("unscripted"))) {
            continue;
        } else {
            // Whatever the two tests above did not sort out is filed under this check, which is
            // why Signature folds the window names in it.
            Found("modal-focus", fault.toStdString());
        }
    }
}

// The accounts the entry windows' investor boxes show, shown or hidden.
QStringList Day::ShownAccounts() const {
    QStringList shown;
    for (FormBase* f : forms::FormRegistry::LoadedForms()) {
        for (QLineEdit* edit : f->widget()->findChildren<QLineEdit*>()) {
            // Boxes are recognised by their names, case ignored. The texts come back trimmed and
            // in capitals, the form in which CheckOrders compares them with an order's client.
            const QString name = edit->objectName().toLower();
            if (name.contains(QLatin1String("investor")) ||
                name.contains(QLatin1String("clientid"))) {
                const QString text = edit->text().trimmed().toUpper();
                if (!text.isEmpty()) {
                    shown << text;
                }
            }
        }
    }
    return shown;
}

// The orders the sessions of this day placed or worked, at pelksim.
std::vector<DayOrderRecord> Day::SessionOrders() const {
    std::vector<DayOrderRecord> all = pelk::sim::EquityOrdersOf(road_->sim())->OrdersOfDay();
    std::erase_if(all, [&](const DayOrderRecord& r) { return generated_.contains(r.orderNo); });
    return all;
}

// Judges each order once, on the step after which it first appears, against the user, the accounts
// shown before the step and those given in the session.
void Day::CheckOrders() {
    // An order's request reaches pelksim a moment after the click that sent it.
    const size_t known = sent_.size();
    const bool sending =
        line_.rfind("click", 0) == 0 || line_.rfind("key", 0) == 0 || line_.rfind("auth", 0) == 0;
    if (sending) {
        // Waits until more orders are there than have been judged, at most 700 ms. A click or key
        // that sends nothing costs the full time, which is why other kinds of step do not wait.
        uitest::WaitFor([&] { return SessionOrders().size() > known; }, 700);
    }
    // The bulk upload sends the orders of the file the user gave (the file step names its
    // account); the entry windows' boxes say nothing of them.
    const bool bulk = lastForm_ == QLatin1String("frmBulkOrder");
    for (const DayOrderRecord& r : SessionOrders()) {
        if (sent_.contains(r.orderNo)) {
            continue;
        }
        const QString client = QString::fromStdString(r.client).trimmed().toUpper();
        // Entered before judging, so an order that has a fault is not looked at again either.
        sent_[r.orderNo] = Sent{user_, shownBefore_, step_, std::nullopt};
        const std::string order = "the order " + r.exchangeOrderNo + " for " + r.client;
        const std::optional<std::string> segment =
            r.instrument != nullptr ? SegmentNotGiven(segments_, *r.instrument) : std::nullopt;
        // The first test that fits gives the one fault of the order. For example, in a session of
        // DEALER01 where INV0001 was typed and shown, an order for INV0002 is reported for the
        // shown accounts, and the last test is not reached.
        if (user_.isEmpty()) {
            Found("order-account", order + " reached pelksim while nobody was logged on");
        } else if (segment) {
            Found("order-account", order + " " + *segment + " (" + user_.toStdString() + ")");
        } else if (!bulk && !shownBefore_.isEmpty() && !shownBefore_.contains(client)) {
            Found("order-account", order + " went out while the entry windows showed " +
                                       shownBefore_.join(QLatin1Char(',')).toStdString());
        } else if (Investor(user_) && client != user_) {
            Found("order-account",
                  order + " went out in the session of the investor " + user_.toStdString());
        } else if (!Investor(user_) && !sessionTyped_.contains(client)) {
            Found("order-account", order + " went out in " + user_.toStdString() +
                                       "'s session, who never gave that account");
        }
    }
}

// Looks for names and accounts of earlier sessions in what the present user can see. The set of
// foreign words is all the other users' words, less his own name and whatever he gave in this or
// an earlier session.
void Day::CheckSessionLeak() {
    if (user_.isEmpty()) {
        return;
    }
    // The names and accounts of other users' sessions, less what this session gave itself.
    std::set<QString> others;
    for (const auto& [user, words] : ofUser_) {
        if (user != user_) {
            others.insert(words.begin(), words.end());
        }
    }
    // What this user gave in this session or one of his earlier ones is his own (a window
    // his workspace brings back).
    others.erase(user_);
    for (const QString& mine : sessionTyped_) {
        others.erase(mine);
    }
    if (const auto his = ofUser_.find(user_); his != ofUser_.end()) {
        for (const QString& mine : his->second) {
            others.erase(mine);
        }
    }
    if (others.empty()) {
        return;
    }
    // Returns the first foreign word in a text, or an empty string. Whole words are compared, so
    // an account inside a longer number is not taken for one.
    const auto leaked = [&](const QString& text) -> QString {
        for (auto it = AccountWord().globalMatch(text); it.hasNext();) {
            const QString word = it.next().captured(1);
            if (others.contains(word)) {
                return word;
            }
        }
        return {};
    };
    const FormBase* logon = road_->LogonWindow();
    for (FormBase* f : forms::FormRegistry::LoadedForms()) {
        if (f == logon) {
            continue;
        }
        // A hidden window's caption, labels and boxes are set again as it shows: what it shows
        // counts, checked after every step (the step that shows it included).
        if (!f->Visible()) {
            continue;
        }
        if (const QString word = leaked(f->Caption()); !word.isEmpty()) {
            Found("session-leak", f->name().toStdString() + "'s caption shows " +
                                      word.toStdString() + " of an earlier session");
        }
        // One fault a window: its boxes first, then its labels (which often name the box's
        // account again).
        QList<QWidget*> parts;
        for (QLineEdit* edit : f->widget()->findChildren<QLineEdit*>()) {
            // An editable list's box shows the list's own entries.
            if (qobject_cast<QComboBox*>(edit->parentWidget()) == nullptr) {
                // The inner line edit of an editable combo box has the combo as its parent and is
                // passed over.
                parts << edit;
            }
        }
        for (QLabel* label : f->widget()->findChildren<QLabel*>()) {
            parts << label;
        }
        for (QWidget* w : parts) {
            // A window unloaded (its deletion still pending under the window it was framed in)
            // shows nothing: its next opening loads it anew.
            if (const FormBase* owner = forms::FormOf(w); owner != nullptr && !owner->isLoaded()) {
                continue;
            }
            if (const QString word = leaked(WidgetText(w)); !word.isEmpty()) {
                Found("session-leak", Named(w).toStdString() + " shows " + word.toStdString() +
                                          " of an earlier session to " + user_.toStdString());
                break;
            }
        }
    }
    // The banner names the session's user: another user's name there is never this one's.
    if (controls::ITapeStrip* strip = road_->Main().tckStatusbar()) {
        QString word;
        for (auto it = AccountWord().globalMatch(strip->Caption());
             it.hasNext() && word.isEmpty();) {
            const QString name = it.next().captured(1);
            // Compared with the users who logged on, not with the set above: an account this
            // session typed is accepted in a box, but another user's name in the banner is
            // reported even then.
            if (name != user_ && ofUser_.contains(name)) {
                word = name;
            }
        }
        if (!word.isEmpty()) {
            Found("session-leak", "the status bar's banner shows " + word.toStdString() +
                                      " of an earlier session to " + user_.toStdString());
        }
    }
}

// Looks for orders that pelksim has executed in full while an open book still shows them as
// PENDING. A book gets a time of grace, and books that are closed are not read.
void Day::CheckBooks() {
    if (user_.isEmpty()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    for (const DayOrderRecord& r : SessionOrders()) {
        auto it = sent_.find(r.orderNo);
        if (it == sent_.end()) {
            continue;
        }
        Sent& sent = it->second;
        // An order of quantity 0 does not count as executed, although 0 equals 0.
        const bool traded = r.quantity > 0 && r.executed == r.quantity;
        if (traded && !sent.traded) {
            sent.traded = now;
        }
        // An investor's books hold the orders of his account, whoever sent them; for any other
        // user only orders first seen in his own sessions are looked for.
        const bool his =
            Investor(user_) ? QString::fromStdString(r.client) == user_ : sent.user == user_;
        // The time is read only for a traded order, for which it was set just above; the order of
        // the conditions matters. An order found traded in this step has waited 0 ms and is left
        // for later steps.
        if (!traded || !his || now - *sent.traded < std::chrono::milliseconds(kBooksBehindMs)) {
            continue;
        }
        const QString number = QString::fromStdString(r.exchangeOrderNo);
        for (const char* book : {"frmEQOrdBook", "frmEQOrdBook_Split", "frmInvestorOrdBook"}) {
            FormBase* f = Form(QString::fromLatin1(book));
            if (f == nullptr || !f->Visible()) {
                continue;
            }
            for (grid::DataGrid* g : f->widget()->findChildren<grid::DataGrid*>()) {
                for (int row = 0; row < g->table().recordCount(); ++row) {
                    bool same = false;
                    // The exchange's number stands under one of two column names; a match in
                    // either is enough.
                    for (const char* field : {"ExchRefNo.", "Exch. Order Ref. No"}) {
                        same = same ||
                               g->valueAt(row, QString::fromLatin1(field)).toString().trimmed() ==
                                   number;
                    }
                    const QString status = g->valueAt(row, QStringLiteral("Status")).toString();
                    if (same && status.trimmed() == QLatin1String("PENDING")) {
                        Found("books-agree", std::string(book) + " shows the order " +
                                                 r.exchangeOrderNo +
                                                 " PENDING, which pelksim traded in full");
                    }
                }
            }
        }
    }
}

// A "Confirmed", "Completed" or "Success" line of a box stands for what pelksim did: no
// order is confirmed while pelksim holds none of the day's.
void Day::CheckSays() {
    for (const QString& text : prompt_.TakeTexts()) {
        // Entries that showModal added for a modal window carry a form's name, not words said to
        // the user.
        if (text.startsWith(QLatin1String("modal "))) {
            continue;
        }
        // Just these two phrases count as a claim that an order exists. One order anywhere in the
        // day is enough to bear the claim out; it is not matched to the box.
        const bool says = text.contains(QLatin1String("Order Confirmed")) ||
                          text.contains(QLatin1String("Order Placed"));
        if (says && SessionOrders().empty()) {
            Found("says-what-happened", "the box says \"" + text.left(60).toStdString() +
                                            "\" but pelksim holds no order of the day");
        }
    }
}

// Step compares this list before and after. A window opened or closed, a changed caption or a new
// banner text makes a difference; a change inside a window does not.
QStringList Day::Seen() const {
    QStringList seen;
    for (FormBase* f : forms::FormRegistry::LoadedForms()) {
        if (f->Visible()) {
            seen << f->name() + QLatin1Char(' ') + f->Caption();
        }
    }
    if (controls::ITapeStrip* strip = road_->Main().tckStatusbar()) {
        seen << strip->Caption();
    }
    return seen;
}

void Day::CheckJournal(bool userShown) {
    // The journal is read whether or not the user was shown something; lines left unread would be
    // blamed on the next step.
    for (const std::string& error : UnshownJournalErrors(journal_->Take(), userShown)) {
        Found("journal-error", "the journal has an error the user was not shown: " + error);
    }
}

void Day::CheckOtherUsersFiles() {
    if (user_.isEmpty()) {
        return;
    }
    const FileBytes now = OtherUsersFiles(road_->root(), DemoUsers(), user_.toStdString());
    for (const std::filesystem::path& file : ChangedFiles(othersFiles_, now)) {
        Found("other-users-files", file.string() + " changed in the session of " +
                                       user_.toStdString() + ", whose file it is not");
    }
    // The new state becomes the basis, so a change is tied to the step that made it and is not
    // found again after each later one.
    othersFiles_ = now;
}

// What a window shows, read from its own widgets (a window framed in it has its own).
WindowShown ShownBy(FormBase& form) {
    WindowShown shown;
    shown.caption = form.Caption().toStdString();
    std::map<std::string, int> seen;
    const auto key = [&](const QObject* o) {
        const std::string name = o->objectName().toStdString();
        const int n = seen[name]++;
        // Widgets that share a name are numbered in the order found: "edtQty", then "edtQty#1".
        // The first and a later opening match up as long as that order is the same.
        return n == 0 ? name : name + "#" + std::to_string(n);
    };
    for (QWidget* w : form.widget()->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")) || forms::FormOf(w) != &form) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const std::string name = key(w);
            shown.enabled[name] = button->isEnabled();
            // A check box or radio button is recorded twice, once for being enabled and once,
            // among the boxes, for its mark.
            if (button->isCheckable()) {
                shown.boxes[name] = button->isChecked() ? "checked" : "clear";
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->echoMode() == QLineEdit::Normal &&
                qobject_cast<QComboBox*>(w->parentWidget()) == nullptr) {
                shown.boxes[key(w)] = edit->text().toStdString();
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            shown.boxes[key(w)] = combo->currentText().toStdString();
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            shown.tabs[key(w)] = tabs->currentIndex();
        } else if (auto* g = qobject_cast<grid::DataGrid*>(w)) {
            // Lifts the -1 that stands for "no grid" to 0 before adding: one empty grid gives 0,
            // two grids of 2 and 3 rows give 5.
            shown.rowsInView = std::max(shown.rowsInView, 0) + g->rowCount();
        }
    }
    // Actions are not widgets, so the loop above does not meet them; they share its counter, and
    // one with a widget's name gets its own key.
    for (QAction* action : form.widget()->findChildren<QAction*>()) {
        if (!action->objectName().isEmpty() && action->isVisible()) {
            shown.enabled[key(action)] = action->isEnabled();
        }
    }
    return shown;
}

// A window opened by a step of the user: what it shows is held against its first opening of
// the day by the same user and the same step. The windows a log-on brings back are the
// workspace's, not an opening's.
void Day::CheckReopened(FormBase& form) {
    const std::string kind = line_.substr(0, line_.find(' '));
    static const std::set<std::string> opening = {"menu", "tool", "key", "click", "cell"};
    // Steps such as a wait, a log-on or a simulator command open no window by the user's hand, so
    // a window that appears after them is not compared.
    if (user_.isEmpty() || !opening.contains(kind) ||
        form.name() == QLatin1String("frmShowError")) {
        return;
    }
    const std::string name = form.name().toStdString();
    const WindowShown now = ShownBy(form);
    // A window opened for an instrument (a ticket or a book from a watch row) shows what that
    // instrument's openings showed: its name, its lots, its market.
    std::string instrument = openedFrom_;
    // What the symbol box shows joins the key, so two openings by the same key press for different
    // symbols are kept apart.
    for (const char* box : {"edtSymbol", "txtSymbol"}) {
        if (const auto it = now.boxes.find(box); it != now.boxes.end()) {
            instrument += "\t" + it->second;
        }
    }
    // Inserts only when the key is new, so the first opening stays the basis however often the
    // window is opened later. The same window opened by another step has a basis of its own.
    const auto [first, fresh] = firstShown_.try_emplace(
        user_.toStdString() + "\t" + name + "\t" + line_ + "\t" + instrument, now);
    if (fresh) {
        return;
    }
    const std::vector<std::string> differences = ReopenDifferences(name, first->second, now);
    if (!differences.empty()) {
        // One fault an opening: a further difference shows up in a later opening once the first
        // one is gone.
        Found("reopen-as-first", differences.front());
    }
}

// ---- generation ----

std::string Day::ValueFor(const QString& form, const QString& box) {
    const QString name = box.toLower();
    const std::vector<const pelk::gen::Instrument*> equities = SomeEquities();
    const pelk::gen::Instrument* shown = nullptr;
    for (const char* symbolBox : {"edtSymbol", "txtSymbol"}) {
        if (auto* edit = Control<QLineEdit>(form, QString::fromLatin1(symbolBox))) {
            // Takes the text up to the first space, so "ABC (EQ)" looks up ABC. Prices are then
            // near those of the instrument the window shows.
            shown = EquityOf(edit->text().section(QLatin1Char(' '), 0, 0).trimmed());
        }
    }
    const pelk::gen::Instrument& i = shown != nullptr ? *shown : *Any(equities);
    if (name.contains(QLatin1String("qty")) || name.contains(QLatin1String("quantity"))) {
        // A repeated entry raises its odds: "1" comes up in two of eight draws.
        return Any(std::vector<std::string>{"1", "1", "5", "10", "0", "-1", "999999999", "abc"});
    }
    if (name.contains(QLatin1String("price")) || name.contains(QLatin1String("rate"))) {
        const int64_t base = i.basePrice1e4;
        const int64_t tick = i.tickSize1e4;
        // With base 1000000 and tick 500 the first four are "101.00", "99.80", "100.20" and
        // "100.00".
        return Any(std::vector<std::string>{Price(base + 20 * tick), Price(base - 4 * tick),
                                            Price(base + 2000), Price(base), "0", "-5",
                                            "99999999.99", "x"});
    }
    if (name.contains(QLatin1String("investor")) || name.contains(QLatin1String("client"))) {
        // An investor gives his own account in two draws of four, and otherwise another's or none,
        // which the workstation should not turn into an order for someone else.
        if (Investor(user_)) {
            return Any(
                std::vector<std::string>{user_.toStdString(), user_.toStdString(), "INV0002", ""});
        }
        return Any(std::vector<std::string>{"INV0001", "INV0001", "INV0001", "INV0002", "INV0011",
                                            "INV0050", "INV9999", ""});
    }
    if (name.contains(QLatin1String("symbol")) || name.contains(QLatin1String("scrip"))) {
        const pelk::gen::Instrument& e = *Any(equities);
        return Any(
            std::vector<std::string>{e.symbol + " (" + e.series + ")", e.symbol, "F", "ZZZZ", ""});
    }
    return Any(std::vector<std::string>{"1", "A", "", "12345678901234567890"});
}

// Adds a step for each named widget of this form that the user could use now. Values and list
// entries are drawn for every candidate, chosen or not, so one more widget on the screen shifts
// the draws that follow.
void Day::AddFormSteps(FormBase& form, double weight, std::vector<Choice>& out) {
    const std::string f = form.name().toStdString();
    for (QWidget* w : form.widget()->findChildren<QWidget*>()) {
        // Leaves out Qt's own inner widgets and those of a form framed in this one, whose path
        // would name the wrong form.
        if (!w->isVisible() || !w->isEnabled() || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")) || forms::FormOf(w) != &form) {
            continue;
        }
        const std::string path = f + "." + w->objectName().toStdString();
        const QString lower = w->objectName().toLower();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->isReadOnly() || qobject_cast<QComboBox*>(w->parentWidget()) != nullptr) {
                continue;
            }
            if (edit->echoMode() != QLineEdit::Normal) {
                // One password in five is wrong. The script gets the word "ok" or "wrong", and Do
                // supplies the text.
                out.push_back(
                    {"password " + path + (rng_() % 5 == 0 ? " wrong" : " ok"), weight * 3});
                continue;
            }
            out.push_back(
                {"type " + path + " " + ValueFor(form.name(), w->objectName()), weight * 2});
            out.push_back({"click " + path, weight * 0.5});
        } else if (auto* combo = qobject_cast<QComboBox*>(w);
                   combo != nullptr && combo->count() > 0) {
            const int index = std::uniform_int_distribution<int>(0, combo->count() - 1)(rng_);
            out.push_back({"pick " + path + " " + std::to_string(index) + " " +
                               (rng_() % 2 == 0 ? "key" : "mouse"),
                           weight});
        } else if (qobject_cast<QAbstractButton*>(w) != nullptr) {
            // The order buttons come after the boxes are typed into.
            const bool order =
                lower.contains(QLatin1String("order")) || lower.contains(QLatin1String("submit"));
            const bool typed = lastKind_ == "type" && lastForm_ == form.name();
            // After typing into this form its order button weighs six times as much. In a ticket
            // in front, entered with weight 5, that is 30 against 10 for typing into a box.
            out.push_back({"click " + path, weight * (order && typed ? 6 : 1)});
        } else if (auto* g = qobject_cast<grid::DataGrid*>(w); g != nullptr && g->rowCount() > 0) {
            // Picks among the first six rows at most, counted from 0.
            out.push_back({"cell " + path + " " +
                               std::to_string(std::uniform_int_distribution<int>(
                                   0, std::min(g->rowCount() - 1, 5))(rng_)),
                           weight});
        }
    }
}

std::string Day::Generate(FormBase* modal) {
    // A plan pauses while a modal window is open: that window gets steps of its own, and the plan
    // goes on once it has closed.
    if (modal == nullptr && !plan_.empty()) {
        std::string line = plan_.front();
        plan_.pop_front();
        const auto put = [&](const std::string& key, const std::string& value) {
            // Replaces the first occurrence only; a plan's line holds a placeholder at most once.
            if (const size_t at = line.find(key); at != std::string::npos) {
                line.replace(at, key.size(), value);
            }
        };
        // A price a little away from the ticket's own, so that the order rests.
        if (line.find("{AWAY}") != std::string::npos) {
            const double shown =
                Text(QStringLiteral("frmEQOrderEntry"), QStringLiteral("edtprice")).toDouble();
            const double away = shown * (planSells_ ? 1.01 : 0.99);
            // Rounds down to a multiple of 0.05, which is 500 ten-thousandths. A buy with 123.45
            // shown gives 122.2155, times 20 is 2444.31, cut to 2444, times 500 is 1222000:
            // "122.20". An empty price box gives "0.00".
            put("{AWAY}", Price(static_cast<int64_t>(away * 20) * 500));
        }
        put("{ACCOUNT}", Investor(user_) ? user_.toStdString() : "INV0001");
        put("{SAMEUSER}", lastUser_.isEmpty() ? "DEALER01" : lastUser_.toStdString());
        // The market trades through the newest open order of the day, if any.
        if (line == "{TRADE}") {
            // Stands when no open limit order is found. The loop does not stop at a match, so the
            // last one in the simulator's list is taken.
            line = "wait 1000";
            for (const DayOrderRecord& r : SessionOrders()) {
                if ((r.status == 0 || r.status == 1) && r.instrument != nullptr && r.price > 0) {
                    const int32_t tick = r.instrument->tickSize1e4;
                    line = "sim inject trade " + std::to_string(r.instrument->token) + " 0 " +
                           std::to_string(r.side == 0 ? r.price - tick : r.price + tick);
                }
            }
        }
        return line;
    }
    std::vector<Choice> choices;
    const auto add = [&](std::string line, double weight) {
        choices.push_back({std::move(line), weight});
    };
    // Only the modal window's own steps are offered, with Escape and Return, since the windows
    // behind it cannot be used.
    if (modal != nullptr) {
        if (modal->name() == QLatin1String("frmAuthentication")) {
            add("auth ok", 8);
            add("auth cancel", 1);
        }
        if (modal->name() == QLatin1String("frmBulkOrder") && line_.rfind("file", 0) != 0) {
            // An empty account may be drawn too; the line then has one word too few and Do passes
            // over it.
            add("file orders " + ValueFor(modal->name(), QStringLiteral("investor")) + " 2", 3);
        }
        AddFormSteps(*modal, 1, choices);
        add("key Escape", 1);
        add("key Return", 1);
    } else if (user_.isEmpty()) {
        // Logged off, a user often logs on again at once.
        if (line_ == "menu mniLogoff" && !lastUser_.isEmpty()) {
            add("logon " + lastUser_.toStdString(), 6);
        }
        for (const std::string& user : kUsers) {
            // DEALER01 and INV0001 get most of the log-ons, so most of the day is spent in
            // sessions. The users who are refused, and the second dealer, come up now and then.
            const double weight = user == "DEALER01"        ? 5
                                  : user == "INV0001"       ? 4
                                  : user.starts_with("INV") ? 1
                                                            : 0.4;
            add("logon " + user, weight);
        }
        add("logon " + Any(kUsers) + " wrong", 0.5);
        add("sim set web /master/" +
                Any(std::vector<std::string>{"INV0001", "INV0002", "DEALER01"}) +
                "/INV{MMDD}.zip " + Any(std::vector<std::string>{"truncated", "empty", "404"}),
            0.6);
        add("sim set web /master/INSE{MMDD}.zip " +
                Any(std::vector<std::string>{"truncated", "empty", "404", "file"}),
            0.3);
        add("wait 500", 0.3);
    } else {
        const bool investorSession = Investor(user_);
        if (Showing(QStringLiteral("frmAuthentication"))) {
            add("auth ok", 6);
            add("auth cancel", 0.5);
        }
        // The menu items, each by its item, some by the tool bar's button: every item of the
        // menu bar the session shows and enables, however deep, and the watch's pop-up items.
        frmMainRix& main = road_->Main();
        std::vector<std::string> items = PickableItems(*main.menuBar());
        for (const QMenu* popup : main.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            if (!mainwindow::IsPopupMenu(popup->objectName())) {
                continue;
            }
            for (std::string& name : PickableItems(*popup)) {
                // Of the pop-up menus only items with this prefix are taken; the menu bar's are
                // taken whatever their names.
                if (name.starts_with("mni")) {
                    items.push_back(std::move(name));
                }
            }
        }
        // Log-on and log-off are steps of their own; a quit ends the day.
        std::erase_if(items, [](const std::string& name) {
            return name.starts_with(menus::mniExit1) || name == menus::mniLogOn ||
                   name == menus::mniLogoff;
        });
        // An item may stand in the menu bar and in a pop-up. Sorting brings the two together for
        // unique to drop one, so that it is not drawn twice as often.
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
        std::vector<std::string> tools;
        std::vector<std::string> keys(kKeys.begin(), kKeys.end());
        for (const std::string& name : items) {
            if (const QAction* a = main.Action(QString::fromStdString(name));
                a != nullptr && !a->shortcut().isEmpty()) {
                // The shortcuts of the items that can be picked now join the fixed keys, so a
                // shortcut is tried only while its item is there to be used.
                keys.push_back(a->shortcut().toString(QKeySequence::PortableText).toStdString());
            }
        }
        for (QToolBar* bar : main.findChildren<QToolBar*>()) {
            for (QAction* a : bar->actions()) {
                if (QWidget* b = bar->widgetForAction(a); b != nullptr && b->isVisible() &&
                                                          b->isEnabled() &&
                                                          !a->objectName().isEmpty()) {
                    tools.push_back(a->objectName().toStdString());
                }
            }
        }
        // Any must not be given an empty list.
        if (!items.empty()) {
            add("menu " + Any(items), 4);
        }
        if (!tools.empty()) {
            add("tool " + Any(tools), 2);
        }
        add("key " + Any(keys), 4);
        add("menu mniLogoff", lastKind_ == "click" ? 2.5 : 1.2);
        add("row " + std::to_string(std::uniform_int_distribution<int>(1, 5)(rng_)), 2);
        // The window in front and the docked quick entry.
        // A ticket in front is mostly filled in and sent.
        FormBase* active = forms::FormRegistry::ActiveForm();
        if (active != nullptr && active->Visible()) {
            // A form with a cmd_Order button is taken for an order ticket and its steps weigh
            // more, so that tickets get filled in and sent rather than left for the menu.
            const bool ticket =
                Control<QAbstractButton>(active->name(), QStringLiteral("cmd_Order")) != nullptr;
            AddFormSteps(*active, ticket ? 5 : 1.5, choices);
        }
        if (FormBase* quick = Form(QStringLiteral("frmQOrderEntry"));
            quick != nullptr && quick->Visible() && quick != active) {
            AddFormSteps(*quick, 0.6, choices);
        }
        for (FormBase* f : forms::FormRegistry::LoadedForms()) {
            // The watch and frameless windows are not offered for closing; a frameless one has no
            // title bar for a user to close it by.
            if (f->Visible() && f->subWindow() != nullptr && f->name() != QLatin1String("frmMW") &&
                !f->subWindow()->windowFlags().testFlag(Qt::FramelessWindowHint)) {
                add("close " + f->name().toStdString() + " " + (rng_() % 2 == 0 ? "box" : "min"),
                    0.3);
            }
        }
        // The market and the servers.
        for (const DayOrderRecord& r : SessionOrders()) {
            // Open (pending or partly executed) limit orders only.
            const bool open = r.status == 0 || r.status == 1;
            // Offers a trade for each order that can still execute and has a limit price; with
            // several open orders the market moves more often.
            if (open && r.executed < r.quantity && r.instrument != nullptr && r.price > 0) {
                const int32_t tick = r.instrument->tickSize1e4;
                // Side 0 buys: a trade a tick below its price brings the offer to it.
                const int32_t through = r.side == 0 ? r.price - tick : r.price + tick;
                add("sim inject trade " + std::to_string(r.instrument->token) + " 0 " +
                        std::to_string(through),
                    1.5);
            }
        }
        add("sim inject prices 5", 0.3);
        add("sim inject drop " + Any(std::vector<std::string>{"persistent", "broadcast", "all"}),
            0.15);
        // The steps that end the link or the session are rare, as each one cuts short whatever the
        // day was building up to.
        add("sim inject restart", 0.05);
        add("sim inject forcelogoff", 0.05);
        add("sim set order.reply " + Any(std::vector<std::string>{"reject", "accept", "accept"}),
            0.2);
        add("sim set web /master/INSE{MMDD}.zip " +
                Any(std::vector<std::string>{"truncated", "empty", "file", "file"}),
            0.2);
        add("menu mniDownload", 0.5);
        add("menu mniBulkOrder", investorSession ? 0.05 : 0.3);
        // Routines a user runs: an order from a watch row that rests, a log-off and on at
        // once, a download of masters that fail, the quick entry put away before a log-off.
        add("plan rest", 1.2);
        add("plan rest-relogon", investorSession ? 0.1 : 0.6);
        add("plan relogon", 0.6);
        add("plan master", 0.3);
        add("plan hidequick", 0.3);
        add("answer no", 0.1);
        add("wait " + Any(std::vector<std::string>{"1000", "3000", "9000"}), 0.8);
        (void)investorSession;
        // What a user does next after the last step: a row picked is ordered from, an order
        // sent is left or logged off from, a server event is looked at in the books.
        const auto after = [&](const char* prefix) { return line_.rfind(prefix, 0) == 0; };
        if (after("row")) {
            add("key F2", 3);
            add("key F3", 3);
            add("key Shift+F2", 0.5);
            add("key Ctrl+B", 0.5);
        } else if (after("click") && line_.find("cmd_Order") != std::string::npos) {
            add("key Escape", 2);
            add("menu mniLogoff", 4);
        } else if (after("click frmQOrderEntry") || after("type frmQOrderEntry")) {
            add("key Escape", 2);
        } else if (after("logon") || after("auth")) {
            for (Choice& c : choices) {
                // Raises the trades already on the list from 1.5 to 6 each: an order left from the
                // last session then often executes just after the log-on, when the books have to
                // follow.
                if (c.line.rfind("sim inject trade", 0) == 0) {
                    c.weight *= 4;
                }
            }
        } else if (after("sim inject trade") || after("key Ctrl+B")) {
            add("key Ctrl+B", 3);
            add("wait 9000", 3);
        } else if (after("sim set web") || after("sim set order")) {
            add("menu mniDownload", 6);
        } else if (after("menu mniDownload")) {
            add("row " + std::to_string(std::uniform_int_distribution<int>(1, 5)(rng_)), 6);
        }
    }
    double total = 0;
    for (const Choice& c : choices) {
        total += c.weight;
    }
    // Draws a point on the line of all weights and walks along it. With weights 1, 4 and 5 and a
    // draw of 3, the first leaves 2 and the second -2, so the second is chosen. The last candidate
    // stands ready in case rounding leaves a small rest.
    double at = std::uniform_real_distribution<double>(0, total)(rng_);
    std::string chosen = choices.empty() ? std::string("wait 100") : choices.back().line;
    for (const Choice& c : choices) {
        at -= c.weight;
        if (at <= 0) {
            chosen = c.line;
            break;
        }
    }
    // A plan is drawn only while no other is under way and no modal window is open, so assigning
    // plan_ below cuts none short. The plan's name is not written to the script; its steps are,
    // one by one.
    if (chosen.rfind("plan ", 0) != 0) {
        return chosen;
    }
    const std::string row = "row " + std::to_string(std::uniform_int_distribution<int>(1, 5)(rng_));
    const std::string t = "frmEQOrderEntry.";
    if (chosen == "plan rest" || chosen == "plan rest-relogon") {
        planSells_ = rng_() % 2 == 0;
        // The row returned below comes first and these follow it. The price step comes after the
        // key that opens the ticket, since {AWAY} is worked out from the price the ticket shows.
        plan_ = {planSells_ ? "key F3" : "key F2", "type " + t + "edtQty 1",
                 "type " + t + "edtprice {AWAY}",  "type " + t + "edtInvestorID {ACCOUNT}",
                 "click " + t + "cmd_Order",       "key Escape"};
        // The dealer logs off and on while it rests; the market comes to it; he reads his book.
        if (chosen == "plan rest-relogon") {
            // {SAMEUSER} can be resolved by then: the check after the log-off has stored the user
            // as the last one. The final wait is longer than the grace CheckBooks gives a book.
            plan_.insert(plan_.end(), {"menu mniLogoff", "logon {SAMEUSER}", "{TRADE}",
                                       "key Ctrl+B", "wait 9000"});
        }
    } else if (chosen == "plan relogon") {
        plan_ = {"logon {SAMEUSER}"};
        return "menu mniLogoff";
    } else if (chosen == "plan master") {
        // The good masters come back after: a day need not stay broken.
        plan_ = {"menu mniDownload",
                 row,
                 rng_() % 2 == 0 ? "key F2" : "key F3",
                 "key Escape",
                 "sim set web /master/INSE{MMDD}.zip file",
                 "menu mniDownload"};
        // The damaged file is put in place first and the download, the plan's next step, then
        // fetches it.
        return "sim set web /master/INSE{MMDD}.zip " +
               Any(std::vector<std::string>{"truncated", "empty"});
    } else {
        plan_ = {"key Escape", "menu mniLogoff"};
        // Puts the keyboard into the quick entry first, so that the plan's Escape goes there and
        // not to another window.
        return "click frmQOrderEntry.edtSymbol";
    }
    return row;
}

}  // namespace

// The day lives for this call only. As it goes, the workstation is taken down first and then the
// prompt that was installed before it is put back, so days can follow one another in a process.
std::vector<Fault> RunDay(const DayOptions& options) {
    Day day(options);
    return day.Run();
}

}  // namespace explorer
