#pragma once
// The price record of the price broadcasts and price download responses: a 32-byte header that
// names the instrument, then any subset of typed fragments (depth, trade, volume, high, low,
// open, close, averages, index values and statistics, open interest, ranges, limits, IPO bids).
// Integers are little-endian except the foreign-trade fragment's. There is no length field:
// the reader must know every fragment to find the next one, so a fragment it does not know ends
// the reading of the block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

#include "pelk/broadcast/io.h"
#include "pelk/common/code_tables.h"

namespace pelk::broadcast {

// The depth levels a fragment keeps; later levels of a longer fragment are read past.
inline constexpr size_t kMaxDepthLevels = 100;
// The fixed slots of the depth and IPO bid fragments.
inline constexpr size_t kFragmentSlots = 10;

// Kind indexes: the positions of the kind characters in "012345789CBDEF A6GHts".
enum class FragmentKind : int32_t {
    Bid = 0,
    Offer = 1,
    Trade = 2,
    Index = 3,
    OpenPrice = 4,
    ClosePrice = 5,
    HighPrice = 6,
    LowPrice = 7,
    Vwap = 8,
    OpenInterest = 9,
    Volume = 10,
    IndexStats = 11,
    CircuitFilter = 12,
    WeeksHighLow52 = 13,
    Blank = 14,
    IpoBid = 15,
    EverOpenInterest = 16,
    DayTradeDetails = 17,
    ForeignTrade = 18,
    VwapSell = 19,
    VwapBuy = 20,
};
inline constexpr size_t kFragmentKinds = 21;

// Where a price record comes from. The broadcast is little-endian and carries the index
// statistics' three trailing fields; a query reply is in network order, its block has an end
// mark after the count and its index statistics stop after the four-byte value. In streaming
// mode a reply record carries a tick count after its symbol. PriceSnapshot reads the narrow set:
// kinds from the blank on have no layout, and bid and offer levels go into the ten slots.
struct PriceForm {
    bool reply = false;
    bool tickCount = false;
    bool narrow = false;
};
inline constexpr PriceForm kBroadcastForm{};
inline constexpr PriceForm kReplyForm{true, false, false};
inline constexpr PriceForm kStreamReplyForm{true, true, false};
inline constexpr PriceForm kSnapshotReplyForm{true, false, true};

// One depth level: 10 bytes, little-endian.
class TMktInfoAttr final : public TBaseMessage {
public:
    static constexpr size_t kSize = 10;

    int32_t m_Price = 0;
    int32_t m_Quantity = 0;
    int16_t m_NoOfOrders = 0;

    int Pack(MutableBytes out) const override;
    int PackInPlace(MutableBytes out) const { return Pack(out); }
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    bool ReadFrom(WireReader& r, bool net = kLittle) {
        return Read(r, net, m_Price, m_Quantity, m_NoOfOrders);
    }
    bool WriteTo(WireWriter& w, bool net = kLittle) const {
        return Write(w, net, m_Price, m_Quantity, m_NoOfOrders);
    }
};

// The frame of every fragment: its kind character, then its fields. Derived classes give
// kName, kReadsInPlace, ReadBody, WriteBody, BodySize and DumpBody.
template <typename Derived, char Kind>
class Fragment : public TBaseMessage {
public:
    static constexpr char kKind = Kind;

    char m_FragmentType = 0;

    bool ReadFrom(WireReader& r, const PriceForm& form = kBroadcastForm) {
        return Get(r, m_FragmentType, kLittle) && self().ReadBody(r, form);
    }
    bool WriteTo(WireWriter& w, const PriceForm& form = kBroadcastForm) const {
        return Put(w, kKind, kLittle) && self().WriteBody(w, form);
    }
    size_t PackedSize(const PriceForm& form = kBroadcastForm) const {
        if constexpr (requires { Derived::BodySize(form); }) {
            return 1 + Derived::BodySize(form);
        } else {
            return 1 + self().BodySize();
        }
    }

