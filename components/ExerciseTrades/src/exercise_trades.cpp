// ExerciseTrades: the exercise window's query of an investor's exercises and assignments. An
// ExerciseQueryRec on "EXRASQRQ" becomes a TExerciseTradesReq on "PELKRETQ"; every record of the
// "EXRASQRP" pages whose contract the master knows becomes an ExerciseTradeRowRec on
// "UIEXTRDQRYRP"; pages marked 'N' continue from the last record's stamp, the last page (or a
// failed answer) ends with 6.
#include "pelk/common/exercise_query.h"
#include "pelk/platform/export.h"

namespace exercisetrades {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

struct Trades {
    static constexpr const char* kName = "ExerciseTrades";
    static constexpr const char* kTitle = "Exercise Trade";
    static constexpr const char* kRequestTopic = "EXRASQRQ";
    static constexpr const char* kReplyTopic = "EXRASQRP";
    static constexpr const char* kRowTopic = "UIEXTRDQRYRP";
    static constexpr const char* kRequestFail = "Excercise Order Query Request Fail...";
    static constexpr const char* kReplyFail = "Excercise Trade Query Response Fail...";
    using Request = pc::TExerciseTradesReq;
    using Page = pc::TExerciseTradesResP;
    using Entry = pc::TExerciseTradesRespRec;

    static void Row(pc::QueryDelivery& d, pc::ScripLookups& scrip, const Page& page, const Entry& t,
                    std::string_view unique, const std::string& symbol) {
        rec::ExerciseTradeRowRec r{};
        r.Int0 = t.m_ExcAssignDate;
        r.Product = scrip.GetDisplayProductByProdExch(unique, page.m_Product, page.m_ExDestination);
        r.Int8 = page.m_CIFCode;
        r.Exchange = page.m_ExDestination;
        r.ExerciseFlag = pc::ExerciseFlagNumber(t.m_AssignmentFlag);
        r.Quantity = t.m_ExAssignQty;
        r.Date = t.m_PelkLmDate;
        r.Text28 = d.Number(t.m_LastModTime);
        r.InvestorId = d.Text(pc::GetText(t.m_ClientID));
        r.Amount = d.Number(t.m_Amount);
        r.Symbol = d.Text(symbol);
        d.SetRecord(r);
    }
};

using Handler = pc::ExerciseQuery<Trades>::Handler;

}  // namespace
}  // namespace exercisetrades

PELK_EXPORT int32_t InitialiseExerciseTrades() {
    exercisetrades::Handler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseExerciseTrades() {
    exercisetrades::Handler::GetInstance().UnInitialise();
    return 0;
}
