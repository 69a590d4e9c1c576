#pragma once
// The detail replies of one fund order and of one IPO application ("IPOQRYRP" to a "Detailed
// Query"): a head, counted legs, a counted run of payment records whose kind the payment mode
// picks, the applicant's details and a short tail. Reads are bounded as in book_requests.h: a
// count or a text length that runs past the body fails the read.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

#include "pelk/fundbooks/book_requests.h"

namespace pelk::fundbooks {

// ---- payment records ----

struct BankInstrumentTransferRecFields {
    PELK_FUND_TEXT(BankName, 60)
    PELK_FUND_TEXT(BranchName, 60)
    PELK_FUND_TEXT(ChequeorDDNo, 20)
    PELK_FUND_VALUE(int32_t, CheckOrDDdate, 0)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_VALUE(int32_t, CashInstrumentType, 6)
};
extern const common::MessageLayout kBankInstrumentTransferRecLayout;
// One cheque or demand-draft payment: 154 bytes.
class TBankInstrumentTransferRec final
    : public common::InPlaceMessageOf<BankInstrumentTransferRecFields,
                                      kBankInstrumentTransferRecLayout> {};

struct OnlineBankTransferRecFields {
    PELK_FUND_TEXT(BankID, 30)
    PELK_FUND_TEXT(BankAccNo, 20)
    PELK_FUND_TEXT(InvBankAccNo, 20)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_TEXT(BankTransactionID, 20)
    PELK_FUND_TEXT(UniqBnkTxnNoGenByBnk, 30)
    PELK_FUND_TEXT(PayeeID, 12)
    PELK_FUND_VALUE(int32_t, IPOOrderStatus, -1)
};
extern const common::MessageLayout kOnlineBankTransferRecLayout;
// One online bank transfer: 141 bytes.
class TOnlineBankTransferRec final
    : public common::InPlaceMessageOf<OnlineBankTransferRecFields, kOnlineBankTransferRecLayout> {};

// The payment modes whose records travel as online transfers and as bank instruments.
constexpr bool PaysOnline(int32_t mode) {
    return mode == 0 || mode == 4;
}
constexpr bool PaysByInstrument(int32_t mode) {
    return mode == 2 || mode == 3;
}

// ---- the fund order detail ----

struct MFAddInfoRecFields {
    PELK_FUND_TEXT(MFBankName, 60)
    PELK_FUND_TEXT(MFBranchName, 60)
    PELK_FUND_TEXT(BankCity, 60)
    PELK_FUND_TEXT(AddressLine2, 60)
    PELK_FUND_TEXT(MFBankAccountType, 2)
    PELK_FUND_TEXT(BankAccountNo, 20)
    PELK_FUND_VALUE(int32_t, MFApplicantDOB, 0)
    PELK_FUND_VALUE(int32_t, AccountHoldingType, -1)
};
extern const common::MessageLayout kMFAddInfoRecLayout;
// The applicant's bank details and mode of holding as the fund book reads them: 267 bytes (the
// fund order's record of the same name has another layout).
class TMFAddInfoRec final
    : public common::InPlaceMessageOf<MFAddInfoRecFields, kMFAddInfoRecLayout> {};

struct MFLegRecordFields {
    PELK_FUND_VALUE(int16_t, OrdLegNo, 0)
    PELK_FUND_TEXT(TxnSubType, 2)
    PELK_FUND_VALUE(int64_t, Units, 0)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_VALUE(char, Indicator, 0)
    PELK_FUND_VALUE(int32_t, MFLegStatus, -1)
    PELK_BOOK_NAME(LegText)
    PELK_FUND_TEXT(RegProdCode, 15)
};
extern const common::MessageLayout kMFLegRecordLayout;
// One leg of a fund order: 39 bytes and the length of its text.
class TMFLegRecord final : public common::InPlaceMessageOf<MFLegRecordFields, kMFLegRecordLayout> {
};

struct OrderLookupMFDetailHeadFields {
    PELK_FUND_VALUE(int32_t, QueryType, -1)
    PELK_FUND_VALUE(int32_t, CIFCode, 9)
    PELK_FUND_TEXT(OrderCode, 18)
    PELK_FUND_TEXT(ExchordID, 20)
    PELK_FUND_TEXT(ClientName, 70)
    PELK_FUND_VALUE(int32_t, TxnDate, 0)
    PELK_FUND_TEXT(UsrTxnNo, 9)
    PELK_FUND_VALUE(int16_t, NoOfLegs, 0)
    PELK_FUND_VALUE(int32_t, PaymentMode, -1)
    PELK_FUND_VALUE(int16_t, NoOfPaymentRecs, 0)
    PELK_FUND_VALUE(int32_t, PelkLMDate, 0)
    PELK_FUND_VALUE(int64_t, TrailerValue, 0)
};

// The lists of a detail reply: its legs and the payment records of either kind.
template <typename Leg>
struct DetailLists {
    std::vector<Leg> legs;
    std::vector<TOnlineBankTransferRec> onlineTransfers;
    std::vector<TBankInstrumentTransferRec> bankInstruments;