    int Pack(MutableBytes out) const override {
        return PackVia(Derived::kName, PackedSize(), out,
                       [this](WireWriter& w) { return WriteTo(w); });
    }
    int Unpack(ConstBytes in, int* offset) override {
        return UnpackVia(self(), in, offset,
                         [](Derived& m, WireReader& r) { return m.ReadFrom(r); });
    }
    int UnpackInPlace(ConstBytes in, int* offset) override {
        if constexpr (Derived::kReadsInPlace) {
            return UnpackVia(self(), in, offset,
                             [](Derived& m, WireReader& r) { return m.ReadFrom(r); });
        } else {
            return TBaseMessage::UnpackInPlace(in, offset);
        }
    }
    void GetClassName(std::span<char> out) const override {
        common::CopyClassName(Derived::kName, out);
    }
    void Dump(std::ostream& out) const override { self().DumpBody(out); }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

// Bid and offer depth. Reading in place appends the levels to the level list (which a second
// fragment of the same kind in one record extends); the bid fragment's Unpack puts them into the
// ten slots instead.
template <typename Derived, char Kind>
class DepthFragment : public Fragment<Derived, Kind> {
public:
    static constexpr bool kReadsInPlace = true;

    int16_t m_NoOfPosition = 0;
    int16_t m_Position[kFragmentSlots] = {};
    int32_t m_Price[kFragmentSlots] = {};
    int32_t m_Quantity[kFragmentSlots] = {};
    int16_t m_NoOfOrders[kFragmentSlots] = {};

    int16_t GetLevelCount() const { return levelCount_; }
    // The first of GetLevelCount() levels.
    const TMktInfoAttr* Levels() const { return levels_.data(); }
    const TMktInfoAttr* GetLevel(int16_t i) const {
        return i >= 0 && i < levelCount_ ? &levels_[static_cast<size_t>(i)] : nullptr;
    }
    // False when the list is full.
    bool AddLevel(const TMktInfoAttr& level) {
        if (static_cast<size_t>(levelCount_) >= kMaxDepthLevels) {
            return false;
        }
        levels_[static_cast<size_t>(levelCount_++)] = level;
        return true;
    }
    void Reset() {
        this->m_FragmentType = 0;
        m_NoOfPosition = 0;
        levelCount_ = 0;
        ResetSlots();
    }

    // The levels are taken with one bounds check for them all; none is read when they do not
    // all fit. The narrow reply set keeps them in the ten slots instead of the level list.
    bool ReadBody(WireReader& r, const PriceForm& form) {
        if (form.narrow) {
            return ReadBodyIntoSlots(r, form.reply);
        }
        const uint8_t* p = nullptr;
        if (!TakeLevels(r, p, form.reply)) {
            return false;
        }
        // Levels beyond the list are read past.
        const auto room = static_cast<int16_t>(kMaxDepthLevels - static_cast<size_t>(levelCount_));
        const int16_t kept = std::min(m_NoOfPosition, room);
        for (int16_t i = 0; i < kept; ++i) {
            LoadLevel(p, levels_[static_cast<size_t>(levelCount_ + i)], form.reply);
        }
        levelCount_ = static_cast<int16_t>(levelCount_ + std::max<int16_t>(kept, 0));
        return true;
    }
    bool ReadBodyIntoSlots(WireReader& r, bool net = kLittle) {
        const uint8_t* p = nullptr;
        if (!TakeLevels(r, p, net)) {
            return false;
        }
        const int16_t kept = std::min<int16_t>(m_NoOfPosition, kFragmentSlots);
        for (int16_t i = 0; i < kept; ++i) {
            TMktInfoAttr level;
            LoadLevel(p, level, net);
            m_Price[i] = level.m_Price;
            m_Quantity[i] = level.m_Quantity;
            m_NoOfOrders[i] = level.m_NoOfOrders;
        }
        return true;
    }
    // The count written is the number of levels in the list.
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        if (!Put(w, levelCount_, form.reply)) {
            return false;
        }
        for (int16_t i = 0; i < levelCount_; ++i) {
            if (!levels_[static_cast<size_t>(i)].WriteTo(w, form.reply)) {
                return false;
            }
        }
        return true;
    }
    size_t BodySize() const { return 2 + TMktInfoAttr::kSize * static_cast<size_t>(levelCount_); }
    void DumpBody(std::ostream& out) const;

private:
    // The count, then the bytes of its levels (none for a count below one).
    bool TakeLevels(WireReader& r, const uint8_t*& p, bool net) {
        if (!Get(r, m_NoOfPosition, net)) {
            return false;
        }
        const size_t levels = m_NoOfPosition > 0 ? static_cast<size_t>(m_NoOfPosition) : 0;
        const ConstBytes bytes = r.UnpackBytes(levels * TMktInfoAttr::kSize);
        p = bytes.data();
        return r.ok();
    }
    static void LoadLevel(const uint8_t*& p, TMktInfoAttr& level, bool net) {
        Load(p, level.m_Price, net);
        Load(p, level.m_Quantity, net);
        Load(p, level.m_NoOfOrders, net);
    }
    void ResetSlots() {
        for (size_t i = 0; i < kFragmentSlots; ++i) {
            m_Position[i] = 0;
            m_Price[i] = 0;
            m_Quantity[i] = 0;
            m_NoOfOrders[i] = 0;
        }
    }

