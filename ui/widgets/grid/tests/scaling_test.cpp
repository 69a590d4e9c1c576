#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/LaidOutForms.h"
#include "core/forms/TwipColumns.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/FlexGrid.h"

namespace {

// A window laid out in twips for the 1024 x 786 design screen.
class frmScaleProbe : public forms::VbForm {
public:
    explicit frmScaleProbe(const QString& name = QStringLiteral("frmScaleProbe")) : VbForm(name) {
        label = new QLabel(QStringLiteral("x"), this);
        QFont font = label->font();
        font.setPointSizeF(8);
        label->setFont(font);
        label->setGeometry(80, 40, 160, 20);  // 1200, 600, 2400, 300 twips
        big = new QLabel(QStringLiteral("y"), this);
        font.setPointSizeF(10);
        big->setFont(font);
        combo = new QComboBox(this);
        combo->setGeometry(10, 10, 100, 21);
        line = new forms::VbLine(this);
        line->setLine(100, 200, 900, 200);
        grid = new grid::FlexGrid(this);
        grid->setObjectName(QStringLiteral("grdInstrulist"));
        grid->setCols(14);
        for (int col = 0; col < 14; ++col) {
            grid->setColWidth(col, kColumnTwips[static_cast<size_t>(col)]);
        }
        resize(400, 300);
    }

    // Whole pixels (15 twips) so that the scaled values are exact; 0 is a hidden column.
    static constexpr std::array<int, 14> kColumnTwips = {1200, 90,  720, 240, 0,    1500, 15,
                                                         3000, 600, 450, 30,  2250, 960,  1200};
    QLabel* label;
    QLabel* big;
    QComboBox* combo;
    forms::VbLine* line;
    grid::FlexGrid* grid;
};

class frmInstrumentSelect : public frmScaleProbe {
public:
    // Marked as the search marks its grid: the first 13 columns in whole twips.
    frmInstrumentSelect() : frmScaleProbe(QStringLiteral("frmInstrumentSelect")) {
        grid->setProperty(forms::kTwipColumnsProperty, 13);
    }
};

struct Screen {
    int width, height;
    float h, v, f;
    QRect label;  // 1200, 600, 2400, 300 twips after scaling, in pixels
    double font8, font10;
    double lineX1, lineY, lineX2;
};

// The ratios are single precision; products are plain products; pixels round half to even
// (62.5 gives 62). Fonts grow by the smaller ratio (f), never more than their boxes.
const Screen kScreens[] = {
    {1280, 1024, 1.25F, 1.3027990F, 1.25F, QRect(100, 52, 200, 26), 10.0, 12.5, 125, 260.5598,
     1125},
    {800, 600, 0.78125F, 0.7633588F, 0.7633588F, QRect(62, 31, 125, 15), 6.1068704, 7.633588,
     78.125, 152.67176, 703.125},
    {1920, 1080, 1.875F, 1.3740458F, 1.3740458F, QRect(150, 55, 300, 27), 10.992366, 13.740458,
     187.5, 274.80916, 1687.5},
};

TEST(ScaleFormToScreen, RatiosFontsLinesAndControlsOnPinnedScreens) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.width);
        frmScaleProbe form;
        forms::SetScreenSizeOverride(QSize(s.width, s.height));
        forms::ScaleFormToScreen(form);
        forms::SetScreenSizeOverride(std::nullopt);
        EXPECT_FLOAT_EQ(forms::ScaleRatioX(), s.h);
        EXPECT_FLOAT_EQ(forms::ScaleRatioY(), s.v);
        EXPECT_FLOAT_EQ(std::min(forms::ScaleRatioX(), forms::ScaleRatioY()), s.f);
        EXPECT_EQ(form.label->geometry(), s.label);
        EXPECT_NEAR(form.label->font().pointSizeF(), s.font8, 1e-4);
        EXPECT_NEAR(form.big->font().pointSizeF(), s.font10, 1e-4);
        // A combo box follows the height as the boxes beside it do.
        EXPECT_EQ(form.combo->height(), std::nearbyint(21 * s.v));
        EXPECT_EQ(form.combo->width(), std::nearbyint(100 * s.h));
        EXPECT_NEAR(form.line->X1(), s.lineX1, 1e-4);
        EXPECT_NEAR(form.line->Y1(), s.lineY, 1e-4);
        EXPECT_NEAR(form.line->X2(), s.lineX2, 1e-4);
        EXPECT_NEAR(form.line->Y2(), s.lineY, 1e-4);
        // Grid columns narrow and widen with the window.
        EXPECT_EQ(form.grid->columnWidth(0), std::nearbyint(80 * s.h));
        EXPECT_EQ(form.grid->columnWidth(7), std::nearbyint(200 * s.h));
    }
}

