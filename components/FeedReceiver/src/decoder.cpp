#include "decoder.h"

#include <cstring>
#include <exception>

#include "pelk/common/inflate.h"

namespace pelk::feedreceiver {
namespace {

using broadcast::ConstBytes;

bool IsPriceCode(std::string_view code) {
    return code == "BSTKINF" || code == "NSTKINF";
}
bool IsStockHeartbeatCode(std::string_view code) {
    return code == "NSTKHB" || code == "BSTKHB";
}

}  // namespace

// ---- SequenceRecord ----

void SequenceRecord::Add(int32_t seq, int32_t subject) {
    if (!subjects_.emplace(seq, subject).second) {
        return;
    }
    std::deque<int32_t>& numbers = order_[subject];
    numbers.push_back(seq);
    if (numbers.size() > kPerSubject) {
        subjects_.erase(numbers.front());
        numbers.pop_front();
    }
}

void SequenceRecord::Clear() {
    subjects_.clear();
    order_.clear();
}

// ---- BlockDecoder ----

BlockDecoder::BlockDecoder(FeedServices& services) : s_(services), publishers_(services) {}

int BlockDecoder::Decode(ConstBytes block) {
    if (clearRequested_.exchange(false)) {
        sequences_.Clear();
    }
    s_.Logf(kLogRecord, "Message Length  ----->[%ld]", static_cast<long>(block.size()));
    if (s_.Logs(kLogDetail)) {
        s_.LogText(kLogDetail, "B'Cast Received Initially------>");
        s_.LogHexDump(kLogDetail, block);
        s_.LogText(kLogDetail, "B'Cast Received Ends------>");
    }
    try {
        return DecodeFramed(block, broadcast::BlockMessageCode(block));
    } catch (const std::exception&) {
        s_.Logf(kLogType, "Exception during Uncopress in b'cast msg len %ld",
                static_cast<long>(block.size()));
        s_.LogHexDump(kLogType, block);
        return 1;
    }
}

int BlockDecoder::DecodeFramed(ConstBytes block, std::string_view code) {
    int32_t messageLength = 0;
    const bool price = IsPriceCode(code) || IsStockHeartbeatCode(code);
    if (price || code == "MKTSTATS") {
        s_.LogText(kLogRecord,
                   price ? "B'Cast Received  ------>" : "B'Cast MKTSTATS Received ------>");
        if (!Frame(block, price ? Road::Price : Road::Plain, header_,
                   broadcast::TBCastHeader::kSize)) {
            return 0;
        }
        messageLength = header_.m_MsgLength;
    } else if (code == "ODDTCKM") {
        s_.LogText(kLogRecord, "B'Cast ODDTCKM Received ------>");
        if (!Frame(block, Road::Relay, recoveryHeader_, broadcast::TBCastRecoveryHeader::kSize)) {
            return 0;
        }
        Relay(block);
        messageLength = recoveryHeader_.m_MsgLength;
    } else {
        if (!Frame(block, Road::Recovery, recoveryHeader_,
                   broadcast::TBCastRecoveryHeader::kSize)) {
            return 0;
        }
        const int32_t seq = recoveryHeader_.m_MsgSeqNum;
        if (sequences_.Contains(seq)) {
            s_.LogText(kLogRecord, "BroadCast MsgSeqNumber Already Received");
            if (code == "BSBIDHB" && recoveryHeader_.m_MsgLength > 0) {
                CheckSubjectHeartbeat();
            }
            return 1;
        }
        sequences_.Add(seq, recoveryHeader_.m_SubjectID);
        messageLength = recoveryHeader_.m_MsgLength;
    }
    s_.Logf(kLogRecord, "Message Length before copy temp buffer to struct len[%ld] bufferlen [%ld]",
            static_cast<long>(messageLength), static_cast<long>(bodyLength_));
    Dispatch(code, messageLength);
    return 1;
}

bool BlockDecoder::Frame(ConstBytes block, Road road, broadcast::TBCastHeader& header,
                         size_t headerSize) {
    const long len = static_cast<long>(block.size());
    bodyLength_ = 0;
    bodyData_ = body_.data();
    if (block.size() < headerSize) {
        s_.Logf(kLogType, "B'Cast block of %ld bytes is shorter than its %zu-byte header", len,
                headerSize);
        return false;
    }
    int offset = 0;
    // The size was checked, so the header always unpacks.
    header.Unpack(block, &offset);
    if (road == Road::Relay) {
        s_.Logf(kLogRecord, "SubjectId in Bcast Handler[%ld] length[%ld]",
                static_cast<long>(recoveryHeader_.m_SubjectID), len);
        s_.LogHexDump(kLogDetail, block);
    }
    const int32_t compressed = header.m_CompBodyLen;
    const int32_t messageLength = header.m_MsgLength;
    if (road == Road::Price) {
        s_.Logf(kLogRecord, "Compressed len ----->[%ld]", static_cast<long>(compressed));
    }
    const int32_t expected =
        compressed > 0 ? compressed : static_cast<int16_t>(messageLength & 0xFFFF);
    if (road != Road::Relay && len != static_cast<long>(headerSize) + expected) {
        s_.Logf(kLogType,
                road == Road::Recovery
                    ? "Message Length is different in recovery lRecvLen [%ld] len [%ld] "
                      "lCompLength [%ld] lMsgLen [%ld]"
                    : "Message Length is different lRecvLen [%ld] len [%ld] lCompLength [%ld] "
                      "lMsgLen [%ld]",
                static_cast<long>(expected), len, static_cast<long>(compressed),
                static_cast<long>(messageLength));
        return false;
    }
    if (compressed < 0) {
        s_.LogText(kLogType, road == Road::Relay ? "uncompression Length is worng on ODDTCKM"
                             : road == Road::Recovery
                                 ? "uncompression Length is worng"
                                 : "uncompression Length is worng on BSTKINF or NSTKINF");
        return false;
    }
    const ConstBytes after = block.subspan(headerSize);
    if (compressed == 0) {
        if (after.size() > kBodyCapacity) {
            s_.Logf(kLogType, "B'Cast body of %zu bytes is longer than %zu", after.size(),
                    kBodyCapacity);
            return false;
        }
        // Read where it lies: the block stays as it is until it has been decoded.
        bodyData_ = after.data();
        bodyLength_ = after.size();
        return true;
    }
    if (static_cast<size_t>(compressed) > after.size()) {
        s_.Logf(kLogType, "Compressed length [%ld] runs past the %zu bytes after the header",
                static_cast<long>(compressed), after.size());
        return false;
    }
    if (road == Road::Relay) {
        s_.Logf(kLogRecord, "Compressed Length: %d", compressed);
    }
    const ConstBytes stream = after.first(static_cast<size_t>(compressed));
    common::Inflated inflated = common::InflateWhole(stream, body_);
    ConstBytes produced(body_.data(), inflated.length);
    if (inflated.code == Z_BUF_ERROR) {
        // Inflated again into the larger room, so that the line says how long the body is.
        if (inflation_.empty()) {
            inflation_.resize(kInflateCapacity);
        }
        inflated = common::InflateWhole(stream, inflation_);
        produced = ConstBytes(inflation_.data(), inflated.length);
    }
    if (road == Road::Price || road == Road::Relay) {
        s_.LogHexDump(kLogDetail, produced);
    }
    if (inflated.code != Z_OK) {
        s_.Logf(kLogType,
                road == Road::Recovery
                    ? "internal error - uncompression failed in Recovery Message: %d"
                    : "internal error - uncompression failed in Refresh Message: %d",
                inflated.code);
        return false;
    }
    if (produced.size() > kBodyCapacity) {
        s_.Logf(kLogType, "B'Cast body of %zu bytes is longer than %zu", produced.size(),
                kBodyCapacity);
        return false;
    }
    bodyLength_ = produced.size();
    return true;
}

void BlockDecoder::Relay(ConstBytes /*block*/) {
    s_.LogText(kLogRecord, "BroadCast MsgSeqNumber Already Received for ODDTCKM");
    if (bodyLength_ > kRelayBodyCapacity) {
        s_.Logf(kLogType, "ODDTCKM body of %zu bytes does not fit the relay of %zu", bodyLength_,
                kRelayBodyCapacity);
        return;
    }
    relayBlock_.fill(0);
    relayResponse_.m_SubjectID = recoveryHeader_.m_SubjectID;
    relayResponse_.m_Mode = 'R';
    relayResponse_.m_Completed = 'Y';
    relayResponse_.m_LastSeqNo_Out = recoveryHeader_.m_MsgSeqNum;
    relayResponse_.m_NoOfRecs = 1;
    const std::span<uint8_t> payload(relayBlock_.data() + 4, relayBlock_.size() - 4);
    const int headerBytes = relayResponse_.Pack(payload);
    relaySequence_.m_SeqNo = recoveryHeader_.m_MsgSeqNum;
    const int seqBytes = relaySequence_.Pack(payload.subspan(static_cast<size_t>(headerBytes)));
    if (bodyLength_ > 0) {
        std::memcpy(payload.data() + headerBytes + seqBytes, bodyData_, bodyLength_);
    }
    // The length word counts the response header and the body, not the sequence number.
    const int32_t length = static_cast<int32_t>(bodyLength_) + headerBytes;
    std::memcpy(relayBlock_.data(), &length, sizeof length);
    s_.Publish("MCRECREP", relayBlock_.data(), static_cast<int32_t>(relayBlock_.size()));
}

void BlockDecoder::Dispatch(std::string_view code, int32_t messageLength) {
    const bool hasBody = messageLength > 0;
    if (IsPriceCode(code)) {
        if (hasBody) {
            publishers_.StockInformation(Body());
        }
    } else if (code == "NMKTNEWS" || code == "BMKTNEWS") {
        if (hasBody) {
            publishers_.MarketNews(Body());
        }
    } else if (code == "NMKTSTS" || code == "BMKTSTS") {
        publishers_.MarketStatus(Body());
    } else if (IsStockHeartbeatCode(code)) {
        if (hasBody) {
            CheckStockHeartbeat();
        }
    } else if (code == "NSBIDHB") {
        if (hasBody) {
            CheckSubjectHeartbeat();
        }
    } else if (code == "PUBNEWNO") {
        if (hasBody) {
            publishers_.PublicNews(Body());
        }
    } else if (code == "MKTSTATS") {
        if (hasBody) {
            publishers_.MarketStatistics(Body());
        }
    }
}

// Heartbeats are read so that a malformed one is noticed; no retransmission is asked from them.
void BlockDecoder::CheckStockHeartbeat() {
    stockHeartbeat_.ClearRecords();
    int offset = 0;
    if (stockHeartbeat_.Unpack(Body(), &offset) < 0) {
        s_.Logf(kLogType, "Stock heartbeat dropped: the body of %zu bytes does not hold it",
                bodyLength_);
    }
}

void BlockDecoder::CheckSubjectHeartbeat() {
    subjectHeartbeat_.ClearRecords();
    int offset = 0;
    if (subjectHeartbeat_.Unpack(Body(), &offset) < 0) {
        s_.Logf(kLogType, "Subject heartbeat dropped: the body of %zu bytes does not hold it",
                bodyLength_);
    }
}

}  // namespace pelk::feedreceiver
