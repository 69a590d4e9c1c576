#include "pelk/broadcast/recovery.h"

#include <ostream>

namespace pelk::broadcast {

namespace ct = common;

namespace {

// The request type of a stream request read back: "7" 0, "8" 1.
constexpr ct::CodeTable kStreamRequestTypeRead{ct::kStreamRequestTypeRows, 2, 1};

}  // namespace

// ---- TOddLotRecResponse ----

bool TOddLotRecResponse::ReadFrom(WireReader& r, bool network) {
    return Read(r, network, m_LastSeqNo, CodeIn{m_MDEntryType, ct::kMDEntryType, 1},
                CodeIn{m_ExDestination, ct::kExchange3, 4}, CodeIn{m_Product, ct::kProduct, 2},
                m_Symbol, m_ExchordRefNo, CodeIn{m_Side, ct::kCode0123, 1}, m_Quantity, m_Price,
                CodeIn{m_Action, ct::kAction, 1});
}

int TOddLotRecResponse::Pack(MutableBytes out) const {
    return PackVia("TOddLotRecResponse", kSize, out, [this](WireWriter& w) {
        return Write(w, kNetwork, m_LastSeqNo, CodeOut{m_MDEntryType, ct::kMDEntryType, 1},
                     CodeOut{m_ExDestination, ct::kExchange, 4},
                     CodeOut{m_Product, ct::kProduct, 2}, m_Symbol, m_ExchordRefNo,
                     CodeOut{m_Side, ct::kOrderVerb, 1}, m_Quantity, m_Price,
                     CodeOut{m_Action, ct::kAction, 1});
    });
}

int TOddLotRecResponse::UnpackHost(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset,
                     [](TOddLotRecResponse& m, WireReader& r) { return m.ReadFrom(r, kLittle); });
}

int TOddLotRecResponse::UnpackNet(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset,
                     [](TOddLotRecResponse& m, WireReader& r) { return m.ReadFrom(r, kNetwork); });
}

void TOddLotRecResponse::GetClassName(std::span<char> out) const {
    ct::CopyClassName("TOddLotRecResponse", out);
}

void TOddLotRecResponse::Dump(std::ostream& out) const {
    Title(out, " Dump of OddLotRecResponse--> ");
    Line(out, " m_LastSeqNo ", m_LastSeqNo);
    Line(out, " m_MDEntryType ", m_MDEntryType);
    Line(out, " m_ExDestination ", m_ExDestination);
    Line(out, " m_Product ", m_Product);
    Line(out, " m_Symbol-", TextOf(m_Symbol));
    Line(out, " m_ExchordRefNo-", TextOf(m_ExchordRefNo));
    Line(out, " m_Side ", m_Side);
    Line(out, " m_Quantity ", m_Quantity);
    Line(out, " m_Price ", m_Price);
    Line(out, " m_Action ", m_Action);
}

// ---- TTickerRecResponse ----

bool TTickerRecResponse::ReadFrom(WireReader& r, bool network) {
    return Read(r, network, m_LastSeqNo, CodeIn{m_MDEntryType, ct::kMDEntryType, 1},
                CodeIn{m_ExDestination, ct::kExchange3, 4}, CodeIn{m_Product, ct::kProduct, 2},
                m_Symbol, m_Quantity, m_Price, m_NetChange, m_TradeTime);
}

bool TTickerRecResponse::WriteTo(WireWriter& w, bool network) const {
    return Write(w, network, m_LastSeqNo, CodeOut{m_MDEntryType, ct::kMDEntryType, 1},
                 CodeOut{m_ExDestination, ct::kExchange, 4}, CodeOut{m_Product, ct::kProduct, 2},
                 m_Symbol, m_Quantity, m_Price, m_NetChange, m_TradeTime);
}

int TTickerRecResponse::Pack(MutableBytes out) const {
    return PackVia("TTickerRecResponse", kSize, out,
                   [this](WireWriter& w) { return WriteTo(w, kNetwork); });
}

int TTickerRecResponse::UnpackHost(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset,
                     [](TTickerRecResponse& m, WireReader& r) { return m.ReadFrom(r, kLittle); });
}

int TTickerRecResponse::UnpackNet(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset,
                     [](TTickerRecResponse& m, WireReader& r) { return m.ReadFrom(r, kNetwork); });
}

