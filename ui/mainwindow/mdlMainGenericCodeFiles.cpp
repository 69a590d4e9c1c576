// The alert message file, the trade backup, the numbering of old log files and the small
// checks of typed numbers and names.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextEdit>

#include <cmath>
#include <limits>

#include "core/err/Guard.h"
#include "core/err/VbError.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/prompt/Prompt.h"
#include "core/vb/VbNumber.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/records/orders.h"
#include "shell/modules/LateBound.h"

namespace mdlMainGenericCode {
namespace {

QString StatisticsFolder() {
    const std::optional<std::string> folder = platform::ReadRegistryText(
        platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "File_Stats");
    return folder ? QString::fromStdString(*folder) : QString();
}

QString Mapped(const QString& specPath) {
    return QString::fromStdString(platform::MapPath(specPath.toStdString()).string());
}

frmMainRix* Main() {
    return dynamic_cast<frmMainRix*>(forms::FormRegistry::FindByName(QStringLiteral("frmMainRix")));
}

}  // namespace

void fnmiAlert() {
    const QString folder = StatisticsFolder();
    const QString file =
        folder.isEmpty() ? QString() : Mapped(folder + QStringLiteral("AlertMess.txt"));
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        prompt::MsgBox(QStringLiteral("Alert Message file does not exist"));
        return;
    }
    forms::FormBase* viewer = Window(QStringLiteral("frmShowLog"));
    if (viewer == nullptr) {
        return;
    }
    auto& box = forms::Control<QTextEdit>(*viewer->widget(), QStringLiteral("txtLog"));
    box.clear();
    viewer->setCaption(QStringLiteral("Alert Message"));
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) {
        box.setPlainText(QString::fromLatin1(in.readAll()));
    }
    viewer->Show();
}

void fnmiBackupTrades() {
    frmMainRix* main = Main();
    if (main == nullptr) {
        return;
    }
    QString path;
    if (State().OldWindows) {
        frmMainRix::SaveDialog& dialog = main->cdlBackup();
        dialog.DialogTitle = QStringLiteral("Select Path and file name to save Trades");
        dialog.Filter = QStringLiteral("CSV Files(*.CSV)|*.CSV");
        const std::optional<QString> chosen = prompt::Prompt().saveFile(
            {dialog.DialogTitle, dialog.Filter, dialog.FileName, QString()});
        path = chosen.value_or(QString());
        dialog.FileName = path;
    } else {
        const std::optional<QString> answer =
            prompt::Prompt().input(QStringLiteral("Enter the file name"),
                                   QStringLiteral("File name to save Trades"), QString());
        const QString name = answer.value_or(QString());
        if (!name.isEmpty()) {
            if (SpecialCharValidation(name)) {
                path = QStringLiteral("C:\\Corvane\\") + name + QStringLiteral(".csv");
            } else {
                prompt::MsgBox(QStringLiteral("Invalid file name / file format"),
                               prompt::vbCritical, QStringLiteral("Pelk Workstation"));
            }
        }
    }
    if (path.trimmed().isEmpty()) {
        return;
    }
    QString delimiter = QStringLiteral(",");
    if (forms::FormBase* defaults =
            forms::FormRegistry::FindByName(QStringLiteral("frmEntrySet"))) {
        delimiter = modules::TextOf(*defaults->widget(), QStringLiteral("edtDelimeter"));
    }
    const QString target = Mapped(path);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const platform::Bstr file(path.toStdString());
    const platform::Bstr separator(delimiter.toStdString());
    const pelk::records::TradeBackupRec record{file.get(), separator.get()};
    const int32_t result = Send(main->hWnd(), "BACKUPTRD", &record, sizeof record);
    main->cdlBackup().FileName.clear();
    // Only a request the caches took and a file they wrote just now count as saved.
    const QFileInfo written(target);
    if (result == 0 && written.exists() && written.lastModified() >= before) {
        prompt::MsgBox(QStringLiteral("File Saved in ") + path, prompt::vbInformation,
                       QStringLiteral("Pelk Workstation"));
    } else {
        Log(QStringLiteral("BACKUPTRD: result %1; %2 was not written").arg(result).arg(path));
        prompt::MsgBox(QStringLiteral("Trades could not be saved in ") + path, prompt::vbCritical,
                       QStringLiteral("Pelk Workstation"));
    }
}

void RenameFiles(const QString& folder, const QString& fileName, const QString& numberFormat,
                 const QString& pattern, int16_t& count) {
    err::Guard(QStringLiteral("mdlMainGenericCode.RenameFiles"), [&] {
        QString dir = folder.trimmed();
        if (!dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/'))) {
            dir += dir.startsWith(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
        }
        const QString native = Mapped(dir);
        Q_UNUSED(pattern);
        // The next number is one above the highest one present, so that a gap left by a
        // deleted file never makes the rename fail.
        int highest = 0;
        const QRegularExpression numbered(QStringLiteral("^") +
                                              QRegularExpression::escape(fileName) +
                                              QStringLiteral("\\.(\\d+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
        for (const QString& entry : QDir(native).entryList(QDir::Files)) {
            const QRegularExpressionMatch m = numbered.match(entry);
            if (m.hasMatch()) {
                highest = std::max(highest, m.captured(1).toInt());
            }
        }
        const int next = highest + 1;
        count = static_cast<int16_t>(std::min(next, 32767));
        const QString live = QDir(native).filePath(fileName);
        if (!QFileInfo::exists(live)) {
            return;
        }
        const QString number = QString::number(next).rightJustified(
            static_cast<int>(numberFormat.size()), QLatin1Char('0'));
        const QString renamed = live + QLatin1Char('.') + number;
        if (QFileInfo::exists(renamed) || !QFile::rename(live, renamed)) {
            Log(QStringLiteral("RenameFiles: ") + fileName + QStringLiteral(" kept; ") + renamed +
                QStringLiteral(" could not be written"));
        }
    });
}

bool FitsInType(int32_t& target, const QVariant& value) {
    try {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            return false;
        }
        const double number = vb::CDbl(text);
        const double rounded = std::nearbyint(number);
        if (!(rounded >= std::numeric_limits<int32_t>::min() &&
              rounded <= std::numeric_limits<int32_t>::max())) {
            return false;
        }
        target = static_cast<int32_t>(rounded);
        return true;
    } catch (...) {
        return false;
    }
}

bool HasInvalidChars(const QString& text, bool fullStopAllowed, bool spaceAllowed) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        const bool digit = u >= '0' && u <= '9';
        if (letter || digit || u == 8 || (fullStopAllowed && u == '.') ||
            (spaceAllowed && u == ' ')) {
            continue;
        }
        return true;
    }
    return false;
}

bool SpecialCharValidation(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                        (u >= '0' && u <= '9') || u == '_' || u == '-' || u == '@';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace mdlMainGenericCode
