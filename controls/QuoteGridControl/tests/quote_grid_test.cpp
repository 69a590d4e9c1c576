// The quote grid's members on the offscreen platform: columns and layout, the edit cycle with
// its text cleaning and change colours, reading, selection, keys and mouse, sorting, painting.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cell_text.h"
#include "core/vb/ErrorHook.h"
#include "pelk/platform/library.h"
#include "quote_grid_fixture.h"
#include "testsupport/ErrorOf.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/style/Colours.h"

namespace qgrid_testing {
namespace {

using qgrid::kNoColour;
using uitest::ErrorOf;

QStringList HeaderKeys(qgrid::StringGrid& g) {
    QStringList keys;
    for (int c = 0; c < g.ColCount(); ++c) {
        keys << g.Cell(c, 0);
    }
    return keys;
}

// ---- columns and layout

TEST_F(QuoteGridTest, NewControlShowsTheHeaderAndOneEmptyDataRow) {
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->ColCount(), 0);
    EXPECT_EQ(grid->GetLocateRow(), -1);
    EXPECT_EQ(grid->GetRowId(), -1);
    EXPECT_EQ(grid->GetFieldbyName("Symbol"), "");
    EXPECT_EQ(grid->IndexByValue(1, "Symbol"), " ");
    EXPECT_EQ(grid->Color(), 0u);
}

TEST_F(QuoteGridTest, FieldsWaitForInitialiseWhichLaysOutTheVisibleOnes) {
    grid->AddField("Sym", "Symbol", 90, 1, 0, false, true);
    grid->AddField("Hidden", " Key ", 50, 1, 0, true, false);
    grid->AddField("Price", "LTP", 70, 3, 2, false, true);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->grid().Cell(0, 0), "");
    EXPECT_EQ(grid->GetColHeader(1), "Key");
    EXPECT_EQ(grid->GetColHeader(3), "");
    EXPECT_EQ(ErrorOf([&] { grid->GetColHeader(-1); }), err::kSubscriptOutOfRange);

    grid->Initialise();
    qgrid::StringGrid& g = grid->grid();
    EXPECT_EQ(HeaderKeys(g), QStringList({"Symbol", "LTP"}));
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(g.ColWidth(0), 90);
    EXPECT_EQ(g.ColWidth(1), 70);

    // Names resolve as field names first, then as captions.
    EXPECT_EQ(grid->GetDisplayCaption("LTP"), "Price");
    EXPECT_EQ(grid->GetDisplayCaption("Price"), "Price");
    grid->SetDisplayCaption("Sym", "Scrip");
    EXPECT_EQ(grid->GetDisplayCaption("Symbol"), "Scrip");
    grid->SetComputeColumn("LTP", "LTP*2");
    EXPECT_EQ(grid->GetComputeColumn("Price"), "LTP*2");
    EXPECT_FALSE(grid->IsColumnVisible(" Key "));
    EXPECT_EQ(ErrorOf([&] { grid->IsColumnVisible("Nope"); }), err::kSubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { grid->SetDisplayCaption("Nope", "x"); }), err::kSubscriptOutOfRange);
}

TEST_F(QuoteGridTest, LayoutBeforeAnyFieldSaysNotIni) {
    uitest::ScriptedPrompt prompt;
    grid->Initialise();
    grid->HideColumn("Symbol");
    grid->ShowColumn("Symbol");
    EXPECT_EQ(prompt.messageTexts(), QStringList({"Not Ini", "Not Ini", "Not Ini"}));
    EXPECT_EQ(grid->grid().ColCount(), 5);
}

TEST_F(QuoteGridTest, AColumnShownAgainGoesToTheRightEndOnce) {
    DefineWatch();
    qgrid::StringGrid& g = grid->grid();
    grid->HideColumn("Symbol");
    EXPECT_EQ(HeaderKeys(g), QStringList({"D", "LTP", "BuyQty", "Rating"}));
    EXPECT_FALSE(grid->IsColumnVisible("Symbol"));
    grid->ShowColumn("Symbol");
    grid->ShowColumn("Symbol");
    EXPECT_EQ(HeaderKeys(g), QStringList({"D", "LTP", "BuyQty", "Rating", "Symbol"}));
    EXPECT_EQ(g.ColWidth(4), 90);
    grid->HideColumn("Nope");
    grid->ShowColumn("Nope");
    EXPECT_EQ(HeaderKeys(g).size(), 5);
    grid->ShowColumn("UniqueSymbol");
    EXPECT_EQ(HeaderKeys(g).last(), "UniqueSymbol");
}

TEST_F(QuoteGridTest, ADraggedColumnMovesWithItsCellsAndKeepsTheFixedColumn) {
    DefineWatch();
    AppendRecord({"ACCORD", "10", "1"});
    auto* view = static_cast<QTableView*>(keys());
    view->horizontalHeader()->moveSection(1, 3);  // Symbol behind BuyQty
    qgrid::StringGrid& g = grid->grid();
    EXPECT_EQ(HeaderKeys(g), QStringList({"D", "LTP", "BuyQty", "Symbol", "Rating"}));
    EXPECT_EQ(view->horizontalHeader()->visualIndex(3), 3);
    EXPECT_EQ(g.ColWidth(3), 90);
    EXPECT_EQ(grid->GetCellValue(centreOf(3, 1).x(), centreOf(3, 1).y()), "ACCORD");
}

TEST_F(QuoteGridTest, TheFixedColumnStaysWhenTheGridScrollsSideways) {
    DefineWatch();
    grid->resize(200, 200);
    QApplication::processEvents();
    int moves = 0;
    grid->events().OnTopLeftChanged = [&] { ++moves; };
    grid->put_LeftCol(3);
    EXPECT_EQ(grid->LeftCol(), 3);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(grid->grid().CellRect(0, 1).x(), 0);
    EXPECT_EQ(grid->grid().MouseCoord(centreOf(0, 1)), QPoint(0, 1));
    EXPECT_EQ(grid->grid().MouseCoord(centreOf(3, 1)), QPoint(3, 1));
    EXPECT_LT(centreOf(3, 1).x(), 100);
}

// ---- the edit cycle

TEST_F(QuoteGridTest, TheFirstRecordFillsTheEmptyRowAndLaterOnesGrowTheGrid) {
    DefineWatch();
    AppendRecord({"ACCORD", "10", "1"});
    EXPECT_EQ(grid->RowCount(), 2);
    AppendRecord({"INFOLEX", "20", "2"});
    EXPECT_EQ(grid->RowCount(), 3);
    grid->Post();  // nothing pending: no empty row appears
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->IndexByValue(2, "Symbol"), "INFOLEX");
    EXPECT_EQ(grid->IndexByValue(3, "Symbol"), " ");
}

TEST_F(QuoteGridTest, ValuesAreCutAtTheFirstUnprintableCharacterAndTrimmed) {
    DefineWatch();
    grid->Append();
    grid->FieldVByName("Symbol", "  ACCORD \tLTD");
    grid->FieldVByName("UniqueSymbol", QStringLiteral("NSE|ACCORD") + QChar(1) + "junk");
    grid->FieldVByName("Nope", "x");
    grid->Post();
    EXPECT_EQ(cell(1, "Symbol")->Text, "ACCORD");
    EXPECT_EQ(cell(1, "UniqueSymbol")->Text, "NSE|ACCORD");

    EXPECT_TRUE(grid->Locate("  NSE|ACCORD\r\nrest"));
    EXPECT_EQ(grid->GetLocateRow(), 1);
    EXPECT_FALSE(grid->Locate("NSE|XYZ"));
    EXPECT_EQ(grid->GetRowId(), 1);
    grid->Post();
    EXPECT_EQ(ErrorOf([&] { grid->FieldVByName("Symbol", "x"); }), err::kSubscriptOutOfRange);
}

