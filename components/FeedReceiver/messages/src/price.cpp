/*
 * Reads, writes and dumps price messages: a TPriceInfo pools TPriceRec records, and a record is a
 * header followed by fragments that start with a kind character. Reading runs from ReadRecords
 * through AddPriceRec to TPriceRec::ReadFrom, which picks the fragment member by its kind and
 * flags it in present_; sizing, writing and Reset then go by those flags. The form passed down
 * from TPriceInfo decides the fields and the byte order, so it must be set before reading.
 * FindPriceRecordFragments and LoadPriceRecordHead work on the raw bytes instead and fill no
 * record.
 */
#include "pelk/broadcast/price.h"

#include <algorithm>
#include <ostream>

namespace pelk::broadcast {
namespace {

// Prints every slot, filled or not. The label carries the opening bracket, so " m_Price[ " gives "
// m_Price[ 0 ] -" and the value.
template <typename Array>
void DumpSlots(std::ostream& out, std::string_view label, const Array& slots) {
    for (size_t i = 0; i < kFragmentSlots; ++i) {
        out << label << i << " ] -" << slots[i] << std::endl;
    }
}

// Calls f(kind, fragment) for every fragment member, in kind order.
template <typename Rec, typename F>
void ForEachFragment(Rec& rec, F&& f) {
    // Reset, PackedSize and WriteTo all go through this list, so a fragment member left out here
    // would be neither cleared, counted nor written. The order is also the order in which WriteTo
    // sends the fragments. The blank kind has no member and so no entry.
    f(FragmentKind::Bid, rec.m_BidFragment);
    f(FragmentKind::Offer, rec.m_OfferFragment);
    f(FragmentKind::Trade, rec.m_TradeFragment);
    f(FragmentKind::Index, rec.m_IndexFragment);
    f(FragmentKind::OpenPrice, rec.m_OpenPriceFragment);
    f(FragmentKind::ClosePrice, rec.m_ClosePriceFragment);
    f(FragmentKind::HighPrice, rec.m_HighPriceFragment);
    f(FragmentKind::LowPrice, rec.m_LowPriceFragment);
    f(FragmentKind::Vwap, rec.m_VWAPFragment);
    f(FragmentKind::OpenInterest, rec.m_OpenInterestFragment);
    f(FragmentKind::Volume, rec.m_VolumeFragment);
    f(FragmentKind::IndexStats, rec.m_IndexStatsFragment);
    f(FragmentKind::CircuitFilter, rec.m_CircuitFilterFragment);
    f(FragmentKind::WeeksHighLow52, rec.m_52WeeksHighLowFragment);
    f(FragmentKind::IpoBid, rec.m_IPOBidFragment);
    f(FragmentKind::EverOpenInterest, rec.m_EverOpenInterestFragment);
    f(FragmentKind::DayTradeDetails, rec.m_DayTradeDetailsFragment);
    f(FragmentKind::ForeignTrade, rec.m_ForeignTradeFragment);
    f(FragmentKind::VwapSell, rec.m_VWAPSellFragment);
    f(FragmentKind::VwapBuy, rec.m_VWAPBuyFragment);
}

// The code lookups of the price record header, made for the hot path: a code is compared as a
// small integer key, which gives the same index as the shared tables (the exchange's first three
// characters, the product's two, each up to its first zero byte).
template <size_t Width>
uint32_t CodeKey(const char* code) {
    // The first character lands in the lowest byte: "AB" gives 0x41 | 0x42 << 8 = 0x4241. Width
    // may be at most 4 for the key to hold it. The cast through uint8_t keeps a negative char from
    // spreading its sign into the higher bytes.
    uint32_t key = 0;
    for (size_t i = 0; i < Width && code[i] != '\0'; ++i) {
        key |= static_cast<uint32_t>(static_cast<uint8_t>(code[i])) << (8 * i);
    }
    return key;
}
template <size_t Width, size_t N>
std::array<uint32_t, N> RowKeys(const std::string_view (&rows)[N]) {
    std::array<uint32_t, N> keys{};
    for (size_t i = 0; i < N; ++i) {
        // A string_view need not end in a zero, and CodeKey stops only at a zero or at Width. The
        // copy supplies the zeros for short rows, and longer rows are cut to Width just as a
        // received code is.
        char padded[Width + 1] = {};
        rows[i].copy(padded, std::min(Width, rows[i].size()));
        keys[i] = CodeKey<Width>(padded);
    }
    return keys;
}
template <size_t N>
int32_t FindKey(const std::array<uint32_t, N>& keys, uint32_t key, int32_t notFound) {
    // Returns the position of the first equal key, so of two rows with the same leading characters
    // the earlier one wins.
    for (size_t i = 0; i < N; ++i) {
        if (keys[i] == key) {
            return static_cast<int32_t>(i);
        }
    }
    return notFound;
}
// The position of a key here is the number stored as m_ExchangeID or m_ProductID, so the order of
// the shared rows decides the IDs.
const auto kExchangeKeys = RowKeys<3>(common::kExchangeRows);
const auto kProductKeys = RowKeys<2>(common::kProductRows);

}  // namespace

// Covers all 256 character values, so a lookup needs no range check as long as the character is
// cast to uint8_t first; a plain char may be negative and would index in front of the array.
const std::array<int8_t, 256> kFragmentKindOf = [] {
    std::array<int8_t, 256> kinds{};
    for (size_t c = 0; c < kinds.size(); ++c) {
        kinds[c] = static_cast<int8_t>(common::FragmentTypeFromChar(static_cast<char>(c)));
    }
    return kinds;
}();

namespace {

template <typename F>
void ResetFragment(F& f) {
    // The choice is made at compile time: a type with its own Reset clears itself, any other is
    // overwritten with a newly constructed value.
    if constexpr (requires { f.Reset(); }) {
        f.Reset();
    } else {
        f = F();
    }
}

}  // namespace

// ---- TMktInfoAttr ----

int TMktInfoAttr::Pack(MutableBytes out) const {
    return PackVia("TMktInfoAttr", kSize, out, [this](WireWriter& w) { return WriteTo(w); });
}

int TMktInfoAttr::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset,
                     [](TMktInfoAttr& m, WireReader& r) { return m.ReadFrom(r); });
}

