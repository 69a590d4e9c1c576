/*
 * Exercises MemTable, an in-memory table with typed fields, a current row, a key lookup and
 * observers. Edits go through the current row by field name, or straight to a row through
 * writeRow, writeRowAt and setValue; both ways must keep the key lookup and the announcements in
 * step. A Recorder turns each notification into a line of text, so the tests can compare the exact
 * order of calls. UpdateGuard holds the announcements back until the outermost guard ends.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/vb/VbError.h"
#include "testsupport/ErrorOf.h"
#include "widgets/grid/MemTable.h"

namespace {

using grid::FieldKind;
using grid::MemTable;

// Logs each call with its row numbers. The logs are compared whole, so an extra, missing or
// reordered notification fails a test.
struct Recorder : grid::MemTableObserver {
    QStringList log;
    void aboutToReset() override { log << "aboutToReset"; }
    void reset() override { log << "reset"; }
    void aboutToInsert(int first, int last) override {
        log << QStringLiteral("aboutToInsert %1-%2").arg(first).arg(last);
    }
    void inserted(int first, int last) override {
        log << QStringLiteral("inserted %1-%2").arg(first).arg(last);
    }
    void aboutToRemove(int row) override { log << QStringLiteral("aboutToRemove %1").arg(row); }
    void removed(int row) override { log << QStringLiteral("removed %1").arg(row); }
    // The field mask is dropped: the log tells which row changed, not which fields.
    void rowChanged(int row, grid::FieldMask) override {
        log << QStringLiteral("changed %1").arg(row);
    }
    void refreshed() override { log << "refreshed"; }
};

// Leaves rows N0, N1, N2 with Qty 10, 20, 30 and the last row current. Price and Value are never
// set and stay empty, which later tests rely on. The order of the fields gives the column numbers
// used with value and setValue: 0 OrderNo, 1 Qty, 2 Price, 3 Value.
void Fill(MemTable& t) {
    t.addField("OrderNo", FieldKind::Text, 10);
    t.addField("Qty", FieldKind::Int32);
    t.addField("Price", FieldKind::Double);
    t.addField("Value", FieldKind::Currency);
    t.setKeyField("OrderNo");
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.setFieldByName("OrderNo", QStringLiteral("N%1").arg(i));
        t.setFieldByName("Qty", 10 * (i + 1));
        t.post();
    }
}

using uitest::ErrorOf;

// Fields are found by name with or without case; the first of two names equal without case
// wins, also after fields are removed or cleared.
TEST(MemTable, FieldsByNameFollowTheFieldList) {
    MemTable t;
    t.addField(QStringLiteral("Status"), FieldKind::Text, 20);
    t.addField(QStringLiteral("Tot.Qty"), FieldKind::Int32, 0);
    t.addField(QStringLiteral("STATUS"), FieldKind::Text, 20);
    struct Case {
        const char* name;
        int index;
    };
    for (const Case& c : {Case{"Status", 0}, Case{"status", 0}, Case{"STATUS", 0},
                          Case{"tot.qty", 1}, Case{"Pend.Qty", -1}, Case{"", -1}}) {
        EXPECT_EQ(t.fieldIndex(QString::fromLatin1(c.name)), c.index) << c.name;
    }
    // Removing the first "Status" moves "Tot.Qty" from 1 to 0 and "STATUS" from 2 to 1, where the
    // name now finds it.
    t.deleteField(0);
    EXPECT_EQ(t.fieldIndex(QStringLiteral("Tot.Qty")), 0);
    EXPECT_EQ(t.fieldIndex(QStringLiteral("status")), 1);
    t.clearFields();
    EXPECT_EQ(t.fieldIndex(QStringLiteral("Tot.Qty")), -1);
}

TEST(MemTable, EditCycleLocateAndBookmarks) {
    MemTable t;
    Fill(t);
    ASSERT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.recNo(), 2);
    ASSERT_TRUE(t.locate("orderno", "N1"));
    EXPECT_EQ(t.recNo(), 1);
    const MemTable::Bookmark mark = t.bookmark();
    ASSERT_TRUE(t.locate("Qty", 30));  // a non-key field
    EXPECT_EQ(t.recNo(), 2);
    // A search that finds nothing leaves the current row where it was.
    EXPECT_FALSE(t.locate("OrderNo", "N9"));
    EXPECT_EQ(t.recNo(), 2);
    ASSERT_TRUE(t.gotoBookmark(mark));
    EXPECT_EQ(t.fieldByName("Qty").toInt(), 20);

    t.edit();
    // Blanks around a number are dropped. The new value is readable at once, but cancel brings
    // back 20 because nothing was posted.
    t.setFieldByName("Qty", QStringLiteral(" 25 "));
    EXPECT_EQ(t.fieldByName("Qty").toInt(), 25);  // the edit copy
    t.cancel();
    EXPECT_EQ(t.fieldByName("Qty").toInt(), 20);
    t.setFieldByName("OrderNo", QStringLiteral("RENAMED-ORDER"));  // starts an edit
    t.post();
    EXPECT_EQ(t.fieldByName("OrderNo").toString(), QStringLiteral("RENAMED-OR"));  // cut at 10
    // The full 13 characters still find the row although the field keeps only 10, and the old key
    // no longer leads anywhere.
    EXPECT_EQ(t.findKey("RENAMED-ORDER"), 1);
    EXPECT_EQ(t.findKey("N1"), -1);

    t.deleteRecord();
    EXPECT_EQ(t.recordCount(), 2);
    // The bookmark stands for the row, not its position: N2 has moved up to position 1, yet the
    // mark of the deleted row must not lead to it.
    EXPECT_FALSE(t.gotoBookmark(mark));
    EXPECT_EQ(t.findKey("N2"), 1);
}

TEST(MemTable, NumericFieldsTakeTextAndBlanksAreEmpty) {
    MemTable t;
    Fill(t);
    t.first();
    t.setFieldByName("Price", QStringLiteral("1,234.5"));
    // Currency keeps four decimals, so 10.123456 reads back as 10.1235.
    t.setFieldByName("Value", 10.123456);
    // Blank text in a number field stores an empty value, not 0.
    t.setFieldByName("Qty", QStringLiteral(" "));
    t.post();
    EXPECT_DOUBLE_EQ(t.fieldByName("Price").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(t.fieldByName("Value").toDouble(), 10.1235);
    EXPECT_TRUE(t.fieldByName("Qty").isNull());
    EXPECT_EQ(ErrorOf([&] { t.setFieldByName("Qty", QStringLiteral("12x")); }), err::kTypeMismatch);
    // 3e10 is a valid number but beyond the 32-bit limit of 2147483647, so the error is overflow
    // and not a type mismatch.
    EXPECT_EQ(ErrorOf([&] { t.setFieldByName("Qty", 3e10); }), err::kOverflow);
    EXPECT_EQ(ErrorOf([&] { t.setFieldByName("Nope", 1); }), err::kInvalidCall);
}

TEST(MemTable, NavigationAndCloseThatEmpties) {
    MemTable t;
    Fill(t);
    QStringList seen;
    // eof becomes true only when next steps past the last row, so the loop sees all three rows.
    for (t.first(); !t.eof(); t.next()) {
        seen << t.fieldByName("OrderNo").toString();
    }
    EXPECT_EQ(seen, (QStringList{"N0", "N1", "N2"}));
    t.last();
    t.prior();
    EXPECT_EQ(t.recNo(), 1);
    t.close();
    t.open();
    // Closing drops the rows but keeps the four fields. An empty table has no current row: recNo
    // is -1, and bof and eof hold together.
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(t.fieldCount(), 4);
    EXPECT_EQ(t.recNo(), -1);
    EXPECT_TRUE(t.bof() && t.eof());
}

TEST(MemTable, SuspendedTableAnnouncesOnceWhenItResumes) {
    MemTable t;
    Fill(t);
    Recorder r;
    // Attached after Fill, so the log starts without the rows added there.
    t.addObserver(&r);
    {
        const MemTable::UpdateGuard outer(t);
        {
            const MemTable::UpdateGuard inner(t);
            for (int i = 0; i < 3; ++i) {
                t.locate("OrderNo", "N1");
                t.setFieldByName("Qty", i);
                t.post();
            }
            t.locate("OrderNo", "N0");
            t.setFieldByName("Qty", 1);
            t.post();
        }
        // The inner guard has ended but the outer one still holds, so nothing may be announced
        // yet.
        EXPECT_TRUE(r.log.isEmpty());
    }
    // Three posts to row 1 come out as one change, and the rows follow in the order they were
    // first changed.
    EXPECT_EQ(r.log, (QStringList{"changed 1", "changed 0"}));
    r.log.clear();
    {
        const MemTable::UpdateGuard guard(t);
        t.append();
        t.setFieldByName("OrderNo", "N3");
        t.post();
        t.locate("OrderNo", "N0");
        t.setFieldByName("Qty", 2);
        t.post();
        t.append();
        t.setFieldByName("OrderNo", "N4");
        t.post();
        t.locate("OrderNo", "N3");  // a row added in this suspension comes with the insertion
        t.setFieldByName("Qty", 3);
        t.post();
        // Observers still know only the 3 rows from before the guard, though the table already
        // holds 5. The count reaches 5 once the insertion is announced.
        EXPECT_EQ(t.announcedCount(), 3);
    }
    // The added rows as one insertion, so that a grid keeps its current row.
    EXPECT_EQ(r.log, (QStringList{"aboutToInsert 3-4", "inserted 3-4", "changed 0"}));
    EXPECT_EQ(t.announcedCount(), 5);
    r.log.clear();
    {
        const MemTable::UpdateGuard guard(t);
        t.append();
        t.post();
        // A deletion inside a suspension can't be told as insertions and changes, so the whole
        // batch becomes one reset.
        t.deleteRecord();
    }
    EXPECT_EQ(r.log, (QStringList{"aboutToReset", "reset"}));
    r.log.clear();
    {
        const MemTable::UpdateGuard guard(t);
        t.clearRows();
        t.append();
        t.setFieldByName("OrderNo", "N9");
        t.post();
    }
    EXPECT_EQ(r.log, (QStringList{"aboutToReset", "reset"}));
    r.log.clear();
    // Without a guard each step is announced at once. The table held only N9 at row 0, so the new
    // row is number 1.
    t.append();
    t.post();
    t.deleteRecord();
    EXPECT_EQ(r.log,
              (QStringList{"aboutToInsert 1-1", "inserted 1-1", "aboutToRemove 1", "removed 1"}));
    // The recorder is declared after the table and is destroyed first, so it is taken off while
    // both still exist.
    t.removeObserver(&r);
}

}  // namespace

namespace {

TEST(MemTable, WriteRowAddsOrUpdatesByKeyWholeOrNotAtAll) {
    MemTable t;
    Fill(t);  // N0..N2
    Recorder r;
    t.addObserver(&r);
    const MemTable::NamedValues n4 = {{"OrderNo", QStringLiteral("N4")}, {"Qty", 7}};
    // True means a row was added, false that an existing one was updated. An added row also
    // becomes the current one.
    EXPECT_TRUE(t.writeRow(QStringLiteral("N4"), n4));
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_EQ(t.findKey(QStringLiteral("N4")), 3);
    EXPECT_FALSE(
        t.writeRow(QStringLiteral("N1"), {{"Qty", QStringLiteral(" 12 ")}, {"Price", 1.5}}));
    EXPECT_EQ(t.value(1, 1).toInt(), 12);  // text converted as setFieldByName would
    EXPECT_EQ(t.value(1, 0).toString(), QStringLiteral("N1"));
    EXPECT_EQ(r.log, (QStringList{"aboutToInsert 3-3", "inserted 3-3", "changed 1"}));
    // A value that cannot be converted leaves the row and the table as they were.
    EXPECT_EQ(ErrorOf([&] {
                  // Price comes first and is valid, Qty fails. Price must still read 1.5
                  // afterwards, so no value may be stored until all of them have converted.
                  t.writeRow(QStringLiteral("N1"), {{"Price", 2.0}, {"Qty", QStringLiteral("x")}});
              }),
              err::kTypeMismatch);
    EXPECT_EQ(ErrorOf([&] {
                  // The same holds for a new key: the failed call must not leave a half-filled row
                  // behind, and the count stays at 4.
                  t.writeRow(QStringLiteral("N9"),
                             {{"OrderNo", QStringLiteral("N9")}, {"Qty", QStringLiteral("x")}});
              }),
              err::kTypeMismatch);
    EXPECT_EQ(t.value(1, 2).toDouble(), 1.5);
    EXPECT_EQ(t.recordCount(), 4);
    EXPECT_EQ(ErrorOf([&] {
                  t.writeRow(QStringLiteral("N1"), {{"NoSuchField", 1}});
              }),
              err::kInvalidCall);
    // A changed key is found under its new text.
    t.writeRow(QStringLiteral("N4"), {{"OrderNo", QStringLiteral("N5")}});
    EXPECT_EQ(t.findKey(QStringLiteral("N5")), 3);
    EXPECT_EQ(t.findKey(QStringLiteral("N4")), -1);
}

// Rows rewritten in place: a cell given its own value again (also as a text that converts to
// it) announces nothing; a changed value or key does, and the key is found under its new text.
TEST(MemTable, SetValueAnnouncesOnlyChanges) {
    MemTable t;
    Fill(t);  // N0..N2, Qty 10, 20, 30
    Recorder r;
    t.addObserver(&r);
    // The text is converted before it is compared: "20" becomes 20, which the cell already holds.
    t.setValue(1, 1, QStringLiteral("20"));
    t.setValue(1, 0, QStringLiteral("N1"));
    EXPECT_TRUE(r.log.isEmpty()) << r.log.join(", ").toStdString();
    t.setValue(1, 1, 21);
    t.setValue(2, 2, 0.0);                   // an empty cell given 0 is a change
    t.setValue(0, 0, QStringLiteral("N1"));  // two rows with one key: the first is found
    EXPECT_EQ(r.log, (QStringList{"changed 1", "changed 2", "changed 0"}));
    EXPECT_EQ(t.value(1, 1).toInt(), 21);
    EXPECT_EQ(t.findKey(QStringLiteral("N1")), 0);
    EXPECT_EQ(t.findKey(QStringLiteral("N0")), -1);
    t.setValue(0, 0, QStringLiteral("N7"));
    // Row 1 had the same key all along. Once row 0 gives the key up, the lookup must fall to row 1
    // and not lose the key.
    EXPECT_EQ(t.findKey(QStringLiteral("N1")), 1);
    EXPECT_EQ(t.findKey(QStringLiteral("N7")), 0);
}

TEST(MemTable, ARowKeepsItsVersionAsOtherRowsComeAndGo) {
    MemTable t;
    Fill(t);
    // Row -1 adds a new row; any other number here is an existing row, found by its key.
    t.writeRowAt(-1, {{"OrderNo", QStringLiteral("N3")}}, grid::RowVersion{20260105, 93015});
    t.writeRowAt(t.findKey(QStringLiteral("N1")), {{"Qty", 5}}, grid::RowVersion{1, 2});
    t.writeRowAt(t.findKey(QStringLiteral("N1")), {{"Qty", 6}});  // no version: kept
    t.locate("OrderNo", "N1");
    t.setFieldByName("Qty", 8);
    t.post();  // an edit keeps it too
    EXPECT_EQ(t.rowVersion(1).major, 1);
    EXPECT_EQ(t.rowVersion(1).minor, 2);
    t.locate("OrderNo", "N0");
    t.deleteRecord();
    // Deleting row 0 moves N3 from 3 to 2, and its version must move with it. N2 was never given
    // one and reads 0.
    const int n3 = t.findKey(QStringLiteral("N3"));
    ASSERT_EQ(n3, 2);
    EXPECT_EQ(t.rowVersion(n3).major, 20260105);
    EXPECT_EQ(t.rowVersion(n3).minor, 93015);
    EXPECT_EQ(t.rowVersion(t.findKey(QStringLiteral("N2"))).major, 0);
}

TEST(MemTable, RowsAddedToAnEmptySuspendedTableComeAsOneReset) {
    MemTable t;
    t.addField("OrderNo", FieldKind::Text);
    t.setKeyField("OrderNo");
    Recorder r;
    t.addObserver(&r);
    {
        const MemTable::UpdateGuard guard(t);
        for (const char* key : {"A", "B"}) {
            t.writeRow(QString::fromLatin1(key), {{"OrderNo", QString::fromLatin1(key)}});
        }
        // Neither row counts as announced while the guard lasts. With no rows known to observers
        // beforehand, the batch ends in a reset and not in an insertion of 0-1.
        EXPECT_EQ(t.announcedCount(), 0);
    }
    EXPECT_EQ(r.log, (QStringList{"aboutToReset", "reset"}));
}

}  // namespace
