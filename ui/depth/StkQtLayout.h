#pragma once
// The tabbed depth window's controls top to bottom (the ladder's grid, the statistics, the
// symbol strip, the tab strip), its sizes on this screen, the split and level views and its
// place in the workspace. The window wires the controls to its commands.

#include <QString>

#include <array>
#include <cstddef>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSize;
class QTabBar;
class QVBoxLayout;
namespace forms {
class VbComboBox;
class VbForm;
}  // namespace forms
namespace grid {
class DataGrid;
}
namespace widgets {
class LookAheadList;
}

namespace depth {

class StkQtLayout {
public:
    // Builds the controls into the form, in the order of the focus.
    explicit StkQtLayout(forms::VbForm& form);
    StkQtLayout(const StkQtLayout&) = delete;
    StkQtLayout& operator=(const StkQtLayout&) = delete;

    // The window's width and the height its statistics add below the grid, as the window's
    // kind lays them out; asked whenever the height is fitted.
    void setSizes(std::function<int()> widthPx, std::function<int()> detailBelowPx);

    grid::DataGrid& grid() const { return *grid_; }
    QTabBar& tabs() const { return *tabs_; }
    QFrame& detail() const { return *detail_; }
    QFrame& symbolStrip() const { return *select_; }
    forms::VbComboBox& exchange() const { return *exchange_; }
    forms::VbComboBox& product() const { return *product_; }
    QLineEdit& symbol() const { return *symbol_; }
    widgets::LookAheadList& list() const { return *list_; }
    QPushButton& depthButton() const { return *depth_; }
    QPushButton& getSymbol() const { return *getSymbol_; }
    QPushButton& split() const { return *split_; }
    QPushButton& level() const { return *level_; }
    QPushButton& print() const { return *print_; }
    QLabel& board() const { return *board_; }
    QLabel& workspaceIndex() const { return *workspaceIndex_; }
    QLabel& up() const { return *up_; }
    QLabel& down() const { return *down_; }
    // The statistics' values, in the order they are laid out.
    enum class Stat {
        tbq,
        tsq,
        ltp,
        ltq,
        ltt,
        op,
        hp,
        lp,
        cp,
        atp,
        H52,
        L52,
        CH,
        CL,
        Vol,
        Net,
        Netper,
        MarketPE,
        NoOfTrades,
        TotNoOfTrades,
        BuyOrdVWAP,
        SellOrdVWAP,
        FaceValue,
        MarketLot,
        TickPrice,
        kCount
    };
    static constexpr std::size_t kStatCount = static_cast<std::size_t>(Stat::kCount);
    QLabel& stat(Stat which) const { return *stats_[static_cast<std::size_t>(which)]; }

    // Lays the window out for the design screen and scales it to this one; `boldValues`: the
    // statistics' values in bold.
    void scaleToScreen(bool boldValues);
    // The ladder's width and the statistics' height, of the window laid out as it is built.
    int ladderWidthPx() const;
    int detailPx() const;
    // The five levels' grid, and the symbol and tab strips under it, on this screen.
    int gridPx() const;
    int stripsPx() const;
    // A length of the design screen on this one, across and down.
    int scaledX(int px) const;
    int scaledY(int px) const;
    // The theme's colours and fonts, its fonts at the window's scale.
    void applyTheme(const QString& theme);
    // The cells and the header in the faces of the index watch's grid, at the theme's forced
    // sizes.
    void takeIndexWatchFaces();
    bool allLevelsView() const;
    // Shows or hides the statistics, and the window grows or shrinks by them.
    void toggleDetail();
    // Switches between the five levels and all of them.
    void toggleLevels();
    void fitGrid();
    // Narrows the last shown column by what the vertical bar covers while it shows.
    void fitColumns();
    // The column widths are new: none is narrowed.
    void forgetNarrowed() { narrowed_ = {}; }
    // The window's height for its grid and the detail section, and the least the user may
    // drag it to.
    void fitHeight();
    // At the workspace's bottom right, above the windows docked along its foot.
    void placeAtBottomRight();

private:
    void buildGrid(QVBoxLayout* column);
    void buildStatistics(QVBoxLayout* column);
    void buildSymbolStrip(QVBoxLayout* column);
    void buildTabStrip(QVBoxLayout* column);
    void setHeight(int px);
    // The same around a grid of that height.
    void fitHeight(int gridNow);
    // The five levels' scroll bars: none, unless the workspace leaves the grid short of them.
    int fiveLevelBars() const;
    // What the sub-window adds around the form: its caption and borders.
    QSize frameBorder() const;
    // Top of the windows docked along the workspace's foot, in its pixels; -1 outside it.
    int footTop() const;

    forms::VbForm& form_;
    std::function<int()> widthPx_;
    std::function<int()> detailBelowPx_;
    grid::DataGrid* grid_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QFrame* detail_ = nullptr;
    QFrame* select_ = nullptr;
    forms::VbComboBox* exchange_ = nullptr;
    forms::VbComboBox* product_ = nullptr;
    QLineEdit* symbol_ = nullptr;
    widgets::LookAheadList* list_ = nullptr;
    QPushButton* depth_ = nullptr;
    QPushButton* getSymbol_ = nullptr;
    QPushButton* split_ = nullptr;
    QPushButton* level_ = nullptr;
    QPushButton* print_ = nullptr;
    QLabel* board_ = nullptr;
    QLabel* workspaceIndex_ = nullptr;
    QLabel* up_ = nullptr;
    QLabel* down_ = nullptr;
    // The column fitColumns narrowed, its width then and what it gave up.
    struct Narrowed {
        int column = -1;
        int px = 0;
        int by = 0;
    };
    Narrowed narrowed_;
    std::array<QLabel*, kStatCount> stats_{};
    int minHeight_ = 0;
    // The statistics' whole height on this screen; they may show in less and scroll.
    int detailFullPx_ = 0;
    // The screen's ratios to the design screen, as the window was scaled at load.
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    bool heightFitted_ = false;
};

}  // namespace depth
