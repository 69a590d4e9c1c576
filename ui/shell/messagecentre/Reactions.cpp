#include "shell/messagecentre/Reactions.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QWidget>

#include <cmath>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/FundCalls.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/PositionCalls.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/mdlMainPrint.h"
#include "widgets/button/isButton.h"
#include "widgets/frmClock.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/style/Colours.h"

namespace messagecentre::reactions {
namespace {

bool Has(const QString& text, const char* part) {
    return text.contains(QLatin1String(part));
}

// Order entry is on for the session once the log-on found a trading segment enabled.
bool OrderEntryEnabled() {
    return startup::State().IsTradingSegmentEnabled;
}

// The position windows are the positions' own: they hand over their buttons and grid.
modules::PositionControls Positions(modules::PositionBook book) {
    return modules::Positions().LoadedPositions(book);
}

int PositionRows(const modules::PositionControls& p) {
    return p.positions != nullptr ? p.positions->table().recordCount() : 0;
}

// The loaded window's routine through the interface it implements; nothing when the window
// is not loaded.
template <typename Target, typename Call>
void Invoke(forms::FormBase* form, Call call) {
    if (form != nullptr) {
        call(forms::Expect<Target>(*form));
    }
}

void SendNextBatch() {
    Invoke<forms::BulkOrders>(modules::Entry().LoadedBulkOrder(),
                              [](forms::BulkOrders& bulk) { bulk.SendBulkOrder(); });
}

void Convert(forms::FormBase* positions) {
    Invoke<forms::BulkConversion>(positions,
                                  [](forms::BulkConversion& window) { window.BulkConvert(); });
}

// The bulk order window is the tickets': it hands over its grid.
bool BulkRows() {
    const grid::DataGrid* grid = modules::Entry().BulkOrderGrid();
    return session::Flags().BulkOrderRows > 0 ||
           (grid != nullptr && grid->table().recordCount() > 0);
}

void SetEnabled(QWidget* w, bool enabled) {
    if (w == nullptr) {
        return;
    }
    if (auto* button = qobject_cast<widgets::isButton*>(w)) {
        button->setEnabled(enabled);
    } else {
        w->setEnabled(enabled);
    }
}

void EnableIfDisabled(QWidget* w) {
    if (w != nullptr && !w->isEnabled()) {
        SetEnabled(w, true);
    }
}

// The tickets' own calls: the order entry's button and the quick entry's, shown or not.
void EnableOrderButtons() {
    modules::Entry().EnableEntryOrder();
    modules::Entry().ReleaseQuickOrder();
}

// The exchange's answer to a new order. A spread order's answers are only these (its reply
// comes with the exchange's number already), so without them its ticket would stay greyed.
bool AddConfirmed(const QString& text) {
    return Has(text, "Order Confirmed") || Has(text, "Order Frozen") ||
           Has(text, "Order Triggered");
}

void SendBulkOrNothing() {
    if (session::Flags().BulkSending && BulkRows()) {
        SendNextBatch();
    }
}

void SendBulkOrProcess() {
    if (session::Flags().BulkSending && BulkRows()) {
        SendNextBatch();
    } else {
        Invoke<forms::BulkOrders>(modules::Entry().LoadedBulkOrder(),
                                  [](forms::BulkOrders& bulk) { bulk.ProcessDownload(); });
    }
}

// The main window's link indicators.
void ShowLink(const QColor& colour, const char* tip, const char* status) {
    if (modules::LoadedMainWidget() == nullptr) {
        return;
    }
    if (QWidget* button = modules::MainWindow().ReconnectButton()) {
        if (auto* themed = qobject_cast<widgets::isButton*>(button)) {
            themed->setBackColor(static_cast<uint32_t>(style::ToBgr(colour)));
            themed->setToolTipText(QLatin1String(tip));
        } else {
            QPalette p = button->palette();
            p.setColor(QPalette::Button, colour);
            p.setColor(QPalette::Window, colour);
            button->setPalette(p);
            button->setAutoFillBackground(true);
            // A style sheet paints over the palette: the light's colour goes into it as well,
            // with a border, without which a push button's style may draw no back colour.
            button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;")
                                      .arg(colour.name(QColor::HexRgb)));
        }
        button->setToolTip(QLatin1String(tip));
    }
    modules::MainWindow().SetStatusPanel(modules::MainStatusPanel::Status, QLatin1String(status));
}

}  // namespace