void TMktInfoAttr::GetClassName(std::span<char> out) const {
    common::CopyClassName("TMktInfoAttr", out);
}

void TMktInfoAttr::Dump(std::ostream& out) const {
    Title(out, " Dump of MktInfoAttr--> ");
    Line(out, " m_Price ", m_Price);
    Line(out, " m_Quantity ", m_Quantity);
    Line(out, " m_NoOfOrders ", m_NoOfOrders);
}

// ---- fragments ----

template <typename Derived, char Kind>
void DepthFragment<Derived, Kind>::DumpBody(std::ostream& out) const {
    Title(out, Derived::kTitle);
    // The this-> is needed because the member comes from a base class that depends on the template
    // parameters, where an unqualified name is not looked up.
    Line(out, " m_FragmentType ", this->m_FragmentType);
    Line(out, " m_NoOfPosition ", m_NoOfPosition);
    DumpSlots(out, " m_Position[ ", m_Position);
    DumpSlots(out, " m_Price[ ", m_Price);
    DumpSlots(out, " m_Quantity[ ", m_Quantity);
    DumpSlots(out, " m_NoOfOrders[ ", m_NoOfOrders);
}
// DumpBody is defined in this source only, so both depth kinds must be instantiated here for other
// sources to link against it.
template class DepthFragment<TBidFragment, '0'>;
template class DepthFragment<TOfferFragment, '1'>;

int TBidFragment::Unpack(ConstBytes in, int* offset) {
    // Takes the kind character and then the levels into slots, the same two steps
    // TPriceRec::ReadFrom uses for a bid that is neither narrow nor read in place.
    return UnpackVia(*this, in, offset, [](TBidFragment& m, WireReader& r) {
        return Get(r, m.m_FragmentType, kLittle) && m.ReadBodyIntoSlots(r);
    });
}

size_t TIPOBidFragment::StoredBids() const {
    // m_NoOfPosition keeps the count as received, which can be negative or larger than the arrays.
    // This is the number of bids that are really held: -1 gives 0, and anything above
    // kFragmentSlots gives kFragmentSlots.
    return m_NoOfPosition <= 0 ? 0 : std::min(static_cast<size_t>(m_NoOfPosition), kFragmentSlots);
}

bool TIPOBidFragment::ReadBody(WireReader& r, const PriceForm& form) {
    if (!Get(r, m_NoOfPosition, form.reply)) {
        return false;
    }
    // Every announced bid is read, even those beyond the slots, because the reader has to end up
    // at the start of the next fragment. A count of zero or less reads none.
    for (int16_t i = 0; i < m_NoOfPosition; ++i) {
        int32_t price = 0;
        int64_t eight = 0;
        int32_t four = 0;
        if (!Read(r, form.reply, price, eight, four)) {
            return false;
        }
        // Only the first kFragmentSlots bids are kept; later ones are read and dropped.
        if (static_cast<size_t>(i) < kFragmentSlots) {
            m_Price[i] = price;
            m_EightByteValue[i] = eight;
            m_FourByteValue[i] = four;
        }
    }
    return true;
}

bool TIPOBidFragment::WriteBody(WireWriter& w, const PriceForm& form) const {
    const size_t n = StoredBids();
    // Sends the number of bids that follow, not m_NoOfPosition: if kFragmentSlots + 2 bids were
    // received, both the count and the loop below give kFragmentSlots.
    if (!Put(w, static_cast<int16_t>(n), form.reply)) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!Write(w, form.reply, m_Price[i], m_EightByteValue[i], m_FourByteValue[i])) {
            return false;
        }
    }
    return true;
}

void TIPOBidFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of IPOBidFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_NoOfPosition ", m_NoOfPosition);
    DumpSlots(out, " m_Position[ ", m_Position);
    DumpSlots(out, " m_Price[ ", m_Price);
}

void TTradeFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of TradeFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_TradeQuantity ", m_TradeQuantity);
    Line(out, " m_TradePrice ", m_TradePrice);
    Line(out, " m_TradeTime ", m_TradeTime);
    Line(out, " m_NetChangeValue ", m_NetChangeValue);
    Line(out, " m_NetChangePercentage ", m_NetChangePercentage);
    Line(out, " m_NetChangeIndicator ", m_NetChangeIndicator);
}

void TIndexFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of IndexFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_IndexValue ", m_IndexValue);
    Line(out, " m_IndexTime ", m_IndexTime);
}

void TOpenPriceFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of OpenPriceFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_OpenPrice ", m_OpenPrice);
    Line(out, " m_OpenPriceTime ", m_OpenPriceTime);
}

void TClosePriceFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of ClosePriceFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_ClosePrice ", m_ClosePrice);
    Line(out, " m_ClosePriceTime ", m_ClosePriceTime);
    Line(out, " m_PreviousClosePrice ", m_PreviousClosePrice);
}

void THighPriceFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of HighPriceFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_HighPrice ", m_HighPrice);
    Line(out, " m_HighPriceTime ", m_HighPriceTime);
}

void TLowPriceFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of LowPriceFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_LowPrice ", m_LowPrice);
    Line(out, " m_LowPriceTime ", m_LowPriceTime);
}

void TVWAPFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of VWAPFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_VWAP ", m_VWAP);
}

void TOpenInterestFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of OpenInterestFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_OpenInterest ", m_OpenInterest);
}

void TVolumeFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of VolumeFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_TotalTradeQuantity ", m_TotalTradeQuantity);
    Line(out, " m_TotalBuyQuantity ", m_TotalBuyQuantity);
    Line(out, " m_TotalSellQuantity ", m_TotalSellQuantity);
}

void TIndexStatsFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of IndexStatsFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_HighIndexValue ", m_HighIndexValue);
    Line(out, " m_LowIndexValue ", m_LowIndexValue);
    Line(out, " m_OpenIndex ", m_OpenIndex);
    Line(out, " m_CloseIndex ", m_CloseIndex);
    Line(out, " m_PrevCloseIndex ", m_PrevCloseIndex);
    Line(out, " m_PercentageChange ", m_PercentageChange);
    Line(out, " m_YearlyHigh ", m_YearlyHigh);
    Line(out, " m_YearlyLow ", m_YearlyLow);
    Line(out, " m_NoOfUps ", m_NoOfUps);
    Line(out, " m_NoOfLows ", m_NoOfLows);
    Line(out, " m_NetchangeIndicator ", m_NetchangeIndicator);
    Line(out, " m_TotalTrades ", m_TotalTrades);
    Line(out, " m_TotalVolume ", m_TotalVolume);
}

void TCircuitFilterFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of CircuitFilterFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " UpperCktLimit ", m_UpperCktLimit);
}

void T52WeeksHighLowFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of 52WeeksHighLowFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " 52WeeksLow ", m_52WeeksLow);
}

void TEverOpenInterestFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of EverOpenInterestFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_EverOpenHighInterest ", m_EverOpenHighInterest);
    Line(out, " m_EverOpenLowInterest ", m_EverOpenLowInterest);
}

void TDayTradeDetailsFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of TDayTradeDetailsFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_TotalTrades ", m_TotalTrades);
}

void TForeignTradeFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of TForeignTradeFragment--> ");
    Line(out, " m_FragmentType ", m_FragmentType);
    Line(out, " m_ForeignBuy ", m_ForeignBuy);
    Line(out, " m_ForeignSell ", m_ForeignSell);
}

void TVWAPSellFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of VWAPSellFragment--> ");
    Line(out, " m_Sell ", m_Sell);
}

void TVWAPBuyFragment::DumpBody(std::ostream& out) const {
    Title(out, " Dump of VWAPBuyFragment--> ");
    Line(out, " m_Buy ", m_Buy);
}

// ---- TPriceRec ----

void TPriceRec::SetPresent(FragmentKind kind) {
    uint8_t& flag = present_[static_cast<size_t>(kind)];
    // Marking the same kind twice counts it once, which keeps m_NoOfFragment equal to the number
    // of flags set through this method.
    if (flag == 0) {
        flag = 1;
        ++m_NoOfFragment;
    }
}

