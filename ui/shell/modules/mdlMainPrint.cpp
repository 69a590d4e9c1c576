// Grid printing, the print preview and the window search of mdlMain.

#include <QDateTime>
#include <QWidget>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/forms/WindowIdentity.h"
#include "core/forms/WindowTools.h"
#include "core/prompt/Prompt.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbArray.h"
#include "core/vb/VbFormat.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/print/PrintPreview.h"
#include "widgets/print/ReportArea.h"

using session::Edition;

namespace mdlMain {

// These three only record what InstallMinTrackSize was last asked for; the limit itself is kept by
// Qt through setMinimumSize, so changing them here does not resize anything.
int32_t AlertMinTrackWidth = 0;
int32_t AlertMinTrackHeight = 0;
bool AlertOldWndProc = false;

namespace {

// The handle a found window answers to: a preview frame's or a form's; 0 for other widgets.
int32_t HandleOf(QWidget* widget) {
    if (auto* frame = qobject_cast<print::PrintPreviewFrame*>(widget)) {
        return frame->hWnd();
    }
    const forms::FormBase* form = forms::FormOf(widget);
    // Only the form's own widget answers with the form's handle. For a control inside the form the
    // comparison fails and the result is 0, which keeps one form from being listed many times.
    return form != nullptr && form->widget() == widget ? form->hWnd() : 0;
}

}  // namespace

void SetPrintProperties(print::ReportArea& area, int32_t kind, const QString& title,
                        const QString& line1, const QString& line2) {
    err::Guard(QStringLiteral("mdlMain.SetPrintProperties"), [&] {
        area.setFirstSetting(9);
        area.setSecondSetting(2);
        const bool portrait = area.orientationCode() == 1;
        // The text width follows the orientation, 765 for code 1 and 1000 for any other, so the
        // title is centred on the area in use. Kinds other than the title and the page header get
        // just the two settings above.
        const int width = portrait ? 765 : 1000;
        if (kind == print::kReportTitle) {
            area.drawText(0, 0, width, 50, title, 1);
            area.closeArea();
        } else if (kind == print::kPageHeader) {
            area.drawText(0, 0, width, 50, line1, 0);
            area.drawText(0, portrait ? 0 : 25, width, 50, line2, 0);
            area.DrawPageNumbers(2);
        }
    });
}

int32_t& RememberedPreview() {
    static int32_t handle = 0;
    return handle;
}

void ShowGridPrintPreview(grid::DataGrid& grid) {
    if (prompt::Prompt().printerAvailable()) {
        // The cast gives null when the remembered handle no longer leads to a preview frame, and
        // then nothing is deleted. The earlier preview goes before the new one opens, so the
        // search below does not pick it up.
        if (auto* earlier = qobject_cast<print::PrintPreviewFrame*>(
                forms::WidgetFromWindowId(RememberedPreview()))) {
            delete earlier->container();
        }
        print::OpenGridPrintPreview(grid);
        vb::Array<int32_t> handles;
        RememberedPreview() =
            FindWindowLike(handles, 0, QStringLiteral("*"), QStringLiteral("*PrintPreviewFrame"));
    } else {
        prompt::MsgBox(QStringLiteral("Printer Not Available"), prompt::vbCritical,
                       QStringLiteral("Kvo"));
    }
    // An empty data set has no first record to go to.
    if (grid.table().recordCount() > 0) {
        grid.table().setRecNo(0);
    }
}

int32_t FindWindowLike(vb::Array<int32_t>& handles, int32_t parent, const QString& textPattern,
                       const QString& classPattern) {
    const QWidget* within = parent != 0 ? forms::WidgetFromWindowId(parent) : nullptr;
    std::vector<int32_t> found;
    for (QWidget* widget : forms::FindWindowLike(textPattern, classPattern)) {
        const int32_t handle = HandleOf(widget);
        // A parent handle that leads to no widget matches nothing, rather than falling back to all
        // windows. isAncestorOf is false for the parent itself, so it is not among its own
        // matches.
        if (handle != 0 && (parent == 0 || (within != nullptr && within->isAncestorOf(widget)))) {
            found.push_back(handle);
        }
    }
    // Matches 17 and 42 are stored as handles(1) = 17 and handles(2) = 42, and 42 is returned.
    // With no match the array is still resized, so a caller's earlier contents do not survive.
    handles.ReDim(static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        handles(static_cast<int>(i) + 1) = found[i];
    }
    return found.empty() ? 0 : found.back();
}

void InstallMinTrackSize(QWidget& window, int widthPx, int heightPx) {
    AlertMinTrackWidth = widthPx;
    AlertMinTrackHeight = heightPx;
    window.setMinimumSize(widthPx, heightPx);
    AlertOldWndProc = true;
}

QString PrintDateTimeLine() {
    // As in VB, mm after hh means minutes and mm after dd the month.
    return QStringLiteral("Date and Time : ") +
           vb::Format(QDateTime::currentDateTime(), u"dd/mm/yyyy hh:mm:ss");
}

void SetUserPrintProperties(print::ReportArea& area, int32_t kind, const QString& title) {
    const session::SessionValues& s = session::Session();
    QString user;
    // The investor test comes first, so an investor's log-on prints the investor even in the Ulvan
    // edition.
    if (s.InvestorLogin) {
        user = QStringLiteral("Investor ID :") + s.OwnInvestorId;
    } else if (s.Edition == Edition::Ulvan) {
        user = QStringLiteral("Trader ID :") + Get_UserName();
    }
    SetPrintProperties(area, kind, title, user, PrintDateTimeLine());
}

}  // namespace mdlMain