// Record texts are cut at their first byte outside 32 to 126, wherever it falls in a long text.
TEST(QuoteGridTexts, Latin1TextsAreCutAtTheFirstUnprintableByte) {
    const std::string printable = "0123456789|ABCDEFGHIJ|KLMNOPQRST| ~";
    EXPECT_EQ(qgrid::FilterPrintable(QLatin1StringView(printable)).size(),
              static_cast<qsizetype>(printable.size()));
    EXPECT_TRUE(qgrid::FilterPrintable(QLatin1StringView()).isEmpty());
    for (const char bad : {'\0', '\t', '\x1f', '\x7f', '\x80', '\xa0', '\xff'}) {
        for (const size_t at : {0, 1, 7, 8, 9, 15, 16, 24, 33}) {
            std::string text = printable;
            text[at] = bad;
            EXPECT_EQ(qgrid::FilterPrintable(QLatin1StringView(text)).size(),
                      static_cast<qsizetype>(at))
                << static_cast<int>(static_cast<unsigned char>(bad)) << " at " << at;
        }
    }
}

// A cell's number reads as toDouble reads it, to the last bit, over prices of every length and
// the forms toDouble is left with; what is not digits and points reads as 0.
TEST(QuoteGridTexts, CellNumbersReadAsToDoubleReadsThem) {
    QStringList texts = {"0",
                         "00",
                         "0.0",
                         "0.05",
                         "007.50",
                         "1614.85",
                         "2450.5000",
                         "999999999999999",
                         "9999999999999999",
                         "123456789012.345",
                         "0.0000000000000000000001",
                         "0.00000000000000000000001",
                         "1.",
                         ".5",
                         " 12.25 ",
                         "12345678901234567890"};
    for (uint64_t ticks = 1; ticks < 400000000000ULL; ticks = ticks * 7 + 3) {
        for (int places = 0; places <= 4; ++places) {
            texts << QString::number(static_cast<double>(ticks) / 10000.0, 'f', places);
        }
    }
    for (const QString& text : texts) {
        bool ok = false;
        const double expected = text.trimmed().toDouble(&ok);
        ASSERT_TRUE(ok) << text.toStdString();
        const double read = qgrid::NumericValue(text);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
            << text.toStdString() << " " << read << " " << expected;
    }
    for (const char* text : {"", "  ", "-0.10", "1,000.00", "12a", "1e5"}) {
        EXPECT_EQ(qgrid::NumericValue(QString::fromLatin1(text)), 0) << text;
    }
    EXPECT_NE(ErrorOf([] { qgrid::NumericValue(QStringLiteral("1.2.3")); }), 0);
}

// A cell text drawn from its kept glyph run leaves the pixels drawText leaves on a painter
// clipped to the cell: in several fonts (an italic one whose glyphs lean past their advance), in
// a box it fits exactly, in boxes a pixel or half too small (clipped), with "&" and with a tab,
// in a cell with room around the box, one that is the box and one cut into it, drawn again from
// the run kept the first time.
TEST(QuoteGridTexts, KeptLayoutsDrawAsDrawTextDoes) {
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
    QFont italic(QStringLiteral("Liberation Serif"), 14);
    italic.setItalic(true);
    const QFont fonts[] = {QFont(QStringLiteral("Arial"), 8),
                           QFont(QStringLiteral("Arial"), 10, QFont::Bold),
                           QFont(QStringLiteral("Liberation Sans"), 12), italic};
    // The numbers are put together from their characters' glyphs where the font allows.
    const char* texts[] = {"2450.50",  "1,00,000.00", "-0.05",
                           "RELMONT",  "fjf",         "M&&M",
                           "A\tB",     " ",           "NIFTY 25JAN 21500 CE",
                           "12:59:59", "0",           "(1.5)",
                           "W|x_y~",   "98765.4321",  "-7,1.:",
                           "11111111", "-",           "2450.5 MKT",
                           ".0"};
    qgrid::CellTexts kept;
    for (const QFont& font : fonts) {
        for (const char* t : texts) {
            const QString text = QString::fromLatin1(t);
            const QSize fit = QFontMetrics(font).boundingRect(QRect(), kFlags, text).size();
            {
                // Measured off the kept layout as the font's metrics measure it.
                QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
                QPainter p(&image);
                p.setFont(font);
                const QSize metrics =
                    QFontMetrics(p.font()).boundingRect(QRect(), kFlags, text).size();
                const std::optional<QSize> measured = kept.measure(p, text);
                EXPECT_EQ(measured.value_or(metrics), metrics) << t;
                EXPECT_EQ(measured.has_value(), !text.contains('&') && !text.contains('\t')) << t;
            }
            for (const QSize box :
                 {QSize(200, 30), fit, fit - QSize(1, 0), fit - QSize(0, 1),
                  QSize(fit.width() / 2, fit.height()), QSize(fit.width(), fit.height() / 2)}) {
                const QRect rect(QPoint(4, 3), box);
                for (const QRect& cell : {rect.adjusted(-2, -2, 2, 2), rect,
                                          rect.adjusted(0, 0, -fit.width() / 3, -1)}) {
                    const auto paint = [&](bool viaKept) {
                        QImage image(220, 50, QImage::Format_ARGB32_Premultiplied);
                        image.fill(Qt::white);
                        QPainter p(&image);
                        p.setFont(font);
                        p.setPen(Qt::darkBlue);
                        if (viaKept) {
                            kept.draw(p, rect, text, cell);
                        } else {
                            p.setClipRect(cell);
                            p.drawText(rect, kFlags, text);
                        }
                        return image;
                    };
                    const QImage expected = paint(false);
                    EXPECT_EQ(paint(true), expected)
                        << t << " " << box.width() << "x" << box.height() << " in " << cell.width()
                        << "x" << cell.height();
                    EXPECT_EQ(paint(true), expected) << t << " again";
                }
            }
        }
    }
}

// The grid lines filled as rectangles leave the pixels of the one-pixel lines they stand for:
// on wide, narrow, one-pixel and empty cells, on a moved painter and a scaled one, in an opaque
// and a half-transparent colour (the corner both lines cross is blended twice either way).
TEST(QuoteGridTexts, GridLinesLeaveThePixelsOfTheirLines) {
    const QRect cells[] = {QRect(3, 2, 60, 17), QRect(0, 0, 1, 1), QRect(5, 5, 2, 30),
                           QRect(7, 1, 40, 0)};
    for (const QColor& colour : {QColor(128, 128, 128), QColor(0, 0, 255, 128)}) {
        for (const QRect& cell : cells) {
            for (const QTransform& move :
                 {QTransform(), QTransform::fromTranslate(4, 3), QTransform::fromScale(1.5, 2)}) {
                const auto paint = [&](bool filled) {
                    QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::white);
                    QPainter p(&image);
                    p.setTransform(move);
                    if (filled) {
                        qgrid::DrawGridLines(p, cell, colour);
                    } else {
                        const int right = cell.left() + cell.width();
                        const int bottom = cell.top() + cell.height();
                        p.setPen(QPen(colour, 1));
                        p.drawLine(right - 1, cell.top(), right - 1, bottom - 1);
                        p.drawLine(cell.left(), bottom - 1, right - 1, bottom - 1);
                    }
                    return image;
                };
                EXPECT_EQ(paint(true), paint(false))
                    << cell.width() << "x" << cell.height() << " alpha " << colour.alpha()
                    << " moved " << move.dx() << " scaled " << move.m11();
            }
        }
    }
}

