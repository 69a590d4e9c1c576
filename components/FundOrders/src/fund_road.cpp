// The fund order road: a check ("MFCKREQ") built from the window's record, the order ("MFORDQ")
// sent once with the same body when the check is answered, and the check's error answer shown
// to the user or, for a late submission, asked about on the GUI thread.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fund_orders.h"
#include "pelk/common/strings.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/platform/msgbox.h"

namespace fundorders {
namespace {

namespace rec = pelk::records;
namespace pf = pelk::funds;
using pelk::common::WideToChar;

// The one error code that is not shown as an error line: ShowFundOrderError turns it into a
// yes-or-no question and keeps the held check for the answer.
constexpr int32_t kLateSubmission = 628;
constexpr size_t kMaxParameters = 10;
constexpr size_t kParameterWidth = 9;
// Limits the error text and its parameters taken together, before PublishStatusText puts its own
// prefix in front.
constexpr size_t kErrorLineWidth = 139;

// The last check: its body and client id, kept for the order it may become. Taken once.
struct LastFundRequest {
    // Guards the three fields below. It is locked only while they are copied or moved, and
    // released before SendRequest is called.
    std::mutex mutex;
    std::vector<uint8_t> body;
    std::string clientId;
    // True from the moment SendCheck stores a body until SendFundOrder takes it. A newer check
    // overwrites one that was not taken, so one slot never leads to two orders with the same body.
    bool held = false;
};

// A function-local static is built on first use, and the language guarantees a single construction
// even when the window thread and the reply thread get here together.
LastFundRequest& Last() {
    static LastFundRequest slot;
    return slot;
}

// An empty text gives a zero character, because front() on an empty string is undefined. A longer
// text is reduced to its first character, so "Yes" gives 'Y'.
char First(const std::string& text) {
    return text.empty() ? '\0' : text.front();
}

// The texts of the record, each converted once.
struct Texts {
    // Keeps a reference and not a copy, so the record must outlive this object. BuildCheck and
    // PutPayment each build one from their own parameter and drop it when they return.
    explicit Texts(const rec::FundOrderEntryRec& r) : r_(r) {}
    // Takes a pointer to a member, so a call names the field, as in t(&R::Pan), and the conversion
    // from the record's wide text stays in one place.
    std::string operator()(char16_t* rec::FundOrderEntryRec::*field) const {
        return WideToChar(r_.*field);
    }
    const rec::FundOrderEntryRec& r_;
};

// Fills a section from the record's single set of guardian fields. BuildCheck uses it in two
// places: for a nominee who is a minor, and in the applicant's additional information.
pf::TGuardianSection Guardian(const rec::FundOrderEntryRec& r, const Texts& t) {
    pf::TGuardianSection g;
    g.SetGuardianName(t(&rec::FundOrderEntryRec::GuardianName));
    g.SetAddressLine1(t(&rec::FundOrderEntryRec::GuardianAddress1));
    g.SetAddressLine2(t(&rec::FundOrderEntryRec::GuardianAddress2));
    g.SetAddressLine3(t(&rec::FundOrderEntryRec::GuardianAddress3));
    g.SetGuardianDateOfBirth(r.GuardianDOB);
    g.SetCityName(t(&rec::FundOrderEntryRec::GuardianCity));
    g.SetPin(r.GuardianPin);
    g.SetGuardianPan(t(&rec::FundOrderEntryRec::GuardianPan));
    g.SetGuardianSaluation(t(&rec::FundOrderEntryRec::GuardianSalutation));
    return g;
}

// The whole message from the record; nothing when a value is refused.
std::optional<pf::TOrderAddReq> BuildCheck(const rec::FundOrderEntryRec& r, bool fromBook,
                                           std::string* clientId) {
    using R = rec::FundOrderEntryRec;
    const Texts t(r);
    *clientId = t(&R::ClientId);
    // Exactly 12 characters still pass; 13 are refused. The test comes before any message is
    // built, so SendCheck leaves a check that is already held untouched.
    if (clientId->size() > kClientIdWidth) {
        LogError("MFCKREQ: client id longer than 12 characters; not sent");
        return std::nullopt;
    }
    // Both amounts are scaled to 1/10000, so "2500" becomes 25000000. The first goes into the
    // order itself, the second only into the payment record, yet either one out of range stops the
    // whole check.
    int64_t amount = 0;
    int64_t paymentAmount = 0;
    if (!NumberTimes10000(t(&R::Amount), &amount) ||
        !NumberTimes10000(t(&R::PaymentAmount), &paymentAmount)) {
        LogError("MFCKREQ: amount out of range; not sent");
        return std::nullopt;
    }
    pf::TOrderAddReq m;
    m.SetClientID(*clientId);
    m.SetExDestination(r.Exchange);
    m.SetDeliveryMode(r.DeliveryMode);
    m.SetSide(r.TxnType);
    m.SetBidTypeorDividentReinvestFlag(r.DividendOrBidType);
    // This is the only field in which the two roads differ: a check from the book goes out with
    // mode 5 whatever mode the record holds.
    m.SetPaymentMode(fromBook ? 5 : r.PaymentMode);
    m.SetTransactDate(r.TransactDate);
    m.SetTransacttime(r.TransactTime);
    m.SetDescriptionRequiredFlag(First(t(&R::DescriptionFlag)));
    m.SetClientName(t(&R::ClientName));
    m.SetNationality(t(&R::Nationality));
    // Converted once and kept, because the same text fills both the unique symbol and the plain
    // symbol.
    const std::string unique = t(&R::UniqueSymbol);
    m.SetIpoMfUniqueSymbol(unique);
    m.SetSymbol(unique);
    m.SetAppNoPrefix(t(&R::AppNoPrefix));
    m.SetAppNo(Number(t(&R::AppNo)));
    m.SetIpoMfUniqueSymbolForSwitchTo(t(&R::SwitchToSymbol));
    m.SetUnits(Number(t(&R::Units)));
    m.SetAmount(amount);
    m.SetMfAccNo(t(&R::Folio));
    m.SetBidderType(t(&R::BidderType));
    m.SetInvestorTaxStatus(t(&R::TaxStatus));
    m.SetPANNumber(t(&R::Pan));
    m.SetCurrency("INR");
    m.SetCIFCode("MF");
    m.SetNoOfOrderLegs(0);
    // The flag field takes the first character, while the nominee section is added only when the
    // whole text is exactly "Y". An empty text gives a zero flag and no section.
    const std::string nominee = t(&R::NomineeFlag);
    m.SetNomineFlag(First(nominee));
    if (nominee == "Y") {
        pf::TNomineSec n;
        n.SetNomineName(t(&R::NomineeName));
        n.SetAddressLine1(t(&R::NomineeAddress1));
        n.SetAddressLine2(t(&R::NomineeAddress2));
        n.SetAddressLine3(t(&R::NomineeAddress3));
        n.SetDateOfBirth(r.NomineeDOB);
        n.SetCityName(t(&R::NomineeCity));
        n.SetPinCode(r.NomineePin);
        n.SetNominePAn(t(&R::NomineePan));
        n.SetNomineSalutation(t(&R::NomineeSalutation));
        const std::string minor = t(&R::NomineeMinorFlag);
        n.SetMinorFlag(First(minor));
        // Looked at only inside the nominee section, so a minor flag without a nominee has no
        // effect on the message.
        if (minor == "Y") {
            n.SetGuardianSection(Guardian(r, t));
        }
        m.m_NomineSec = n;
    }
    m.m_SchemeName.Assign(t(&R::SchemeName));
    m.m_SwitchToSchemeName.Assign(t(&R::SwitchToSchemeName));
    m.m_ExtraText.Assign(t(&R::ExtraText));
    // The fund road always sends its bank, joint applicant and personal records.
    m.SetAddnlInfoAvalorMFInfoAvail('G');
    // The records follow the window's payment value; the book's mode 5 carries neither.
    PutPayment(r, paymentAmount, m.m_OnlineBankTransfer, m.m_BankInstrumentTransfer);
    m.SetClientAppType(r.ClientAppType);
    // Depository details travel only with delivery mode 1. For any other mode the DP fields of the
    // record are not read.
    if (r.DeliveryMode == 1) {
        pf::TDepInfo d;
        d.SetDPID(t(&R::DpId));
        d.SetDPAccNo(t(&R::DpAccountNo));
        d.SetDepName(t(&R::DpName));
        d.SetPartDepName(t(&R::Depository));
        m.m_DepInfo = d;
    }
    pf::TMFAddInfoRec bank;
    bank.SetAccountHoldingType(r.HoldingType);
    bank.SetClientBankID(t(&R::FundBankId));
    bank.SetMFBankName(t(&R::FundBankName));
    bank.SetMFBranchName(t(&R::FundBankBranch));
    bank.SetBankCity(t(&R::FundBankCity));
    bank.SetAddressLine2(t(&R::FundBankAddress));
    bank.SetMFBankAccountType(t(&R::FundAccountType));
    bank.SetBankAccountNo(t(&R::FundAccountNo));
    bank.SetBankCodeType(t(&R::BankCodeType));
    m.m_MFAddInfo = bank;
    pf::TDepJointAddInfo joint;
    joint.SetApplicantName2(t(&R::Applicant2Name));
    joint.SetApplicantPAN2(t(&R::Applicant2Pan));
    joint.SetApplicantCircle2(t(&R::Applicant2Circle));
    joint.SetApplicantName3(t(&R::Applicant3Name));
    joint.SetApplicantPAN3(t(&R::Applicant3Pan));
    joint.SetApplicantCircle3(t(&R::Applicant3Circle));
    joint.SetApplicantCircle1(t(&R::Applicant1Circle));
    joint.SetApplicantSalutation1(t(&R::Salutation1));
    joint.SetApplicantSalutation2(t(&R::Salutation2));
    joint.SetApplicantSalutation3(t(&R::Salutation3));
    m.m_DepJointAddInfo = joint;
    pf::TAdditionInfoRec info;
    info.SetApplicantDOB(r.ApplicantDOB);
    info.SetPinCode(r.ApplicantPin);
    info.SetAddInfoName(t(&R::FirstName));
    info.SetMiddleName(t(&R::MiddleName));
    info.SetLastName(t(&R::LastName));
    info.SetPhoneNumber(t(&R::ContactNo));
    info.SetAddressHomeFlag(First(t(&R::AddressHomeFlag)));
    info.SetEmailID(t(&R::Email));
    info.SetAddressLine1(t(&R::Address1));
    info.SetAddressLine2(t(&R::Address2));
    info.SetAddressLine3(t(&R::Address3));
    info.SetCityName(t(&R::City));
    info.SetState(t(&R::State));
    info.SetCountryName(t(&R::Country));
    info.SetFatherOrHusbandsName(t(&R::FatherName));
    info.SetOccupantion(First(t(&R::Occupation)));
    info.SetOfficePhoneNo(t(&R::OfficePhone));
    info.SetResPhoneNo(t(&R::ResidencePhone));
    info.SetGuardianFlag(First(t(&R::GuardianFlag)));
    // Set whatever the guardian flag says, unlike the nominee's guardian above, which depends on
    // the minor flag.
    info.SetGuardianSection(Guardian(r, t));
    m.m_AdditionInfo = info;
    // The transaction type decides whether the plan is attached, and is repeated inside it. The
    // folio to switch to is carried only here, so a type without a plan sends no such folio.
    if (pf::CarriesPlan(r.TxnType)) {
        pf::TSystmaticInfo plan;
        plan.SetPaymentFrequency(r.PlanFrequency);
        plan.SetInvestmentDate(static_cast<int16_t>(r.PlanInvestmentDate));
        plan.SetEnrolStartDate(r.PlanStartDate);
        plan.SetEnrolEndDate(r.PlanEndDate);
        plan.SetNoOfCheques(static_cast<int16_t>(r.PlanCheques));
        plan.SetStartChequeNo(t(&R::FirstChequeNo));
        plan.SetEndChequeNo(t(&R::LastChequeNo));
        plan.SetToMfAccNo(t(&R::SwitchToFolio));
        plan.SetTxnType(r.TxnType);
        m.m_SystmaticInfo = plan;
    }
    m.SetMapInId(t(&R::MapInId));
    m.SetPhoneNo(t(&R::Phone));
    m.SetAllUnitsFlag(First(t(&R::AllUnitsFlag)));
    m.SetSystematicPayMode(r.PlanPayMode);
    return m;
}

// Shared by both check roads: builds the message, packs it, keeps the bytes for the later order
// and then sends them. Each failure before the storing step returns early, so the slot holds
// nothing but a body that packed.
void SendCheck(const rec::FundOrderEntryRec& r, bool fromBook) {
    std::string clientId;
    const auto m = BuildCheck(r, fromBook, &clientId);
    if (!m) {
        return;
    }
    Log("-----------------OrderLookupRequest  1 ----------   ");
    // Packing needs the full scratch size, while n is the number of bytes really used. The vector
    // is cut to n below, so the unused zeros are neither kept nor sent.
    std::vector<uint8_t> body(pf::kPackInPlaceScratch, 0);
    const int n = m->PackInPlace(body);
    if (n <= 0) {
        LogError("MFCKREQ: the check does not pack; not sent");
        return;
    }
    body.resize(static_cast<size_t>(n));
    {
        // Stored before the request goes out: the answer arrives on another thread and may do so
        // at once, and SendFundOrder would then find nothing held. The inner scope releases the
        // lock before publishing.
        LastFundRequest& last = Last();
        const std::lock_guard lock(last.mutex);
        last.body = body;
        last.clientId = clientId;
        last.held = true;
    }
    SendRequest("MFCKREQ", clientId, body);
    Log(WideToChar(r.GuardianFlag));
    Log("-----------------checkAPI FundOrdersRequest   ----------   ");
}

// The parameters of the remarks: split at "," and ":", empty pieces skipped, at most ten of at
// most nine characters each.
std::vector<std::string> Parameters(std::string_view remarks) {
    std::vector<std::string> out;
    size_t start = 0;
    // The index runs one past the last character so that the final piece, which has no separator
    // after it, is also taken. For "AB:12,,C" the pieces are "AB", "12" and "C"; the empty one
    // between the commas fails the test i > start.
    for (size_t i = 0; i <= remarks.size() && out.size() < kMaxParameters; ++i) {
        if (i == remarks.size() || remarks[i] == ',' || remarks[i] == ':') {
            if (i > start) {
                // A longer piece loses its tail and is not split further: "ABCDEFGHIJKL" gives
                // "ABCDEFGHI", and the next piece still starts after the separator.
                out.emplace_back(remarks.substr(start, std::min(i - start, kParameterWidth)));
            }
            start = i + 1;
        }
    }
    return out;
}

}  // namespace

// The online test comes first, then the instrument test. Each branch fills a local record and
// assigns it whole at the end, so the caller's object is either fully replaced or left as it was.
bool PutPayment(const rec::FundOrderEntryRec& r, int64_t amount, pf::TOnlineBankTransferRec& online,
                pf::TBankInstrumentTransferRec& instrument) {
    using R = rec::FundOrderEntryRec;
    const Texts t(r);
    if (pf::OnlineTransferMode(r.PaymentMode)) {
        pf::TOnlineBankTransferRec p;
        p.SetBankID(t(&R::TransferBankId));
        p.SetBankAccountNo(t(&R::TransferBankAccount));
        p.SetInvBankAccNo(t(&R::InvestorBankAccount));
        p.SetAmount(amount);
        p.SetBankTransactionID(t(&R::BankTransactionId));
        p.SetUniqBnkTxnNoGenByBnk(t(&R::BankUniqueTxnNo));
        p.SetPayeeID(t(&R::PayeeId));
        online = p;
        return true;
    }
    if (pf::InstrumentMode(r.PaymentMode)) {
        pf::TBankInstrumentTransferRec p;
        p.SetCheckOrDDdate(r.InstrumentDate);
        p.SetCashInstrType(r.CashInstrType);
        p.SetBankName(t(&R::DraweeBank));
        p.SetBranchName(t(&R::DraweeBranch));
        p.SetChequeorDDNo(t(&R::ChequeNo));
        p.SetAmount(amount);
        instrument = p;
        return true;
    }
    return false;
}

void SendFundOrderCheck(const rec::FundOrderEntryRec& r) {
    SendCheck(r, false);
}

void SendFundBookOrderCheck(const rec::FundOrderEntryRec& r) {
    SendCheck(r, true);
}

// Called when a check is answered with success, and when the user confirms a late submission. It
// takes the held check out of the slot, so a second call without a new check sends nothing and
// returns 0.
int32_t SendFundOrder() {
    std::vector<uint8_t> body;
    std::string clientId;
    {
        LastFundRequest& last = Last();
        const std::lock_guard lock(last.mutex);
        if (!last.held) {
            body.clear();
        } else {
            // Moved out under the lock, so two callers cannot both get the body. A moved-from
            // vector or string has an unspecified value, hence the explicit clear of both.
            body = std::move(last.body);
            clientId = std::move(last.clientId);
            last.body.clear();
            last.clientId.clear();
            last.held = false;
        }
    }
    // An empty body stands for "nothing held", which works because SendCheck stores a body only
    // when packing gave at least one byte.
    if (body.empty()) {
        LogWarn("MFORDQ: no fund order check is held; nothing sent");
        return 0;
    }
    Log("-----------------Again MFORDER REQUEST SEND MFORDQ ----------   ");
    return SendRequest("MFORDQ", clientId, body) ? 0 : pelk::common::kNotBound;
}

// Handles the error answer to a check. Code 628 leads to a question, any other code to a status
// line; the held check is sent from here only after a Yes.
void ShowFundOrderError(ConstBytes body) {
    Log("-----------------OrderLookupRequest  1 ----------   ");
    pf::TMFErrorCode m;
    if (!UnpackBody("MFORDERP", body, m)) {
        return;
    }
    if (m.m_ErrorCode == kLateSubmission) {
        // Asked on the GUI thread; this thread returns at once and the answer decides.
        platform::AskMessageBox(0, "TOO LATE FOR TODAY'S SUBMISSION!! CONTINUE ANYWAY?",
                                "Pelk WorkStation", platform::MB_YESNO | platform::MB_ICONQUESTION,
                                [](int answer) {
                                    // Runs after this function has returned, so it captures
                                    // nothing and relies on the slot alone. Any answer other than
                                    // Yes just writes a log line.
                                    if (answer == platform::IDYES) {
                                        SendFundOrder();
                                    } else {
                                        Log("late fund order not confirmed; not sent");
                                    }
                                });
        return;
    }
    // With error code 0 this single blank is the whole text, and the remarks are not read.
    std::string text = " ";
    if (m.m_ErrorCode != 0) {
        text = ErrorText(m.m_ErrorCode);
        for (const std::string& p : Parameters(m.GetRejectRemarks())) {
            // Parameters are appended in their order, each after a blank: the text "Limit
            // exceeded" with remarks "500:200" becomes "Limit exceeded 500 200".
            text += " " + p;
        }
        // The min makes this a cut only; a plain resize would pad a shorter text with zero
        // characters.
        text.resize(std::min(text.size(), kErrorLineWidth));
    }
    PublishStatusText(text, 4, 1);
}

}  // namespace fundorders
