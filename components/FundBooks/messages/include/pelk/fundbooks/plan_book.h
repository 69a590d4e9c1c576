#pragma once
// The systematic plan book reply: a head, a counted run of plan records and a trailer. Reads
// are bounded as in book_requests.h.

#include <vector>

#include "pelk/fundbooks/book_requests.h"

namespace pelk::fundbooks {

// The plan states: "1", "2", "3", " ", and "P" for every other character.
inline constexpr std::string_view kPlanStatusRows[] = {"1", "2", "3", " ", "P"};
inline constexpr common::CodeTable kPlanStatus{kPlanStatusRows, 4, 4};

struct SysTxnRecFields {
    PELK_FUND_TEXT(SystmaticTxnNo, 18)
    PELK_FUND_VALUE(int32_t, IPOOrderVerb, -1)
    PELK_FUND_VALUE(int32_t, RegDate, 0)
    PELK_BOOK_NAME(FromSchemeName)
    PELK_BOOK_NAME(ToSchemeName)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_VALUE(int64_t, Units, 0)
    PELK_FUND_VALUE(int32_t, SysTxnStartDate, 0)
    PELK_FUND_VALUE(int32_t, SysTxnEndDate, 0)
    PELK_FUND_TEXT(SystmaticFreq, 20)
    PELK_FUND_VALUE(int32_t, NoOfTxns, 0)
    PELK_FUND_VALUE(int32_t, LastTxnDate, 0)
    PELK_FUND_VALUE(int32_t, NextTxnDate, 0)
    PELK_FUND_VALUE(int32_t, BalanceTxns, 0)
    PELK_FUND_VALUE(int32_t, IPOSysTxnSts, -1)
    PELK_FUND_VALUE(char, InvestmentFreq, 0)
    PELK_FUND_VALUE(int64_t, Balance, 0)
};
extern const common::MessageLayout kSysTxnRecLayout;
// 97 bytes and the two names.
class TSysTxnRec final : public common::InPlaceMessageOf<SysTxnRecFields, kSysTxnRecLayout> {
public:
    void Dump(std::ostream& out) const override;
};

struct SystmaticTxnsRespFields {
    PELK_FUND_VALUE(int32_t, SysQueryType, -1)
    PELK_FUND_TEXT(CIFCode, 3)
    PELK_FUND_VALUE(char, EndOfBlock, 0)  // 'N': another block follows
    PELK_FUND_VALUE(char, DescriptionFlag, 0)
    PELK_FUND_VALUE(int16_t, NoOfRecords, 0)
    PELK_FUND_VALUE(int32_t, TrailerNo, 0)
    PELK_FUND_VALUE(int64_t, TrailerValue, 0)
};
extern const common::MessageLayout kSystmaticTxnsRespHeadLayout;
extern const common::MessageLayout kSystmaticTxnsRespTrailerLayout;

// 8 bytes of head, the records, 12 bytes of trailer.
class TSystmaticTxnsResp final : public common::TBaseMessage, public SystmaticTxnsRespFields {
public:
    TSystmaticTxnsResp() { records_.reserve(100); }
    TSystmaticTxnsResp(const TSystmaticTxnsResp&) = default;
    // Every field but the list.
    TSystmaticTxnsResp& operator=(const TSystmaticTxnsResp& other);

    int Pack(MutableBytes out) const override;
    int PackInPlace(MutableBytes out) const { return Pack(out); }
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    size_t PackedSize() const;

    const TSysTxnRec* GetRecord(int16_t i) const {
        return i >= 0 && static_cast<size_t>(i) < records_.size() ? &records_[i] : nullptr;
    }
    void AddRecord(const TSysTxnRec& r) { records_.push_back(r); }
    const TSysTxnRec* LastRecord() const { return records_.empty() ? nullptr : &records_.back(); }
    const std::vector<TSysTxnRec>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }

private:
    std::vector<TSysTxnRec> records_;
};

}  // namespace pelk::fundbooks
