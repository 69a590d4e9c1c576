// A populated grid rendered offscreen and written to the build folder as qgrid-screenshot.png.

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>

#include <cstdlib>

#include "quote_grid_fixture.h"

namespace qgrid_testing {
namespace {

TEST_F(QuoteGridTest, ScreenshotOfAPopulatedGrid) {
    DefineWatch();
    grid->SetFieldSortable("Symbol");
    const Record records[] = {
        {"RELMONT", "2450.50", "1200", "7"}, {"INFOLEX", "1510.00", "800", "UP"},
        {"TECSO", "3325.25", "150", "DOWN"}, {"HARBANK", "1620.75", "640", "10"},
        {"ITCOR", "440.10", "5000", "3"},    {"STBANK", "590.60", "2500", ""},
        {"M&&M", "1290.00", "300", "5"}};
    // Records go in through the fixture's helper before the updates below, which find their row by
    // the symbol, so a symbol has to be in the grid before it is updated.
    for (const Record& r : records) {
        AppendRecord(r);
    }
    Update("RELMONT", "D", "+");
    Update("INFOLEX", "D", "+");
    Update("RELMONT", "LTP", "2461.00");
    Update("INFOLEX", "LTP", "1498.40");
    Update("ITCOR", "BuyQty", "5200");
    grid->SetRow(2);
    // The pending repaints and posted events run before the grab, so the picture is taken after
    // the updates above have been worked through.
    grid->FlushRepaints();
    QApplication::processEvents();

    const QPixmap shot = grid->grab();
    // A null pixmap ends the test here, before a path is built for it.
    ASSERT_FALSE(shot.isNull());
    const char* build = std::getenv("PELK_BUILD_DIR");
    // With PELK_BUILD_DIR unset the picture goes to the current directory.
    const QString path =
        QDir(build != nullptr ? QString::fromLocal8Bit(build) : QDir::currentPath())
            .filePath(QStringLiteral("qgrid-screenshot.png"));
    EXPECT_TRUE(shot.save(path));
}

}  // namespace
}  // namespace qgrid_testing