// A window and controls made with a fixed size scale like any other: held at the design size,
// the controls would fall outside on a wide screen and leave a blank band on a small one.
TEST(ScaleFormToScreen, FixedSizesScaleWithTheScreen) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.width);
        frmScaleProbe form;
        form.setFixedSize(400, 300);
        form.label->setFixedSize(160, 20);
        form.combo->setFixedWidth(100);
        forms::SetScreenSizeOverride(QSize(s.width, s.height));
        forms::ScaleFormToScreen(form);
        forms::SetScreenSizeOverride(std::nullopt);
        EXPECT_EQ(form.size(), QSize(static_cast<int>(std::nearbyint(400 * s.h)),
                                     static_cast<int>(std::nearbyint(300 * s.v))));
        EXPECT_EQ(form.label->geometry(), s.label);
        EXPECT_EQ(form.combo->width(), std::nearbyint(100 * s.h));
        EXPECT_EQ(form.combo->height(), std::nearbyint(21 * s.v));
    }
}

// A least size near the window's own grows with the ratio too; the window is still scaled once
// from its placed size, not again from the size its grown least size forced on it.
TEST(ScaleFormToScreen, ALeastSizeDoesNotScaleTheWindowTwice) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.width);
        frmScaleProbe form;
        form.setMinimumSize(360, 280);
        form.resize(400, 300);
        forms::SetScreenSizeOverride(QSize(s.width, s.height));
        forms::ScaleFormToScreen(form);
        forms::SetScreenSizeOverride(std::nullopt);
        EXPECT_EQ(form.size(), QSize(static_cast<int>(std::nearbyint(400 * s.h)),
                                     static_cast<int>(std::nearbyint(300 * s.v))));
        EXPECT_EQ(form.minimumSize(), QSize(static_cast<int>(std::nearbyint(360 * s.h)),
                                            static_cast<int>(std::nearbyint(280 * s.v))));
    }
}