void TPriceRec::Reset() {
    // form is deliberately outside this reset: Unpack calls Reset just before reading and still
    // needs the layout that was chosen for the record.
    std::fill(std::begin(m_Symbol), std::end(m_Symbol), '\0');
    TickCount = 0;
    m_CurrentTS = 0;
    m_MiddleTS = 0;
    m_LastModifiedTS = 0;
    // Here -1 stands for no code, since 0 is already the index of the first table row.
    m_ExchangeID = -1;
    m_ProductID = -1;
    m_NoOfFragment = 0;
    m_CIFCode = -1;
    // A fragment that was never read or marked present is still in its initial state.
    ForEachFragment(*this, [this](FragmentKind kind, auto& f) {
        if (IsPresent(kind)) {
            ResetFragment(f);
        }
    });
    // Must stay behind the loop, which uses these flags to find the fragments that need clearing.
    present_.fill(0);
}

// Expects a record that has just been Reset, because it sets flags but does not clear those of an
// earlier read. On failure the members read so far stay filled, and it is up to the caller to drop
// the record. inPlace affects only how a bid is read. faultKind may be null and is written only
// when the result is UnknownFragment.
PriceReadResult TPriceRec::ReadFrom(WireReader& r, bool inPlace, char* faultKind) {
    char exchange[5];
    char product[3];
    // A form without a tick count does not read this member, so it is set to zero rather than left
    // at an old value.
    TickCount = 0;
    if (!Read(r, kLittle, m_Symbol) || (form.tickCount && !Read(r, form.reply, TickCount)) ||
        !Read(r, form.reply, m_CurrentTS, m_MiddleTS, m_LastModifiedTS, exchange, product,
              m_NoOfFragment)) {
        return PriceReadResult::Truncated;
    }
    // An unlisted exchange or product does not fail the record; its ID becomes the table's
    // notFound value and reading goes on.
    m_ExchangeID = FindKey(kExchangeKeys, CodeKey<3>(exchange), common::kExchange3.notFound);
    m_ProductID = FindKey(kProductKeys, CodeKey<2>(product), common::kProduct.notFound);
    // A fragment count of zero or less reads no fragments, and the record is still Ok.
    for (int16_t i = 0; i < m_NoOfFragment; ++i) {
        // Looks at the kind character through a copy of the reader, so that r still stands in
        // front of it; the fragment chosen below reads that character again as its m_FragmentType.
        WireReader peek = r;
        char kindChar = 0;
        if (!peek.UnpackChar(&kindChar)) {
            return PriceReadResult::Truncated;
        }
        // The table gives VwapBuy also for characters it does not know, which is why the check
        // below compares the character itself with TVWAPBuyFragment::kKind before believing that
        // kind.
        const auto kind =
            static_cast<FragmentKind>(kFragmentKindOf[static_cast<uint8_t>(kindChar)]);
        // The narrow set has no layout from the blank kind on.
        if ((kind == FragmentKind::VwapBuy && kindChar != TVWAPBuyFragment::kKind) ||
            (form.narrow && kind > FragmentKind::Blank)) {
            if (faultKind != nullptr) {
                *faultKind = kindChar;
            }
            return PriceReadResult::UnknownFragment;
        }
        // Marked before it is read, so that Reset clears a fragment whose reading failed.
        present_[static_cast<size_t>(kind)] = 1;
        bool ok = false;
        // Fragments may come in any order. If a kind comes twice, both are read into the same
        // member and its flag is simply set again.
        switch (kind) {
            case FragmentKind::Bid:
                // The condition groups as (inPlace || form.narrow): in those cases the fragment
                // reads itself like the others, otherwise the kind character is read here and the
                // levels are spread into their slots.
                ok = inPlace || form.narrow ? m_BidFragment.ReadFrom(r, form)
                                            : (Get(r, m_BidFragment.m_FragmentType, kLittle) &&
                                               m_BidFragment.ReadBodyIntoSlots(r, form.reply));
                break;
            case FragmentKind::Offer:
                ok = m_OfferFragment.ReadFrom(r, form);
                break;
            case FragmentKind::Trade:
                ok = m_TradeFragment.ReadFrom(r, form);
                break;
            case FragmentKind::Index:
                ok = m_IndexFragment.ReadFrom(r, form);
                break;
            case FragmentKind::OpenPrice:
                ok = m_OpenPriceFragment.ReadFrom(r, form);
                break;
            case FragmentKind::ClosePrice:
                ok = m_ClosePriceFragment.ReadFrom(r, form);
                break;
            case FragmentKind::HighPrice:
                ok = m_HighPriceFragment.ReadFrom(r, form);
                break;
            case FragmentKind::LowPrice:
                ok = m_LowPriceFragment.ReadFrom(r, form);
                break;
            case FragmentKind::Vwap:
                ok = m_VWAPFragment.ReadFrom(r, form);
                break;
            case FragmentKind::OpenInterest:
                ok = m_OpenInterestFragment.ReadFrom(r, form);
                break;
            case FragmentKind::Volume:
                ok = m_VolumeFragment.ReadFrom(r, form);
                break;
            case FragmentKind::IndexStats:
                ok = m_IndexStatsFragment.ReadFrom(r, form);
                break;
            case FragmentKind::CircuitFilter:
                ok = m_CircuitFilterFragment.ReadFrom(r, form);
                break;
            case FragmentKind::WeeksHighLow52:
                ok = m_52WeeksHighLowFragment.ReadFrom(r, form);
                break;
            case FragmentKind::Blank:
                // Takes back the flag set above, since no member belongs to this kind. Reading
                // stops here because a blank fragment has no layout, so the start of the next one
                // cannot be found.
                present_[static_cast<size_t>(kind)] = 0;
                return PriceReadResult::BlankFragment;
            case FragmentKind::IpoBid:
                ok = m_IPOBidFragment.ReadFrom(r, form);
                break;
            case FragmentKind::EverOpenInterest:
                ok = m_EverOpenInterestFragment.ReadFrom(r, form);
                break;
            case FragmentKind::DayTradeDetails:
                ok = m_DayTradeDetailsFragment.ReadFrom(r, form);
                break;
            case FragmentKind::ForeignTrade:
                ok = m_ForeignTradeFragment.ReadFrom(r, form);
                break;
            case FragmentKind::VwapSell:
                ok = m_VWAPSellFragment.ReadFrom(r, form);
                break;
            case FragmentKind::VwapBuy:
                ok = m_VWAPBuyFragment.ReadFrom(r, form);
                break;
        }
        // A fragment's failed read is reported as Truncated, whichever kind it was; the remaining
        // fragments are not tried.
        if (!ok) {
            return PriceReadResult::Truncated;
        }
    }
    return PriceReadResult::Ok;
}

