/*
 * Runs the setup window in which the server address, port, bind address and log switch of the
 * workstation are edited. The constructor builds the controls and puts the support folder on the
 * search path; Load then fills the fields from the registry, importing a .reg file first when no
 * server address is stored. SaveRegSettings checks the fields before it writes them back, and
 * RegisterFiles records the libraries of the batch file. The typed bind address and the adapter
 * list share one place in the window, and which of them is visible decides what is saved. Errors
 * end in message boxes here and are not passed on.
 */
#include "frmConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <vector>

#include "configure_steps.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/WindowTools.h"
#include "core/prompt/Prompt.h"
#include "pelk/configure/defaults.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/setup/Installation.h"
#include "pelk/setup/Registry.h"
#include "pelk/setup/System.h"

namespace {

// The window's design width and the column its fields start in, in twips.
constexpr int kWidth = 3705;
constexpr int kField = 1350;
// Right edge of the fields, 3465 twips. The bind field ends at 3105 and its browse button runs
// from 3135 to this edge.
constexpr int kFieldEnd = kWidth - 240;

// The initialiser does the work: it registers the form during static initialisation, without a
// call from this file's functions.
[[maybe_unused]] const bool kRegistered =
    forms::FormRegistry::Register<frmConfig>(QStringLiteral("frmConfig"));

// The key that Load reads the link's settings from and SaveRegSettings writes them to.
const QString kLink = QStringLiteral("SOFTWARE\\Pelk\\LinkCore");

void Place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(forms::Twips::toPx(x), forms::Twips::toPx(y), forms::Twips::toPx(width),
                   forms::Twips::toPx(height));
}

// Rethrows the exception being handled to find its type, so it may be called only from inside a
// catch block. With no exception in flight the bare throw would end the program.
QString ErrorText() {
    try {
        throw;
    } catch (const setup::RegistryError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unexpected error");
    }
}

}  // namespace