void UntickAllRows(grid::DataGrid& grid) {
    grid::MemTable& table = grid.table();
    const grid::MemTable::Bookmark kept = table.bookmark();
    table.first();
    const int rows = table.recordCount();
    for (int i = 0; i < rows; ++i) {
        table.edit();
        if (table.fieldByName(QStringLiteral("Check")).toString() == QStringLiteral("\u00fe")) {
            table.setFieldByName(QStringLiteral("Check"), QStringLiteral("q"));
        }
        table.post();
        table.next();
    }
    table.gotoBookmark(kept);
}

void BulkDelete(const QString& text) {
    if (!Has(text, "Bulk Delete / SquareOff Response") && !Has(text, "Bulk Delete Response")) {
        return;
    }
    using modules::PositionBook;
    EnableIfDisabled(Positions(PositionBook::Equity).squareOff);
    EnableIfDisabled(Positions(PositionBook::EquityDerivatives).squareOff);
    QWidget* currency = Positions(PositionBook::CurrencyDerivatives).squareOff;
    if (currency != nullptr && currency->isEnabled()) {
        SetEnabled(currency, false);
    }
}

void OrderRecovery(const QString& text) {
    if (!Has(text, "Order Requested") && !Has(text, "Order Add Response Error") &&
        !Has(text, "Application Error !  Error:  Response Code :  202")) {
        return;
    }
    if (OrderEntryEnabled()) {
        EnableOrderButtons();
    }
    SendBulkOrNothing();
}

bool IsSystemBulkRefusal(const QString& text) {
    return Has(text, "Pelk :  Bulk Order Rejected") || Has(text, "Pelk :  Batch Order Rejected");
}

void Refusal(const QString& text) {
    // A refused order gets no "Order Requested" line: the refusal is its answer, and the
    // ticket is ready for the corrected order.
    if (OrderEntryEnabled()) {
        EnableOrderButtons();
    }
    // A bulk row that the server's own checks refuse gets that refusal as its only answer:
    // it moves the pass on as an accepted row's line does, or the pass would wait for ever.
    // The exchange's later refusal of a row already answered ("Exch :") moves nothing.
    if (IsSystemBulkRefusal(text)) {
        SendBulkOrNothing();
    }
}

void BulkLine(const QString& text) {
    if (session::Flags().BulkSending) {
        Invoke<forms::BulkOrders>(modules::Entry().LoadedBulkOrder(),
                                  [&text](forms::BulkOrders& bulk) { bulk.BulkOrderLine(text); });
    }
}

