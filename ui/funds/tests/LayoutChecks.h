#pragma once
// What a dealer sees of a window's layout: panels lying over each other, boxes and buttons
// running past the panel that holds them.

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"

namespace fundstest {

// Each fault as "<name> over <name>" or "<name> past <parent>"; none for a sound layout.
// Captions are left out: a caption's box may be wider than its text.
inline QStringList LayoutFaults(const QWidget& form) {
    QStringList faults;
    QList<const QWidget*> parents{&form};
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (w->isVisibleTo(&form) && qobject_cast<const QFrame*>(w) != nullptr) {
            parents.push_back(w);
        }
    }
    for (const QWidget* parent : parents) {
        QList<const QWidget*> panels;
        for (const QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!c->isVisibleTo(&form)) {
                continue;
            }
            const bool box = qobject_cast<const QLineEdit*>(c) != nullptr ||
                             qobject_cast<const QComboBox*>(c) != nullptr ||
                             qobject_cast<const QAbstractButton*>(c) != nullptr;
            const bool panel = c->metaObject() == &QFrame::staticMetaObject;
            // Below the bottom is left to the window: a collapsed window hides its lower panels.
            if ((box || panel) && (c->x() < 0 || c->geometry().right() >= parent->width())) {
                faults << c->objectName() + QStringLiteral(" past ") + parent->objectName();
            }
            if (panel) {
                panels.push_back(c);
            }
        }
        for (int i = 0; i < panels.size(); ++i) {
            for (int j = i + 1; j < panels.size(); ++j) {
                // Panels may share a border line, and a panel may lie on a larger one.
                const QRect a = panels[i]->geometry();
                const QRect b = panels[j]->geometry();
                const QRect both = a & b;
                if (both.width() > 2 && both.height() > 2 && both != a && both != b) {
                    faults << panels[i]->objectName() + QStringLiteral(" over ") +
                                  panels[j]->objectName();
                }
            }
        }
    }
    return faults;
}

// A main window restored to a part of a large screen, its workspace taking the MDI children
// shown while the guard lives. Ending it destroys the windows and puts back the design screen.
class RestoredWorkspace {
public:
    RestoredWorkspace() {
        forms::SetScreenSizeOverride(QSize(1920, 1080));
        area_.resize(1000, 640);
        area_.show();
        forms::FormRegistry::SetMdiArea(&area_);
    }
    ~RestoredWorkspace() {
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetMdiArea(nullptr);
        forms::SetScreenSizeOverride(QSize(1024, 786));
    }
    RestoredWorkspace(const RestoredWorkspace&) = delete;
    RestoredWorkspace& operator=(const RestoredWorkspace&) = delete;
    int width() const { return area_.viewport()->width(); }

private:
    QMdiArea area_;
};

}  // namespace fundstest
