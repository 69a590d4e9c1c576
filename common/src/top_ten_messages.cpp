/*
 * Packs, reads and prints a reply made of a head followed by rows. The head's request type decides
 * which of two row lists Unpack fills, so at least one is empty afterwards, and Pack and Dump go
 * through both in the same order.
 */
#include "pelk/common/top_ten_messages.h"

namespace pelk::common::top_ten {

namespace {

// Rows read before a failure stay in out, so the caller hands in a scratch list. A count of 0
// reads nothing and succeeds.
template <typename Entry>
bool UnpackEntries(ConstBytes in, int* at, int16_t count, std::vector<Entry>& out) {
    for (int i = 0; i < count; ++i) {
        Entry e;
        if (e.Unpack(in, at) < 0) {
            return false;
        }
        out.push_back(e);
    }
    return true;
}

template <typename Entry>
bool PackEntries(MutableBytes out, int* at, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        const int n = e.Pack(out.subspan(static_cast<size_t>(*at)));
        if (n <= 0) {
            return false;
        }
        *at += n;
    }
    return true;
}

}  // namespace

int TTopTenResponse::Pack(MutableBytes out) const {
    int at = Head::Pack(out);
    if (at <= 0 || !PackEntries(out, &at, gainersLosers_) ||
        !PackEntries(out, &at, quantityValues_)) {
        return 0;
    }
    return at;
}

// Everything is read into locals and stored only after the last row succeeded, so -1 leaves both
// the object and *offset as they were. A request type of neither kind succeeds with both lists
// emptied.
int TTopTenResponse::Unpack(ConstBytes in, int* offset) {
    int at = offset != nullptr ? *offset : 0;
    Head head(static_cast<const Head&>(*this));
    if (head.Head::Unpack(in, &at) < 0 || head.m_NoOfRecords < 0) {
        return -1;
    }
    std::vector<TGainersLossersResponse> gainers;
    std::vector<TQuantityValueResponse> values;
    if (IsGainersLosersKind(head.m_RequestType)) {
        if (!UnpackEntries(in, &at, head.m_NoOfRecords, gainers)) {
            return -1;
        }
    } else if (IsQuantityValueKind(head.m_RequestType)) {
        if (!UnpackEntries(in, &at, head.m_NoOfRecords, values)) {
            return -1;
        }
    }
    static_cast<Head&>(*this) = head;
    gainersLosers_ = std::move(gainers);
    quantityValues_ = std::move(values);
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}

void TTopTenResponse::Dump(std::ostream& out) const {
    Head::Dump(out);
    for (const auto& r : gainersLosers_) {
        r.Dump(out);
    }
    for (const auto& r : quantityValues_) {
        r.Dump(out);
    }
}

}  // namespace pelk::common::top_ten
