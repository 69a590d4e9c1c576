#include <gtest/gtest.h>

#include "core/vb/VbError.h"
#include "line_reader.h"

namespace {

using linereader::LineReader;

const QByteArray kEquity =
    "HEAD|a|b|c|d|e|f|g|h|i\n"
    "NSE|ACCT|1-22|ACC|k|EQ|k|k|k|A\r\n"
    "BSE|INFT|2-5|INF|k|A|k|k|k|A\n"
    "NSE|OLD|1-9|OLD|k|EQ|k|k|k|S\n"
    "NSE|NOUNQ||NOUNQ|k|EQ|k|k|k|A\n"
    "NSE|ACCT|1-23|ACC|k|BE|k|k|k|A\n"
    "NSE|LAST|1-99|LAST|k|EQ|k|k|k|A";  // no final line end: never read

const QByteArray kDerivatives =
    "HEAD\n"
    "NSE|NF|3-1|NIFTY|k|NIFTY24|50|7|FX|IDF|0|k|k|A\n"
    "BSE|BO|3-2|SENSEX|k|SENSEXOP|10|7|OP|STO|100|k|k|a\r\n"
    "NSE|SO|3-3|TATA|k|TATAOC|25|5|OC|STO|200|k|k|A\n"
    "NSE|SF|3-4|TATA|k|TATAFUT|25|5|FX|STF|0|k|k|A\n";

class LineReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reader.setvalue();
        reader.ScripTextRead(kEquity, "EQ");
        reader.ScripTextRead(kDerivatives, "FO");
    }
    LineReader reader;
};

TEST_F(LineReaderTest, EquityRowsKeepTheirLineNumbersAndDerivativesFollow) {
    // Seven pieces of the equity text and six of the derivatives text.
    EXPECT_EQ(reader.total(), 6 + 5);
    EXPECT_EQ(reader.GetUniqueSymbol("ACC"), "1-23");
    EXPECT_EQ(reader.GetSymbolPosition("ACC"), 5);
    EXPECT_EQ(reader.GetSymbolPosition("NOPE"), 0);
    EXPECT_EQ(reader.GetUniqueSymbol("OLD"), "");
    EXPECT_EQ(reader.GetUniqueSymbol("LAST"), "");
    EXPECT_EQ(reader.GetSeries("1-22"), "EQ");
    EXPECT_EQ(reader.GetExchangeID("2-5"), "BSE");
    EXPECT_EQ(reader.GetSymbolPosition("NIFTY24"), 6);
    EXPECT_EQ(reader.GetLotSize("NIFTY24"), 50);
    EXPECT_EQ(reader.GetStrikePrice("TATAOC"), 200);
    EXPECT_EQ(reader.GetExghSymbol("3-1"), "NIFTY");
    EXPECT_EQ(reader.GetCIFCode("ACC"), "ES");
    EXPECT_EQ(reader.GetProduct("NIFTY24"), 7);
    const QStringList stocks = reader.GetOnlyStocks();
    EXPECT_EQ(stocks.size(), reader.total() + 1);
    EXPECT_EQ(stocks[1], "ACC");
    EXPECT_EQ(reader.GetOnlyIndex()[6], "NIFTY24");
}

TEST_F(LineReaderTest, SegmentGroupsAndTheirLotSizes) {
    EXPECT_EQ(reader.GroupColumn("EQNSE", 0).mid(0, 3), QStringList({"ACC", "NOUNQ", "ACC"}));
    EXPECT_EQ(reader.GetAllUnqSymbolsEQBSE()[0], "2-5");
    EXPECT_EQ(reader.GetAllTrdSymbolsEQNSE()[0], "ACCT");
    EXPECT_EQ(reader.GroupColumn("DRNSE", 0).mid(0, 2), QStringList({"NIFTY", "TATA"}));
    // IDF goes to the futures and the options lists; BSE OP passes the options test.
    EXPECT_EQ(reader.GroupColumn("OPNSE", 0).mid(0, 3), QStringList({"NIFTY", "SENSEX", "TATA"}));
    EXPECT_EQ(reader.GetExchgLotSize("NIFTY", " nse ", " fx "), 50);
    EXPECT_EQ(reader.GetExchgLotSize("ACC", "nse", " equity "), 1);
    EXPECT_EQ(reader.GetExchgTickSize("TATA", "NSE", "OP"), 1);
    EXPECT_EQ(reader.GetExchgLotSize("TATA", "BSE", "OP"), 0);
}

TEST_F(LineReaderTest, ProductTypesAndUniqueIds) {
    const struct {
        const char* unique;
        int32_t type;
    } cases[] = {{"1-22", 0}, {"3-2", 3}, {"3-3", 0}, {"3-4", 1}, {"none", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(reader.GETPRODUCT_TYPE(c.unique), c.type) << c.unique;
    }
    EXPECT_EQ(reader.GETUNIQID("acc", "nse", "ES"), "1-22");
    EXPECT_EQ(reader.GETUNIQID(" tata ", "NSE", "FX"), "3-3");
    EXPECT_EQ(reader.GETUNIQID("x", "NSE", "ES"), "");
}

TEST(LineReaderErrors, ShortLinesAndBadNumbersRaiseAndKeepWhatWasRead) {
    LineReader reader;
    reader.setvalue();
    EXPECT_THROW(reader.ScripTextRead("H\nNSE|A|1-1|A|k|EQ|k|k|k|A\nNSE|B|1-2\n", "EQ"),
                 err::VbError);
    EXPECT_EQ(reader.GetUniqueSymbol("A"), "1-1");
    try {
        reader.ScripTextRead("H\nNSE|X|3-9|X|k|XF|lots|5|FX|STF|0|k|k|A\n", "FO");
        FAIL();
    } catch (const err::VbError& e) {
        EXPECT_EQ(e.number(), err::kTypeMismatch);
    }
    reader.MasterInvestorTextRead("H|x|OFF1|NEQ|NFO|BEQ\nINV1|First|X\nINV1|Again|Y\n");
    EXPECT_EQ(reader.GetOfficeID(), "OFF1");
    EXPECT_EQ(reader.GetBseEqID(), "BEQ");
    EXPECT_EQ(reader.GetUniqueName("INV1"), "Again");
    EXPECT_EQ(reader.GetUniqueName("INV9"), "");
    EXPECT_THROW(reader.MasterInvestorTextRead("H|x\n"), err::VbError);
}

}  // namespace