// A partial repaint leaves in its region the pixels a full one leaves there, and nothing
// outside it: cells of several rows and columns (a region of many rectangles, one cell in two
// of them, one reaching past the last row), the selected row, coloured rises and falls, rating
// pictures, a hidden column, scrolled down.
TEST_F(QuoteGridTest, APartialRepaintPaintsItsCellsAsAFullOne) {
    DefineWatch();
    std::vector<std::string> symbols;
    for (int i = 0; i < 30; ++i) {
        symbols.push_back("SYM" + std::to_string(i));
    }
    for (size_t i = 0; i < symbols.size(); ++i) {
        const std::string ltp = std::to_string(100 + i) + ".25";
        AppendRecord({symbols[i].c_str(), ltp.c_str(), "10", i % 3 == 0 ? "UP" : "4"});
    }
    Update("SYM4", "LTP", "120.50");
    Update("SYM5", "LTP", "90");
    Update("SYM6", "BuyQty", "5");
    grid->SetRow(5);
    grid->grid().SetColWidth(4, -1);
    auto* view = static_cast<QTableView*>(keys());
    view->verticalScrollBar()->setValue(2);
    QApplication::processEvents();
    const auto cellRect = [&](int row, int col) {
        return view->visualRect(view->model()->index(row - 1, col));
    };
    QWidget* port = view->viewport();
    QRegion region;
    for (const auto& [row, col] :
         {std::pair{4, 1}, {5, 3}, {6, 3}, {6, 5}, {5, 5}, {7, 2}, {8, 0}}) {
        region += cellRect(row, col);
    }
    region += cellRect(4, 1).adjusted(20, 6, 40, 9);
    region += QRect(0, port->height() - 30, 300, 60);
    const auto render = [&](const QRegion& area) {
        QImage image(port->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        port->render(&image, area.boundingRect().topLeft(), area, QWidget::DrawWindowBackground);
        return image;
    };
    const QImage full = render(QRegion(port->rect()));
    const QImage part = render(region);
    int inside = 0;
    int wrong = 0;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            const bool in = region.contains(QPoint(x, y));
            inside += in ? 1 : 0;
            wrong +=
                part.pixel(x, y) != (in ? full.pixel(x, y) : QColor(Qt::magenta).rgb()) ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(wrong, 0);
}

// The views paint every pixel of their viewports themselves (nothing is filled under them
// first), with the pixels a viewport filled in the grid's colour beforehand shows: cells with
// and without a colour, the selected row, the fixed column, rating pictures, a hidden column
// and the empty space right of the last column and below the last row; whole and in part.
TEST_F(QuoteGridTest, TheViewsCoverTheirViewportsAsAFilledViewportShows) {
    DefineWatch();
    grid->put_Color(0x00405060);
    AppendRecord({"A", "10.25", "10", "UP"});
    AppendRecord({"B", "11", "", "4"});
    AppendRecord({"C", "9", "7", ""});
    Update("A", "LTP", "12");
    Update("C", "BuyQty", "3");
    grid->SetColumnBackColor("Symbol", 0x0000FF00);
    grid->SetColumnBackColor("LTP", 0);  // the grid's own colour
    grid->SetRow(2);
    grid->grid().SetColWidth(2, -1);
    QApplication::processEvents();
    auto* main = static_cast<QTableView*>(keys());
    std::vector<QWidget*> ports = {main->viewport()};
    for (QTableView* view : main->findChildren<QTableView*>()) {
        ports.push_back(view->viewport());
    }
    ASSERT_EQ(ports.size(), 2U);
    for (QWidget* port : ports) {
        for (const QRegion& region :
             {QRegion(port->rect()), QRegion(5, 5, 300, 30) + QRect(100, 40, 500, 200)}) {
            const auto render = [&](bool fillFirst) {
                port->setAttribute(Qt::WA_OpaquePaintEvent, !fillFirst);
                port->setAutoFillBackground(fillFirst);
                QImage image(port->size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::magenta);
                port->render(&image, region.boundingRect().topLeft(), region, {});
                port->setAttribute(Qt::WA_OpaquePaintEvent, true);
                port->setAutoFillBackground(false);
                return image;
            };
            const QImage filled = render(true);
            const QImage own = render(false);
            int wrong = 0;
            for (int y = 0; y < own.height(); ++y) {
                for (int x = 0; x < own.width(); ++x) {
                    wrong += own.pixel(x, y) != filled.pixel(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0) << port->parent()->metaObject()->className() << " "
                                << region.boundingRect().width();
        }
    }
}

TEST_F(QuoteGridTest, PostColoursARiseAndAFallUntilTheNextUpdateDecides) {
    DefineWatch();
    AppendRecord({"ACCORD", "100.50", "10"});
    const struct {
        const char* ltp;
        controls::OleColor back;
        controls::OleColor font;
    } steps[] = {
        {"101", kUpBack, kUpFont},    {"101", kNoColour, kNoColour},
        {"99", kDownBack, kDownFont}, {"-2.5", kNoColour, kNoColour},
        {"50", kUpBack, kUpFont},     {"1,200", kNoColour, kNoColour},
        {"", kNoColour, kNoColour},   {"0.5", kUpBack, kUpFont},
        {"0", kNoColour, kNoColour},
    };
    for (const auto& step : steps) {
        Update("ACCORD", "LTP", step.ltp);
        EXPECT_EQ(cell(1, "LTP")->Text, step.ltp);
        EXPECT_EQ(cell(1, "LTP")->CellColor, step.back) << step.ltp;
        EXPECT_EQ(cell(1, "LTP")->CellFontColor, step.font) << step.ltp;
    }
    // A column without trend colours: no colour, white text.
    EXPECT_EQ(cell(1, "Symbol")->CellColor, kNoColour);
    EXPECT_EQ(cell(1, "Symbol")->CellFontColor, 0xFFFFFFu);
    // Trend colours taken off between updates: the next rise is not coloured, given back they
    // colour the one after.
    grid->SetUPTrendColor("LTP", kNoColour, 0);
    grid->SetDownTrendColor("LTP", kNoColour, 0);
    Update("ACCORD", "LTP", "60");
    EXPECT_EQ(cell(1, "LTP")->CellColor, kNoColour);
    EXPECT_EQ(cell(1, "LTP")->CellFontColor, 0xFFFFFFu);
    grid->SetUPTrendColor("LTP", kUpBack, kUpFont);
    Update("ACCORD", "LTP", "70");
    EXPECT_EQ(cell(1, "LTP")->CellColor, kUpBack);
}

// An update decides the colours of the whole row, also of the cells it leaves alone: a rise
// shown in one column clears when the next update writes another; writing a cell's own text is
// no rise; a stored text that does not read, left alone, blocks nothing.
TEST_F(QuoteGridTest, AnUpdateDecidesTheColoursOfTheCellsItLeavesAlone) {
    DefineWatch();
    AppendRecord({"ACCORD", "100", "10"});
    AppendRecord({"INFOLEX", "1.2.3", "20"});
    grid->SetColumnBackColor("Symbol", 0x0000FF00);
    const struct {
        const char* symbol;
        const char* field;
        const char* value;
        int row;
        controls::OleColor ltp, qty;
    } steps[] = {
        {"ACCORD", "LTP", "101", 1, kUpBack, kNoColour},
        {"ACCORD", "BuyQty", "11", 1, kNoColour, kUpBack},
        {"ACCORD", "BuyQty", "11", 1, kNoColour, kNoColour},
        {"ACCORD", "BuyQty", "9", 1, kNoColour, kDownBack},
        {"INFOLEX", "BuyQty", "25", 2, kNoColour, kUpBack},
        {"INFOLEX", "LTP", "5", 2, kUpBack, kNoColour},
    };
    for (const auto& step : steps) {
        Update(step.symbol, step.field, step.value);
        EXPECT_EQ(cell(step.row, step.field)->Text, step.value);
        EXPECT_EQ(cell(step.row, "LTP")->CellColor, step.ltp) << step.field << step.value;
        EXPECT_EQ(cell(step.row, "BuyQty")->CellColor, step.qty) << step.field << step.value;
    }
    EXPECT_EQ(cell(1, "Symbol")->Text, "ACCORD");
    EXPECT_EQ(cell(2, "Symbol")->Text, "INFOLEX");
    EXPECT_EQ(cell(1, "LTP")->Text, "101");
}

// A row edited again after its record was posted (the watch's computed cells) leaves the
// colours that record gave the other cells, and decides those of the cells it writes.
TEST_F(QuoteGridTest, AWrittenCellsPostKeepsTheColoursOfTheCellsItLeavesAlone) {
    DefineWatch();
    AppendRecord({"ACCORD", "100", "10"});
    Update("ACCORD", "LTP", "101");
    ASSERT_EQ(cell(1, "LTP")->CellColor, kUpBack);
    ASSERT_TRUE(grid->Locate(QStringLiteral("NSE|ACCORD")));
    grid->FieldVByName("BuyQty", "12");
    grid->PostWrittenCells();
    EXPECT_EQ(cell(1, "LTP")->CellColor, kUpBack);
    EXPECT_EQ(cell(1, "BuyQty")->Text, "12");
    EXPECT_EQ(cell(1, "BuyQty")->CellColor, kUpBack);
    // The next record's own Post decides every cell again.
    Update("ACCORD", "Rating", "3");
    EXPECT_EQ(cell(1, "LTP")->CellColor, kNoColour);
    EXPECT_EQ(cell(1, "BuyQty")->CellColor, kNoColour);
}

TEST_F(QuoteGridTest, ATextThatSpellsNoNumberFailsItsPostWithoutBlockingLaterOnes) {
    DefineWatch();
    AppendRecord({"ACCORD", "1.2.3", "10"});  // appends do not convert
    AppendRecord({"INFOLEX", "50", "20"});

    Update("ACCORD", "LTP", "12");  // the stored text that does not read counts as 0
    EXPECT_EQ(cell(1, "LTP")->CellColor, kUpBack);

    ASSERT_TRUE(grid->Locate("NSE|INFOLEX"));
    grid->FieldVByName("LTP", "7.7.7");
    EXPECT_EQ(ErrorOf([&] { grid->Post(); }), err::kTypeMismatch);
    EXPECT_EQ(cell(2, "LTP")->Text, "50");

    // The next edit starts afresh: the failed copy of INFOLEX is not written over ACCORD.
    Update("ACCORD", "BuyQty", "11");
    EXPECT_EQ(cell(1, "Symbol")->Text, "ACCORD");
    EXPECT_EQ(cell(1, "BuyQty")->Text, "11");
    EXPECT_EQ(cell(2, "Symbol")->Text, "INFOLEX");
}

TEST_F(QuoteGridTest, LocateFollowsKeyChangesInsertsDeletesAndSorts) {
    DefineWatch();
    grid->SetFieldSortable("LTP");
    AppendRecord({"A", "30", "1"});
    AppendRecord({"B", "10", "1"});
    AppendRecord({"C", "20", "1"});

    Update("B", "UniqueSymbol", "NSE|BB");
    EXPECT_FALSE(grid->Locate("NSE|B"));
    EXPECT_TRUE(grid->Locate("NSE|BB"));
    EXPECT_EQ(grid->GetLocateRow(), 2);
    grid->Post();

    grid->SetRow(1);
    grid->Insert();
    grid->FieldVByName("Symbol", "Z");
    grid->FieldVByName("UniqueSymbol", "NSE|Z");
    grid->Post();
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->IndexByValue(1, "Symbol"), "Z");
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_TRUE(grid->Locate("NSE|A"));
    EXPECT_EQ(grid->GetLocateRow(), 2);

    grid->Delete();  // Z, the selected row
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_TRUE(grid->Locate("NSE|A"));
    EXPECT_EQ(grid->GetLocateRow(), 1);

    doubleClick(centreOf(2, 0));  // LTP ascending: B, C, A
    EXPECT_EQ(grid->IndexByValue(1, "Symbol"), "B");
    EXPECT_TRUE(grid->Locate("NSE|A"));
    EXPECT_EQ(grid->GetLocateRow(), 3);
}

// A host that keeps where its rows are: every commit of a row gives it a new stamp, a row
// carries its stamp when rows move, and EditRow edits a data row by its number.
TEST_F(QuoteGridTest, RowStampsChangeWithEveryPostAndMoveWithTheirRows) {
    DefineWatch();
    grid->SetFieldSortable("LTP");
    AppendRecord({"A", "30", "1"});
    AppendRecord({"B", "10", "1"});
    AppendRecord({"C", "20", "1"});
    const uint64_t a = grid->RowStamp(1), b = grid->RowStamp(2), c = grid->RowStamp(3);
    EXPECT_NE(a, 0u);
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_EQ(grid->RowStamp(0), 0u);
    EXPECT_EQ(grid->RowStamp(4), 0u);

    Update("A", "LTP", "31");
    const uint64_t a2 = grid->RowStamp(1);
    EXPECT_NE(a2, a);
    EXPECT_EQ(grid->RowStamp(2), b);
    // Posting the same texts again is still a commit of the row.
    Update("A", "LTP", "31");
    EXPECT_NE(grid->RowStamp(1), a2);
    const uint64_t a3 = grid->RowStamp(1);

    doubleClick(centreOf(2, 0));  // LTP ascending: B, C, A
    EXPECT_EQ(grid->RowStamp(1), b);
    EXPECT_EQ(grid->RowStamp(2), c);
    EXPECT_EQ(grid->RowStamp(3), a3);
    grid->SetRow(1);
    grid->Delete();  // B
    EXPECT_EQ(grid->RowStamp(1), c);
    EXPECT_EQ(grid->RowStamp(2), a3);

    EXPECT_FALSE(grid->EditRow(0));
    EXPECT_FALSE(grid->EditRow(3));
    ASSERT_TRUE(grid->EditRow(2));
    grid->FieldVByName("LTP", "32");
    grid->Post();
    EXPECT_EQ(grid->IndexByValue(2, "Symbol"), "A");
    EXPECT_EQ(grid->IndexByValue(2, "LTP"), "32");
    EXPECT_EQ(cell(2, "LTP")->CellColor, kUpBack);
}

TEST_F(QuoteGridTest, APrefetchHintAnywhereChangesNothing) {
    DefineWatch();
    AppendRecord({"A", "30", "1"});
    const uint64_t stamp = grid->RowStamp(1);
    const int32_t fields[] = {-1, 0, 1, 2, 9999};
    for (const int32_t row : {-1, 0, 1, 2, 1 << 30}) {
        grid->PrefetchCells(row, fields);
    }
    grid->PrefetchCells(1, {});
    EXPECT_EQ(grid->RowStamp(1), stamp);
    EXPECT_EQ(grid->IndexByValue(1, "LTP"), "30");
    EXPECT_EQ(grid->RowCount(), 2);
}

// A column that loses its trend colours while one of its cells shows them: the next update of
// another cell of the row clears them, as for any cell without trend colours.
TEST_F(QuoteGridTest, ACellOfAColumnThatLostItsTrendColoursIsClearedByTheNextUpdate) {
    DefineWatch();
    AppendRecord({"A", "30", "1"});
    Update("A", "BuyQty", "2");
    Update("A", "LTP", "31");
    ASSERT_EQ(cell(1, "LTP")->CellColor, kUpBack);
    grid->SetUPTrendColor("LTP", qgrid::kNoColour, 0);
    grid->SetDownTrendColor("LTP", qgrid::kNoColour, 0);
    Update("A", "BuyQty", "3");
    EXPECT_EQ(cell(1, "LTP")->CellColor, qgrid::kNoColour);
    EXPECT_EQ(cell(1, "LTP")->CellFontColor, 0xFFFFFFu);
    EXPECT_EQ(cell(1, "BuyQty")->CellColor, kUpBack);
}

// Rows that share a key: the first row holding it is found, and the next once it goes.
TEST_F(QuoteGridTest, LocateFindsTheFirstOfRowsSharingAKey) {
    DefineWatch();
    AppendRecord({"B", "10", "1"});
    AppendRecord({"A", "30", "1"});
    AppendRecord({"A", "20", "1"});
    AppendRecord({"A", "40", "1"});
    EXPECT_TRUE(grid->Locate("NSE|A"));
    EXPECT_EQ(grid->GetLocateRow(), 2);
    grid->SetRow(1);
    grid->Insert();
    grid->FieldVByName("UniqueSymbol", "NSE|A");
    grid->Post();
    EXPECT_TRUE(grid->Locate("NSE|A"));
    EXPECT_EQ(grid->GetLocateRow(), 1);
    for (const char* expected : {"30", "20", "40"}) {
        grid->SetRow(grid->GetLocateRow());
        grid->Delete();
        ASSERT_TRUE(grid->Locate("NSE|A"));
        EXPECT_EQ(grid->IndexByValue(grid->GetLocateRow(), "LTP"), expected);
    }
    grid->SetRow(grid->GetLocateRow());
    grid->Delete();
    EXPECT_FALSE(grid->Locate("NSE|A"));
    EXPECT_TRUE(grid->Locate("NSE|B"));
}

TEST_F(QuoteGridTest, DeletingTheLastRecordKeepsOneEmptyRow) {
    DefineWatch();
    AppendRecord({"A", "30", "1"});
    AppendRecord({"B", "10", "1"});
    grid->SetRow(2);
    grid->Delete();
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Row(), 1);
    grid->Delete();
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->IndexByValue(1, "Symbol"), " ");
    EXPECT_EQ(grid->GetFieldbyName("Symbol"), "");

    grid->Insert();  // into the empty store: shown in row 1
    grid->FieldVByName("Symbol", "N");
    grid->Post();
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->GetFieldbyName("Symbol"), "N");
}