    std::array<TMktInfoAttr, kMaxDepthLevels> levels_{};
    int16_t levelCount_ = 0;
};

class TBidFragment final : public DepthFragment<TBidFragment, '0'> {
public:
    static constexpr std::string_view kName = "TBidFragment";
    static constexpr std::string_view kTitle = " Dump of BidFragment--> ";
    // Into the ten slots, not the level list.
    int Unpack(ConstBytes in, int* offset) override;
};

class TOfferFragment final : public DepthFragment<TOfferFragment, '1'> {
public:
    static constexpr std::string_view kName = "TOfferFragment";
    static constexpr std::string_view kTitle = " Dump of OfferFragment--> ";
};

// IPO bids: a count, then 16 bytes per bid, the first ten kept in the slots.
class TIPOBidFragment final : public Fragment<TIPOBidFragment, 'A'> {
public:
    static constexpr std::string_view kName = "TIPOBidFragment";
    static constexpr bool kReadsInPlace = true;
    static constexpr size_t kBidSize = 16;

    int16_t m_NoOfPosition = 0;
    int16_t m_Position[kFragmentSlots] = {};
    int32_t m_Price[kFragmentSlots] = {};
    int64_t m_EightByteValue[kFragmentSlots] = {};
    int32_t m_FourByteValue[kFragmentSlots] = {};

    void Reset() { *this = TIPOBidFragment(); }
    bool ReadBody(WireReader& r, const PriceForm& form);
    // Writes the slots up to the count, at most ten.
    bool WriteBody(WireWriter& w, const PriceForm& form) const;
    size_t BodySize() const { return 2 + kBidSize * StoredBids(); }
    void DumpBody(std::ostream& out) const;

private:
    size_t StoredBids() const;
};

// The fragments of plain fields.
class TTradeFragment final : public Fragment<TTradeFragment, '2'> {
public:
    static constexpr std::string_view kName = "TTradeFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_TradeQuantity = 0;
    int32_t m_TradePrice = 0;
    int32_t m_TradeTime = 0;
    int32_t m_NetChangeValue = 0;
    int32_t m_NetChangePercentage = 0;
    char m_NetChangeIndicator = 0;  // not on the wire
    bool ReadBody(WireReader& r, const PriceForm& form) {
        return Read(r, form.reply, m_TradeQuantity, m_TradePrice, m_TradeTime, m_NetChangeValue,
                    m_NetChangePercentage);
    }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_TradeQuantity, m_TradePrice, m_TradeTime, m_NetChangeValue,
                     m_NetChangePercentage);
    }
    static constexpr size_t BodySize() { return 20; }
    void DumpBody(std::ostream& out) const;
};

class TIndexFragment final : public Fragment<TIndexFragment, '3'> {
public:
    static constexpr std::string_view kName = "TIndexFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_IndexValue = 0;
    int32_t m_NetChangeValue = 0;
    int32_t m_NetChangePercentage = 0;
    int32_t m_IndexTime = 0;
    bool ReadBody(WireReader& r, const PriceForm& form) {
        return Read(r, form.reply, m_IndexValue, m_NetChangeValue, m_NetChangePercentage,
                    m_IndexTime);
    }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_IndexValue, m_NetChangeValue, m_NetChangePercentage,
                     m_IndexTime);
    }
    static constexpr size_t BodySize() { return 16; }
    void DumpBody(std::ostream& out) const;
};

class TOpenPriceFragment final : public Fragment<TOpenPriceFragment, '4'> {
public:
    static constexpr std::string_view kName = "TOpenPriceFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_OpenPrice = 0;
    int32_t m_OpenPriceTime = 0;  // not on the wire
    bool ReadBody(WireReader& r, const PriceForm& form) { return Read(r, form.reply, m_OpenPrice); }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_OpenPrice);
    }
    static constexpr size_t BodySize() { return 4; }
    void DumpBody(std::ostream& out) const;
};

