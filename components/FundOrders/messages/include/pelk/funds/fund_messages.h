#pragma once
// The fund and IPO messages between FundOrders and the servers: the fund order and IPO order
// requests with the records they carry, the investor detail query and its pages, and the
// answers and notifications. pelksim packs and reads the same classes.
//
// Flat records are field tables of the message engine (message.h). The carriers add their
// conditional parts in code: the nominee by its flag, the payment record by the payment mode,
// the information records by their selector, the legs by their count, the plan record by the
// transaction type. Every read is bounded: a short body, a counted text outside 0 to 100 or a
// count that runs past the bytes fails the read (-1) and leaves the message as it was. A pack
// that would not fit its scratch area (1024 bytes for Pack, 6144 for PackInPlace) or the
// caller's area writes nothing and returns 0.

#include <cstdint>
#include <string_view>
#include <vector>

#include "pelk/common/code_tables.h"
#include "pelk/common/fund_parts.h"
#include "pelk/common/message.h"

namespace pelk::funds {

using common::ConstBytes;
using common::MutableBytes;
using common::TReqLegRecord;
using common::TVarString;

inline constexpr size_t kPackScratch = 1024;
inline constexpr size_t kPackInPlaceScratch = 6144;

// ---- Applicants (joint holders, guardian, nominee) ------------------------------------------

struct JointaccdetailsFields {
    PELK_FUND_TEXT(ApplicantName2, 70)
    PELK_FUND_TEXT(ApplicantName3, 70)
    PELK_FUND_TEXT(ApplicantPAN2, 20)
    PELK_FUND_TEXT(ApplicantPAN3, 20)
    PELK_FUND_TEXT(UniqueID2, 20)
    PELK_FUND_TEXT(UniqueID3, 20)
};
extern const common::MessageLayout kJointaccdetailsLayout;
class TJointaccdetails final
    : public common::InPlaceMessageOf<JointaccdetailsFields, kJointaccdetailsLayout> {};

struct GuardianSectionFields {
    PELK_FUND_TEXT(GuardianName, 70)
    PELK_FUND_TEXT(AddressLine1, 100)
    PELK_FUND_TEXT(AddressLine2, 100)
    PELK_FUND_TEXT(AddressLine3, 100)
    PELK_FUND_VALUE(int32_t, GuardianDateOfBirth, 0)
    PELK_FUND_TEXT(CityName, 16)
    PELK_FUND_VALUE(int32_t, Pin, 0)
    PELK_FUND_TEXT(GuardianPan, 20)
    PELK_FUND_TEXT(GuardianSaluation, 4)
};
extern const common::MessageLayout kGuardianSectionLayout;
// No PackInPlace and no UnpackInPlace of its own: its carriers use Pack and Unpack.
class TGuardianSection final
    : public common::MessageOf<GuardianSectionFields, kGuardianSectionLayout> {};

struct NomineSecFields {
    PELK_FUND_TEXT(NomineName, 70)
    PELK_FUND_TEXT(AddressLine1, 100)
    PELK_FUND_TEXT(AddressLine2, 100)
    PELK_FUND_TEXT(AddressLine3, 100)
    PELK_FUND_VALUE(int32_t, DateOfBirth, 0)
    PELK_FUND_TEXT(CityName, 16)
    PELK_FUND_VALUE(int32_t, PinCode, 0)
    PELK_FUND_TEXT(NominePAn, 20)
    PELK_FUND_TEXT(NomineSalutation, 4)
    PELK_FUND_VALUE(char, MinorFlag, 0)
};
extern const common::MessageLayout kNomineSecLayout;
// 419 bytes, and the guardian's 418 behind them when the minor flag is exactly 'Y'.
class TNomineSec final : public common::MessageOf<NomineSecFields, kNomineSecLayout> {
public:
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int PackInPlace(MutableBytes out) const { return Pack(out); }
    size_t PackedSize() const;

