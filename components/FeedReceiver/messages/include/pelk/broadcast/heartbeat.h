/*
 * Defines the heartbeat messages and the retransmission requests as containers of fixed-size
 * entries. Each container pairs the pack and unpack interface of TBaseMessage with an EntryList,
 * which loops over the entries and leaves the field layout to each entry's own ReadFrom and
 * WriteTo. Those two functions name the fields in wire order and pick the byte order, so a layout
 * change belongs in both. Byte order differs between the message families, and for one entry type
 * between reading and writing.
 */
#pragma once
// Heartbeats (stock-based and subject-based, little-endian) and the retransmission requests
// that may be built from them.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

#include "pelk/broadcast/io.h"
#include "pelk/common/code_tables.h"

namespace pelk::broadcast {

// The owned entry list of a counted container. The count field of the container and the list
// are independent: reading sets both, adding an entry does not change the count.
template <typename Entry>
class EntryList {
public:
    // Null for a negative index or one past the end. The pointer leads into the vector, so a later
    // AddRecord that makes it grow, or ClearRecords, leaves it dangling.
    const Entry* GetRecord(int16_t i) const {
        return i >= 0 && static_cast<size_t>(i) < records_.size()
                   ? &records_[static_cast<size_t>(i)]
                   : nullptr;
    }
    void AddRecord(const Entry& entry) { records_.push_back(entry); }
    // Empties the list only; the container's count field keeps its old value and must be reset
    // separately.
    void ClearRecords() { records_.clear(); }
    size_t RecordCount() const { return records_.size(); }

protected:
    // Reads count entries and appends them; false when the data ends first.
    bool ReadEntries(WireReader& r, int16_t count) {
        // A count of zero or less reads nothing and succeeds. Entries are added to those already
        // held, so a reused container needs ClearRecords first if the old ones are unwanted.
        for (int16_t i = 0; i < count; ++i) {
            // Read into a local first, so a half-read entry never enters the list. The complete
            // ones before it stay: a count of 3 with data for 2 returns false and leaves 2
            // entries.
            Entry entry;
            if (!entry.ReadFrom(r)) {
                return false;
            }
            records_.push_back(entry);
        }
        return true;
    }
    bool WriteEntries(WireWriter& w) const {
        // Goes by the entries held, not by the container's count field; an empty list writes
        // nothing and succeeds.
        for (const Entry& entry : records_) {
            if (!entry.WriteTo(w)) {
                return false;
            }
        }
        return true;
    }

    std::vector<Entry> records_;
};

// ---- heartbeats ----

class THrtBeatStkBasedData final : public TBaseMessage {
public:
    // Bytes on the wire, not sizeof: 12 for the symbol, 4 for the exchange and 4 for the time
    // stamp. The thirteenth character of m_Symbol is for the closing zero.
    static constexpr size_t kSize = 20;

    char m_Symbol[13] = {};
    // Held as a number and turned into a four-byte code on the wire; -1 until something sets it.
    int32_t m_ExDestination = -1;
    int32_t m_TimeStamp = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    // The fields are plain arrays and integers that cannot point into the input, so reading in
    // place is the same as Unpack.
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    bool ReadFrom(WireReader& r) {
        // Reading uses the table kExchange3 while WriteTo uses kExchange, so a new exchange code
        // has to be considered for both.
        return Read(r, kLittle, m_Symbol, CodeIn{m_ExDestination, common::kExchange3, 4},
                    m_TimeStamp);
    }
    bool WriteTo(WireWriter& w) const {
        return Write(w, kLittle, m_Symbol, CodeOut{m_ExDestination, common::kExchange, 4},
                     m_TimeStamp);
    }
};

class THrtBeatStkBased final : public TBaseMessage, public EntryList<THrtBeatStkBasedData> {
public:
    // Whoever fills the list by hand sets this too: after two AddRecord calls it is still 0 until
    // assigned 2.
    int16_t m_NoofStocks = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

class THrtBeatSubjectBasedData final : public TBaseMessage {
public:
    // 2 + 4 + 4 bytes with no padding; the object in memory is larger, so never copy it to the
    // wire whole.
    static constexpr size_t kSize = 10;

    int16_t m_SubjectID = 0;
    int32_t m_MsgSeqNum = 0;
    int32_t m_TimeStamp = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    bool ReadFrom(WireReader& r) { return Read(r, kLittle, m_SubjectID, m_MsgSeqNum, m_TimeStamp); }
    bool WriteTo(WireWriter& w) const {
        return Write(w, kLittle, m_SubjectID, m_MsgSeqNum, m_TimeStamp);
    }
};

class THrtBeatSubjectBased final : public TBaseMessage, public EntryList<THrtBeatSubjectBasedData> {
public:
    int16_t m_NoofSubID = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

// ---- retransmission requests ----

// Packed little-endian; read from network order.
class TReTransStockReqData final : public TBaseMessage {
public:
    static constexpr size_t kSize = 20;

    char m_Symbol[13] = {};
    int32_t m_LRTimeStamp = 0;
    // As a number the leading zero is lost: 09:30:05 is 93005.
    int32_t m_TimeStamp = 0;  // hhmmss

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    // Not the mirror of WriteTo: 93005 is written as 4D 6B 01 00, but would have to arrive as 00
    // 01 6B 4D to be read as the same value.
    bool ReadFrom(WireReader& r) { return Read(r, kNetwork, m_Symbol, m_LRTimeStamp, m_TimeStamp); }
    bool WriteTo(WireWriter& w) const {
        return Write(w, kLittle, m_Symbol, m_LRTimeStamp, m_TimeStamp);
    }
};

// "RSTKRTQ".
class TReTransStockReq final : public TBaseMessage, public EntryList<TReTransStockReqData> {
public:
    // Room for 100 entries up front saves reallocations while the request is filled; it is not a
    // limit, and a longer list simply grows.
    TReTransStockReq() { records_.reserve(100); }

    int16_t m_NoofStocks = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

// Network order.
class TReTransSubjReqData final : public TBaseMessage {
public:
    static constexpr size_t kSize = 14;

    int16_t m_SubjectID = 0;
    int32_t m_FromMsgSeqNum = 0;
    int32_t m_ToMsgSeqNum = 0;
    int32_t m_TimeStamp = 0;  // hhmmss

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    // Reads in the byte order that WriteTo uses, so unlike the stock entry this one reads back
    // what it wrote: 2 + 4 + 4 + 4 = 14 bytes.
    bool ReadFrom(WireReader& r) {
        return Read(r, kNetwork, m_SubjectID, m_FromMsgSeqNum, m_ToMsgSeqNum, m_TimeStamp);
    }
    bool WriteTo(WireWriter& w) const {
        return Write(w, kNetwork, m_SubjectID, m_FromMsgSeqNum, m_ToMsgSeqNum, m_TimeStamp);
    }
};

// "RSIDRTQ".
class TReTransSubjReq final : public TBaseMessage, public EntryList<TReTransSubjReqData> {
public:
    TReTransSubjReq() { records_.reserve(100); }

    int16_t m_NoofSubID = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

}  // namespace pelk::broadcast