class TClosePriceFragment final : public Fragment<TClosePriceFragment, '5'> {
public:
    static constexpr std::string_view kName = "TClosePriceFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_ClosePrice = 0;
    int32_t m_PreviousClosePrice = 0;
    int32_t m_ClosePriceTime = 0;  // not on the wire
    bool ReadBody(WireReader& r, const PriceForm& form) {
        return Read(r, form.reply, m_ClosePrice, m_PreviousClosePrice);
    }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_ClosePrice, m_PreviousClosePrice);
    }
    static constexpr size_t BodySize() { return 8; }
    void DumpBody(std::ostream& out) const;
};

class THighPriceFragment final : public Fragment<THighPriceFragment, '7'> {
public:
    static constexpr std::string_view kName = "THighPriceFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_HighPrice = 0;
    int32_t m_HighPriceTime = 0;  // not on the wire
    bool ReadBody(WireReader& r, const PriceForm& form) { return Read(r, form.reply, m_HighPrice); }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_HighPrice);
    }
    static constexpr size_t BodySize() { return 4; }
    void DumpBody(std::ostream& out) const;
};

class TLowPriceFragment final : public Fragment<TLowPriceFragment, '8'> {
public:
    static constexpr std::string_view kName = "TLowPriceFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_LowPrice = 0;
    int32_t m_LowPriceTime = 0;  // not on the wire
    bool ReadBody(WireReader& r, const PriceForm& form) { return Read(r, form.reply, m_LowPrice); }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_LowPrice);
    }
    static constexpr size_t BodySize() { return 4; }
    void DumpBody(std::ostream& out) const;
};

class TVWAPFragment final : public Fragment<TVWAPFragment, '9'> {
public:
    static constexpr std::string_view kName = "TVWAPFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_VWAP = 0;
    bool ReadBody(WireReader& r, const PriceForm& form) { return Read(r, form.reply, m_VWAP); }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_VWAP);
    }
    static constexpr size_t BodySize() { return 4; }
    void DumpBody(std::ostream& out) const;
};

class TOpenInterestFragment final : public Fragment<TOpenInterestFragment, 'C'> {
public:
    static constexpr std::string_view kName = "TOpenInterestFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_OpenInterest = 0;
    int32_t m_OpenInterestSecond = 0;
    int32_t m_OpenInterestThird = 0;
    bool ReadBody(WireReader& r, const PriceForm& form) {
        return Read(r, form.reply, m_OpenInterest, m_OpenInterestSecond, m_OpenInterestThird);
    }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_OpenInterest, m_OpenInterestSecond, m_OpenInterestThird);
    }
    static constexpr size_t BodySize() { return 12; }
    void DumpBody(std::ostream& out) const;
};

class TVolumeFragment final : public Fragment<TVolumeFragment, 'B'> {
public:
    static constexpr std::string_view kName = "TVolumeFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_TotalTradeQuantity = 0;
    int32_t m_TotalBuyQuantity = 0;
    int32_t m_TotalSellQuantity = 0;
    bool ReadBody(WireReader& r, const PriceForm& form) {
        return Read(r, form.reply, m_TotalTradeQuantity, m_TotalBuyQuantity, m_TotalSellQuantity);
    }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_TotalTradeQuantity, m_TotalBuyQuantity, m_TotalSellQuantity);
    }
    static constexpr size_t BodySize() { return 12; }
    void DumpBody(std::ostream& out) const;
};