    void GetGuardianSection(TGuardianSection& out) const { out = guardian_; }
    void SetGuardianSection(const TGuardianSection& g) { guardian_ = g; }
    const TGuardianSection& guardian() const { return guardian_; }

private:
    TGuardianSection guardian_;
};

// ---- Payment, bank and plan records --------------------------------------------------------

#define PELK_FUND_BANK_FIELDS            \
    PELK_FUND_TEXT(ClientBankID, 30)     \
    PELK_FUND_TEXT(MFBankName, 60)       \
    PELK_FUND_TEXT(MFBranchName, 60)     \
    PELK_FUND_TEXT(BankCity, 60)         \
    PELK_FUND_TEXT(AddressLine2, 60)     \
    PELK_FUND_TEXT(MFBankAccountType, 2) \
    PELK_FUND_TEXT(BankAccountNo, 20)    \
    PELK_FUND_VALUE(int32_t, AccountHoldingType, -1)
struct IPOMFAddInfoFields {
    PELK_FUND_BANK_FIELDS
};
struct MFAddInfoFields {
    PELK_FUND_BANK_FIELDS
    PELK_FUND_TEXT(BankCodeType, 25)
};
#undef PELK_FUND_BANK_FIELDS
extern const common::MessageLayout kIPOMFAddInfoLayout;
extern const common::MessageLayout kMFAddInfoLayout;
// The IPO order's bank record: 293 bytes.
class TIPOMFAddInfoRec final
    : public common::InPlaceMessageOf<IPOMFAddInfoFields, kIPOMFAddInfoLayout> {};
// The fund order's bank record: 318 bytes, 538 with the joint holders (holding type 1 or 2).
class TMFAddInfoRec final : public common::MessageOf<MFAddInfoFields, kMFAddInfoLayout> {
public:
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int PackInPlace(MutableBytes out) const { return Pack(out); }
    size_t PackedSize() const;
    bool HasJointHolders() const { return m_AccountHoldingType == 1 || m_AccountHoldingType == 2; }

    TJointaccdetails GetJointHolders() const { return joint_; }
    void SetJointHolders(const TJointaccdetails& j) { joint_ = j; }

private:
    TJointaccdetails joint_;
};

struct OnlineBankTransferFields {
    PELK_FUND_TEXT(BankID, 30)
    PELK_FUND_TEXT(BankAccountNo, 20)
    PELK_FUND_TEXT(InvBankAccNo, 20)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_TEXT(BankTransactionID, 20)
    PELK_FUND_TEXT(UniqBnkTxnNoGenByBnk, 30)
    PELK_FUND_TEXT(PayeeID, 12)
};
extern const common::MessageLayout kOnlineBankTransferLayout;
class TOnlineBankTransferRec final
    : public common::InPlaceMessageOf<OnlineBankTransferFields, kOnlineBankTransferLayout> {};

struct BankInstrumentTransferFields {
    PELK_FUND_TEXT(BankName, 60)
    PELK_FUND_TEXT(BranchName, 60)
    PELK_FUND_TEXT(ChequeorDDNo, 20)
    PELK_FUND_VALUE(int32_t, CheckOrDDdate, 0)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_VALUE(int32_t, CashInstrType, -1)
};
extern const common::MessageLayout kBankInstrumentTransferLayout;
class TBankInstrumentTransferRec final
    : public common::InPlaceMessageOf<BankInstrumentTransferFields, kBankInstrumentTransferLayout> {
};

struct SystmaticInfoFields {
    PELK_FUND_VALUE(int32_t, PaymentFrequency, 0)
    PELK_FUND_VALUE(int16_t, InvestmentDate, 0)
    PELK_FUND_VALUE(int32_t, EnrolStartDate, 0)
    PELK_FUND_VALUE(int32_t, EnrolEndDate, 0)
    PELK_FUND_VALUE(int16_t, NoOfCheques, 0)
    PELK_FUND_TEXT(StartChequeNo, 15)
    PELK_FUND_TEXT(EndChequeNo, 15)
    PELK_FUND_TEXT(ToMfAccNo, 16)
    PELK_FUND_VALUE(int32_t, TxnType, 0)
};
extern const common::MessageLayout kSystmaticInfoLayout;
class TSystmaticInfo final
    : public common::InPlaceMessageOf<SystmaticInfoFields, kSystmaticInfoLayout> {};

// ---- Additional information and depository records -----------------------------------------

struct IPOAdditionInfoFields {
    PELK_FUND_TEXT(AddInfoName, 70)
    PELK_FUND_TEXT(MiddleName, 20)
    PELK_FUND_TEXT(LastName, 20)
    PELK_FUND_TEXT(PhoneNumber, 14)
    PELK_FUND_VALUE(char, AddressHomeFlag, 0)
    PELK_FUND_TEXT(EmailID, 30)
    PELK_FUND_TEXT(AddressLine1, 20)
    PELK_FUND_TEXT(AddressLine2, 20)
    PELK_FUND_TEXT(AddressLine3, 20)
    PELK_FUND_VALUE(int32_t, ApplicantDOB, 0)
    PELK_FUND_VALUE(int32_t, PinCode, 0)
    PELK_FUND_TEXT(CityName, 16)
    PELK_FUND_TEXT(State, 20)
    PELK_FUND_TEXT(CountryName, 16)
    PELK_FUND_TEXT(FatherOrHusbandsName, 60)
    PELK_FUND_VALUE(char, Occupantion, 0)
};
extern const common::MessageLayout kIPOAdditionInfoLayout;
// The IPO order's personal details: 336 bytes.
class TIPOAdditionInfoRec final
    : public common::InPlaceMessageOf<IPOAdditionInfoFields, kIPOAdditionInfoLayout> {
public:
    void Dump(std::ostream& out) const override;
};

// The e-mail address holds 30 characters and travels in 50 bytes.
struct AdditionInfoFields {
    PELK_FUND_TEXT(AddInfoName, 70)
    PELK_FUND_TEXT(MiddleName, 20)
    PELK_FUND_TEXT(LastName, 20)
    PELK_FUND_TEXT(PhoneNumber, 14)
    PELK_FUND_VALUE(char, AddressHomeFlag, 0)
    char m_EmailID[51]{};
    std::string_view GetEmailID() const { return common::GetText(m_EmailID); }
    void SetEmailID(std::string_view v) { common::SetText(m_EmailID, v.substr(0, 30)); }
    PELK_FUND_TEXT(AddressLine1, 100)
    PELK_FUND_TEXT(AddressLine2, 100)
    PELK_FUND_TEXT(AddressLine3, 100)
    PELK_FUND_VALUE(int32_t, ApplicantDOB, 0)
    PELK_FUND_VALUE(int32_t, PinCode, 0)
    PELK_FUND_TEXT(CityName, 16)
    PELK_FUND_TEXT(State, 20)
    PELK_FUND_TEXT(CountryName, 16)
    PELK_FUND_TEXT(FatherOrHusbandsName, 60)
    PELK_FUND_VALUE(char, Occupantion, 0)
    PELK_FUND_TEXT(OfficePhoneNo, 14)
    PELK_FUND_TEXT(ResPhoneNo, 14)
    PELK_FUND_TEXT(FaxNo, 14)
    PELK_FUND_VALUE(char, GuardianFlag, 0)
};
extern const common::MessageLayout kAdditionInfoLayout;
// The fund order's personal details: 639 bytes, 1057 with the guardian (flag exactly 'Y').
class TAdditionInfoRec final : public common::MessageOf<AdditionInfoFields, kAdditionInfoLayout> {
public:
    // With its guardian the record does not fit Pack's 1024 bytes; PackInPlace takes it.
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int PackInPlace(MutableBytes out) const;
    size_t PackedSize() const;

