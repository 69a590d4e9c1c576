#pragma once
// The holdings replies ("IPOQRYRP" to a "Holdings Query" or a "Holdings Detail Query"): a
// client's holdings with their holders, and one holding in detail with its transactions. Reads
// are bounded as in book_requests.h.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

#include "pelk/fundbooks/book_requests.h"

namespace pelk::fundbooks {

struct HoldingDetFields {
    PELK_FUND_VALUE(int32_t, HoldingType, -1)
    PELK_FUND_TEXT(AppPan1, 20)
    PELK_FUND_TEXT(AppPan2, 20)
    PELK_FUND_TEXT(AppPan3, 20)
    PELK_FUND_TEXT(FirstName, 70)
    PELK_FUND_TEXT(JointName1, 70)
    PELK_FUND_TEXT(JointName2, 70)
};
extern const common::MessageLayout kHoldingDetLayout;
// The mode of holding and up to three holders of a folio: 271 bytes.
class THoldingDet final : public common::InPlaceMessageOf<HoldingDetFields, kHoldingDetLayout> {};

struct HoldingsRecFields {
    PELK_FUND_TEXT(ClientID, 12)
    PELK_BOOK_NAME(SchemeName)
    PELK_FUND_TEXT(PelkUniqueSymbol, 10)
    PELK_FUND_VALUE(int64_t, UnitsHeld, 0)
    PELK_FUND_VALUE(int32_t, NAV, 0)
    PELK_FUND_VALUE(int32_t, NAVDate, 0)
    PELK_FUND_TEXT(BankName, 60)
    PELK_FUND_TEXT(AccountNo, 15)
    PELK_FUND_TEXT(MFBankAcNo, 20)
    PELK_FUND_VALUE(int32_t, QueryType, -1)
    PELK_FUND_VALUE(int64_t, ROI, 0)
    PELK_FUND_VALUE(int64_t, AnnualisedROI, 0)
    PELK_FUND_TEXT(ProdAccCode, 12)
    PELK_FUND_VALUE(int64_t, Cost, 0)
    PELK_FUND_VALUE(char, DivPType, 0)
};

// Whether a holdings record of the query type carries its holders ('P' and 'O').
constexpr bool CarriesHolders(int32_t queryType) {
    return queryType == kPurchaseHoldingsKind || queryType == kOtherHoldingsKind;
}

// One holding of a client: 173 bytes, its scheme name and, for 'P' and 'O', 271 of holders.
class THoldingsRec final : public common::TBaseMessage, public HoldingsRecFields {
public:
    std::vector<THoldingDet> m_HoldingDetails;

