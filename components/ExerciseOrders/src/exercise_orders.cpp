// ExerciseOrders: the exercise window's query of an investor's exercise orders. An
// ExerciseQueryRec on "EXRQRYRQ" becomes a TExerciseOrdersReq on "PELKRETQ"; every order of the
// "EXRQRYRP" pages whose contract the master knows becomes an ExerciseOrderRowRec on
// "UIEXORDQRYRP"; pages marked 'N' continue from the last order's stamp, the last page (or a
// failed answer) ends with 6.
#include "pelk/common/exercise_query.h"
#include "pelk/platform/export.h"

namespace exerciseorders {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

struct Orders {
    static constexpr const char* kName = "ExerciseOrders";
    static constexpr const char* kTitle = "Exercise Order";
    static constexpr const char* kRequestTopic = "EXRQRYRQ";
    static constexpr const char* kReplyTopic = "EXRQRYRP";
    static constexpr const char* kRowTopic = "UIEXORDQRYRP";
    static constexpr const char* kRequestFail = "Excercise Order Query Request Fail...";
    static constexpr const char* kReplyFail = "Excercise Order Query Response Fail...";
    using Request = pc::TExerciseOrdersReq;
    using Page = pc::TExerciseOrdersResp;
    using Entry = pc::TExerciseOrdersRespRec;

    static void Row(pc::QueryDelivery& d, pc::ScripLookups& scrip, const Page& page, const Entry& o,
                    std::string_view, const std::string& symbol) {
        rec::ExerciseOrderRowRec r{};
        r.Int0 = page.m_Product;
        r.Int4 = page.m_CIFCode;
        r.Exchange = page.m_ExDestination;
        r.Int12 = pc::ExerciseFlagNumber(o.m_ExerciseFlag);
        r.ExerciseQty = o.m_ExcOrdQty;
        r.RejectedQty = o.m_ExcRejectedQty;
        r.RejectCode = o.m_Rejectedcode;
        r.Int28 = o.m_OrderStatus;
        r.ModifiedDate = o.m_EXchLmDate;
        r.ModifiedTime = o.m_EXchLmTime;
        r.RequestDate = o.m_PelkLmDate;
        r.OrderId = d.Text(pc::GetText(o.m_pelkORderID));
        r.ExchangeRef = d.Text(pc::GetText(o.m_ExchangeOrdID));
        r.InvestorId = d.Text(pc::GetText(o.m_ClientID));
        r.Text56 = d.Text(pc::GetText(o.m_LmUserID));
        r.Symbol = d.Text(symbol);
        r.Text64 = d.Text(scrip.GetDerivSymbolByProdExch(pc::GetText(o.m_DisplaySymbol),
                                                         page.m_Product, page.m_ExDestination));
        r.ModifiedAt = d.Number(o.m_LastModTime);
        d.SetRecord(r);
    }
};

using Handler = pc::ExerciseQuery<Orders>::Handler;

}  // namespace
}  // namespace exerciseorders

PELK_EXPORT int32_t InitialiseExerciseOrders() {
    exerciseorders::Handler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseExerciseOrders() {
    exerciseorders::Handler::GetInstance().UnInitialise();
    return 0;
}
