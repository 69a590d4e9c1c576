/*
 * Builds, packs and reads price query requests, and turns lists of dash-separated symbol names
 * into them. GroupUniqueSymbols splits each name, finds its row in kRequestGroups and files the
 * symbol under that row's index; AppendSymbolGroups then walks the same indexes to write product
 * records into requests. PackedSize, PackWithin and AppendSymbolGroups all depend on m_NoOfPrd
 * matching the records held, so it has to be set after records are added and before a size is
 * asked for.
 */
#include "pelk/common/price_query_messages.h"

#include <algorithm>
#include <charconv>

#include <algorithm>

namespace pelk::common::price_query {

namespace {

PriceQryReqTail TailOf(const TPriceQryReq& r) {
    PriceQryReqTail tail;
    tail.m_TxnDate = r.m_TxnDate;
    tail.m_TxnTime = r.m_TxnTime;
    return tail;
}

// The product records the count puts on the wire: positions below it that hold a record.
size_t CountedProducts(const TPriceQryReq& r) {
    // The count is raised to 0 before the cast, because a negative int16_t would turn into a huge
    // size_t. With 3 records held, a count of 5 gives 3, a count of 2 gives 2 and a count of -1
    // gives 0.
    return std::min(r.ProductCount(), static_cast<size_t>(std::max<int16_t>(0, r.m_NoOfPrd)));
}

}  // namespace

size_t TPriceQryReq::PackedSize() const {
    size_t size = PriceQryReqHead::PackedSize() + TailOf(*this).PackedSize();
    for (size_t i = 0; i < CountedProducts(*this); ++i) {
        size += products_[i].PackedSize();
    }
    return size;
}

int TPriceQryReq::PackWithin(MutableBytes out, size_t room) const {
    // The size is settled before the first byte is written, so a request that does not fit returns
    // 0 and leaves the buffer untouched.
    const size_t size = PackedSize();
    if (size > room || size > out.size()) {
        return 0;
    }
    int at = PriceQryReqHead::Pack(out);
    for (size_t i = 0; i < CountedProducts(*this); ++i) {
        at += products_[i].Pack(out.subspan(static_cast<size_t>(at)));
    }
    at += TailOf(*this).Pack(out.subspan(static_cast<size_t>(at)));
    return at;
}

int TPriceQryReq::Unpack(ConstBytes in, int* offset) {
    int at = offset != nullptr ? *offset : 0;
    PriceQryReqHead head;
    if (head.PriceQryReqHead::Unpack(in, &at) < 0) {
        return -1;
    }
    // Everything is read into locals and assigned only after the tail has been read. A short input
    // therefore returns -1 with both this object and the caller's offset unchanged.
    std::vector<TProductRec> products;
    for (int i = 0; i < head.m_NoOfPrd; ++i) {
        TProductRec p;
        if (p.Unpack(in, &at) < 0) {
            return -1;
        }
        products.push_back(std::move(p));
    }
    PriceQryReqTail tail;
    if (tail.Unpack(in, &at) < 0) {
        return -1;
    }
    static_cast<PriceQryReqHead&>(*this) = head;
    products_ = std::move(products);
    m_TxnDate = tail.m_TxnDate;
    m_TxnTime = tail.m_TxnTime;
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}

void TPriceQryReq::Dump(std::ostream& out) const {
    PriceQryReqHead::Dump(out);
    out << " m_TxnDate " << m_TxnDate << std::endl;
}

// Runs of delimiters count as one, so no token is empty: with ',' as delimiter, ",a,,b" gives "a",
// then "b", then nullopt. The returned view points into text_ and lasts only as long as that
// string is unchanged.
std::optional<std::string_view> TListTokenizer::NextToken() {
    const size_t start = text_.find_first_not_of(delimiters_, position_);
    if (start == std::string::npos) {
        position_ = text_.size();
        return std::nullopt;
    }
    size_t end = text_.find_first_of(delimiters_, start);
    if (end == std::string::npos) {
        end = text_.size();
    }
    position_ = end;
    return std::string_view(text_).substr(start, end - start);
}

// ---- request groups ----

const std::array<RequestGroup, kRequestGroupCount> kRequestGroups = {{
    {2, 1, 2, 1},
    {2, 0, 2, 0},
    {5, 0, 5, 0},
    {1, -1, 1, 0},
    {8, -1, 1, 2},
    {9, -1, 0, 4},
    {0, -1, 0, 3},
    {7, 0, 7, 0},
    {7, 1, 7, 1},
    {2, 7, 2, 7},
    {2, 8, 2, 8},
}};

// The first matching row wins and a negative exchange in a row accepts any exchange. Product 8
// with exchange 5 gives index 4, while product 7 with exchange 2 matches nothing and gives -1.
int GroupOf(int32_t product, int32_t exchange) {
    for (size_t i = 0; i < kRequestGroups.size(); ++i) {
        const RequestGroup& g = kRequestGroups[i];
        if (g.product == product && (g.exchange < 0 || g.exchange == exchange)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Only the first two dashes split, so a symbol may contain dashes itself: "2-1-AB-C" gives "2",
// "1" and "AB-C". With one dash the rest fills both later parts, so "1-AB" gives "1", "AB" and
// "AB".
UniqueParts SplitUniqueSymbol(std::string_view unique) {
    const size_t first = unique.find('-');
    if (first == std::string_view::npos) {
        return {"", "", std::string(unique)};
    }
    const std::string_view rest = unique.substr(first + 1);
    const size_t second = rest.find('-');
    if (second == std::string_view::npos) {
        return {std::string(unique.substr(0, first)), std::string(rest), std::string(rest)};
    }
    return {std::string(unique.substr(0, first)), std::string(rest.substr(0, second)),
            std::string(rest.substr(second + 1))};
}

int32_t ProductIndexOf(std::string_view productText) {
    if (productText == "0") {
        productText = "2";
    }
    // No row of kRequestGroups has product 10, so GroupUniqueSymbols drops a name that has no
    // product part, such as one without a dash.
    if (productText.empty()) {
        return 10;
    }
    return kProduct.Decode(productText);
}

SymbolGroups GroupUniqueSymbols(const std::vector<std::string>& uniques) {
    SymbolGroups groups;
    for (const std::string& unique : uniques) {
        const UniqueParts parts = SplitUniqueSymbol(unique);
        // from_chars leaves the value alone when the text does not start with a number, so the
        // exchange stays 0 for an empty or alphabetic part.
        int32_t exchange = 0;
        std::from_chars(parts.exchange.data(), parts.exchange.data() + parts.exchange.size(),
                        exchange);
        const int g = GroupOf(ProductIndexOf(parts.product), exchange);
        if (g >= 0) {
            groups[static_cast<size_t>(g)].push_back(parts.symbol);
        }
    }
    return groups;
}

// Filling continues in the last request already present, and a new one is opened only when that is
// full. head must not be an element of requests, because adding a request can move the elements
// while head is still being read.
void AppendSymbolGroups(std::vector<TPriceQryReq>& requests, const SymbolGroups& groups,
                        const TPriceQryReq& head) {
    constexpr size_t kProductBytes = 8;
    constexpr size_t kSymbolBytes = 12;
    auto fresh = [&]() -> TPriceQryReq& {
        TPriceQryReq& r = requests.emplace_back();
        r.m_CIFCode = head.m_CIFCode;
        r.m_RequestType = head.m_RequestType;
        r.m_TxnDate = head.m_TxnDate;
        r.m_TxnTime = head.m_TxnTime;
        r.m_NoOfPrd = 0;
        return r;
    };
    if (requests.empty()) {
        fresh();
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::vector<std::string>& symbols = groups[g];
        size_t next = 0;
        while (next < symbols.size()) {
            TPriceQryReq* r = &requests.back();
            // A request is worth continuing only if one product record with one symbol still fits,
            // which takes 8 + 12 = 20 bytes. This also keeps the room computed below from coming
            // out as zero, which would stop the loop from advancing.
            if (r->PackedSize() + kProductBytes + kSymbolBytes > kPackInPlaceRoom) {
                r = &fresh();
            }
            TProductRec product;
            product.m_Product = kRequestGroups[g].requestProduct;
            product.m_ExDestination = kRequestGroups[g].requestExchange;
            // With 100 bytes left, (100 - 8) / 12 gives 7 symbols. Symbols beyond that go round
            // the loop again, under a repeated product record in the next request.
            const size_t room = (kPackInPlaceRoom - r->PackedSize() - kProductBytes) / kSymbolBytes;
            const size_t n = std::min(room, symbols.size() - next);
            for (size_t i = 0; i < n; ++i) {
                TSymbolRec symbol;
                SetText(symbol.m_Symbol, symbols[next + i]);
                product.AddEntry(symbol);
            }
            product.m_NoOfSymbol = static_cast<int16_t>(n);
            r->AddProductRec(std::move(product));
            // PackedSize counts records only up to m_NoOfPrd, so without this update the next turn
            // would overestimate the room left.
            r->m_NoOfPrd = static_cast<int16_t>(r->ProductCount());
            next += n;
        }
    }
}

}  // namespace pelk::common::price_query