    void GetGuardianSection(TGuardianSection& out) const { out = guardian_; }
    void SetGuardianSection(const TGuardianSection& g) { guardian_ = g; }

private:
    int PackLimited(MutableBytes out, size_t scratch) const;

    TGuardianSection guardian_;
};

struct DepInfoFields {
    PELK_FUND_TEXT(DPID, 8)
    PELK_FUND_TEXT(DPAccNo, 16)
    PELK_FUND_TEXT(DepName, 60)
    PELK_FUND_TEXT(PartDepName, 60)
};
extern const common::MessageLayout kDepInfoLayout;
class TDepInfo final : public common::MessageOf<DepInfoFields, kDepInfoLayout> {
public:
    int PackInPlace(MutableBytes out) const { return Pack(out); }
};

struct DepJointAddInfoFields {
    PELK_FUND_TEXT(ApplicantName2, 70)
    PELK_FUND_TEXT(ApplicantPAN2, 20)
    PELK_FUND_TEXT(ApplicantCircle2, 20)
    PELK_FUND_TEXT(ApplicantName3, 70)
    PELK_FUND_TEXT(ApplicantPAN3, 20)
    PELK_FUND_TEXT(ApplicantCircle3, 20)
    PELK_FUND_TEXT(ApplicantCircle1, 20)
    PELK_FUND_TEXT(ApplicantSalutation1, 4)
    PELK_FUND_TEXT(ApplicantSalutation2, 4)
    PELK_FUND_TEXT(ApplicantSalutation3, 4)
};
extern const common::MessageLayout kDepJointAddInfoLayout;
class TDepJointAddInfo final
    : public common::MessageOf<DepJointAddInfoFields, kDepJointAddInfoLayout> {
public:
    int PackInPlace(MutableBytes out) const { return Pack(out); }
};

// ---- The fund and IPO order requests --------------------------------------------------------

// The fields the two order messages share, in their wire order.
struct OrderHeadFields {
    PELK_FUND_VALUE(char, DescriptionRequiredFlag, 0)
    PELK_FUND_VALUE(int32_t, DeliveryMode, -1)  // fund order only
    PELK_FUND_TEXT(ClientID, 12)
    char m_ClientName[71]{};  // 70 characters in the fund order, 25 in the IPO order
    PELK_FUND_TEXT(Nationality, 20)
    PELK_FUND_VALUE(int16_t, NoOfOrderLegs, 0)
    PELK_FUND_TEXT(IpoMfUniqueSymbol, 10)
    PELK_FUND_TEXT(Symbol, 12)
    PELK_FUND_TEXT(Series, 2)
    PELK_FUND_TEXT(CIFCode, 3)
    PELK_FUND_VALUE(int32_t, ExDestination, -1)
    PELK_FUND_VALUE(int32_t, Side, -1)
    PELK_FUND_TEXT(AppNoPrefix, 2)
    PELK_FUND_VALUE(int64_t, AppNo, 0)
    PELK_FUND_VALUE(int32_t, BidTypeorDividentReinvestFlag, -1)
    PELK_FUND_TEXT(Currency, 3)
    PELK_FUND_TEXT(IpoMfUniqueSymbolForSwitchTo, 10)
    PELK_FUND_VALUE(int64_t, Units, 0)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_TEXT(MfAccNo, 16)
    PELK_FUND_TEXT(BidderType, 3)
    PELK_FUND_TEXT(InvestorTaxStatus, 4)
    PELK_FUND_TEXT(PANNumber, 20)
    PELK_FUND_VALUE(int32_t, PaymentMode, -1)
    PELK_FUND_VALUE(int32_t, ClientAppType, -1)
    PELK_FUND_VALUE(char, AddnlInfoAvalorMFInfoAvail, 0)
    PELK_FUND_VALUE(int32_t, TransactDate, 0)
    PELK_FUND_VALUE(int32_t, Transacttime, 0)
    PELK_FUND_TEXT(MapInId, 20)
    PELK_FUND_TEXT(PhoneNo, 14)
    PELK_FUND_TEXT(MFToAccNo, 16)

