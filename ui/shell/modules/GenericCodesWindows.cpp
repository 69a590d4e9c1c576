/*
 * Fills and searches the investor list under an investor box, names the investor beside it, and
 * gives windows helpers for lookups, logging, frame buttons, status panels and printing.
 * InvestorIds reads the master table, LoadInvestor turns the ids into items while the list is
 * empty, and FindInvestorInList moves the selection and records the outcome in the flag behind
 * InvestorFoundFlag. The id list and the name labels depend on the startup state saying that the
 * master is loaded. Where a result is computed under err::Guard, it is preset to its "nothing"
 * value, which a body that fails early leaves in place.
 */
#include "shell/modules/GenericCodesWindows.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPalette>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbString.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "widgets/LookAheadList.h"
#include "widgets/StatusPanels.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/style/Colours.h"

namespace mdlGenericCodes {
namespace {

const QColor kFlaggedInvestor(255, 255, 0);
const QColor kInvestor(0, 255, 0);

// Each step of the panel drawing runs on its own: a failing one is journalled and skipped.
void Step(const std::function<void()>& step) {
    err::GuardSilent(QStringLiteral("mdlGenericCodes.Step"), [&] { step(); });
}

// Walks the grid's own row order and maps each grid row to its table row. Values travel by field
// name, so the target's columns may stand in another order than the source's.
void CopyRows(const grid::DataGrid& from, grid::MemTable& to) {
    const int columns = from.columnCount();
    for (int i = 0; i < from.rowCount(); ++i) {
        const int row = from.tableRow(i);
        // A grid row with no table row behind it has no values to copy.
        if (row < 0) {
            continue;
        }
        to.append();
        for (int j = 0; j < columns; ++j) {
            const QString field = from.column(j).fieldName;
            to.setFieldByName(field, from.valueAt(row, field));
        }
        to.post();
    }
}

}  // namespace

// One flag shared by every investor list: it tells the outcome of the latest FindInvestorInList
// call, whichever window made it, so read it before another search runs.
bool& InvestorFoundFlag() {
    static bool found = false;
    return found;
}

QStringList InvestorIds() {
    QStringList ids;
    if (!startup::State().IsInvestorMasterLoaded) {
        return ids;
    }
    const refdata::InvestorTable& investors = mdlLineReader::InvestorMaster();
    for (int row = 0; row < investors.RowCount(); ++row) {
        const QString id = investors.Get(row, refdata::InvestorCol::InvestorId);
        // Trimming serves the blank test alone; the id goes into the list as the master holds it.
        if (!vb::Trim(id).isEmpty()) {
            ids << id;
        }
    }
    return ids;
}

void LoadInvestor(widgets::LookAheadList& list, int32_t columnWidthTwips) {
    // Stays outside the guard: a filled list costs no second read of the master, and its column
    // width is not changed either.
    if (list.ListCount() > 0) {
        return;
    }
    err::Guard(QStringLiteral("mdlGenericCodes.LoadInvestor"), [&] {
        list.setColumns(1, forms::Twips::toPx(columnWidthTwips));
        list.Clear();
        std::vector<widgets::LookAheadModel::Row> items;
        for (const QString& id : InvestorIds()) {
            items.emplace_back(id, QString());
        }
        list.setItems(std::move(items));
    });
}

// Works in twips because the other overload takes them: a box 3000 twips wide gives a column of
// 2700.
void LoadInvestor(widgets::LookAheadList& list, const QWidget& box) {
    constexpr int32_t kScrollBarTwips = 300;
    LoadInvestor(list, static_cast<int32_t>(forms::Twips::fromPx(box.width())) - kScrollBarTwips);
}

void FindInvestorInList(widgets::LookAheadList& list, const QString& typed) {
    // Cleared first, so that the early return for no match leaves it false.
    InvestorFoundFlag() = false;
    const int item = list.FindItem(typed);
    // Items count from 1 here, so 0 means that nothing matched.
    if (item == 0) {
        if (list.isVisible()) {
            list.hide();
        }
        return;
    }
    list.Select(item);
    list.EnsureVisible(item);
    if (!list.isVisible()) {
        list.show();
    }
    InvestorFoundFlag() = true;
}

// The mode must equal one of the listed names exactly, case included. The first match asks once
// and returns the answer, so a No and an unlisted mode both give false.
bool ConfirmAbortModification() {
    const QString& mode = mdlMain::OrderEntryMode();
    for (const char* modifying : {"INVORDBOOK", "ORDBOOK", "ODD_INVORDBOOK", "ODD_ORDBOOK",
                                  "INVORDBOOKRET", "ODD_INVORDBOOKRET"}) {
        if (mode == QLatin1String(modifying)) {
            return prompt::MsgBox(QStringLiteral("Abort modification in progress?"),
                                  prompt::vbYesNo | prompt::vbQuestion,
                                  QStringLiteral("Kvo - Confirm modification cancel")) ==
                   prompt::vbYes;
        }
    }
    return false;
}

void ShowNameLabel(QLabel& label, const QString& name, bool flagged) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, flagged ? kFlaggedInvestor : kInvestor);
    palette.setColor(QPalette::Window, Qt::black);
    label.setPalette(palette);
    // The black ground is painted only behind a name; an empty label would otherwise show as a
    // black bar.
    label.setAutoFillBackground(!name.isEmpty());
    label.setText(name);
}

