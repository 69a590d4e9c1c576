#pragma once
// The derivative order answers that the server sends for an accepted new order, an accepted
// modification and an accepted cancellation: TFOOrderAddResponse (181 bytes),
// TFOOrderModAccept (161) and TFOOrderCancelAccept (161). They share the equity classes' field
// struct; their layouts carry a 20-character secondary order identifier, no reference id and no
// broker type, and their code tables are the derivative component's own where they differ.

#include <array>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/message.h"

namespace pelk::common {

namespace fo_layout {

using F = EquityOrderFields;

// Exchange codes are compared on their first three characters; "Rix" is the fallback.
inline constexpr CodeTable kFOExchange{kExchangeRows, 8, 7, 3};
// Thirteen statuses; a code that is none of them reads as "N".
inline constexpr CodeTable kFOOrderStatus{kOrderStatusRows, 13, 11};
inline constexpr std::string_view kFOOrderTypeRows[] = {"1", "2", "3", "4", "N",
                                                        "",  "",  "",  "M", "L"};
inline constexpr CodeTable kFOOrderType{kFOOrderTypeRows, 10, 9};
inline constexpr std::string_view kFOTimeInForceRows[] = {"0", "1", "3", "4", "6", "7", " ",
                                                          "",  "G", "F", "D", "",  "G"};
inline constexpr CodeTable kFOTimeInForce{kFOTimeInForceRows, 13, 12};

inline constexpr FieldDesc kTimeStamp = NoDump(Int64<&F::m_Timestamp>("m_TimeStamp"));

inline constexpr std::array<FieldDesc, 4> kIds{{
    Text<&F::m_PelkOrderID>("m_PelkOrderID"),
    Text<&F::m_SecondaryOrderID>("m_SecondaryOrderID", 20),
    Text<&F::m_ClOrdID>("m_ClOrdID"),
    Text<&F::m_ClientID>("m_ClientID"),
}};
inline constexpr std::array<FieldDesc, 9> kInstrumentAndPrice{{
    Text<&F::m_Symbol>("m_Symbol"),
    Code<&F::m_Product>(kProduct, 2, "m_Product"),
    Code<&F::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Code<&F::m_ExDestination>(kFOExchange, 4, "m_ExDestination"),
    CodeChar<&F::m_CashMargin>(kCashMargin, "m_CashMargin"),
    CodeChar<&F::m_OrderType>(kFOOrderType, "m_OrderType"),
    CodeChar<&F::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    Long<&F::m_Price>("m_Price"),
    Long<&F::m_StopPx>("m_StopPx"),
}};
using equity_layout::kQuantities;
inline constexpr std::array<FieldDesc, 4> kValidity{{
    CodeChar<&F::m_ExecInst>(kExecInst, "m_ExecInst"),
    CodeChar<&F::m_Capacity>(kCapacity, "m_Capacity"),
    CodeChar<&F::m_TimeInForce>(kFOTimeInForce, "m_TimeInForce"),
    Long<&F::m_ExpiryDate>("m_ExpiryDate"),
}};
inline constexpr std::array<FieldDesc, 2> kStatus{{
    Code<&F::m_OrderStatus>(kFOOrderStatus, 2, "m_OrderStatus"),
    Code<&F::m_SubOrderStatus>(kFOOrderStatus, 2, "m_SubOrderStatus"),
}};
// The end of the modification and cancellation accepts.
inline constexpr std::array<FieldDesc, 4> kAcceptTail{{
    Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
    Long<&F::m_ExchgLMTime>("m_ExchgLMTime"),
    Long<&F::m_Date>("m_Date"),
    kTimeStamp,
}};

inline constexpr auto kAddResponse =
    JoinFields(kIds,
               std::array{
                   Short<&F::m_LegNo>("m_LegNo"),
                   Short<&F::m_OrderLegNo>("m_OrderLegNo"),
               },
               kInstrumentAndPrice, std::array{Long<&F::m_MktProtection>("m_MktProtection")},
               kQuantities, kValidity,
               std::array{
                   Long<&F::m_ExchSubmitDate>("m_ExchSubDate"),
                   Long<&F::m_RejectCode>("m_RejectCode"),
               },
               kStatus,
               std::array{
                   Text<&F::m_Settid>("m_Text12"),
                   Long<&F::m_ExchgLMDate>("m_ExchgLMDate"),
                   Long<&F::m_ExchgLMTime>("m_ExchgLMTime"),
                   Long<&F::m_LastTransDate>("m_LastTransDate"),
                   kTimeStamp,
               });

inline constexpr std::array<FieldDesc, 2> kLegs{{
    Short<&F::m_LegNo>("m_LegNo"),
    Short<&F::m_OrderLegNumber>("m_OrderLegNumber"),
}};

inline constexpr auto kModAccept =
    JoinFields(kIds, kLegs, kInstrumentAndPrice, kQuantities, kValidity,
               std::array{Long<&F::m_ExchSubmitDate>("m_ExchSubmitDate")}, kStatus, kAcceptTail);

inline constexpr auto kCancelAccept =
    JoinFields(kIds, kLegs, kInstrumentAndPrice, kQuantities,
               std::array{Long<&F::m_CancelQty>("m_CancelQty")}, kValidity, kStatus, kAcceptTail);

inline constexpr MessageLayout kAddResponseLayout{"TFOOrderAddResponse", kAddResponse};
inline constexpr MessageLayout kModAcceptLayout{"TFOOrderModAccept", kModAccept};
inline constexpr MessageLayout kCancelAcceptLayout{"TFOOrderCancelAccept", kCancelAccept};

}  // namespace fo_layout

class TFOOrderAddResponse final
    : public MessageOf<EquityOrderFields, fo_layout::kAddResponseLayout> {};
class TFOOrderModAccept final : public MessageOf<EquityOrderFields, fo_layout::kModAcceptLayout> {};
class TFOOrderCancelAccept final
    : public MessageOf<EquityOrderFields, fo_layout::kCancelAcceptLayout> {};

}  // namespace pelk::common