    std::string_view GetClientName() const { return common::GetText(m_ClientName); }
};

// True for the transaction types that carry the systematic plan record (11 to 14).
constexpr bool CarriesPlan(int32_t side) {
    return side >= 11 && side <= 14;
}
// True for the payment modes of the two payment records.
constexpr bool OnlineTransferMode(int32_t mode) {
    return mode == 0 || mode == 4;
}
constexpr bool InstrumentMode(int32_t mode) {
    return mode == 2 || mode == 3;
}

// The order legs, owned by the message.
class OrderLegs {
public:
    OrderLegs() { legs_.reserve(100); }
    // The leg at a position, or null when the position is negative or not below the count.
    const TReqLegRecord* GetLeg(int16_t position) const;
    void AddLeg(const TReqLegRecord& leg) { legs_.push_back(leg); }
    void ClearLegs() { legs_.clear(); }
    // The last leg; null when none is held.
    const TReqLegRecord* GetLastLeg() const { return legs_.empty() ? nullptr : &legs_.back(); }
    size_t LegCount() const { return legs_.size(); }

protected:
    std::vector<TReqLegRecord> legs_;
};

// The fund order request "MFCKREQ" / "MFORDQ".
class TOrderAddReq final : public common::TBaseMessage, public OrderHeadFields, public OrderLegs {
public:
    TOrderAddReq() = default;
    TOrderAddReq(const TOrderAddReq&) = default;
    // Copies every field and record; the legs are copied with the count, so both agree.
    TOrderAddReq& operator=(const TOrderAddReq&) = default;

    void SetClientName(std::string_view v) { common::SetText(m_ClientName, v); }

