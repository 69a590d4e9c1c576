// The investor detail query and its pages, and the answers and notifications of the fund and
// IPO orders.
#include <ostream>

#include "part_io.h"
#include "pelk/funds/fund_messages.h"

namespace pelk::funds {

using namespace common;

namespace {

// A field table lists the members of one plain struct by pointer, and a layout pairs it with a
// class name. The nominee and page head tables are walked by Pack and Unpack alike, so moving,
// adding or dropping an entry changes what is written and what is expected on reading together,
// and both ends of the link must then change.
constexpr FieldDesc kInvestorDetailReqFields[] = {
    Text<&InvestorDetailReqFields::m_UserCode>("m_UserCode"),
    Text<&InvestorDetailReqFields::m_DpNo>("m_DpNo"),
    Text<&InvestorDetailReqFields::m_BankId>("m_BankId"),
    NoDump(Char<&InvestorDetailReqFields::m_MFIPOFlag>("m_MFIPOFlag")),
};

// TInvestorDetailResp::Pack counts 44 bytes for one entry of joint_, so a change to these fields
// or to their widths has to be carried over to that number.
constexpr FieldDesc kInvJointDetailFields[] = {
    Text<&InvJointDetailFields::m_JointApplicantName>("m_JointApplicantName"),
    Text<&InvJointDetailFields::m_JointApplicantPAN>("m_JointApplicantPAN"),
    Text<&InvJointDetailFields::m_Jointdetailsalutation>("m_Jointdetailsalutation"),
};

using DP = DPInformationFields;
// The page's Pack counts 671 bytes for one of these records. Most fields share the m_Inv prefix
// with the page head, but they belong to one entry of dp_ and not to the investor as a whole.
constexpr FieldDesc kDPInformationFields[] = {
    Text<&DP::m_DpNo>("m_DpNo"),
    Text<&DP::m_InvDpAccNo>("m_InvDpAccNo"),
    Text<&DP::m_InvAccType>("m_InvAccType"),
    Text<&DP::m_InvAccStatus>("m_InvAccStatus"),
    Text<&DP::m_InvPrimAccHoldName>("m_InvPrimAccHoldName"),
    Text<&DP::m_InvSecAccHoldName>("m_InvSecAccHoldName"),
    Text<&DP::m_InvThirdAccHoldName>("m_InvThirdAccHoldName"),
    Text<&DP::m_InvPrimHoldPan>("m_InvPrimHoldPan"),
    Text<&DP::m_InvSecHoldPan>("m_InvSecHoldPan"),
    Text<&DP::m_InvThirdHoldPan>("m_InvThirdHoldPan"),
    Text<&DP::m_InvPrimITCircle>("m_InvPrimITCircle"),
    Text<&DP::m_InvSecITCircle>("m_InvSecITCircle"),
    Text<&DP::m_InvThirdITCircle>("m_InvThirdITCircle"),
    Text<&DP::m_InvAddrLine1>("m_InvAddrLine1"),
    Text<&DP::m_InvAddrLine2>("m_InvAddrLine2"),
    Text<&DP::m_InvAddrLine3>("m_InvAddrLine3"),
    Char<&DP::m_InvPayoutAccFlag>("m_InvPayoutAccFlag"),
    Text<&DP::m_InvRegNo>("m_InvRegNo"),
};

using BK = InvBankDetailsFields;
// The page's Pack counts 255 bytes for one of these records. How many follow is told by
// m_InvBankDetailsCount, which stands directly before the first of them and not in the page head.
constexpr FieldDesc kInvBankDetailsFields[] = {
    Text<&BK::m_InvBankAccNo>("m_InvBankAccNo"),
    Text<&BK::m_InvBankAccType>("m_InvBankAccType"),
    Text<&BK::m_InvBankAccStatus>("m_InvBankAccStatus"),
    Char<&BK::m_InvBankPoaFlag>("m_InvBankPoaFlag"),
    Text<&BK::m_InvBankID>("m_InvBankID"),
    Text<&BK::m_InvBankName>("m_InvBankName"),
    Text<&BK::m_InvBankBranchName>("m_InvBankBranchName"),
    Text<&BK::m_InvBankBranchAddr1>("m_InvBankBranchAddr1"),
    Text<&BK::m_InvBankBranchAddr2>("m_InvBankBranchAddr2"),
    Text<&BK::m_InvBankBranchAddr3>("m_InvBankBranchAddr3"),
    Text<&BK::m_InvBankBranchPin>("m_InvBankBranchPin"),
};

using NG = NomineGuardDtlsFields;
// The guardian record follows the nominee's own fields, and only when m_NomGuardiAvilFlag is 'Y'.
constexpr FieldDesc kNomineGuardDtlsFields[] = {
    Text<&NG::m_NomineGuardName>("m_NomineGuardName"),
    Long<&NG::m_NomineGuardDOB>("m_NomineGuardDOB"),
    Text<&NG::m_NomGurdAddrLine1>("m_NomGurdAddrLine1"),
    Text<&NG::m_NomGurdAddrLine2>("m_NomGurdAddrLine2"),
    Text<&NG::m_NomGurdCity>("m_NomGurdCity"),
    Text<&NG::m_NomGurdState>("m_NomGurdState"),
    Text<&NG::m_NomGurdPin>("m_NomGurdPin"),
    Text<&NG::m_NomGurdCountry>("m_NomGurdCountry"),
    Text<&NG::m_NomGurdPan>("m_NomGurdPan"),
    Text<&NG::m_NomGurdRelation>("m_NomGurdRelation"),
};

using NM = InvNomineDtlsFields;
// m_NomGuardiAvilFlag stands last so that, once these fields are read, TInvNomineDtls::Unpack
// knows whether a guardian record comes next. A field added after it would land between the flag
// and the guardian.
constexpr FieldDesc kInvNomineDtlsFields[] = {
    Text<&NM::m_NomineName>("m_NomineName"),
    Long<&NM::m_NomDateOfBirth>("m_NomDateOfBirth"),
    Text<&NM::m_NomAddrLine1>("m_NomAddrLine1"),
    Text<&NM::m_NomAddrLine2>("m_NomAddrLine2"),
    Text<&NM::m_NomCity>("m_NomCity"),
    Text<&NM::m_NomState>("m_NomState"),
    Text<&NM::m_NomPin>("m_NomPin"),
    Text<&NM::m_NomCountry>("m_NomCountry"),
    Text<&NM::m_NomPan>("m_NomPan"),
    Text<&NM::m_NomineRelation>("m_NomineRelation"),
    Char<&NM::m_KycFlag>("m_KycFlag"),
    Text<&NM::m_KycReference>("m_KycReference"),
    Char<&NM::m_NomGuardiAvilFlag>("m_NomGuardiAvilFlag"),
};

// The page head, up to the salutation.
using IR = InvestorDetailRespFields;
// The counts for the DP and joint lists travel here, ahead of both lists, because Unpack needs
// them before it can loop. The nominee flag, the bank count, the last used DP and bank and the end
// flag are absent from the table: they follow variable parts, and Pack and Unpack handle them one
// by one.
constexpr FieldDesc kPageHeadFields[] = {
    Text<&IR::m_UserCode>("m_UserCode"),
    Text<&IR::m_InvFirstName>("m_InvFirstName"),
    Text<&IR::m_InvMiddleName>("m_InvMiddleName"),
    Text<&IR::m_InvLastName>("m_InvLastName"),
    Text<&IR::m_InvFatherName>("m_InvFatherName"),
    Text<&IR::m_InvCity>("m_InvCity"),
    Text<&IR::m_InvState>("m_InvState"),
    Text<&IR::m_InvCountry>("m_InvCountry"),
    Text<&IR::m_InvPinCode>("m_InvPinCode"),
    Text<&IR::m_InvContactNo>("m_InvContactNo"),
    Char<&IR::m_InvOccupation>("m_InvOccupation"),
    Text<&IR::m_InvOfficeTelNo>("m_InvOfficeTelNo"),
    Text<&IR::m_InvResTelNo>("m_InvResTelNo"),
    Text<&IR::m_InvFaxNo>("m_InvFaxNo"),
    Text<&IR::m_InvNationality>("m_InvNationality"),
    Long<&IR::m_InvDateOfBirth>("m_InvDateOfBirth"),
    Text<&IR::m_InvEmailId>("m_InvEmailId"),
    Text<&IR::m_InvPan>("m_InvPan"),
    Text<&IR::m_InvResidAddrLine1>("m_InvResidAddrLine1"),
    Text<&IR::m_InvResidAddrLine2>("m_InvResidAddrLine2"),
    Text<&IR::m_InvResidAddrLine3>("m_InvResidAddrLine3"),
    Text<&IR::m_InvOfficeAddrLine1>("m_InvOfficeAddrLine1"),
    Text<&IR::m_InvOfficeAddrLine2>("m_InvOfficeAddrLine2"),
    Text<&IR::m_InvOfficeAddrLine3>("m_InvOfficeAddrLine3"),
    Text<&IR::m_InrInvestorType>("m_InrInvestorType"),
    Short<&IR::m_InvDpInfoCount>("m_InvDpInfoCount"),
    Short<&IR::m_InvJointDetailCount>("m_InvJointDetailCount"),
    Text<&IR::m_Usersalutation>("m_Usersalutation"),
};
// This layout covers just the first part of the message, so it stays private to this namespace,
// and its size is not the size of a page.
constexpr MessageLayout kPageHeadLayout{"TInvestorDetailResp", kPageHeadFields};

using RL = RespLegRecordFields;
// TOrderAddResp::Pack counts 40 bytes for a leg, so widths changed here must be matched there. The
// two status fields go through code tables and are not sent as plain characters.
constexpr FieldDesc kRespLegRecordFields[] = {
    Short<&RL::m_NoOfOrderLegs>("m_NoOfOrderLegs"),
    Long<&RL::m_BidPrice>("m_BidPrice"),
    NoDump(Int64<&RL::m_BidQuantity>("m_BidQuantity")),
    Text<&RL::m_ExchangeRefNo>("m_ExchangeRefNo"),
    Long<&RL::m_RejectCode>("m_RejectCode"),
    CodeChar<&RL::m_IPOOrdStatus>(kIPOOrdStatus, "m_IPOOrdStatus"),
    CodeChar<&RL::m_IPOOrdSubStatus>(kIpoOrdSubStatus, "m_IPOOrdSubStatus"),
};

constexpr FieldDesc kMFErrorCodeFields[] = {
    NoDump(Long<&MFErrorCodeFields::m_ErrorCode>("m_ErrorCode")),
    Code<&MFErrorCodeFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    CodeChar<&MFErrorCodeFields::m_Side>(kSide, "m_Side"),
    Text<&MFErrorCodeFields::m_RejectRemarks>("m_RejectRemarks"),
};

using MN = MfNotifyRespFields;
// m_Side and m_Status pass through the kSide and kOneTwoThree code tables, while the numbers and
// texts go as they are.
constexpr FieldDesc kMfNotifyRespFields[] = {
    Long<&MN::m_InstrumentNo>("m_InstrumentNo"),
    Text<&MN::m_Text1>("m_Text1"),
    Text<&MN::m_Text2>("m_Text2"),
    Text<&MN::m_Text3>("m_Text3"),
    Text<&MN::m_OrderID>("m_OrderID"),
    Text<&MN::m_ExchangeOrderNo>("m_ExchangeOrderNo"),
    CodeChar<&MN::m_Side>(kSide, "m_Side"),
    Int64<&MN::m_Amount>("m_Amount"),
    Int64<&MN::m_Units>("m_Units"),
    Text<&MN::m_ClientID>("m_ClientID"),
    CodeChar<&MN::m_Status>(kOneTwoThree, "m_Status"),
    Long<&MN::m_ErrorCode>("m_ErrorCode"),
    Long<&MN::m_Number1>("m_Number1"),
    Int64<&MN::m_Value1>("m_Value1"),
    Long<&MN::m_Number2>("m_Number2"),
    Int64<&MN::m_TransactTime>("m_TransactTime"),
};

using IN = IpoNotifyReqFields;
// This table is close to the fund notification's but cannot stand in for it: there is no third
// text and no side, m_Quantity takes the place of m_Units, and m_Action is a plain character where
// the fund table has a coded m_Status.
constexpr FieldDesc kIpoNotifyReqFields[] = {
    Long<&IN::m_InstrumentNo>("m_InstrumentNo"),
    Text<&IN::m_Text1>("m_Text1"),
    Text<&IN::m_Text2>("m_Text2"),
    Text<&IN::m_OrderID>("m_OrderID"),
    Text<&IN::m_ExchangeOrderNo>("m_ExchangeOrderNo"),
    Int64<&IN::m_Amount>("m_Amount"),
    Int64<&IN::m_Quantity>("m_Quantity"),
    Text<&IN::m_ClientID>("m_ClientID"),
    Char<&IN::m_Action>("m_Action"),
    Long<&IN::m_ErrorCode>("m_ErrorCode"),
    Long<&IN::m_Number1>("m_Number1"),
    Int64<&IN::m_Value1>("m_Value1"),
    Long<&IN::m_Number2>("m_Number2"),
    Int64<&IN::m_TransactTime>("m_TransactTime"),
};

// Shared lookup behind the list getters, with positions counted from zero. The result points into
// the vector itself, so it must not be kept across a call that adds to, replaces or clears the
// list.
template <typename T>
const T* At(const std::vector<T>& list, int16_t i) {
    // With two entries, position 1 gives the second one, while 2 and -1 both give null. The sign
    // is tested before the cast, so a negative position is never turned into a huge unsigned one.
    return i < 0 || static_cast<size_t>(i) >= list.size() ? nullptr : &list[static_cast<size_t>(i)];
}

}  // namespace

// These layouts stand outside the unnamed namespace, unlike kPageHeadLayout, which serves the
// page's own Pack and Unpack.
const MessageLayout kInvestorDetailReqLayout{"TInvestorDetailReq", kInvestorDetailReqFields};
const MessageLayout kInvJointDetailLayout{"TInvJointDetail", kInvJointDetailFields};
const MessageLayout kDPInformationLayout{"TDPInformation", kDPInformationFields};
const MessageLayout kInvBankDetailsLayout{"TInvBankDetails", kInvBankDetailsFields};
const MessageLayout kNomineGuardDtlsLayout{"TNomineGuardDtls", kNomineGuardDtlsFields};
const MessageLayout kInvNomineDtlsLayout{"TInvNomineDtls", kInvNomineDtlsFields};
const MessageLayout kRespLegRecordLayout{"TRespLegRecord", kRespLegRecordFields};
const MessageLayout kMFErrorCodeLayout{"TMFErrorCode", kMFErrorCodeFields};
const MessageLayout kMfNotifyRespLayout{"TMfNotifyResp", kMfNotifyRespFields};
const MessageLayout kIpoNotifyReqLayout{"TIpoNotifyReq", kIpoNotifyReqFields};

// ---- TInvNomineDtls --------------------------------------------------------------------------

size_t TInvNomineDtls::PackedSize() const {
    // The common:: prefix is needed, since inside the class the plain name finds this method and
    // hides the free function. The guardian counts only when the flag is exactly 'Y'; Pack and
    // Unpack make the same test, and the three must stay alike or the size would not fit the
    // bytes.
    return common::PackedSize(kInvNomineDtlsLayout, static_cast<const InvNomineDtlsFields*>(this)) +
           (m_NomGuardiAvilFlag == 'Y' ? guardian_.PackedSize() : 0);
}

// The full size is worked out before the first field is written, because PartWriter takes it when
// it is built. The result is whatever Done reports.
int TInvNomineDtls::Pack(MutableBytes out) const {
    PartWriter w(out, kPackInPlaceScratch, PackedSize());
    // The cast picks the plain field struct inside the class, which is the type the table's member
    // pointers name.
    w.Fields(kInvNomineDtlsLayout, static_cast<const InvNomineDtlsFields*>(this));
    if (m_NomGuardiAvilFlag == 'Y') {
        w.Part(guardian_);
    }
    return w.Done();
}

// The lambda fills m, the object UnpackWhole hands it, and does not touch this directly.
int TInvNomineDtls::Unpack(ConstBytes in, int* offset) {
    return UnpackWhole(*this, in, offset, [&](TInvNomineDtls& m, PartReader& r) {
        r.Fields(kInvNomineDtlsLayout, static_cast<InvNomineDtlsFields*>(&m));
        // The state of the reader is tested before the flag, because after a failed read the flag
        // says nothing about the message. With a flag other than 'Y' the guardian is left as it
        // was.
        if (r.ok() && m.m_NomGuardiAvilFlag == 'Y') {
            r.Part(m.guardian_);
        }
    });
}

void TInvNomineDtls::Dump(std::ostream& out) const {
    DumpFields(kInvNomineDtlsLayout, static_cast<const InvNomineDtlsFields*>(this), out);
    // For a guardian a heading line is printed, without the guardian's own fields.
    if (m_NomGuardiAvilFlag == 'Y') {
        out << "  Dump of Class --> m_NomineGuardDtls" << std::endl;
    }
}

// ---- TInvestorDetailResp ---------------------------------------------------------------------

TInvestorDetailResp::TInvestorDetailResp() {
    // Room for 100 entries is set aside up front to spare regrowth while pages are added. It is no
    // limit, as a vector grows past it when needed.
    dp_.reserve(100);
    bank_.reserve(100);
}

// A copy takes the fields and the nominee but starts with empty lists. The counts are copied with
// the fields, so a copy of a page whose m_InvDpInfoCount is 2 holds no DP entries, and its Pack
// returns 0 while that mismatch lasts.
TInvestorDetailResp::TInvestorDetailResp(const TInvestorDetailResp& other)
    : TBaseMessage(other), InvestorDetailRespFields(other), nominee_(other.nominee_) {
    dp_.reserve(100);
    bank_.reserve(100);
}

// Like the copy constructor this leaves the lists out, but here the target keeps the entries it
// already has. That matters to Unpack, which adds to the lists held from earlier pages.
TInvestorDetailResp& TInvestorDetailResp::operator=(const TInvestorDetailResp& other) {
    if (this != &other) {
        static_cast<InvestorDetailRespFields&>(*this) = other;
        nominee_ = other.nominee_;
    }
    return *this;
}

// Empties the lists and leaves the counts and other fields alone. As Unpack appends, call this or
// Clear before reading the pages of another query, or its entries would join the old ones.
void TInvestorDetailResp::ClearLists() {
    dp_.clear();
    bank_.clear();
    joint_.clear();
}

void TInvestorDetailResp::Clear() {
    // Assigning a fresh struct resets the whole field set at once, including members added to it
    // later.
    static_cast<InvestorDetailRespFields&>(*this) = InvestorDetailRespFields{};
    nominee_ = TInvNomineDtls{};
    ClearLists();
}

// The position runs over what the list holds now. After several pages have been unpacked that can
// be more than the count field says, since the field comes from the last page.
const TDPInformation* TInvestorDetailResp::GetDPInformation(int16_t i) const {
    return At(dp_, i);
}
const TInvBankDetails* TInvestorDetailResp::GetInvBankDetails(int16_t i) const {
    return At(bank_, i);
}
const TInvJointDetail* TInvestorDetailResp::GetInvJointDetail(int16_t i) const {
    return At(joint_, i);
}

// Writes a page only if the three counts agree with the lists, because the reader loops by the
// counts alone. After unpacking a page with two DP entries and then one with a single entry, dp_
// holds three while m_InvDpInfoCount is 1, so packing that object returns 0.
int TInvestorDetailResp::Pack(MutableBytes out) const {
    // A negative count is taken as zero, so -1 matches an empty list, and Unpack's loops read
    // nothing for it either. The template argument is spelled out because n is an int16_t and 0 an
    // int, from which std::max could not deduce one type.
    const auto count = [](int16_t n) { return static_cast<size_t>(std::max<int16_t>(n, 0)); };
    if (count(m_InvDpInfoCount) != dp_.size() || count(m_InvJointDetailCount) != joint_.size() ||
        count(m_InvBankDetailsCount) != bank_.size()) {
        platform::LogLine(platform::LogLevel::Err,
                          "TInvestorDetailResp::Pack: the counts do not match the lists");
        return 0;
    }
    // One joint holder, two DP records and one bank record without a nominee add 44 + 1342 + 255 =
    // 1641 bytes to the fixed minimum. The factors are the packed sizes of the three record types
    // and are not taken from their layouts.
    size_t size = kInvestorPageMinBytes + joint_.size() * 44 + dp_.size() * 671 +
                  bank_.size() * 255 + (m_NomiAvilFlag == 'Y' ? nominee_.PackedSize() : 0);
    PartWriter w(out, 32768, size, "TInvestorDetailResp");
    w.Fields(kPageHeadLayout, static_cast<const InvestorDetailRespFields*>(this));
    // The joint holders go out before the DP records, although the head gives the DP count first.
    // Unpack reads them in this same order.
    for (const auto& e : joint_) {
        w.Part(e);
    }
    for (const auto& e : dp_) {
        w.Part(e);
    }
    // The flag is written whatever its value, so the reader can tell that no nominee follows.
    w.Char(m_NomiAvilFlag);
    if (m_NomiAvilFlag == 'Y') {
        w.Part(nominee_);
    }
    w.Short(m_InvBankDetailsCount);
    for (const auto& e : bank_) {
        w.Part(e);
    }
    // The widths 8 and 30 are repeated in Unpack and must be the same there, or the end flag would
    // be read from the wrong place.
    w.Text(GetLastUsedDpNo(), 8);
    w.Text(GetLastUsedBankId(), 30);
    w.Char(m_EndOfFlag);
    return w.Done();
}

// Reads one page and adds its entries to those already held: two pages with three DP records each
// leave six in dp_, while the counts and the other fields are those of the second page. A negative
// result means failure, and the lists are then unchanged.
int TInvestorDetailResp::Unpack(ConstBytes in, int* offset) {
    // The lists are kept apart from the copy UnpackWhole makes, and appended only on success.
    std::vector<TInvJointDetail> joint;
    std::vector<TDPInformation> dp;
    std::vector<TInvBankDetails> bank;
    const int end = UnpackWhole(*this, in, offset, [&](TInvestorDetailResp& m, PartReader& r) {
        r.Fields(kPageHeadLayout, static_cast<InvestorDetailRespFields*>(&m));
        // The count comes from the message, so the loop also stops at the first failed read. A
        // count of 32767 in a short message ends where the data ends, and a negative count reads
        // nothing.
        for (int16_t i = 0; i < m.m_InvJointDetailCount && r.ok(); ++i) {
            // The entry is created first and filled in place. If its read fails, the half-filled
            // entry goes away with the local list.
            joint.emplace_back();
            r.Part(joint.back());
        }
        for (int16_t i = 0; i < m.m_InvDpInfoCount && r.ok(); ++i) {
            dp.emplace_back();
            r.Part(dp.back());
        }
        r.Char(&m.m_NomiAvilFlag);
        if (r.ok() && m.m_NomiAvilFlag == 'Y') {
            r.Part(m.nominee_);
        }
        // The bank count can be read only at this point, since a nominee of varying size may stand
        // before it.
        r.Short(&m.m_InvBankDetailsCount);
        for (int16_t i = 0; i < m.m_InvBankDetailsCount && r.ok(); ++i) {
            bank.emplace_back();
            r.Part(bank.back());
        }
        r.Text(m.m_LastUsedDpNo, 8);
        r.Text(m.m_LastUsedBankId, 30);
        r.Char(&m.m_EndOfFlag);
    });
    // Zero also counts as success here; just a negative end position keeps the entries out.
    if (end >= 0) {
        joint_.insert(joint_.end(), joint.begin(), joint.end());
        dp_.insert(dp_.end(), dp.begin(), dp.end());
        bank_.insert(bank_.end(), bank.begin(), bank.end());
    }
    return end;
}

void TInvestorDetailResp::GetClassName(std::span<char> out) const {
    CopyClassName("TInvestorDetailResp", out);
}

void TInvestorDetailResp::Dump(std::ostream& out) const {
    // The dump is a selection. The investor's names, PAN and contact numbers are not printed, nor
    // are the entries of the lists, and for a nominee there is just a heading.
    out << " Dump of InvestorDetailResp--> " << std::endl;
    out << " m_UserCode-" << GetUserCode() << std::endl;
    out << " m_InvResidAddrLine1-" << GetInvResidAddrLine1() << std::endl;
    out << " m_InvResidAddrLine2-" << GetInvResidAddrLine2() << std::endl;
    out << " m_InvResidAddrLine3-" << GetInvResidAddrLine3() << std::endl;
    out << " m_InvOfficeAddrLine1-" << GetInvOfficeAddrLine1() << std::endl;
    out << " m_InvOfficeAddrLine2-" << GetInvOfficeAddrLine2() << std::endl;
    out << " m_InvOfficeAddrLine3-" << GetInvOfficeAddrLine3() << std::endl;
    out << " m_InrInvestorType-" << GetInrInvestorType() << std::endl;
    out << " m_InvDpInfoCount " << m_InvDpInfoCount << std::endl;
    out << " m_InvBankDetailsCount " << m_InvBankDetailsCount << std::endl;
    out << " m_LastUsedDpNo-" << GetLastUsedDpNo() << std::endl;
    out << " m_LastUsedBankId-" << GetLastUsedBankId() << std::endl;
    // An unset flag prints as nothing, where streaming the character itself would put a zero byte
    // into the output.
    out << " m_EndOfFlag " << (m_EndOfFlag ? std::string(1, m_EndOfFlag) : "") << std::endl;
    out << " m_Usersalutation " << GetUsersalutation() << std::endl;
    out << "m_NomiAvilFlag" << (m_NomiAvilFlag ? std::string(1, m_NomiAvilFlag) : "") << std::endl;
    if (m_NomiAvilFlag == 'Y') {
        out << "  Dump of Class --> m_NomineGuardDtls" << std::endl;
    }
}

// ---- TOrderAddResp ---------------------------------------------------------------------------

const TRespLegRecord* TOrderAddResp::LegAt(int16_t i) const {
    return At(legs_, i);
}

int TOrderAddResp::Pack(MutableBytes out) const {
    // The legs held must match the count exactly, because the reader takes as many 40-byte records
    // as the count says and then expects the date and time. The check comes before the writer
    // exists, so a refused answer writes nothing.
    if (static_cast<size_t>(std::max<int16_t>(m_NoOfOrderLegs, 0)) != legs_.size()) {
        platform::LogLine(platform::LogLevel::Err,
                          "TOrderAddResp::Pack: the leg count does not match the legs held");
        return 0;
    }
    // The three texts vary in length, so their packed sizes are added to the fixed part less 6.
    // With texts of 10, 8 and 7 bytes and two legs, this adds 25 - 6 + 80 = 99 bytes to
    // kOrderAddRespFixedBytes.
    const size_t size = kOrderAddRespFixedBytes + m_ExtraText.PackedSize() +
                        m_SchemeName.PackedSize() + m_SwitchToSchemeName.PackedSize() - 6 +
                        legs_.size() * 40;
    PartWriter w(out, kPackScratch, size, "TOrderAddResp");
    w.Long(m_ResponseCode);
    w.Text(GetCIFCode(), 3);
    // Side, exchange and status are held as decoded values and turned into their wire codes here;
    // Unpack turns them back with the matching functions.
    w.Char(SideToChar(m_Side));
    w.Char(m_DescriptionRequiredFlag);
    w.Text(GetOrderID(), 18);
    w.Text(GetAppNoPrefix(), 2);
    w.Int64(m_AppNo);
    w.Text(GetIpoMfUniqueSymbol(), 10);
    w.Part(m_ExtraText);
    w.Text(GetSymbol(), 12);
    w.Text(GetSeries(), 2);
    w.Text(FundExchangeToCode(m_ExDestination), 4);
    w.Part(m_SchemeName);
    w.Text(GetIpoMfUniqueSymbolForSwitchTo(), 10);
    w.Part(m_SwitchToSchemeName);
    w.Int64(m_Units);
    w.Int64(m_Amount);
    w.Text(GetClientID(), 12);
    w.Text(GetDPID(), 8);
    w.Text(GetDPAccNo(), 16);
    w.Text(GetBankID(), 30);
    w.Text(GetParticipantBankAccountNo(), 20);
    w.Text(GetInvestorBankAccountNo(), 20);
    w.Int64(m_ExtraValue);
    w.Char(IPOOrderStatusToChar(m_Status));
    w.Short(m_NoOfOrderLegs);
    for (const auto& leg : legs_) {
        w.Part(leg);
    }
    w.Long(m_LastTransactDate);
    w.Int64(m_LastTransactTime);
    return w.Done();
}

int TOrderAddResp::Unpack(ConstBytes in, int* offset) {
    std::vector<TRespLegRecord> legs;
    const int end = UnpackWhole(*this, in, offset, [&](TOrderAddResp& m, PartReader& r) {
        // One variable serves both coded characters, so each must be decoded before the next read
        // overwrites it.
        char c = 0;
        r.Long(&m.m_ResponseCode);
        r.Text(m.m_CIFCode, 3);
        r.Char(&c);
        m.m_Side = SideFromChar(c);
        r.Char(&m.m_DescriptionRequiredFlag);
        r.Text(m.m_OrderID, 18);
        r.Text(m.m_AppNoPrefix, 2);
        r.Int64(&m.m_AppNo);
        r.Text(m.m_IpoMfUniqueSymbol, 10);
        r.Part(m.m_ExtraText);
        r.Text(m.m_Symbol, 12);
        r.Text(m.m_Series, 2);
        m.m_ExDestination = FundExDestinationFromCode(r.Code(4));
        r.Part(m.m_SchemeName);
        r.Text(m.m_IpoMfUniqueSymbolForSwitchTo, 10);
        r.Part(m.m_SwitchToSchemeName);
        r.Int64(&m.m_Units);
        r.Int64(&m.m_Amount);
        r.Text(m.m_ClientID, 12);
        r.Text(m.m_DPID, 8);
        r.Text(m.m_DPAccNo, 16);
        r.Text(m.m_BankID, 30);
        r.Text(m.m_ParticipantBankAccountNo, 20);
        r.Text(m.m_InvestorBankAccountNo, 20);
        r.Int64(&m.m_ExtraValue);
        r.Char(&c);
        m.m_Status = IPOOrderStatusFromChar(c);
        r.Short(&m.m_NoOfOrderLegs);
        // The loop ends at the first failed read, so a count larger than the data cannot add legs
        // without end.
        for (int16_t i = 0; i < m.m_NoOfOrderLegs && r.ok(); ++i) {
            legs.emplace_back();
            r.Part(legs.back());
        }
        r.Long(&m.m_LastTransactDate);
        r.Int64(&m.m_LastTransactTime);
    });
    // Unlike the investor page, an answer replaces the legs held before. On failure the old legs
    // stay.
    if (end >= 0) {
        legs_ = std::move(legs);
    }
    return end;
}

void TOrderAddResp::GetClassName(std::span<char> out) const {
    CopyClassName("TOrderAddResp", out);
}

// Amounts, units, the scheme texts and the legs are left out. Side, exchange and status print as
// held in memory, not as the codes Pack writes.
void TOrderAddResp::Dump(std::ostream& out) const {
    const auto text = [&](std::string_view label, std::string_view v) {
        out << label << v << std::endl;
    };
    out << " Dump of OrderAddResp--> " << std::endl;
    out << " m_ResponseCode " << m_ResponseCode << std::endl;
    text(" m_CIFCode-", GetCIFCode());
    out << " m_Side " << m_Side << std::endl;
    out << " m_DescriptionRequiredFlag "
        << (m_DescriptionRequiredFlag ? std::string(1, m_DescriptionRequiredFlag) : "")
        << std::endl;
    text(" m_OrderID-", GetOrderID());
    text(" m_AppNoPrefix-", GetAppNoPrefix());
    text(" m_IpoMfUniqueSymbol-", GetIpoMfUniqueSymbol());
    text(" m_Symbol-", GetSymbol());
    text(" m_Series-", GetSeries());
    out << " m_ExDestination " << m_ExDestination << std::endl;
    text(" m_IpoMfUniqueSymbolForSwitchTo-", GetIpoMfUniqueSymbolForSwitchTo());
    text(" m_ClientID-", GetClientID());
    text(" m_DPID-", GetDPID());
    text(" m_DPAccNo-", GetDPAccNo());
    text(" m_BankID-", GetBankID());
    text(" m_ParticipantBankAccountNo-", GetParticipantBankAccountNo());
    text(" m_InvestorBankAccountNo-", GetInvestorBankAccountNo());
    out << " m_Status " << m_Status << std::endl;
    out << " m_LastTransactDate " << m_LastTransactDate << std::endl;
}

// ---- Notifications ---------------------------------------------------------------------------

void TMfNotifyResp::Dump(std::ostream& out) const {
    // A heading is all that is written; the values of the notification do not appear.
    out << " Dump of MfNotifyReq--> " << std::endl;
}

// Nothing is written for this message. The parameter name is commented out so that the compiler
// does not warn of an unused parameter.
void TIpoNotifyReq::Dump(std::ostream& /*out*/) const {}

}  // namespace pelk::funds