class TIndexStatsFragment final : public Fragment<TIndexStatsFragment, 'D'> {
public:
    static constexpr std::string_view kName = "TIndexStatsFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_IndexValue = 0;
    int32_t m_NetChangeValue = 0;
    int32_t m_NetChangePercentage = 0;
    int32_t m_HighIndexValue = 0;
    int32_t m_LowIndexValue = 0;
    int32_t m_OpenIndex = 0;
    int32_t m_CloseIndex = 0;
    int32_t m_PrevCloseIndex = 0;
    int32_t m_PercentageChange = 0;
    int32_t m_YearlyHigh = 0;
    int32_t m_YearlyLow = 0;
    int32_t m_NoOfUps = 0;
    int32_t m_NoOfLows = 0;
    int64_t m_EightByteValue = 0;
    char m_NetchangeIndicator = 0;
    int32_t m_ExtraValue = 0;
    int32_t m_TotalTrades = 0;
    int32_t m_TotalVolume = 0;
    int64_t m_LastEightByteValue = 0;
    // A reply stops after the four-byte value (66 bytes with the kind); the broadcast carries the
    // trades, volume and the last eight-byte value too (82).
    bool ReadBody(WireReader& r, const PriceForm& form) {
        const bool head =
            Read(r, form.reply, m_IndexValue, m_NetChangeValue, m_NetChangePercentage,
                 m_HighIndexValue, m_LowIndexValue, m_OpenIndex, m_CloseIndex, m_PrevCloseIndex,
                 m_PercentageChange, m_YearlyHigh, m_YearlyLow, m_NoOfUps, m_NoOfLows,
                 m_EightByteValue, m_NetchangeIndicator, m_ExtraValue);
        return head &&
               (form.reply || Read(r, kLittle, m_TotalTrades, m_TotalVolume, m_LastEightByteValue));
    }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        const bool head =
            Write(w, form.reply, m_IndexValue, m_NetChangeValue, m_NetChangePercentage,
                  m_HighIndexValue, m_LowIndexValue, m_OpenIndex, m_CloseIndex, m_PrevCloseIndex,
                  m_PercentageChange, m_YearlyHigh, m_YearlyLow, m_NoOfUps, m_NoOfLows,
                  m_EightByteValue, m_NetchangeIndicator, m_ExtraValue);
        return head && (form.reply ||
                        Write(w, kLittle, m_TotalTrades, m_TotalVolume, m_LastEightByteValue));
    }
    static constexpr size_t BodySize() { return 81; }
    static constexpr size_t BodySize(const PriceForm& form) { return form.reply ? 65 : 81; }
    void DumpBody(std::ostream& out) const;
};

class TCircuitFilterFragment final : public Fragment<TCircuitFilterFragment, 'E'> {
public:
    static constexpr std::string_view kName = "TCircuitFilterFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_LowerCktLimit = 0;
    int32_t m_UpperCktLimit = 0;
    bool ReadBody(WireReader& r, const PriceForm& form) {
        return Read(r, form.reply, m_LowerCktLimit, m_UpperCktLimit);
    }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_LowerCktLimit, m_UpperCktLimit);
    }
    static constexpr size_t BodySize() { return 8; }
    void DumpBody(std::ostream& out) const;
};

class T52WeeksHighLowFragment final : public Fragment<T52WeeksHighLowFragment, 'F'> {
public:
    static constexpr std::string_view kName = "T52WeeksHighLowFragment";
    static constexpr bool kReadsInPlace = true;
    int32_t m_52WeeksHigh = 0;
    int32_t m_52WeeksLow = 0;
    bool ReadBody(WireReader& r, const PriceForm& form) {
        return Read(r, form.reply, m_52WeeksHigh, m_52WeeksLow);
    }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_52WeeksHigh, m_52WeeksLow);
    }
    static constexpr size_t BodySize() { return 8; }
    void DumpBody(std::ostream& out) const;
};

class TEverOpenInterestFragment final : public Fragment<TEverOpenInterestFragment, '6'> {
public:
    static constexpr std::string_view kName = "TEverOpenInterestFragment";
    static constexpr bool kReadsInPlace = false;
    int32_t m_EverOpenHighInterest = 0;
    int32_t m_EverOpenLowInterest = 0;
    bool ReadBody(WireReader& r, const PriceForm& form) {
        return Read(r, form.reply, m_EverOpenHighInterest, m_EverOpenLowInterest);
    }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_EverOpenHighInterest, m_EverOpenLowInterest);
    }
    static constexpr size_t BodySize() { return 8; }
    void DumpBody(std::ostream& out) const;
};

class TDayTradeDetailsFragment final : public Fragment<TDayTradeDetailsFragment, 'G'> {
public:
    static constexpr std::string_view kName = "TDayTradeDetailsFragment";
    static constexpr bool kReadsInPlace = false;
    int32_t m_TotalTrades = 0;
    int64_t m_EightByteValue = 0;
    bool ReadBody(WireReader& r, const PriceForm& form) {
        return Read(r, form.reply, m_TotalTrades, m_EightByteValue);
    }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_TotalTrades, m_EightByteValue);
    }
    static constexpr size_t BodySize() { return 12; }
    void DumpBody(std::ostream& out) const;
};

