#include "ipo/IpoLayout.h"

namespace ipo::layout {
namespace {

struct IssueColumn {
    const char* heading;
    const char* headingName;
    const char* value;
    int width;
};

const IssueColumn kIssueColumns[] = {
    {"Issue Name", "Label38(0)", "lblIssName", 2500}, {"Issue Type", "lblMin", "lblIssType", 1550},
    {"Start Date", "lblInc", "lblStDt", 1300},        {"End Date", "lblctime", "lblEDate", 1300},
    {"Floor Price", "Label2", "lblFloor", 1050},      {"Cap Price", "Label3", "lblCap", 950},
    {"Lot Size", "lblLot", "lblLotSize", 850},        {"Discount", "Label12", "lblDiscount", 950},
    {"Min Qty", "lblMinQty", "lblMinQ", 850},         {"Retail Maxval", "Label8", "lblRMax", 1250},
    {"End Cut-off Time", "Label10", "lblCut", 1700},
};

}  // namespace

QFrame* IssueBand(QWidget* parent, int top) {
    QFrame* band = Area(parent, "Frame1", QStringLiteral("IPO Details"), 0, top, 15300, 990);
    int left = 100;
    bool first = true;
    for (const IssueColumn& c : kIssueColumns) {
        CaptionLabel(band, QString::fromLatin1(c.heading), left, 300, c.width - 60, c.headingName);
        QLabel* v = Value(band, c.value, left, 540, c.width - 60, first ? 420 : 285);
        v->setStyleSheet(QStringLiteral("color: #000080;"));
        left += c.width;
        first = false;
    }
    return band;
}

void FitIssueBand(QFrame* band) {
    std::vector<std::vector<QWidget*>> columns;
    for (const IssueColumn& c : kIssueColumns) {
        auto* heading = band->findChild<QLabel*>(QString::fromLatin1(c.headingName));
        auto* value = band->findChild<QLabel*>(QString::fromLatin1(c.value));
        if (heading != nullptr && value != nullptr) {
            columns.push_back({heading, value});
        }
    }
    if (!columns.empty()) {
        FitRow(columns, band->width() - columns.front().front()->x());
    }
}

}  // namespace ipo::layout
