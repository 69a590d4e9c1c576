// The tickets of the day opened, used, closed and opened again: each opening shows what the
// first one showed (its caption, its lists, its fields), also after another user's session.
#include <QLabel>

#include "DealersDay.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

QString SecurityName(const QString& symbol) {
    for (const pelk::gen::Instrument& i :
         pelk::gen::BuildUniverse(pelk::gen::Options{}).instruments) {
        if (i.segment == pelk::gen::Segment::NseEquity &&
            QString::fromStdString(i.symbol) == symbol) {
            return QString::fromStdString(i.securityName);
        }
    }
    return {};
}

TEST_F(DealersDay, EveryTicketFromTheWatchIsCaptionedWithItsInstrumentsName) {
    for (int pass = 0; pass < 2; ++pass) {
        for (const int row : {2, 3}) {
            const QString symbol = WatchRowSymbol(row);
            OpenTicketFromWatch(row, false);
            const QString name = SecurityName(symbol);
            ASSERT_FALSE(name.isEmpty()) << symbol.toStdString();
            EXPECT_EQ(Form("frmEQOrderEntry")->Caption(),
                      QStringLiteral("Pelk Order Entry - ") + name + QStringLiteral("(NR)"))
                << "row " << row << ", pass " << pass;
            CloseTicket();
        }
        if (pass == 0) {
            LogOffAndOn(QStringLiteral("DEALER01"));
        }
    }
}

}  // namespace
