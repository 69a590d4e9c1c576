// The callbacks of the IPO answers: the application book, details, bids, payments, depository
// details, response codes and the IPO responses of the message window.

#include "shell/notification/CallBackSupport.h"
#include "shell/notification/Topics.h"
#include "shell/notification/mdlCallBack.h"

namespace notification::callbacks {
namespace {

void BuildIpoBook(const rec::IPOBookRowRec& r) {
    using B = rec::IPOBookRowRec;
    auto item = CopyAll<IpoBookItem>(r, ROAD_TEXTS(IPOBookRowRec, Text32));
    ToStrictNumberText(item, &B::Number48, topics::UIABCRYRP);
    ToStrictNumberText(item, &B::AppBidQty, "UIABCRYRP bid quantity");
    for (char16_t* B::*field : {&B::Text32, &B::Text68, &B::Text96, &B::Text100, &B::Text124}) {
        item.text(field).clear();  // not taken
    }
    Road().UIABCRYRP.push(std::move(item));
}

// The bank grid of the IPO detail reads this record; its amount is shown as received.
void BuildIpoOnlineBank(const rec::OnlineBankRec& r) {
    auto item = CopyAll<OnlineBankItem>(r, ROAD_TEXTS(OnlineBankRec, BankID));
    item.raw.BankTxnStatus = 0;  // not taken
    Road().IPONLINEBRSP.push(std::move(item));
}

void BuildIpoMessage(const rec::IpoMessageRec& r) {
    auto item = CopyAll<IpoMessageItem>(r, ROAD_TEXTS(IpoMessageRec, Action));
    ToNumberText(item, &rec::IpoMessageRec::Amount);
    ToNumberText(item, &rec::IpoMessageRec::Quantity);
    Road().UIIPORESMSG.push(std::move(item));
}

void BuildIpoDp(const rec::InvestorDpRec& r) {
    Road().UIIPODTLRP.push(CopyAll<DpItem>(r, 0));
}

void BuildIpoDetail(const rec::IPODetailRec& r) {
    // Twenty references, then one more integer.
    auto item = CopyRecord<IpoDetailItem>(r, {ROAD_TEXTS(IPODetailRec, ClientName), 20});
    ToNumberText(item, &rec::IPODetailRec::OrderValue);
    Road().IPODETP.push(std::move(item));
}

void BuildBidLeg(const rec::IpoBidLegRec& r) {
    auto item = CopyAll<IpoBidLegItem>(r, ROAD_TEXTS(IpoBidLegRec, BidQty));
    item.raw.BidPrice = conv::WholeUnits(r.BidPrice);
    ToNumberText(item, &rec::IpoBidLegRec::BidQty);
    Road().IPODETLEGP.push(std::move(item));
}

}  // namespace

void AddIpoCallbacks(TopicTable& topics) {
    topics.push_back({topics::UIABCRYRP, OnRecord<rec::IPOBookRowRec, BuildIpoBook>});
    topics.push_back({topics::IPONLINEBRSP, OnRecord<rec::OnlineBankRec, BuildIpoOnlineBank>});
    topics.push_back({topics::UIIPORESMSG, OnRecord<rec::IpoMessageRec, BuildIpoMessage>});
    topics.push_back({topics::UIIPODTLRP, OnRecord<rec::InvestorDpRec, BuildIpoDp>});
    topics.push_back({topics::IPODETP, OnRecord<rec::IPODetailRec, BuildIpoDetail>});
    topics.push_back({topics::IPODETLEGP, OnRecord<rec::IpoBidLegRec, BuildBidLeg>});
}

}  // namespace notification::callbacks
