// The callbacks of the mutual-fund answers: books, holdings, order details, investor details
// and the fund order responses of the message window.

#include "shell/notification/CallBackSupport.h"
#include "shell/notification/Topics.h"
#include "shell/notification/mdlCallBack.h"

namespace notification::callbacks {
namespace {

void BuildSystematic(const rec::SystematicOrderRowRec& r) {
    auto item = CopyAll<SystematicItem>(r, ROAD_TEXTS(SystematicOrderRowRec, SDay));
    ToNumberText(item, &rec::SystematicOrderRowRec::Amt);
    Road().UIMFSYSORBRES.push(std::move(item));
}

void BuildFundOrder(const rec::FundOrderRowRec& r) {
    using F = rec::FundOrderRowRec;
    auto item = CopyAll<FundOrderItem>(r, ROAD_TEXTS(FundOrderRowRec, Exch));
    ToStrictNumberText(item, &F::Unit, "UIPOQRYRP units");
    item.text(&F::Text68).clear();  // not read
    Road().UIPOQRYRP.push(std::move(item));
}

void BuildFundHolding(const rec::FundHoldingRec& r) {
    using F = rec::FundHoldingRec;
    auto item = CopyAll<FundHoldingItem>(r, ROAD_TEXTS(FundHoldingRec, Value1));
    for (char16_t* F::*field : {&F::Value1, &F::Value2, &F::Value3, &F::Value4, &F::Value5}) {
        ToNumberText(item, field);
    }
    Road().STKMFRSP.push(std::move(item));
}

void BuildHoldingDetail(const rec::HoldingDetailRec& r) {
    using H = rec::HoldingDetailRec;
    auto item = CopyAll<HoldingDetailItem>(r, ROAD_TEXTS(HoldingDetailRec, UniqueSymbol));
    item.Nav = r.CurrentNav / 10000.0;
    item.raw.CurrentNav = conv::WholeUnits(r.CurrentNav);
    for (char16_t* H::*field :
         {&H::UnitsHeld, &H::HoldingValue, &H::ROI, &H::AnnualisedROI, &H::UnitsSubscribed,
          &H::OtherValue1, &H::UnitsRedeemed, &H::OtherValue2, &H::DividendReceived}) {
        ToStrictNumberText(item, field, topics::UIHOLDETQRYP);
    }
    Road().UIHOLDETQRYP.push(std::move(item));
}

void BuildHoldingTxn(const rec::HoldingTxnRec& r) {
    using H = rec::HoldingTxnRec;
    auto item = CopyAll<HoldingTxnItem>(r, ROAD_TEXTS(HoldingTxnRec, TxnType));
    item.Nav = r.Nav / 10000.0;
    item.raw.Nav = conv::WholeUnits(r.Nav);
    for (char16_t* H::*field : {&H::Units, &H::Amount, &H::BalanceUnits}) {
        ToStrictNumberText(item, field, topics::UIHOLRECP);
    }
    Road().UIHOLRECP.push(std::move(item));
}

void BuildHolding(const rec::HoldingRowRec& r) {
    using H = rec::HoldingRowRec;
    auto item = CopyAll<HoldingItem>(r, ROAD_TEXTS(HoldingRowRec, SchemeName));
    item.Nav = r.Nav / 10000.0;
    item.raw.Nav = conv::WholeUnits(r.Nav);
    item.raw.HoldingType = 0;  // not taken, nor the holders' texts
    for (char16_t* H::*field :
         {&H::AppPan1, &H::AppPan2, &H::AppPan3, &H::FirstName, &H::JointName1, &H::JointName2}) {
        item.text(field).clear();
    }
    for (char16_t* H::*field : {&H::UnitsHeld, &H::GrandTotal, &H::Cost}) {
        ToNumberText(item, field);
    }
    Road().UIHOLQRYP.push(std::move(item));
}

// The current holdings of the fund order window: the same record, other conversions.
void BuildCurrentHolding(const rec::HoldingRowRec& r) {
    auto item = CopyAll<HoldingItem>(r, ROAD_TEXTS(HoldingRowRec, SchemeName));
    item.Nav = r.Nav / 10000.0;
    item.raw.Nav = conv::WholeUnits(r.Nav);
    ToStrictNumberText(item, &rec::HoldingRowRec::UnitsHeld, "UITXNHOLQRYP units");
    Road().UITXNHOLQRYP.push(std::move(item));
}

void BuildOrderDetail(const rec::FundOrderDetailRec& r) {
    Road().UIPODETQRYRP.push(
        CopyAll<FundOrderDetailItem>(r, ROAD_TEXTS(FundOrderDetailRec, Text8)));
}

void BuildOrderLeg(const rec::FundOrderLegRec& r) {
    auto item = CopyAll<FundOrderLegItem>(r, ROAD_TEXTS(FundOrderLegRec, TxnSubType));
    ToStrictNumberText(item, &rec::FundOrderLegRec::Units, topics::UIORDDETLEG);
    ToStrictNumberText(item, &rec::FundOrderLegRec::Amount, topics::UIORDDETLEG);
    Road().UIORDDETLEG.push(std::move(item));
}

void BuildOnlineBank(const rec::OnlineBankRec& r) {
    auto item = CopyAll<OnlineBankItem>(r, ROAD_TEXTS(OnlineBankRec, BankID));
    ToStrictNumberText(item, &rec::OnlineBankRec::BankAmt, "ONLINEBRSP amount");
    Road().ONLINEBRSP.push(std::move(item));
}

void BuildFundMessage(const rec::FundMessageRec& r) {
    auto item = CopyAll<FundMessageItem>(r, ROAD_TEXTS(FundMessageRec, OrderStatus));
    ToNumberText(item, &rec::FundMessageRec::Amount);
    ToNumberText(item, &rec::FundMessageRec::Units);
    Road().UIMFRESMSG.push(std::move(item));
}

// One callback and one mailbox for the fund and the IPO investor details.
void BuildInvestorDetail(const rec::InvestorDetailRec& r) {
    Road().UIDTLQRYRP.push(CopyAll<InvestorDetailItem>(r, ROAD_TEXTS(InvestorDetailRec, Text8)));
}

void BuildJoint(const rec::InvestorJointRec& r) {
    Road().UIMFINVDTLRP.push(CopyAll<JointItem>(r, 0));
}

void BuildDp(const rec::InvestorDpRec& r) {
    Road().UIDTLQRYDPRP.push(CopyAll<DpItem>(r, 0));
}

void BuildBank(const rec::InvestorBankRec& r) {
    Road().UIDTLQRYBNRP.push(CopyAll<BankItem>(r, 0));
}

void BuildFundHistory(const rec::FundHistoryRowRec& r) {
    auto item = CopyAll<FundHistoryItem>(r, ROAD_TEXTS(FundHistoryRowRec, HistCaption));
    ToNumberText(item, &rec::FundHistoryRowRec::HistAmt);
    ToNumberText(item, &rec::FundHistoryRowRec::HistUnit);
    Road().UIMFORDHISP.push(std::move(item));
}

}  // namespace

void AddFundCallbacks(TopicTable& topics) {
    topics.push_back(
        {topics::UIMFSYSORBRES, OnRecord<rec::SystematicOrderRowRec, BuildSystematic>});
    topics.push_back({topics::UIPOQRYRP, OnRecord<rec::FundOrderRowRec, BuildFundOrder>});
    topics.push_back({topics::STKMFRSP, OnRecord<rec::FundHoldingRec, BuildFundHolding>});
    topics.push_back({topics::UIHOLDETQRYP, OnRecord<rec::HoldingDetailRec, BuildHoldingDetail>});
    topics.push_back({topics::UIHOLRECP, OnRecord<rec::HoldingTxnRec, BuildHoldingTxn>});
    topics.push_back({topics::UIHOLQRYP, OnRecord<rec::HoldingRowRec, BuildHolding>});
    topics.push_back({topics::UITXNHOLQRYP, OnRecord<rec::HoldingRowRec, BuildCurrentHolding>});
    topics.push_back({topics::UIPODETQRYRP, OnRecord<rec::FundOrderDetailRec, BuildOrderDetail>});
    topics.push_back({topics::UIORDDETLEG, OnRecord<rec::FundOrderLegRec, BuildOrderLeg>});
    topics.push_back({topics::ONLINEBRSP, OnRecord<rec::OnlineBankRec, BuildOnlineBank>});
    topics.push_back({topics::UIMFRESMSG, OnRecord<rec::FundMessageRec, BuildFundMessage>});
    topics.push_back({topics::UIDTLQRYRP, OnRecord<rec::InvestorDetailRec, BuildInvestorDetail>});
    topics.push_back({topics::UIIPODTYRP, OnRecord<rec::InvestorDetailRec, BuildInvestorDetail>});
    topics.push_back({topics::UIMFINVDTLRP, OnRecord<rec::InvestorJointRec, BuildJoint>});
    topics.push_back({topics::UIDTLQRYDPRP, OnRecord<rec::InvestorDpRec, BuildDp>});
    topics.push_back({topics::UIDTLQRYBNRP, OnRecord<rec::InvestorBankRec, BuildBank>});
    topics.push_back({topics::UIMFORDHISP, OnRecord<rec::FundHistoryRowRec, BuildFundHistory>});
}

}  // namespace notification::callbacks