size_t TPriceRec::PackedSize() const {
    // kHeaderSize does not include the tick count, so it is added for the forms that have it. The
    // sum must match what WriteTo writes, because Pack gives it to PackVia as the record's size.
    size_t size = kHeaderSize + (form.tickCount ? sizeof TickCount : 0);
    ForEachFragment(*this, [&](FragmentKind kind, const auto& f) {
        if (IsPresent(kind)) {
            size += f.PackedSize(form);
        }
    });
    return size;
}

bool TPriceRec::WriteTo(WireWriter& w) const {
    // The count sent is taken from the flags, not from m_NoOfFragment. A record received with two
    // trade fragments has m_NoOfFragment 2 but only one flag, and writes 1, matching the one
    // fragment that follows.
    int16_t fragments = 0;
    for (const uint8_t p : present_) {
        fragments = static_cast<int16_t>(fragments + p);
    }
    bool ok = Write(w, kLittle, m_Symbol) && (!form.tickCount || Write(w, form.reply, TickCount)) &&
              Write(w, form.reply, m_CurrentTS, m_MiddleTS, m_LastModifiedTS,
                    CodeOut{m_ExchangeID, common::kExchange, 4},
                    CodeOut{m_ProductID, common::kProduct, 2}, fragments);
    // ForEachFragment cannot be stopped early, so ok is tested on each call and nothing more is
    // written after a failure. Fragments go out in kind order, whatever order they arrived in.
    ForEachFragment(*this, [&](FragmentKind kind, const auto& f) {
        if (ok && IsPresent(kind)) {
            ok = f.WriteTo(w, form);
        }
    });
    return ok;
}

int TPriceRec::Pack(MutableBytes out) const {
    return PackVia(
        "TPriceRec", PackedSize(), out, [this](WireWriter& w) { return WriteTo(w); }, out.size());
}

int TPriceRec::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TPriceRec& m, WireReader& r) {
        // ReadFrom relies on this: without it, fragments of the previous record would keep their
        // flags and be packed along with the new ones.
        m.Reset();
        return m.ReadFrom(r, false) == PriceReadResult::Ok;
    });
}

int TPriceRec::UnpackInPlace(ConstBytes in, int* offset) {
    // Differs from Unpack only in the true passed to ReadFrom, which lets a bid read itself as the
    // other fragments do.
    return UnpackVia(*this, in, offset, [](TPriceRec& m, WireReader& r) {
        m.Reset();
        return m.ReadFrom(r, true) == PriceReadResult::Ok;
    });
}

void TPriceRec::GetClassName(std::span<char> out) const {
    common::CopyClassName("TPriceRec", out);
}