frmConfig::frmConfig() : VbForm(QStringLiteral("frmConfig")) {
    setCaption(QStringLiteral("Configure Pelk WorkStaion"));
    // Lets the form see keys before its controls do, which KeyPress needs to catch Escape whatever
    // has the focus.
    setKeyPreview(true);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setFixedSize(forms::Twips::toPx(kWidth), forms::Twips::toPx(2865));
    forms::NoMinMaxButtons(this);
    auto* frame = new QGroupBox(QStringLiteral("Registry Settings"), this);
    frame->setObjectName(QStringLiteral("Fram"));
    Place(frame, 60, 0, kWidth - 120, 1815);
    const auto label = [frame](const char* text, int y) {
        auto* l = new QLabel(QString::fromLatin1(text), frame);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Place(l, 30, y, 1260, 285);
    };
    label("Server IP :", 270);
    ip_ = new QLineEdit(frame);
    ip_->setObjectName(QStringLiteral("edtIPadd"));
    Place(ip_, kField, 270, kFieldEnd - kField, 285);
    label("Server Port :", 630);
    port_ = new QLineEdit(frame);
    port_->setObjectName(QStringLiteral("edtConvPort"));
    Place(port_, kField, 630, 900, 285);
    label("Local IP to Bind :", 990);
    bind_ = new QLineEdit(frame);
    bind_->setObjectName(QStringLiteral("txtIPToBind"));
    Place(bind_, kField, 990, kFieldEnd - kField - 360, 285);
    adapters_ = new QComboBox(frame);
    adapters_->setObjectName(QStringLiteral("cmbIPToBind"));
    // Lies exactly over the bind field. One of the two is hidden at a time: cmdBrows_Click brings
    // up the list and cmbIPToBind_Click brings back the field.
    Place(adapters_, kField, 990, kFieldEnd - kField - 360, 285);
    adapters_->hide();
    auto* browse = new QPushButton(QStringLiteral("..."), frame);
    browse->setObjectName(QStringLiteral("cmdBrows"));
    browse->setToolTip(QStringLiteral("Click here to select the ip address"));
    Place(browse, kFieldEnd - 330, 990, 330, 285);
    log_ = new QCheckBox(QStringLiteral("&Enable Log"), frame);
    log_->setObjectName(QStringLiteral("chkLog"));
    Place(log_, kField, 1350, 1500, 285);
    // Kept out of sight and never saved from: they show what the link is set to listen on.
    bcast_ = new QLineEdit(this);
    bcast_->setObjectName(QStringLiteral("edtBcast"));
    bcast_->setMaxLength(4);
    mcAddress_ = new QLineEdit(this);
    mcAddress_->setObjectName(QStringLiteral("edtMCaddr"));
    mcAddress_->setMaxLength(15);
    bcast_->hide();
    mcAddress_->hide();
    info_ = new QLabel(QStringLiteral(" Adapter Info :"), this);
    info_->setObjectName(QStringLiteral("lblAdpterInfo"));
    info_->setFrameShape(QFrame::Box);
    info_->setWordWrap(true);
    // Two lines: the centred caption begins with a line break.
    Place(info_, 60, 1860, kWidth - 120, 540);
    const std::tuple<const char*, const char*, void (frmConfig::*)()> buttons[] = {
        {"Command1", "&Configure", &frmConfig::SaveRegSettings},
        {"Command2", "&Register PELK Dll(s)", &frmConfig::RegisterFiles},
        {"Command4", "Cl&ose", &frmConfig::Command4_Click},
    };
    // The row of buttons shares the window's width by what each caption needs.
    std::vector<QPushButton*> row;
    int needed = 0;
    for (const auto& [name, text, handler] : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, handler);
        needed += b->sizeHint().width();
        row.push_back(b);
    }
    const int left = forms::Twips::toPx(60);
    const int room = width() - 2 * left;
    // The space left over is split between the gaps, at least 2 pixels each. With 239 pixels of
    // room and captions needing 200, each of the two gaps is 39 / 2 = 19. The division needs at
    // least two buttons in the row.
    const int gap = std::max(2, (room - needed) / static_cast<int>(row.size() - 1));
    int x = left;
    for (QPushButton* b : row) {
        // The last button runs to the right margin, so it takes up what the division dropped, one
        // pixel in that example, and gets narrower when the captions need more than the room.
        const int w = b == row.back() ? width() - left - x : b->sizeHint().width();
        b->setGeometry(x, forms::Twips::toPx(2445), w, forms::Twips::toPx(345));
        x += w + gap;
    }
    connect(browse, &QPushButton::clicked, this, [this] { cmdBrows_Click(); });
    // The activated signal comes only from a choice by the user, so filling the list in Load does
    // not overwrite the bind field.
    connect(adapters_, &QComboBox::activated, this,
            [this](int index) { cmbIPToBind_Click(adapters_->itemText(index)); });
    // Clearing the bind address also clears the adapter description, which would otherwise still
    // describe the adapter chosen before.
    connect(bind_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.trimmed().isEmpty()) {
            resetInfo();
        }
    });
    onKeyPress(port_, [this](int16_t& key) {
        const bool allowed = (key >= '0' && key <= '9') || key == '.' || key == 8;
        // Setting the key to 0 drops it. Four characters are the limit: with "8120" in the field a
        // further digit is dropped, unless a selection is there to be replaced. Backspace, key 8,
        // passes even when the field is full.
        if (!allowed || (!port_->hasSelectedText() && port_->text().size() == 4 && key != 8)) {
            key = 0;
        }
    });

    // Creating the window: the environment object, the support folder on the search path.
    system_ = std::make_unique<setup::System>();
    try {
        support_ = setup::SupportFolderOf(setup::kProgramFolder);
        if (support_.isEmpty()) {
            throw std::runtime_error("The program's folder holds no \\Main");
        }
        configure::AddToSearchPath(*system_, support_);
        // Reached only when the support folder was found and the search path was updated.
        created_ = true;
    } catch (...) {
        // The failure is shown and not thrown on, so the form object still comes into being.
        prompt::MsgBox(QStringLiteral("Administrator only have rights to Configure Pelk for the "
                                      "First Time of Setup\r\n") +
                           ErrorText(),
                       prompt::vbExclamation);
    }
}

// Defined here, where setup::System is a complete type, as the smart pointer needs in order to
// delete it.
frmConfig::~frmConfig() = default;