TEST_F(QuoteGridTest, SetFieldbyNameEditsTheRowOfTheLastMouseHit) {
    DefineWatch();
    AppendRecord({"A", "30", "1"});
    AppendRecord({"B", "10", "1"});
    // Before any hit test the row is the header's placeholder, which has no cells.
    EXPECT_EQ(ErrorOf([&] { grid->SetFieldbyName("LTP", "1"); }), err::kSubscriptOutOfRange);

    const QPoint b = centreOf(1, 2);
    EXPECT_EQ(grid->GetCellValue(b.x(), b.y()), "B");
    grid->SetFieldbyName("LTP", " 5 ");
    grid->SetFieldbyName("BuyQty", "6");
    grid->Post();
    EXPECT_EQ(cell(2, "LTP")->Text, " 5 ");
    EXPECT_EQ(cell(2, "BuyQty")->Text, "6");
}

// ---- reading and navigation

TEST_F(QuoteGridTest, ReadersTakeTheSelectedRowTheGivenRowOrThePointedCell) {
    DefineWatch();
    AppendRecord({"A", "30", "1"});
    AppendRecord({"B", "10", "2"});
    grid->SetRow(2);
    EXPECT_EQ(grid->GetFieldbyName("Symbol"), "B");
    EXPECT_EQ(grid->GetFieldbyName("Nope"), "");
    EXPECT_EQ(grid->IndexByValue(1, "LTP"), "30");
    EXPECT_EQ(grid->IndexByValue(9, "LTP"), " ");

    const QPoint a = centreOf(1, 1);
    const QPoint header = centreOf(2, 0);
    EXPECT_EQ(grid->GetCellValue(a.x(), a.y()), "A");
    EXPECT_EQ(grid->GetCellValue(header.x(), header.y()), "");
    EXPECT_EQ(grid->GetColumnHeader(header.x(), header.y()), "LTP");
    EXPECT_EQ(grid->GetColumnFieldName(a.x(), a.y()), "Symbol");
    EXPECT_EQ(grid->GetCellValue(600, 250), "");
    EXPECT_EQ(grid->GetColumnHeader(600, 5), "");
}

