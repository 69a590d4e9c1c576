/*
 * Turns three account replies into wire bytes and back, and prints them to a stream. Unpack walks
 * the input with a running position: a reader takes the fixed fields, the list templates take the
 * entries and move the position on, and a new reader starts there if more fixed fields follow. It
 * fills locals first and changes the object only once the whole message was read. Pack writes in
 * the same order, the counts from the stored fields and the entries from the vectors, so the two
 * must agree before the call.
 */
#include "pelk/common/account_messages.h"

#include <ostream>

namespace pelk::common::accounts {
namespace {

// Reads count entries of a list message; a negative count reads none.
template <typename Entry>
bool UnpackList(ConstBytes in, int* at, int16_t count, std::vector<Entry>& out) {
    // A failed entry leaves at and out part-way on, so callers pass a local position and local
    // vectors and drop both on false.
    for (int i = 0; i < count; ++i) {
        Entry e;
        if (e.Unpack(in, at) < 0) {
            return false;
        }
        out.push_back(std::move(e));
    }
    return true;
}

// On entry at must not lie past the end of out, as the unsigned subtraction would wrap to a huge
// room. With 1024 bytes, at 1000 and an entry of 30, the room is 24 and the result false; entries
// already written stay, with at behind them.
template <typename Entry>
bool PackList(MutableBytes out, size_t& at, const std::vector<Entry>& list) {
    for (const Entry& e : list) {
        const size_t need = e.PackedSize();
        if (need > out.size() - at) {
            return false;
        }
        at += static_cast<size_t>(e.Pack(out.subspan(at)));
    }
    return true;
}

template <typename Entry>
void DumpList(std::ostream& out, std::string_view name, const std::vector<Entry>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        out << "  Dump of Class --> " << name << " [ " << i << " ] " << std::endl;
        list[i].Dump(out);
    }
}

}  // namespace

TCashSettled::TCashSettled() {
    payments_.reserve(100);
    deductions_.reserve(100);
    sections_.reserve(100);
}

// Returns the position behind the message, counted from the start of in and not from the start
// offset, and stores the same in *offset. A null offset means start at 0. On -1 neither the object
// nor *offset has changed.
int TCashSettled::Unpack(ConstBytes in, int* offset) {
    const int start = offset != nullptr ? *offset : 0;
    if (start < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(start));
    CashSettledFields head;
    char query = 0;
    char view = 0;
    r.UnpackChar(&query);
    r.UnpackChar(&view);
    for (int64_t& amount : head.m_CashAmount) {
        r.UnpackInt64(&amount);
    }
    r.UnpackLong(&head.m_PrevSYPDate);
    r.UnpackLong(&head.m_CurrSYPDate);
    r.UnpackShort(&head.m_CountToInv);
    r.UnpackShort(&head.m_CountDeduct);
    if (!r.ok()) {
        return -1;
    }
    head.m_AcctQueryType = AcctQueryTypeFromChar(query);
    head.m_ViewType = ViewTypeFromChar(view);
    int at = static_cast<int>(r.offset());
    std::vector<TPayment> payments;
    std::vector<TPayment> deductions;
    std::vector<TSectionStatus> sections;
    // The || keeps the wire order: the deductions start where the payments ended. The section
    // count sits behind both lists, so it cannot be read with the head.
    if (!UnpackList(in, &at, head.m_CountToInv, payments) ||
        !UnpackList(in, &at, head.m_CountDeduct, deductions)) {
        return -1;
    }
    WireReader tail(in, static_cast<size_t>(at));
    tail.UnpackShort(&head.m_CountOfSect);
    tail.UnpackChar(&head.m_EndOfBlock);
    if (!tail.ok()) {
        return -1;
    }
    at = static_cast<int>(tail.offset());
    if (!UnpackList(in, &at, head.m_CountOfSect, sections)) {
        return -1;
    }
    // No step from here on returns -1. The vectors are replaced, not appended to, so a second
    // Unpack keeps no entries of the first.
    static_cast<CashSettledFields&>(*this) = head;
    payments_ = std::move(payments);
    deductions_ = std::move(deductions);
    sections_ = std::move(sections);
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}

