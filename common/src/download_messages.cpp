#include "pelk/common/download_messages.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "pelk/common/wire.h"

namespace pelk::common {
namespace {

// The scratch every Pack of a block assembles in, as large as the largest answer room.
constexpr size_t kBlockScratch = 6144;

bool ValidLength(int32_t n, int32_t max) {
    return n >= 0 && n <= max;
}

// Reads `count` records of one kind at r; false when one of them does not read.
template <typename Rec, typename Read>
bool ReadRecords(ConstBytes in, int* offset, int16_t count, std::vector<std::unique_ptr<Rec>>& to,
                 Read read) {
    std::vector<std::unique_ptr<Rec>> got;
    got.reserve(static_cast<size_t>(std::max<int16_t>(count, 0)));
    int at = *offset;
    for (int16_t i = 0; i < count; ++i) {
        auto rec = std::make_unique<Rec>();
        if (read(*rec, in, &at) < 0) {
            return false;
        }
        got.push_back(std::move(rec));
    }
    for (auto& rec : got) {
        to.push_back(std::move(rec));
    }
    *offset = at;
    return true;
}

template <typename Rec>
Rec* At(const std::vector<std::unique_ptr<Rec>>& list, int16_t index) {
    return index < 0 || static_cast<size_t>(index) >= list.size()
               ? nullptr
               : list[static_cast<size_t>(index)].get();
}

}  // namespace

// ---- TPrivateNews -------------------------------------------------------------------------

int TPrivateNews::Pack(MutableBytes out) const {
    if (out.size() < kPrivateNewsFixedSize) {
        return 0;
    }
    WireWriter w(out);
    w.PackInt(m_MsgLength);
    w.PackInt(m_LmDate);
    w.PackInt64(m_LmTime);
    w.PackBytes(AsBytes(m_ISerialMessage, kNewsTextMax));
    return w.ok() ? static_cast<int>(w.offset()) : 0;
}

int TPrivateNews::Unpack(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(*offset));
    int32_t length = 0, date = 0;
    int64_t time = 0;
    char text[kNewsTextMax + 1];
    if (!r.UnpackInt(&length) || !r.UnpackInt(&date) || !r.UnpackInt64(&time) ||
        !r.UnpackText(text, kNewsTextMax)) {
        return -1;
    }
    m_MsgLength = length;
    m_LmDate = date;
    m_LmTime = time;
    std::memcpy(m_ISerialMessage, text, sizeof text);
    *offset = static_cast<int>(r.offset());
    return *offset;
}

int TPrivateNews::UnpackInPlace(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(*offset));
    int32_t length = 0, date = 0;
    int64_t time = 0;
    if (!r.UnpackInt(&length) || !r.UnpackInt(&date) || !r.UnpackInt64(&time) ||
        !ValidLength(length, kNewsTextMax) || r.remaining() < static_cast<size_t>(length)) {
        return -1;
    }
    m_MsgLength = length;
    m_LmDate = date;
    m_LmTime = time;
    std::memset(m_ISerialMessage, 0, static_cast<size_t>(length) + 1);
    r.UnpackText(m_ISerialMessage, static_cast<size_t>(length));
    *offset = static_cast<int>(r.offset());
    return *offset;
}

int TPrivateNews::PackRecord(MutableBytes out) const {
    if (!ValidLength(m_MsgLength, kNewsTextMax) ||
        out.size() < 16 + static_cast<size_t>(m_MsgLength)) {
        return 0;
    }
    WireWriter w(out);
    w.PackInt(m_MsgLength);
    w.PackInt(m_LmDate);
    w.PackInt64(m_LmTime);
    w.PackBytes(AsBytes(m_ISerialMessage, static_cast<size_t>(m_MsgLength)));
    return w.ok() ? static_cast<int>(w.offset()) : 0;
}

void TPrivateNews::GetClassName(std::span<char> out) const {
    CopyClassName("TPrivateNews", out);
}

