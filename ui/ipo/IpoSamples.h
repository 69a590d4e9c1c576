#pragma once
// Sample issues and bids for the IPO windows drawn alone (the screenshot tool), where no session
// has read the IPO master: a few issues open for bidding, and five bid levels for the depth.

#include <QDate>
#include <QString>

#include <memory>

#include "core/refdata/FundIpoRecords.h"

namespace ipo {

// A book-building issue on the series EQ, bid for between the two dates: price band 95 to 100,
// lot and minimum 150, a million shares of face value 10.
std::shared_ptr<CIPO> SampleIssue(const QString& name, const QString& number, const QString& symbol,
                                  const QString& exchange, const QDate& start, const QDate& end);

}  // namespace ipo
