#pragma once
// The dealer order and trade books' rows, handed over typed: a live row of a snapshot, or a row
// of the download once a cache has loaded (refresh false). The books connect when they are
// built and take the row as an argument; no row is kept between deliveries. GUI thread only.

#include <QObject>
#include <QString>

#include <cstdint>

#include "pelk/records/caches.h"

namespace mdlMain {

// The rows of the dealer books as they are handed over: the row's fields (texts copied), the
// percentage in whole units and the prices also as text.
struct CurrentOrderRecord {
    pelk::records::OrderRowRec raw{};  // integers as delivered; string references are not kept
    int32_t Percentage = 0;            // raw.Percentage / 100, halves to even
    QString PriceText;                 // "1.5" for 15000; "0" when not above 0
    QString AvgPriceText;
    QString TriggerPriceText;
    QString OrderRef;
    QString InvestorId;
    QString Symbol;
    QString ExchangeOrderNo;
    QString Timestamp;
    QString Series;
    QString Settlor;
    QString BoardCode;
    QString ReferenceId;
};

struct CurrentTradeRecord {
    pelk::records::TradeRowRec raw{};  // integers, BrokerType (+64) included
    int32_t PriNum = 0;                // raw / 10000, halves to even
    int32_t PriDem = 0;
    QString TradePriceText;
    QString ReferenceNo;
    QString ClientId;
    QString Symbol;
    QString TradeNo;
    QString OrderNo;
    QString ExchangeOrderNo;
    QString ExchangeTradeNo;
    QString Series;
    QString UniqueSymbol;
    QString Settlor;
    QString ContractorId;
    QString ProductKey;
    QString ShortSellId;
};

}  // namespace mdlMain

namespace notification {

class BookRowRoad : public QObject {
    Q_OBJECT
public:
    BookRowRoad() = default;

signals:
    void orderRow(const mdlMain::CurrentOrderRecord& row, bool refresh);
    void tradeRow(const mdlMain::CurrentTradeRecord& row, bool refresh);
};

BookRowRoad& BookRows();

}  // namespace notification
