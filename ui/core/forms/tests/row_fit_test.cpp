#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <vector>

#include "core/forms/RowFit.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

// A column: its caption's text, its left edge and its width, and whether a text box or a framed
// value label lies under the caption.
struct ColumnShape {
    const char* text;
    int left;
    int width;
    bool textBox = true;
};

// A panel of columns laid out left to right.
struct Row {
    struct Column {
        QLabel* caption;
        QWidget* box;
    };
    QWidget panel;
    std::vector<Column> columns;

    Row(std::initializer_list<ColumnShape> shapes) {
        panel.resize(2000, 100);
        for (const ColumnShape& c : shapes) {
            auto* caption = new QLabel(QString::fromLatin1(c.text), &panel);
            caption->setGeometry(c.left, 10, c.width, 16);
            QWidget* box = nullptr;
            if (c.textBox) {
                box = new QLineEdit(&panel);
            } else {
                auto* value = new QLabel(QStringLiteral("value"), &panel);
                value->setFrameShape(QFrame::StyledPanel);
                box = value;
            }
            box->setGeometry(c.left, 30, c.width, 21);
            columns.push_back({caption, box});
        }
    }
    std::vector<std::vector<QWidget*>> groups() const {
        std::vector<std::vector<QWidget*>> g;
        for (const Column& c : columns) {
            g.push_back({c.caption, c.box});
        }
        return g;
    }
    static int textWidth(const char* text) {
        return QLabel(QString::fromLatin1(text)).sizeHint().width();
    }
};

constexpr const char* kLong = "Folio Account Number";
constexpr const char* kShort = "PAN";

// Whatever the room, the columns keep their order, never overlap, stay inside the bound and
// keep a column's caption and box together.
void ExpectSound(const Row& row, int right) {
    for (size_t i = 0; i < row.columns.size(); ++i) {
        const Row::Column& c = row.columns[i];
        EXPECT_EQ(c.caption->geometry().left(), c.box->geometry().left()) << i;
        EXPECT_EQ(c.caption->width(), c.box->width()) << i;
        EXPECT_LE(c.box->geometry().right(), right - 1) << i;
        if (i + 1 < row.columns.size()) {
            EXPECT_LT(c.box->geometry().right(), row.columns[i + 1].box->geometry().left()) << i;
        }
    }
}

TEST(FitRow, CaptionsTakeTheRoomRightOfTheRowFirst) {
    const int need = Row::textWidth(kLong);
    Row row{{kLong, 10, need - 30}, {kShort, need - 10, 80}};
    const int right = 2 * need + 200;
    forms::FitRow(row.groups(), right);
    EXPECT_GE(row.columns[0].caption->width(), need);
    // The second column moved right by what the first grew and kept its width and gap.
    EXPECT_EQ(row.columns[1].box->x(), need + 20);
    EXPECT_EQ(row.columns[1].box->width(), 80);
    ExpectSound(row, right);
}

TEST(FitRow, WithoutSpareRoomALabelColumnAndTheGapsGiveButNotATextBox) {
    const int need = Row::textWidth(kLong);
    // Both short columns are 60 wider than their caption's text, the second with a text box
    // under it; the gaps are 20 each and the row ends at its bound.
    const int wide = Row::textWidth(kShort) + 60;
    Row row{
        {kLong, 0, need - 50}, {kShort, need - 30, wide, false}, {kShort, need + wide - 10, wide}};
    const int right = row.columns[2].box->geometry().right() + 1;
    forms::FitRow(row.groups(), right);
    EXPECT_GE(row.columns[0].caption->width(), need);
    EXPECT_GE(row.columns[1].caption->width(), Row::textWidth(kShort));
    EXPECT_LT(row.columns[1].caption->width(), wide);
    EXPECT_EQ(row.columns[2].box->width(), wide);
    ExpectSound(row, right);
}

