#include "web/HelpWindows.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>

#include <algorithm>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/prompt/Prompt.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/modStrings.h"
#include "pelk/platform/process.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/WindowRegistration.h"
#include "web/ChildWindows.h"
#include "widgets/button/isButton.h"
#include "widgets/grid/DataGrid.h"

using session::Edition;

#ifndef PELK_VERSION
#define PELK_VERSION "0.0.0"
#endif

namespace pelkui_web {

void RegisterHelpWindows() {
    modules::RegisterWindow<frmAbout>(QStringLiteral("frmAbout"));
    modules::RegisterWindow<frmAboutWorkSpace>(QStringLiteral("frmAboutWorkSpace"));
    modules::RegisterWindow<frmShortCutHelp>(QStringLiteral("frmShortCutHelp"))
        .workspace(menus::mniShortcut, modules::Placement::Single);
}

}  // namespace pelkui_web

namespace {
constexpr int kEscape = 27;

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                 int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(forms::Twips::toPx(left), forms::Twips::toPx(top), forms::Twips::toPx(width),
                       forms::Twips::toPx(height));
    return label;
}

void AddLine(QWidget* parent, int index, int top, int width) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line1_%1").arg(index));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(forms::Twips::toPx(120), forms::Twips::toPx(top), forms::Twips::toPx(width),
                      2);
}

widgets::isButton* AddOk(forms::VbForm* form, int left, int top) {
    auto* ok = new widgets::isButton(form, QStringLiteral("cmdOK"));
    ok->setCaption(QStringLiteral("OK"));
    ok->setGeometry(forms::Twips::toPx(left), forms::Twips::toPx(top), forms::Twips::toPx(1100),
                    forms::Twips::toPx(360));
    QObject::connect(ok, &widgets::isButton::Click, form, [form] { form->unloadForm(); });
    return ok;
}

QFont TitleFont(int points) {
    QFont font;
    font.setPointSize(points);
    font.setBold(true);
    return font;
}
}  // namespace

// ---- About ----

frmAbout::frmAbout() : VbForm(QStringLiteral("frmAbout")) {
    setMdiChild(true);
    setHideOnClose(false);
    setCaption(QStringLiteral("About Pelk Kvo"));
    resize(forms::Twips::toPx(5700), forms::Twips::toPx(3700));
    picIcon_ = new QLabel(this);
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    picIcon_->setGeometry(forms::Twips::toPx(240), forms::Twips::toPx(240), forms::Twips::toPx(600),
                          forms::Twips::toPx(600));
    AddLabel(this, "lblTitle", QStringLiteral("Pelk Work Station"), 1000, 180, 4400, 400)
        ->setFont(TitleFont(13));
    lblTitle2_ = AddLabel(this, "lblTitle2", {}, 1000, 580, 4400, 300);
    lblTitle2_->setFont(TitleFont(9));
    lblVersion_ = AddLabel(this, "lblVersion", {}, 1000, 900, 4400, 280);
    AddLine(this, 0, 1260, 5300);
    AddLabel(this, "Label1", QStringLiteral("for any clarifications, mail to:"), 240, 1400, 5200,
             280);
    lblLink_ = AddLabel(this, "lblLink", {}, 240, 1700, 5200, 280);
    lblLink_->setCursor(Qt::PointingHandCursor);
    lblLink_->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
    lblLink_->installEventFilter(this);
    AddLine(this, 1, 2060, 5300);
    AddLabel(this, "lblDisclaimer", QStringLiteral("All rights reserved."), 240, 2200, 5200, 560)
        ->setWordWrap(true);
    AddOk(this, 4300, 2850);
}

QString frmAbout::MailLink() {
    return QStringLiteral("mailto:") + web::WholeEditionText(1) +
           QStringLiteral("?subject=Clarifications&body=Enter%20Your%20Queries%20%20%20");
}

