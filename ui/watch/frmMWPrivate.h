#pragma once
// What the market watch window's files share: the registry of watch windows, the edition, the
// message title, the layout file of a list, the main window and the order-entry hand-over.
// Private to the market watch window.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "watch/frmMW.h"

namespace mdlMain {
class OrderTicket;
}

class QTimer;
class QWidget;

namespace watch::mw {

inline const QString kTitle = QStringLiteral("Pelk Kvo");

struct Registry {
    std::vector<QPointer<frmMW>> windows;
    std::vector<int32_t> handles;
    std::vector<QString> openNames;  // caption up to its first "]", per open window
    int16_t next = 0;
    int16_t current = -1;
    int16_t focused = -1;
    int32_t loadedCount = 0;
    bool suspended = false;
    bool menuRefresh = false;  // the next left click refreshes the main window's items
    QStringList symbols;
    QString searchWord;
    QTimer* searchTimer = nullptr;
};

Registry& R();

QString LayoutBase(const QString& listName);

// The main window, for its size and state; its menus are reached through its calls.
QWidget* MainWindow();

// Hands the ticket to the order-entry defaults; none (the tickets' library not there, which
// has logged it) does nothing.
void HandOver(mdlMain::OrderTicket* ticket);

}  // namespace watch::mw