// A window of its own placed past the screen's right or bottom edge comes back onto it; one
// inside stays where it was put, and one larger than the screen keeps its corner on it.
TEST(KeepOnScreen, AWindowPastAnEdgeMovesBackOntoTheScreen) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QPoint placed;
        QSize size;
        QPoint expected;
    };
    const Case cases[] = {
        {room.topLeft() + QPoint(10, 20), QSize(100, 50), room.topLeft() + QPoint(10, 20)},
        {QPoint(room.right() - 40, room.bottom() - 10), QSize(100, 50),
         QPoint(room.right() + 1 - 100, room.bottom() + 1 - 50)},
        {room.topLeft() + QPoint(30, 5), room.size() + QSize(60, -100),
         QPoint(room.left(), room.top() + 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        frmScaleProbe form;
        form.setMinimumSize(0, 0);
        form.setGeometry(QRect(c.placed, c.size));
        forms::KeepOnScreen(form);
        EXPECT_EQ(form.pos(), c.expected);
    }
}

// A window that opens inside the workspace: centred over it when never placed, moved back
// whole when placed over the bars above it or past its edges; others keep their place.
TEST(OpensInsideWorkspace, AWindowOfItsOwnOpensWholeOverTheWorkspace) {
    QWidget main;
    main.setGeometry(0, 0, 700, 560);
    auto* area = new QMdiArea(&main);
    area->setGeometry(0, 60, 700, 460);  // the menu bar and the toolbar above it
    main.show();
    forms::FormRegistry::SetMdiArea(area);
    const QRect room(area->mapToGlobal(QPoint(0, 0)), area->size());
    struct Case {
        std::optional<QPoint> placed;
        bool inside;
        QPoint expected;
        bool scaled = false;  // for a 1280 x 1024 screen at load: 250 x 130
    };
    const Case cases[] = {
        {std::nullopt, true, room.center() - QPoint(100, 50)},
        {QPoint(0, 0), true, room.topLeft()},
        {room.bottomRight() - QPoint(20, 20), true, room.bottomRight() - QPoint(199, 99)},
        {room.topLeft() + QPoint(40, 30), true, room.topLeft() + QPoint(40, 30)},
        {QPoint(0, 0), false, QPoint(0, 0)},
        // Scaling a window nobody placed does not place it at the corner.
        {std::nullopt, true, room.center() - QPoint(125, 65), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.y());
        frmScaleProbe form;
        form.setMinimumSize(0, 0);
        form.resize(200, 100);
        if (c.placed) {
            form.move(*c.placed);
        }
        if (c.scaled) {
            forms::SetScreenSizeOverride(QSize(1280, 1024));
            forms::ScaleFormToScreen(form);
            forms::SetScreenSizeOverride(std::nullopt);
        }
        form.setOpensInsideWorkspace(c.inside);
        form.Show();
        EXPECT_EQ(form.pos(), c.expected);
        form.Hide();
    }
    // A workspace window placed by position past the workspace's right edge keeps its size and
    // comes back inside.
    frmScaleProbe child(QStringLiteral("frmScaleChild"));
    child.setMdiChild(true);
    child.setOpensInsideWorkspace(true);
    child.setMinimumSize(0, 0);
    child.resize(200, 100);
    child.Move(static_cast<int>(forms::Twips::fromPx(650)), 0);
    child.Show();
    ASSERT_NE(child.subWindow(), nullptr);
    EXPECT_LE(child.subWindow()->geometry().right(), area->contentsRect().right());
    EXPECT_GE(child.subWindow()->width(), 200);
    child.Hide();
    forms::FormRegistry::SetMdiArea(nullptr);
}

TEST(ScaleFormToScreen, AScreen1024WideScalesNothing) {
    for (const int height : {786, 768, 600}) {
        frmScaleProbe form;
        forms::SetScreenSizeOverride(QSize(1024, height));
        forms::ScaleFormToScreen(form);
        forms::SetScreenSizeOverride(std::nullopt);
        EXPECT_EQ(forms::ScaleRatioX(), 1.0F);
        EXPECT_EQ(forms::ScaleRatioY(), 1.0F);
        EXPECT_EQ(form.label->geometry(), QRect(80, 40, 160, 20));
        EXPECT_EQ(form.line->Y1(), 200);
    }
}

TEST(ScaleFormToScreen, InstrumentSearchColumnsFollowTheWidthRatioInWholeTwips) {
    // Each width x h rounded to whole twips, half to even, then shown in pixels: 90 x 1.25 =
    // 112.5 gives 112 (7 px, where 113 would be 8); 720 x 0.78125 = 562.5 gives 562 (37 px,
    // where 563 would be 38). Column 13 is beyond the 13 the window scales.
    struct Case {
        int width, height;
        std::array<int, 14> px;
    };
    const Case cases[] = {
        {1280, 1024, {100, 7, 60, 20, 0, 125, 1, 250, 50, 37, 3, 187, 80, 80}},
        {800, 600, {63, 5, 37, 13, 0, 78, 1, 156, 31, 23, 2, 117, 50, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        frmInstrumentSelect form;
        forms::SetScreenSizeOverride(QSize(c.width, c.height));
        forms::ScaleFormToScreen(form);
        forms::SetScreenSizeOverride(std::nullopt);
        for (int col = 0; col < 14; ++col) {
            EXPECT_EQ(form.grid->columnWidth(col) * !form.grid->isColumnHidden(col),
                      c.px[static_cast<size_t>(col)])
                << "column " << col;
        }
        EXPECT_TRUE(form.grid->isColumnHidden(4));
    }
}

// A data grid's columns shrink on a small screen as they grow on a large one, never below the
// caption they show, and its rows follow the height; columns added after the window was scaled
// are the window code's own.
TEST(ScaleFormToScreen, DataGridColumnsAndRowsFollowTheWindow) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.width);
        frmScaleProbe form;
        auto* data = new grid::DataGrid(&form);
        data->setGeometry(0, 100, 380, 150);
        grid::GridColumn wide;
        wide.name = wide.fieldName = wide.caption = QStringLiteral("Qty");
        wide.width = 200;
        grid::GridColumn captioned = wide;
        captioned.name = captioned.fieldName = captioned.caption =
            QStringLiteral("Last Traded Price");
        data->addColumn(wide);
        data->addColumn(captioned);
        const int caption = data->column(1).width;
        grid::GridAppearance look;
        look.rowHeight = 20;
        data->setAppearance(look);
        forms::SetScreenSizeOverride(QSize(s.width, s.height));
        forms::ScaleFormToScreen(form);
        forms::SetScreenSizeOverride(std::nullopt);
        EXPECT_EQ(data->column(0).width, std::lround(200 * s.h));
        EXPECT_EQ(data->view()->horizontalHeader()->sectionSize(0), std::lround(200 * s.h));
        const QFontMetrics header(data->view()->horizontalHeader()->font());
        EXPECT_GE(data->column(1).width, header.horizontalAdvance(captioned.caption));
        if (s.h > 1) {
            EXPECT_GE(data->column(1).width, std::lround(caption * s.h) - 1);
        }
        EXPECT_EQ(data->view()->verticalHeader()->defaultSectionSize(), std::lround(20 * s.v));
        grid::GridColumn later = wide;
        later.name = later.fieldName = QStringLiteral("Later");
        EXPECT_EQ(data->column(data->addColumn(later)).width, 200);
    }
}