// The one fragment in network order.
class TForeignTradeFragment final : public Fragment<TForeignTradeFragment, 'H'> {
public:
    static constexpr std::string_view kName = "TForeignTradeFragment";
    static constexpr bool kReadsInPlace = false;
    int32_t m_ForeignBuy = 0;
    int32_t m_ForeignSell = 0;
    bool ReadBody(WireReader& r, const PriceForm&) {
        return Read(r, kNetwork, m_ForeignBuy, m_ForeignSell);
    }
    bool WriteBody(WireWriter& w, const PriceForm&) const {
        return Write(w, kNetwork, m_ForeignBuy, m_ForeignSell);
    }
    static constexpr size_t BodySize() { return 8; }
    void DumpBody(std::ostream& out) const;
};

class TVWAPSellFragment final : public Fragment<TVWAPSellFragment, 't'> {
public:
    static constexpr std::string_view kName = "TVWAPSellFragment";
    static constexpr bool kReadsInPlace = false;
    int32_t m_Sell = 0;
    bool ReadBody(WireReader& r, const PriceForm& form) { return Read(r, form.reply, m_Sell); }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_Sell);
    }
    static constexpr size_t BodySize() { return 4; }
    void DumpBody(std::ostream& out) const;
};

class TVWAPBuyFragment final : public Fragment<TVWAPBuyFragment, 's'> {
public:
    static constexpr std::string_view kName = "TVWAPBuyFragment";
    static constexpr bool kReadsInPlace = false;
    int32_t m_Buy = 0;
    bool ReadBody(WireReader& r, const PriceForm& form) { return Read(r, form.reply, m_Buy); }
    bool WriteBody(WireWriter& w, const PriceForm& form) const {
        return Write(w, form.reply, m_Buy);
    }
    static constexpr size_t BodySize() { return 4; }
    void DumpBody(std::ostream& out) const;
};

// How the reading of a price record ended.
enum class PriceReadResult {
    Ok,
    Truncated,        // the data ends inside the record
    BlankFragment,    // kind " ": no layout, the rest of the block cannot be found
    UnknownFragment,  // a kind character outside the list
};

class TPriceRec final : public TBaseMessage {
public:
    static constexpr size_t kHeaderSize = 32;

    // How the record is read and packed; kept by Reset.
    PriceForm form;

    char m_Symbol[13] = {};
    int32_t TickCount = 0;  // on the wire only in the streaming reply form
    int32_t m_CurrentTS = 0;
    int32_t m_MiddleTS = 0;  // a reply carries the date of the last change here
    int32_t m_LastModifiedTS = 0;
    int32_t m_ExchangeID = -1;  // ExDestinationFromCode3 of 4 characters
    int32_t m_ProductID = -1;   // ProductFromCode of 2 characters
    int16_t m_NoOfFragment = 0;
    int32_t m_CIFCode = -1;  // not on the wire

    int32_t GetLastModifiedDate() const { return m_MiddleTS; }
    void SetLastModifiedDate(int32_t date) { m_MiddleTS = date; }

    TBidFragment m_BidFragment;
    TOfferFragment m_OfferFragment;
    TTradeFragment m_TradeFragment;
    TIndexFragment m_IndexFragment;
    TOpenPriceFragment m_OpenPriceFragment;
    TClosePriceFragment m_ClosePriceFragment;
    THighPriceFragment m_HighPriceFragment;
    TLowPriceFragment m_LowPriceFragment;
    TVWAPFragment m_VWAPFragment;
    TOpenInterestFragment m_OpenInterestFragment;
    TVolumeFragment m_VolumeFragment;
    TIndexStatsFragment m_IndexStatsFragment;
    TCircuitFilterFragment m_CircuitFilterFragment;
    T52WeeksHighLowFragment m_52WeeksHighLowFragment;
    TIPOBidFragment m_IPOBidFragment;
    TEverOpenInterestFragment m_EverOpenInterestFragment;
    TDayTradeDetailsFragment m_DayTradeDetailsFragment;
    TForeignTradeFragment m_ForeignTradeFragment;
    TVWAPSellFragment m_VWAPSellFragment;
    TVWAPBuyFragment m_VWAPBuyFragment;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    bool IsPresent(FragmentKind kind) const { return present_[static_cast<size_t>(kind)] != 0; }
    // Marks a fragment present and counts it, as the fragment setters do.
    void SetPresent(FragmentKind kind);
    std::string_view GetSymbol() const { return TextOf(m_Symbol); }
    void SetSymbol(std::string_view symbol) { common::SetText(m_Symbol, symbol); }

