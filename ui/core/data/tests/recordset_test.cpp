/*
 * The tests pin down filtering, sorting, Find, deletion, copying and text width through the record
 * set's public interface. Each test builds its own table with Board and reads the visible rows in
 * order with Symbols. That walk ends at EOF, so a test that needs a current row moves to one again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/data/RecordSet.h"
#include "core/vb/VbError.h"
#include "testsupport/ErrorOf.h"

namespace {

// The later tests rely on ties in these rows: ACCORD and accord are equal without regard to case
// and share Qty 5, and ACCORD and BELCO share Price 10.5.
data::RecordSet Board() {
    data::RecordSet rs;
    rs.AppendField("USymbol", data::FieldType::Text, 8);
    rs.AppendField("Qty", data::FieldType::Int64);
    rs.AppendField("Price", data::FieldType::Currency);
    const struct {
        const char* symbol;
        int qty;
        double price;
    } rows[] = {{"ACCORD", 5, 10.5}, {"O'NEIL", 7, 3.25}, {"accord", 5, 9.0}, {"BELCO", 1, 10.5}};
    for (const auto& r : rows) {
        rs.AddNew();
        rs.SetValue("USymbol", QString::fromLatin1(r.symbol));
        rs.SetValue("Qty", r.qty);
        rs.SetValue("Price", r.price);
        rs.Update();
    }
    return rs;
}

// Takes a non-const reference because it moves the current row; the caller's set is left at EOF.
QStringList Symbols(data::RecordSet& rs) {
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        out << rs.Value("USymbol").toString();
    }
    return out;
}

using uitest::ErrorOf;

TEST(RecordSet, FilterOfAndJoinedComparisons) {
    data::RecordSet rs = Board();
    rs.SetFilter("USymbol = 'ACCORD' AND Qty = 5");
    EXPECT_EQ(Symbols(rs), (QStringList{"ACCORD", "accord"}));
    rs.SetFilter("USymbol = 'O''NEIL'");
    EXPECT_EQ(Symbols(rs), (QStringList{"O'NEIL"}));
    // Qty > 4 leaves ACCORD, O'NEIL and accord; Price <> 9 then drops accord, priced 9.0.
    rs.SetFilter("Qty > 4 AND Price <> 9");
    EXPECT_EQ(Symbols(rs), (QStringList{"ACCORD", "O'NEIL"}));
    EXPECT_EQ(ErrorOf([&] { rs.SetFilter("USymbol = 'ACCORD"); }), 3001);
    EXPECT_EQ(ErrorOf([&] { rs.SetFilter("Nope = 1"); }), 3001);
    EXPECT_EQ(ErrorOf([&] { rs.SetFilter("Qty = 1 OR Qty = 2"); }), 3001);
    EXPECT_EQ(rs.Filter(), QStringLiteral("Qty > 4 AND Price <> 9"));  // kept after a bad one
    rs.SetFilter({});
    EXPECT_EQ(rs.RecordCount(), 4);
}

TEST(RecordSet, StableMultiKeySortAndFind) {
    data::RecordSet rs = Board();
    // BELCO and ACCORD tie at 10.5, so Qty decides: 1 comes before 5.
    rs.SetSort("Price DESC, Qty ASC");
    EXPECT_EQ(Symbols(rs), (QStringList{"BELCO", "ACCORD", "accord", "O'NEIL"}));
    // With no direction the sort ascends, and the two rows of Qty 5 keep their order of adding.
    rs.SetSort("Qty");
    EXPECT_EQ(Symbols(rs), (QStringList{"BELCO", "ACCORD", "accord", "O'NEIL"}));
    rs.MoveFirst();
    ASSERT_TRUE(rs.Find("Qty = 5"));
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    // Row 2 is current and matches by itself, so skipping one record is what moves the search on
    // to row 3.
    ASSERT_TRUE(rs.Find("Qty = 5", 1));
    EXPECT_EQ(rs.Value("USymbol").toString(), QStringLiteral("accord"));
    // Only O'NEIL with Qty 7 lies after row 3, so the search runs out and leaves no row to read.
    EXPECT_FALSE(rs.Find("Qty = 5", 1));
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(ErrorOf([&] { rs.Value("Qty"); }), 3021);
}

TEST(RecordSet, DeleteCloneAndTextWidth) {
    data::RecordSet rs = Board();
    rs.MoveFirst();
    rs.SetValue("USymbol", QStringLiteral("LONGSYMBOLNAME"));
    EXPECT_EQ(rs.Value("USymbol").toString(), QStringLiteral("LONGSYMB"));
    data::RecordSet copy = rs.Clone();
    // The copy was taken before this deletion, so it must keep all four rows and its own current
    // row.
    rs.Delete();
    EXPECT_EQ(rs.Value("USymbol").toString(), QStringLiteral("O'NEIL"));
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(copy.RecordCount(), 4);
    EXPECT_EQ(copy.Value("USymbol").toString(), QStringLiteral("LONGSYMB"));
    EXPECT_EQ(ErrorOf([&] { rs.SetValue("Qty", QStringLiteral("x")); }), err::kTypeMismatch);
}

}  // namespace
