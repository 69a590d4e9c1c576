#include "pelk/common/margin_messages.h"

#include "pelk/common/margin_lookup_messages.h"

#include <ostream>

namespace pelk::common::margins {
namespace {
bool IsDerivFamily(int32_t product);
}  // namespace

// Helpers shared by the lookup's containers below.
template <typename Entry>
bool ReadEntries(std::vector<Entry>& out, int count, ConstBytes in, int* at) {
    for (int i = 0; i < count; ++i) {
        Entry e;
        if (e.Unpack(in, at) < 0) {
            return false;
        }
        out.push_back(std::move(e));
    }
    return true;
}

template <typename Entry>
int PackEntriesAfter(int head, const std::vector<Entry>& entries, MutableBytes out) {
    int at = head;
    for (const Entry& e : entries) {
        const int n = e.Pack(out.subspan(static_cast<size_t>(at)));
        if (n <= 0) {
            return 0;
        }
        at += n;
    }
    return at;
}

template <typename Entry>
size_t SizeOf(const std::vector<Entry>& entries) {
    size_t size = 0;
    for (const Entry& e : entries) {
        size += e.PackedSize();
    }
    return size;
}

namespace {
bool IsDerivFamily(int32_t product) {
    return product == kFamilyEquityDeriv || product == kFamilyCurrency ||
           product == kFamilyCommodity;
}
}  // namespace

size_t TFNOSection::PackedSize() const {
    const size_t head =
        common::PackedSize(kFNOSectionLayout, static_cast<const FNOSectionFields*>(this));
    if (m_Segment == kSectionPlain) {
        return head + SizeOf(plain_);
    }
    if (m_Segment == kSectionCarryForward) {
        return head + SizeOf(carry_);
    }
    return head;
}

int TFNOSection::Pack(MutableBytes out) const {
    if (PackedSize() > out.size()) {
        return 0;
    }
    const int n = PackFields(kFNOSectionLayout, static_cast<const FNOSectionFields*>(this), out);
    if (n <= 0) {
        return 0;
    }
    if (m_Segment == kSectionPlain) {
        return PackEntriesAfter(n, plain_, out);
    }
    if (m_Segment == kSectionCarryForward) {
        return PackEntriesAfter(n, carry_, out);
    }
    return n;
}

int TFNOSection::Unpack(ConstBytes in, int* offset) {
    int at = offset != nullptr ? *offset : 0;
    FNOSectionFields head;
    if (UnpackFields(kFNOSectionLayout, &head, in, &at) < 0) {
        return -1;
    }
    std::vector<TFNOPositionRec> plain;
    std::vector<TFNOCarryForwardRec> carry;
    if (head.m_Segment == kSectionPlain) {
        if (!ReadEntries(plain, head.m_NoOfRecs, in, &at)) {
            return -1;
        }
    } else if (head.m_Segment == kSectionCarryForward) {
        if (!ReadEntries(carry, head.m_NoOfRecs, in, &at)) {
            return -1;
        }
    } else if (head.m_NoOfRecs > 0) {
        return -1;  // records of unknown length
    }
    static_cast<FNOSectionFields&>(*this) = head;
    plain_ = std::move(plain);
    carry_ = std::move(carry);
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}

void TFNOSection::GetClassName(std::span<char> out) const {
    CopyClassName(kFNOSectionLayout.className, out);
}

void TFNOSection::Dump(std::ostream& out) const {
    DumpFields(kFNOSectionLayout, static_cast<const FNOSectionFields*>(this), out);
}

int TEQPositionQueryResponse::Pack(MutableBytes out) const {
    const auto* head = static_cast<const EQPositionQueryResponseFields*>(this);
    if (PackedSize(kEQPositionQueryResponseLayout, head) + SizeOf(entries_) + SizeOf(sections_) >
        out.size()) {
        return 0;
    }
    const int n = PackFields(kEQPositionQueryResponseLayout, head, out);
    if (n <= 0) {
        return 0;
    }
    return IsDerivFamily(m_Product) ? PackEntriesAfter(n, sections_, out)
                                    : PackEntriesAfter(n, entries_, out);
}

int TEQPositionQueryResponse::Unpack(ConstBytes in, int* offset) {
    int at = offset != nullptr ? *offset : 0;
    EQPositionQueryResponseFields head;
    if (UnpackFields(kEQPositionQueryResponseLayout, &head, in, &at) < 0) {
        return -1;
    }
    std::vector<TEQPositionEntries> entries;
    std::vector<TFNOSection> sections;
    if (head.m_Product == kFamilyEquity) {
        if (!ReadEntries(entries, head.m_NoOfEntries, in, &at)) {
            return -1;
        }
    } else if (IsDerivFamily(head.m_Product)) {
        if (!ReadEntries(sections, head.m_NoOfEntries, in, &at)) {
            return -1;
        }
    }
    static_cast<EQPositionQueryResponseFields&>(*this) = head;
    entries_ = std::move(entries);
    sections_ = std::move(sections);
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}

void TEQPositionQueryResponse::GetClassName(std::span<char> out) const {
    CopyClassName(kEQPositionQueryResponseLayout.className, out);
}

void TEQPositionQueryResponse::Dump(std::ostream& out) const {
    DumpFields(kEQPositionQueryResponseLayout,
               static_cast<const EQPositionQueryResponseFields*>(this), out);
}

size_t TEquitiesMarginDetailRec::PackedSize() const {
    const size_t head = common::PackedSize(kEquitiesMarginDetailRecLayout,
                                           static_cast<const EquitiesMarginDetailRecFields*>(this));
    if (m_MarginType == kMarginTypeEquity) {
        return head + SizeOf(margin_);
    }
    if (m_MarginType == kMarginTypeShortSell) {
        return head + SizeOf(shortSell_);
    }
    return head;
}

int TEquitiesMarginDetailRec::Pack(MutableBytes out) const {
    if (PackedSize() > out.size()) {
        return 0;
    }
    const int n = PackFields(kEquitiesMarginDetailRecLayout,
                             static_cast<const EquitiesMarginDetailRecFields*>(this), out);
    if (n <= 0) {
        return 0;
    }
    if (m_MarginType == kMarginTypeEquity) {
        return PackEntriesAfter(n, margin_, out);
    }
    if (m_MarginType == kMarginTypeShortSell) {
        return PackEntriesAfter(n, shortSell_, out);
    }
    return n;
}

int TEquitiesMarginDetailRec::Unpack(ConstBytes in, int* offset) {
    int at = offset != nullptr ? *offset : 0;
    EquitiesMarginDetailRecFields head;
    if (UnpackFields(kEquitiesMarginDetailRecLayout, &head, in, &at) < 0) {
        return -1;
    }
    std::vector<TEquitiesMarginDetailEntries> margin;
    std::vector<TShortSellEntries> shortSell;
    if (head.m_MarginType == kMarginTypeEquity) {
        if (!ReadEntries(margin, head.m_CountofRecords, in, &at)) {
            return -1;
        }
    } else if (head.m_MarginType == kMarginTypeShortSell) {
        if (!ReadEntries(shortSell, head.m_CountofRecords, in, &at)) {
            return -1;
        }
    }
    static_cast<EquitiesMarginDetailRecFields&>(*this) = head;
    margin_ = std::move(margin);
    shortSell_ = std::move(shortSell);
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}

void TEquitiesMarginDetailRec::GetClassName(std::span<char> out) const {
    CopyClassName(kEquitiesMarginDetailRecLayout.className, out);
}

void TEquitiesMarginDetailRec::Dump(std::ostream& out) const {
    DumpFields(kEquitiesMarginDetailRecLayout,
               static_cast<const EquitiesMarginDetailRecFields*>(this), out);
}

}  // namespace pelk::common::margins

