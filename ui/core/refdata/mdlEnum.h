#pragma once
// The code and name tables of the main program: pairs of fixed-size code and name halves that
// map the codes of the records exchanged with the components to the names shown in grids,
// combo boxes and captions, by an index common to both halves. Filled after log-on (InitEnum
// calls the fills) and read by nearly every window.
//
// Searches compare exactly (case-sensitive, untrimmed), the first equal slot wins, and a text
// not found gives the half's last index (its catch-all, such as "ALL"). Access by index takes
// a 32-bit index as a 16-bit one (overflow: error 6) and raises error 9 outside the half.

#include <QString>

#include <cstdint>
#include <vector>

#include "pelk/common/editions.h"

namespace refdata {

class CodeNameTable {
public:
    CodeNameTable(int codeSlots, int nameSlots)
        : codes_(static_cast<size_t>(codeSlots)), names_(static_cast<size_t>(nameSlots)) {}

    void SetCode(int index, const QString& code) { codes_.at(static_cast<size_t>(index)) = code; }
    void SetName(int index, const QString& name) { names_.at(static_cast<size_t>(index)) = name; }

    int32_t IndexByCode(const QString& code) const { return Search(codes_, code, LastCode()); }
    int32_t IndexByName(const QString& name) const { return Search(names_, name, LastName()); }
    // As IndexByName, with the given result when no slot holds the name.
    int32_t IndexByName(const QString& name, int32_t notFound) const {
        return Search(names_, name, notFound);
    }
    QString Code(int32_t index) const { return Slot(codes_, index); }
    QString Name(int32_t index) const { return Slot(names_, index); }

    int32_t LastCode() const { return static_cast<int32_t>(codes_.size()) - 1; }
    int32_t LastName() const { return static_cast<int32_t>(names_.size()) - 1; }

private:
    static int32_t Search(const std::vector<QString>& half, const QString& text, int32_t notFound);
    static QString Slot(const std::vector<QString>& half, int32_t index);

    std::vector<QString> codes_;
    std::vector<QString> names_;
};

}  // namespace refdata

