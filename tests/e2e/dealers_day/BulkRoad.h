// The dealer's bulk upload as the day's steps drive it: a file of orders written beside the
// test, browsed in Trading > Batch Upload, and the grid and file read back.
#pragma once
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>

#include "DealersDay.h"
#include "core/refdata/MarketDisplayNames.h"

namespace dealersday {

// A limit buy line of a bulk upload file at the price, as a spreadsheet writes it.
inline QString BulkLine(const pelk::gen::Instrument& i, int quantity, const QString& price,
                        const QString& investor) {
    return QStringList{refdata::MarketDisplayNames().NseEquity,
                       "EQUITY",
                       QString::fromStdString(i.symbol),
                       QString::fromStdString(i.series),
                       "DELIVERY",
                       QString::number(quantity * i.lotSize),
                       "DAY",
                       price,
                       investor,
                       "BUY",
                       "LMT",
                       "",
                       "NO",
                       "0",
                       ""}
        .join(u',');
}

// A bulk upload file of the lines, under its captions; false when it cannot be written.
inline bool WriteBulkFile(const QString& path, const QStringList& lines) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    f.write(QStringLiteral("Exch,Product,Symbol,Series,Segment Type,Qty,FillType,Price,"
                           "Client Id,B/S,PriceType,Trigger Price,Sent,ExpDate,Board\r\n")
                .toLocal8Bit());
    for (const QString& l : lines) {
        f.write(l.toLocal8Bit() + "\r\n");
    }
    return true;
}

class BulkRoad : public DealersDay {
protected:
    // The first demo equities of the NSE market, as the masters know them.
    static std::vector<const pelk::gen::Instrument*> NseEquities(size_t n) {
        std::vector<const pelk::gen::Instrument*> out;
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity && out.size() < n) {
                out.push_back(&i);
            }
        }
        return out;
    }
    // A resting limit buy line of the file, as a spreadsheet writes it.
    static QString Line(const pelk::gen::Instrument& i, int quantity, const QString& investor) {
        return BulkLine(i, quantity, Price(i.basePrice1e4 - 4 * i.tickSize1e4), investor);
    }
    QString Write(const QStringList& lines) {
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("orders.csv"));
        EXPECT_TRUE(WriteBulkFile(path, lines));
        return path;
    }
    static QStringList FileLines(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLocal8Bit(f.readAll())
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Trading > Batch Upload, the file browsed; `work` runs in the window, which it must close.
    void InBulkWindow(const QString& path, const std::function<void(forms::FormBase&)>& work) {
        bool ran = false;
        prompt_.onModal([&](forms::FormBase& w) {
            ran = true;
            prompt_.answerOpenFile(path);
            hands::Click(Control<QPushButton>("frmBulkOrder", "Command5"));
            const QPointer<QWidget> window = w.widget();
            work(w);
            // A session ended meanwhile (the server lost) unloads the window with the others.
            if (!window) {
                return;
            }
            hands::Click(Control<QPushButton>("frmBulkOrder", "Command2"));
            if (window && w.Visible()) {
                w.Hide();  // the close question's answer, when one came, ended it already
            }
        });
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniBulkOrder"))));
        ASSERT_TRUE(ran) << "the bulk order window did not open";
    }
    // The grid's rows as it shows them, captions first.
    static QStringList GridRows() {
        QStringList rows = Rows("frmBulkOrder", "grdBulkOrder");
        rows.removeAll(QString());
        return rows;
    }

    QTemporaryDir dir_;
};

}  // namespace dealersday