void frmAbout::Load() {
    err::Guard(QStringLiteral("frmAbout.Form_Load"), [this] {
        forms::ScaleFormToScreen(*this);
        // The caption bar does not shrink with the screen: below it, OK keeps its margin.
        forms::FitCaption(*this, 120);
        QString firm = mdlMainGenericCode::State().LogonFirmName.trimmed();
        if (firm.isEmpty()) {
            firm = web::WholeEditionText(5).trimmed();
        }
        // No firm known: no empty brackets under the title.
        lblTitle2_->setText(firm.isEmpty() ? QString()
                                           : QStringLiteral("[") + firm + QStringLiteral("]"));
        lblLink_->setText(web::WholeEditionText(1).trimmed());
        lblVersion_->setText(QStringLiteral("Version : ") + QStringLiteral(PELK_VERSION));
        picIcon_->setAutoFillBackground(true);
        picIcon_->setPixmap(windowIcon().pixmap(picIcon_->size()));
    });
}

void frmAbout::lblLink_Click() {
    platform::OpenUrl(MailLink().toStdString());
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblLink_ && event->type() == QEvent::MouseButtonRelease) {
        lblLink_Click();
        return true;
    }
    return VbForm::eventFilter(watched, event);
}

// ---- Workspace About ----

frmAboutWorkSpace::frmAboutWorkSpace() : VbForm(QStringLiteral("frmAboutWorkSpace")) {
    setMdiChild(true);
    setHideOnClose(false);
    setKeyPreview(true);
    setCaption(QStringLiteral("About Pelk Kvo WORKSPACE"));
    resize(forms::Twips::toPx(6300), forms::Twips::toPx(6400));
    AddLabel(this, "lblTitle", QStringLiteral("Pelk Work Space"), 240, 120, 5800, 400)
        ->setFont(TitleFont(13));
    AddLabel(this, "lblTitle2", {}, 240, 520, 5800, 280);
    AddLine(this, 0, 820, 5900);
    rtbAboutWorkSpace_ = new QPlainTextEdit(this);
    rtbAboutWorkSpace_->setObjectName(QStringLiteral("rtbAboutWorkSpace"));
    rtbAboutWorkSpace_->setReadOnly(true);
    rtbAboutWorkSpace_->setGeometry(forms::Twips::toPx(120), forms::Twips::toPx(900),
                                    forms::Twips::toPx(5900), forms::Twips::toPx(4600));
    AddLine(this, 1, 5560, 5900);
    AddOk(this, 4900, 5640);
}

QString frmAboutWorkSpace::WorkSpaceText(int edition) {
    const bool four = edition == Edition::Ulvan;
    QStringList lines = {
        QStringLiteral("Workspace support is provided for the following screens:"),
        QString(),
        QStringLiteral("MARKETS "),
        QString(),
        QStringLiteral("   1. Market Watch"),
        four ? QStringLiteral("   2. BBO Depth") : QStringLiteral("   2. Normal Order Book"),
        QStringLiteral("   3. Market Statistics"),
        QStringLiteral("   4. Announcements"),
        QStringLiteral("   5. Trades Graph (Price)"),
        QStringLiteral("   6. Indices Graph"),
        QStringLiteral("   7. Alert Settings")};
    if (four) {
        lines << QStringLiteral("   8. Instrument Details");
    }
    lines << QString() << QStringLiteral("TRADING ") << QString()
          << (four ? QStringLiteral("   1. Local Order Book ")
                   : QStringLiteral("   1. Local - Blotter "))
          << (four ? QStringLiteral("   2. Server Order Book ")
                   : QStringLiteral("   2. Query - Blotter "))
          << (four ? QStringLiteral("   3. Local Trade Book ")
                   : QStringLiteral("   3. Local - Executions "))
          << (four ? QStringLiteral("   4. Server Trade Book ")
                   : QStringLiteral("   4. Query - Executions "))
          << QString() << QStringLiteral("STATEMENTS ") << QString()
          << QStringLiteral("   1. Cash Statement ") << QStringLiteral("   2. Holdings ")
          << QStringLiteral("   3. Margin Statement ") << QString()
          << QStringLiteral(
                 "The above screens will be retained even after the application "
                 "closed and will be displayed when during the next login from the "
                 "same machine.")
          << QString()
          << QStringLiteral(
                 "Remaining screens and forms are not provided with work space support. ");
    return lines.join(QStringLiteral("\r\n"));
}