// A grid that shares its spare width: its columns grow as the text does (the smaller ratio),
// a column built after the scaling takes the same ratio through scaledWidth, and the header
// spreads the visible columns across the grid beside its scroll bar, again when the grid is
// resized. An entry column and a hidden one take no share; the columns' own widths stay, so a
// layout saved holds the design widths.
TEST(ScaleFormToScreen, ASharingGridSpreadsItsColumnsAcrossItsWidth) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("grid.lay"));
    frmScaleProbe form;
    auto* data = new grid::DataGrid(&form);
    data->setSpareWidthShared(true);
    data->setGeometry(0, 100, 1200, 150);
    data->table().addField(QStringLiteral("Qty"), grid::FieldKind::Text, 10);
    grid::GridColumn qty;
    qty.name = qty.fieldName = qty.caption = QStringLiteral("Qty");
    qty.width = 100;
    data->addColumn(qty);
    forms::SetScreenSizeOverride(QSize(1920, 1080));
    forms::ScaleFormToScreen(form);
    forms::SetScreenSizeOverride(std::nullopt);
    const double text = 1080.0 / 786.0;
    EXPECT_EQ(data->column(0).width, std::lround(100 * text));
    EXPECT_EQ(data->scaledWidth(50), std::lround(50 * text));
    grid::GridColumn price = qty;
    price.name = price.fieldName = price.caption = QStringLiteral("Px");
    price.width = data->scaledWidth(50);
    data->addColumn(price);
    grid::GridColumn entry = price;
    entry.name = entry.fieldName = entry.caption = QStringLiteral("E");
    entry.width = 30;
    entry.keepsWidth = true;
    data->addColumn(entry);
    grid::GridColumn hidden = price;
    hidden.name = hidden.fieldName = hidden.caption = QStringLiteral("H");
    hidden.visible = false;
    data->addColumn(hidden);
    const QHeaderView* header = data->view()->horizontalHeader();
    form.show();
    const auto spread = [&] {
        QCoreApplication::processEvents();
        const QTableView* view = data->view();
        const int room = view->width() - 2 * view->frameWidth() -
                         view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), room);
        EXPECT_EQ(header->sectionSize(2), 30);
        // Shared by the columns' own widths.
        EXPECT_NEAR(static_cast<double>(header->sectionSize(0)) / header->sectionSize(1),
                    static_cast<double>(data->column(0).width) / data->column(1).width, 0.02);
    };
    spread();
    data->resize(900, 150);
    spread();
    EXPECT_EQ(data->column(0).width, std::lround(100 * text));
    ASSERT_TRUE(data->saveLayout(path));
    ASSERT_EQ(data->loadLayout(path), grid::LayoutResult::Loaded);
    EXPECT_EQ(data->column(0).width, std::lround(100 * text));
    spread();
}

