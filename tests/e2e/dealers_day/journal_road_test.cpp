// What the day's journal keeps of the dealer's day: each line once, and each saying what happened.

#include <QDir>
#include <QFile>

#include "DealersDay.h"

namespace {

using namespace dealersday;

// The lines of the session's day journal, without their stamps.
QStringList DayJournal(const uitest::WorkstationRoad& road) {
    const QDir logs(QString::fromStdString((road.root() / "Corvane" / "Pelk" / "Logs").string()));
    QStringList lines;
    for (const QString& name : logs.entryList({QStringLiteral("DayJournal*")}, QDir::Files)) {
        QFile file(logs.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromLatin1(file.readAll()).split(u'\n')) {
                lines << line.section(QStringLiteral(" >> "), 1);
            }
        }
    }
    return lines;
}

// A buy that trades: the exchange's confirmation and trade lines are kept once each, and the
// log-on's greeting names the last log-on's time.
TEST_F(DealersDay, TheDayJournalKeepsEachExchangeLineOnce) {
    BuyThatTrades(1);
    QStringList exchange;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            exchange = DayJournal(road_).filter(QStringLiteral("Exch :"));
            return exchange.size() >= 2;
        },
        kAnswerMs))
        << exchange.join('\n').toStdString();
    uitest::ProcessEventsFor(300);
    exchange = DayJournal(road_).filter(QStringLiteral("Exch :"));
    for (const QString& line : exchange) {
        EXPECT_EQ(exchange.count(line), 1) << line.toStdString();
    }
    const QStringList greeting = DayJournal(road_).filter(QStringLiteral("Last Logon Time"));
    ASSERT_FALSE(greeting.isEmpty());
    static const QRegularExpression withTime(
        QStringLiteral(R"(Last Logon Time \d\d/\d\d/\d{4}: \d\d:\d\d:\d\d)"));
    EXPECT_TRUE(withTime.match(greeting.front()).hasMatch()) << greeting.front().toStdString();
}

}  // namespace