void frmAboutWorkSpace::Load() {
    err::Guard(QStringLiteral("frmAboutWorkSpace.Form_Load"), [this] {
        // Scaled first: its right edge is placed from its scaled width.
        forms::ScaleFormToScreen(*this);
        // The whole frame, its border too, ends 100 twips inside the workspace's right edge.
        if (const auto left = forms::LeftAtWorkspaceRight(*this, forms::Twips::toPx(100))) {
            Move(static_cast<int>(forms::Twips::fromPx(*left)),
                 std::max(web::TopBelowStrips(), Top()));
        }
        // A workspace shorter than the window takes the difference from the text, which
        // scrolls.
        forms::ShrinkToRoom(*this, *rtbAboutWorkSpace_, forms::Twips::toPx(1500));
        rtbAboutWorkSpace_->setPlainText(WorkSpaceText(session::Session().Edition));
    });
}

void frmAboutWorkSpace::KeyPress(int16_t& keyAscii) {
    if (keyAscii == kEscape) {
        unloadForm();
    }
}

// ---- Shortcut keys ----

frmShortCutHelp::frmShortCutHelp() : VbForm(QStringLiteral("frmShortCutHelp")) {
    setMdiChild(true);
    setHideOnClose(false);
    setKeyPreview(true);
    setCaption(QStringLiteral("ShortCut Keys"));
    resize(forms::Twips::toPx(6000), forms::Twips::toPx(5400));
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    grid_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
    grid_->setGeometry(0, 0, width(), height());
}

void frmShortCutHelp::PrepareMemoryData() {
    grid::MemTable& table = grid_->table();
    grid_->clearColumns();
    table.close();
    table.clearFields();
    const struct {
        const char* name;
        int width;
        int size;
    } columns[] = {{"Option", 100, 90}, {"Short Cut", 50, 30}};
    for (const auto& c : columns) {
        const QString name = QString::fromLatin1(c.name);
        table.addField(name, grid::FieldKind::Text, c.size);
        grid::GridColumn column;
        column.name = name;
        column.caption = name;
        column.fieldName = name;
        // The design widths are relative; the list is shown across the window.
        column.width = c.width * width() / 160;
        grid_->addColumn(column);
    }
    table.setKeyField(QStringLiteral("Option"));
    table.open();
}

void frmShortCutHelp::LoadData() {
    err::Guard(QStringLiteral("frmShortCutHelp.LoadData"), [this] {
        QFile file(session::ConfigFilePath(QStringLiteral("ShortCut.csv")));
        if (!file.exists()) {
            prompt::MsgBox(QStringLiteral("Help file not found."), prompt::vbCritical,
                           QStringLiteral("Pelk Kvo Failed"));
            return;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            err::Raise(err::kFileNotFound);
        }
        const QString text = QString::fromLatin1(file.readAll());
        grid::MemTable& table = grid_->table();
        {
            const grid::MemTable::UpdateGuard suspended(table);
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                if (line.isEmpty() || line == QLatin1String("\r")) {
                    continue;
                }
                QStringList fields = modStrings::SplitString(line, u",", u"\r", true);
                if (fields.size() < 2) {
                    continue;
                }
                QString key = fields[1];
                key.remove(modStrings::kTerminator);
                if (key.endsWith(QLatin1Char('\r'))) {
                    key.chop(1);
                }
                QString option = fields[0];
                option.remove(modStrings::kTerminator);
                table.append();
                table.setFieldByName(QStringLiteral("Option"), option);
                table.setFieldByName(QStringLiteral("Short Cut"), key.trimmed());
                table.post();
            }
        }
        table.first();
    });
}

void frmShortCutHelp::Load() {
    // Scaled before the columns are made: they share the scaled width.
    forms::ScaleFormToScreen(*this);
    PrepareMemoryData();
    LoadData();
}

void frmShortCutHelp::KeyPress(int16_t& keyAscii) {
    if (keyAscii == kEscape) {
        unloadForm();
    }
}

void frmShortCutHelp::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    grid_->setGeometry(rect());
}