    // Built in a 1024-byte scratch; 0 when it does not fit.
    int Pack(MutableBytes out) const override;
    // Built in a 6144-byte scratch: 'A' orders its records as the road needs, and a demat order
    // (delivery mode 1) carries its depository record once more before the tail.
    int PackInPlace(MutableBytes out) const;
    // Reads what Pack writes.
    int Unpack(ConstBytes in, int* offset) override;
    // Reads what PackInPlace writes.
    int UnpackInPlace(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    // Bytes PackInPlace writes for the current fields (0 when the legs do not match the count).
    size_t PackedSize(bool inPlace = true) const;

    TVarString m_SchemeName;
    TVarString m_ExtraText;
    TVarString m_SwitchToSchemeName;
    PELK_FUND_VALUE(char, NomineFlag, 0)
    PELK_FUND_VALUE(char, AllUnitsFlag, 0)
    PELK_FUND_VALUE(int32_t, SystematicPayMode, -1)
    TNomineSec m_NomineSec;
    TOnlineBankTransferRec m_OnlineBankTransfer;
    TBankInstrumentTransferRec m_BankInstrumentTransfer;
    TAdditionInfoRec m_AdditionInfo;
    TMFAddInfoRec m_MFAddInfo;
    TDepInfo m_DepInfo;
    TDepJointAddInfo m_DepJointAddInfo;
    TSystmaticInfo m_SystmaticInfo;

private:
    int PackAs(MutableBytes out, bool inPlace) const;
    int UnpackAs(ConstBytes in, int* offset, bool inPlace);
};

// The IPO order request "IPOORDQ".
class TIPOOrderAddReq final : public common::TBaseMessage,
                              public OrderHeadFields,
                              public OrderLegs {
public:
    void SetClientName(std::string_view v) { common::SetText(m_ClientName, v.substr(0, 25)); }

    int Pack(MutableBytes out) const override;
    int PackInPlace(MutableBytes out) const;
    int Unpack(ConstBytes in, int* offset) override;
    // The base's: reads nothing.
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    size_t PackedSize() const;

    TVarString m_SchemeName;
    TVarString m_ExtraText;
    TVarString m_SwitchToSchemeName;
    PELK_FUND_VALUE(char, PartPaymentFlag, 0)
    PELK_FUND_VALUE(int64_t, PartPaymentAmount, 0)
    TOnlineBankTransferRec m_OnlineBankTransfer;
    TBankInstrumentTransferRec m_BankInstrumentTransfer;
    TIPOAdditionInfoRec m_AdditionInfo;
    TIPOMFAddInfoRec m_MFAddInfo;
    TDepInfo m_DepInfo;
    TDepJointAddInfo m_DepJointAddInfo;
    TSystmaticInfo m_SystmaticInfo;

private:
    int PackAs(MutableBytes out, size_t scratch) const;
};

// ---- Investor details -----------------------------------------------------------------------

struct InvestorDetailReqFields {
    PELK_FUND_TEXT(UserCode, 12)
    PELK_FUND_TEXT(DpNo, 8)
    PELK_FUND_TEXT(BankId, 30)
    PELK_FUND_VALUE(char, MFIPOFlag, ' ')
};
extern const common::MessageLayout kInvestorDetailReqLayout;
class TInvestorDetailReq final
    : public common::InPlaceMessageOf<InvestorDetailReqFields, kInvestorDetailReqLayout> {};

struct InvJointDetailFields {
    PELK_FUND_TEXT(JointApplicantName, 20)
    PELK_FUND_TEXT(JointApplicantPAN, 20)
    PELK_FUND_TEXT(Jointdetailsalutation, 4)
};
extern const common::MessageLayout kInvJointDetailLayout;
class TInvJointDetail final
    : public common::MessageOf<InvJointDetailFields, kInvJointDetailLayout> {};

struct DPInformationFields {
    PELK_FUND_TEXT(DpNo, 8)
    PELK_FUND_TEXT(InvDpAccNo, 16)
    PELK_FUND_TEXT(InvAccType, 4)
    PELK_FUND_TEXT(InvAccStatus, 2)
    PELK_FUND_TEXT(InvPrimAccHoldName, 70)
    PELK_FUND_TEXT(InvSecAccHoldName, 70)
    PELK_FUND_TEXT(InvThirdAccHoldName, 70)
    PELK_FUND_TEXT(InvPrimHoldPan, 20)
    PELK_FUND_TEXT(InvSecHoldPan, 20)
    PELK_FUND_TEXT(InvThirdHoldPan, 20)
    PELK_FUND_TEXT(InvPrimITCircle, 20)
    PELK_FUND_TEXT(InvSecITCircle, 20)
    PELK_FUND_TEXT(InvThirdITCircle, 20)
    PELK_FUND_TEXT(InvAddrLine1, 100)
    PELK_FUND_TEXT(InvAddrLine2, 100)
    PELK_FUND_TEXT(InvAddrLine3, 100)
    PELK_FUND_VALUE(char, InvPayoutAccFlag, 0)
    PELK_FUND_TEXT(InvRegNo, 10)
};
extern const common::MessageLayout kDPInformationLayout;
class TDPInformation final
    : public common::InPlaceMessageOf<DPInformationFields, kDPInformationLayout> {};

struct InvBankDetailsFields {
    PELK_FUND_TEXT(InvBankAccNo, 20)
    PELK_FUND_TEXT(InvBankAccType, 2)
    PELK_FUND_TEXT(InvBankAccStatus, 2)
    PELK_FUND_VALUE(char, InvBankPoaFlag, 0)
    PELK_FUND_TEXT(InvBankID, 30)
    PELK_FUND_TEXT(InvBankName, 60)
    PELK_FUND_TEXT(InvBankBranchName, 60)
    PELK_FUND_TEXT(InvBankBranchAddr1, 20)
    PELK_FUND_TEXT(InvBankBranchAddr2, 20)
    PELK_FUND_TEXT(InvBankBranchAddr3, 20)
    PELK_FUND_TEXT(InvBankBranchPin, 20)
};
extern const common::MessageLayout kInvBankDetailsLayout;
class TInvBankDetails final
    : public common::InPlaceMessageOf<InvBankDetailsFields, kInvBankDetailsLayout> {};

struct NomineGuardDtlsFields {
    PELK_FUND_TEXT(NomineGuardName, 70)
    PELK_FUND_VALUE(int32_t, NomineGuardDOB, 0)
    PELK_FUND_TEXT(NomGurdAddrLine1, 100)
    PELK_FUND_TEXT(NomGurdAddrLine2, 100)
    PELK_FUND_TEXT(NomGurdCity, 100)
    PELK_FUND_TEXT(NomGurdState, 20)
    PELK_FUND_TEXT(NomGurdPin, 8)
    PELK_FUND_TEXT(NomGurdCountry, 20)
    PELK_FUND_TEXT(NomGurdPan, 20)
    PELK_FUND_TEXT(NomGurdRelation, 20)
};
extern const common::MessageLayout kNomineGuardDtlsLayout;
class TNomineGuardDtls final
    : public common::InPlaceMessageOf<NomineGuardDtlsFields, kNomineGuardDtlsLayout> {};

struct InvNomineDtlsFields {
    PELK_FUND_TEXT(NomineName, 70)
    PELK_FUND_VALUE(int32_t, NomDateOfBirth, 0)
    PELK_FUND_TEXT(NomAddrLine1, 100)
    PELK_FUND_TEXT(NomAddrLine2, 100)
    PELK_FUND_TEXT(NomCity, 100)
    PELK_FUND_TEXT(NomState, 20)
    PELK_FUND_TEXT(NomPin, 8)
    PELK_FUND_TEXT(NomCountry, 20)
    PELK_FUND_TEXT(NomPan, 20)
    PELK_FUND_TEXT(NomineRelation, 20)
    PELK_FUND_VALUE(char, KycFlag, 0)
    PELK_FUND_TEXT(KycReference, 20)
    PELK_FUND_VALUE(char, NomGuardiAvilFlag, 0)
};
extern const common::MessageLayout kInvNomineDtlsLayout;
// 484 bytes, 946 with the guardian (flag exactly 'Y').
class TInvNomineDtls final : public common::MessageOf<InvNomineDtlsFields, kInvNomineDtlsLayout> {
public:
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int PackInPlace(MutableBytes out) const { return Pack(out); }
    void Dump(std::ostream& out) const override;
    size_t PackedSize() const;