// Puts the caption back to its bold, centred resting text; cmbIPToBind_Click switches it to plain
// and left-aligned for a description.
void frmConfig::resetInfo() {
    info_->setAlignment(Qt::AlignCenter);
    QFont bold = info_->font();
    bold.setBold(true);
    info_->setFont(bold);
    info_->setText(QStringLiteral("\r\nAdapter Info..!!!"));
}

void frmConfig::Load() {
    // Centred on the screen, whole.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // The larger of the two values keeps the top left corner on the screen when the window is
        // bigger than the free area.
        move(std::max(room.left(), room.center().x() - width() / 2),
             std::max(room.top(), room.center().y() - height() / 2));
    }
    try {
        if (configure::GetString(kLink, QStringLiteral("IPAddress")).isEmpty()) {
            // The first run: the installation's file, imported before anything is read.
            const QString file = support_ + QStringLiteral("\\pelk.reg");
            platform::ImportRegFile(platform::MapPath(file.toStdString()));
        }
        ip_->setText(configure::GetString(kLink, QStringLiteral("IPAddress")));
        port_->setText(configure::GetString(kLink, QStringLiteral("ConvPort")));
        bcast_->setText(configure::GetString(kLink, QStringLiteral("bcastport")));
        mcAddress_->setText(configure::GetString(kLink, QStringLiteral("MCAddress")));
        bool ok = false;
        const int trace =
            configure::GetString(QStringLiteral("SOFTWARE\\Pelk\\LOG"), QStringLiteral("Log_Trace"))
                .toInt(&ok);
        // Only level 3 ticks the box. Saving writes 3 or 0, so another stored level, such as 1,
        // shows as unticked and becomes 0 on the next save.
        log_->setChecked(ok && trace == 3);
        const QString bindAddress = configure::GetString(kLink, QStringLiteral("BindBCastIP"));
        // Both are emptied first, so a repeated Load neither doubles the entries nor trips over
        // its own keys.
        lookup_.clear();
        adapters_->clear();
        const QStringList halves = configure::GetAdapterList().split(QLatin1Char('~'));
        const QStringList addresses = halves.value(0).split(QLatin1Char('-'));
        const QStringList descriptions = halves.value(1).split(QLatin1Char('!'));
        for (qsizetype i = 0; i + 1 < addresses.size(); ++i) {
            // The address is the lookup key, so two adapters with the same one end the loading
            // here, before the bind field is filled.
            if (lookup_.contains(addresses[i])) {
                throw std::runtime_error(
                    "This key is already associated with an element of "
                    "this collection");
            }
            lookup_.insert(addresses[i], descriptions.value(i));
            adapters_->addItem(addresses[i]);
        }
        bind_->setText(bindAddress);
        // Called directly because setting an empty text on an empty field sends no change signal.
        resetInfo();
    } catch (...) {
        prompt::MsgBox(ErrorText(), prompt::vbCritical);
    }
}

void frmConfig::cmdBrows_Click() {
    // Does nothing while the list is already open; only choosing an entry closes it again.
    if (bind_->isVisible()) {
        bind_->hide();
        adapters_->show();
    }
}

void frmConfig::cmbIPToBind_Click(const QString& address) {
    info_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont plain = info_->font();
    plain.setBold(false);
    info_->setFont(plain);
    // Written before the bind field is set. That change reaches the textChanged handler, which
    // leaves the description alone because the address is not empty.
    info_->setText(QStringLiteral(" Adapter Info : ") + lookup_.value(address));
    bind_->setText(address);
    bind_->show();
    adapters_->hide();
}