// The message is built in a scratch of 1024 bytes, so a longer one gives 0 even when out is
// larger. out is written only after everything was found to fit, and a result of 0 leaves it as it
// was.
int TCashSettled::Pack(MutableBytes out) const {
    std::array<uint8_t, 1024> scratch{};
    WireWriter w(scratch);
    w.PackChar(AcctQueryTypeToChar(m_AcctQueryType));
    w.PackChar(ViewTypeToChar(m_ViewType));
    for (const int64_t amount : m_CashAmount) {
        w.PackInt64(amount);
    }
    w.PackLong(m_PrevSYPDate);
    w.PackLong(m_CurrSYPDate);
    w.PackShort(m_CountToInv);
    w.PackShort(m_CountDeduct);
    if (!w.ok()) {
        return 0;
    }
    size_t at = w.offset();
    if (!PackList(scratch, at, payments_) || !PackList(scratch, at, deductions_)) {
        return 0;
    }
    WireWriter tail(scratch, at);
    tail.PackShort(m_CountOfSect);
    tail.PackChar(m_EndOfBlock);
    if (!tail.ok()) {
        return 0;
    }
    at = tail.offset();
    if (!PackList(scratch, at, sections_) || at > out.size()) {
        return 0;
    }
    std::copy_n(scratch.begin(), at, out.begin());
    return static_cast<int>(at);
}

void TCashSettled::GetClassName(std::span<char> out) const {
    CopyClassName("TCashSettled", out);
}

void TCashSettled::Dump(std::ostream& out) const {
    out << " Dump of CashSettled--> " << std::endl;
    out << " m_AcctQueryType " << m_AcctQueryType << std::endl;
    out << " m_ViewType " << m_ViewType << std::endl;
    out << " m_PrevSYPDate " << m_PrevSYPDate << std::endl;
    out << " m_CurrSYPDate " << m_CurrSYPDate << std::endl;
    out << " m_CountToInv " << m_CountToInv << std::endl;
    out << " m_CountDeduct " << m_CountDeduct << std::endl;
    DumpList(out, "m_PaymentToInv", payments_);
    DumpList(out, "m_PaymentDeduction", deductions_);
    out << " m_CountOfSect " << m_CountOfSect << std::endl;
    out << " m_EndOfBlock " << (m_EndOfBlock != 0 ? m_EndOfBlock : ' ') << std::endl;
    DumpList(out, "m_SectionStatus", sections_);
}

// The bound is the number of entries held, not m_CountOfSect. The pointer looks into the vector
// and is dead after the next successful Unpack or DeleteAllEntries.
const TSectionStatus* TCashSettled::GetSectionStatus(int16_t index) const {
    return index >= 0 && static_cast<size_t>(index) < sections_.size() ? &sections_[index]
                                                                       : nullptr;
}

void TCashSettled::DeleteAllEntries() {
    payments_.clear();
    deductions_.clear();
    sections_.clear();
}

TStockQueryResponse::TStockQueryResponse() {
    accounts_.reserve(100);
    stocks_.reserve(100);
}

// The second count can be found only after the accounts were read, as their sizes decide where it
// starts. With no accounts and a start of 0, the first count ends at 2, the second count and the
// flag take bytes 2 to 4, and the stocks begin at 5.
int TStockQueryResponse::Unpack(ConstBytes in, int* offset) {
    const int start = offset != nullptr ? *offset : 0;
    if (start < 0) {
        return -1;
    }
    StockQueryResponseFields head;
    WireReader r(in, static_cast<size_t>(start));
    if (!r.UnpackShort(&head.m_AccCount)) {
        return -1;
    }
    int at = static_cast<int>(r.offset());
    std::vector<TDPAccResp> accounts;
    std::vector<TStockInfoResp> stocks;
    if (!UnpackList(in, &at, head.m_AccCount, accounts)) {
        return -1;
    }
    WireReader mid(in, static_cast<size_t>(at));
    mid.UnpackShort(&head.m_NoOfRecords);
    mid.UnpackChar(&head.m_RecordsMoreAvl);
    if (!mid.ok()) {
        return -1;
    }
    at = static_cast<int>(mid.offset());
    if (!UnpackList(in, &at, head.m_NoOfRecords, stocks)) {
        return -1;
    }
    static_cast<StockQueryResponseFields&>(*this) = head;
    accounts_ = std::move(accounts);
    stocks_ = std::move(stocks);
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}