    void GetGuardianDetails(TNomineGuardDtls& out) const { out = guardian_; }
    void SetGuardianDetails(const TNomineGuardDtls& g) { guardian_ = g; }

private:
    TNomineGuardDtls guardian_;
};

struct InvestorDetailRespFields {
    PELK_FUND_TEXT(UserCode, 12)
    PELK_FUND_TEXT(InvFirstName, 20)
    PELK_FUND_TEXT(InvMiddleName, 20)
    PELK_FUND_TEXT(InvLastName, 20)
    PELK_FUND_TEXT(InvFatherName, 20)
    PELK_FUND_TEXT(InvCity, 100)
    PELK_FUND_TEXT(InvState, 20)
    PELK_FUND_TEXT(InvCountry, 20)
    PELK_FUND_TEXT(InvPinCode, 8)
    PELK_FUND_TEXT(InvContactNo, 14)
    PELK_FUND_VALUE(char, InvOccupation, 0)
    PELK_FUND_TEXT(InvOfficeTelNo, 14)
    PELK_FUND_TEXT(InvResTelNo, 14)
    PELK_FUND_TEXT(InvFaxNo, 14)
    PELK_FUND_TEXT(InvNationality, 20)
    PELK_FUND_VALUE(int32_t, InvDateOfBirth, 0)
    PELK_FUND_TEXT(InvEmailId, 60)
    PELK_FUND_TEXT(InvPan, 20)
    PELK_FUND_TEXT(InvResidAddrLine1, 100)
    PELK_FUND_TEXT(InvResidAddrLine2, 100)
    PELK_FUND_TEXT(InvResidAddrLine3, 100)
    PELK_FUND_TEXT(InvOfficeAddrLine1, 100)
    PELK_FUND_TEXT(InvOfficeAddrLine2, 100)
    PELK_FUND_TEXT(InvOfficeAddrLine3, 100)
    PELK_FUND_TEXT(InrInvestorType, 4)
    PELK_FUND_VALUE(int16_t, InvDpInfoCount, 0)
    PELK_FUND_VALUE(int16_t, InvJointDetailCount, 0)
    PELK_FUND_TEXT(Usersalutation, 4)
    // After the lists:
    PELK_FUND_VALUE(char, NomiAvilFlag, 0)
    PELK_FUND_VALUE(int16_t, InvBankDetailsCount, 0)
    PELK_FUND_TEXT(LastUsedDpNo, 8)
    PELK_FUND_TEXT(LastUsedBankId, 30)
    PELK_FUND_VALUE(char, EndOfFlag, 0)
};

// One page of "DTLQRYRP": 1013 bytes of head, the joint holders, the DP accounts, the nominee
// flag and nominee, the bank accounts and the tail; 1055 bytes without entries or nominee.
class TInvestorDetailResp final : public common::TBaseMessage, public InvestorDetailRespFields {
public:
    TInvestorDetailResp();
    // Copies the fields and the nominee, not the lists.
    TInvestorDetailResp(const TInvestorDetailResp& other);
    TInvestorDetailResp& operator=(const TInvestorDetailResp& other);

