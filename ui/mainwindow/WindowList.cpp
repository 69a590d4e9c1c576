#include "mainwindow/WindowList.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace mainwindow {

namespace {

constexpr const char* kListItem = "mniWindowListItem";

}  // namespace

void FillWindowList(QMenu& menu, QMdiArea& area) {
    for (QAction* old : menu.actions()) {
        if (old->objectName() == QLatin1String(kListItem)) {
            menu.removeAction(old);
            old->deleteLater();
        }
    }
    int number = 0;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::CreationOrder)) {
        // A strip without a caption (the spread legs panel) is no window to pick by name.
        if (!window->isVisible() || window->windowTitle().isEmpty()) {
            continue;
        }
        if (number == 0) {
            menu.addSeparator()->setObjectName(QLatin1String(kListItem));
        }
        ++number;
        QString caption = window->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(number).arg(caption), &menu);
        item->setObjectName(QLatin1String(kListItem));
        item->setCheckable(true);
        // The menu has the focus while it is open: the current window is the one to tick.
        item->setChecked(window == area.currentSubWindow());
        QObject::connect(item, &QAction::triggered, &area, [&area, target = QPointer(window)] {
            if (target == nullptr) {
                return;
            }
            if (target->isMinimized()) {
                target->showNormal();
            }
            target->raise();
            area.setActiveSubWindow(target);
        });
        menu.addAction(item);
    }
}

}  // namespace mainwindow