// A sharing grid's plain text columns are as wide as their caption and their widest value
// once they hold values, however wide their own width: a short symbol takes little room, a
// long contract name shows whole; numbers keep their own width, a width the user dragged
// stays, and an emptied table gives the own width back.
TEST(ScaleFormToScreen, ASharingGridSizesItsTextColumnsByTheirValues) {
    frmScaleProbe form;
    auto* data = new grid::DataGrid(&form);
    data->setSpareWidthShared(true);
    // Narrower than the columns' own widths: no spare to share.
    data->setGeometry(0, 100, 100, 150);
    grid::MemTable& t = data->table();
    t.addField(QStringLiteral("Symbol"), grid::FieldKind::Text, 50);
    t.addField(QStringLiteral("Qty"), grid::FieldKind::Int32);
    grid::GridColumn symbol;
    symbol.name = symbol.fieldName = symbol.caption = QStringLiteral("Symbol");
    symbol.width = 300;
    data->addColumn(symbol);
    grid::GridColumn qty = symbol;
    qty.name = qty.fieldName = qty.caption = QStringLiteral("Qty");
    qty.width = 60;
    data->addColumn(qty);
    t.open();
    form.show();
    const QHeaderView* header = data->view()->horizontalHeader();
    const auto add = [&](const QString& text) {
        t.append();
        t.setFieldByName(QStringLiteral("Symbol"), text);
        t.setFieldByName(QStringLiteral("Qty"), 5);
        t.post();
        QCoreApplication::processEvents();
    };
    const QFontMetrics metrics(data->view()->font());
    EXPECT_EQ(header->sectionSize(0), 300);
    add(QStringLiteral("ABC"));
    const int caption = header->sectionSize(0);
    EXPECT_LT(caption, 100);
    EXPECT_GE(caption, metrics.horizontalAdvance(QStringLiteral("Symbol")));
    EXPECT_EQ(header->sectionSize(1), 60);
    const QString contract = QStringLiteral("FUTSTK-BRIHEXDEL-28Jan2027-XX");
    add(contract);
    EXPECT_GE(header->sectionSize(0), metrics.horizontalAdvance(contract) + 6);
    EXPECT_LT(header->sectionSize(0), 300);
    // A shorter row later takes nothing back.
    const int widest = header->sectionSize(0);
    add(QStringLiteral("AB"));
    EXPECT_EQ(header->sectionSize(0), widest);
    // Emptied, the column has its own width again.
    t.close();
    t.open();
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), 300);
    // Dragged by the user, it keeps the width.
    add(QStringLiteral("ABC"));
    data->view()->horizontalHeader()->resizeSection(0, 250);
    add(contract);
    EXPECT_EQ(header->sectionSize(0), 250);
    EXPECT_TRUE(data->column(0).sizedByUser);
}

// A layout saved on a scaled window holds the design widths: loaded on another screen's window
// it shows that screen's widths, and saved and loaded again it does not grow.
TEST(ScaleFormToScreen, DataGridLayoutsKeepTheDesignWidths) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("grid.lay"));
    const auto scaledGrid = [](frmScaleProbe& form, QSize screen) {
        auto* data = new grid::DataGrid(&form);
        data->table().addField(QStringLiteral("Qty"), grid::FieldKind::Text, 10);
        grid::GridColumn qty;
        qty.name = qty.fieldName = qty.caption = QStringLiteral("Qty");
        qty.width = 200;
        data->addColumn(qty);
        forms::SetScreenSizeOverride(screen);
        forms::ScaleFormToScreen(form);
        forms::SetScreenSizeOverride(std::nullopt);
        return data;
    };
    frmScaleProbe wide;
    grid::DataGrid* saved = scaledGrid(wide, QSize(1920, 1080));
    ASSERT_EQ(saved->column(0).width, 375);
    ASSERT_TRUE(saved->saveLayout(path));
    frmScaleProbe narrow;
    grid::DataGrid* loaded = scaledGrid(narrow, QSize(800, 600));
    ASSERT_EQ(loaded->loadLayout(path), grid::LayoutResult::Loaded);
    EXPECT_EQ(loaded->column(0).width, std::lround(200 * 0.78125));
    ASSERT_TRUE(saved->saveLayout(path));
    ASSERT_EQ(saved->loadLayout(path), grid::LayoutResult::Loaded);
    EXPECT_EQ(saved->column(0).width, 375);
}

