/*
 * Carries a fund book window through its query. SendQuery greys Refresh, marks the query kind as
 * pending, sends the record and starts the timeout; EndWait opens the controls again after a
 * failed send or when the time runs out. The disabled Refresh button is itself the waiting state,
 * which Esc and the timeout read through querying(). OrderBookFrame adds a close that deals with
 * the grid's layout and then hides the window. The free functions convert number texts, fill grids
 * and set up the client box.
 */
#include "funds/FundBookFrame.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "core/err/Guard.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"

namespace funds {

platform::Bstr Wide(const QString& text) {
    // utf16() points into the QString's own buffer of 16-bit units, hence the cast. SysAllocString
    // copies them, so the result outlives the text it came from.
    return platform::Bstr::Adopt(
        platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
}

QString Fixed(double value, int decimals) {
    return QLocale().toString(value, 'f', decimals);
}

double FixedValue(const QString& text) {
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? v : text.trimmed().toDouble();
}

double Number(const QString& text) {
    return text.trimmed().toDouble();
}

void TraceLog(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

void SubscribeOnClient(const QStringList& topics, const forms::Caller& caller) {
    // The road subscribes each topic once per identifier; a second window object adds nothing.
    if (const int32_t client = mdlMainGenericCode::ClientHandle(); client != 0) {
        notification::MainSubscriptions::SubscribeAll(client, topics, caller);
    }
}

FundBookFrame::FundBookFrame(const QString& formName, const QString& printTitle,
                             const QString& bookName, const QString& layoutFile)
    : books::BookWindow(formName, printTitle), bookName_(bookName), layoutFile_(layoutFile) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (querying()) {
            // The end never came: the window is released as the enable-all signal would.
            TraceLog(QStringLiteral("%1: no query end within %2 s")
                         .arg(name())
                         .arg(mdlMain::QueryTimeoutSeconds()));
            // The kind of the last SendQuery, so the pending mark taken off is the one which that
            // send put on.
            notification::ReleaseQueryKind(waitKind_);
            EndWait();
        }
    });
}

bool FundBookFrame::querying() const {
    // False as long as no Refresh button has been built. After that, enabling the button by
    // whatever path ends the wait for Esc and the timeout alike.
    return cmdRefresh_ != nullptr && !cmdRefresh_->isEnabled();
}

void FundBookFrame::WireFundGrid(grid::DataGrid& grid, bool viewRefresh) {
    WireGrid(grid);
    grid::DataGrid* g = &grid;
    const auto mark = [this](int) { LayoutChanged = true; };
    grid.events.OnColumnHidden = grid.events.OnColumnShown = mark;
    grid.events.OnBandHidden = grid.events.OnBandShown = mark;
    grid.events.OnColumnChange = mark;
    // The systematic book counts a sort or a filter as a layout change too.
    grid.events.OnFilterChanged = [this, g, viewRefresh] {
        if (viewRefresh) {
            g->table().refresh();
        } else {
            LayoutChanged = true;
        }
    };
    // Up, down and move share this handler. It has to be assigned before the two lines that copy
    // it.
    grid.events.OnMouseUp = [this](int, int, int x, int y) { pointer_ = {x, y}; };
    grid.events.OnMouseDown = grid.events.OnMouseUp;
    grid.events.OnMouseMove = grid.events.OnMouseUp;
}

void FundBookFrame::ToggleFilter(grid::DataGrid& grid, bool viewRefresh) {
    // The caption is the filter's state: it names what the next click does. A reworded button text
    // would have to be changed here as well, or the switch would no longer turn on.
    const bool on = cmdShowFilter_->text() == QLatin1String("Show Filter");
    cmdShowFilter_->setText(on ? QStringLiteral("Hide Filter") : QStringLiteral("Show Filter"));
    grid.setFilterActive(on);
    if (viewRefresh) {
        grid.table().refresh();
    }
}

void FundBookFrame::ExportRows(grid::DataGrid& grid) {
    if (grid.table().recordCount() <= 0) {
        prompt::MsgBox(QStringLiteral("No Records available to Export"));
        return;
    }
    err::GuardSilent(QStringLiteral("FundBookFrame.cmdExport_Click"), [&] { Export(grid); });
}

void FundBookFrame::EscCloses(int16_t& keyAscii) {
    if (keyAscii == 27) {
        // Zeroed before the wait is tested, so Esc is swallowed even when the window stays open.
        keyAscii = 0;
        if (!querying()) {
            close();
        }
    }
}

bool FundBookFrame::SendQuery(const char* topic, const void* record, int32_t length, int32_t kind,
                              bool greyClose, const QString& bookName, int32_t sender) {
    cmdRefresh_->setEnabled(false);
    notification::MarkQueryPending(kind);
    if (greyClose) {
        setCloseButtonEnabled(false);
    }
    waitKind_ = kind;
    lastSend_ = mdlMainGenericCode::Send(sender, topic, record, length);
    // Any result but 0 is a failed send. The pending mark and the greyed controls are taken back
    // before the message goes out.
    if (lastSend_ != 0) {
        notification::QueryEnd(kind);
        EndWait();
        // Nobody took the query: waiting for an end that never comes would hold the dealer.
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  %1 query not sent - the fund book service is not "
                           "available (%2)")
                .arg(bookName)
                .arg(lastSend_),
            4);
        return false;
    }
    // An answer handled inside Send may already have enabled Refresh, and then no timer is needed.
    // The timer takes milliseconds: a limit of 30 seconds starts it with 30000.
    if (querying()) {
        timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
    }
    return true;
}