void OrderFlow(const QString& text) {
    CentreState& s = State();
    if (Has(text, "Bulk Order Requested")) {
        SendBulkOrProcess();
    }
    if (Has(text, "Batch Order Requested")) {
        SendBulkOrProcess();
    }
    if ((Has(text, "Order Requested") || Has(text, "Order Add Response Error") ||
         AddConfirmed(text)) &&
        OrderEntryEnabled()) {
        EnableOrderButtons();
    }
    if (Has(text, "MF Order Requested")) {
        modules::Funds().ClearShownFundOrder();
    }
    if (Has(text, "Convert to Delivery Requested") && s.EqConvertPending > 0) {
        --s.EqConvertPending;
        Trace(QStringLiteral("CountforBulkCTOD Message Window ") +
              QString::number(s.EqConvertPending));
        if (s.EqConvertPending == 0) {
            s.EqBulkConvertActive = false;
            Trace(QStringLiteral("CountforBulkCTOD Message Window False "));
            if (grid::DataGrid* grid = Positions(modules::PositionBook::Equity).positions) {
                UntickAllRows(*grid);
            }
        }
    }
    if (Has(text, "Exch :  Convert to Delivery") && s.EqConvertPending == 0) {
        SetEnabled(Positions(modules::PositionBook::Equity).bulkConvert, true);
    }
    if (Has(text, "Exch :  Convert to CarryForwarded") && s.FnoConvertPending == 0) {
        EnableIfDisabled(Positions(modules::PositionBook::EquityDerivatives).bulkConvert);
        EnableIfDisabled(Positions(modules::PositionBook::CurrencyDerivatives).bulkConvert);
    }
    // While requests are still unacknowledged nothing more is sent: the conversion already
    // sent one request per ticked row.
    if (Has(text, "Convert to CarryForward Requested") && s.FnoConvertPending > 0) {
        --s.FnoConvertPending;
        if (s.FnoConvertPending == 0) {
            s.FnoBulkConvertActive = false;
            if (grid::DataGrid* grid =
                    Positions(modules::PositionBook::EquityDerivatives).positions) {
                UntickAllRows(*grid);
            }
        }
    }
}

void InvestorLock() {
    const session::SessionValues& session = session::Session();
    if (!OrderEntryEnabled() || !session.InvestorLogin) {
        return;
    }
    // Each ticket hands over its own investor box and list: the quick entry names its box its
    // own way.
    for (mdlMain::OrderTicket* ticket : modules::Entry().LoadedTickets()) {
        if (QLineEdit* box = ticket->InvestorBox()) {
            box->setText(session.OwnInvestorId);
            box->setEnabled(false);
        }
        if (QWidget* list = ticket->Box(mdlMain::TicketBox::InvestorList)) {
            list->hide();
        }
    }
}

namespace {

void ShowLinkUp() {
    State().LinkShownLost = false;
    ShowLink(QColor(0, 255, 0), "Connected", "OPEN");
}

}  // namespace

void Reconnect() {
    ShowLinkUp();
    const CentreState& s = State();
    if (session::Flags().BulkSending && BulkRows()) {
        SendNextBatch();
    }
    if (s.EqBulkConvertActive) {
        const modules::PositionControls positions = Positions(modules::PositionBook::Equity);
        if (PositionRows(positions) > 0) {
            Convert(positions.window);
        }
    }
    if (s.FnoBulkConvertActive) {
        const modules::PositionControls positions =
            Positions(modules::PositionBook::EquityDerivatives);
        if (PositionRows(positions) > 0) {
            Convert(positions.window);
        }
    }
    if (OrderEntryEnabled()) {
        EnableOrderButtons();
    }
}

void Disconnect(const QString& text) {
    if (!Has(text, " Interactive Channel Disconnected") &&
        !Has(text, " Broadcast Channel Disconnected") && !Has(text, "Channel Disconnected..")) {
        return;
    }
    ++State().DisconnectCount;
    State().LinkShownLost = true;
    ShowLink(QColor(255, 0, 0), "Connection Disconnected", "CLOSED");
    // No prices come while the link is down: the windows that show them say so.
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        if (auto* prices = dynamic_cast<forms::LivePrices*>(form->widget())) {
            prices->MarkPricesStale();
        }
    }
    if (modules::Web().HideActiveLoading()) {
        prompt::Prompt().message(
            QStringLiteral("Connection Failed.. Try after Successfull Reconnection"),
            QStringLiteral("Pelk"), prompt::Icon::None, prompt::Buttons::OK, 1);
    }
}

void LinkUpAtLogon() {
    if (State().LinkShownLost) {
        ShowLinkUp();
    }
}

bool RestartCheck() {
    CentreState& s = State();
    if (!session::Flags().LogonPending || s.DisconnectCount != 1) {
        return false;
    }
    // The box only: no process is ended here.
    s.DisconnectCount = 0;
    if (!s.RestartTold) {
        s.RestartTold = true;
        prompt::Prompt().message(QStringLiteral("Please restart the application!!!"),
                                 QStringLiteral("Pelk"), prompt::Icon::Information,
                                 prompt::Buttons::OK, 1);
    }
    return true;
}