namespace mdlEnum {

using refdata::CodeNameTable;

// The tables, each with the sizes of its two halves.
struct EnumTables {
    CodeNameTable MarketMover{6, 6};
    CodeNameTable InstrumentKind{10, 0};
    CodeNameTable InstrumentType{11, 11};
    CodeNameTable Product{4, 5};
    CodeNameTable BuySell{6, 6};
    CodeNameTable OrderType{5, 5};
    CodeNameTable Exchange{9, 9};
    CodeNameTable FillType{14, 14};
    CodeNameTable Edition4FillType{14, 14};
    CodeNameTable OrderStatus{14, 14};
    CodeNameTable OrderEvent{0, 15};
    CodeNameTable ExerciseInstruction{3, 3};
    CodeNameTable ExerciseStatus{3, 3};
    CodeNameTable ConversionStatus{0, 4};
    CodeNameTable AlertType{3, 3};
    CodeNameTable AlertCondition{5, 5};
    CodeNameTable FundTransactionType{0, 17};
    CodeNameTable FundOrderStatus{17, 17};
    CodeNameTable FundHistoryStatus{0, 26};
    CodeNameTable FundDetailStatus{0, 12};
    CodeNameTable IpoDetailStatus{0, 12};
    CodeNameTable LocalForeign{4, 4};
    CodeNameTable MarketBoard{0, 7};
    CodeNameTable SpecialBoard{0, 4};
};

// The program's tables; every slot is empty until its fill runs.
EnumTables& Tables();

// Fills: each assigns its literals to the fixed slots (InitExchangeNames: the market display
// names current at the call) and leaves the other slots as they are.
void InitMarketMoverCodes();
void InitMarketMoverNames();
void InitInstrumentKindCodes();
void InitInstrumentTypeCodes();
void InitInstrumentTypeNames();
void InitProductCodes();
void InitProductNames();
void InitBuySellCodes();
void InitBuySellNames();
void InitOrderTypeCodes();
void InitOrderTypeNames();
void InitExchangeCodes();
void InitExchangeNames();
void InitFillTypeCodes();
void InitFillTypeNames();
void InitEdition4FillTypeCodes();
void InitEdition4FillTypeNames();
void InitOrderStatusCodes();
void InitOrderStatusNames();
void InitOrderEventNames();
void InitExerciseInstructionCodes();
void InitExerciseInstructionNames();
void InitExerciseStatusCodes();
void InitExerciseStatusNames();
void InitConversionStatusNames();
void InitAlertTypeCodes();
void InitAlertTypeNames();
void InitAlertConditionCodes();
void InitAlertConditionNames();
void InitFundTransactionTypeNames();
void InitFundOrderStatusCodes();
void InitFundOrderStatusNames();
void InitFundHistoryStatusNames();
void InitFundDetailStatusNames();
void InitIpoDetailStatusNames();
void InitLocalForeignCodes();
void InitLocalForeignNames();
void InitMarketBoardNames();
void InitSpecialBoardNames();

// Lookups, as each table offers them.
inline int32_t GetMarketMoverIndexByCode(const QString& c) {
    return Tables().MarketMover.IndexByCode(c);
}
inline QString GetMarketMoverCode(int32_t i) {
    return Tables().MarketMover.Code(i);
}
inline int32_t GetMarketMoverIndexByName(const QString& n) {
    return Tables().MarketMover.IndexByName(n);
}

inline int32_t GetInstrumentKindIndexByCode(const QString& c) {
    return Tables().InstrumentKind.IndexByCode(c);
}
inline QString GetInstrumentKindCode(int32_t i) {
    return Tables().InstrumentKind.Code(i);
}

inline int32_t GetInstrumentTypeIndexByCode(const QString& c) {
    return Tables().InstrumentType.IndexByCode(c);
}
inline QString GetInstrumentTypeCode(int32_t i) {
    return Tables().InstrumentType.Code(i);
}
inline int32_t GetInstrumentTypeIndexByName(const QString& n) {
    return Tables().InstrumentType.IndexByName(n);
}
inline QString GetInstrumentTypeName(int32_t i) {
    return Tables().InstrumentType.Name(i);
}

inline int32_t GetProductIndexByCode(const QString& c) {
    return Tables().Product.IndexByCode(c);
}
inline QString GetProductCode(int32_t i) {
    return Tables().Product.Code(i);
}
inline int32_t GetProductIndexByName(const QString& n) {
    return Tables().Product.IndexByName(n);
}
inline QString GetProductName(int32_t i) {
    return Tables().Product.Name(i);
}

inline int32_t GetBuySellIndexByCode(const QString& c) {
    return Tables().BuySell.IndexByCode(c);
}
inline QString GetBuySellCode(int32_t i) {
    return Tables().BuySell.Code(i);
}
inline int32_t GetBuySellIndexByName(const QString& n) {
    return Tables().BuySell.IndexByName(n);
}
inline QString GetBuySellName(int32_t i) {
    return Tables().BuySell.Name(i);
}

inline int32_t GetOrderTypeIndexByCode(const QString& c) {
    return Tables().OrderType.IndexByCode(c);
}
inline QString GetOrderTypeCode(int32_t i) {
    return Tables().OrderType.Code(i);
}
inline int32_t GetOrderTypeIndexByName(const QString& n) {
    return Tables().OrderType.IndexByName(n);
}
inline QString GetOrderTypeName(int32_t i) {
    return Tables().OrderType.Name(i);
}

inline int32_t GetExchangeIndexByCode(const QString& c) {
    return Tables().Exchange.IndexByCode(c);
}
inline QString GetExchangeCode(int32_t i) {
    return Tables().Exchange.Code(i);
}
inline int32_t GetExchangeIndexByName(const QString& n) {
    return Tables().Exchange.IndexByName(n);
}
inline QString GetExchangeName(int32_t i) {
    return Tables().Exchange.Name(i);
}

inline int32_t GetFillTypeIndexByCode(const QString& c) {
    return Tables().FillType.IndexByCode(c);
}
inline QString GetFillTypeCode(int32_t i) {
    return Tables().FillType.Code(i);
}
inline int32_t GetFillTypeIndexByName(const QString& n) {
    return Tables().FillType.IndexByName(n);
}
inline QString GetFillTypeName(int32_t i) {
    return Tables().FillType.Name(i);
}

inline int32_t GetEdition4FillTypeIndexByCode(const QString& c) {
    return Tables().Edition4FillType.IndexByCode(c);
}
inline QString GetEdition4FillTypeCode(int32_t i) {
    return Tables().Edition4FillType.Code(i);
}
inline int32_t GetEdition4FillTypeIndexByName(const QString& n) {
    return Tables().Edition4FillType.IndexByName(n);
}
inline QString GetEdition4FillTypeName(int32_t i) {
    return Tables().Edition4FillType.Name(i);
}
// The position an order carries for a fill-type name the order windows show, in the edition's
// own table. Edition 4's table holds the validities of its own market; the other markets' lists
// show names of the general table, and a name edition 4 lacks goes with the general table's
// code, which is what the market that offers it reads: "DAY" is 0 (edition 4's "GFD", the same
// day order) and BSE's "GTS" is 5.
inline int32_t OrderFillTypeIndex(const QString& name, int edition) {
    if (edition != pelk::common::Edition::Ulvan) {
        return GetFillTypeIndexByName(name);
    }
    const int32_t own = Tables().Edition4FillType.IndexByName(name, -1);
    return own >= 0 ? own : GetFillTypeIndexByName(name);
}
// The edition's name of an order's fill-type position; empty where its table has none.
inline QString OrderFillTypeName(int32_t i, int edition) {
    return edition == pelk::common::Edition::Ulvan ? GetEdition4FillTypeName(i)
                                                   : GetFillTypeName(i);
}

inline int32_t GetOrderStatusIndexByCode(const QString& c) {
    return Tables().OrderStatus.IndexByCode(c);
}
inline QString GetOrderStatusCode(int32_t i) {
    return Tables().OrderStatus.Code(i);
}
inline int32_t GetOrderStatusIndexByName(const QString& n) {
    return Tables().OrderStatus.IndexByName(n);
}
inline QString GetOrderStatusName(int32_t i) {
    return Tables().OrderStatus.Name(i);
}

inline QString GetOrderEventName(int32_t i) {
    return Tables().OrderEvent.Name(i);
}

inline int32_t GetExerciseInstructionIndexByCode(const QString& c) {
    return Tables().ExerciseInstruction.IndexByCode(c);
}
inline QString GetExerciseInstructionName(int32_t i) {
    return Tables().ExerciseInstruction.Name(i);
}

inline int32_t GetExerciseStatusIndexByCode(const QString& c) {
    return Tables().ExerciseStatus.IndexByCode(c);
}
inline QString GetExerciseStatusName(int32_t i) {
    return Tables().ExerciseStatus.Name(i);
}

inline QString GetConversionStatusName(int32_t i) {
    return Tables().ConversionStatus.Name(i);
}

inline QString GetAlertTypeCode(int32_t i) {
    return Tables().AlertType.Code(i);
}
inline int32_t GetAlertTypeIndexByName(const QString& n) {
    return Tables().AlertType.IndexByName(n);
}
inline QString GetAlertTypeName(int32_t i) {
    return Tables().AlertType.Name(i);
}

inline int32_t GetAlertConditionIndexByCode(const QString& c) {
    return Tables().AlertCondition.IndexByCode(c);
}
inline QString GetAlertConditionCode(int32_t i) {
    return Tables().AlertCondition.Code(i);
}
// A name not in the table gives 0 ("Equals").
inline int32_t GetAlertConditionIndexByName(const QString& n) {
    return Tables().AlertCondition.IndexByName(n, 0);
}
inline QString GetAlertConditionName(int32_t i) {
    return Tables().AlertCondition.Name(i);
}

inline QString GetFundTransactionTypeName(int32_t i) {
    return Tables().FundTransactionType.Name(i);
}

inline QString GetFundOrderStatusCode(int32_t i) {
    return Tables().FundOrderStatus.Code(i);
}
inline int32_t GetFundOrderStatusIndexByName(const QString& n) {
    return Tables().FundOrderStatus.IndexByName(n);
}
inline QString GetFundOrderStatusName(int32_t i) {
    return Tables().FundOrderStatus.Name(i);
}

inline QString GetFundHistoryStatusName(int32_t i) {
    return Tables().FundHistoryStatus.Name(i);
}
inline QString GetFundDetailStatusName(int32_t i) {
    return Tables().FundDetailStatus.Name(i);
}
inline QString GetIpoDetailStatusName(int32_t i) {
    return Tables().IpoDetailStatus.Name(i);
}

inline QString GetLocalForeignCode(int32_t i) {
    return Tables().LocalForeign.Code(i);
}
inline int32_t GetLocalForeignIndexByName(const QString& n) {
    return Tables().LocalForeign.IndexByName(n);
}
inline QString GetLocalForeignName(int32_t i) {
    return Tables().LocalForeign.Name(i);
}

inline int32_t GetMarketBoardIndexByName(const QString& n) {
    return Tables().MarketBoard.IndexByName(n);
}
inline QString GetMarketBoardName(int32_t i) {
    return Tables().MarketBoard.Name(i);
}

// List fillers for any list control with Clear, AddItem and setListIndex (the combo boxes of
// the forms layer): clear, add the names in index order, select the first.
template <typename ListControl>
void FillOrderTypeCombo(ListControl& list) {
    list.Clear();
    for (int32_t i = 0; i <= 3; ++i) {
        list.AddItem(GetOrderTypeName(i));
    }
    list.setListIndex(0);
}

template <typename ListControl>
void FillMarketBoardCombo(ListControl& list) {
    list.Clear();
    for (int32_t i = 0; i <= Tables().MarketBoard.LastName(); ++i) {
        list.AddItem(GetMarketBoardName(i));
    }
    list.setListIndex(0);
}

template <typename ListControl>
void FillSpecialBoardCombo(ListControl& list) {
    list.Clear();
    for (int32_t i = 0; i <= Tables().SpecialBoard.LastName(); ++i) {
        list.AddItem(Tables().SpecialBoard.Name(i));
    }
    list.setListIndex(0);
}

}  // namespace mdlEnum