    DetailLists() {
        legs.reserve(100);
        onlineTransfers.reserve(100);
        bankInstruments.reserve(100);
    }
    void Clear() {
        legs.clear();
        onlineTransfers.clear();
        bankInstruments.clear();
    }
    const TOnlineBankTransferRec* GetOnlineTransfer(int16_t i) const {
        return At(onlineTransfers, i);
    }
    const TBankInstrumentTransferRec* GetBankInstrument(int16_t i) const {
        return At(bankInstruments, i);
    }
    template <typename T>
    static const T* At(const std::vector<T>& list, int16_t i) {
        return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)]
                                                              : nullptr;
    }
};

// The detail of one fund order: 409 bytes, its legs and its payment records.
class TOrderLookupMFDetailResponse final : public common::TBaseMessage,
                                           public OrderLookupMFDetailHeadFields,
                                           public DetailLists<TMFLegRecord> {
public:
    TMFAddInfoRec m_MFAddInfo;

    const TMFLegRecord* GetMFLeg(int16_t i) const { return At(legs, i); }
    const TMFLegRecord* GetLastMFLeg() const { return legs.empty() ? nullptr : &legs.back(); }

    // Appends to the lists: the caller clears first.
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int Pack(MutableBytes out) const override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

// ---- the IPO application detail ----

struct OrderLegFields {
    PELK_FUND_VALUE(int16_t, OrdLegNo, 0)
    PELK_FUND_VALUE(int32_t, BidPrice, 0)
    PELK_FUND_VALUE(int64_t, BidQty, 0)
    PELK_FUND_TEXT(ExchangeRefNo, 20)
    PELK_FUND_VALUE(int32_t, RejectCode, 0)
    PELK_FUND_VALUE(int32_t, IpoOrdStatus, -1)
    PELK_FUND_VALUE(int32_t, IpoOrdSubStatus, -1)
};
extern const common::MessageLayout kOrderLegLayout;
// One bid of an IPO application: 40 bytes.
class TOrderLeg final : public common::MessageOf<OrderLegFields, kOrderLegLayout> {};

struct IpoDPDetailsFields {
    PELK_FUND_TEXT(ApplicantName2, 70)
    PELK_FUND_TEXT(ApplicantPan2, 20)
    PELK_FUND_TEXT(ApplicantCircle2, 20)
    PELK_FUND_TEXT(ApplicantName3, 70)
    PELK_FUND_TEXT(ApplicantPan3, 20)
    PELK_FUND_TEXT(ApplicantCircle3, 20)
    PELK_FUND_TEXT(ApplicantCircle1, 20)
    PELK_FUND_TEXT(AddressLine1, 20)
    PELK_FUND_TEXT(AddressLine2, 20)
    PELK_FUND_TEXT(AddressLine3, 20)
    PELK_FUND_TEXT(ApplicantSalutation1, 4)
    PELK_FUND_TEXT(ApplicantSalutation2, 4)
    PELK_FUND_TEXT(ApplicantSalutation3, 4)
    PELK_FUND_TEXT(ApplicantPan, 20)
    PELK_FUND_TEXT(CutoffFlag, 1)
};
extern const common::MessageLayout kIpoDPDetailsLayout;
// The joint applicants, the address and the cut-off flag of an application: 333 bytes.
class TIpoDPDetails final : public common::MessageOf<IpoDPDetailsFields, kIpoDPDetailsLayout> {};

struct IPOOrderLookupHeadFields {
    PELK_FUND_VALUE(int32_t, QueryType, -1)
    PELK_FUND_VALUE(int32_t, CIFCode, 7)
    PELK_FUND_TEXT(PelkOrderNo, 18)
    PELK_FUND_TEXT(ClientName, 70)
    PELK_FUND_VALUE(int32_t, TxnDate, 0)  // held only, not on the wire
    PELK_FUND_TEXT(UsrTxnNo, 9)           // held only, not on the wire
    PELK_FUND_VALUE(int16_t, NoOfOrdLegs, 0)
    PELK_FUND_VALUE(int64_t, OrderValue, 0)
    PELK_FUND_VALUE(int32_t, PaymentMode, -1)
    PELK_FUND_TEXT(DPID, 8)
    PELK_FUND_TEXT(DPAccountNo, 16)
    PELK_FUND_VALUE(int16_t, NoOfPaymentRecs, 0)
    PELK_FUND_VALUE(int32_t, PelkLMDate, 0)
    PELK_FUND_VALUE(int64_t, TrailerValue, 0)
};

// The detail of one IPO application: 474 bytes, 40 per bid and its payment records.
class TIPOOrderLookupRespo final : public common::TBaseMessage,
                                   public IPOOrderLookupHeadFields,
                                   public DetailLists<TOrderLeg> {
public:
    TIpoDPDetails m_DPDetails;

    const TOrderLeg* GetOrderLeg(int16_t i) const { return At(legs, i); }
    void GetDPDetails(TIpoDPDetails& out) const {
        static_cast<IpoDPDetailsFields&>(out) = m_DPDetails;
    }
    void SetDPDetails(const TIpoDPDetails& in) {
        static_cast<IpoDPDetailsFields&>(m_DPDetails) = in;
    }

    int Unpack(ConstBytes in, int* offset) override;
    int Pack(MutableBytes out) const override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

}  // namespace pelk::fundbooks
