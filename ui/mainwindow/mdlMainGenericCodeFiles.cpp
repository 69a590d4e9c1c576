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
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/prompt/Prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "entry/frmEntrySet.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/records/orders.h"
#include "shell/messagecentre/frmShowLog.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/LateBound.h"

namespace mdlMainGenericCode {
namespace {

// Shows the stored alert text in the log viewer and has the session's trades written to a file of
// the user's choice. Both commands work with paths in the program's own form and turn them into
// real ones through Mapped before they look at the disk. The backup asks for a path, sends it with
// a delimiter to the main window as a BACKUPTRD request, and then checks the file itself before it
// reports success.
QString StatisticsFolder() {
    const std::optional<std::string> folder = platform::ReadRegistryText(
        platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "File_Stats");
    return folder ? QString::fromStdString(*folder) : QString();
}

QString Mapped(const QString& specPath) {
    return QString::fromStdString(platform::MapPath(specPath.toStdString()).string());
}

}  // namespace

void fnmiAlert() {
    const QString folder = StatisticsFolder();
    // The file name is joined on directly, so the registry value has to end with its own
    // separator. With no registry value the name stays empty and the user gets the same message as
    // for a missing file.
    const QString file =
        folder.isEmpty() ? QString() : Mapped(folder + QStringLiteral("AlertMess.txt"));
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        prompt::MsgBox(QStringLiteral("Alert Message file does not exist"));
        return;
    }
    frmShowLog& viewer = modules::LoadedWindow<frmShowLog>();
    QTextEdit& box = *viewer.txtLog();
    box.clear();
    viewer.setCaption(QStringLiteral("Alert Message"));
    QFile in(file);
    // The box was cleared above, so a file that exists but cannot be opened shows an empty viewer
    // and not the text of an earlier log.
    if (in.open(QIODevice::ReadOnly)) {
        box.setPlainText(QString::fromLatin1(in.readAll()));
    }
    viewer.Show();
}

void fnmiBackupTrades() {
    frmMainRix* main = frmMainRix::Existing();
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
        // A cancelled dialog becomes an empty path, which ends the command below without a
        // message.
        path = chosen.value_or(QString());
        dialog.FileName = path;
    } else {
        const std::optional<QString> answer =
            prompt::Prompt().input(QStringLiteral("Enter the file name"),
                                   QStringLiteral("File name to save Trades"), QString());
        const QString name = answer.value_or(QString());
        // Cancel and an empty answer are treated alike and pass in silence; only a name that
        // SpecialCharValidation refuses is reported.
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
    if (forms::FormRegistry::Exists<frmEntrySet>()) {
        delimiter = forms::FormRegistry::Get<frmEntrySet>().TradeDelimiter();
    }
    const QString target = Mapped(path);
    // The second taken off allows for file times kept in whole seconds: a request at 10:00:05.7
    // may yield a file stamped 10:00:05, which still passes against 10:00:04.7. An older file of
    // the same name fails the test.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The record below is filled from these two strings, so they stay named locals that outlive
    // the Send call. The request carries the path as entered; the mapped one serves the check
    // only.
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

}  // namespace mdlMainGenericCode
