#include "frmProxySetting.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/WindowTools.h"
#include "core/prompt/Prompt.h"
#include "pelk/platform/files.h"
#include "pelk/platform/paths.h"
#include "proxy_file.h"

#include <QPushButton>

namespace {

[[maybe_unused]] const bool kRegistered =
    forms::FormRegistry::Register<frmProxySetting>(QStringLiteral("frmProxySetting"));

const QString kTitle = QStringLiteral("Proxy Configuration");

void Place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(forms::Twips::toPx(x), forms::Twips::toPx(y), forms::Twips::toPx(width),
                   forms::Twips::toPx(height));
}

QString Native(const QString& specPath) {
    return QString::fromStdString(platform::MapPath(specPath.toStdString()).string());
}

}  // namespace

frmProxySetting::frmProxySetting() : VbForm(QStringLiteral("frmProxySetting")) {
    setCaption(QStringLiteral("Proxy Information"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setFixedSize(forms::Twips::toPx(3330), forms::Twips::toPx(3030));
    forms::NoMinMaxButtons(this);
    auto* options = new QGroupBox(QStringLiteral("Get Proxy Settings"), this);
    options->setObjectName(QStringLiteral("frmGetproxysettings"));
    Place(options, 60, 0, 3210, 1095);
    ie_ = new QRadioButton(QStringLiteral("From Microsoft Internet Explorer"), options);
    ie_->setObjectName(QStringLiteral("OptIE"));
    Place(ie_, 120, 240, 3000, 255);
    manual_ = new QRadioButton(QStringLiteral("Specify Manually"), options);
    manual_->setObjectName(QStringLiteral("OptManual"));
    Place(manual_, 120, 510, 3000, 255);
    none_ = new QRadioButton(QStringLiteral("Don't  use any proxy"), options);
    none_->setObjectName(QStringLiteral("OptNoProxy"));
    Place(none_, 120, 780, 3000, 255);
    for (auto [button, mode] : {std::pair{ie_, "IE"}, {manual_, "Manual"}, {none_, "NoProxy"}}) {
        connect(button, &QRadioButton::toggled, this,
                [this, mode = QString::fromLatin1(mode)](bool on) {
                    if (on && !loading_) {
                        ChooseOption(mode);
                    }
                });
    }
    settings_ = new QGroupBox(QStringLiteral("Settings"), this);
    settings_->setObjectName(QStringLiteral("frmSettings"));
    Place(settings_, 60, 1140, 3210, 1290);
    auto* ipLabel = new QLabel(QStringLiteral("Proxy IP"), settings_);
    Place(ipLabel, 120, 300, 900, 255);
    auto* strip = new QWidget(settings_);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setAutoFillBackground(true);
    Place(strip, 1080, 270, 1995, 315);
    for (int i = 0; i < 4; ++i) {
        ip_[i] = new QLineEdit(strip);
        ip_[i]->setObjectName(QStringLiteral("edtIP%1").arg(i + 1));
        ip_[i]->setFrame(false);
        ip_[i]->setMaxLength(3);
        ip_[i]->setAlignment(Qt::AlignCenter);
        Place(ip_[i], 30 + i * 495, 30, 390, 255);
        if (i < 3) {
            auto* dot = new QLineEdit(QStringLiteral("."), strip);
            dot->setObjectName(QStringLiteral("Text%1").arg(i + 4));
            dot->setFrame(false);
            dot->setEnabled(false);
            dot->setFont(QFont(QStringLiteral("Arial Black"), 8));
            Place(dot, 420 + i * 495, 30, 105, 255);
        }
    }
    auto* portLabel = new QLabel(QStringLiteral("Proxy Port"), settings_);
    portLabel->setObjectName(QStringLiteral("Label2"));
    Place(portLabel, 120, 720, 900, 255);
    port_ = new QLineEdit(settings_);
    port_->setObjectName(QStringLiteral("edtProxyPort"));
    port_->setMaxLength(5);
    Place(port_, 1080, 690, 900, 285);
    auto* flag = new QComboBox(settings_);
    flag->setObjectName(QStringLiteral("cmbManualProxyFlag"));
    flag->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    flag->hide();
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = ip_[i];
        QLineEdit* nextBox = i < 3 ? ip_[i + 1] : port_;
        onKeyPress(box, [box](int16_t& key) {
            if (key != 8 && !(key >= '0' && key <= '9' && box->text().size() < 3)) {
                key = 0;
            }
        });
        connect(box, &QLineEdit::textEdited, this, [box, nextBox](const QString& text) {
            if (text.size() == 3 && nextBox->isVisible()) {
                nextBox->setFocus();
            }
            (void)box;
        });
    }
    onKeyPress(port_, [this](int16_t& key) {
        if (key != 8 && !(key >= '0' && key <= '9' && port_->text().size() < 5)) {
            key = 0;
        }
    });
    auto* save = new QPushButton(QStringLiteral("Save Settings"), this);
    save->setObjectName(QStringLiteral("Command"));
    Place(save, 300, 2520, 1335, 375);
    connect(save, &QPushButton::clicked, this, [this] { Command_Click(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    Place(cancel, 1740, 2520, 1335, 375);
    connect(cancel, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

QRadioButton& frmProxySetting::option(const QString& mode) const {
    return mode == QLatin1String("IE") ? *ie_ : mode == QLatin1String("Manual") ? *manual_ : *none_;
}

void frmProxySetting::DisableControls(bool on) {
    const QColor back = on ? palette().color(QPalette::Base) : palette().color(QPalette::Button);
    QList<QWidget*> controls = settings_->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QLabel*>(w) != nullptr ||
            w->objectName() == QLatin1String("Picture1")) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, back);
            p.setColor(QPalette::Window, back);
            w->setPalette(p);
            if (!w->objectName().startsWith(QLatin1String("Text"))) {
                w->setEnabled(on);
            }
        }
    }
}

void frmProxySetting::clearBoxes() {
    for (QLineEdit* b : ip_) {
        b->clear();
    }
    port_->clear();
}

void frmProxySetting::fillManual() {
    for (int i = 0; i < 4; ++i) {
        ip_[i]->setText(readParts_.value(i));
    }
    port_->setText(readPort_);
}

void frmProxySetting::Load() {
    loading_ = true;
    Move(4000, 3000);
    path_ = proxysetup::ProxyFilePath();
    none_->setChecked(true);
    clearBoxes();
    settings_->setEnabled(false);
    DisableControls(false);
    QFile file(Native(path_));
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        const proxysetup::ProxySettings s =
            proxysetup::ParseProxyText(QString::fromLatin1(file.readAll()));
        if (s.read) {
            readParts_ = s.addressParts;
            readPort_ = s.port;
            if (s.mode == QLatin1String("IE")) {
                ie_->setChecked(true);
            } else if (s.mode == QLatin1String("Manual")) {
                manual_->setChecked(true);
                settings_->setEnabled(true);
                DisableControls(true);
                fillManual();
            } else if (s.mode == QLatin1String("NoProxy")) {
                none_->setChecked(true);
                DisableControls(true);
            }
        }
    }
    loading_ = false;
}

void frmProxySetting::ChooseOption(const QString& mode) {
    if (mode == QLatin1String("Manual")) {
        settings_->setEnabled(true);
        DisableControls(true);
        fillManual();
        return;
    }
    settings_->setEnabled(true);
    clearBoxes();
    settings_->setEnabled(false);
    DisableControls(false);
}

void frmProxySetting::Command_Click() {
    const QString mode = ie_->isChecked()       ? QStringLiteral("IE")
                         : manual_->isChecked() ? QStringLiteral("Manual")
                                                : QStringLiteral("NoProxy");
    QStringList boxes;
    for (QLineEdit* b : ip_) {
        boxes << b->text();
    }
    const proxysetup::Composed c = proxysetup::ComposeLine(mode, boxes, port_->text());
    if (!c.message.isEmpty()) {
        prompt::MsgBox(c.message, prompt::vbCritical, kTitle);
        (c.focus == 2 ? port_ : ip_[0])->setFocus();
        return;
    }
    if (!platform::WriteFileAtomic(platform::MapPath(path_.toStdString()), c.line.toStdString())) {
        prompt::MsgBox(QStringLiteral("Unable to write ") + path_, prompt::vbCritical, kTitle);
        return;
    }
    prompt::MsgBox(QStringLiteral("Proxy configuration updated."), prompt::vbInformation, kTitle);
    saved_ = true;
    Hide();
    QApplication::exit(0);
}

void frmProxySetting::Command1_Click() {
    Hide();
    QApplication::exit(0);
}
