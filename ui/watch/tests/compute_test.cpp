// Computed columns over a row's cells, the full recomputation, and the two sub-grids.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <map>

#include "core/err/HuntERR31.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/platform/registry.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchChartSeeds.h"
#include "watch/WatchColumns.h"
#include "watch/WatchCompute.h"
#include "watch/WatchServices.h"
#include "watch/WatchSubGrids.h"
#include "watch/frmComputation.h"
#include "widgets/grid/DataGrid.h"

namespace {

using controls::IQuoteGrid;

struct Row {
    std::map<QString, QString> cells;
    QString operator()(const char* column) const {
        const auto it = cells.find(QString::fromLatin1(column));
        return it == cells.end() ? QString() : it->second;
    }
};

TEST(ComputedColumns, FormulasOverTheRowsCells) {
    const Row row{{{"BuyPrice", "101.50"},
                   {"BuyQty", "200"},
                   {"LTP", "250.00"},
                   {"PCP", "0.50"},
                   {"High", "260"},
                   {"Low", "240"},
                   {"NetChange*", "-1.25"},
                   {"%Change", "2.5"},
                   {"LowOI", "7"},
                   {"OI", "1000"}}};
    struct Case {
        const char* formula;
        const char* text;  // empty: the cell fails
    };
    const Case cases[] = {
        {"Buy_Price*Buy_Quantity", "20300.00"},
        {"Sell_Price-Buy_Price", "-101.50"},  // an empty cell reads 0
        {"LTP*10%", "25.00"},
        {"%Change*2", "5.00"},  // the operand, not a percent sign
        {"High -Low ", "20.00"},
        {"High-Low", ""},  // no operand without its blank
        {"Max(Buy_Price,Sell_Price)", "101.50"},
        {"Min(Buy_Price,Sell_Price)", "0.00"},
        {"Avg(Buy_Price,Sell_Price)", "50.75"},
        {"Min(Buy_Price,Sell_Price)+Max(LTP,PCP)", ""},  // only the first call expands
        {"Avg(Min(Buy_Price,Sell_Price),LTP)", "125.00"},
        {"Max(LTP*2,PCP)", ""},  // an argument that is not one number
        {"LTP/Volume", "0.00"},  // a division by an empty cell
        {"LTP/PCP", "500.00"},
        {"LTP/(High -Low )", "12.50"},
        {"LTP/(High -High )", ""},  // a division by an expression equal to zero
        {"Net_Change^2", "1.56"},   // the operand is parenthesised
        {"LTP-Net_Change", "251.25"},
        {"2^1100", ""},  // overflow
        {"", ""},
        {"CreateObject(\"WScript.Shell\")", ""},
        {"LTP;Buy_Price", ""},
        {"LTP+LTP*(LTP-PCP)", "62625.00"},  // every place of a name
        {"LowOI +OI +OI ", "2007.00"},      // the longer name is put in first
        {"LowOI +OI +OI", ""},              // "OI" is an operand only with its blank
        {"Open", "0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(watch::EvaluateFormula(c.formula, row).text, c.text) << c.formula;
    }
    EXPECT_EQ(watch::EvaluateFormula("LTP/(High -High )", row).error,
              widgets::ExpressionEvaluator::DivisionByZero);
    EXPECT_EQ(watch::EvaluateFormula("2^1100", row).error, widgets::ExpressionEvaluator::Overflow);
    // A cell that is not a number fails the formulas that read it only.
    const Row market{{{"BuyPrice", "MKT"}, {"LTP", "10"}}};
    EXPECT_EQ(watch::EvaluateFormula("Buy_Price+1", market).text, "");
    EXPECT_TRUE(watch::EvaluateFormula("Buy_Price+1", market).cellFault);
    EXPECT_EQ(watch::EvaluateFormula("LTP+1", market).text, "11.00");
}

// A result shows as QString::number shows it rounded to hundredths: at the halves, for
// negatives that round to nothing, around whole numbers and for amounts too large for the
// integer text.
TEST(ComputedColumns, ResultsShowRoundedToHundredths) {
    QStringList values = {"0",
                          "0.004",
                          "0.005",
                          "0.015",
                          "1.005",
                          "2.675",
                          "-0.004",
                          "-0.005",
                          "-1.995",
                          "99.995",
                          "123456789.125",
                          "9999999999999.99",
                          "10000000000000",
                          "12345678901234",
                          "123456789012345",
                          "100000000000000000000",
                          "0.0000001",
                          "-250.10"};
    for (double v = 0.001; v < 1e14; v = v * 3.7 + 0.013) {
        values << QString::number(v, 'g', 17) << QString::number(-v, 'g', 17);
    }
    for (const QString& value : values) {
        const Row row{{{"LTP", value}}};
        const double v = value.toDouble();
        double rounded = std::round(v * 100) / 100;
        rounded = rounded == 0 ? 0 : rounded;
        EXPECT_EQ(watch::EvaluateFormula("LTP*1", row).text, QString::number(rounded, 'f', 2))
            << value.toStdString();
    }
}

TEST(ComputedColumns, CompiledFormulasAgreeWithTheTextRoad) {
    // Cell texts where the text rules differ: an empty cell, the zero forms the division rule
    // turns into a product ("+0" is not one), signs, a huge value, and texts that are no number.
    const char* texts[] = {"",   "0",  "-0", "0.00", "+0",  "-1.25", "250",  "3",
                           ".5", "5.", "+3", "-8",   "1e5", "MKT",   "1.2.3"};
    const QString huge = QStringLiteral("1") + QString(300, QLatin1Char('0'));
    std::vector<Row> rows;
    const size_t n = std::size(texts);
    for (size_t k = 0; k < n + 2; ++k) {
        Row row;
        size_t i = 0;
        for (const watch::Operand& o : watch::Operands()) {
            // Every row but the last two fills each column with another text.
            row.cells[QString::fromLatin1(o.column)] =
                k < n    ? QString::fromLatin1(texts[(k + i * 7) % n])
                : k == n ? huge
                         : QString::fromLatin1(i % 2 ? "0" : "2");
            ++i;
        }
        rows.push_back(row);
    }
    struct Case {
        const char* formula;
        bool compiled;
    };
    const Case cases[] = {
        {"Buy_Price*Buy_Quantity", true},
        {"Sell_Price-Buy_Price+LTP", true},
        {"LTP*Volume", true},
        {"LTP/Volume", true},
        {"LTP/ Volume", true},
        {"LTP/(Volume)", true},  // a parenthesis of its own: no product
        {"LTP/-Volume", true},
        {"LTP/Volume^2", true},
        {"LTP/Volume/PCP", true},
        {"LTP/0", true},
        {"LTP/(0)", true},
        {"LTP/( -0.0 )", true},
        {"LTP/-0", true},
        {"LTP/(0+0)", true},
        {"LTP/0Volume", false},
        {"LTP/(0Volume)", false},
        {"LTP*10%", true},
        {"%Change/PCP%", true},
        {"LTP%0", true},
        {"Net_Change^2", true},
        {"2^-LTP", true},
        {"-LTP^2", true},
        {"LTP^0.5", true},  // a negative base gives no number
        {"0^-LTP", true},
        {"LTP^LTP^LTP", true},
        {"LTP/(High -Low )", true},
        {"LowOI +OI +OI ", true},
        {"((((LTP))))*-+-PCP", true},
        {"LTP*LTP*LTP*LTP*LTP*LTP*LTP*LTP", true},
        {"Traded_Value+Total_BuyQty-Total_SellQty*WAP/Close", true},
        {"2^1100", true},
        {"1.5.2+LTP", false},
        {"LTP+", false},
        {"LTP)(", false},
        {"High-Low", false},
        {"LowOI +OI +OI", false},
        {"Max(Buy_Price,Sell_Price)", true},
        {"Max(Buy_Price,Sell_Price)+LTP*10%", true},
        {"Min( Buy_Price , Sell_Price ,LTP)^2", true},
        {"Max(LTP)-Min(PCP)", false},
        {"LTP/(Min(Buy_Price,Sell_Price))", true},
        {"LTP/Min(Buy_Price,Sell_Price)", false},
        {"Max(LTP*2,PCP)", false},
        {"Max((LTP),PCP)", false},
        {"Mix(LTP,PCP)", false},
        {"Max(LTP,PCP", false},
        {"Max()", false},
        {"LTP,PCP", false},
        {"LTP/Avg(Buy_Price,Sell_Price)", false},
        {"Max(LTP,PCP)+Max(LTP,PCP)", false},
        {"LTP;Buy_Price", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const QString formula = QString::fromLatin1(c.formula);
        EXPECT_EQ(watch::FormulaCompiles(formula), c.compiled) << c.formula;
        for (size_t r = 0; r < rows.size(); ++r) {
            const watch::Evaluation a = watch::EvaluateFormula(formula, rows[r]);
            const watch::Evaluation b = watch::EvaluateFormulaText(formula, rows[r]);
            const auto where = [&] { return std::string(c.formula) + " row " + std::to_string(r); };
            EXPECT_EQ(a.text, b.text) << where();
            EXPECT_EQ(a.error, b.error) << where();
            EXPECT_EQ(a.failure, b.failure) << where();
            EXPECT_EQ(a.cellFault, b.cellFault) << where();
        }
    }
    // A nesting near the evaluator's limit keeps the text road.
    const QString deep = QString(195, QLatin1Char('(')) + "LTP" + QString(195, QLatin1Char(')'));
    EXPECT_FALSE(watch::FormulaCompiles(deep));
    EXPECT_EQ(watch::EvaluateFormula(deep, rows.back()).text, "2.00");
}

TEST(ComputedColumns, StatisticsKeepArgumentTextsAndRefuseExpressions) {
    watch::Statistics s;
    ASSERT_TRUE(watch::SortArray({"(3)", " 1 ", "(2)"}, s));
    EXPECT_EQ(s.min, " 1 ");
    EXPECT_EQ(s.max, "(3)");
    EXPECT_DOUBLE_EQ(s.avg, 2);
    EXPECT_FALSE(watch::SortArray({"(1)", "(2)*3"}, s));
    EXPECT_FALSE(watch::SortArray({}, s));
}

struct GridHost {
    QWidget host;
    IQuoteGrid* grid = watch::CreateQuoteGrid(&host);
    GridHost() {
        watch::DefineColumnSet(*grid, 1);
        for (const auto& [key, buy, qty] :
             {std::tuple{"1-22", "101.50", "200"}, std::tuple{"1-23", "10", "MKT"}}) {
            grid->Append();
            grid->FieldVByName("UniqueSymbol", key);
            grid->FieldVByName("BuyPrice", buy);
            grid->FieldVByName("BuyQty", qty);
            grid->Post();
        }
    }
    QString cell(const char* key, const char* column) {
        EXPECT_TRUE(grid->Locate(key));
        return grid->IndexByValue(grid->GetLocateRow(), column);
    }
};

TEST(ComputedColumns, FullRecomputationFillsEveryRowAndAFailureSticksUntilCleared) {
    uitest::ScriptedPrompt prompt;
    GridHost h;
    h.grid->SetComputeColumn("AddComputeColumn1", "Buy_Price*Buy_Quantity");
    watch::ComputeFailed() = false;
    EXPECT_TRUE(watch::Computation(*h.grid, "AddComputeColumn1"));
    EXPECT_EQ(h.cell("1-22", "AddComputeColumn1"), "20300.00");
    EXPECT_EQ(h.cell("1-23", "AddComputeColumn1"), "");  // its quantity is no number
    EXPECT_TRUE(prompt.messageTexts().isEmpty());

    h.grid->SetComputeColumn("AddComputeColumn2", "Buy_Price/(Buy_Price-Buy_Price)");
    EXPECT_FALSE(watch::Computation(*h.grid, "AddComputeColumn2"));
    EXPECT_TRUE(watch::ComputeFailed());
    EXPECT_EQ(prompt.messageTexts(), QStringList({"Can't Divide by Zero"}));
    EXPECT_EQ(prompt.calls().back().title, "Invalid Expression");
    // While it is set every pass repeats the message only.
    EXPECT_FALSE(watch::Computation(*h.grid, "AddComputeColumn1"));
    EXPECT_EQ(prompt.messageTexts().size(), 2);
    watch::ComputeFailed() = false;
    EXPECT_TRUE(watch::Computation(*h.grid, "AddComputeColumn1"));
}

TEST(ComputedColumns, AFailingCellIsEmptyAndReportedOnce) {
    GridHost h;
    h.grid->SetComputeColumn("AddComputeColumn3", "Buy_Price;CreateObject(\"x\")");
    ASSERT_TRUE(h.grid->Locate("1-22"));
    const auto reports = [] { return err::ReportText().count("frmmw.Computeformula"); };
    // Only the latest report is kept, and an earlier test's may be this same one: start from
    // another.
    err::CurrentError() = {};
    err::CurrentError().number = 5;
    err::ErrorIn("ComputedColumns.Start");
    const auto before = reports();
    EXPECT_EQ(watch::ComputeFormula(*h.grid, h.grid->GetLocateRow(), "AddComputeColumn3"), "");
    const auto after = reports();
    EXPECT_GT(after, before);
    EXPECT_EQ(err::PreservedError().number, 13);
    // No formula: an empty cell and no report.
    EXPECT_EQ(watch::ComputeFormula(*h.grid, h.grid->GetLocateRow(), "AddComputeColumn1"), "");
    EXPECT_EQ(reports(), after);
}

TEST(SubGrids, FieldValueRowsFollowTheSelectedRow) {
    GridHost h;
    QWidget host;
    IQuoteGrid* fields = watch::CreateQuoteGrid(&host);
    watch::DefineFieldGrid(*fields);
    const QStringList names = {"Symbol", "BuyPrice", "NoSuchField"};
    watch::FillSubGridFieldNames(*fields, names);
    watch::FillSubGridFieldNames(*fields, names);  // added once
    EXPECT_EQ(fields->RowCount(), 4);
    ASSERT_TRUE(h.grid->Locate("1-22"));
    h.grid->SetRow(h.grid->GetLocateRow());
    watch::FillUpSubGrid(*fields, *h.grid, names);
    ASSERT_TRUE(fields->Locate("BuyPrice"));
    EXPECT_EQ(fields->IndexByValue(fields->GetLocateRow(), "Field Value"), "101.50");
    ASSERT_TRUE(fields->Locate("NoSuchField"));
    EXPECT_EQ(fields->IndexByValue(fields->GetLocateRow(), "Field Value"), "");
}

TEST(SubGrids, QuickDepthLevelsAndCumulativeQuantities) {
    grid::DataGrid depth;
    watch::DefineQuickDepth(depth);
    ASSERT_EQ(depth.table().recordCount(), 5);
    const auto cell = [&](int row, const char* f) {
        return depth.table().value(row, depth.table().fieldIndex(f)).toString();
    };
    watch::FillQuickDepth(depth, "ACC", "ACC", "101.5|0|101.3|0|0|200|0|100|50|0|",
                          "101.6|101.7|0|0|0|10|20|30|0|0|");
    EXPECT_EQ(cell(0, "BuyPrice"), "101.50");
    EXPECT_EQ(cell(1, "BuyPrice"), " ");  // price 0
    EXPECT_EQ(cell(3, "BuyQty"), "50");   // a quantity without a price
    EXPECT_EQ(cell(0, "BuyCumQty"), "200");
    EXPECT_EQ(cell(1, "BuyCumQty"), "200");  // a blank level counts 0
    EXPECT_EQ(cell(2, "BuyCumQty"), "300");
    EXPECT_EQ(cell(2, "SellCumQty"), "60");
    const watch::DepthLevel l = watch::LevelOf(depth, 2);
    EXPECT_DOUBLE_EQ(l.buyPrice, 101.3);
    EXPECT_DOUBLE_EQ(l.buyCumQty, 300);
    // No symbol: blank levels, the cumulative quantities kept.
    watch::FillQuickDepth(depth, "", "", "", "");
    EXPECT_EQ(cell(0, "BuyPrice"), " ");
    EXPECT_EQ(cell(2, "BuyCumQty"), "300");
    EXPECT_EQ(depth.table().recordCount(), 5);
    // Currency prices, a future's and a spread's, keep their market's four decimals.
    watch::FillQuickDepth(depth, "USDINR-27Jan2027-XX-FUTCUR", "FUTCUR-USDINR-27Jan2027-XX",
                          "83.2750|0|0|0|0|10|0|0|0|0|", "83.28|0|0|0|0|10|0|0|0|0|");
    EXPECT_EQ(cell(0, "BuyPrice"), "83.2750");
    EXPECT_EQ(cell(0, "SellPrice"), "83.2800");
    watch::FillQuickDepth(depth, "USDINR-27Jan2027-24Feb2027-SPD-FUTCUR",
                          "FUTCUR-USDINR-27Jan2027-24Feb2027-SPD", "0.2575|0|0|0|0|10|0|0|0|0|",
                          "0.2625|0|0|0|0|10|0|0|0|0|");
    EXPECT_EQ(cell(0, "BuyPrice"), "0.2575");
    EXPECT_EQ(cell(0, "SellPrice"), "0.2625");
}

}  // namespace

// ---- the formula editor

TEST(FormulaEditor, ChecksAndMessagesOfCompute) {
    const std::pair<const char*, const char*> cases[] = {
        {"LTP", "Expression Invalid"},  // no separator
        {"LTP+0", "Expression Invalid"},
        {"2+3", "Expression Invalid"},  // no column
        {"LTP/2", ""},
        {"Open+LTP^2", "Expression Invalid"},
        {"Open+2^LTP", ""},
        {"Min(LTP,Open)", ""},
        {"Min(LTP)", "Expression Invalid"},
        {"Min(LTP,Open)+Max(LTP)", "MAX Function Expression Invalid"},
        {"Min(LTP,)", "MIN Function Expression Invalid"},
        {"High +1", ""},
        {"High+1", "Expression Invalid"},
        {"LTP+10%", ""},
        {"%Change*2", ""},
        {"LTP+", "Expression Incomplete"},
        {"", "Expression Incomplete"},
    };
    for (const auto& [formula, message] : cases) {
        QString f = QString::fromLatin1(formula);
        EXPECT_EQ(frmComputation::CheckFormula(f), message) << formula;
    }
    EXPECT_FALSE(frmComputation::ValidateFunctions("Min(LTP,)", "Min"));
    EXPECT_TRUE(frmComputation::ValidateFunctions("LTP+1", "Avg"));
    EXPECT_FALSE(frmComputation::ValidateFunctions("Avg)LTP(", "avg"));
    EXPECT_TRUE(frmComputation::discardColumn("High"));
    EXPECT_FALSE(frmComputation::discardColumn("High "));
}

TEST(FormulaEditor, InsertionRule) {
    using I = frmComputation::Insertion;
    const auto same = [](const I& a, const I& b) {
        return a.text == b.text && a.current == b.current && a.caret == b.caret;
    };
    // The first press leaves the current formula as the opener set it.
    EXPECT_TRUE(same(frmComputation::Insert("", "OLD", 0, false, "LTP"), I{"LTP", "OLD", 3}));
    // The next copies the working formula into it; a caret at 0 appends.
    EXPECT_TRUE(same(frmComputation::Insert("LTP", "OLD", 0, false, "+"), I{"LTP+", "LTP+", 4}));
    EXPECT_TRUE(
        same(frmComputation::Insert("LTPLTQ", "", 3, false, "+"), I{"LTP+LTQ", "LTP+LTQ", 7}));
    // After a click into the text the token goes to the caret and the caret stays.
    EXPECT_TRUE(
        same(frmComputation::Insert("LTPLTQ", "", 3, true, "*"), I{"LTP*LTQ", "LTP*LTQ", -1}));
}

// ---- chart seeds

namespace {

void WriteChart(const QString& path, const QList<QByteArray>& rows, const QDateTime& changed,
                const QByteArray& tail = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (QByteArray r : rows) {
        r = r.leftJustified(69, ' ') + '\n';
        f.write(r);
    }
    f.write(tail);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
}

}  // namespace

TEST(ChartSeeds, NewestByTimeOfDayDataRowsOnlyAndNeverTheTarget) {
    QTemporaryDir dir;
    const QDate today = QDate::currentDate();
    WriteChart(dir.filePath("1.ABC.CSV"), {"2-ABC old", "HEADER", "2-ABC two"},
               QDateTime(today.addDays(-1), QTime(15, 30)), "2-short");
    WriteChart(dir.filePath("7.ABC.CSV"), {"2-ABC new"}, QDateTime(today, QTime(9, 0)));
    WriteChart(dir.filePath("9.ABC.CSV"), {"2-ABC self"}, QDateTime(today, QTime(23, 59)));
    const auto list = watch::charts::BuildChartList(dir.path());
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->size(), 3);
    QString failure;
    // The run's own file (9) is the newest but is no seed; yesterday 15:30 beats today 09:00.
    ASSERT_TRUE(watch::charts::Seed(dir.path(), *list, "ABC|../x|", false, 9, failure));
    QFile target(dir.filePath("9.ABC.CSV"));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    const QByteArray seeded = target.readAll();
    EXPECT_EQ(seeded.size(), 140);  // two data rows, written fresh; the short tail dropped
    EXPECT_TRUE(seeded.startsWith("2-ABC old"));
    EXPECT_FALSE(seeded.contains("HEADER"));
    // The instrument-search form leaves an existing target alone and wants "<key>.csv".
    WriteChart(dir.filePath("3.XYZ.CSV"), {"2-XYZ"}, QDateTime(today, QTime(10, 0)));
    const auto again = watch::charts::BuildChartList(dir.path());
    ASSERT_TRUE(watch::charts::Seed(dir.path(), *again, "XYZ", true, 9, failure));
    EXPECT_FALSE(QFile::exists(dir.filePath("9.XYZ.CSV")));
    EXPECT_FALSE(watch::charts::BuildChartList(dir.filePath("missing")).has_value());
    EXPECT_EQ(watch::charts::TargetName("1-22", 40000), "40000.1-22.CSV");  // unsigned
    EXPECT_EQ(watch::charts::SortTheArray({"b 10:00:00", "a 09:00:00", "c 10:00:00"}),
              QStringList({"a 09:00:00", "b 10:00:00", "c 10:00:00"}));
}

TEST(ChartSeeds, AMissingStatsFolderIsReportedOncePerRequest) {
    uitest::ScriptedPrompt prompt;
    QTemporaryDir dir;
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "File_Stats",
                                (dir.path() + "/missing/").toStdString());
    watch::charts::CreateGraph("1-22|1-23");
    ASSERT_EQ(prompt.messageTexts().size(), 1);
    EXPECT_TRUE(prompt.messageTexts()[0].startsWith("Create Graph"));
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "File_Stats",
                                (dir.path() + "/").toStdString());
    watch::charts::CreateGraph("1-22");
    EXPECT_EQ(prompt.messageTexts().size(), 1);
}
