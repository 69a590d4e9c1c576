#pragma once
// The option exercise messages of ExerciseDesk: the request TExerciseDesk ("EXRTXNRQ", 87 bytes)
// and the server's answer TExerciseOrderResponse ("EXRTXNRP", 94 bytes). A code member left
// unset packs as a blank code.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/common/message.h"

namespace pelk::common {

struct ExerciseFields {
    int32_t m_ExrAction = -1;
    char m_ClOrdID[21]{};
    char m_OrderID[19]{};
    char m_SecondaryOrderID[21]{};
    char m_ClientID[13]{};
    char m_Symbol[13]{};
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExDestination = -1;
    int32_t m_ExrType = -1;
    int32_t m_ExrDontExrQty = 0;
    int32_t m_ClientAppType = -1;
    int32_t m_TransDate = 0;
    int32_t m_TransTime = 0;
    int32_t m_OrderQty = 0;
    int32_t m_OrderStatus = -1;
    int32_t m_RejectedCode = 0;
    int32_t m_ExerciseFlag = -1;
    int32_t m_LastTransDate = 0;
    int64_t m_EightByteValue = 0;

    int32_t GetExrAction() const { return m_ExrAction; }
    void SetExrAction(int32_t v) { m_ExrAction = v; }
    std::string_view GetClOrdID() const { return GetText(m_ClOrdID); }
    void SetClOrdID(std::string_view v) { SetText(m_ClOrdID, v); }
    std::string_view GetOrderID() const { return GetText(m_OrderID); }
    void SetOrderID(std::string_view v) { SetText(m_OrderID, v); }
    std::string_view GetSecondaryOrderID() const { return GetText(m_SecondaryOrderID); }
    void SetSecondaryOrderID(std::string_view v) { SetText(m_SecondaryOrderID, v); }
    std::string_view GetClientID() const { return GetText(m_ClientID); }
    void SetClientID(std::string_view v) { SetText(m_ClientID, v); }
    std::string_view GetSymbol() const { return GetText(m_Symbol); }
    void SetSymbol(std::string_view v) { SetText(m_Symbol, v); }
    int32_t GetProduct() const { return m_Product; }
    void SetProduct(int32_t v) { m_Product = v; }
    int32_t GetCIFCode() const { return m_CIFCode; }
    void SetCIFCode(int32_t v) { m_CIFCode = v; }
    int32_t GetExDestination() const { return m_ExDestination; }
    void SetExDestination(int32_t v) { m_ExDestination = v; }
    int32_t GetExrType() const { return m_ExrType; }
    void SetExrType(int32_t v) { m_ExrType = v; }
    int32_t GetExrDontExrQty() const { return m_ExrDontExrQty; }
    void SetExrDontExrQty(int32_t v) { m_ExrDontExrQty = v; }
    int32_t GetClientAppType() const { return m_ClientAppType; }
    void SetClientAppType(int32_t v) { m_ClientAppType = v; }
    int32_t GetTransDate() const { return m_TransDate; }
    void SetTransDate(int32_t v) { m_TransDate = v; }
    int32_t GetTransTime() const { return m_TransTime; }
    void SetTransTime(int32_t v) { m_TransTime = v; }
    int32_t GetOrderQty() const { return m_OrderQty; }
    void SetOrderQty(int32_t v) { m_OrderQty = v; }
    int32_t GetOrderStatus() const { return m_OrderStatus; }
    void SetOrderStatus(int32_t v) { m_OrderStatus = v; }
    int32_t GetRejectedCode() const { return m_RejectedCode; }
    void SetRejectedCode(int32_t v) { m_RejectedCode = v; }
    int32_t GetExerciseFlag() const { return m_ExerciseFlag; }
    void SetExerciseFlag(int32_t v) { m_ExerciseFlag = v; }
    int32_t GetLastTransDate() const { return m_LastTransDate; }
    void SetLastTransDate(int32_t v) { m_LastTransDate = v; }
    int64_t GetEightByteValue() const { return m_EightByteValue; }
    void SetEightByteValue(int64_t v) { m_EightByteValue = v; }
};

namespace exercise_layout {

using X = ExerciseFields;
using fo_layout::kFOExchange;
using fo_layout::kFOInstrumentClass;
using fo_layout::kFOOrderStatus;
using fo_layout::kFOProduct;

inline constexpr FieldDesc kRequest[] = {
    CodeChar<&X::m_ExrAction>(kExrAction, "m_ExrAction"),
    Text<&X::m_ClOrdID>("m_ClOrdID"),
    Text<&X::m_OrderID>("m_OrderID"),
    Text<&X::m_ClientID>("m_ClientID"),
    Text<&X::m_Symbol>("m_Symbol"),
    Code<&X::m_Product>(kFOProduct, 2, "m_Product"),
    Code<&X::m_CIFCode>(kFOInstrumentClass, 3, "m_CIFCode"),
    Code<&X::m_ExDestination>(kFOExchange, 4, "m_ExDestination"),
    CodeChar<&X::m_ExrType>(kOneTwoN, "m_ExrType"),
    Long<&X::m_ExrDontExrQty>("m_ExrDontExrQty"),
    Code<&X::m_ClientAppType>(kClientAppType, 2, "m_ClientAppType"),
    Long<&X::m_TransDate>("m_TransDate"),
    Long<&X::m_TransTime>("m_TransTime"),
};

inline constexpr FieldDesc kResponse[] = {
    Text<&X::m_OrderID>("m_OrderID"),
    Text<&X::m_SecondaryOrderID>("m_SecondaryOrderID"),
    Text<&X::m_ClientID>("m_ClientID"),
    Text<&X::m_Symbol>("m_Symbol"),
    Code<&X::m_Product>(kFOProduct, 2, "m_Product"),
    Code<&X::m_CIFCode>(kFOInstrumentClass, 3, "m_CIFCode"),
    Code<&X::m_ExDestination>(kFOExchange, 4, "m_ExDestination"),
    Long<&X::m_OrderQty>("m_OrderQty"),
    Code<&X::m_OrderStatus>(kFOOrderStatus, 2, "m_OrderStatus"),
    Long<&X::m_RejectedCode>("m_RejectedCode"),
    CodeChar<&X::m_ExerciseFlag>(kOneTwoN, "m_ExerciseFlag"),
    Long<&X::m_LastTransDate>("m_LastTransDate"),
    NoDump(Int64<&X::m_EightByteValue>("m_EightByteValue")),
};

inline constexpr MessageLayout kRequestLayout{
    .className = "TExerciseDesk", .fields = kRequest, .blankUnsetCodes = true};
inline constexpr MessageLayout kResponseLayout{
    .className = "TExerciseOrderResponse", .fields = kResponse, .blankUnsetCodes = true};

}  // namespace exercise_layout

class TExerciseDesk final : public MessageOf<ExerciseFields, exercise_layout::kRequestLayout> {};
class TExerciseOrderResponse final
    : public MessageOf<ExerciseFields, exercise_layout::kResponseLayout> {};

}  // namespace pelk::common
