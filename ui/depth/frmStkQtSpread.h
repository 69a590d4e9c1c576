#pragma once
// The spread depth window: the five best buy levels of a futures spread in one grid and the five
// best sell levels in another, the spread's price differences, and its two legs. At most five
// are open; a window's slot is its Tag.

#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/forms/VbForm.h"
#include "depth/DepthRecord.h"

class QLabel;
class QPushButton;
namespace grid {
class DataGrid;
}

class frmStkQtSpread : public forms::VbForm {
    Q_OBJECT
public:
    frmStkQtSpread();
    ~frmStkQtSpread() override;

    static constexpr int kMaxWindows = 5;

    // The spread's figures: the buy side's four, then the sell side's three.
    enum class Stat { tbq, op, hp, ltt, tsq, ltp, lp, Count };

    // A symbol that is no spread of the derivatives master opens an empty window that takes no
    // slot and sends nothing.
    static frmStkQtSpread* GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                         int32_t count, const QString& exch, const QString& series,
                                         const QString& product);
    // The window for a spread whose legs the master gave ("<leg 1>|<leg 2>|"; empty: none).
    static frmStkQtSpread* OpenSpread(const QString& isymbol, const QString& iusymbol,
                                      const QString& exch, const QString& series,
                                      const QString& product, const QString& legSymbols);
    static void CallResponse(intptr_t id);
    static frmStkQtSpread* Window(int slot);
    static int WindowCount();
    static bool Muted();
    static void ResetForTests();

    int slot() const { return slot_; }
    grid::DataGrid& grdThis() const { return *buy_; }
    grid::DataGrid& grdThis1() const { return *sell_; }
    QString LabelText(Stat stat) const;
    QString LegsText() const;
    bool UpShown() const;
    bool DownShown() const;
    bool RefreshEnabled() const;
    bool pending() const { return pending_; }
    void SetSPDSymbol(const QString& legs);
    void cmdRefresh_Click();
    void SPDOrderBook();
    bool LayoutChanged = false;

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;

private:
    static QString LayoutFile();
    void buildGrid(grid::DataGrid& g, bool buy);
    // The header of both grids in the face and size of the index watch grid's header.
    void takeIndexWatchHeader();
    void loadLayout();
    void saveLayoutAsked();
    void drain();
    void draw();
    void escape();
    static void SetMuted(bool muted);

    int slot_ = -1;
    grid::DataGrid* buy_ = nullptr;
    grid::DataGrid* sell_ = nullptr;
    QLabel& stat(Stat which) const;

    QLabel* legs_ = nullptr;
    std::array<QLabel*, static_cast<size_t>(Stat::Count)> stats_{};
    QLabel* up_ = nullptr;
    QLabel* down_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QString product_;   // lblCurVal
    QString uniqueId_;  // lblTemp
    depth::DepthView view_;
    bool pending_ = false;
    // The screen's ratios to the design screen, as the window was scaled at load (a grid built
    // again later takes them).
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    QSize scaledSize_;  // the design size on this screen
};
