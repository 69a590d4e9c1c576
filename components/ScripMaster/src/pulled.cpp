#include "pulled.h"

#include <cstring>

#include "pelk/scripmaster/exports.h"
#include "state.h"

namespace scripmaster {
namespace {

namespace api = pelk::scripmaster;

// The layout every pulled record follows: `ints` 32-bit integers, then pointer-sized text
// references at the next 8-aligned offset.
class Pulled {
public:
    Pulled(void* record, size_t ints) : bytes_(static_cast<uint8_t*>(record)), ints_(ints) {}

    void Int(size_t index, int32_t value) { std::memcpy(bytes_ + 4 * index, &value, 4); }
    int32_t Int(size_t index) const {
        int32_t v;
        std::memcpy(&v, bytes_ + 4 * index, 4);
        return v;
    }
    void Ints(const int32_t* values, size_t from, size_t count) {
        std::memcpy(bytes_ + 4 * from, values + from, 4 * count);
    }
    // Copies into the i-th text buffer, which holds `characters` characters and a terminator.
    void Text(size_t i, std::string_view text, size_t characters) {
        char* buffer = nullptr;
        std::memcpy(&buffer, bytes_ + TextOffset(i), sizeof buffer);
        CopyBounded(buffer, characters + 1, text);
    }

private:
    size_t TextOffset(size_t i) const { return (4 * ints_ + 7) / 8 * 8 + sizeof(char*) * i; }
    uint8_t* bytes_;
    size_t ints_;
};

std::string_view OrBlank(std::string_view text) {
    return text.empty() ? " " : text;
}

}  // namespace

void PopulateMarketWatchRec(const QueuedPrice& q, void* caller) {
    Pulled out(caller, 81);
    std::array<int32_t, 81> n = q.n;
    const auto& sizes = api::kPriceUpdateTextSizes;
    out.Text(0, q.series.view(), sizes[0]);
    out.Text(1, TrimTrailingSpaces(q.name.view()), sizes[1]);
    out.Text(6, q.contract.view(), sizes[6]);
    out.Text(2, q.unique.view(), sizes[2]);
    out.Text(3, q.mark.view(), sizes[3]);
    out.Text(7, q.status.view(), sizes[7]);
    out.Text(8, q.sector.view(), sizes[8]);
    out.Text(9, q.board.view(), sizes[9]);
    out.Text(10, q.spare.view(), sizes[10]);
    Component::Get().Logf(kLogRecord, "PopulateMarketWatchRec -->[%s]", q.name.c_str());
    const bool dayTrade = n[56 / 4] >= 1;
    if (!dayTrade) {
        n[248 / 4] = 0;
    }
    out.Text(5, dayTrade ? q.tradedValue.view() : std::string_view(" "), sizes[5]);
    if (n[256 / 4] < 0) {
        n[256 / 4] = 0;
    }
    if (n[52 / 4] < 1) {
        n[220 / 4] = 0;
        n[224 / 4] = 0;
    }
    if (n[60 / 4] < 1) {
        n[260 / 4] = 0;
        n[264 / 4] = 0;
    }
    out.Text(4, n[48 / 4] == 1 ? q.ipoQty.view() : std::string_view(" "), sizes[4]);
    out.Ints(n.data(), 0, n.size());
}

void PopulateDepthRec(const QueuedDepth& q, const std::array<std::string, 6>& lists, void* caller) {
    Pulled out(caller, 53);
    out.Ints(q.n.data(), 0, 53);
    // References 212..232: bid prices, quantities, orders, then offer prices, quantities, orders.
    static constexpr size_t kListOf[6] = {3, 4, 5, 0, 1, 2};
    for (size_t i = 0; i < 6; ++i) {
        out.Text(i, lists[kListOf[i]], api::kDepthListSize);
    }
    Component::Get().Logf(kLogRecord, "No. bid Level %ld  No. Offer level %ld ",
                          static_cast<long>(q.n[192 / 4]), static_cast<long>(q.n[196 / 4]));
}

void PopulateSpreadDepthRec(const QueuedDepth& q, void* caller) {
    Pulled out(caller, 48);
    out.Ints(q.n.data(), 0, 48);
}

void PopulateIpoQuoteRec(const QueuedIpo& q, void* caller) {
    Pulled out(caller, 12);
    out.Ints(q.n.data(), 0, 12);
    for (size_t i = 0; i < 5; ++i) {
        out.Text(i, q.qty[i].view(), api::kIpoQuoteTextSize);
    }
}

void PopulateTickermsgRec(const QueuedTicker& q, void* caller) {
    Pulled out(caller, 5);
    out.Int(0, std::max(0, q.n[0]));
    out.Ints(q.n.data(), 1, 4);
    out.Text(0, q.unique.view(), api::kTickerTextSize);
    Component::Get().Logf(kLogRecord,
                          "PopulateTickermsgRec Time[%ld] SYMBOL[%s] NETCHANGE[%d] LTP[%ld] "
                          "TickDirection[%ld]",
                          static_cast<long>(q.n[0]), q.unique.c_str(), q.n[3],
                          static_cast<long>(q.n[1]), static_cast<long>(q.n[4]));
    Component::Get().Log(kLogRecord, "inside populate ticker");
}

void PopulateOptionChainRec(const OptionRow& row, std::string_view expiry, void* caller) {
    const bool underlying = row.n[56 / 4] <= 0;
    Pulled out(caller, 22);
    out.Ints(row.n.data(), 0, 22);
    const auto& sizes = api::kOptionChainTextSizes;
    out.Text(0, OrBlank(row.month[0].view()), sizes[0]);
    out.Text(1, OrBlank(row.month[1].view()), sizes[1]);
    out.Text(2, OrBlank(row.month[2].view()), sizes[2]);
    out.Text(3, OrBlank(row.underlying.view()), sizes[3]);
    out.Text(4, OrBlank(expiry), sizes[4]);
    out.Text(5, underlying ? " " : OrBlank(row.callUnique.view()), sizes[5]);
    out.Text(6, underlying ? " " : OrBlank(row.putUnique.view()), sizes[6]);
    Component::Get().Logf(kLogRecord,
                          "in scripmaster piSource->st_PUniqueSymbol -->[%s] "
                          "piSource->st_CUniqueSymbol-->[%s]",
                          row.putUnique.c_str(), row.callUnique.c_str());
}

}  // namespace scripmaster