    // The counts and the lists must agree; 0 when they do not or the page does not fit.
    int Pack(MutableBytes out) const override;
    // Appends to the lists; a count at or below 0 reads nothing.
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    const TDPInformation* GetDPInformation(int16_t i) const;
    const TInvBankDetails* GetInvBankDetails(int16_t i) const;
    const TInvJointDetail* GetInvJointDetail(int16_t i) const;
    void AddDPInformation(const TDPInformation& e) { dp_.push_back(e); }
    void AddInvBankDetails(const TInvBankDetails& e) { bank_.push_back(e); }
    void AddInvJointDetail(const TInvJointDetail& e) { joint_.push_back(e); }
    void ClearDPInformation() { dp_.clear(); }
    void ClearInvBankDetails() { bank_.clear(); }
    void ClearInvJointDetails() { joint_.clear(); }
    void ClearLists();
    void GetNomineeDetails(TInvNomineDtls& out) const { out = nominee_; }
    void SetNomineeDetails(const TInvNomineDtls& n) { nominee_ = n; }
    // Every field cleared and the lists emptied.
    void Clear();

private:
    std::vector<TDPInformation> dp_;
    std::vector<TInvBankDetails> bank_;
    std::vector<TInvJointDetail> joint_;
    TInvNomineDtls nominee_;
};

inline constexpr size_t kInvestorPageHeadBytes = 1013;
inline constexpr size_t kInvestorPageMinBytes = 1055;

// ---- Answers and notifications -------------------------------------------------------------

struct RespLegRecordFields {
    PELK_FUND_VALUE(int16_t, NoOfOrderLegs, 0)
    PELK_FUND_VALUE(int32_t, BidPrice, 0)
    PELK_FUND_VALUE(int64_t, BidQuantity, 0)
    PELK_FUND_TEXT(ExchangeRefNo, 20)
    PELK_FUND_VALUE(int32_t, RejectCode, 0)
    PELK_FUND_VALUE(int32_t, IPOOrdStatus, -1)
    PELK_FUND_VALUE(int32_t, IPOOrdSubStatus, -1)
};
extern const common::MessageLayout kRespLegRecordLayout;
// 40 bytes. Its UnpackInPlace is the base's.
class TRespLegRecord final : public common::MessageOf<RespLegRecordFields, kRespLegRecordLayout> {
public:
    int PackInPlace(MutableBytes out) const { return Pack(out); }
};

struct OrderAddRespFields {
    PELK_FUND_VALUE(int32_t, ResponseCode, 0)
    PELK_FUND_TEXT(CIFCode, 3)
    PELK_FUND_VALUE(int32_t, Side, -1)
    PELK_FUND_VALUE(char, DescriptionRequiredFlag, 0)
    PELK_FUND_TEXT(OrderID, 18)
    PELK_FUND_TEXT(AppNoPrefix, 2)
    PELK_FUND_VALUE(int64_t, AppNo, 0)
    PELK_FUND_TEXT(IpoMfUniqueSymbol, 10)
    PELK_FUND_TEXT(Symbol, 12)
    PELK_FUND_TEXT(Series, 2)
    PELK_FUND_VALUE(int32_t, ExDestination, -1)
    PELK_FUND_TEXT(IpoMfUniqueSymbolForSwitchTo, 10)
    PELK_FUND_VALUE(int64_t, Units, 0)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_TEXT(ClientID, 12)
    PELK_FUND_TEXT(DPID, 8)
    PELK_FUND_TEXT(DPAccNo, 16)
    PELK_FUND_TEXT(BankID, 30)
    PELK_FUND_TEXT(ParticipantBankAccountNo, 20)
    PELK_FUND_TEXT(InvestorBankAccountNo, 20)
    PELK_FUND_VALUE(int64_t, ExtraValue, 0)
    PELK_FUND_VALUE(int32_t, Status, 16)
    PELK_FUND_VALUE(int16_t, NoOfOrderLegs, 0)
    PELK_FUND_VALUE(int32_t, LastTransactDate, 0)
    PELK_FUND_VALUE(int64_t, LastTransactTime, 0)
};

// "MFORDP" and "IPOORDP". The exchange travels in 4 bytes both ways.
class TOrderAddResp final : public common::TBaseMessage, public OrderAddRespFields {
public:
    int Pack(MutableBytes out) const override;
    // The legs read replace those held before.
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    const TRespLegRecord* LegAt(int16_t i) const;
    void AddLeg(const TRespLegRecord& leg) { legs_.push_back(leg); }
    const TRespLegRecord* LastLeg() const { return legs_.empty() ? nullptr : &legs_.back(); }
    size_t LegCount() const { return legs_.size(); }
    void ClearLegs() { legs_.clear(); }