void TTickerRecResponse::GetClassName(std::span<char> out) const {
    ct::CopyClassName("TTickerRecResponse", out);
}

void TTickerRecResponse::Dump(std::ostream& out) const {
    Title(out, " Dump of TickerRecResponse--> ");
    Line(out, " m_LastSeqNo ", m_LastSeqNo);
    Line(out, " m_MDEntryType ", m_MDEntryType);
    Line(out, " m_ExDestination ", m_ExDestination);
    Line(out, " m_Product ", m_Product);
    Line(out, " m_Symbol-", TextOf(m_Symbol));
    Line(out, " m_Quantity ", m_Quantity);
    Line(out, " m_Price ", m_Price);
    Line(out, " m_NetChange ", m_NetChange);
    Line(out, " m_TradeTime ", m_TradeTime);
}

// ---- TOddLotRecoveryResponse ----

int TOddLotRecoveryResponse::Pack(MutableBytes out) const {
    return PackVia("TOddLotRecoveryResponse", kHeaderSize, out, [this](WireWriter& w) {
        return Write(w, kNetwork, m_SubjectID, m_Mode, m_Completed, m_LastSeqNo_Out, m_NoOfRecs);
    });
}

int TOddLotRecoveryResponse::UnpackWith(ConstBytes in, int* offset, bool recordsNetwork) {
    return UnpackVia(*this, in, offset,
                     [recordsNetwork, in](TOddLotRecoveryResponse& m, WireReader& r) {
                         if (!Read(r, kNetwork, m.m_SubjectID, m.m_Mode, m.m_Completed,
                                   m.m_LastSeqNo_Out, m.m_NoOfRecs)) {
                             return false;
                         }
                         for (int16_t i = 0; i < m.m_NoOfRecs; ++i) {
                             const size_t start = r.offset();
                             char type = 0;
                             if (!Read(r, recordsNetwork, m.m_LastSeqNo, type)) {
                                 return false;
                             }
                             const int32_t entry = ct::MDEntryTypeFromChar(type);
                             if (entry == kEntryTicker) {
                                 WireReader record(in, start);
                                 TTickerRecResponse ticker;
                                 if (!ticker.ReadFrom(record, recordsNetwork)) {
                                     return false;
                                 }
                                 m.m_TickerRecords.push_back(ticker);
                                 r = record;
                             } else if (entry == kEntryOddLot || entry == kEntryBulk ||
                                        entry == kEntryForeign || entry == kEntryAuction) {
                                 WireReader record(in, start);
                                 TOddLotRecResponse board;
                                 if (!board.ReadFrom(record, recordsNetwork)) {
                                     return false;
                                 }
                                 m.m_Records.push_back(board);
                                 r = record;
                             }
                             // Any other entry type has no record class: the next record follows
                             // its character.
                         }
                         return true;
                     });
}

const TOddLotRecResponse* TOddLotRecoveryResponse::GetRecord(int16_t i) const {
    return i >= 0 && static_cast<size_t>(i) < m_Records.size() ? &m_Records[static_cast<size_t>(i)]
                                                               : nullptr;
}

const TTickerRecResponse* TOddLotRecoveryResponse::GetTickerRecord(int16_t i) const {
    return i >= 0 && static_cast<size_t>(i) < m_TickerRecords.size()
               ? &m_TickerRecords[static_cast<size_t>(i)]
               : nullptr;
}

void TOddLotRecoveryResponse::GetClassName(std::span<char> out) const {
    ct::CopyClassName("TOddLotRecoveryResponse", out);
}

void TOddLotRecoveryResponse::Dump(std::ostream& out) const {
    Title(out, " Dump of OddLotRecoveryResponse--> ");
    Line(out, " m_SubjectID ", m_SubjectID);
    Line(out, " m_Mode ", m_Mode);
    Line(out, " m_Completed ", m_Completed);
    Line(out, " m_LastSeqNo_Out ", m_LastSeqNo_Out);
    Line(out, " m_NoOfRecs ", m_NoOfRecs);
}

// ---- TBookRecoveryRequest ----

int TBookRecoveryRequest::Pack(MutableBytes out) const {
    return PackVia("TBookRecoveryRequest", kSize, out, [this](WireWriter& w) {
        return Write(w, kNetwork, m_BookType, m_Mode, m_FromSeqNo, m_ToSeqNo, m_SYPDate);
    });
}