void TPriceRec::Dump(std::ostream& out) const {
    Title(out, " Dump of PriceRec--> ");
    Line(out, " m_Symbol-", TextOf(m_Symbol));
    if (form.reply && !form.narrow) {
        Line(out, " TickCount -", TickCount);
    }
    Line(out, " m_CurrentTS-", m_CurrentTS);
    Line(out, " m_LastModifiedTS-", m_LastModifiedTS);
    Line(out, " m_ExchangeID-", m_ExchangeID);
    Line(out, " m_ProductID-", m_ProductID);
    Line(out, " m_CIFCode-", m_CIFCode);
    Line(out, " m_NoOfFragment ", m_NoOfFragment);
    // Prints the headings alone, the same list for every record; the values inside the fragments
    // are not part of this dump.
    for (const std::string_view title :
         {"  Dump of Class --> m_BidFragment", "  Dump of Class --> m_OfferFragment",
          "  Dump of Class --> m_TradeFragment", "  Dump of Class --> m_VolumeFragment",
          "  Dump of Class --> m_HighPriceFragment", "  Dump of Class --> m_LowPriceFragment",
          "  Dump of Class --> m_VWAPFragment", "  Dump of Class --> m_OpenPriceFragment",
          "  Dump of Class --> m_ClosePriceFragment", "  Dump of Class --> m_IndexFragment",
          "  Dump of Class --> m_IndexStatsFragment", "  Dump of Class --> m_OpenInterestFragment",
          "  Dump of Class --> m_52WeeksHighLowFragment",
          "  Dump of Class --> m_CircuitFilterFragment",
          "  Dump of Class --> m_EverOpenInterestFragment",
          "  Dump of Class --> m_DayTradeDetailsFragment", " Dump of Class --> m_VWAPSellFragment ",
          " Dump of Class --> m_VWAPBuyFragment "}) {
        Title(out, title);
    }
}

// ---- records read where they lie ----

const std::array<uint8_t, kFragmentKinds> kFixedFragmentBodySize = [] {
    // Sizes leave out the kind character. Bid, Offer, IpoBid and Blank stay at 0 because they have
    // no fixed body, so a 0 must not be taken for a size; kBodyOfKindChar sorts those kinds out
    // before it looks here.
    std::array<uint8_t, kFragmentKinds> sizes{};
    // The explicit uint8_t& return type is what makes the assignments below reach the table; a
    // deduced type would return a copy.
    auto at = [&](FragmentKind k) -> uint8_t& { return sizes[static_cast<size_t>(k)]; };
    at(FragmentKind::Trade) = TTradeFragment::BodySize();
    at(FragmentKind::Index) = TIndexFragment::BodySize();
    at(FragmentKind::OpenPrice) = TOpenPriceFragment::BodySize();
    at(FragmentKind::ClosePrice) = TClosePriceFragment::BodySize();
    at(FragmentKind::HighPrice) = THighPriceFragment::BodySize();
    at(FragmentKind::LowPrice) = TLowPriceFragment::BodySize();
    at(FragmentKind::Vwap) = TVWAPFragment::BodySize();
    at(FragmentKind::OpenInterest) = TOpenInterestFragment::BodySize();
    at(FragmentKind::Volume) = TVolumeFragment::BodySize();
    at(FragmentKind::IndexStats) = TIndexStatsFragment::BodySize();
    at(FragmentKind::CircuitFilter) = TCircuitFilterFragment::BodySize();
    at(FragmentKind::WeeksHighLow52) = T52WeeksHighLowFragment::BodySize();
    at(FragmentKind::EverOpenInterest) = TEverOpenInterestFragment::BodySize();
    at(FragmentKind::DayTradeDetails) = TDayTradeDetailsFragment::BodySize();
    at(FragmentKind::ForeignTrade) = TForeignTradeFragment::BodySize();
    at(FragmentKind::VwapSell) = TVWAPSellFragment::BodySize();
    at(FragmentKind::VwapBuy) = TVWAPBuyFragment::BodySize();
    return sizes;
}();

// p must have a whole header of TPriceRec::kHeaderSize bytes behind it, which
// FindPriceRecordFragments checks for the same position. Each Load moves the local p past its
// field, so the order of the calls is the layout. It covers the little-endian header without a
// tick count only, and gives the same IDs as TPriceRec::ReadFrom.
void LoadPriceRecordHead(const uint8_t* p, PriceRecordHead& head) {
    char exchange[5];
    char product[3];
    Load(p, head.m_Symbol, kLittle);
    Load(p, head.m_CurrentTS, kLittle);
    Load(p, head.m_MiddleTS, kLittle);
    Load(p, head.m_LastModifiedTS, kLittle);
    Load(p, exchange, kLittle);
    Load(p, product, kLittle);
    Load(p, head.m_NoOfFragment, kLittle);
    head.m_ExchangeID = FindKey(kExchangeKeys, CodeKey<3>(exchange), common::kExchange3.notFound);
    head.m_ProductID = FindKey(kProductKeys, CodeKey<2>(product), common::kProduct.notFound);
}