    // The first holders' entry; null when the record carries none.
    const THoldingDet* GetHoldingDet() const {
        return m_HoldingDetails.empty() ? nullptr : &m_HoldingDetails.front();
    }
    int Unpack(common::ConstBytes in, int* offset) override;
    int UnpackInPlace(common::ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int Pack(common::MutableBytes out) const override;
    size_t PackedSize() const;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

struct MFHoldingsResponseFields {
    PELK_FUND_VALUE(int32_t, QueryType, -1)
    PELK_FUND_VALUE(int32_t, CIFCode, 9)
    PELK_FUND_VALUE(char, EndOfBlock, 0)
    PELK_FUND_VALUE(char, DescriptionRequiredFlag, 0)
    PELK_FUND_VALUE(int32_t, MkiNo, 0)
    PELK_FUND_VALUE(int64_t, GrandTotal, 0)
    PELK_FUND_VALUE(int16_t, NoOfRecords, 0)
    PELK_FUND_VALUE(int32_t, LastTransactionDate, 0)
    PELK_FUND_VALUE(int64_t, LastTxnTime, 0)
};

// A block of a client's holdings: 20 bytes, the records, and 12 of continuation values.
class TMFHoldingsResponse final : public common::TBaseMessage, public MFHoldingsResponseFields {
public:
    TMFHoldingsResponse() { records_.reserve(100); }

    const THoldingsRec* GetRecord(int16_t i) const {
        return i >= 0 && static_cast<size_t>(i) < records_.size()
                   ? &records_[static_cast<size_t>(i)]
                   : nullptr;
    }
    void AddRecord(THoldingsRec r) { records_.push_back(std::move(r)); }
    const THoldingsRec* GetLastRecord() const {
        return records_.empty() ? nullptr : &records_.back();
    }
    void ClearRecords() { records_.clear(); }
    const std::vector<THoldingsRec>& Records() const { return records_; }

    // Appends to the records: the caller clears first.
    int Unpack(common::ConstBytes in, int* offset) override;
    int UnpackInPlace(common::ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int Pack(common::MutableBytes out) const override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

private:
    std::vector<THoldingsRec> records_;
};

struct SubscriptionRecFields {
    PELK_FUND_VALUE(int32_t, Date, 0)
    PELK_FUND_VALUE(int32_t, NAV, 0)
    PELK_FUND_VALUE(int64_t, Units, 0)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_VALUE(char, TxnType, 0)
    PELK_BOOK_NAME(Description)
    PELK_FUND_VALUE(int64_t, BalanceUnits, 0)
    PELK_FUND_VALUE(char, Pair, 0)
};
extern const common::MessageLayout kSubscriptionRecLayout;
// One transaction of a holding: 36 bytes and the length of its description.
class TSubscriptionRec final
    : public common::InPlaceMessageOf<SubscriptionRecFields, kSubscriptionRecLayout> {};

struct AccountingResponseFields {
    PELK_FUND_TEXT(PelkUniqueSymbol, 10)
    PELK_BOOK_NAME(OtherName)
    PELK_BOOK_NAME(SchemeName)
    PELK_FUND_VALUE(int64_t, UnitsHeld, 0)
    PELK_FUND_VALUE(int32_t, CurrentNAV, 0)
    PELK_FUND_VALUE(int64_t, HoldingValue, 0)
    PELK_FUND_VALUE(int64_t, ROI, 0)
    PELK_FUND_VALUE(int64_t, AnnualisedROI, 0)
    PELK_FUND_VALUE(int64_t, UnitsSubscribed, 0)
    PELK_FUND_VALUE(int64_t, OtherValue1, 0)
    PELK_FUND_VALUE(int64_t, UnitsRedeemed, 0)
    PELK_FUND_VALUE(int64_t, OtherValue2, 0)
    PELK_FUND_VALUE(int64_t, DividendReceived, 0)
    PELK_FUND_VALUE(int16_t, Count, 0)
    PELK_FUND_VALUE(int32_t, Date, 0)
    PELK_FUND_VALUE(int64_t, Time, 0)
};

// One holding in detail: 375 bytes, its two names and its transactions.
class TAccountingResponse final : public common::TBaseMessage, public AccountingResponseFields {
public:
    std::vector<THoldingDet> m_HoldingDetails;
    std::vector<TSubscriptionRec> m_Subscriptions;

    const THoldingDet* GetHoldingDet() const {
        return m_HoldingDetails.empty() ? nullptr : &m_HoldingDetails.front();
    }
    const TSubscriptionRec* GetSubscriptionRec(int16_t i) const {
        return i >= 0 && static_cast<size_t>(i) < m_Subscriptions.size()
                   ? &m_Subscriptions[static_cast<size_t>(i)]
                   : nullptr;
    }
    const TSubscriptionRec* GetLastSubscriptionRec() const {
        return m_Subscriptions.empty() ? nullptr : &m_Subscriptions.back();
    }

    int Unpack(common::ConstBytes in, int* offset) override;
    int UnpackInPlace(common::ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int Pack(common::MutableBytes out) const override;
    size_t PackedSize() const;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

struct MFAccountingResponseFields {
    PELK_FUND_VALUE(int32_t, QueryType, -1)
    PELK_FUND_VALUE(int32_t, CIFCode, 9)
    PELK_FUND_VALUE(char, EndOfBlock, 0)
    PELK_FUND_VALUE(char, DescriptionRequiredFlag, 0)
    PELK_FUND_VALUE(int32_t, MkiNo, 0)
    PELK_FUND_VALUE(int16_t, NoOfRecords, 0)
};

// A block of one holding's detail: 12 bytes and the records.
class TMFAccountingResponse final : public common::TBaseMessage, public MFAccountingResponseFields {
public:
    TMFAccountingResponse() { records_.reserve(100); }

    const TAccountingResponse* GetRecord(int16_t i) const {
        return i >= 0 && static_cast<size_t>(i) < records_.size()
                   ? &records_[static_cast<size_t>(i)]
                   : nullptr;
    }
    void AddRecord(TAccountingResponse r) { records_.push_back(std::move(r)); }
    const TAccountingResponse* GetLastRecord() const {
        return records_.empty() ? nullptr : &records_.back();
    }
    void ClearRecords() { records_.clear(); }
    const std::vector<TAccountingResponse>& Records() const { return records_; }

    int Unpack(common::ConstBytes in, int* offset) override;
    int UnpackInPlace(common::ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int Pack(common::MutableBytes out) const override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

private:
    std::vector<TAccountingResponse> records_;
};

}  // namespace pelk::fundbooks