TEST(FitRow, TooLittleRoomSharesItAndStaysInside) {
    const int need = Row::textWidth(kLong);
    Row row{{kLong, 0, need / 2}, {kLong, need / 2 + 10, need / 2}};
    const int right = need + 20;
    const int before = row.columns[0].caption->width();
    forms::FitRow(row.groups(), right);
    // Both captions got some of the room, and the row ends at the bound.
    EXPECT_GT(row.columns[0].caption->width(), before);
    EXPECT_GT(row.columns[1].caption->width(), before);
    EXPECT_EQ(row.columns[1].box->geometry().right(), right - 1);
    ExpectSound(row, right);
}

TEST(FitRow, ARowThatFitsIsLeftAlone) {
    Row row{{kShort, 0, 200}, {kShort, 210, 200}};
    forms::FitRow(row.groups(), 300);  // a bound left of the row's end moves nothing either
    EXPECT_EQ(row.columns[0].caption->geometry(), QRect(0, 10, 200, 16));
    EXPECT_EQ(row.columns[1].box->geometry(), QRect(210, 30, 200, 21));
    forms::FitRow({}, 100);
}

// A caption wider than the list and button under it widens alone: the list keeps its width and
// its button its place beside it, and the next column moves by what the caption grew.
TEST(FitRow, AWideCaptionOverItsListAndButtonWidensAlone) {
    QWidget panel;
    panel.resize(1000, 100);
    const int need = Row::textWidth(kLong);
    auto* caption = new QLabel(QString::fromLatin1(kLong), &panel);
    caption->setGeometry(0, 10, need - 20, 16);
    auto* list = new QLineEdit(&panel);
    list->setGeometry(0, 30, 40, 21);
    auto* button = new QWidget(&panel);
    button->setGeometry(42, 30, 20, 21);
    auto* next = new QLabel(QString::fromLatin1(kShort), &panel);
    next->setGeometry(need, 10, 60, 16);
    // A caption narrower than its column takes what its text needs there, at no cost.
    auto* under = new QLabel(QString::fromLatin1(kShort), &panel);
    under->setGeometry(need, 30, 2, 16);
    forms::FitRow({{caption, list, button}, {next, under}}, 1000);
    EXPECT_GE(caption->width(), need);
    EXPECT_EQ(list->geometry(), QRect(0, 30, 40, 21));
    EXPECT_EQ(button->geometry(), QRect(42, 30, 20, 21));
    EXPECT_EQ(next->x(), need + 20);
    EXPECT_EQ(next->width(), 60);
    EXPECT_EQ(under->geometry(), QRect(need + 20, 30, Row::textWidth(kShort), 16));
}

// A check box and a date box need their whole text; a framed value label follows its caption
// and asks for nothing of its own.
TEST(FitRow, CheckAndDateBoxesCountTheirTextFramedLabelsNothing) {
    QWidget panel;
    panel.resize(1000, 100);
    auto* check = new QCheckBox(QStringLiteral("Dividend Reinvest"), &panel);
    check->setGeometry(0, 10, 40, 20);
    auto* date = new QDateEdit(QDate(2026, 12, 28), &panel);
    date->setGeometry(60, 10, 30, 21);
    auto* value = new QLabel(QStringLiteral("A long value that may be cut"), &panel);
    value->setFrameShape(QFrame::StyledPanel);
    value->setGeometry(120, 10, 40, 20);
    forms::FitRow({{check}, {date}, {value}}, 1000);
    EXPECT_GE(check->width(), check->sizeHint().width());
    EXPECT_GE(date->width(), date->sizeHint().width());
    EXPECT_EQ(value->width(), 40);
    EXPECT_GT(date->x(), check->geometry().right());
    EXPECT_GT(value->x(), date->geometry().right());
}