void TPrivateNews::Dump(std::ostream& out) const {
    out << " Dump of PrivateNews--> " << std::endl;
    out << " m_MsgLength " << m_MsgLength << std::endl;
    out << " m_LmDate " << m_LmDate << std::endl;
    out << " m_ISerialMessage-" << GetText(m_ISerialMessage) << std::endl;
}

std::string_view TPrivateNews::GetISerialMessage() const {
    const auto n = static_cast<size_t>(std::clamp(m_MsgLength, 0, kNewsTextMax));
    return {m_ISerialMessage, n};
}

void TPrivateNews::SetISerialMessage(std::string_view text) {
    const auto n =
        std::min({static_cast<size_t>(std::clamp(m_MsgLength, 0, kNewsTextMax)), text.size()});
    std::memcpy(m_ISerialMessage, text.data(), n);
}

// ---- TDownLoadResponse --------------------------------------------------------------------

TDownLoadResponse::TDownLoadResponse() {
    m_OrderRecs.reserve(100);
    m_TradeRecs.reserve(100);
    m_NewsRecs.reserve(100);
}

TDownLoadResponse& TDownLoadResponse::operator=(const TDownLoadResponse& other) {
    m_QueryType = other.m_QueryType;
    m_EndOfBlock = other.m_EndOfBlock;
    m_NoOfRecords = other.m_NoOfRecords;
    return *this;
}

int TDownLoadResponse::Pack(MutableBytes out) const {
    std::vector<uint8_t> scratch(kBlockScratch, 0);
    WireWriter w(scratch);
    w.PackChar(QueryTypeToChar(m_QueryType));
    w.PackChar(m_EndOfBlock);
    w.PackShort(m_NoOfRecords);
    size_t at = w.offset();
    auto append = [&](auto& list, auto pack) {
        for (const auto& rec : list) {
            const int n = pack(*rec, MutableBytes(scratch).subspan(at));
            if (n <= 0) {
                return false;
            }
            at += static_cast<size_t>(n);
        }
        return true;
    };
    bool ok = true;
    if (m_QueryType == kQueryOrders) {
        ok = append(m_OrderRecs, [](const auto& r, MutableBytes o) { return r.Pack(o); });
    } else if (m_QueryType == kQueryTrades) {
        ok = append(m_TradeRecs, [](const auto& r, MutableBytes o) { return r.Pack(o); });
    } else if (m_QueryType == kQueryNews) {
        ok = append(m_NewsRecs, [](const auto& r, MutableBytes o) { return r.PackRecord(o); });
    }
    if (!ok || !w.ok() || at > out.size()) {
        return 0;
    }
    std::memcpy(out.data(), scratch.data(), at);
    return static_cast<int>(at);
}

int TDownLoadResponse::Unpack(ConstBytes in, int* offset) {
    return UnpackInPlace(in, offset);
}

int TDownLoadResponse::UnpackInPlace(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(*offset));
    char type = 0, end = 0;
    int16_t count = 0;
    if (!r.UnpackChar(&type) || !r.UnpackChar(&end) || !r.UnpackShort(&count)) {
        return -1;
    }
    const int32_t queryType = QueryTypeFromChar(type);
    int at = static_cast<int>(r.offset());
    bool ok = true;
    auto read = [](auto& rec, ConstBytes bytes, int* o) { return rec.UnpackInPlace(bytes, o); };
    if (queryType == kQueryOrders) {
        ok = ReadRecords(in, &at, count, m_OrderRecs, read);
    } else if (queryType == kQueryTrades) {
        ok = ReadRecords(in, &at, count, m_TradeRecs, read);
    } else if (queryType == kQueryNews) {
        ok = ReadRecords(in, &at, count, m_NewsRecs, read);
    }
    if (!ok) {
        return -1;
    }
    m_QueryType = queryType;
    m_EndOfBlock = end;
    m_NoOfRecords = count;
    *offset = at;
    return at;
}

void TDownLoadResponse::GetClassName(std::span<char> out) const {
    CopyClassName("TDownLoadResponse", out);
}