int TBookRecoveryRequest::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TBookRecoveryRequest& m, WireReader& r) {
        return Read(r, kNetwork, m.m_BookType, m.m_Mode, m.m_FromSeqNo, m.m_ToSeqNo, m.m_SYPDate);
    });
}

// ---- TStreamRecoveryRequest ----

int TStreamRecoveryRequest::Pack(MutableBytes out) const {
    return PackVia("TStreamRecoveryRequest", kSize, out, [this](WireWriter& w) {
        return Write(w, kNetwork, CodeOut{m_CIFCode, ct::kInstrumentClass, 3},
                     CodeOut{m_RequestType, ct::kStreamRequestType, 1},
                     CodeOut{m_RecoverySubId, ct::kRecoverySubId, 1}, m_NoofProd,
                     CodeOut{m_Product, ct::kProduct, 2},
                     CodeOut{m_ExDestination, ct::kExchange, 4});
    });
}

int TStreamRecoveryRequest::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TStreamRecoveryRequest& m, WireReader& r) {
        return Read(r, kNetwork, CodeIn{m.m_CIFCode, ct::kInstrumentClass, 3},
                    CodeIn{m.m_RequestType, kStreamRequestTypeRead, 1},
                    CodeIn{m.m_RecoverySubId, ct::kRecoverySubId, 1}, m.m_NoofProd,
                    CodeIn{m.m_Product, ct::kProduct, 2},
                    CodeIn{m.m_ExDestination, ct::kExchange3, 4});
    });
}

void TStreamRecoveryRequest::GetClassName(std::span<char> out) const {
    ct::CopyClassName("TStreamRecoveryRequest", out);
}

void TStreamRecoveryRequest::Dump(std::ostream& out) const {
    Title(out, " Dump of StreamRecoveryRequest--> ");
    Line(out, " m_CIFCode ", m_CIFCode);
    Line(out, " m_RequestType ", m_RequestType);
    Line(out, " m_RecoverySubId ", m_RecoverySubId);
    Line(out, " m_NoofProd ", m_NoofProd);
    Line(out, " m_Product ", m_Product);
    Line(out, " m_ExDestination ", m_ExDestination);
}

// ---- TStreamRecoveryReq ----

int TStreamRecoveryReq::Pack(MutableBytes out) const {
    return PackVia("TStreamRecoveryReq", kSize, out, [this](WireWriter& w) {
        return Write(w, kNetwork, CodeOut{m_CIFCode, ct::kInstrumentClass, 3},
                     CodeOut{m_MDEntryType, ct::kMDEntryType, 1}, m_NoofProd,
                     CodeOut{m_Product, ct::kProduct, 2},
                     CodeOut{m_ExDestination, ct::kExchange, 4}, m_NoofSymb, m_Symbollist, m_Extra1,
                     m_Extra2, m_Extra3);
    });
}

int TStreamRecoveryReq::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TStreamRecoveryReq& m, WireReader& r) {
        return Read(r, kNetwork, CodeIn{m.m_CIFCode, ct::kInstrumentClass, 3},
                    CodeIn{m.m_MDEntryType, ct::kMDEntryType, 1}, m.m_NoofProd,
                    CodeIn{m.m_Product, ct::kProduct, 2},
                    CodeIn{m.m_ExDestination, ct::kExchange3, 4}, m.m_NoofSymb, m.m_Symbollist,
                    m.m_Extra1, m.m_Extra2, m.m_Extra3);
    });
}

void TStreamRecoveryReq::GetClassName(std::span<char> out) const {
    ct::CopyClassName("TStreamRecoveryReq", out);
}

void TStreamRecoveryReq::Dump(std::ostream& out) const {
    Title(out, " Dump of StreamRecoveryReq--> ");
    Line(out, " m_CIFCode ", m_CIFCode);
    Line(out, " m_MDEntryType ", m_MDEntryType);
    Line(out, " m_NoofProd ", m_NoofProd);
    Line(out, " m_Product ", m_Product);
    Line(out, " m_ExDestination ", m_ExDestination);
    Line(out, " m_NoofSymb ", m_NoofSymb);
    Line(out, " m_Symbollist-", TextOf(m_Symbollist));
}

}  // namespace pelk::broadcast
