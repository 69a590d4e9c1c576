#pragma once
// The filter of the trade books and of the conversion positions: exchange (5 = all), position
// kind (3 = all), product type (6 = all), unique symbol and client ("ALL" = all). A row's texts
// are compared with their blanks removed and cut to 12 characters. The row type names its
// fields Exchange, PositionKind, ProductType, UniqueSymbol and ClientId.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "pelk/common/cache_collection.h"
#include "pelk/common/strings.h"
#include "pelk/records/caches.h"
#include "pelk/records/framework.h"

namespace pelk::common {

struct TradeFilterFields {
    int32_t exchange = 5;
    int32_t positionKind = 3;
    int32_t productType = 6;
    std::string uniqueSymbol = "ALL";
    std::string clientId = "ALL";
};

// What a book asked for with a trade snapshot request ("TRDSNAP", "FOTRDSNAP", "CTODSNAP"):
// its asker and the filter, whose uniqueSymbol holds the symbol as the
// book named it ("ALL" or a display symbol) for the caller to look up. None when the request
// carries no record.
struct TradeSnapshotAsk {
    int32_t asker = 0;
    TradeFilterFields fields;
};
inline std::optional<TradeSnapshotAsk> TradeSnapshotAskOf(const void* data) {
    const auto* request = static_cast<const records::SnapshotRequest*>(data);
    if (request == nullptr || request->data == nullptr) {
        return std::nullopt;
    }
    records::TradeFilterRec f{};
    std::memcpy(&f, request->data, sizeof f);
    TradeSnapshotAsk ask;
    ask.asker = request->askerId;
    ask.fields.exchange = f.ExchangeFilter;
    ask.fields.positionKind = f.PositionKindFilter;
    ask.fields.productType = f.ProductFilter;
    ask.fields.clientId = WideToChar(f.InvestorFilter);
    ask.fields.uniqueSymbol = WideToChar(f.SymbolFilter);
    return ask;
}

// The first 12 characters of a text with its blanks removed at both ends.
inline std::string_view FilterText(std::string_view text) {
    return TrimPad(text, ' ').substr(0, 12);
}

template <typename Row>
class TradeFilter final : public CacheFilter<Row> {
public:
    explicit TradeFilter(TradeFilterFields fields) : f_(std::move(fields)) {}

    bool Match(const Row& row) const override {
        return (f_.exchange == 5 || f_.exchange == row.Exchange) &&
               (f_.positionKind == 3 || f_.positionKind == row.PositionKind) &&
               (f_.productType == 6 || f_.productType == row.ProductType) &&
               (f_.uniqueSymbol == "ALL" || f_.uniqueSymbol == FilterText(row.UniqueSymbol)) &&
               (f_.clientId == "ALL" || f_.clientId == FilterText(row.ClientId));
    }

    const TradeFilterFields& fields() const { return f_; }

private:
    TradeFilterFields f_;
};

}  // namespace pelk::common