// The result depends on the id alone: with no master loaded the labels stay untouched, yet a
// non-empty id still gives true.
bool ShowInvestorName(const InvestorNameLabels& labels, const QString& investorId) {
    const QString id = vb::Trim(investorId);
    if (startup::State().IsInvestorMasterLoaded) {
        QLabel& name = labels.name;
        QLabel& caption = labels.caption;
        if (!id.isEmpty()) {
            const bool flagged =
                vb::Trim(mdlLineReader::GetInvestorFlag(id)) == QStringLiteral("Y");
            ShowNameLabel(name, mdlLineReader::GetInvestorName(id), flagged);
            name.setVisible(true);
            caption.setText(QStringLiteral("Investor Name"));
            caption.setVisible(true);
        } else {
            // An empty id blanks both labels but leaves their visibility as it was.
            ShowNameLabel(name, QString(), false);
            caption.setText(QString());
        }
    }
    return !id.isEmpty();
}

// Compares addresses, not kinds: another loaded window of the same class does not count.
bool IsFormLoaded(const forms::FormBase& form) {
    for (const forms::FormBase* loaded : forms::FormRegistry::LoadedForms()) {
        if (loaded == &form) {
            return true;
        }
    }
    return false;
}

int16_t GetCurrentDepthNo(int32_t hwnd) {
    int16_t number = 0;
    err::Guard(QStringLiteral("mdlGenericCodes.GetCurrentDepthNo"), [&] {
        const vb::Array<int32_t>& handles = session::Session().DepthWindowHandles;
        // The number is the handle's index in the session's array, so the array's own bounds are
        // used. With the handle at index 3 the result is 3.
        for (int i = handles.LBound(); i <= handles.UBound(); ++i) {
            if (handles(i) == hwnd) {
                number = static_cast<int16_t>(i);
                // Leaves only the lambda; the function goes on to return the number just set.
                return;
            }
        }
    });
    return number;
}

bool AnyWorkSpaceSaved() {
    bool saved = false;
    err::Guard(QStringLiteral("mdlGenericCodes.AnyWorkSpaceSaved"), [&] {
        // Stops at the first file found: with only TworkSpace3.txt present, 1 and 2 miss, 3 sets
        // the result and 4 is not tried.
        for (int n = 1; n <= 5 && !saved; ++n) {
            saved = QFileInfo::exists(
                session::ConfigFilePath(QStringLiteral("TworkSpace%1.txt").arg(n)));
        }
    });
    return saved;
}

bool LogMessage(const QString& text, const QString& file) {
    const QString given =
        file.isEmpty() ? QStringLiteral("C:\\Corvane\\Pelk\\Main\\DebugData.log") : file;
    // The given path is in Windows form and is mapped to a local one before use; the warning below
    // names the path as given.
    const std::filesystem::path local = platform::MapPath(given.toStdString());
    QFile out(QString::fromStdString(local.string()));
    // The empty path is tested first, so no open is tried without a file name. Append keeps the
    // earlier lines.
    if (local.empty() || !out.open(QIODevice::WriteOnly | QIODevice::Append)) {
        platform::LogLine(platform::LogLevel::Warn,
                          "mdlGenericCodes.LogMessage::" + given.toStdString() +
                              ": the file cannot be opened; the line is not written");
        return false;
    }
    const QString line =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss:zzz")) +
        QStringLiteral(" # ") + text + QStringLiteral("\r\n");
    return out.write(line.toUtf8()) >= 0;
}

void RemoveMinMaxBoxes(QWidget& window, bool maximise) {
    // Inside an MDI area the title bar with its buttons belongs to the sub-window around the form,
    // so the flags are changed there; a free window carries its own.
    QWidget& frame = window.parentWidget() != nullptr &&
                             qobject_cast<QMdiSubWindow*>(window.parentWidget()) != nullptr
                         ? *window.parentWidget()
                         : window;
    Qt::WindowFlags flags = frame.windowFlags() & ~Qt::WindowMinimizeButtonHint;
    if (maximise) {
        flags &= ~Qt::WindowMaximizeButtonHint;
    }
    // Qt hides a widget when its window flags are set. Unchanged flags are therefore left alone,
    // and a frame that was visible is shown again.
    if (flags != frame.windowFlags()) {
        const bool shown = frame.isVisible();
        frame.setWindowFlags(flags);
        if (shown) {
            frame.show();
        }
    }
}

bool IsPrinterAvailable() {
    return prompt::Prompt().printerAvailable();
}

void DrawStatusBarPanel(widgets::StatusPanels& bar, int32_t panel, const QString& text,
                        int64_t foreColour, int64_t backColour, int32_t& alignment, bool& bold) {
    QLabel* label = bar.panel(panel);
    if (label == nullptr) {
        return;
    }
    // Colours are set by the label's object name, background before foreground, the reverse of
    // this function's own parameter order.
    Step([&] { bar.setColours(label->objectName(), backColour, foreColour); });
    Step([&] {
        // Any value other than 1 or 2 falls to the left.
        const Qt::Alignment horizontal = alignment == 2   ? Qt::AlignHCenter
                                         : alignment == 1 ? Qt::AlignRight
                                                          : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignVCenter);
    });
    Step([&] {
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
    });
    Step([&] { label->setText(text); });
    Step([&] {
        label->raise();
        label->setVisible(true);
    });
}

int32_t SetupPrintGrid(grid::DataGrid& first, grid::DataGrid& second, grid::DataGrid& print) {
    int32_t rows = 0;
    err::Guard(QStringLiteral("mdlGenericCodes.SetupPrintGrid"), [&] {
        grid::MemTable& table = print.table();
        // Closed and reopened before copying, so that the print table starts afresh for this run.
        table.close();
        table.open();
        // Released on every exit, so that a failed copy does not leave the grid frozen.
        const grid::MemTable::UpdateGuard suspended(table);
        CopyRows(first, table);
        CopyRows(second, table);
        // Set last, so that a copy that fails leaves 0. It adds up the grids' row counts: 4 and 3
        // rows give 7.
        rows = first.rowCount() + second.rowCount();
    });
    return rows;
}

}  // namespace mdlGenericCodes