TEST_F(QuoteGridTest, KeysMoveTheSelectionAndEveryMoveIsAClick) {
    DefineWatch();
    for (const char* s : {"A", "B", "C", "D", "E"}) {
        AppendRecord({s, "1", "1"});
    }
    int clicks = 0;
    grid->events().OnClick = [&] { ++clicks; };
    keys()->setFocus();
    QTest::keyClick(keys(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    QTest::keyClick(keys(), Qt::Key_PageDown);
    EXPECT_EQ(grid->Row(), 5);
    QTest::keyClick(keys(), Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
    QTest::keyClick(keys(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(clicks, 4);

    grid->events().OnSelectCell = [](int32_t, int32_t, bool& canSelect) { canSelect = false; };
    QTest::keyClick(keys(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(clicks, 4);
}

TEST_F(QuoteGridTest, KeyDownReportsEndAs42AndTheFirstModifierHeld) {
    DefineWatch();
    AppendRecord({"A", "1", "1"});
    AppendRecord({"B", "1", "1"});
    grid->SetRow(2);
    std::vector<std::pair<int32_t, int32_t>> seen;
    grid->events().OnKeyDown = [&](int32_t key, int32_t shift) {
        if (key < 16 || key > 18) {  // the modifier keys go down too
            seen.emplace_back(key, shift);
        }
    };
    keys()->setFocus();
    QTest::keyClick(keys(), Qt::Key_End);
    QTest::keyClick(keys(), Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(keys(), Qt::Key_F4, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(keys(), Qt::Key_F4, Qt::ControlModifier);
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {42, -1}, {115, 0}, {115, 1}, {115, 2}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(QuoteGridTest, OnlyFindFirstMayMoveTheSelectionFromAKeyPress) {
    DefineWatch();
    for (const char* s : {"RELMONT", "INFOLEX", "RELCORE", "TECSO"}) {
        AppendRecord({s, "1", "1"});
    }
    grid->SetRow(1);
    std::vector<int16_t> keysSeen;
    grid->events().OnKeyPress = [&](int16_t& key) {
        keysSeen.push_back(key);
        grid->FindFirst(0, " REL ");
    };
    keys()->setFocus();
    QTest::keyClick(keys(), Qt::Key_R);
    EXPECT_EQ(grid->Row(), 3);
    QTest::keyClick(keys(), Qt::Key_R);
    EXPECT_EQ(grid->Row(), 1);  // from the last row round to the top
    EXPECT_EQ(keysSeen, std::vector<int16_t>({'r', 'r'}));

    grid->events().OnKeyPress = [&](int16_t&) { grid->put_Row(4); };
    QTest::keyClick(keys(), Qt::Key_X);
    EXPECT_EQ(grid->Row(), 1);

    grid->FindFirst(7, "rel");  // exact case
    grid->FindFirst(0, "XYZ");
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(QuoteGridTest, MouseEventsCarryTheButtonShiftZeroAndThePoint) {
    DefineWatch();
    for (const char* s : {"A", "B", "C"}) {
        AppendRecord({s, "1", "1"});
    }
    struct Hit {
        int32_t button, shift, x, y;
        bool operator==(const Hit&) const = default;
    };
    std::vector<Hit> downs;
    std::vector<Hit> ups;
    grid->events().OnMouseDown = [&](int32_t b, int32_t s, int32_t x, int32_t y) {
        downs.push_back({b, s, x, y});
    };
    grid->events().OnMouseUp = [&](int32_t b, int32_t s, int32_t x, int32_t y) {
        ups.push_back({b, s, x, y});
    };

    // Left or right on the fixed column of a data row selects the row.
    const QPoint fixedC = centreOf(0, 3);
    click(fixedC, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(downs, std::vector<Hit>({{2, 0, fixedC.x(), fixedC.y()}}));
    EXPECT_EQ(ups, std::vector<Hit>({{2, 0, fixedC.x(), fixedC.y()}}));

    // A left press on a data cell selects it; a right press does not.
    click(centreOf(2, 2));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    click(centreOf(2, 1), Qt::RightButton);
    EXPECT_EQ(grid->Row(), 2);

    // Below the last row: no mouse-down, but the mouse-up.
    downs.clear();
    ups.clear();
    click({50, 250}, Qt::MiddleButton);
    EXPECT_TRUE(downs.empty());
    EXPECT_EQ(ups, std::vector<Hit>({{3, 0, 50, 250}}));
}

TEST_F(QuoteGridTest, MouseUpStoresTheWidthsTheUserGaveTheColumns) {
    DefineWatch();
    grid->grid().SetColWidth(1, 133);  // as a drag of the header border leaves it
    click(centreOf(1, 1));
    const auto& list = grid->columnList();
    EXPECT_EQ(list.Column(list.FindFieldIndex("Symbol")).Width, 133);
}

TEST_F(QuoteGridTest, DraggingARowInTheFixedColumnMovesItsRecord) {
    DefineWatch();
    for (const char* s : {"A", "B", "C"}) {
        AppendRecord({s, "1", "1"});
    }
    mouse(QEvent::MouseButtonPress, centreOf(0, 1));
    mouse(QEvent::MouseMove, centreOf(0, 3));
    mouse(QEvent::MouseButtonRelease, centreOf(0, 3));
    EXPECT_EQ(grid->IndexByValue(1, "Symbol"), "B");
    EXPECT_EQ(grid->IndexByValue(3, "Symbol"), "A");
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_TRUE(grid->Locate("NSE|A"));
    EXPECT_EQ(grid->GetLocateRow(), 3);
}

// ---- sorting

TEST_F(QuoteGridTest, AHeaderDoubleClickSortsAndNearABorderSizesTheColumn) {
    DefineWatch();
    grid->SetFieldSortable("LTP");
    AppendRecord({"A", "30", "1"});
    AppendRecord({"B", "10", "1"});
    AppendRecord({"C", "20", "1"});
    const auto order = [&] {
        QString s;
        for (int r = 1; r < grid->RowCount(); ++r) {
            s += grid->IndexByValue(r, "Symbol");
        }
        return s;
    };
    int doubles = 0;
    grid->events().OnDblClick = [&] { ++doubles; };
    doubleClick(centreOf(2, 0));
    EXPECT_EQ(order(), "BCA");
    doubleClick(centreOf(2, 0));
    EXPECT_EQ(order(), "ACB");
    doubleClick(centreOf(1, 0));  // Symbol is not sortable
    EXPECT_EQ(order(), "ACB");
    EXPECT_EQ(doubles, 3);

    // 2 pixels right of LTP's border, inside BuyQty: LTP fits its header and arrow.
    const QRect ltp = grid->grid().CellRect(2, 0);
    doubleClick({ltp.left() + ltp.width() + 2, ltp.center().y()});
    const QFontMetrics metrics(grid->Font());
    EXPECT_EQ(grid->grid().ColWidth(2),
              metrics.horizontalAdvance("LTP") + 10 + metrics.horizontalAdvance("XX"));
    EXPECT_EQ(order(), "ACB");
}

TEST_F(QuoteGridTest, ASortThatMeetsANonNumberIsReportedAfterTheDirectionToggled) {
    DefineWatch();
    grid->SetFieldSortable("BuyQty");
    AppendRecord({"A", "1", "10"});
    AppendRecord({"B", "1", "x1"});
    std::vector<int32_t> reported;
    const auto previous = err::SetErrorReporter(
        [&](const QString&, const err::ErrorInfo& info) { reported.push_back(info.number); });
    doubleClick(centreOf(3, 0));
    err::SetErrorReporter(previous);
    EXPECT_EQ(reported, std::vector<int32_t>({err::kTypeMismatch}));
    const auto& list = grid->columnList();
    EXPECT_EQ(list.Column(list.FindFieldIndex("BuyQty")).SortState, qgrid::kAscending);
    EXPECT_EQ(grid->IndexByValue(1, "Symbol"), "A");
}

// Rows of one text, one integer and one decimal column, sorted straight on the column list.
std::unique_ptr<qgrid::TColumnList> SortList(
    std::initializer_list<std::array<const char*, 3>> rows) {
    auto list = std::make_unique<qgrid::TColumnList>();
    for (const auto& [name, type] : {std::pair{"Name", 1}, {"Qty", 2}, {"Price", 3}}) {
        qgrid::TColumn c;
        c.FieldName = name;
        c.FieldType = static_cast<uint8_t>(type);
        c.Sortable = true;
        list->AddField(c);
    }
    for (const auto& row : rows) {
        list->NewPendingRow();
        for (int f = 0; f < 3; ++f) {
            list->WritePending(f, row[static_cast<size_t>(f)]);
        }
        list->CommitAppend();
    }
    return list;
}

QString Names(const qgrid::TColumnList& list) {
    QString s;
    for (int r = 1; r <= list.RecordCount(); ++r) {
        s += list.Cell(r, 0)->Text;
    }
    return s;
}

// From the same rows, a descending integer sort puts a later equal value before the earlier
// one; a decimal sort keeps the earlier first.
TEST(QuoteGridSort, EqualValuesDescendingFollowTheColumnType) {
    const struct {
        const char* field;
        const char* descending;
    } cases[] = {{"Qty", "bca"}, {"Price", "bac"}};
    for (const auto& c : cases) {
        const auto list = SortList({{"a", "5", "5.0"}, {"b", "7", "7"}, {"c", "5", "5"}});
        list->SortByColumn(c.field);
        EXPECT_EQ(Names(*list), "acb") << c.field;
        list->SortByColumn(c.field);
        EXPECT_EQ(Names(*list), c.descending) << c.field;
    }
}

TEST(QuoteGridSort, EmptyNumbersAreNeverComparedAndTextsCompareWithCase) {
    const auto list = SortList({{"b", "", "2"}, {"C", "3", ""}, {"a", "1", "1"}});
    list->SortByColumn("Qty");
    EXPECT_EQ(Names(*list), "baC");
    list->SortByColumn("Name");
    EXPECT_EQ(Names(*list), "Cab");
    list->ResetOtherSorts("Name");
    EXPECT_EQ(list->Column(1).SortState, qgrid::kUnsorted);
    EXPECT_EQ(list->Column(0).SortState, qgrid::kAscending);
}

// ---- painting

class QuoteGridPaint : public QuoteGridTest {
protected:
    QColor pixel(const QImage& image, int col, int row, QPoint offset = {3, 3}) {
        QWidget* view = keys();
        const int frame = static_cast<QFrame*>(view)->frameWidth();
        const QPoint at = view->mapTo(
            grid.get(), grid->grid().CellRect(col, row).topLeft() + offset + QPoint(frame, frame));
        return image.pixelColor(at);
    }
    // The box of the pixels in a cell that pass the test, in the cell's own pixels.
    QRect where(const QImage& image, int col, int row, const std::function<bool(QColor)>& test) {
        QRect box;
        const QRect cell = grid->grid().CellRect(col, row);
        for (int x = 0; x < cell.width() - 1; ++x) {
            for (int y = 0; y < cell.height() - 1; ++y) {
                if (test(pixel(image, col, row, {x, y}))) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    }
    QImage shot() {
        grid->FlushRepaints();
        QApplication::processEvents();
        return grid->grab().toImage();
    }
};

TEST_F(QuoteGridPaint, ChangeColoursShowAndStayInTheSelectedRow) {
    DefineWatch();
    AppendRecord({"A", "10", "1"});
    AppendRecord({"B", "10", "1"});
    Update("A", "LTP", "11");
    Update("B", "LTP", "9");
    grid->SetColumnBackColor("BuyQty", 0x0000FF00);
    grid->SetRow(1);
    const QImage image = shot();
    const QColor highlight = style::BgrColor(0x8000000D);
    EXPECT_EQ(pixel(image, 2, 1), style::BgrColor(kUpBack));    // selected, fresh rise kept
    EXPECT_EQ(pixel(image, 1, 1), highlight);                   // selected, no colour
    EXPECT_EQ(pixel(image, 2, 2), style::BgrColor(kDownBack));  // fall
    EXPECT_EQ(pixel(image, 1, 2), QColor(Qt::black));           // the grid colour shows
    EXPECT_EQ(pixel(image, 3, 2), QColor(Qt::green));           // column colour

    grid->SetColumnBackColor("BuyQty", 0);  // black stands for the grid colour
    grid->put_Color(0x00804000);
    const QImage after = shot();
    EXPECT_EQ(pixel(after, 3, 2), style::BgrColor(0x00804000));
    EXPECT_EQ(pixel(after, 1, 2), style::BgrColor(0x00804000));
}

TEST_F(QuoteGridPaint, RatingCellsShowStarsOnlyForOneToTenHalfStars) {
    DefineWatch();
    for (const char* rating : {"7", "0", "45", "UP", "bad"}) {
        AppendRecord({"A", "1", "1", rating});
    }
    const QImage image = shot();
    const auto yellowIn = [&](int row) {
        const QRect r = grid->grid().CellRect(4, row);
        for (int x = 0; x < r.width(); ++x) {
            for (int y = 0; y < r.height(); ++y) {
                if (pixel(image, 4, row, {x, y}) == QColor(255, 255, 0)) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(yellowIn(1));
    EXPECT_FALSE(yellowIn(2));
    EXPECT_FALSE(yellowIn(3));
    EXPECT_EQ(pixel(image, 4, 3, {10, 8}), QColor(Qt::black));
    EXPECT_EQ(pixel(image, 4, 4, {2, 2}), QColor(Qt::white));  // the trend picture's ground
    EXPECT_EQ(pixel(image, 4, 5, {10, 8}), QColor(Qt::black));
}

TEST_F(QuoteGridPaint, TextsSitAtTheBottomAlignedAsTheColumnSays) {
    DefineWatch();
    AppendRecord({"A", "10", "1"});
    AppendRecord({"B", "10", "1"});
    grid->SetRow(1);
    const QImage image = shot();
    const auto white = [](QColor c) { return c.lightness() > 200; };
    const QRect cell = grid->grid().CellRect(1, 2);
    const QRect left = where(image, 1, 2, white);   // Symbol, left
    const QRect right = where(image, 2, 2, white);  // LTP, right
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(right.isEmpty());
    EXPECT_LT(left.right(), cell.width() / 2);
    EXPECT_GT(right.left(), grid->grid().CellRect(2, 2).width() / 2);
    EXPECT_GT(left.bottom(), cell.height() / 2);
}

TEST_F(QuoteGridPaint, TheSortArrowShowsOnTheSortedHeaderOnly) {
    DefineWatch();
    grid->SetFieldSortable("Symbol");
    grid->SetFieldSortable("LTP");
    AppendRecord({"A", "10", "1"});
    doubleClick(centreOf(1, 0));
    doubleClick(centreOf(2, 0));  // LTP sorted, Symbol back to unsorted
    const QImage image = shot();
    const auto grey = [](QColor c) { return c == QColor(128, 128, 128); };
    EXPECT_FALSE(where(image, 2, 0, grey).isEmpty());
    EXPECT_TRUE(where(image, 1, 0, grey).isEmpty());
}

TEST_F(QuoteGridPaint, PostRepaintsOnlyTheCellsItChanged) {
    DefineWatch();
    AppendRecord({"A", "10", "1"});
    AppendRecord({"B", "10", "1"});
    Update("B", "LTP", "11");  // a first update gives every cell of the row its colours
    shot();
    uitest::ProcessEventsFor(20);

    struct Recorder : QObject {
        QRegion painted;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                painted += static_cast<QPaintEvent*>(event)->region();
            }
            return QObject::eventFilter(watched, event);
        }
    } recorder;
    auto* view = static_cast<QTableView*>(keys());
    view->viewport()->installEventFilter(&recorder);

    Update("B", "LTP", "12");
    Update("B", "BuyQty", "1");  // unchanged: nothing to repaint
    // Nor when the same text comes as Latin-1, as the watch writes its prices.
    ASSERT_TRUE(grid->Locate(QStringLiteral("NSE|B")));
    grid->FieldVByIndex(grid->FieldIndex(QStringLiteral("BuyQty")), QLatin1StringView("1"));
    grid->Post();
    EXPECT_EQ(grid->PendingRepaints(), 1u);
    QApplication::processEvents();
    EXPECT_TRUE(recorder.painted.isEmpty());  // collected until the flush
    grid->FlushRepaints();
    QApplication::processEvents();
    EXPECT_EQ(recorder.painted, QRegion(view->visualRect(view->model()->index(1, 2))));

    // Two cells side by side are told as one region.
    recorder.painted = QRegion();
    ASSERT_TRUE(grid->Locate(QStringLiteral("NSE|B")));
    grid->FieldVByName("LTP", QStringLiteral("13"));
    grid->FieldVByName("BuyQty", QStringLiteral("2"));
    grid->Post();
    grid->FlushRepaints();
    QApplication::processEvents();
    EXPECT_EQ(recorder.painted, QRegion(view->visualRect(view->model()->index(1, 2))) +
                                    view->visualRect(view->model()->index(1, 3)));
    view->viewport()->removeEventFilter(&recorder);
}

// A flush leaves out the cells of rows out of sight; the scroll that brings them in paints them.
TEST_F(QuoteGridPaint, AFlushLeavesOutRowsOutOfSightAndAScrollPaintsThem) {
    DefineWatch();
    std::vector<std::string> symbols;
    symbols.reserve(60);  // the records keep pointers to the texts
    for (int i = 0; i < 60; ++i) {
        symbols.push_back("S" + std::to_string(i));
        AppendRecord({symbols.back().c_str(), "10", "1"});
    }
    // A first update gives every cell of its row its colours.
    Update(symbols[1].c_str(), "LTP", "11");
    Update(symbols[59].c_str(), "LTP", "11");
    shot();
    uitest::ProcessEventsFor(20);
    struct Recorder : QObject {
        QRegion painted;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                painted += static_cast<QPaintEvent*>(event)->region();
            }
            return QObject::eventFilter(watched, event);
        }
    } recorder;
    auto* view = static_cast<QTableView*>(keys());
    view->viewport()->installEventFilter(&recorder);
    const QModelIndex near = view->model()->index(1, 2);
    const QModelIndex far = view->model()->index(59, 2);
    ASSERT_FALSE(view->viewport()->rect().intersects(view->visualRect(far)));
    // The last row in sight, however little of it shows.
    const int bottom = view->rowAt(view->viewport()->height() - 1);
    ASSERT_GT(bottom, 1);
    const QModelIndex low = view->model()->index(bottom, 2);
    Update(symbols[static_cast<size_t>(bottom)].c_str(), "LTP", "11");
    shot();
    uitest::ProcessEventsFor(20);
    recorder.painted = QRegion();

    Update(symbols[1].c_str(), "LTP", "12");
    Update(symbols[59].c_str(), "LTP", "12");
    Update(symbols[static_cast<size_t>(bottom)].c_str(), "LTP", "12");
    EXPECT_EQ(grid->PendingRepaints(), 3u);
    grid->FlushRepaints();
    QApplication::processEvents();
    EXPECT_EQ(recorder.painted,
              QRegion(view->visualRect(near)) + (view->visualRect(low) & view->viewport()->rect()));

    recorder.painted = QRegion();
    view->scrollToBottom();
    QApplication::processEvents();
    EXPECT_TRUE(recorder.painted.contains(view->visualRect(far)));
    view->viewport()->removeEventFilter(&recorder);
}

TEST_F(QuoteGridTest, SetGridSettingsSetsTheRowHeightFromTheFontSize) {
    grid->SetGridSettings(1, 2, 3, 4, 5, 6, "Verdana", 7, 12, "Tahoma", 8, 10, 9);
    EXPECT_EQ(grid->DefaultRowHeight(), 26);
    grid->SetGridSettings(1, 2, 3, 4, 5, 6, "Verdana", 7, 8, "Tahoma", 8, 10, 9);
    EXPECT_EQ(grid->DefaultRowHeight(), 17);
    EXPECT_EQ(grid->Color(), 0u);  // the Color property sets the grid colour
    EXPECT_EQ(grid->columnList().Settings().HeaderFontname, "Tahoma");
}

// ---- late binding

TEST_F(QuoteGridTest, MembersAnswerByNameWithoutCaseAndTakeTextsForNumbers) {
    using controls::CallKind;
    DefineWatch();
    grid->Invoke("setuptrendcolor", CallKind::Method, {"LTP", "255", -2147483635});
    const auto& list = grid->columnList();
    const qgrid::TColumn& ltp = list.Column(list.FindFieldIndex("LTP"));
    EXPECT_EQ(ltp.UpTrendColor, 255u);
    EXPECT_EQ(ltp.UpTrendFontColor, 0x8000000Du);
    grid->Invoke("COLOR", CallKind::PropertyPut, {"8421504"});
    EXPECT_EQ(grid->Color(), 0x808080u);
    EXPECT_EQ(grid->Invoke("FixedCols", CallKind::PropertyGet, {}).toInt(), 1);
    QFont font = grid->Invoke("Font", CallKind::PropertyGet, {}).value<QFont>();
    font.setBold(true);
    grid->Invoke("Font", CallKind::PropertyPut, {font});
    EXPECT_TRUE(grid->Font().bold());
    grid->Invoke("SetGridSettings", CallKind::Method,
                 {"0", "8421504", "0", "16777215", "0", "16777215", "Arial", "16777215", "12",
                  "Arial", "0", "10", "-2147483633"});
    EXPECT_EQ(grid->DefaultRowHeight(), 26);
    EXPECT_EQ(grid->columnList().Settings().HeaderBackColor, 0x8000000Fu);
    EXPECT_EQ(grid->Invoke("getcolheader", CallKind::Method, {"1"}).toString(), "Symbol");
    grid->Invoke("SetDecimalHighlighted", CallKind::Method, {"LTP", true});

    const struct {
        const char* name;
        CallKind kind;
        QVariantList args;
        int32_t error;
    } failures[] = {
        {"NoSuchMember", CallKind::Method, {}, err::kNoSuchMember},
        {"Color", CallKind::PropertyPut, {"blue"}, err::kTypeMismatch},
        {"Initialise", CallKind::Method, {1}, 450},
        {"GridWidth", CallKind::PropertyPut, {1}, 450},
        {"Font", CallKind::PropertyPut, {"Arial"}, err::kTypeMismatch},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(ErrorOf([&] { grid->Invoke(f.name, f.kind, f.args); }), f.error) << f.name;
    }
}

// ---- the library

TEST(QuoteGridLibrary, TheControlIsCreatedThroughTheFactoryBoundByName) {
    const uint32_t library = platform::LoadLibrary("QuoteGridControl.dll");
    ASSERT_NE(library, 0u);
    auto* create =
        platform::BindProc<controls::CreateStringGridXFn>(library, controls::kQuoteGridFactory);
    ASSERT_NE(create, nullptr);
    QWidget host;
    controls::IQuoteGrid* control = create(&host);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->widget()->parentWidget(), &host);
    control->AddField("Symbol", "Symbol", 80, 1, 0, true, true);
    control->Initialise();
    control->Append();
    control->FieldVByName("Symbol", "ACCORD");
    control->Post();
    EXPECT_TRUE(control->Locate("ACCORD"));
    EXPECT_EQ(control->GetFieldbyName("Symbol"), "ACCORD");
}

}  // namespace
}  // namespace qgrid_testing
