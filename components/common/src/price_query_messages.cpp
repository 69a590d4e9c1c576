/*
 * Packs and reads a price query request laid out as head, product records and tail, and splits
 * delimited text into tokens. Sizing and packing take their product count from the same helper, so
 * both cover the same records. Packing reports failure as 0, reading as -1.
 */
#include "pelk/common/price_query_messages.h"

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
    // The clamp to 0 comes before the cast, as -1 cast to size_t would let every held record
    // through. With 3 records held, a count of 5 gives 3.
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
    // Checked before the first write, so a return of 0 leaves the buffer untouched.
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
    // The object and the caller's offset change only from here on, so a failed read leaves both as
    // they were.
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

// A run of delimiters counts as one: "a,,b" split at "," gives "a", "b", then nullopt. The
// returned view points into text_.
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

}  // namespace pelk::common::price_query
