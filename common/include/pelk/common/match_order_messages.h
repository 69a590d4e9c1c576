#pragma once
// The special-board order messages of MatchOrders: the equity classes' fields in a second set
// of layouts that carry no reference id (and, in the cancel response, no broker type), so each
// is 20 or 21 bytes shorter than the shared one. The class names are the shared ones; the
// classes live in their own namespace. A code member left unset packs as a blank code.
//
//   TEquityOrderAddRequest 114, TEquityOrderModRequest 143, TEquityOrderAddResponse 192,
//   TEquityOrderAddRejectResponse 206 + L, TEquityOrderModAccept 171,
//   TEquityOrderCancelAccept 171, TEquityOrderCancelResp 168, TEquityOrderCancelResponse 167,
//   TEquityOrderRejectionRes 132 + L.

#include <array>

#include "pelk/common/equity_orders.h"

namespace pelk::common::match {

namespace layout {

using namespace equity_layout;
using equity_layout::kValidity;

inline constexpr auto kAddRequest = JoinFields(
    std::array{
        Text<&F::m_ClOrdID>("m_ClOrdID"),
        Text<&F::m_ClientID>("m_ClientID"),
        Short<&F::m_LegNo>("m_LegNo"),
        Short<&F::m_OrderLegNumber>("m_OrderLegNumber"),
    },
    kInstrumentAndPrice,
    std::array{
        Long<&F::m_MktPercentage>("m_MktPercentage"),
        Long<&F::m_OrderQty>("m_OrderQty"),
        Long<&F::m_MaxFloor>("m_MaxFloor"),
        Long<&F::m_MinQty>("m_MinQty"),
    },
    kValidity,
    std::array{
        Code<&F::m_ClientAppType>(kClientAppType, 2, "m_ClientAppType"),
        Char<&F::m_PriceProtect>("m_PriceProtect"),
        NoDump(Text<&F::m_Settid>("m_Settlor")),
        Long<&F::m_Date>("m_Date"),
        Long<&F::m_Time>("m_Time"),
    });

inline constexpr auto kModRequest = JoinFields(
    std::array{
        Text<&F::m_PelkOrderID>("m_PelkOrderID"),
        Text<&F::m_OrigClOrdID>("m_OrigClOrdID"),
        Text<&F::m_ClOrdID>("m_ClOrdID"),
        Text<&F::m_ClientID>("m_ClientID"),
        Short<&F::m_LegNo>("m_LegNo"),
        Short<&F::m_OrderLegNumber>("m_OrderLegNumber"),
        Text<&F::m_Symbol>("m_Symbol"),
        CodeChar<&F::m_CashMargin>(kCashMargin, "m_CashMargin"),
        CodeChar<&F::m_OrderType>(kOrderType, "m_OrderType"),
        CodeChar<&F::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
        Long<&F::m_Price>("m_Price"),
        Long<&F::m_StopPx>("m_StopPx"),
        Long<&F::m_MktProtection>("m_MktProtection"),
    },
    kQuantities, kValidity,
    std::array{
        Code<&F::m_ClientAppType>(kClientAppType, 2, "m_ClientAppType"),
        Char<&F::m_PriceProtect>("m_PriceProtect"),
        Long<&F::m_LastTransDate>("m_LastTransDate"),
        kTimestamp,
    });

inline constexpr auto kAddResponse =
    JoinFields(kAddAnswerHead, std::array{
                                   NoDump(Text<&F::m_Settid>("m_Settlor")),
                                   CodeChar<&F::m_BrokerType>(kBrokerType, "m_BrokerType"),
                                   Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
                                   Long<&F::m_ExchgLMTime>("m_ExchgLMTime"),
                                   Long<&F::m_LastTransDate>("m_LastTransDate"),
                                   kTimestamp,
                               });

inline constexpr auto kAddRejectResponse =
    JoinFields(kAddAnswerHead, std::array{
                                   Long<&F::m_ShortByQty>("m_ShortByQty"),
                                   NoDump(Int64<&F::m_ShortByValue>("m_ShortByValue")),
                                   NoDump(Text<&F::m_Settid>("m_Settlor")),
                                   Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
                                   Long<&F::m_ExchgLMTime>("m_ExchgLMTime"),
                                   Long<&F::m_LastTransDate>("m_LastTransDate"),
                                   kTimestamp,
                                   kRejectText,
                                   Char<&F::m_RejectBy>("m_RejectBy"),
                               });

inline constexpr auto kModAccept =
    JoinFields(kConfirmHead, kValidity, std::array{Long<&F::m_ExchSubmitDate>("m_ExchSubmitDate")},
               kStatusTail,
               std::array{
                   Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
                   Long<&F::m_ExchgLMTime>("m_ExchgLMTime"),
                   Long<&F::m_Date>("m_Date"),
                   kTimestamp,
               });

inline constexpr auto kCancelTail = std::array{
    Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
    NoDump(Long<&F::m_ExchgLMTime>("m_ExchgLMTime")),
    Long<&F::m_Date>("m_Date"),
    kTimestamp,
};
inline constexpr auto kCancelAccept =
    JoinFields(kConfirmHead, std::array{Long<&F::m_CancelQty>("m_CancelQty")}, kValidity,
               kStatusTail, kCancelTail);
inline constexpr auto kCancelResp =
    JoinFields(kConfirmHead, kValidity, kStatusTail,
               std::array{CodeChar<&F::m_BrokerType>(kBrokerType, "m_BrokerType")}, kCancelTail);
inline constexpr auto kCancelResponse =
    JoinFields(kConfirmHead, kValidity, kStatusTail, kCancelTail);

// The shared rejection response's layout; the exchange's time prints under the date's label.
inline constexpr auto kRejectionRes =
    JoinFields(kRejectionHead, std::array{
                                   kRejectionTail[0],
                                   Labelled(kRejectionTail[1], " m_ExchDate "),
                                   kRejectionTail[2],
                                   kRejectionTail[3],
                                   kRejectionTail[4],
                               });

inline constexpr MessageLayout kAddRequestLayout{
    .className = "TEquityOrderAddRequest", .fields = kAddRequest, .blankUnsetCodes = true};
inline constexpr MessageLayout kModRequestLayout{
    .className = "TEquityOrderModRequest", .fields = kModRequest, .blankUnsetCodes = true};
inline constexpr MessageLayout kAddResponseLayout{
    .className = "TEquityOrderAddResponse", .fields = kAddResponse, .blankUnsetCodes = true};
inline constexpr MessageLayout kAddRejectResponseLayout{
    .className = "TEquityOrderAddRejectResponse",
    .fields = kAddRejectResponse,
    .dumpName = "EquityOrderAddResponse",
    .blankUnsetCodes = true};
inline constexpr MessageLayout kModAcceptLayout{
    .className = "TEquityOrderModAccept", .fields = kModAccept, .blankUnsetCodes = true};
inline constexpr MessageLayout kCancelAcceptLayout{
    .className = "TEquityOrderCancelAccept", .fields = kCancelAccept, .blankUnsetCodes = true};
inline constexpr MessageLayout kCancelRespLayout{.className = "TEquityOrderCancelResp",
                                                 .fields = kCancelResp,
                                                 .dumpName = "EquityOrderCancelAccept",
                                                 .blankUnsetCodes = true};
inline constexpr MessageLayout kCancelResponseLayout{.className = "TEquityOrderCancelResponse",
                                                     .fields = kCancelResponse,
                                                     .dumpName = "EquityOrderCancelAccept",
                                                     .blankUnsetCodes = true};
inline constexpr MessageLayout kRejectionResLayout{
    .className = "TEquityOrderRejectionRes", .fields = kRejectionRes, .blankUnsetCodes = true};

}  // namespace layout

class TEquityOrderAddRequest final
    : public MessageOf<EquityOrderFields, layout::kAddRequestLayout> {};
class TEquityOrderModRequest final
    : public MessageOf<EquityOrderFields, layout::kModRequestLayout> {};
class TEquityOrderAddResponse final
    : public MessageOf<EquityOrderFields, layout::kAddResponseLayout> {};
class TEquityOrderAddRejectResponse final
    : public MessageOf<EquityOrderFields, layout::kAddRejectResponseLayout> {};
class TEquityOrderModAccept final : public MessageOf<EquityOrderFields, layout::kModAcceptLayout> {
};
class TEquityOrderCancelAccept final
    : public MessageOf<EquityOrderFields, layout::kCancelAcceptLayout> {};
class TEquityOrderCancelResp final
    : public MessageOf<EquityOrderFields, layout::kCancelRespLayout> {};
class TEquityOrderCancelResponse final
    : public MessageOf<EquityOrderFields, layout::kCancelResponseLayout> {};
class TEquityOrderRejectionRes final
    : public MessageOf<EquityOrderFields, layout::kRejectionResLayout> {};

}  // namespace pelk::common::match
