#pragma once
// Placing the IPO windows' controls in twips, as their layouts are drawn.

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStyle>
#include <QWidget>

#include <array>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/forms/RowFit.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"

namespace ipo::layout {

inline void Put(QWidget* w, int left, int top, int width, int height) {
    forms::Twips::Place(w, left, top, width, height);
}

inline QLabel* CaptionLabel(QWidget* parent, const QString& text, int left, int top, int width,
                            const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name != nullptr) {
        l->setObjectName(QString::fromLatin1(name));
    }
    Put(l, left, top, width, 255);
    return l;
}

// A value label the program fills, framed like a read-only box.
inline QLabel* Value(QWidget* parent, const char* name, int left, int top, int width,
                     int height = 285) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setWordWrap(height > 300);
    Put(l, left, top, width, height);
    return l;
}

inline QLineEdit* Edit(QWidget* parent, const char* name, int left, int top, int width,
                       int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) {
        e->setMaxLength(maxLength);
    }
    Put(e, left, top, width, 315);
    return e;
}

inline forms::VbComboBox* Combo(QWidget* parent, const char* name, int left, int top, int width,
                                bool list = true) {
    auto* c = new forms::VbComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setDropDownList(list);
    Put(c, left, top, width, 315);
    return c;
}

// An area with a thin heading band holding its bold caption.
inline QFrame* Area(QWidget* parent, const char* name, const QString& heading, int left, int top,
                    int width, int height) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    Put(f, left, top, width, height);
    auto* band = new QLabel(QStringLiteral(" ") + heading, f);
    QFont bold = band->font();
    bold.setBold(true);
    band->setFont(bold);
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("background-color: #1f3f6f; color: white;"));
    Put(band, 15, 15, width - 30, 240);
    return f;
}

// The caption fitting of the shared form layer, under the name the IPO windows use.
using forms::FitCaption;

// Sized before it is framed, a window's width is taken as its client width: it grows by the
// frame's borders so that the right edge of its widest control stays in view.
inline void FitFrameWidth(forms::VbForm& form) {
    const int borders =
        2 * form.container()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int needed = form.childrenRect().right() + 1 + borders;
    if (forms::FormRegistry::MdiArea() != nullptr && form.subWindow() == nullptr &&
        form.width() < needed) {
        form.resize(needed, form.height());
    }
}

// The band of issue labels the application windows share: a heading and a value label each.
struct IssueBand {
    QFrame* Frame1;
    std::array<QLabel*, 11> headings;
    QLabel* lblIssName;
    QLabel* lblIssType;
    QLabel* lblStDt;   // the bids' start date
    QLabel* lblEDate;  // the bids' end date
    QLabel* lblFloor;
    QLabel* lblCap;
    QLabel* lblLotSize;
    QLabel* lblDiscount;
    QLabel* lblMinQ;
    QLabel* lblRMax;  // the retail maximum value
    QLabel* lblCut;   // the end cut-off time
};
IssueBand NewIssueBand(QWidget* parent, int top = 0);

// The row fitting of the shared form layer, under the name the IPO windows use.
inline void FitRow(const std::vector<std::vector<QWidget*>>& columns, int right) {
    forms::FitRow(columns, right);
}
// The row fitting for the issue band's columns.
void FitIssueBand(const IssueBand& band);

}  // namespace ipo::layout