// The limit here is 8192 bytes of scratch; a longer message gives 0 and out stays untouched. The
// first writer needs no ok() test, since one short fits in any case.
int TStockQueryResponse::Pack(MutableBytes out) const {
    std::vector<uint8_t> scratch(8192);
    WireWriter w(scratch);
    w.PackShort(m_AccCount);
    size_t at = w.offset();
    if (!PackList(scratch, at, accounts_)) {
        return 0;
    }
    WireWriter mid(scratch, at);
    mid.PackShort(m_NoOfRecords);
    mid.PackChar(m_RecordsMoreAvl);
    at = mid.offset();
    if (!mid.ok() || !PackList(scratch, at, stocks_) || at > out.size()) {
        return 0;
    }
    std::copy_n(scratch.begin(), at, out.begin());
    return static_cast<int>(at);
}

void TStockQueryResponse::GetClassName(std::span<char> out) const {
    CopyClassName("TStockQueryResponse", out);
}

void TStockQueryResponse::Dump(std::ostream& out) const {
    out << " Dump of StockQueryResponse--> " << std::endl;
    out << " m_AccCount " << m_AccCount << std::endl;
    for (size_t i = 0; i < accounts_.size(); ++i) {
        out << "  Dump of Structure --> m_DPAccountRec [ " << i << " ] " << std::endl;
        accounts_[i].Dump(out);
    }
    out << " m_NoOfRecords " << m_NoOfRecords << std::endl;
    out << " m_RecordsMoreAvl " << (m_RecordsMoreAvl != 0 ? m_RecordsMoreAvl : ' ') << std::endl;
    for (size_t i = 0; i < stocks_.size(); ++i) {
        out << "  Dump of Structure --> m_StocksInfoRec [ " << i << " ] " << std::endl;
        stocks_[i].Dump(out);
    }
}

void TStockQueryResponse::DeleteAllEntries() {
    accounts_.clear();
    stocks_.clear();
}

TSectionRcvd::TSectionRcvd() {
    stocks_.reserve(100);
    auctions_.reserve(100);
}

// The id chooses the entry type. For an id that is neither stock statement nor auctions no entry
// is read, the count is still stored, and the result is the position behind the head. Both vectors
// are replaced, so the list of the other kind ends up empty.
int TSectionRcvd::Unpack(ConstBytes in, int* offset) {
    const int start = offset != nullptr ? *offset : 0;
    if (start < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(start));
    char id = 0;
    int16_t count = 0;
    r.UnpackChar(&id);
    r.UnpackShort(&count);
    if (!r.ok()) {
        return -1;
    }
    const int32_t section = AcctQueryTypeFromChar(id);
    int at = static_cast<int>(r.offset());
    std::vector<TStockStmt> stocks;
    std::vector<TAuctionDetails> auctions;
    if ((section == kStockStatement && !UnpackList(in, &at, count, stocks)) ||
        (section == kAuctions && !UnpackList(in, &at, count, auctions))) {
        return -1;
    }
    m_SectionID = section;
    m_NoOfSectCol = count;
    stocks_ = std::move(stocks);
    auctions_ = std::move(auctions);
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}

// The 3 is the id byte plus the two-byte count; an auction entry counts as 52 bytes. No stocks and
// two auctions give 3 + 104 = 107. Both lists are added whatever m_SectionID says.
size_t TSectionRcvd::PackedSize() const {
    size_t size = 3;
    for (const auto& s : stocks_) {
        size += s.PackedSize();
    }
    return size + auctions_.size() * 52;
}

// Writes straight into out without a scratch, so the size is compared before the first byte; a
// short buffer gives 0 and stays as it was. Only the list m_SectionID names is sent, and for
// another id the head goes out alone.
int TSectionRcvd::Pack(MutableBytes out) const {
    if (PackedSize() > out.size()) {
        return 0;
    }
    WireWriter w(out);
    w.PackChar(AcctQueryTypeToChar(m_SectionID));
    w.PackShort(m_NoOfSectCol);
    size_t at = w.offset();
    if (m_SectionID == kStockStatement) {
        PackList(out, at, stocks_);
    } else if (m_SectionID == kAuctions) {
        PackList(out, at, auctions_);
    }
    return static_cast<int>(at);
}

void TSectionRcvd::GetClassName(std::span<char> out) const {
    CopyClassName("TSectionRcvd", out);
}

void TSectionRcvd::Dump(std::ostream& out) const {
    out << " Dump of SectionRcvd--> " << std::endl;
    out << " m_SectionID " << m_SectionID << std::endl;
    out << " m_NoOfSectCol " << m_NoOfSectCol << std::endl;
    DumpList(out, "m_StockStmtRecord", stocks_);
    DumpList(out, "m_AuctionDetails", auctions_);
}

}  // namespace pelk::common::accounts
