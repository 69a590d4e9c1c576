// The day's risk alerts are what the servers send: kinds 0 to 7, each body whole for its kind
// and telling something a desk could act on; every kind with a body comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>

#include "pelk/common/risk_alert_messages.h"
#include "pelk/gen/day_book.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/start_of_day.h"

namespace {

namespace risk = pelk::common::risk;

// The kinds gathered in the loop are counted only at the end, so a failed ASSERT inside it ends
// the test before that count is made.
TEST(StartOfDayAlerts, EveryAlertIsARealBodyOfItsKind) {
    constexpr int32_t kDate = 20240115;
    const auto universe = pelk::gen::BuildUniverse(1, pelk::gen::Size::Small, kDate);
    const auto book = pelk::gen::BuildDayBook(universe, 1);
    const auto day = pelk::gen::BuildStartOfDay(book, kDate, 1);
    std::set<int32_t> kinds;
    for (const auto& a : day.alerts) {
        SCOPED_TRACE("kind " + std::to_string(a.type));
        ASSERT_GE(a.type, risk::kAlertNone);
        ASSERT_LE(a.type, risk::kAlertFNOMargin);
        // The message string holds raw bytes. The view is given its length outright, so a zero
        // byte inside a body does not cut it short.
        const pelk::common::ConstBytes body(reinterpret_cast<const uint8_t*>(a.message.data()),
                                            a.message.size());
        EXPECT_TRUE(risk::BodyHoldsLayout(a.type, body));
        kinds.insert(a.type);
        // Unpack takes the offset by pointer, so each alert needs its own one starting at 0.
        int offset = 0;
        switch (a.type) {
            case risk::kAlertNone:
                EXPECT_TRUE(a.message.empty());
                break;
            case risk::kAlertMTM: {
                risk::TMTMAlert m;
                ASSERT_GE(m.Unpack(body, &offset), 0);
                EXPECT_GT(m.m_CLevel, 0);
                EXPECT_LT(m.m_CLevel, 10);
                EXPECT_GT(m.m_MTMPer, 0);
                // The figure is a share in which 10000 stands for the whole, so 2500 would be a
                // loss of a quarter.
                EXPECT_LE(m.m_MTMPer, 10000) << "a loss of at most the whole";
                break;
            }
            case risk::kAlertCash: {
                risk::TCashAlert m;
                ASSERT_GE(m.Unpack(body, &offset), 0);
                EXPECT_GT(m.m_ShortAmount, 0);
                EXPECT_LT(m.m_ShortAmount, m.m_SettlAmount);
                EXPECT_EQ(m.m_SettlDate, kDate);
                break;
            }
            case risk::kAlertDelivery: {
                risk::TDeliveryAlert h;
                ASSERT_GE(h.Unpack(body, &offset), 0);
                EXPECT_GT(h.m_NoofRecord, 0);
                // The header is followed by exactly as many records as it announces. With
                // m_NoofRecord 3 the message must be kSize plus three times the record's kSize, so
                // a missing or a spare byte fails.
                EXPECT_EQ(a.message.size(),
                          risk::TDeliveryAlert::kSize + static_cast<size_t>(h.m_NoofRecord) *
                                                            risk::TDeliveryAlert_rec::kSize);
                break;
            }
            // The remaining kinds are not unpacked here; BodyHoldsLayout above has already checked
            // their shape.
            default:
                EXPECT_FALSE(a.message.empty());
                break;
        }
    }
    // The range checks above leave eight possible kinds, so eight distinct ones mean that each
    // came at least once, the empty kind 0 included.
    EXPECT_EQ(kinds.size(), 8u);
}

// The day's news are texts a broker sends its dealers: each says something in words, none is a
// filler of one character, and the longest still fits a news item.
TEST(StartOfDayNews, EveryNewsItemIsAText) {
    constexpr int32_t kDate = 20240115;
    const auto universe = pelk::gen::BuildUniverse(1, pelk::gen::Size::Small, kDate);
    const auto day = pelk::gen::BuildStartOfDay(pelk::gen::BuildDayBook(universe, 1), kDate, 1);
    ASSERT_FALSE(day.news.empty());
    size_t longest = 0;
    for (const auto& n : day.news) {
        SCOPED_TRACE(n.text.substr(0, 40));
        EXPECT_EQ(n.date, kDate);
        std::set<std::string> words;
        std::string word;
        size_t run = 0;
        for (size_t i = 0; i < n.text.size(); ++i) {
            // Counts equal characters in a row up to i; the index test keeps the first character
            // from looking before the text. "wait..." reaches 3 and passes, while a fourth dot
            // would fail.
            run = i > 0 && n.text[i] == n.text[i - 1] ? run + 1 : 1;
            EXPECT_LT(run, 4u) << "a filler at " << i;
            // isalpha is undefined for negative values, which a plain char can hold, hence the
            // cast.
            if (std::isalpha(static_cast<unsigned char>(n.text[i])) != 0) {
                word += n.text[i];
            } else if (!word.empty()) {
                // exchange hands the finished word to the set and leaves an empty one for the next
                // letters. The set keeps a repeated word once.
                words.insert(std::exchange(word, std::string()));
            }
        }
        EXPECT_GE(words.size(), 4u) << "words";
        longest = std::max(longest, n.text.size());
    }
    // Without one long text the upper limit below would pass on short items alone.
    EXPECT_GT(longest, 900u) << "one long item";
    EXPECT_LE(longest, 1023u);
}

}  // namespace