// A window laid out by layouts: its gaps follow the ratios, across and down, each once, a nested
// row that took its parent's spacing included; a control's own layout is left alone.
TEST(ScaleLayoutGaps, MarginsAndSpacingsFollowTheRatiosOnce) {
    frmScaleProbe form;
    auto* column = new QVBoxLayout(&form);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    auto* panel = new QGroupBox(&form);
    auto* cells = new QGridLayout(panel);
    cells->setHorizontalSpacing(8);
    cells->setVerticalSpacing(4);
    column->addWidget(panel);
    grid::DataGrid control(&form);
    QLayout* inner = control.layout();
    const int innerSpacing = inner != nullptr ? inner->spacing() : 0;
    forms::SetScreenSizeOverride(QSize(2048, 1179));  // 2 across, 1.5 down
    forms::ScaleFormToScreen(form);
    forms::ScaleLayoutGaps(form);
    EXPECT_EQ(column->contentsMargins(), QMargins(16, 9, 16, 9));
    EXPECT_EQ(column->spacing(), 15);
    EXPECT_EQ(row->spacing(), 20);
    EXPECT_EQ(cells->horizontalSpacing(), 16);
    EXPECT_EQ(cells->verticalSpacing(), 6);
    if (inner != nullptr) {
        EXPECT_EQ(inner->spacing(), innerSpacing);
    }
    // The design screen puts the ratios back to 1 for the tests after this one.
    forms::SetScreenSizeOverride(QSize(1024, 786));
    forms::ScaleFormToScreen(form);
    forms::SetScreenSizeOverride(std::nullopt);
}

// A dialog whose layout fixes its size takes its laid-out size times the ratios and keeps it
// fixed; on a screen too small for its text it is as large as the scaled layout needs.
TEST(ScaleLaidOutForm, AFixedLayoutTakesTheScaledSizeAndKeepsIt) {
    const auto dialog = [] {
        auto form = std::make_unique<forms::VbForm>(QStringLiteral("frmLaidOutProbe"));
        auto* rows = new QVBoxLayout(form.get());
        rows->setSizeConstraint(QLayout::SetFixedSize);
        auto* box = new QComboBox(form.get());
        box->setMinimumWidth(200);
        rows->addWidget(box);
        rows->addWidget(new QLabel(QStringLiteral("A caption of some length"), form.get()));
        rows->addWidget(new QPushButton(QStringLiteral("OK"), form.get()));
        return form;
    };
    const auto design = dialog();
    design->layout()->activate();
    const QSize laidOut = design->size();
    {
        const auto form = dialog();
        forms::SetScreenSizeOverride(QSize(2048, 1179));  // 2 across, 1.5 down
        forms::ScaleLaidOutForm(*form);
        EXPECT_NEAR(form->width(), laidOut.width() * 2, 2);
        EXPECT_NEAR(form->height(), laidOut.height() * 1.5, 2);
        EXPECT_EQ(form->minimumSize(), form->maximumSize());
    }
    {
        const auto form = dialog();
        forms::SetScreenSizeOverride(QSize(256, 197));
        forms::ScaleLaidOutForm(*form);
        form->layout()->activate();
        EXPECT_GE(form->width(), form->layout()->minimumSize().width());
        EXPECT_GE(form->height(), form->layout()->minimumSize().height());
        // A captioned button narrows below the style's least width, never below its caption.
        const auto* ok = form->findChild<QPushButton*>();
        EXPECT_LT(ok->minimumWidth(), ok->sizeHint().width());
        EXPECT_GT(ok->minimumWidth(), ok->fontMetrics().horizontalAdvance(ok->text()));
    }
    forms::SetScreenSizeOverride(QSize(1024, 786));
    const auto reset = dialog();
    forms::ScaleFormToScreen(*reset);
    forms::SetScreenSizeOverride(std::nullopt);
}

}  // namespace