namespace pelk::common::margin_lookup {
namespace {
using margins::PackEntriesAfter;
using margins::ReadEntries;
using margins::SizeOf;
bool IsEquityKind(int32_t kind) {
    return kind == kEquityIntraday || kind == kEquityDelivery || kind == kEquityShortSell;
}
}  // namespace

bool KindRecords::Read(int32_t kind, int16_t count, ConstBytes in, int* at) {
    KindRecords read;
    bool ok = true;
    switch (kind) {
        case kEquityIntraday:
            ok = ReadEntries(read.intraday, count, in, at);
            break;
        case kEquityDelivery:
            ok = ReadEntries(read.delivery, count, in, at);
            break;
        case kEquityShortSell:
            ok = ReadEntries(read.shortSell, count, in, at);
            break;
        case kDerivIntraday:
            ok = ReadEntries(read.derivIntraday, count, in, at);
            break;
        case kDerivCarryForward:
            ok = ReadEntries(read.carryForward, count, in, at);
            break;
        case kConsolidated:
            ok = ReadEntries(read.consolidated, count, in, at);
            break;
        default:
            break;
    }
    if (ok) {
        *this = std::move(read);
    }
    return ok;
}

size_t KindRecords::PackedSize(int32_t kind, bool equityOnly) const {
    if (equityOnly && !IsEquityKind(kind)) {
        return 0;
    }
    switch (kind) {
        case kEquityIntraday:
            return SizeOf(intraday);
        case kEquityDelivery:
            return SizeOf(delivery);
        case kEquityShortSell:
            return SizeOf(shortSell);
        case kDerivIntraday:
            return SizeOf(derivIntraday);
        case kDerivCarryForward:
            return SizeOf(carryForward);
        case kConsolidated:
            return SizeOf(consolidated);
        default:
            return 0;
    }
}

int KindRecords::Pack(int32_t kind, bool equityOnly, MutableBytes out) const {
    if (equityOnly && !IsEquityKind(kind)) {
        return 0;
    }
    switch (kind) {
        case kEquityIntraday:
            return PackEntriesAfter(0, intraday, out);
        case kEquityDelivery:
            return PackEntriesAfter(0, delivery, out);
        case kEquityShortSell:
            return PackEntriesAfter(0, shortSell, out);
        case kDerivIntraday:
            return PackEntriesAfter(0, derivIntraday, out);
        case kDerivCarryForward:
            return PackEntriesAfter(0, carryForward, out);
        case kConsolidated:
            return PackEntriesAfter(0, consolidated, out);
        default:
            return 0;
    }
}

void KindRecords::Clear() {
    *this = KindRecords{};
}

namespace {
// Head and records of a page or a section; false when the records do not fit.
template <typename Fields>
int PackHead(const MessageLayout& layout, const Fields* head, const KindRecords& records,
             int32_t kind, bool equityOnly, MutableBytes out) {
    if (common::PackedSize(layout, head) + records.PackedSize(kind, equityOnly) > out.size()) {
        return 0;
    }
    const int n = PackFields(layout, head, out);
    if (n <= 0) {
        return 0;
    }
    if (records.PackedSize(kind, equityOnly) == 0) {
        return n;
    }
    const int rows = records.Pack(kind, equityOnly, out.subspan(static_cast<size_t>(n)));
    return rows > 0 ? n + rows : 0;
}

template <typename Fields>
int UnpackHead(const MessageLayout& layout, Fields* self, KindRecords& records,
               int32_t Fields::*kind, int16_t Fields::*count, ConstBytes in, int* offset) {
    int at = offset != nullptr ? *offset : 0;
    Fields head;
    if (UnpackFields(layout, &head, in, &at) < 0) {
        return -1;
    }
    KindRecords read;
    if (!read.Read(head.*kind, head.*count, in, &at)) {
        return -1;
    }
    *self = head;
    records = std::move(read);
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}
}  // namespace

int TMarginLookupResponse::Pack(MutableBytes out) const {
    return PackHead(kMarginLookupResponseLayout,
                    static_cast<const MarginLookupResponseFields*>(this), records, m_MarginType,
                    false, out);
}

int TMarginLookupResponse::Unpack(ConstBytes in, int* offset) {
    return UnpackHead(kMarginLookupResponseLayout, static_cast<MarginLookupResponseFields*>(this),
                      records, &MarginLookupResponseFields::m_MarginType,
                      &MarginLookupResponseFields::m_NoOfRecords, in, offset);
}

void TMarginLookupResponse::GetClassName(std::span<char> out) const {
    CopyClassName(kMarginLookupResponseLayout.className, out);
}

void TMarginLookupResponse::Dump(std::ostream& out) const {
    DumpFields(kMarginLookupResponseLayout, static_cast<const MarginLookupResponseFields*>(this),
               out);
}

size_t TSectionClass::PackedSize() const {
    return common::PackedSize(kSectionClassLayout, static_cast<const SectionClassFields*>(this)) +
           records.PackedSize(m_SectionID, true);
}

int TSectionClass::Pack(MutableBytes out) const {
    return PackHead(kSectionClassLayout, static_cast<const SectionClassFields*>(this), records,
                    m_SectionID, true, out);
}

int TSectionClass::Unpack(ConstBytes in, int* offset) {
    return UnpackHead(kSectionClassLayout, static_cast<SectionClassFields*>(this), records,
                      &SectionClassFields::m_SectionID, &SectionClassFields::m_NoOfRecords, in,
                      offset);
}

void TSectionClass::GetClassName(std::span<char> out) const {
    CopyClassName(kSectionClassLayout.className, out);
}

void TSectionClass::Dump(std::ostream& out) const {
    DumpFields(kSectionClassLayout, static_cast<const SectionClassFields*>(this), out);
}

}  // namespace pelk::common::margin_lookup