namespace {

// What a kind character says of the fragment's body: its size, or one of these.
constexpr uint8_t kCountedDepth = 0xFD;
constexpr uint8_t kCountedIpo = 0xFE;
constexpr uint8_t kNoLayout = 0xFF;
// Joins the kind lookup and the size lookup into one step per fragment. Fixed sizes share the byte
// with the three marks, so each must stay below 0xFD or it would be taken for a counted body.
const std::array<uint8_t, 256> kBodyOfKindChar = [] {
    std::array<uint8_t, 256> body{};
    for (size_t c = 0; c < body.size(); ++c) {
        const auto kind = static_cast<FragmentKind>(kFragmentKindOf[c]);
        // As in TPriceRec::ReadFrom, a VwapBuy that does not come from its own character means an
        // unknown one. It shares kNoLayout with the blank kind, and the walk below tells the two
        // apart again.
        if ((kind == FragmentKind::VwapBuy && c != static_cast<uint8_t>(TVWAPBuyFragment::kKind)) ||
            kind == FragmentKind::Blank) {
            body[c] = kNoLayout;
        } else if (kind == FragmentKind::Bid || kind == FragmentKind::Offer) {
            body[c] = kCountedDepth;
        } else if (kind == FragmentKind::IpoBid) {
            body[c] = kCountedIpo;
        } else {
            body[c] = kFixedFragmentBodySize[static_cast<size_t>(kind)];
        }
    }
    return body;
}();

}  // namespace

// Steps over one record without decoding its fragments and appends the position of each kind
// character, counted from the start of data, not of the record. at moves behind the record only on
// Ok; after a failure it is unchanged, but positions already appended stay in the vector.
// Positions are stored in 32 bits, which limits the size of data.
PriceReadResult FindPriceRecordFragments(ConstBytes data, size_t& at,
                                         std::vector<uint32_t>& fragments, char* faultKind) {
    const uint8_t* const base = data.data();
    const uint8_t* const end = base + data.size();
    // at is compared first because the subtraction is unsigned: with at = 10 and 8 bytes of data,
    // 8 - 10 would wrap to a huge number and pass as enough room.
    if (at > data.size() || data.size() - at < TPriceRec::kHeaderSize) {
        return PriceReadResult::Truncated;
    }
    int16_t count = 0;
    // The fragment count is the last field of the header, so it is read from the two bytes that
    // end at kHeaderSize. Load moves the pointer it is given, hence the separate countAt.
    const uint8_t* countAt = base + at + TPriceRec::kHeaderSize - sizeof count;
    Load(countAt, count, kLittle);
    const uint8_t* p = base + at + TPriceRec::kHeaderSize;
    for (int16_t i = 0; i < count; ++i) {
        // Testing for equality is enough, as the size check at the end of each round keeps p from
        // going past end.
        if (p == end) {
            return PriceReadResult::Truncated;
        }
        const uint8_t kindChar = *p;
        size_t body = kBodyOfKindChar[kindChar];
        if (body >= kCountedDepth) {
            if (body == kNoLayout) {
                // Blank is reported as its own result and leaves faultKind alone; only an unknown
                // character is handed back.
                if (static_cast<FragmentKind>(kFragmentKindOf[kindChar]) == FragmentKind::Blank) {
                    return PriceReadResult::BlankFragment;
                }
                if (faultKind != nullptr) {
                    *faultKind = static_cast<char>(kindChar);
                }
                return PriceReadResult::UnknownFragment;
            }
            // A count, then that many levels (none for a count below one).
            int16_t levels = 0;
            // The kind character and the two-byte count must both be there, 3 bytes in all, before
            // the count is loaded.
            if (end - p < static_cast<ptrdiff_t>(1 + sizeof levels)) {
                return PriceReadResult::Truncated;
            }
            // A second pointer again, since p has to stay on the kind character for the position
            // stored below.
            const uint8_t* levelCount = p + 1;
            Load(levelCount, levels, kLittle);
            const size_t each =
                body == kCountedIpo ? TIPOBidFragment::kBidSize : TMktInfoAttr::kSize;
            // Unlike a fixed size, this one includes the count itself: 5 levels take 2 + 5 * each
            // bytes, and a count of 0 or -1 takes just 2.
            body = sizeof levels + each * static_cast<size_t>(std::max<int16_t>(levels, 0));
        }
        // The 1 is the kind character. p is before end here, so the subtraction cannot wrap; with
        // 10 bytes left, a body of up to 9 fits.
        if (static_cast<size_t>(end - p) - 1 < body) {
            return PriceReadResult::Truncated;
        }
        fragments.push_back(static_cast<uint32_t>(p - base));
        p += 1 + body;
    }
    at = static_cast<size_t>(p - base);
    return PriceReadResult::Ok;
}

// ---- TPriceInfo ----

const TPriceRec* TPriceInfo::GetPriceRec(int16_t i) const {
    // The limit is count_ and not pool_.size(), because the pool may hold records beyond count_
    // that wait to be reused. Any index outside the counted ones gives null.
    return i >= 0 && static_cast<size_t>(i) < count_ ? &pool_[static_cast<size_t>(i)] : nullptr;
}

