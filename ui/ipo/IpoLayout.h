#pragma once
// Placing the IPO windows' controls in twips, as their layouts are drawn.

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStyle>
#include <QWidget>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"

namespace ipo::layout {

inline void Put(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(forms::Twips::toPx(left), forms::Twips::toPx(top), forms::Twips::toPx(width),
                   forms::Twips::toPx(height));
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

// Sized before it is framed, a window's height counts its caption and frame, as its layout's
// does: it grows by them, with the layout's margin below its lowest control, so that the
// controls at the bottom show whole. Nothing changes once the window has its frame.
inline void FitCaption(forms::VbForm& form, int bottomMarginTwips) {
    const QStyle* style = form.container()->style();
    const int frame = style->pixelMetric(QStyle::PM_TitleBarHeight) +
                      2 * style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int needed =
        form.childrenRect().bottom() + 1 + forms::Twips::toPx(bottomMarginTwips) + frame;
    if (forms::FormRegistry::MdiArea() != nullptr && form.subWindow() == nullptr &&
        form.height() < needed) {
        form.resize(form.width(), needed);
    }
}

// The band of issue labels the application windows share: a heading and a value label each.
inline QFrame* IssueBand(QWidget* parent, int top = 0) {
    QFrame* band = Area(parent, "Frame1", QStringLiteral("IPO Details"), 0, top, 15300, 990);
    struct Column {
        const char* heading;
        const char* headingName;
        const char* value;
        int width;
    };
    static const Column columns[] = {
        {"Issue Name", "Label38(0)", "lblIssName", 2500},
        {"Issue Type", "lblMin", "lblIssType", 1550},
        {"Start Date", "lblInc", "lblStDt", 1300},
        {"End Date", "lblctime", "lblEDate", 1300},
        {"Floor Price", "Label2", "lblFloor", 1050},
        {"Cap Price", "Label3", "lblCap", 950},
        {"Lot Size", "lblLot", "lblLotSize", 850},
        {"Discount", "Label12", "lblDiscount", 950},
        {"Min Qty", "lblMinQty", "lblMinQ", 850},
        {"Retail Maxval", "Label8", "lblRMax", 1250},
        {"End Cut-off Time", "Label10", "lblCut", 1700},
    };
    int left = 100;
    bool first = true;
    for (const Column& c : columns) {
        CaptionLabel(band, QString::fromLatin1(c.heading), left, 300, c.width - 60, c.headingName);
        QLabel* v = Value(band, c.value, left, 540, c.width - 60, first ? 420 : 285);
        v->setStyleSheet(QStringLiteral("color: #000080;"));
        left += c.width;
        first = false;
    }
    return band;
}

}  // namespace ipo::layout
