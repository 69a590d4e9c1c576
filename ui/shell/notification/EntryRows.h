#pragma once
// The order tickets' answers, handed over typed: the price check's code for the main or the
// quick ticket, and the bulk order's turn to send its next row. GUI thread.

#include <QObject>

#include <cstdint>

namespace notification {

class EntryRowRoad : public QObject {
    Q_OBJECT
public:
    EntryRowRoad() = default;

signals:
    void priceAnswer(int32_t code);
    void quickPriceAnswer(int32_t code);
    void bulkOrderNext();
};

EntryRowRoad& EntryRows();

}  // namespace notification