    // Back to the initial state, keeping the storage (a reused record allocates nothing).
    void Reset();
    // Reads one record; in place the bid levels go to the level list, else to the slots.
    // On a failure the record is partly read and the reader's position is undefined.
    PriceReadResult ReadFrom(WireReader& r, bool inPlace, char* faultKind = nullptr);
    // The header, then every present fragment in kind order; the fragment count written is the
    // number of present fragments.
    bool WriteTo(WireWriter& w) const;
    size_t PackedSize() const;

private:
    std::array<uint8_t, kFragmentKinds> present_{};
};

// The header of a price record, read by the walk below without the fragments.
struct PriceRecordHead {
    char m_Symbol[13] = {};
    int32_t m_CurrentTS = 0;
    int32_t m_MiddleTS = 0;
    int32_t m_LastModifiedTS = 0;
    int32_t m_ExchangeID = -1;
    int32_t m_ProductID = -1;
    int16_t m_NoOfFragment = 0;

    std::string_view GetSymbol() const { return TextOf(m_Symbol); }
};

// The kind index of each kind character, as FragmentTypeFromChar gives it (an unknown
// character gives VwapBuy's index, as there).
extern const std::array<int8_t, 256> kFragmentKindOf;
// The body size of each fragment of plain fields by kind index; 0 for the counted depth and
// IPO bid fragments and for the blank kind.
extern const std::array<uint8_t, kFragmentKinds> kFixedFragmentBodySize;

// The header from bytes known to hold kHeaderSize of them.
void LoadPriceRecordHead(const uint8_t* p, PriceRecordHead& head);
// Finds the price record at offset `at` of data by its fragments' kinds and counts, without
// reading their fields: Ok with `at` moved past it and the offset of each fragment's kind
// character appended to fragments, or how TPriceRec::ReadFrom would end on it.
PriceReadResult FindPriceRecordFragments(ConstBytes data, size_t& at,
                                         std::vector<uint32_t>& fragments,
                                         char* faultKind = nullptr);

// A count and that many price records back to back. The records live in a pool that is kept
// across readings, so a reused object reads block after block without allocating.
// In the reply form an end mark follows the count: 'Y' on the last block, 'N' while more is
// pending. The form is given to every record the block reads or adds.
class TPriceInfo final : public TBaseMessage {
public:
    int16_t m_NoOfStocks = 0;
    char m_EndOfBlock = 0;  // on the wire in the reply form only

    void SetForm(const PriceForm& form) { form_ = form; }
    const PriceForm& GetForm() const { return form_; }
    char GetEndOfBlock() const { return m_EndOfBlock; }
    void SetEndOfBlock(char mark) { m_EndOfBlock = mark; }

    int Pack(MutableBytes out) const override;  // within the 1024-byte scratch area
    int PackInPlace(MutableBytes out) const;    // within out alone
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    int16_t GetNoOfStocks() const { return m_NoOfStocks; }
    void SetNoOfStocks(int16_t n) { m_NoOfStocks = n; }
    const TPriceRec* GetPriceRec(int16_t i) const;
    // A record in its initial state appended to the list.
    TPriceRec& AddPriceRec();
    // A copy of the record, read and packed in the block's form.
    void AddPriceRec(const TPriceRec& record) {
        TPriceRec& added = AddPriceRec();
        added = record;
        added.form = form_;
    }
    void ClearPriceRecs() { count_ = 0; }
    size_t RecordCount() const { return count_; }

    struct ReadOutcome {
        PriceReadResult result = PriceReadResult::Ok;
        int16_t failedRecord = -1;  // the record the reading stopped in
        char faultKind = 0;         // the unknown kind character
    };
    // Reads the count and the records, appending to the list. Records read before a failure
    // stay in the list; the record that failed is not kept.
    ReadOutcome ReadRecords(WireReader& r, bool inPlace);

private:
    int UnpackWith(ConstBytes in, int* offset, bool inPlace);
    bool WriteTo(WireWriter& w) const;
    size_t PackedSize() const;

    std::vector<TPriceRec> pool_;
    size_t count_ = 0;
    PriceForm form_;
};

}  // namespace pelk::broadcast
