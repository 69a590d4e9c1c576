#pragma once
// The tabbed depth window's ladder: the grid's columns, the records taken from the depth feed,
// the levels and statistics drawn from them and the up and down marks.

#include <QString>
#include <QStringList>

#include <array>

#include <cstdint>
#include <vector>

#include "depth/DepthRecord.h"
#include "depth/StkQtLayout.h"

class QLabel;

namespace forms {
class FormBase;
}

namespace depth {

// Edition 4's marks follow the up/down flag of the order-entry defaults dialog: a window reads
// it when it opens, so that the dialog is loaded then and not by its first record.
void TakeUpDownFlag();

// The row of the Rix and Vey equity masters holding the unique symbol, -1 when none.
int RixEquityRow(const QString& uniqueSymbol);

class StkQtLadder {
public:
    // Draws into the layout's controls; the window's caption names the exchange and symbol.
    StkQtLadder(StkQtLayout& layout, const forms::FormBase& window);
    StkQtLadder(const StkQtLadder&) = delete;
    StkQtLadder& operator=(const StkQtLadder&) = delete;

    // The columns of a grid no stored layout gave, in the theme's look.
    void prepareColumns(const QString& theme);
    // The instrument the ladder shows, and its product (the decimals follow it).
    const QString& uniqueId() const { return uniqueId_; }
    void setUniqueId(const QString& uniqueId) { uniqueId_ = uniqueId; }
    void setProduct(const QString& product) { product_ = product; }
    // Forgets the levels taken for the instrument shown before.
    void clearLevels();
    // Takes the records queued for the window; false when none came.
    bool takeQueued(int32_t window);
    // Records taken and not drawn yet.
    bool pending() const { return pending_; }
    void draw();
    // The quantities of the levels drawn last, best first.
    const QStringList& buyQuantities() const { return lstBuy_; }
    const QStringList& sellQuantities() const { return lstSell_; }

private:
    // A record of the all-levels view.
    void take(const pelk::records::DepthUpdateRec& rec);
    void drawFiveLevels(int rows, bool keepRows);
    void drawAllLevels();
    // `before`: the levels the rows show now (null: unknown); a row whose level is the same
    // keeps its cells.
    void writeSide(bool buy, const std::vector<Level>& levels, int rows, const QString& exchange,
                   const QString& symbol, int decimals, const std::vector<Level>* before);
    void setRowCount(int rows);
    void drawLabels(bool allLevels);
    // The instrument's symbol as the level cells judge it: the caption's, or in edition 4 (whose
    // caption ends with the Rix security name) the instrument table's, else the selected tab's.
    QString levelSymbol();
    // The caption read back, again only when it changed since the last draw.
    const ParsedCaption& shownCaption();
    void setIndicators();

    StkQtLayout& layout_;
    const forms::FormBase& window_;
    QString uniqueId_;
    QString product_;
    QString tickSymbol_;
    struct KeptCaption {
        QString caption;
        ParsedCaption parsed;
        bool known = false;
    } caption_;
    int32_t tickLtp_ = 0, previousTickLtp_ = 0;
    QStringList lstBuy_, lstSell_;
    // What the all-levels view wrote last, valid while the table is at `version`.
    struct DrawnLevels {
        std::vector<Level> buy, sell;
        uint64_t version = 0;
        QString exchange, symbol;
        int decimals = -1, rows = -1;
    } drawn_;
    // What the five-level view wrote last, on the same terms.
    struct DrawnFive {
        std::array<Level, 5> buy{}, sell{};
        std::array<double, 5> buyCum{}, sellCum{};
        uint64_t version = 0;
        QString exchange, symbol;
        int decimals = -1, rows = -1;
    } drawn5_;
    // What each statistics label was last given and from which value: an unchanged value is
    // neither formatted nor written again while the label still holds that text.
    struct ShownStat {
        double value = 0;
        int decimals = -1;
        QString text;
        bool known = false;
    };
    std::array<ShownStat, StkQtLayout::kStatCount> shownStats_;
    DepthView view_;
    PendingLevels levels_;
    // The newest record of a drain in the five-level view (its level lists are not read).
    pelk::records::DepthUpdateRec newest_{};
    bool pending_ = false;
};

}  // namespace depth