    TVarString m_ExtraText;
    TVarString m_SchemeName;
    TVarString m_SwitchToSchemeName;

private:
    std::vector<TRespLegRecord> legs_;
};

inline constexpr size_t kOrderAddRespFixedBytes = 226;  // with three empty texts, no leg

struct MFErrorCodeFields {
    PELK_FUND_VALUE(int32_t, ErrorCode, 0)
    PELK_FUND_VALUE(int32_t, CIFCode, -1)
    PELK_FUND_VALUE(int32_t, Side, -1)
    PELK_FUND_TEXT(RejectRemarks, 100)
};
extern const common::MessageLayout kMFErrorCodeLayout;
// "MFORDERP": 108 bytes.
class TMFErrorCode final : public common::InPlaceMessageOf<MFErrorCodeFields, kMFErrorCodeLayout> {
};

struct MfNotifyRespFields {
    PELK_FUND_VALUE(int32_t, InstrumentNo, 0)
    PELK_FUND_TEXT(Text1, 12)
    PELK_FUND_TEXT(Text2, 4)
    PELK_FUND_TEXT(Text3, 8)
    PELK_FUND_TEXT(OrderID, 18)
    PELK_FUND_TEXT(ExchangeOrderNo, 20)
    PELK_FUND_VALUE(int32_t, Side, -1)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_VALUE(int64_t, Units, 0)
    PELK_FUND_TEXT(ClientID, 12)
    PELK_FUND_VALUE(int32_t, Status, -1)
    PELK_FUND_VALUE(int32_t, ErrorCode, 0)
    PELK_FUND_VALUE(int32_t, Number1, 0)
    PELK_FUND_VALUE(int64_t, Value1, 0)
    PELK_FUND_VALUE(int32_t, Number2, 0)
    PELK_FUND_VALUE(int64_t, TransactTime, 0)
};
extern const common::MessageLayout kMfNotifyRespLayout;
// "MFORADNO": 124 bytes. Its Dump writes the heading only.
class TMfNotifyResp final
    : public common::InPlaceMessageOf<MfNotifyRespFields, kMfNotifyRespLayout> {
public:
    void Dump(std::ostream& out) const override;
};

struct IpoNotifyReqFields {
    PELK_FUND_VALUE(int32_t, InstrumentNo, 0)
    PELK_FUND_TEXT(Text1, 12)
    PELK_FUND_TEXT(Text2, 4)
    PELK_FUND_TEXT(OrderID, 18)
    PELK_FUND_TEXT(ExchangeOrderNo, 20)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_VALUE(int64_t, Quantity, 0)
    PELK_FUND_TEXT(ClientID, 12)
    PELK_FUND_VALUE(char, Action, 0)
    PELK_FUND_VALUE(int32_t, ErrorCode, 0)
    PELK_FUND_VALUE(int32_t, Number1, 0)
    PELK_FUND_VALUE(int64_t, Value1, 0)
    PELK_FUND_VALUE(int32_t, Number2, 0)
    PELK_FUND_VALUE(int64_t, TransactTime, 0)
};
extern const common::MessageLayout kIpoNotifyReqLayout;
// "IPOORDNO": 115 bytes. Its Dump writes nothing.
class TIpoNotifyReq final
    : public common::InPlaceMessageOf<IpoNotifyReqFields, kIpoNotifyReqLayout> {
public:
    void Dump(std::ostream& out) const override;
};

}  // namespace pelk::funds