void TDownLoadResponse::Dump(std::ostream& out) const {
    out << " Dump of DownLoadResponse--> " << std::endl;
    out << " m_QueryType " << m_QueryType << std::endl;
    out << " m_EndOfBlock " << m_EndOfBlock << std::endl;
    out << " m_NoOfRecords " << m_NoOfRecords << std::endl;
    if (m_QueryType == kQueryOrders) {
        for (const auto& rec : m_OrderRecs) {
            rec->Dump(out);
        }
    } else if (m_QueryType == kQueryTrades) {
        for (const auto& rec : m_TradeRecs) {
            rec->Dump(out);
        }
    } else if (m_QueryType == kQueryNews) {
        for (const auto& rec : m_NewsRecs) {
            rec->Dump(out);
        }
    }
}

TDownLoadOrderResponse* TDownLoadResponse::GetOrderRec(int16_t index) const {
    return At(m_OrderRecs, index);
}
TDownloadTradeResponse* TDownLoadResponse::GetTradeRec(int16_t index) const {
    return At(m_TradeRecs, index);
}
TPrivateNews* TDownLoadResponse::GetNewsRec(int16_t index) const {
    return At(m_NewsRecs, index);
}
void TDownLoadResponse::AddOrderRec(std::unique_ptr<TDownLoadOrderResponse> rec) {
    m_OrderRecs.push_back(std::move(rec));
}
void TDownLoadResponse::AddTradeRec(std::unique_ptr<TDownloadTradeResponse> rec) {
    m_TradeRecs.push_back(std::move(rec));
}
void TDownLoadResponse::AddNewsRec(std::unique_ptr<TPrivateNews> rec) {
    m_NewsRecs.push_back(std::move(rec));
}

// ---- Alerts -------------------------------------------------------------------------------

std::string_view AlertDownloadFields::GetMsg() const {
    return {m_Msg, static_cast<size_t>(std::clamp<int16_t>(m_MsgLength, 0, kAlertTextMax))};
}

void AlertDownloadFields::SetMsg(std::string_view bytes) {
    const auto n = std::min(static_cast<size_t>(std::clamp<int16_t>(m_MsgLength, 0, kAlertTextMax)),
                            bytes.size());
    std::memcpy(m_Msg, bytes.data(), n);
}

void DumpAlertDownload(const AlertDownloadFields& f, std::ostream& out) {
    out << " Dump of AlertDownloadResponse--> " << std::endl;
    out << " m_ClientID-" << GetText(f.m_ClientID) << std::endl;
    out << " m_End_Block ";
    if (f.m_End_Block != '\0') {
        out << f.m_End_Block;
    }
    out << std::endl;
    out << " m_NoofRecords " << f.m_NoofRecords << std::endl;
    out << " m_AlertType " << f.m_AlertType << std::endl;
    out << " m_AlertDate " << f.m_AlertDate << std::endl;
    out << " m_MsgLength " << f.m_MsgLength << std::endl;
}

int TAlertDownloadResponse_Rec::Pack(MutableBytes out) const {
    if (out.size() < kAlertRecordLongForm) {
        return 0;
    }
    WireWriter w(out);
    w.PackText(GetText(m_ClientID), 12);
    w.PackChar(m_End_Block);
    w.PackShort(m_NoofRecords);
    w.PackChar(AlertTypeToChar(m_AlertType));
    w.PackInt(m_AlertDate);
    w.PackInt64(m_EightByteValue);
    w.PackShort(m_MsgLength);
    w.PackBytes(AsBytes(m_Msg, kAlertTextMax));
    return w.ok() ? static_cast<int>(w.offset()) : 0;
}

int TAlertDownloadResponse_Rec::PackRecord(MutableBytes out) const {
    if (!ValidLength(m_MsgLength, kAlertTextMax) ||
        out.size() < kAlertRecordHead + static_cast<size_t>(m_MsgLength)) {
        return 0;
    }
    WireWriter w(out);
    w.PackChar(AlertTypeToChar(m_AlertType));
    w.PackInt(m_AlertDate);
    w.PackInt64(m_EightByteValue);
    w.PackShort(m_MsgLength);
    w.PackBytes(AsBytes(m_Msg, static_cast<size_t>(m_MsgLength)));
    return w.ok() ? static_cast<int>(w.offset()) : 0;
}

