#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "core/forms/FormRegistry.h"
#include "core/forms/WindowTools.h"
#include "testsupport/PdfText.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/print/GridReport.h"
#include "widgets/print/PrintPreview.h"
#include "widgets/print/ReportArea.h"

namespace {

void MakeGrid(grid::DataGrid& g, int rows) {
    auto& t = g.table();
    t.addField("Symbol", grid::FieldKind::Text, 10);
    t.addField("Qty", grid::FieldKind::Int32);
    for (const char* f : {"Symbol", "Qty"}) {
        grid::GridColumn c;
        c.name = c.caption = c.fieldName = QString::fromLatin1(f);
        g.addColumn(c);
    }
    for (int i = 0; i < rows; ++i) {
        t.append();
        t.setFieldByName("Symbol", QStringLiteral("SYM%1").arg(i));
        t.setFieldByName("Qty", i);
        t.post();
    }
}

// The handler of the order book: the title, two header lines and the page numbers.
void BookAreas(print::ReportArea& area, int kind) {
    area.setFirstSetting(9);
    area.setSecondSetting(2);
    const int width = area.orientationCode() == 1 ? 765 : 1000;
    if (kind == print::kReportTitle) {
        area.drawText(0, 0, width, 50, QStringLiteral("ORDER BOOK"), 1);
        area.closeArea();
    } else if (kind == print::kPageHeader) {
        area.drawText(0, 0, width, 50, QStringLiteral("Trader ID :DEALER1"), 0);
        area.drawText(0, 0, width, 50, QStringLiteral("Date and Time : 05/04/2009 09:07:03"), 0);
        area.DrawPageNumbers(2);
    }
}

TEST(GridReport, ThePdfCarriesTitleHeaderLinesPageNumbersAndRows) {
    QTemporaryDir dir;
    grid::DataGrid g;
    MakeGrid(g, 120);
    g.setColumnVisible(1, true);
    g.events.OnCreateReportArea = BookAreas;
    const print::GridReport report(g);
    const QString file = dir.filePath("book.pdf");
    ASSERT_TRUE(report.renderPdf(file));
    const QStringList texts = uitest::PdfTexts(file);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.count("ORDER BOOK"), 1);  // the report title: first page only
    const int pages = static_cast<int>(texts.count("Trader ID :DEALER1"));
    EXPECT_GE(pages, 2);
    EXPECT_EQ(texts.count("Date and Time : 05/04/2009 09:07:03"), pages);
    EXPECT_TRUE(texts.contains(QStringLiteral("Page 1 of %1").arg(pages)));
    EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_TRUE(texts.contains("Symbol"));
    EXPECT_TRUE(texts.contains("SYM0"));
    EXPECT_TRUE(texts.contains("SYM119"));
    EXPECT_LT(texts.indexOf("ORDER BOOK"), texts.indexOf("Trader ID :DEALER1"));
}

TEST(GridReport, HiddenColumnsAndFilteredRowsAreNotPrinted) {
    QTemporaryDir dir;
    grid::DataGrid g;
    MakeGrid(g, 5);
    g.setColumnVisible(1, false);
    g.addFilterCondition({0, grid::FilterOp::NotEqual, QStringLiteral("SYM2"), {}, false});
    g.setFilterActive(true);
    const QString file = dir.filePath("small.pdf");
    print::GridReport report(g);
    report.setOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(report.renderPdf(file));
    const QStringList texts = uitest::PdfTexts(file);
    EXPECT_TRUE(texts.contains("SYM1"));
    EXPECT_FALSE(texts.contains("SYM2"));
    EXPECT_FALSE(texts.contains("Qty"));
}

// A book wider than a portrait page turns the page and scales its text with its columns: no
// caption runs into the next, no value is cut.
TEST(GridReport, AWideBookPrintsLandscapeWithEveryCaptionAndValueWhole) {
    QTemporaryDir dir;
    grid::DataGrid g;
    auto& t = g.table();
    constexpr int kColumns = 14;
    for (int i = 0; i < kColumns; ++i) {
        const QString field = QStringLiteral("F%1").arg(i);
        t.addField(field.toLatin1().constData(), grid::FieldKind::Text, 20);
        grid::GridColumn c;
        c.name = c.fieldName = field;
        c.caption = QStringLiteral("Exchange %1").arg(i);
        c.width = 110;
        g.addColumn(c);
    }
    for (int r = 0; r < 3; ++r) {
        t.append();
        for (int i = 0; i < kColumns; ++i) {
            t.setFieldByName(QStringLiteral("F%1").arg(i).toLatin1().constData(),
                             QStringLiteral("BSE EQUITY"));
        }
        t.post();
    }
    const print::GridReport wide(g);
    QPdfWriter writer(dir.filePath("wide.pdf"));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_GT(wide.render(writer), 0);
    EXPECT_EQ(writer.pageLayout().orientation(), QPageLayout::Landscape);
    const QStringList texts = uitest::PdfTexts(dir.filePath("wide.pdf"));
    EXPECT_EQ(texts.count("BSE EQUITY"), 3 * kColumns) << texts.join('|').toStdString();
    for (int i = 0; i < kColumns; ++i) {
        EXPECT_TRUE(texts.contains(QStringLiteral("Exchange %1").arg(i))) << i;
    }
    // A narrow one stays portrait; a caller's choice stands.
    grid::DataGrid narrow;
    MakeGrid(narrow, 2);
    EXPECT_EQ(print::GridReport(narrow).orientationFor(writer.pageLayout()), QPageLayout::Portrait);
    print::GridReport chosen(g);
    chosen.setOrientation(QPageLayout::Portrait);
    EXPECT_EQ(chosen.orientationFor(writer.pageLayout()), QPageLayout::Portrait);
}

TEST(PrintPreview, OpensInTheMainWindowAndIsFoundAndClosedAsAGroup) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.show();
    forms::FormRegistry::SetMdiArea(area);
    grid::DataGrid g;
    MakeGrid(g, 3);
    print::PrintPreviewFrame* first = print::OpenGridPrintPreview(g);
    print::PrintPreviewFrame* second = print::OpenGridPrintPreview(g);
    EXPECT_EQ(print::OpenPreviews().size(), 2U);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(first->parentWidget()), nullptr);
    EXPECT_FALSE(first->parentWidget()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_NE(first->hWnd(), second->hWnd());
    EXPECT_EQ(forms::FindWindowLike(u"*", u"*PrintPreviewFrame").size(), 2U);
    print::CloseAllPreviews();
    EXPECT_TRUE(print::OpenPreviews().empty());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    forms::FormRegistry::SetMdiArea(nullptr);
}

}  // namespace
