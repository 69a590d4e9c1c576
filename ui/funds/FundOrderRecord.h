#pragma once
// The program-wide fund order record as the fund windows fill it: 508 bytes on the wire, a
// slot per four bytes (integers up to offset 96, texts from 104), addressed here by the byte
// offsets the record is known by. Texts are owned here; Wire() lends the bus a record whose
// text references stay valid while the returned object lives. GUI thread only.

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "pelk/platform/bstr.h"
#include "pelk/records/funds.h"

namespace funds {

class FundOrderRecord {
public:
    static constexpr int kIntSlots = 25;    // offsets 0 .. 96
    static constexpr int kFirstText = 100;  // offset 100 is the first reference slot
    static constexpr int kTextSlots = 102;  // offsets 100 .. 504

    int32_t Int(int offset) const;
    void SetInt(int offset, int32_t value);
    // The text of a reference slot; nullopt while it was never assigned (a null reference).
    std::optional<QString> Text(int offset) const;
    QString TextOrEmpty(int offset) const { return Text(offset).value_or(QString()); }
    void SetText(int offset, const QString& value);
    // Every slot zero or null, as at program start.
    void Zero();
    // The values of a window's clear action; the slots it leaves alone keep theirs.
    void Reset();

    // The record as the bus carries it; its texts live as long as the returned holder.
    class Wire {
    public:
        pelk::records::FundOrderEntryRec rec{};
        const void* data() const { return &rec; }
        int32_t length() const { return static_cast<int32_t>(sizeof rec); }

    private:
        friend class FundOrderRecord;
        std::array<platform::Bstr, kTextSlots> storage_;
    };
    std::unique_ptr<Wire> ToWire() const;

private:
    std::array<int32_t, kIntSlots> ints_{};
    std::array<std::optional<QString>, kTextSlots> texts_{};
};

// The order record of new orders (the order window and the ticket) and the modification
// record of the modify dialog; both live as long as the program.
FundOrderRecord& OrderRecord();
FundOrderRecord& ModificationRecord();

// Slot offsets the fund windows write.
namespace slot {
constexpr int Exchange = 0, DeliveryMode = 4, Side = 8, DividendOption = 12, PaymentMode = 16,
              ClientAppType = 20, ApplicantDOB = 28, ApplicantPinCode = 32, HoldingMode = 36,
              CashInstrType = 40, TransactDate = 44, TransactTime = 48, NomineeDOB = 52,
              NomineePinCode = 56, GuardianDOB = 60, GuardianPinCode = 64, InvestmentDay = 72,
              EnrolStartDate = 76, EnrolEndDate = 80, Spare92 = 92;
constexpr int DescriptionFlag = 104, ClientID = 108, ClientName = 112, Nationality = 116,
              UniqueSymbol = 120, Description1 = 136, Units = 148, Amount = 152, FolioNo = 156,
              PANNumber = 176, NomineeFlag = 180, InfoKind = 184, MapInId = 188, PhoneNo = 192,
              TransferAmount = 208, ApplicantName = 240, MiddleName = 244, LastName = 248,
              ContactNo = 252, AddressHomeFlag = 256, EmailID = 260, AddressLine1 = 264,
              AddressLine2 = 268, AddressLine3 = 272, CityName = 276, State = 280,
              CountryName = 284, FatherOrHusbandsName = 288, Occupation = 292, OfficeTelNo = 296,
              ResTelNo = 300, FaxNo = 304, MinorFlag = 308, BankName = 312, BranchName = 316,
              ClientBankID = 320, BankAddress = 328, BankAccountType = 332, BankAccountNo = 336,
              BankCodeKind = 340, DPID = 344, DPAccNo = 348, DepName = 352, PartDepName = 356,
              ApplicantName2 = 360, ApplicantPAN2 = 364, ApplicantName3 = 372, ApplicantPAN3 = 376,
              NomineeName = 400, NomineeAddressLine1 = 404, NomineeAddressLine2 = 408,
              NomineeAddressLine3 = 412, NomineeCity = 416, NomineePAN = 420,
              NomineeMinorFlag = 428, GuardianName = 432, GuardianAddressLine1 = 436,
              GuardianAddressLine2 = 440, GuardianAddressLine3 = 444, GuardianCity = 448,
              GuardianPAN = 452, GuardianSalutation = 456, AllUnitsFlag = 504;
}  // namespace slot

// "12.5" -> "125000": a units text in ten-thousandths, as the record carries units.
QString UnitsText(const QString& typed);
// The numeric value of a box's text as the windows read numbers: the leading number, 0 when
// none.
double NumericValue(const QString& text);

}  // namespace funds