// FitRows finds the rows and columns itself, in nested panels too: a caption over its box, a
// button under a wide caption, and a caption starting inside a wide caption's extent beginning
// a column of its own; the rows do not mix, and a skipped control stays as it is.
TEST(FitRows, RowsAndColumnsOfNestedPanels) {
    QWidget form;
    form.resize(600, 200);
    auto* panel = new QGroupBox(QStringLiteral("Panel"), &form);
    panel->setGeometry(0, 0, 500, 200);
    const int need = Row::textWidth(kLong);
    const auto place = [](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(x, y, width, height);
        return w;
    };
    QWidget* wide = place(new QLabel(QString::fromLatin1(kLong), panel), 10, 20, need - 10, 16);
    QWidget* list = place(new QLineEdit(panel), 10, 40, 40, 21);
    QWidget* button = place(new QPushButton(QStringLiteral("S"), panel), 52, 40, 20, 21);
    // The next caption starts under the end of the wide one, its box after it.
    QWidget* next = place(new QLabel(QString::fromLatin1(kShort), panel), need - 20, 20, 50, 16);
    QWidget* nextBox = place(new QLineEdit(panel), need - 20, 40, 50, 21);
    // A second row, its caption clipped and nothing beside it.
    QWidget* below = place(new QLabel(QString::fromLatin1(kLong), panel), 10, 80, need - 30, 16);
    QWidget* skipped = place(new QLabel(QString::fromLatin1(kLong), &form), 510, 20, 10, 16);
    skipped->setObjectName(QStringLiteral("skipped"));
    forms::FitRows(&form, 30, 4, {QStringLiteral("skipped")});
    EXPECT_GE(wide->width(), need);
    EXPECT_EQ(list->geometry(), QRect(10, 40, 40, 21));
    EXPECT_EQ(button->geometry(), QRect(52, 40, 20, 21));
    EXPECT_EQ(next->x(), nextBox->x());
    EXPECT_GT(next->x(), need - 20);
    EXPECT_EQ(nextBox->width(), 50);
    EXPECT_GE(below->width(), need);
    EXPECT_EQ(below->x(), 10);
    EXPECT_EQ(skipped->width(), 10);
}

}  // namespace

// A titled frame in a panel, with a caption row at `top` and a box ending at `bottom`, and a
// second frame under it.
struct Framed {
    QWidget panel;
    QGroupBox* box = new QGroupBox(QStringLiteral("Joint Applicant Details"), &panel);
    QGroupBox* below = new QGroupBox(QStringLiteral("Other Details"), &panel);
    QLabel* caption = new QLabel(QStringLiteral("Applicant2 Salutation"), box);
    QLineEdit* edit = new QLineEdit(box);
    Framed(int top, int bottom, int height) {
        panel.resize(400, 400);
        box->setGeometry(0, 0, 300, height);
        below->setGeometry(0, height + 2, 300, 60);
        caption->setGeometry(6, top, 150, 14);
        edit->setGeometry(6, bottom - 20, 150, 20);
    }
    // The row of the frame's top line, as the style keeps the contents under it.
    int line() const { return box->contentsRect().top() - box->contentsRect().left(); }
};

TEST(ClearFrameLines, RowsMoveBelowTheTitleLineUpFromTheFootOrTheFrameGrows) {
    struct Case {
        const char* what;
        int top;
        int bottom;
        int height;
        bool grows;
    };
    const Case cases[] = {
        {"room at the foot: the rows move down", 2, 60, 100, false},
        {"the rows reach the foot: the frame grows and pushes the frame below", 2, 99, 100, true},
        {"under the line already, the foot reached: the rows move up", 40, 100, 100, false},
    };
    for (const Case& c : cases) {
        Framed f(c.top, c.bottom, c.height);
        const int gap = f.below->y() - f.box->geometry().bottom();
        forms::ClearFrameLines(f.panel);
        const QRect inside(1, f.line() + 1, f.box->width() - 2, f.box->height() - f.line() - 2);
        EXPECT_TRUE(inside.contains(f.caption->geometry())) << c.what;
        EXPECT_TRUE(inside.contains(f.edit->geometry())) << c.what;
        // The rows keep their distance.
        EXPECT_EQ(f.edit->geometry().bottom() - f.caption->y(), c.bottom - 1 - c.top) << c.what;
        EXPECT_GE(f.below->y() - f.box->geometry().bottom(), std::min(gap, 1)) << c.what;
        EXPECT_EQ(f.box->height() > c.height, c.grows) << c.what;
    }
}