TPriceRec& TPriceInfo::AddPriceRec() {
    // A record left in the pool from earlier use is cleared and taken again, and the pool grows
    // only when none is left. m_NoOfStocks is not changed here.
    if (count_ < pool_.size()) {
        pool_[count_].Reset();
    } else {
        pool_.emplace_back();
    }
    // Set on each use, because Reset does not touch form and a reused record may carry another
    // one.
    pool_[count_].form = form_;
    return pool_[count_++];
}

TPriceInfo::ReadOutcome TPriceInfo::ReadRecords(WireReader& r, bool inPlace) {
    ReadOutcome outcome;
    // The end-of-block character is present only in a reply. form_.reply is also passed as the
    // byte order, so it decides both the layout and how numbers are read.
    if (!Get(r, m_NoOfStocks, form_.reply) || (form_.reply && !Get(r, m_EndOfBlock, kLittle))) {
        outcome.result = PriceReadResult::Truncated;
        return outcome;
    }
    for (int16_t i = 0; i < m_NoOfStocks; ++i) {
        // New records are added behind those already counted; nothing here clears earlier ones.
        TPriceRec& rec = AddPriceRec();
        const PriceReadResult result = rec.ReadFrom(r, inPlace, &outcome.faultKind);
        if (result != PriceReadResult::Ok) {
            // Gives the failed record back to the pool, where AddPriceRec clears it before its
            // next use. The records read before it stay counted, and failedRecord gives the index
            // within this message.
            --count_;
            outcome.result = result;
            outcome.failedRecord = i;
            return outcome;
        }
    }
    return outcome;
}

int TPriceInfo::UnpackWith(ConstBytes in, int* offset, bool inPlace) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    // Kept so that a failure can be undone as a whole: ReadRecords alone would leave the records
    // before the faulty one counted. Putting count_ back is enough, as records beyond it are reset
    // when reused. *offset changes only on success.
    const size_t countBefore = count_;
    const int16_t stocksBefore = m_NoOfStocks;
    const char endBefore = m_EndOfBlock;
    WireReader r(in, static_cast<size_t>(*offset));
    if (ReadRecords(r, inPlace).result != PriceReadResult::Ok) {
        count_ = countBefore;
        m_NoOfStocks = stocksBefore;
        m_EndOfBlock = endBefore;
        return -1;
    }
    *offset = static_cast<int>(r.offset());
    return *offset;
}

int TPriceInfo::Unpack(ConstBytes in, int* offset) {
    return UnpackWith(in, offset, false);
}

int TPriceInfo::UnpackInPlace(ConstBytes in, int* offset) {
    return UnpackWith(in, offset, true);
}

size_t TPriceInfo::PackedSize() const {
    // Two bytes for the stock count, and one more for the end-of-block character in a reply.
    size_t size = form_.reply ? 3 : 2;
    for (size_t i = 0; i < count_; ++i) {
        size += pool_[i].PackedSize();
    }
    return size;
}

bool TPriceInfo::WriteTo(WireWriter& w) const {
    // The number sent is m_NoOfStocks, but the loop below writes count_ records. Whoever adds
    // records through AddPriceRec has to set m_NoOfStocks to match, or a reader would expect a
    // different number.
    if (!Put(w, m_NoOfStocks, form_.reply) || (form_.reply && !Put(w, m_EndOfBlock, kLittle))) {
        return false;
    }
    for (size_t i = 0; i < count_; ++i) {
        if (!pool_[i].WriteTo(w)) {
            return false;
        }
    }
    return true;
}

int TPriceInfo::Pack(MutableBytes out) const {
    return PackVia("TPriceInfo", PackedSize(), out, [this](WireWriter& w) { return WriteTo(w); });
}

// Writes the same bytes as Pack, but passes out.size() as PackVia's last argument, as
// TPriceRec::Pack does.
int TPriceInfo::PackInPlace(MutableBytes out) const {
    return PackVia(
        "TPriceInfo", PackedSize(), out, [this](WireWriter& w) { return WriteTo(w); }, out.size());
}

void TPriceInfo::GetClassName(std::span<char> out) const {
    common::CopyClassName("TPriceInfo", out);
}

void TPriceInfo::Dump(std::ostream& out) const {
    Title(out, " Dump of PriceDownloadResponse--> ");
    Line(out, " m_NoOfStocks ", m_NoOfStocks);
    if (form_.reply) {
        Line(out, " m_EndOfBlock ", m_EndOfBlock);
    }
    Title(out, "  Dump of Class --> m_PriceRec");
    // Runs up to m_NoOfStocks, which can be larger than the number of records held; GetPriceRec
    // then returns null and the entry is skipped.
    for (int16_t i = 0; i < m_NoOfStocks; ++i) {
        if (const TPriceRec* rec = GetPriceRec(i)) {
            rec->Dump(out);
        }
    }
}

}  // namespace pelk::broadcast
