/*
 * Builds the window for the installation's settings and carries its values between the
 * machine-wide registry keys and the text boxes. The constructor makes a text box for every Box
 * value and hooks up the buttons and key filters, but reads no stored value. Load then imports the
 * installation's registry file if need be, fills the boxes and fits the scaled window into the
 * workspace. Command1_Click goes the other way: it checks the path and three addresses before it
 * writes, and derives the folder values from that one path. Other code opens the window by its
 * registered name, through the procedures registered here.
 */
#include "workspace/frmConfigWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/RowFit.h"
#include "core/prompt/Prompt.h"
#include "core/vb/VbNumber.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/setup/Installation.h"
#include "pelk/setup/Registry.h"
#include "pelk/setup/System.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/WorkspaceCalls.h"

namespace pelkui_workspace {

// Ties two procedure names, the general one and the popup menu item's, to the same opening
// function, so both ways in behave alike. The window name given here has to match the one
// OpenConfigWindow passes to ShowAndRaise.
void RegisterFrmConfigWizard() {
    modules::RegisterWindow<frmConfigWizard>(QStringLiteral("frmConfigWizard"))
        .procedure(QString::fromLatin1(modules::kOpenConfigWindowProcedure),
                   std::function<void()>([] { workspace::OpenConfigWindow(); }))
        .procedure(modules::PopupItemProcedure(QLatin1String(menus::mniConfig)),
                   std::function<void()>([] { workspace::OpenConfigWindow(); }));
}

}  // namespace pelkui_workspace

namespace {

// The key names are objects of the whole program's lifetime, which is why Load may keep plain
// pointers to them in its table of sources.
const QString kLink = QStringLiteral("SOFTWARE\\pelk\\linkcore");
// This spelling is used for writing and kKvoRead for reading. They differ only in case, so both
// reach one key where the store ignores case in key names, as the Windows registry does.
const QString kKvoWrite = QStringLiteral("SOFTWARE\\pelk\\kvo");
const QString kKvoRead = QStringLiteral("SOFTWARE\\pelk\\KVO");
const QString kLog = QStringLiteral("SOFTWARE\\pelk\\LOG");
const QString kDownload = QStringLiteral("SOFTWARE\\pelk\\MASTERDOWNLOAD");

// The libraries "&Make" registers, in its order; the places of libraries this system does not
// include are left out.
constexpr const char* kMakeFiles[] = {
    "CaptionBook.DLL", "olepro32.dll", "LineReader.DLL", "COMCTL32.OCX", "COMDLG32.OCX",
    "MDIActiveXS.ocx", "MSCOMCT2.OCX", "MSFLXGRD.OCX",   "TABCTL32.OCX", "ssubtmr6.dll",
    "vbalSGrid6.ocx",  "vbalIml6.ocx", "dXPSystm.dll",   "DXDBGRID.dll", "Environment.dll",
};

using forms::Twips::Place;

using Box = frmConfigWizard::Box;

// The boxes' names, by Box.
constexpr const char* kBoxNames[static_cast<size_t>(Box::Count)] = {
    "edtIPadd",   "edtConvPort", "edtBcast",    "edtUserName", "edtMCaddr",   "edtURL",
    "edtPath",    "edtNpers",    "edtWebIP",    "edtWebPort",  "edtPassword", "edtLocPath",
    "edtSevName", "edtApiVer",   "edtFilePath", "edtMaxBuff",  "edtMaxMws",   "edtMaxStocks",
    "edtNotify",  "edtPollTime", "edtServID",   "edtSenId"};

// Takes the character code of a key press. Control codes such as Backspace (8) are not digits, so
// filter lets that one through by a test of its own.
bool IsDigit(int16_t key) {
    return key >= '0' && key <= '9';
}

}  // namespace

// Everything is stored as string data, numbers included: a port typed as 5000 is kept as the text
// "5000". Key, name and value pass through Latin-1, so they should hold characters of that set.
void frmConfigWizard::SaveString(const QString& key, const QString& name, const QString& text) {
    if (!platform::IsAdministrator()) {
        return;
    }
    platform::WriteRegistryText(platform::Hive::LocalMachine, key.toLatin1().toStdString(),
                                name.toLatin1().toStdString(), text.toLatin1().toStdString(),
                                platform::RegType::Sz);
}

// Load relies on the empty result for a missing value: an empty IPAddress is its sign that the
// installation's registry file has still to be imported.
QString frmConfigWizard::GetString(const QString& key, const QString& name) {
    return setup::QueryValueText(setup::HKEY_LOCAL_MACHINE, key, name);
}

