// The systematic plan book reply and its plan record.
#include "pelk/fundbooks/plan_book.h"

#include <ostream>

namespace pelk::fundbooks {

using namespace common;

namespace {

using P = SysTxnRecFields;
constexpr FieldDesc kSysTxnRows[] = {
    Text<&P::m_SystmaticTxnNo>("m_SystmaticTxnNo"),
    CodeChar<&P::m_IPOOrderVerb>(kSide, "m_IPOOrderVerb"),
    Long<&P::m_RegDate>("m_RegDate"),
    Labelled(CountedText<&P::m_FromSchemeNameLength, &P::m_FromSchemeName>("m_FromSchemeName"),
             "  Dump of Class --> m_FromSchemeName"),
    Labelled(CountedText<&P::m_ToSchemeNameLength, &P::m_ToSchemeName>("m_ToSchemeName"),
             "  Dump of Class --> m_ToSchemeName"),
    NoDump(Int64<&P::m_Amount>("m_Amount")),
    NoDump(Int64<&P::m_Units>("m_Units")),
    Long<&P::m_SysTxnStartDate>("m_SysTxnStartDate"),
    Long<&P::m_SysTxnEndDate>("m_SysTxnEndDate"),
    Labelled(Text<&P::m_SystmaticFreq>("m_SystmaticFreq"), " m_SystmaticFreq "),
    Long<&P::m_NoOfTxns>("m_NoOfTxns"),
    Long<&P::m_LastTxnDate>("m_LastTxnDate"),
    Long<&P::m_NextTxnDate>("m_NextTxnDate"),
    Long<&P::m_BalanceTxns>("m_BalanceTxns"),
    CodeChar<&P::m_IPOSysTxnSts>(kPlanStatus, "m_IPOSysTxnSts"),
    Char<&P::m_InvestmentFreq>("m_InvestmentFreq"),
    NoDump(Int64<&P::m_Balance>("m_Balance")),
};

using S = SystmaticTxnsRespFields;
constexpr FieldDesc kHeadRows[] = {
    CodeChar<&S::m_SysQueryType>(kSysQueryType, "m_SysQueryType"),
    Text<&S::m_CIFCode>("m_CIFCode"),
    Char<&S::m_EndOfBlock>("m_EndOfBlock"),
    Char<&S::m_DescriptionFlag>("m_DescriptionFlag"),
    Short<&S::m_NoOfRecords>("m_NoOfRecords"),
};
constexpr FieldDesc kTrailerRows[] = {
    Long<&S::m_TrailerNo>("m_TrailerNo"),
    Int64<&S::m_TrailerValue>("m_TrailerValue"),
};

}  // namespace

const MessageLayout kSysTxnRecLayout{"TSysTxnRec", kSysTxnRows};
const MessageLayout kSystmaticTxnsRespHeadLayout{"TSystmaticTxnsResp", kHeadRows};
const MessageLayout kSystmaticTxnsRespTrailerLayout{"TSystmaticTxnsResp", kTrailerRows};

void TSysTxnRec::Dump(std::ostream& out) const {
    DumpBookFields(kSysTxnRecLayout, static_cast<const P*>(this), out);
}

TSystmaticTxnsResp& TSystmaticTxnsResp::operator=(const TSystmaticTxnsResp& other) {
    if (this != &other) {
        static_cast<S&>(*this) = other;
    }
    return *this;
}

size_t TSystmaticTxnsResp::PackedSize() const {
    size_t size = 8 + 12;
    for (const TSysTxnRec& r : records_) {
        size += r.PackedSize();
    }
    return size;
}

int TSystmaticTxnsResp::Pack(MutableBytes out) const {
    if (PackedSize() > out.size()) {
        return 0;
    }
    const auto* fields = static_cast<const S*>(this);
    size_t at = static_cast<size_t>(PackFields(kSystmaticTxnsRespHeadLayout, fields, out));
    for (const TSysTxnRec& r : records_) {
        const int n = r.Pack(out.subspan(at));
        if (n <= 0) {
            return 0;
        }
        at += static_cast<size_t>(n);
    }
    at += static_cast<size_t>(PackFields(kSystmaticTxnsRespTrailerLayout, fields, out.subspan(at)));
    return static_cast<int>(at);
}

int TSystmaticTxnsResp::Unpack(ConstBytes in, int* offset) {
    int at = offset ? *offset : 0;
    S fields = *this;
    if (UnpackFields(kSystmaticTxnsRespHeadLayout, &fields, in, &at) < 0) {
        return -1;
    }
    std::vector<TSysTxnRec> read;
    for (int i = 0; i < fields.m_NoOfRecords; ++i) {
        TSysTxnRec r;
        if (r.Unpack(in, &at) < 0) {
            return -1;
        }
        read.push_back(r);
    }
    if (UnpackFields(kSystmaticTxnsRespTrailerLayout, &fields, in, &at) < 0) {
        return -1;
    }
    static_cast<S&>(*this) = fields;
    records_.insert(records_.end(), read.begin(), read.end());
    if (offset) {
        *offset = at;
    }
    return at;
}

void TSystmaticTxnsResp::GetClassName(std::span<char> out) const {
    CopyClassName("TSystmaticTxnsResp", out);
}

void TSystmaticTxnsResp::Dump(std::ostream& out) const {
    out << " Dump of SystmaticTxnsResp--> " << std::endl;
}

}  // namespace pelk::fundbooks
