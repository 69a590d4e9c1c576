#pragma once
// The order a book hands to an order ticket for modification: the row's values the ticket
// shows and the identity its modify request carries. One instance, overwritten by every
// modification started from any order book. GUI thread only.

#include <QString>

#include <cstdint>

namespace mdlMain {

struct OrderModifyContextRecord {
    QString Segment;
    QString InvestorID;
    QString Exchange;  // display name
    int32_t ExecQty = 0;
    QString LastModDate;    // dd/mm/yyyy
    QString BookTimestamp;  // "dd/mm/yyyy hh:mm:ss"
    int32_t SecondQty = 0;
    int32_t MinQty = 0;
    QString OrderRefNo;
    QString OrderType;
    int32_t PendingQty = 0;
    double Percentage = 0;
    double Price = 0;
    QString Product;
    QString SymbolText;
    QString FillType;
    QString ValidityDate;  // yyyymmdd digits
    double TriggerPrice = 0;
    QString Side;
    QString SettlorID;
    QString BoardCode;
    QString ReferenceID;  // one blank when the row has none
};

inline OrderModifyContextRecord& OrderModifyContext() {
    static OrderModifyContextRecord context;
    return context;
}

}  // namespace mdlMain
