#pragma once
// The news report: one program-wide banded report, rebound to the news window's print rows at
// every print. GUI thread only.

#include <QDateTime>
#include <QString>

#include <memory>

#include "widgets/print/ReportWriter.h"

namespace market {

// The report, laid out on first use.
print::ReportWriter& rptNews();
// Binds the rows, the text boxes' fields and the print-time labels; controls are found by kind
// and name, so others keep their design-time texts.
void BindNewsReport(print::ReportWriter& report, std::shared_ptr<const data::RecordSet> rows,
                    const QString& newsType, const QString& user, const QDateTime& printedAt);
// Shows the report's preview, or repaints the one open. Like every preview it is closed at
// log-off and at a workspace switch.
void ShowNewsReport();

}  // namespace market