OrderBookFrame::OrderBookFrame(const QString& formName, const QString& printTitle,
                               const QString& bookName, const QString& layoutFile)
    : FundBookFrame(formName, printTitle, bookName, layoutFile) {}

void OrderBookFrame::cmdShowFilter_Click() {
    ToggleFilter(*grid_, true);
}

void OrderBookFrame::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    // With cancel left as it came, the program's own closing goes through without a layout
    // question.
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        return;
    }
    if (!SaveLayoutOnClose(*grid_)) {
        cancel = true;
        return;
    }
    // The log-off's unloading lets it go: hidden, it would keep this user's rows for the next
    // user of the program. The next session builds it afresh.
    if (mdlMainGenericCode::State().AllFormsUnloaded) {
        return;
    }
    // An ordinary close ends here: the window object and its rows stay for the next showing.
    Hide();
    cancel = true;
}

void OrderBookFrame::KeyPress(int16_t& keyAscii) {
    EscCloses(keyAscii);
}

void OrderBookFrame::resizeEvent(QResizeEvent* event) {
    FundBookFrame::resizeEvent(event);
    // Cleared after the base handling, so that layout marks raised by the resize itself do not
    // lead to a save question.
    LayoutChanged = false;
}

bool FundBookFrame::SaveLayoutOnClose(grid::DataGrid& grid) {
    // The question stands first in the chain and is therefore reached during a log-off too; the
    // two session flags only overrule an answer that would keep the window open.
    return AskSaveLayout(QStringLiteral("Do you want to save the current layout of the Book?"),
                         QStringLiteral("Save %1 Layout?").arg(bookName_), {&grid}, LayoutPath()) ||
           mdlMainGenericCode::State().LoggedOff || mdlMainGenericCode::State().AllFormsUnloaded;
}

QString FundBookFrame::LayoutPath() const {
    return session::ConfigFilePath(layoutFile_);
}

bool OrderBookFrame::SendBookQuery(const void* record, int32_t length, int32_t sender) {
    return SendQuery("UIIPOQRYRQ", record, length, notification::kFundBooks, true, bookName_,
                     sender);
}

QString OrderBookFrame::Field(int row, const char* name) const {
    return grid_->valueAt(row, QString::fromLatin1(name)).toString();
}

// Installs the window's own layout, so it is meant to be called once per window. The grid has
// stretch 1 and takes the spare height, while the filter frame keeps its own.
grid::DataGrid* FundBookFrame::NewGridUnder(QWidget& frame, const QString& gridName) {
    auto* grid = new grid::DataGrid(this);
    grid->setObjectName(gridName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&frame);
    layout->addWidget(grid, 1);
    return grid;
}

// Leaves the query kind's pending mark alone: callers take that off themselves, as SendQuery and
// the timeout do.
void FundBookFrame::EndWait() {
    timeout_.stop();
    cmdRefresh_->setEnabled(true);
    setCloseButtonEnabled(true);
}

}  // namespace funds

namespace funds {

void SetCaptions(grid::DataGrid& grid,
                 std::initializer_list<std::pair<const char*, const char*>> fieldCaptions) {
    for (const auto& [field, caption] : fieldCaptions) {
        // A field without a column is passed over.
        if (const int c = grid.columnByField(QLatin1String(field)); c >= 0) {
            grid.setColumnCaption(c, QString::fromLatin1(caption));
        }
    }
}

void ApplyInvestorMode(QWidget& clientBox) {
    const session::SessionValues& s = session::Session();
    if (s.InvestorLogin) {
        // Only a line edit is given the ID; another kind of widget is just locked.
        if (auto* line = qobject_cast<QLineEdit*>(&clientBox)) {
            line->setText(s.OwnInvestorId);
        }
    }
    clientBox.setEnabled(!s.InvestorLogin);
}

void NoInvestorMessage() {
    prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                   QStringLiteral("Investor ID field is required"));
}

void RetainClient(const QString& client) {
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    // Only code 1 retains the client; with any other value the trimmed office ID is retained.
    mdlMain::OrderEntryContext().RetainedAccount =
        d.RetainAccountCode == 1 ? client : d.OfficeId.trimmed();
}

void EmptyGrid(grid::DataGrid& grid) {
    grid.table().close();
    grid.table().open();
    grid.table().refresh();
}

void AppendRow(grid::DataGrid& grid, const books::RowValues& values) {
    grid::MemTable& table = grid.table();
    {
        // The guard's block ends before the refresh, so the view is drawn once with the posted row
        // and not field by field.
        const grid::MemTable::UpdateGuard suspended(table);
        table.append();
        for (const auto& [field, value] : values) {
            table.setFieldByName(field, value);
        }
        table.post();
    }
    table.refresh();
}

double RandomKey(double scale) {
    return QRandomGenerator::global()->generateDouble() * scale;
}

}  // namespace funds
