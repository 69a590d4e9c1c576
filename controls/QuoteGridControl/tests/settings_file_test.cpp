// The column settings file (324-byte records) and the comma-separated export.

#include <gtest/gtest.h>

#include <QFile>
#include <QSizeF>

#include <cmath>

#include "core/forms/Geometry.h"
#include "pelk/testsupport/temp_root.h"
#include "quote_grid_fixture.h"
#include "settings_file.h"
#include "testsupport/ErrorOf.h"

namespace qgrid_testing {
namespace {

using uitest::ErrorOf;

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike to
// the caller; the size and content checks are what tell a missing file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it; a failed open ends this helper, not the calling test.
// The file is closed when it goes out of scope, so the bytes are on disk when the caller reads the
// path.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class QuoteGridFiles : public QuoteGridTest {
protected:
    QString path(const char* name) const {
        return QString::fromStdString((root.path() / name).string());
    }
    // googletest builds a new fixture for each test, so names such as "bad" or "watch1" cannot
    // meet between tests.
    pelk::testing::TempRoot root;
};

// Pins the byte layout, which files already saved depend on. A text is one length byte followed by
// its characters: the second text has its length at 101 and its characters from 102 to 201.
// Numbers take four bytes, lowest first, and flags take one.
TEST(QuoteGridSettingsRecord, FieldsSitAtTheirOffsets) {
    qgrid::TColumn c;
    c.ObjectName = "Cap";
    c.FieldName = QString(120, 'F');
    c.ComputeValue = "LTP*2";
    c.Sortable = true;
    c.Visible = true;
    c.FieldType = 3;
    c.Align = 0x82;
    c.UniqueField = true;
    const QByteArray r = qgrid::EncodeSettingsRecord(c, 0x01020304);
    ASSERT_EQ(r.size(), 324);
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the C
    // and a of Cap would become part of the length byte.
    EXPECT_EQ(r.mid(0, 4), QByteArray("\x03"
                                      "Cap"));
    EXPECT_EQ(static_cast<uint8_t>(r[101]), 100);  // cut to 100 characters
    EXPECT_EQ(r.mid(102, 100), QByteArray(100, 'F'));
    EXPECT_EQ(r.mid(202, 6), QByteArray("\x05"
                                        "LTP*2"));
    EXPECT_EQ(r.mid(304, 4), QByteArray("\x04\x03\x02\x01"));
    EXPECT_EQ(r[308], 1);
    EXPECT_EQ(r[309], 1);
    // The length 4 is passed because the literal holds zero bytes; without it the array would end
    // at the first one.
    EXPECT_EQ(r.mid(312, 4), QByteArray("\x03\x00\x00\x00", 4));
    // 0x82 is 130; without its top bit it is 2, which is what the record holds.
    EXPECT_EQ(r.mid(316, 4), QByteArray("\x02\x00\x00\x00", 4));  // the low 7 bits
    EXPECT_EQ(r[320], 1);
}

TEST_F(QuoteGridFiles, SavedSettingsReadBackWithoutSortingOrColours) {
    DefineWatch();
    grid->SetFieldSortable("LTP");
    grid->SetComputeColumn("LTP", "LTP*2");
    grid->SetColumnBackColor("BuyQty", 0x123456);
    grid->grid().SetColWidth(1, 111);
    grid->SaveSettings(path("watch1"));

    // All six columns are saved, the hidden one too, which makes 1944 bytes. SaveSettings adds the
    // .$$$ ending itself while ReadSettings takes the name as given, so the bare name is not
    // found.
    EXPECT_EQ(ReadAll(path("watch1.$$$")).size(), 6 * 324);
    EXPECT_EQ(ErrorOf([&] { grid->ReadSettings(path("watch1")); }), err::kFileNotFound);

    qgrid::QuoteGrid other;
    other.ReadSettings(path("watch1.$$$"));
    const auto& saved = grid->columnList();
    const auto& read = other.columnList();
    ASSERT_EQ(read.ColumnCount(), 6);
    for (const auto& c : saved.Columns()) {
        // Matched by field name, so the comparison does not depend on the order of the columns.
        const qgrid::TColumn& r = read.Column(read.FindFieldIndex(c.FieldName));
        EXPECT_EQ(r.ObjectName, c.ObjectName);
        EXPECT_EQ(r.ComputeValue, c.ComputeValue);
        // Symbol is column 1 of the inner grid, so the 111 set there, not the width in the column
        // list, is what reaches the file.
        EXPECT_EQ(r.Width, c.FieldName == "Symbol" ? 111 : c.Width) << c.FieldName.toStdString();
        EXPECT_EQ(r.Visible, c.Visible);
        EXPECT_EQ(r.FieldType, c.FieldType);
        EXPECT_EQ(r.Align, c.Align);
        EXPECT_EQ(r.UniqueField, c.UniqueField);
        // LTP was made sortable and BuyQty coloured before the save, yet neither setting comes
        // back.
        EXPECT_FALSE(r.Sortable);
        EXPECT_EQ(r.ColumnBackColor, qgrid::kNoColour);
        EXPECT_EQ(r.UpTrendColor, qgrid::kNoColour);
    }
    QStringList header;
    for (int col = 0; col < other.grid().ColCount(); ++col) {
        header << other.grid().Cell(col, 0);
    }
    // Five headings for six columns: the hidden column is in the list but has no place in the
    // inner grid.
    EXPECT_EQ(header, QStringList({"D", "Symbol", "LTP", "BuyQty", "Rating"}));
    EXPECT_EQ(other.grid().ColWidth(1), 111);
    EXPECT_EQ(other.FixedCols(), 0);  // unlike Initialise

    // Reading adds to the columns already there instead of replacing them: 6 + 6 = 12.
    other.ReadSettings(path("watch1.$$$"));
    EXPECT_EQ(other.ColCount(), 12);
}

// A watch on a screen other than the design's shows its columns and rows at the screen's text
// scale, and keeps and saves the design widths, so that a file saved on one screen opens alike
// on another and never grows from session to session.
TEST_F(QuoteGridFiles, AScaledGridShowsScaledColumnsAndSavesTheDesignWidths) {
    DefineWatch();
    const int designRow = grid->grid().DefaultRowHeight();
    const int symbol = grid->columnList().Column(grid->columnList().FindFieldIndex("Symbol")).Width;
    // 1920 x 1080: width x1.875, height x1.374; text, and so the columns, by the smaller.
    grid->setProperty(forms::kColumnScaleProperty, QSizeF(1.875, 1080.0 / 786.0));
    // The smaller of the two factors, about 1.374; a design width of 80 would show as 110 (109.92
    // rounded).
    const double f = 1080.0 / 786.0;
    EXPECT_EQ(grid->grid().ColWidth(1), std::lround(symbol * f));
    EXPECT_EQ(grid->grid().DefaultRowHeight(), std::lround(designRow * (1080.0 / 786.0)));
    grid->SaveSettings(path("scaled"));

    // This grid was given no scale, so the width it shows is the one in the file. Had the shown
    // width been saved, it would come back larger than the design's.
    qgrid::QuoteGrid other;
    other.ReadSettings(path("scaled.$$$"));
    EXPECT_EQ(other.columnList().Column(other.columnList().FindFieldIndex("Symbol")).Width, symbol);
    EXPECT_EQ(other.grid().ColWidth(1), symbol);
    // Back on the design screen the grid is as it was.
    grid->setProperty(forms::kColumnScaleProperty, QSizeF(1.0, 1.0));
    EXPECT_EQ(grid->grid().ColWidth(1), symbol);
}

TEST_F(QuoteGridFiles, AShortOrForeignFileFailsAndLeavesTheColumnsAsTheyWere) {
    DefineWatch();
    grid->SaveSettings(path("good"));
    const QByteArray good = ReadAll(path("good.$$$"));
    // Works on a copy, so each case differs from the good file in one byte only.
    const auto with = [&](int at, char value) {
        QByteArray bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Offset 324 + 101 is the length byte of the second record's second text, and 101 is one more
    // than the 100 characters it can hold. Offset 309 is the first record's visible flag, where
    // only 0 and 1 are flags. In several cases the first record is sound, so the checks below also
    // prove that no record is added before the whole file has been accepted.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"truncated", good.left(good.size() - 1)},
        {"a record and a bit", good.left(324 + 10)},
        {"a text longer than its field", with(324 + 101, 101)},
        {"a visible flag that is no flag", with(309, 2)},
        {"a text file", QByteArray("Symbol,LTP,\r\n")},
    };
    for (const auto& c : cases) {
        WriteAll(path("bad"), c.bytes);
        EXPECT_EQ(ErrorOf([&] { grid->ReadSettings(path("bad")); }), 321) << c.what;
        EXPECT_EQ(grid->ColCount(), 6) << c.what;
        EXPECT_EQ(grid->grid().ColCount(), 5) << c.what;
        EXPECT_EQ(grid->grid().Cell(1, 0), "Symbol") << c.what;
    }
    // Zero bytes are a whole number of records, so this is not an error.
    WriteAll(path("empty"), {});
    grid->ReadSettings(path("empty"));  // no records: nothing to add
    EXPECT_EQ(grid->ColCount(), 6);
}

TEST_F(QuoteGridFiles, ExportWritesAHeaderLineAndOneLinePerRowEachPieceEndingInAComma) {
    grid->AddField("Symbol", "Symbol", 80, 1, 0, true, true);
    grid->AddField("LTP", "LTP", 80, 1, 0, false, true);
    grid->AddField("Note", "Note", 80, 1, 0, false, true);
    grid->Initialise();
    show();
    grid->Append();
    grid->FieldVByName("Symbol", "M&&M");
    grid->FieldVByName("LTP", " 1,290.00 ");
    grid->FieldVByName("Note", "say \"hi\"");
    grid->Post();
    grid->Append();
    grid->FieldVByName("Symbol", "A&&B");
    grid->FieldVByName("LTP", "A&&B");
    grid->Post();
    // Row 0 is the heading, so column 2 of row 2 is the Note cell of the second record.
    const QPoint note = centreOf(2, 2);
    grid->GetCellValue(note.x(), note.y());
    grid->SetFieldbyName("Note", "x\ty");  // unfiltered: cut at the tab, its comma kept
    grid->Post();

    grid->ExportData(path("out.csv"));
    // LTP loses its outer spaces and is quoted for its comma, and quotes inside a text are
    // doubled. The double ampersand stays in Symbol but becomes a single one in LTP.
    EXPECT_EQ(ReadAll(path("out.csv")), QByteArray("Symbol,LTP,Note,\r\n"
                                                   "M&&M,\"1,290.00\",\"say \"\"hi\"\"\",\r\n"
                                                   "A&&B,A&B,x,\r\n"));
}

TEST_F(QuoteGridFiles, AFileThatCannotBeWrittenFailsTheMember) {
    DefineWatch();
    // The missing folder is not created on the way; the export fails with the same error as the
    // settings file below.
    EXPECT_EQ(ErrorOf([&] { grid->ExportData(path("no-such-folder/out.csv")); }),
              err::kPathFileAccess);
    EXPECT_EQ(ErrorOf([&] { grid->SaveSettings("D:\\elsewhere\\watch"); }), err::kPathFileAccess);
}

}  // namespace
}  // namespace qgrid_testing
