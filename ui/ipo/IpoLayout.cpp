/*
 * Builds the band of issue labels from one table and later refits its columns to the frame's
 * width. Both functions walk kIssueColumns in the same order, so a row's place in the table is
 * also its index in the headings array.
 */
#include "ipo/IpoLayout.h"

namespace ipo::layout {
namespace {

struct IssueColumn {
    const char* heading;
    const char* headingName;
    // A pointer to member names the IssueBand field that receives the value label, so one loop can
    // fill them all.
    QLabel* IssueBand::*value;
    const char* valueName;
    int width;
};

const IssueColumn kIssueColumns[] = {
    {"Issue Name", "Label38(0)", &IssueBand::lblIssName, "lblIssName", 2500},
    {"Issue Type", "lblMin", &IssueBand::lblIssType, "lblIssType", 1550},
    {"Start Date", "lblInc", &IssueBand::lblStDt, "lblStDt", 1300},
    {"End Date", "lblctime", &IssueBand::lblEDate, "lblEDate", 1300},
    {"Floor Price", "Label2", &IssueBand::lblFloor, "lblFloor", 1050},
    {"Cap Price", "Label3", &IssueBand::lblCap, "lblCap", 950},
    {"Lot Size", "lblLot", &IssueBand::lblLotSize, "lblLotSize", 850},
    {"Discount", "Label12", &IssueBand::lblDiscount, "lblDiscount", 950},
    {"Min Qty", "lblMinQty", &IssueBand::lblMinQ, "lblMinQ", 850},
    {"Retail Maxval", "Label8", &IssueBand::lblRMax, "lblRMax", 1250},
    {"End Cut-off Time", "Label10", &IssueBand::lblCut, "lblCut", 1700},
};
// Both loops index headings by table row, so a row added without enlarging the array would write
// past its end; this stops the build instead.
static_assert(std::size(kIssueColumns) == std::tuple_size_v<decltype(IssueBand::headings)>);

}  // namespace

IssueBand NewIssueBand(QWidget* parent, int top) {
    IssueBand band{};
    band.Frame1 = Area(parent, "Frame1", QStringLiteral("IPO Details"), 0, top, 15300, 990);
    int left = 100;
    size_t column = 0;
    for (const IssueColumn& c : kIssueColumns) {
        // The 60 twips taken off leave a gap between columns: the first label runs from 100 to
        // 2540 and the next starts at 2600.
        band.headings[column] = CaptionLabel(band.Frame1, QString::fromLatin1(c.heading), left, 300,
                                             c.width - 60, c.headingName);
        // The issue name gets 420 twips, above the 300 at which Value turns on word wrap, so a
        // long name can break.
        QLabel* v =
            Value(band.Frame1, c.valueName, left, 540, c.width - 60, column == 0 ? 420 : 285);
        v->setStyleSheet(QStringLiteral("color: #000080;"));
        band.*c.value = v;
        left += c.width;
        ++column;
    }
    return band;
}

void FitIssueBand(const IssueBand& band) {
    std::vector<std::vector<QWidget*>> columns;
    size_t column = 0;
    for (const IssueColumn& c : kIssueColumns) {
        columns.push_back({band.headings[column++], band.*c.value});
    }
    // Taking off the first heading's left offset makes the right margin equal to the left one.
    FitRow(columns, band.Frame1->width() - columns.front().front()->x());
}

}  // namespace ipo::layout
