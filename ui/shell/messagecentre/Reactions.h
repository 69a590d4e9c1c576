#pragma once
// What the sink does for the texts it recognises: it drives the windows that wait for an
// acknowledgement (order tickets, the bulk order window, the position windows, the fund order
// window), shows the link state on the main window, asks for a restart when the link drops
// during log-on, and brings up the alert pop-up. The windows are reached by name among the
// loaded ones; a window that is not loaded is left alone and nothing is created for it.

#include <QString>

namespace grid {
class DataGrid;
}

namespace messagecentre::reactions {

// Order flow.
void BulkDelete(const QString& text);
void OrderRecovery(const QString& text);
void OrderFlow(const QString& text);
// A refusal line ("Rejected Reason:"): it answers the order the tickets wait for, so their
// order buttons come back, and the server's own refusal of a bulk row moves the pass.
void Refusal(const QString& text);
// The server's own refusal of a bulk row, which only the log tab receives.
bool IsSystemBulkRefusal(const QString& text);
// While a bulk pass runs, every line goes to the bulk order window: its row waiting for an
// answer takes it from there.
void BulkLine(const QString& text);
void InvestorLock();
// Every row's "Check" field from ticked ("þ") to unticked ("q"); the current row is kept.
void UntickAllRows(grid::DataGrid& grid);

// Link state.
void Reconnect();
void Disconnect(const QString& text);
// A log-on answered over the link shows it connected where the lamp still shows a loss from
// before the log-on.
void LinkUpAtLogon();
// True when it showed the restart box (the sink then returns).
bool RestartCheck();
void ManualReconnect(const QString& text);

// Alert pop-up; false when the news priority setting is "None" (the sink then returns).
bool AlertPopup(const QString& text, int tab);

}  // namespace messagecentre::reactions
