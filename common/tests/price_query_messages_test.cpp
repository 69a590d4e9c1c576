// The price query request's wire form and the list tokenizer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/price_query_messages.h"

namespace {

namespace pc = pelk::common;
namespace pq = pelk::common::price_query;

// The symbol count is taken from the list, so a record built here agrees with its own entries. The
// wrong count tested below is set on the request, in m_NoOfPrd.
pq::TProductRec Product(int32_t product, int32_t exchange,
                        const std::vector<std::string>& symbols) {
    pq::TProductRec p;
    p.m_Product = product;
    p.m_ExDestination = exchange;
    p.m_NoOfSymbol = static_cast<int16_t>(symbols.size());
    for (const std::string& s : symbols) {
        pq::TSymbolRec r;
        pc::SetText(r.m_Symbol, s);
        p.AddEntry(r);
    }
    return p;
}

// The 8192-byte buffer is larger than both limits tested below, 1024 and 6144, so a refusal comes
// from the message and not from the buffer. A result of 0 gives the empty string.
std::string Packed(const pq::TPriceQryReq& r, bool inPlace = false) {
    std::vector<uint8_t> out(8192);
    const int n = inPlace ? r.PackInPlace(out) : r.Pack(out);
    return std::string(out.begin(), out.begin() + n);
}

TEST(PriceQueryRequest, WireForms) {
    pq::TPriceQryReq r;
    r.m_CIFCode = 0;
    r.m_RequestType = 6;
    // The length 18 is passed because the text holds zero bytes and would otherwise end after
    // "ES".
    EXPECT_EQ(Packed(r), std::string("ES\0 \0\0\0\0\0\0\0\0\0\0\0\0\0\0", 18));

    r.m_RequestType = 0;
    r.m_NoOfPrd = 1;
    r.m_TxnTime = 1;
    r.AddProductRec(Product(2, 0, {"ACME"}));
    const std::string one = Packed(r);
    ASSERT_EQ(one.size(), 38u);
    // The literal is split so that an escape cannot swallow the digit after it: \0 followed by 1
    // would be one octal escape, and \x01 followed by 5 one hex escape.
    EXPECT_EQ(one.substr(0, 14), std::string("ES\0"
                                             "1\0\x01"
                                             "5\0NSE\0\0\x01",
                                             14));
    EXPECT_EQ(one.substr(14, 12), std::string("ACME\0\0\0\0\0\0\0\0", 12));
    EXPECT_EQ(one.substr(30), std::string("\0\0\0\0\0\0\0\x01", 8));
    EXPECT_EQ(Packed(r, true), one);

    // The count is the sender's: a count of 2 over one record writes the count and one record.
    r.m_NoOfPrd = 2;
    const std::string counted = Packed(r);
    EXPECT_EQ(counted.size(), 38u);
    EXPECT_EQ(counted[5], '\x02');

    r.m_NoOfPrd = 2;
    r.AddProductRec(Product(4, 1, {"X", "Y"}));
    pq::TPriceQryReq back;
    int offset = 0;
    const std::string both = Packed(r);
    // The request's own fields take 18 bytes, a product 8 and a symbol 12: 18 + 16 + 36 = 70.
    ASSERT_EQ(both.size(), 18 + 8 * 2 + 12 * 3u);
    ASSERT_EQ(back.Unpack(pc::AsBytes(both.data(), both.size()), &offset),
              static_cast<int>(both.size()));
    ASSERT_EQ(back.ProductCount(), 2u);
    EXPECT_EQ(back.GetProductRec(1)->m_Product, 4);
    EXPECT_STREQ(back.GetProductRec(1)->GetEntry(1)->m_Symbol, "Y");
    EXPECT_EQ(back.m_TxnTime, 1);
    EXPECT_EQ(back.GetProductRec(2), nullptr);
    // A request type outside the table reads as the last index; short bytes fail.
    std::string odd = both;
    odd[3] = '9';
    offset = 0;
    ASSERT_GT(back.Unpack(pc::AsBytes(odd.data(), odd.size()), &offset), 0);
    EXPECT_EQ(back.m_RequestType, 8);
    offset = 0;
    EXPECT_EQ(back.Unpack(pc::AsBytes(both.data(), both.size() - 1), &offset), -1);

    r.ClearProductRecs();
    EXPECT_EQ(r.ProductCount(), 0u);
    // Clearing drops the records and leaves the count, so whoever refills the request has to keep
    // m_NoOfPrd right.
    EXPECT_EQ(r.m_NoOfPrd, 2);
}

TEST(PriceQueryRequest, PackRoomLimits) {
    pq::TPriceQryReq r;
    r.m_CIFCode = 0;
    r.m_RequestType = 5;
    r.m_NoOfPrd = 1;
    // 500 symbols make 18 + 8 + 6000 = 6026 bytes: too many for Pack, but within the 6144 of
    // PackInPlace.
    r.AddProductRec(Product(2, 0, std::vector<std::string>(500, "SYM")));
    EXPECT_EQ(Packed(r), "");  // over 1024 bytes
    EXPECT_EQ(Packed(r, true).size(), 18 + 8 + 12 * 500u);
    r.ClearProductRecs();
    // 511 symbols make a product record of 8 + 6132 = 6140 bytes, which would fit in 6144 alone;
    // the request's 18 bytes bring it to 6158.
    r.AddProductRec(Product(2, 0, std::vector<std::string>(511, "SYM")));
    EXPECT_EQ(Packed(r, true), "");  // over 6144 bytes with the request's own fields
}

TEST(ListTokenizer, SplitsOnRunsOfDelimiters) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"", {}},
        {"|||", {}},
        {"0-5-ACME", {"0-5-ACME"}},
        {"A|B", {"A", "B"}},
        {"|A||B|", {"A", "B"}},
        {std::string(12000, 'x') + "|y", {std::string(12000, 'x'), "y"}},
    };
    for (const Case& c : cases) {
        pq::TListTokenizer t(c.text, "|");
        std::vector<std::string> got;
        while (const auto item = t.NextToken()) {
            got.emplace_back(*item);
        }
        EXPECT_EQ(got, c.items) << c.text.substr(0, 20);
        // A call after the end still gives no token.
        EXPECT_FALSE(t.NextToken().has_value());
    }
}

}  // namespace
