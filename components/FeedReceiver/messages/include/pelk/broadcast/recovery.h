#pragma once
// Recovery of the special boards and the ticker: the recovery response (a 10-byte header in
// network order, then board records of 63 bytes and ticker records of 39 bytes, whose integers
// travel in network order or as the sender holds them), and the two requests of the recovery
// road, "RECREQ" and "ODDTCKM".

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

#include "pelk/broadcast/io.h"
#include "pelk/common/code_tables.h"

namespace pelk::broadcast {

// Entry-type indexes of MDEntryTypeFromChar ("25634 "), which are the recovery subjects'
// digits: 0 odd lot ('2'), 1 bulk ('5'), 2 foreign ('6'), 3 ticker ('3'), 4 auction ('4').
inline constexpr int32_t kEntryOddLot = 0;
inline constexpr int32_t kEntryBulk = 1;
inline constexpr int32_t kEntryForeign = 2;
inline constexpr int32_t kEntryTicker = 3;
inline constexpr int32_t kEntryAuction = 4;

// The side as a board record carries it: "0" to "3", anything else 3.
inline constexpr common::CharDecoder BoardSideFromChar{common::kCode0123};

// One board order record, 63 bytes.
class TOddLotRecResponse final : public TBaseMessage {
public:
    static constexpr size_t kSize = 63;

    int32_t m_LastSeqNo = 0;
    int32_t m_MDEntryType = -1;
    int32_t m_ExDestination = -1;
    int32_t m_Product = -1;
    char m_Symbol[13] = {};
    char m_ExchordRefNo[31] = {};
    int32_t m_Side = -1;  // read "0".."3"; packed through the order-verb table
    int32_t m_Quantity = 0;
    int32_t m_Price = 0;
    int32_t m_Action = -1;  // 0 add, 1 update, 2 delete, 3 none

    // Network order.
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override { return UnpackNet(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    int UnpackHost(ConstBytes in, int* offset);
    int UnpackNet(ConstBytes in, int* offset);
    int UnpackHostAlso(ConstBytes in, int* offset) { return UnpackHost(in, offset); }

    bool ReadFrom(WireReader& r, bool network);
};

// One ticker record, 39 bytes.
class TTickerRecResponse final : public TBaseMessage {
public:
    static constexpr size_t kSize = 39;

    int32_t m_LastSeqNo = 0;
    int32_t m_MDEntryType = -1;
    int32_t m_ExDestination = -1;
    int32_t m_Product = -1;
    char m_Symbol[13] = {};
    int32_t m_Quantity = 0;
    int32_t m_Price = 0;
    int32_t m_NetChange = 0;
    int32_t m_TradeTime = 0;

    // Network order.
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override { return UnpackNet(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    int UnpackHost(ConstBytes in, int* offset);
    int UnpackNet(ConstBytes in, int* offset);
    int UnpackHostAlso(ConstBytes in, int* offset) { return UnpackHost(in, offset); }

    bool ReadFrom(WireReader& r, bool network);
    bool WriteTo(WireWriter& w, bool network) const;
};

class TOddLotRecoveryResponse final : public TBaseMessage {
public:
    static constexpr size_t kHeaderSize = 10;

    TOddLotRecoveryResponse() { m_TickerRecords.reserve(100); }

    int16_t m_SubjectID = 0;
    char m_Mode = 0;       // 'S' snapshot, 'R' recovery
    char m_Completed = 0;  // 'Y' last part, 'N' more to come
    int32_t m_LastSeqNo_Out = 0;
    int16_t m_NoOfRecs = 0;
    // The sequence number of the last record read.
    int32_t m_LastSeqNo = 0;

    std::vector<TOddLotRecResponse> m_Records;
    std::vector<TTickerRecResponse> m_TickerRecords;

    // The header alone.
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override { return UnpackWith(in, offset, kNetwork); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    // The header is always in network order; these choose the records' order.
    int UnpackHost(ConstBytes in, int* offset) { return UnpackWith(in, offset, kLittle); }
    int UnpackNet(ConstBytes in, int* offset) { return UnpackWith(in, offset, kNetwork); }
    int UnpackHostAlso(ConstBytes in, int* offset) { return UnpackWith(in, offset, kLittle); }

    const TOddLotRecResponse* GetRecord(int16_t i) const;
    const TTickerRecResponse* GetTickerRecord(int16_t i) const;
    void AddRecord(const TOddLotRecResponse& r) { m_Records.push_back(r); }
    void AddTickerRecord(const TTickerRecResponse& r) { m_TickerRecords.push_back(r); }
    void ClearRecords() { m_Records.clear(); }
    void ClearTickerRecords() { m_TickerRecords.clear(); }

private:
    // A record that runs past the data fails the whole response.
    int UnpackWith(ConstBytes in, int* offset, bool recordsNetwork);
};

// "RECREQ", 15 bytes, network order.
class TBookRecoveryRequest final : public TBaseMessage {
public:
    static constexpr size_t kSize = 15;

    int16_t m_BookType = 0;
    char m_Mode = ' ';
    int32_t m_FromSeqNo = 0;
    int32_t m_ToSeqNo = 0;
    int32_t m_SYPDate = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void Dump(std::ostream&) const override {}
};

// The request type of "ODDTCKM": 0 subscribe, 1 unsubscribe.
inline constexpr int32_t kStreamSubscribe = 0;
inline constexpr int32_t kStreamUnsubscribe = 1;

// "ODDTCKM", 13 bytes.
class TStreamRecoveryRequest final : public TBaseMessage {
public:
    static constexpr size_t kSize = 13;

    int32_t m_CIFCode = -1;
    int32_t m_RequestType = -1;
    int32_t m_RecoverySubId = -1;
    int16_t m_NoofProd = 0;
    int32_t m_Product = -1;
    int32_t m_ExDestination = -1;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

// The product and symbol form of a stream request, 46 bytes; nothing sends it.
class TStreamRecoveryReq final : public TBaseMessage {
public:
    static constexpr size_t kSize = 46;

    int32_t m_CIFCode = -1;
    int32_t m_MDEntryType = -1;
    int32_t m_NoofProd = 0;
    int32_t m_Product = -1;
    int32_t m_ExDestination = -1;
    int32_t m_NoofSymb = 0;
    char m_Symbollist[13] = {};
    int32_t m_Extra1 = 0;
    int32_t m_Extra2 = 0;
    int64_t m_Extra3 = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

}  // namespace pelk::broadcast
