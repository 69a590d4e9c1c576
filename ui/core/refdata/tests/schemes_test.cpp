// The fund scheme record's held amounts and flag, and the scheme lists' filters and lookup.
#include <gtest/gtest.h>

#include <memory>

#include "core/refdata/FundIpoRecords.h"
#include "core/vb/VbError.h"

namespace {

// The record is const, so the readers called without an argument must work on a const object; the
// same names with an argument are the setters.
TEST(FundScheme, NewRecordIsEmpty) {
    const CMF s;
    EXPECT_EQ(s.SchemeName, "");
    EXPECT_EQ(s.FundName, "");
    EXPECT_EQ(s.UIIndex, 0);
    EXPECT_EQ(s.MinSubscriptionAmount(), 0);
    EXPECT_EQ(s.NAV, 0);
    EXPECT_FALSE(s.IsNFO);
    EXPECT_FALSE(s.RegNo());
}

TEST(FundScheme, AmountsAreHeldWholeHalvesToEven) {
    const struct {
        double set;
        double read;
    } cases[] = {{4999.5, 5000}, {5000.5, 5000}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {50000.4, 50000}};
    for (const auto& c : cases) {
        CMF s;
        s.MinSubscriptionAmount(c.set);
        s.PANReqAmount(c.set);
        EXPECT_EQ(s.MinSubscriptionAmount(), c.read) << c.set;
        EXPECT_EQ(s.PANReqAmount(), c.read) << c.set;
    }
}

TEST(FundScheme, OverflowRaisesAndKeepsTheOldValue) {
    CMF s;
    s.PANReqAmount(100);
    try {
        // 3e9 lies above 2147483647, the largest signed 32-bit integer. FAIL leaves the test at
        // once, so the checks after the block run only when a VbError was raised.
        s.PANReqAmount(3e9);
        FAIL() << "no overflow";
    } catch (const err::VbError& e) {
        EXPECT_EQ(e.number(), err::kOverflow);
    }
    EXPECT_EQ(s.PANReqAmount(), 100);
    s.RegNo(true);
    EXPECT_TRUE(s.RegNo());
    s.RegNo(false);
    EXPECT_FALSE(s.RegNo());
}

std::shared_ptr<CMF> Scheme(const char* symbol, const char* exchange, bool recommended = false,
                            const char* category = "Equity", const char* house = "Arvan") {
    auto s = std::make_shared<CMF>();
    s->PelkUniquesymbol = QString::fromLatin1(symbol);
    s->SchemeName = QString::fromLatin1(symbol) + QStringLiteral(" Fund");
    s->Exchange = QString::fromLatin1(exchange);
    s->TolmoRecFlag = recommended;
    s->SchemeCategory = QString::fromLatin1(category);
    s->SubCatogory = QStringLiteral("Large Cap");
    s->AmcName = QString::fromLatin1(house);
    return s;
}

class SchemeLists : public ::testing::Test {
protected:
    void SetUp() override {
        auto master = std::make_shared<CMFCollection>();
        // A2 carries the exchange "All" and is listed for NSE and BSE alike; A4 has blanks around
        // its category and the other house; A6 has the lower-case "all" as a category of its own.
        master->Add(Scheme("A1", "NSE", true));
        master->Add(Scheme("A2", "All"));
        master->Add(Scheme("A3", "BSE", true));
        master->Add(Scheme("A4", "NSE", false, " Equity ", "Bhor"));
        master->Add(Scheme("A5", "NSE", true, "Debt"));
        master->Add(Scheme("A6", "NSE", false, "all"));
        // The master list is reached through a global reference, so a fresh one for each test
        // keeps records added by one test out of the next.
        refdata::MFMasterList() = master;
    }
    static QString Symbols() {
        QString out;
        for (const auto& s : *refdata::MFDisplayList()) {
            out += s->PelkUniquesymbol + u' ';
        }
        return out.trimmed();
    }
};

TEST_F(SchemeLists, DisplayFilters) {
    // Categories are compared trimmed on both sides: the filter " Equity " finds A1, and the
    // filter "Equity" with house Bhor finds A4, stored as " Equity ".
    const struct {
        bool recommended;
        const char *category, *house, *exchange, *expected;
    } cases[] = {
        {false, "All", "All", "NSE", "A1 A2 A4 A5 A6"},
        {true, "All", "All", "NSE", "A1 A5"},
        {false, " All ", "All", "NSE", "A1 A2 A4 A5 A6"},  // spaces around All: no filter
        {false, "all", "All", "NSE", "A6"},                // lower case is no wildcard
        {false, " Equity ", "All", "NSE", "A1 A2 A4"},
        {false, "equity", "All", "NSE", ""},
        {false, "Equity", "Bhor", "NSE", "A4"},
        {false, "All", "All", "All", "A2"},   // Exch "All" is no wildcard
        {false, "All", "All", " NSE", "A2"},  // the exchange is not trimmed
    };
    for (const auto& c : cases) {
        const QString category = QString::fromLatin1(c.category);
        const QString house = QString::fromLatin1(c.house);
        const QString exchange = QString::fromLatin1(c.exchange);
        // The call with the _Rec suffix lists flagged and unflagged records alike; GetDisplayList
        // keeps the flagged ones, here A1 and A5 of the five that pass for NSE.
        if (c.recommended) {
            CMFCollection::GetDisplayList(category, QStringLiteral("All"), house, exchange);
        } else {
            CMFCollection::GetDisplayList_Rec(category, QStringLiteral("All"), house, exchange);
        }
        EXPECT_EQ(Symbols(), QString::fromLatin1(c.expected))
            << c.category << "|" << c.house << "|" << c.exchange;
    }
    // The display list refers to the master's records.
    CMFCollection::GetDisplayList_Rec("All", "All", "All", "BSE");
    // The BSE list is A2, A3, so its second entry must be the very object that is third in the
    // master, not a copy.
    EXPECT_EQ(refdata::MFDisplayList()->Item(2).get(), refdata::MFMasterList()->Item(3).get());
    refdata::MFMasterList() = std::make_shared<CMFCollection>();
    CMFCollection::GetDisplayList_Rec("All", "All", "All", "BSE");
    EXPECT_EQ(refdata::MFDisplayList()->Count(), 0);
}

TEST_F(SchemeLists, SearchListAndLookup) {
    CMFCollection::GetBinSearchDisplayList("All", "All", "All");
    EXPECT_EQ(refdata::MFSearchList()->Count(), 6);
    CMFCollection::GetBinSearchDisplayList("Equity", "All", "All");
    EXPECT_EQ(refdata::MFSearchList()->Count(), 0);

    CMFCollection& master = *refdata::MFMasterList();
    // A second A3 at the end of the list: the lookup trims the key and returns the last match, not
    // the first.
    auto twin = Scheme("A3", "BSE");
    twin->SchemeName = QStringLiteral("Later");
    master.Add(twin);
    EXPECT_EQ(master.CCollectionEx_Item(QStringLiteral(" A3 "))->SchemeName, "Later");
    // An unknown symbol gives a placeholder record, not a null pointer, and its symbol is empty.
    // Item, which counts from 1, does give null outside its range.
    const auto none = master.CCollectionEx_Item(QStringLiteral("ZZ"));
    EXPECT_EQ(none->SchemeName, "ABCD");
    EXPECT_EQ(none->PelkUniquesymbol, "");
    EXPECT_EQ(master.Item(0), nullptr);
    EXPECT_EQ(master.Item(master.Count() + 1), nullptr);
}

TEST_F(SchemeLists, MoreThan32766EntriesOverflow) {
    auto master = std::make_shared<CMFCollection>();
    const auto one = Scheme("X", "NSE");
    for (int i = 0; i < 32767; ++i) {
        master->Add(one);
    }
    refdata::MFMasterList() = master;
    EXPECT_THROW(CMFCollection::GetDisplayList_Rec("All", "All", "All", "NSE"), err::VbError);
    // Raises although the first entry already matches, since the search for the last match goes on
    // through the list.
    EXPECT_THROW(master->CCollectionEx_Item(QStringLiteral("X")), err::VbError);
}

}  // namespace
