// The flat records of the fund and IPO messages and the records with a conditional part.
#include <ostream>

#include "part_io.h"
#include "pelk/funds/fund_messages.h"

namespace pelk::funds {

using namespace common;

namespace {

// Describes fund and IPO records as field tables, then packs, unpacks and dumps them from those
// tables. A layout pairs a table with a name, and sizing, packing, unpacking and dumping all take
// that layout, so one edit to a table changes them together. Three records can also carry a nested
// part: their fields go first, and a condition on the record decides whether the part follows.
// PackedSize, Pack and Unpack of such a record have to test the same condition, since the size is
// checked before writing and the reader decides only after the fields are in.
constexpr FieldDesc kJointaccdetailsFields[] = {
    Text<&JointaccdetailsFields::m_ApplicantName2>("m_ApplicantName2"),
    Text<&JointaccdetailsFields::m_ApplicantName3>("m_ApplicantName3"),
    Text<&JointaccdetailsFields::m_ApplicantPAN2>("m_ApplicantPAN2"),
    Text<&JointaccdetailsFields::m_ApplicantPAN3>("m_ApplicantPAN3"),
    Text<&JointaccdetailsFields::m_UniqueID2>("m_UniqueID2"),
    Text<&JointaccdetailsFields::m_UniqueID3>("m_UniqueID3"),
};

constexpr FieldDesc kGuardianSectionFields[] = {
    Text<&GuardianSectionFields::m_GuardianName>("m_GuardianName"),
    Text<&GuardianSectionFields::m_AddressLine1>("m_AddressLine1"),
    Text<&GuardianSectionFields::m_AddressLine2>("m_AddressLine2"),
    Text<&GuardianSectionFields::m_AddressLine3>("m_AddressLine3"),
    NoDump(Long<&GuardianSectionFields::m_GuardianDateOfBirth>("m_GuardianDateOfBirth")),
    Text<&GuardianSectionFields::m_CityName>("m_CityName"),
    Long<&GuardianSectionFields::m_Pin>("m_Pin"),
    Text<&GuardianSectionFields::m_GuardianPan>("m_GuardianPan"),
    Text<&GuardianSectionFields::m_GuardianSaluation>("m_GuardianSaluation"),
};

// m_MinorFlag has to stay in this table: TNomineSec::Unpack learns from it, once these fields are
// read, whether a guardian part follows in the bytes.
constexpr FieldDesc kNomineSecFields[] = {
    Text<&NomineSecFields::m_NomineName>("m_NomineName"),
    Text<&NomineSecFields::m_AddressLine1>("m_AddressLine1"),
    Text<&NomineSecFields::m_AddressLine2>("m_AddressLine2"),
    Text<&NomineSecFields::m_AddressLine3>("m_AddressLine3"),
    Long<&NomineSecFields::m_DateOfBirth>("m_DateOfBirth"),
    Text<&NomineSecFields::m_CityName>("m_CityName"),
    Long<&NomineSecFields::m_PinCode>("m_PinCode"),
    Text<&NomineSecFields::m_NominePAn>("m_NominePAn"),
    Text<&NomineSecFields::m_NomineSalutation>("m_NomineSalutation"),
    Char<&NomineSecFields::m_MinorFlag>("m_MinorFlag"),
};

// Builds the bank entries for two unrelated structs that share member names. The entries are made
// from member pointers, so a struct lacking one of the eight members fails to compile.
template <typename F>
constexpr std::array<FieldDesc, 8> BankFields() {
    // The array length is written by hand. One entry more than eight does not compile, but one
    // fewer is not reported as a wrong count, so change the number together with the list.
    return {{
        Text<&F::m_ClientBankID>("m_ClientBankID"),
        Text<&F::m_MFBankName>("m_MFBankName"),
        Text<&F::m_MFBranchName>("m_MFBranchName"),
        Text<&F::m_BankCity>("m_BankCity"),
        Text<&F::m_AddressLine2>("m_AddressLine2"),
        Text<&F::m_MFBankAccountType>("m_MFBankAccountType"),
        Text<&F::m_BankAccountNo>("m_BankAccountNo"),
        CodeChar<&F::m_AccountHoldingType>(kAccountHoldingType, "m_AccountHoldingType"),
    }};
}
constexpr auto kIPOMFAddInfoFields = BankFields<IPOMFAddInfoFields>();
// The eight shared entries come first and m_BankCodeType is the ninth, so this record's fields are
// the IPO table's fields plus one at the end.
constexpr auto kMFAddInfoFields = JoinFields(
    BankFields<MFAddInfoFields>(),
    std::array<FieldDesc, 1>{NoDump(Text<&MFAddInfoFields::m_BankCodeType>("m_BankCodeType"))});

constexpr FieldDesc kOnlineBankTransferFields[] = {
    Text<&OnlineBankTransferFields::m_BankID>("m_BankID"),
    Text<&OnlineBankTransferFields::m_BankAccountNo>("m_BankAccountNo"),
    Text<&OnlineBankTransferFields::m_InvBankAccNo>("m_InvBankAccNo"),
    NoDump(Int64<&OnlineBankTransferFields::m_Amount>("m_Amount")),
    Text<&OnlineBankTransferFields::m_BankTransactionID>("m_BankTransactionID"),
    Text<&OnlineBankTransferFields::m_UniqBnkTxnNoGenByBnk>("m_UniqBnkTxnNoGenByBnk"),
    Text<&OnlineBankTransferFields::m_PayeeID>("m_PayeeID"),
};

// m_CashInstrType is a code of width 2 and passes that width beside its code table; the CodeChar
// entries elsewhere are single characters and pass none.
constexpr FieldDesc kBankInstrumentTransferFields[] = {
    Text<&BankInstrumentTransferFields::m_BankName>("m_BankName"),
    Text<&BankInstrumentTransferFields::m_BranchName>("m_BranchName"),
    Text<&BankInstrumentTransferFields::m_ChequeorDDNo>("m_ChequeorDDNo"),
    Long<&BankInstrumentTransferFields::m_CheckOrDDdate>("m_CheckOrDDdate"),
    NoDump(Int64<&BankInstrumentTransferFields::m_Amount>("m_Amount")),
    Code<&BankInstrumentTransferFields::m_CashInstrType>(kCashInstrType, 2, "m_CashInstrType"),
};

constexpr FieldDesc kSystmaticInfoFields[] = {
    CodeChar<&SystmaticInfoFields::m_PaymentFrequency>(kFrequency, "m_PaymentFrequency"),
    Short<&SystmaticInfoFields::m_InvestmentDate>("m_InvestmentDate"),
    Long<&SystmaticInfoFields::m_EnrolStartDate>("m_EnrolStartDate"),
    Long<&SystmaticInfoFields::m_EnrolEndDate>("m_EnrolEndDate"),
    Short<&SystmaticInfoFields::m_NoOfCheques>("m_NoOfCheques"),
    Text<&SystmaticInfoFields::m_StartChequeNo>("m_StartChequeNo"),
    Text<&SystmaticInfoFields::m_EndChequeNo>("m_EndChequeNo"),
    Text<&SystmaticInfoFields::m_ToMfAccNo>("m_ToMfAccNo"),
    CodeChar<&SystmaticInfoFields::m_TxnType>(kSide, "m_TxnType"),
};

// Sixteen personal entries shared by the IPO and the fund record. A change here alters the packed
// form of both, so anything meant for one of them belongs in its own table below.
template <typename F>
constexpr std::array<FieldDesc, 16> PersonFields() {
    return {{
        Text<&F::m_AddInfoName>("m_AddInfoName"),
        Text<&F::m_MiddleName>("m_MiddleName"),
        Text<&F::m_LastName>("m_LastName"),
        Text<&F::m_PhoneNumber>("m_PhoneNumber"),
        Char<&F::m_AddressHomeFlag>("m_AddressHomeFlag"),
        Text<&F::m_EmailID>("m_EmailID"),
        Text<&F::m_AddressLine1>("m_AddressLine1"),
        Text<&F::m_AddressLine2>("m_AddressLine2"),
        Text<&F::m_AddressLine3>("m_AddressLine3"),
        Long<&F::m_ApplicantDOB>("m_ApplicantDOB"),
        Long<&F::m_PinCode>("m_PinCode"),
        Text<&F::m_CityName>("m_CityName"),
        Text<&F::m_State>("m_State"),
        Text<&F::m_CountryName>("m_CountryName"),
        Text<&F::m_FatherOrHusbandsName>("m_FatherOrHusbandsName"),
        Char<&F::m_Occupantion>("m_Occupantion"),
    }};
}
constexpr auto kIPOAdditionInfoFields = PersonFields<IPOAdditionInfoFields>();
// Twenty entries: the sixteen shared ones, then four that only the fund record has. Those four are
// marked NoDump, which keeps its dump in step with the IPO record's. m_GuardianFlag also decides
// whether a guardian part follows the fields.
constexpr auto kAdditionInfoFields =
    JoinFields(PersonFields<AdditionInfoFields>(),
               std::array<FieldDesc, 4>{{
                   NoDump(Text<&AdditionInfoFields::m_OfficePhoneNo>("m_OfficePhoneNo")),
                   NoDump(Text<&AdditionInfoFields::m_ResPhoneNo>("m_ResPhoneNo")),
                   NoDump(Text<&AdditionInfoFields::m_FaxNo>("m_FaxNo")),
                   NoDump(Char<&AdditionInfoFields::m_GuardianFlag>("m_GuardianFlag")),
               }});

constexpr FieldDesc kDepInfoFields[] = {
    Text<&DepInfoFields::m_DPID>("m_DPID"),
    Text<&DepInfoFields::m_DPAccNo>("m_DPAccNo"),
    Text<&DepInfoFields::m_DepName>("m_DepName"),
    Text<&DepInfoFields::m_PartDepName>("m_PartDepName"),
};

// Holders 2 and 3 have a name, PAN and circle each, while holder 1 has only a circle and a
// salutation here. The order is not by holder: circle 1 and the three salutations come after both
// groups.
constexpr FieldDesc kDepJointAddInfoFields[] = {
    Text<&DepJointAddInfoFields::m_ApplicantName2>("m_ApplicantName2"),
    Text<&DepJointAddInfoFields::m_ApplicantPAN2>("m_ApplicantPAN2"),
    Text<&DepJointAddInfoFields::m_ApplicantCircle2>("m_ApplicantCircle2"),
    Text<&DepJointAddInfoFields::m_ApplicantName3>("m_ApplicantName3"),
    Text<&DepJointAddInfoFields::m_ApplicantPAN3>("m_ApplicantPAN3"),
    Text<&DepJointAddInfoFields::m_ApplicantCircle3>("m_ApplicantCircle3"),
    Text<&DepJointAddInfoFields::m_ApplicantCircle1>("m_ApplicantCircle1"),
    Text<&DepJointAddInfoFields::m_ApplicantSalutation1>("m_ApplicantSalutation1"),
    Text<&DepJointAddInfoFields::m_ApplicantSalutation2>("m_ApplicantSalutation2"),
    Text<&DepJointAddInfoFields::m_ApplicantSalutation3>("m_ApplicantSalutation3"),
};

}  // namespace

const MessageLayout kJointaccdetailsLayout{"TJointaccdetails", kJointaccdetailsFields};
const MessageLayout kGuardianSectionLayout{"TGuardianSection", kGuardianSectionFields};
const MessageLayout kNomineSecLayout{"TNomineSec", kNomineSecFields};
// Carries the same name as kMFAddInfoLayout, so the name alone does not tell the two apart; the
// tables differ, with eight entries here and nine there.
const MessageLayout kIPOMFAddInfoLayout{"TMFAddInfoRec", kIPOMFAddInfoFields};
const MessageLayout kMFAddInfoLayout{"TMFAddInfoRec", kMFAddInfoFields};
const MessageLayout kOnlineBankTransferLayout{"TOnlineBankTransferRec", kOnlineBankTransferFields};
const MessageLayout kBankInstrumentTransferLayout{"TBankInstrumentTransferRec",
                                                  kBankInstrumentTransferFields};
const MessageLayout kSystmaticInfoLayout{"TSystmaticInfo", kSystmaticInfoFields};
// TIPOAdditionInfoRec::Dump searches for this name without its leading T in the heading, so
// renaming the layout means changing the text searched for there.
const MessageLayout kIPOAdditionInfoLayout{"TIPOAdditionInfoRec", kIPOAdditionInfoFields};
const MessageLayout kAdditionInfoLayout{"TAdditionInfoRec", kAdditionInfoFields};
const MessageLayout kDepInfoLayout{"TDepInfo", kDepInfoFields};
const MessageLayout kDepJointAddInfoLayout{"TDepJointAddInfo", kDepJointAddInfoFields};

// ---- TNomineSec ------------------------------------------------------------------------------

size_t TNomineSec::PackedSize() const {
    // Has to count exactly what Pack writes, because PartWriter compares this figure with the
    // available room before the first byte goes out.
    return common::PackedSize(kNomineSecLayout, static_cast<const NomineSecFields*>(this)) +
           (m_MinorFlag == 'Y' ? guardian_.PackedSize() : 0);
}

// Returns the bytes written, or 0 on failure. A guardian that packs to 0 bytes fails the whole
// record, even though the fields were already written to the buffer.
int TNomineSec::Pack(MutableBytes out) const {
    PartWriter w(out, kPackScratch, PackedSize());
    // The cast matters because the writer takes a void pointer: the layout describes members of
    // the Fields base, and that base need not start at the address of the whole object.
    w.Fields(kNomineSecLayout, static_cast<const NomineSecFields*>(this));
    if (m_MinorFlag == 'Y') {
        w.Part(guardian_);
    }
    return w.Done();
}

// Returns the position after the record, or -1. A null offset means reading from 0; on failure
// neither the record nor the offset changes. With an offset of 12 and a record of 200 bytes, both
// the result and the new offset are 212.
int TNomineSec::Unpack(ConstBytes in, int* offset) {
    return UnpackWhole(*this, in, offset, [&](TNomineSec& m, PartReader& r) {
        r.Fields(kNomineSecLayout, static_cast<NomineSecFields*>(&m));
        // The flag counts only if the fields were read in full, hence the ok test first. Without
        // 'Y' the guardian is not touched and keeps what the record held before, so look at the
        // flag before using it.
        if (r.ok() && m.m_MinorFlag == 'Y') {
            r.Part(m.guardian_);
        }
    });
}

// ---- TMFAddInfoRec ---------------------------------------------------------------------------

size_t TMFAddInfoRec::PackedSize() const {
    // HasJointHolders is asked here, in Pack and in Unpack. If the answers differed for one
    // record, the size check or the reader would be off by the whole joint part.
    return common::PackedSize(kMFAddInfoLayout, static_cast<const MFAddInfoFields*>(this)) +
           (HasJointHolders() ? joint_.PackedSize() : 0);
}

int TMFAddInfoRec::Pack(MutableBytes out) const {
    PartWriter w(out, kPackScratch, PackedSize());
    w.Fields(kMFAddInfoLayout, static_cast<const MFAddInfoFields*>(this));
    if (HasJointHolders()) {
        w.Part(joint_);
    }
    return w.Done();
}

int TMFAddInfoRec::Unpack(ConstBytes in, int* offset) {
    return UnpackWhole(*this, in, offset, [&](TMFAddInfoRec& m, PartReader& r) {
        r.Fields(kMFAddInfoLayout, static_cast<MFAddInfoFields*>(&m));
        // Asked of the copy being filled, after its fields are read, so the answer reflects the
        // incoming record and not the one being replaced.
        if (r.ok() && m.HasJointHolders()) {
            r.Part(m.joint_);
        }
    });
}

// ---- Additional information ------------------------------------------------------------------

void TIPOAdditionInfoRec::Dump(std::ostream& out) const {
    // The fund record's heading: both records dump alike.
    std::ostringstream text;
    // Dumped into a local stream first, because a heading already sent to the caller's stream
    // could not be changed.
    DumpFields(kIPOAdditionInfoLayout, static_cast<const IPOAdditionInfoFields*>(this), text);
    std::string s = text.str();
    const std::string_view from = " Dump of IPOAdditionInfoRec--> ";
    // Replaces the heading only when the text starts with exactly these characters, spaces
    // included. Any other beginning goes out unchanged, with no error.
    if (s.starts_with(from)) {
        s.replace(0, from.size(), " Dump of AdditionInfoRec--> ");
    }
    out << s << std::flush;
}

size_t TAdditionInfoRec::PackedSize() const {
    return common::PackedSize(kAdditionInfoLayout, static_cast<const AdditionInfoFields*>(this)) +
           (m_GuardianFlag == 'Y' ? guardian_.PackedSize() : 0);
}

// Differs from PackInPlace only in the scratch limit that the size is held against; the bytes
// written are the same.
int TAdditionInfoRec::Pack(MutableBytes out) const {
    return PackLimited(out, kPackScratch);
}

int TAdditionInfoRec::PackInPlace(MutableBytes out) const {
    return PackLimited(out, kPackInPlaceScratch);
}

// The smaller of scratch and the room in out sets the limit. With a scratch of 500 and 800 bytes
// of room, a record of 600 bytes writes nothing and gives 0.
int TAdditionInfoRec::PackLimited(MutableBytes out, size_t scratch) const {
    PartWriter w(out, scratch, PackedSize());
    w.Fields(kAdditionInfoLayout, static_cast<const AdditionInfoFields*>(this));
    if (m_GuardianFlag == 'Y') {
        w.Part(guardian_);
    }
    return w.Done();
}

// Works on a copy like the other Unpack methods, so the shortened e-mail address reaches the
// record only if the whole read succeeds.
int TAdditionInfoRec::Unpack(ConstBytes in, int* offset) {
    return UnpackWhole(*this, in, offset, [&](TAdditionInfoRec& m, PartReader& r) {
        // The clearing that follows starts at index 30, leaving characters 0 to 29 and a
        // terminator. It runs even after a failed read, which only touches the copy about to be
        // dropped. Packing the record again sends the shortened address.
        r.Fields(kAdditionInfoLayout, static_cast<AdditionInfoFields*>(&m));
        // Fifty bytes on the wire, thirty characters kept.
        std::memset(m.m_EmailID + 30, 0, sizeof m.m_EmailID - 30);
        if (r.ok() && m.m_GuardianFlag == 'Y') {
            r.Part(m.guardian_);
        }
    });
}

}  // namespace pelk::funds