void ManualReconnect(const QString& text) {
    if (!Has(text, "Menu File -->Reconnect")) {
        return;
    }
    QAction* item =
        modules::LoadedMainWidget() != nullptr ? modules::MainWindow().ReconnectItem() : nullptr;
    if (item != nullptr) {
        item->setEnabled(true);
    }
    if (session::Flags().BulkSending) {
        forms::FormBase* bulk = modules::Entry().LoadedBulkOrder();
        if (grid::DataGrid* grid = modules::Entry().BulkOrderGrid()) {
            grid->LayoutChanged = false;
        }
        if (bulk != nullptr && BulkRows()) {
            bulk->unloadForm();
        }
    }
}

namespace {

QString LongTime() {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return QLocale().toString(widgets::SessionTime(), format.trimmed());
}

}  // namespace

bool AlertPopup(const QString& text, int tab) {
    CentreState& s = State();
    const QString setting = modules::Entry().NewsPriorityWhileLoaded();
    if (setting == QLatin1String("None")) {
        return false;  // nothing pops up, and the sink ends here
    }
    int level = 0;
    if (setting == QLatin1String("Low")) {
        level = 3;
    } else if (setting == QLatin1String("Medium")) {
        level = 2;
    } else if (setting == QLatin1String("High")) {
        level = 1;
    } else if (setting == QLatin1String("All")) {
        if (s.NewsPriority >= 1 && s.NewsPriority <= 3) {
            level = s.NewsPriority;
        } else if (s.AlertRecordPending) {
            level = 1;
        }
    }
    if (session::Flags().IsOrderMessage || tab != 3 || !s.WatchOpened || level == 0) {
        return true;
    }
    // Logged off, nothing pops up over the log-on window; the line stays in its tab.
    if (!startup::State().LogonCompleted) {
        return true;
    }
    const int32_t option = mdlMain::OrderEntryDefaults().AlertPopups;
    frmAlertMsg& popup = forms::FormRegistry::Get<frmAlertMsg>();
    popup.ensureLoaded();
    if (option == 1) {
        popup.lblCaption()->setText(QStringLiteral("Pelk Alerts at ") + LongTime());
        const int32_t now = widgets::SessionTime().toString(QStringLiteral("HHmmss")).toInt();
        if (level == s.NewsPriority) {
            // A price alert brings no time of its own: it is filed at the time it came, not at
            // the time of the alert before it.
            if (s.AlertRecordPending) {
                s.NewsTime = now;
            }
            if (s.AlertPopupVisible) {
                Trace(QStringLiteral("Alert Popup Visiblity 2"));
                popup.PopUp();
            } else {
                Trace(QStringLiteral("Alert Popup Visiblity 1"));
                popup.PopUp();
                s.AlertPopupVisible = true;
                popup.MakeTopMost();
                mdlMain::AlertMinTrackWidth =
                    static_cast<int32_t>(std::lround(popup.Width() / forms::Twips::perPixel()));
                mdlMain::AlertMinTrackHeight =
                    static_cast<int32_t>(std::lround(popup.Height() / forms::Twips::perPixel()));
                mdlMain::InstallMinTrackSize(*popup.widget(), mdlMain::AlertMinTrackWidth,
                                             mdlMain::AlertMinTrackHeight);
            }
            popup.GetAlertMsg(text, true);
        } else if (s.AlertRecordPending) {
            s.AlertRecordPending = false;
            s.NewsPriority = level;
            s.NewsTime = now;
            popup.GetAlertMsg(text, true);
        } else {
            popup.GetAlertMsg(text, false);
        }
    } else if (option == 0) {
        Trace(QStringLiteral("Alert Popup Visiblity 4"));
        popup.Hide();
        s.AlertPopupVisible = false;
    }
    return true;
}

}  // namespace messagecentre::reactions