int TAlertDownloadResponse_Rec::Unpack(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(*offset));
    char type = 0;
    int32_t date = 0;
    int64_t value = 0;
    int16_t length = 0;
    if (!r.UnpackChar(&type) || !r.UnpackInt(&date) || !r.UnpackInt64(&value) ||
        !r.UnpackShort(&length) || !ValidLength(length, kAlertTextMax) ||
        r.remaining() < static_cast<size_t>(length)) {
        return -1;
    }
    m_AlertType = AlertTypeFromChar(type);
    m_AlertDate = date;
    m_EightByteValue = value;
    m_MsgLength = length;
    r.UnpackText(m_Msg, static_cast<size_t>(length));
    *offset = static_cast<int>(r.offset());
    return *offset;
}

void TAlertDownloadResponse_Rec::GetClassName(std::span<char> out) const {
    CopyClassName("TAlertDownloadResponse_Rec", out);
}

// ---- Convert to delivery ------------------------------------------------------------------

Tconverttodeliveryresponse::Tconverttodeliveryresponse() {
    m_CtdcsQueryRecords.reserve(100);
}

int Tconverttodeliveryresponse::Pack(MutableBytes out) const {
    const size_t size = 3 + kCTDRecordSize * m_CtdcsQueryRecords.size();
    if (size > out.size()) {
        return 0;
    }
    WireWriter w(out);
    w.PackChar(m_EndOfBlock);
    w.PackShort(m_NoOfRecords);
    size_t at = w.offset();
    for (const auto& rec : m_CtdcsQueryRecords) {
        if (rec->Pack(out.subspan(at)) != static_cast<int>(kCTDRecordSize)) {
            return 0;
        }
        at += kCTDRecordSize;
    }
    return static_cast<int>(at);
}

int Tconverttodeliveryresponse::Unpack(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(*offset));
    char end = 0;
    int16_t count = 0;
    if (!r.UnpackChar(&end) || !r.UnpackShort(&count)) {
        return -1;
    }
    int at = static_cast<int>(r.offset());
    if (!ReadRecords(in, &at, count, m_CtdcsQueryRecords,
                     [](auto& rec, ConstBytes bytes, int* o) { return rec.Unpack(bytes, o); })) {
        return -1;
    }
    m_EndOfBlock = end;
    m_NoOfRecords = count;
    *offset = at;
    return at;
}

void Tconverttodeliveryresponse::GetClassName(std::span<char> out) const {
    CopyClassName("Tconverttodeliveryresponse", out);
}

void Tconverttodeliveryresponse::Dump(std::ostream& out) const {
    out << " Dump of converttodeliveryresponse--> " << std::endl;
    out << " Number of Record  : " << m_CtdcsQueryRecords.size() << std::endl;
    out << " m_EndOfBlock      : ";
    if (m_EndOfBlock != '\0') {
        out << m_EndOfBlock;
    }
    out << std::endl;
    int16_t i = 0;
    for (const auto& rec : m_CtdcsQueryRecords) {
        out << "  Dump of Structure --> m_CtdcsQueryRecords [ " << i++ << " ] " << std::endl;
        rec->Dump(out);
    }
}

TCTDRecord* Tconverttodeliveryresponse::GetRecord(int16_t index) const {
    return At(m_CtdcsQueryRecords, index);
}

TCTDRecord* Tconverttodeliveryresponse::GetLastRecord() const {
    return m_CtdcsQueryRecords.empty() ? nullptr : m_CtdcsQueryRecords.back().get();
}

void Tconverttodeliveryresponse::AddRecord(std::unique_ptr<TCTDRecord> record) {
    m_CtdcsQueryRecords.push_back(std::move(record));
}

}  // namespace pelk::common