// Positions and sizes are in twips, converted by Place and toPx. The order matters in one respect:
// box() dereferences the stored pointer, so a box must be added before a handler or filter is
// attached to it.
frmConfigWizard::frmConfigWizard() : VbForm(QStringLiteral("frmConfigWizard")) {
    setCaption(QStringLiteral("Configure Pelk WorkStaion"));
    setMdiChild(true);
    setKeyPreview(true);
    // Placed for the design screen: on a lower one its foot would be below the screen.
    setOpensInsideWorkspace(true);
    // The close box unloads the window, so that the next opening reads the registry again.
    setHideOnClose(false);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setFixedSize(forms::Twips::toPx(7095), forms::Twips::toPx(8505));
    // The object's creation: the environment object and the support folder.
    system_ = std::make_unique<setup::System>();
    // Load looks for the registry file in this folder. It comes from the fixed program folder, not
    // from the path typed in the window.
    support_ = setup::SupportFolderOf(setup::kProgramFolder);

    auto* registry = new QGroupBox(QStringLiteral("Registry Settings"), this);
    registry_ = registry;
    Place(registry, 120, 0, 6855, 3015);
    // The frame has two columns: captions at 120 with boxes at 1560, and captions at 3360 with
    // boxes at 5040. The last two numbers of a call are the row's top and, where given, a width
    // other than the default 1695.
    addBox(registry, Box::IPadd, "IPAddress", 120, 1560, 330);
    addBox(registry, Box::ConvPort, "ConvPort", 120, 1560, 720);
    addBox(registry, Box::Bcast, "BCastPort", 120, 1560, 1080);
    addBox(registry, Box::UserName, "UserName", 120, 1560, 1440);
    addBox(registry, Box::MCaddr, "MC Address", 120, 1560, 1800);
    addBox(registry, Box::URL, "URL", 120, 1560, 2160, 5175)->setText(QStringLiteral("/"));
    addBox(registry, Box::Path, "Path", 120, 1560, 2490, 4110);
    addBox(registry, Box::Npers, "NPersistanctEnable", 3360, 5040, 360);
    addBox(registry, Box::WebIP, "WebIP", 3360, 5040, 720);
    addBox(registry, Box::WebPort, "WebPort", 3360, 5040, 1080);
    QLineEdit* password = addBox(registry, Box::Password, "Password", 3360, 5040, 1440);
    password->setEchoMode(QLineEdit::Password);
    // The master files come without a password, so none is asked for or kept.
    password->setEnabled(false);
    password->setToolTip(QStringLiteral("The master files are downloaded without a password"));
    internet_ = new QCheckBox(QStringLiteral("Internet"), registry);
    internet_->setObjectName(QStringLiteral("edtInternet"));
    Place(internet_, 3330, 1800, 1905, 285);
    auto* browse = new QPushButton(QStringLiteral("Browse"), registry);
    browse->setObjectName(QStringLiteral("Command3"));
    Place(browse, 5715, 2490, 1005, 315);
    connect(browse, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // Name, caption, left edge, width and handler of each button. The left edges are moved right
    // by 120 when placed, so Command1 stands at 2070 + 120 = 2190 and ends at 3765, just before
    // Command2 at 3780.
    const std::tuple<const char*, const char*, int, int, void (frmConfigWizard::*)()> buttons[] = {
        {"Command1", "&Configure", 2070, 1575, &frmConfigWizard::Command1_Click},
        {"Command2", "&Make", 3660, 1575, &frmConfigWizard::Command2_Click},
        {"Command4", "Cl&ose", 5250, 1605, &frmConfigWizard::Command4_Click},
    };
    for (const auto& [name, text, left, width, handler] : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        Place(b, left + 120, 3150, width, 375);
        connect(b, &QPushButton::clicked, this, handler);
    }

    auto* download = new QGroupBox(QStringLiteral("MasterDownload"), this);
    download_ = download;
    Place(download, 120, 4080, 6855, 1215);
    addBox(download, Box::LocPath, "LocalFilePath", 120, 1560, 360);
    addBox(download, Box::SevName, "ServerName", 3360, 5040, 360);
    // The handler does not check the text at once: it waits until the focus has settled and then
    // decides whether the user really left the box.
    onLostFocus(&box(Box::SevName), [this] { edtSevName_LostFocus(); });

    auto* kvo = new QGroupBox(QStringLiteral("KVO"), this);
    kvo_ = kvo;
    Place(kvo, 120, 6210, 6855, 2175);
    addBox(kvo, Box::ApiVer, "Api_version", 120, 1560, 240);
    addBox(kvo, Box::FilePath, "FilePath", 120, 1560, 600);
    addBox(kvo, Box::MaxBuff, "MaxBuffSize", 120, 1560, 960);
    addBox(kvo, Box::MaxMws, "MaxMWs", 120, 1560, 1320);
    addBox(kvo, Box::MaxStocks, "MaxStocks", 120, 1560, 1680);
    addBox(kvo, Box::Notify, "NotifyInterval", 3360, 5040, 240);
    addBox(kvo, Box::PollTime, "PollTime", 3360, 5040, 600);
    addBox(kvo, Box::ServID, "Server_Location_ID", 3360, 5040, 960);
    addBox(kvo, Box::SenId, "Sender_SubID", 3360, 5040, 1320);

    // Key filters: digits, Backspace, and for some the full stop; some with a length limit.
    const std::tuple<Box, bool, int, bool> filters[] = {
        {Box::Bcast, false, 4, false},  {Box::ConvPort, true, 4, false},
        {Box::IPadd, true, 15, false},  {Box::MCaddr, true, 15, false},
        {Box::WebIP, true, 15, false},  {Box::SevName, true, 15, false},
        {Box::Notify, true, 0, false},  {Box::PollTime, true, 0, false},
        {Box::ServID, true, 0, false},  {Box::MaxBuff, false, 0, true},
        {Box::MaxMws, false, 0, true},  {Box::MaxStocks, false, 0, true},
        {Box::WebPort, false, 0, true},
    };
    // The fields are the box, whether a full stop is allowed, the length limit (0 for none) and
    // whether any key passes while text is selected. The boxes not listed take every key.
    for (const auto& [which, dot, limit, any] : filters) {
        QLineEdit* b = &box(which);
        // The init captures copy the values out of the structured binding, which a lambda cannot
        // capture directly before C++20. The copies also outlive the loop, as the filter runs
        // later, on each key press.
        onKeyPress(b, [this, b, dot = dot, limit = limit, any = any](int16_t& key) {
            filter(b, key, dot, limit, any);
        });
    }
}

frmConfigWizard::~frmConfigWizard() = default;

// Adds a caption and its box to a frame and records the box under its Box value. The caption's
// width is what lies between the two left edges less a gap of 60: for 120 and 1560 it is 1380. The
// frame owns both widgets as their Qt parent, so boxes_ holds plain pointers that must not be
// deleted.
QLineEdit* frmConfigWizard::addBox(QWidget* frame, Box which, const char* caption, int labelX,
                                   int boxX, int top, int width) {
    auto* label = new QLabel(QString::fromLatin1(caption), frame);
    Place(label, labelX, top + 30, boxX - labelX - 60, 255);
    auto* box = new QLineEdit(frame);
    box->setObjectName(QString::fromLatin1(kBoxNames[static_cast<size_t>(which)]));
    Place(box, boxX, top, width, 285);
    boxes_[static_cast<size_t>(which)] = box;
    return box;
}

// There is no null check: the constructor must have added the box first. It adds one for each
// value before Count, and a new Box value needs its own addBox call and a name in kBoxNames.
QLineEdit& frmConfigWizard::box(Box which) const {
    return *boxes_[static_cast<size_t>(which)];
}

// Refuses a key by setting it to 0. It works on typed characters, so text put in by setText does
// not pass through it.
void frmConfigWizard::filter(QLineEdit* box, int16_t& key, bool dot, int limit,
                             bool anyWhenSelected) {
    // Selected text is about to be replaced by the key, so the length limit is not applied to it.
    // For the boxes with anyWhenSelected the character test is skipped as well.
    const bool selected = box->hasSelectedText();
    if (anyWhenSelected && selected) {
        return;
    }
    if (!(IsDigit(key) || key == 8 || (dot && key == '.'))) {
        key = 0;
        return;
    }
    // With a limit of 4 and "5000" in the box, a fifth digit is dropped, while Backspace still
    // works. Nothing is cut from a text that is already longer, since the test is for exactly the
    // limit.
    if (limit > 0 && !selected && box->text().size() == limit && key != 8) {
        key = 0;
    }
}

// The order counts: the import runs before the boxes are read, so that they show the imported
// values, and the fitting comes last, because it measures the window after scaling.
void frmConfigWizard::Load() {
    // Each value read on its own: one that fails is journalled and its box left as it is.
    const auto step = [](auto&& body) {
        err::GuardSilent(QStringLiteral("frmConfigWizard.Load"), body);
    };
    step([this] {
        if (GetString(kLink, QStringLiteral("IPAddress")).isEmpty()) {
            // The installation's registry file, imported before the boxes are read.
            const QString file = support_ + QStringLiteral("\\pelkreg.reg");
            // A failed import is logged and the loading goes on; the boxes then show whatever the
            // store holds.
            if (!platform::ImportRegFile(platform::MapPath(file.toLatin1().toStdString()))) {
                platform::LogLine(platform::LogLevel::Warn,
                                  "Configuration window: cannot import " + file.toStdString());
            }
        }
    });
    const std::pair<Box, std::pair<const QString*, const char*>> fills[] = {
        {Box::IPadd, {&kLink, "IPAddress"}}, {Box::ConvPort, {&kLink, "convport"}},
        {Box::Bcast, {&kLink, "bcastport"}}, {Box::MCaddr, {&kLink, "MCAddress"}},
        {Box::URL, {&kLink, "URL"}},         {Box::UserName, {&kDownload, "USERNAME"}},
    };
    for (const auto& [which, source] : fills) {
        QLineEdit& b = box(which);
        const QString& key = *source.first;
        const QString value = QString::fromLatin1(source.second);
        // The references captured here are sound because GuardSilent runs the body before the loop
        // moves to the next entry.
        step([&b, &key, &value] { b.setText(GetString(key, value)); });
    }
    step([this] {
        const QString webIp = web::Store().WebAddress();
        const int32_t webPort = web::Store().WebPort();
        box(Box::WebIP).setText(webIp.trimmed());
        // A port of 0 or less is shown as an empty box rather than as a number.
        box(Box::WebPort).setText(webPort > 0 ? QString::number(webPort) : QString());
    });
    box(Box::Password).clear();
    step([this] {
        // The box shows the folder the stored value was made from.
        QString path = GetString(kKvoRead, QStringLiteral("filepath"));
        // Command1_Click stores the folder with this tail, and here it is taken off again:
        // "C:\Apps\pelk\Support\" is shown as "C:\Apps". Without this, each further Configure
        // would nest another pelk\Support in the path. A value without the tail is shown as it
        // stands.
        const QString tail = QStringLiteral("\\pelk\\Support\\");
        if (path.endsWith(tail, Qt::CaseInsensitive)) {
            path.chop(tail.size());
        }
        box(Box::Path).setText(path);
    });
    internet_->setChecked(GetString(kKvoRead, QStringLiteral("PollTime"))
                              .compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0);
    Move(8340, 4155);
    forms::ScaleFormToScreen(*this);
    forms::ClearFrameLines(*this);
    fitToRoom();
}

// Does nothing when the window with its title bar and borders fits the room's height, or when the
// room is empty and so has no height to compare. Otherwise it moves the two lower frames into a
// second column and recomputes the window's size.
void frmConfigWizard::fitToRoom() {
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                      2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    if (room.isEmpty() || height() + frame <= room.height()) {
        return;
    }
    // The first frame's left margin serves as the gap between the columns, between the frames and
    // at the window's edges.
    const int gap = registry_->x();
    int top = registry_->y();
    for (QGroupBox* box : {download_, kvo_}) {
        // QRect's right() and bottom() name the last pixel inside, hence the + 1. A frame at x 8
        // and 457 wide has right() 464, so the second column starts at 464 + 1 + 8 = 473.
        box->move(registry_->geometry().right() + 1 + gap, top);
        top = box->geometry().bottom() + 1 + gap;
    }
    int bottom = top;
    for (const QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isVisibleTo asks whether the child would show together with the window, so it also gives
        // the right answer while the window itself is not yet shown. The lowest such child,
        // buttons included, sets the new height.
        if (w->isVisibleTo(this)) {
            bottom = std::max(bottom, w->geometry().bottom() + 1 + gap);
        }
    }
    setFixedSize(kvo_->geometry().right() + 1 + gap, bottom);
}

// All checks come before the first write: an empty path or a refused address ends the method with
// the keyboard in the box concerned and the registry untouched.
void frmConfigWizard::Command1_Click() {
    QLineEdit& pathBox = box(Box::Path);
    if (pathBox.text().isEmpty()) {
        prompt::MsgBox(QStringLiteral("Path cannot be Empty"));
        pathBox.setFocus();
        return;
    }
    // A blank box gets a lone double quote as its text. The password box is left out, being
    // disabled and meant to stay empty.
    for (QLineEdit* b : boxes_) {
        if (b->text().trimmed().isEmpty() && b != &box(Box::Password)) {
            b->setText(QStringLiteral("\""));
        }
    }
    const std::pair<Box, const char*> addresses[] = {
        {Box::IPadd, "Enter IPAddress in this Format  XXX.XXX.XXX.XXX"},
        {Box::WebIP, "Enter WebIP in this Format  XXX.XXX.XXX.XXX"},
        {Box::MCaddr, "Enter MCAdress in this Format  XXX.XXX.XXX.XXX"},
    };
    // Holds the addresses as RebuildDottedAddress returns them. These, not the boxes' own text, go
    // into the link key further down.
    std::map<Box, QString> rebuilt;
    for (const auto& [which, message] : addresses) {
        QLineEdit& b = box(which);
        if (!setup::RebuildDottedAddress(b.text(), rebuilt[which])) {
            prompt::MsgBox(QString::fromLatin1(message));
            b.setFocus();
            return;
        }
    }
    const QString path = pathBox.text();
    // The override cursor is a stack in Qt, so each path out of here must restore it once. Both do
    // so before their message box, which would otherwise appear under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A value the store refuses to take ends the writing there; what it refused is journalled.
    const bool written = err::GuardSilent(QStringLiteral("frmConfigWizard.Command1_Click"), [&] {
        const QString support = path + QStringLiteral("\\pelk\\Support");
        const QString searchPath = system_->StoredEnvironment(QStringLiteral("path"));
        // Keeps the search path from growing with each Configure. For the path "C:\Apps" the
        // folder C:\Apps\pelk\Support is appended after a semicolon, unless the stored search path
        // already contains it in whatever case.
        if (!searchPath.contains(path + QStringLiteral("\\pelk\\support"), Qt::CaseInsensitive)) {
            system_->setEnvironment(QStringLiteral("path"),
                                    searchPath + QStringLiteral(";") + support);
        }
        const auto text = [this](Box which) { return box(which).text(); };
        SaveString(kLink, QStringLiteral("IPAddress"), rebuilt[Box::IPadd]);
        SaveString(kLink, QStringLiteral("convport"), text(Box::ConvPort));
        SaveString(kLink, QStringLiteral("bcastport"), text(Box::Bcast));
        SaveString(kLink, QStringLiteral("MCAddress"), rebuilt[Box::MCaddr]);
        SaveString(kLink, QStringLiteral("WebIP"), rebuilt[Box::WebIP]);
        SaveString(kLink, QStringLiteral("WebPort"), text(Box::WebPort));
        SaveString(kLink, QStringLiteral("URL"), text(Box::URL));
        // A starting value: with the Internet box checked, the last write of this block replaces
        // it with 5000. That later write must therefore stay behind this one.
        SaveString(kKvoWrite, QStringLiteral("PollTime"), QStringLiteral("0"));
        SaveString(kKvoWrite, QStringLiteral("MaxMWS"), QStringLiteral("3"));
        SaveString(kKvoWrite, QStringLiteral("MaxStocks"), QStringLiteral("30"));
        SaveString(kKvoWrite, QStringLiteral("NotifyInterval"), QStringLiteral("2000"));
        SaveString(kKvoWrite, QStringLiteral("MaxBuffSize"), QStringLiteral("1024"));
        SaveString(kKvoWrite, QStringLiteral("File_CFG"), path + QStringLiteral("\\pelk\\CFG\\"));
        SaveString(kKvoWrite, QStringLiteral("File_Stats"),
                   path + QStringLiteral("\\pelk\\Stats\\"));
        SaveString(kKvoWrite, QStringLiteral("File_Support"), support + QStringLiteral("\\"));
        // Load reads this value back to fill the path box, so its ending has to agree with the
        // tail that Load removes.
        SaveString(kKvoWrite, QStringLiteral("FilePath"), support + QStringLiteral("\\"));
        SaveString(kLog, QStringLiteral("File_Log"), path + QStringLiteral("\\pelk\\Logs\\"));
        SaveString(kLog, QStringLiteral("Log_Trace"), QStringLiteral("3"));
        SaveString(kDownload, QStringLiteral("SERVERNAME"), text(Box::IPadd));
        SaveString(kDownload, QStringLiteral("USERNAME"), text(Box::UserName));
        // No program reads a master-download password: one kept from before (or brought in
        // by the installation's file) is removed rather than left in clear.
        box(Box::Password).clear();
        platform::DeleteRegistryValue(platform::Hive::LocalMachine, kDownload.toStdString(),
                                      "PASSWORD");
        SaveString(kDownload, QStringLiteral("LOCALFILEPATH"),
                   path + QStringLiteral("\\pelk\\Data\\"));
        if (internet_->isChecked()) {
            SaveString(kKvoWrite, QStringLiteral("PollTime"), QStringLiteral("5000"));
        }
    });
    if (!written) {
        QApplication::restoreOverrideCursor();
        prompt::MsgBox(QStringLiteral("Administrator only have rights to Change Path"));
        return;
    }
    QApplication::restoreOverrideCursor();
    prompt::MsgBox(QStringLiteral("Registered Successfully"), prompt::vbInformation,
                   QStringLiteral("Configure Pelk"));
    prompt::MsgBox(QStringLiteral("Changes will be Applicable only after You Restart the "
                                  "Application"),
                   prompt::vbInformation, QStringLiteral("Configure Pelk"));
}

// Builds each library's full name from the path box and the fixed pelk\Support folder, in the
// order of kMakeFiles. It reads the path as typed and does not need a Configure before it.
void frmConfigWizard::Command2_Click() {
    QLineEdit& pathBox = box(Box::Path);
    if (pathBox.text().isEmpty()) {
        prompt::MsgBox(QStringLiteral("Path cannot be empty"), prompt::vbInformation);
        pathBox.setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const char* file : kMakeFiles) {
        // The registration is recorded in the store; nothing is run.
        platform::RegisterServer(
            (pathBox.text() + QStringLiteral("\\pelk\\Support\\") + QString::fromLatin1(file))
                .toLatin1()
                .toStdString());
    }
    QApplication::restoreOverrideCursor();
    prompt::MsgBox(QStringLiteral("Make Dll Successfull"), prompt::vbInformation,
                   QStringLiteral("Configure Pelk"));
}

// A folder dialog that returns nothing empties the path box. Configure and Make both refuse an
// empty path, so neither goes on without a new choice.
void frmConfigWizard::Command3_Click() {
    box(Box::Path).setText(prompt::Prompt()
                               .pickFolder(QStringLiteral("Please select a Server folder."), {})
                               .value_or(QString()));
}

// Hides the window without unloading it, whereas the close box unloads it as set in the
// constructor.
void frmConfigWizard::Command4_Click() {
    Hide();
}

// The timer is bound to this window, so Qt drops the pending call if the window is destroyed
// before the event loop gets to it.
void frmConfigWizard::edtSevName_LostFocus() {
    // Only the user's move to another control of this window is a leaving of the box, judged
    // once the move is done. The keyboard gone on to another window stays there: taken back,
    // it would make this window the active one, under the window in front. A menu holding it
    // is no leaving, nor the move on that putting the window away or unloading it makes
    // (the log-off).
    QTimer::singleShot(0, this, [this] {
        const QWidget* now = QApplication::focusWidget();
        if (Visible() && forms::FormRegistry::ActiveForm() == this && now != nullptr &&
            now != &box(Box::SevName) && forms::FormOf(now) == this) {
            CheckServerName();
        }
    });
}

void frmConfigWizard::CheckServerName() {
    QLineEdit& b = box(Box::SevName);
    const QString t = b.text().trimmed();
    const bool ok = t.size() >= 14 && t.at(3) == QLatin1Char('.') && t.at(7) == QLatin1Char('.') &&
                    t.at(11) == QLatin1Char('.');
    if (!ok) {
        prompt::MsgBox(QStringLiteral("Enter IP in this Format  XXX.XXX.XXX.XXX"));
        b.setFocus();
    }
}

// Escape (27) hides the window as the Close button does. The key is set to 0 so that it is not
// handled further.
void frmConfigWizard::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        Hide();
    }
}

// The window does not object to being unloaded, and values typed but not configured go with it.
void frmConfigWizard::Unload(bool& cancel) {
    cancel = false;
}

namespace workspace {

// The form that ShowAndRaise returns is not needed here, so it is dropped on purpose.
void OpenConfigWindow() {
    forms::FormBase* form = mdlMainGenericCode::ShowAndRaise(QStringLiteral("frmConfigWizard"));
    (void)form;
}

}  // namespace workspace