void frmConfig::SaveRegSettings() {
    const QString server = ip_->text();
    // Either form will do: a host name such as "server-1" passes the first check, a dotted address
    // the second.
    if (!configure::IsValidHostName(server) && !configure::IsValidIPAddress(server)) {
        prompt::MsgBox(QStringLiteral("Invalid Server IP"), prompt::vbCritical);
        ip_->setFocus();
        return;
    }
    if (!configure::IsValidPort(port_->text())) {
        prompt::MsgBox(QStringLiteral("Enter the valid server port"), prompt::vbCritical);
        port_->setFocus();
        return;
    }
    // With the list open but nothing chosen yet, the entry it currently shows is taken, not the
    // text in the hidden field.
    const bool typed = !adapters_->isVisible();
    const QString bindAddress = typed ? bind_->text() : adapters_->currentText();
    // An empty bind address is allowed and is saved as empty.
    if (!bindAddress.isEmpty() && !configure::IsValidHostName(bindAddress) &&
        !configure::IsValidIPAddress(bindAddress)) {
        prompt::MsgBox(QStringLiteral("Invalid IP to Bind"), prompt::vbCritical);
        (typed ? static_cast<QWidget*>(bind_) : adapters_)->setFocus();
        return;
    }
    setup::Registry registry;
    registry.setClassKey(setup::HKEY_LOCAL_MACHINE);
    registry.setSectionKey(QStringLiteral("SOFTWARE\\Pelk"));
    // The defaults belong before the writes below, so that the address, port, server name and log
    // level from the form replace them. Any answer but Yes leaves without saving.
    if (!registry.KeyExists()) {
        const int answer =
            prompt::MsgBox(QStringLiteral("Unable to find the Registry settings\r\ndo you want "
                                          "restore the refault settings?"),
                           prompt::vbYesNo | prompt::vbQuestion);
        if (answer != prompt::vbYes) {
            return;
        }
        std::string failed;
        const bool allowed = platform::IsAdministrator();
        if (!allowed || !pelk::configure::SaveDefaultValues(&failed)) {
            prompt::MsgBox(QStringLiteral("ERROR: Unable to set the Configuration values due to "
                                          "Invalid Privileges'"),
                           prompt::vbCritical, QStringLiteral("frmConfig.SaveDefaultValues"));
        }
    }
    // Override cursors stack, so this one must be restored exactly once on either way out. Both
    // ways do it before their message box, which then has a normal pointer.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        configure::AddToSearchPath(*system_, configure::kSupportFolder);
        // The first value that cannot be written throws and skips the rest; those already written
        // stay. The server address is stored twice, here for the link and below for the master
        // download.
        configure::SaveString(kLink, QStringLiteral("IPAddress"), server);
        configure::SaveString(kLink, QStringLiteral("ConvPort"), port_->text());
        configure::SaveString(kLink, QStringLiteral("BindBCastIP"), bindAddress);
        configure::SaveString(QStringLiteral("SOFTWARE\\Pelk\\MASTERDOWNLOAD"),
                              QStringLiteral("SERVERNAME"), server);
        configure::SaveString(QStringLiteral("SOFTWARE\\Pelk\\LOG"), QStringLiteral("Log_Trace"),
                              log_->isChecked() ? QStringLiteral("3") : QStringLiteral("0"));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        prompt::MsgBox(QStringLiteral("ERROR : ") + ErrorText(), prompt::vbCritical,
                       QStringLiteral("frmConfig.SaveRegSettings"));
        return;
    }
    QApplication::restoreOverrideCursor();
    prompt::MsgBox(QStringLiteral("Registered Successfully"), prompt::vbInformation);
}

void frmConfig::RegisterFiles() {
    try {
        // A batch file without registration lines gives 0 and no message; an unreadable one throws
        // and is reported below.
        if (configure::RegisterFiles() > 0) {
            prompt::MsgBox(QStringLiteral("Pelk DLL(s) are registered Successfully"),
                           prompt::vbInformation);
        }
    } catch (...) {
        prompt::MsgBox(QStringLiteral("ERROR:") + ErrorText(), prompt::vbCritical,
                       QStringLiteral("frmConfig.RegisterFiles"));
    }
}

void frmConfig::Command4_Click() {
    // Only asks the event loop to end and then returns, so the window is still hidden by the next
    // call.
    QApplication::exit(0);
    Hide();
}

void frmConfig::KeyPress(int16_t& keyAscii) {
    // Escape, key 27, closes the window like the Close button. Setting it to 0 marks the key as
    // used up.
    if (keyAscii == 27) {
        keyAscii = 0;
        Command4_Click();
    }
}
