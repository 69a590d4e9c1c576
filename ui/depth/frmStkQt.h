#pragma once
// The tabbed market depth window: the depth ladder of one instrument at a time (five levels, or
// in editions 3 and 4 every level held) with the day's statistics, one tab per instrument (up to
// 100), live from ScripMaster's depth queue. At most five are open; a window's slot is its Tag.

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <unordered_map>

#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "depth/DepthRecord.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QVBoxLayout;
namespace forms {
class VbComboBox;
}
namespace grid {
class DataGrid;
}

namespace widgets {
class LookAheadList;
}

class frmStkQt : public forms::VbForm, public forms::OrderHandOver, public forms::InstrumentBooks {
    Q_OBJECT
    // What the market watch's depth openers read and set by name.
    Q_PROPERTY(QString CurrThemeName READ CurrThemeName WRITE setCurrThemeName)
    Q_PROPERTY(QString UniqueSymbol READ DepthName)
public:
    frmStkQt();
    ~frmStkQt() override;

    static constexpr int kMaxWindows = 5;
    static constexpr int kMaxTabs = 100;

    // ---- class level ----
    // Opens a window for the instrument in the first free slot; null when five are open (the
    // openers refuse a sixth with their message first).
    // `make` gives the window of an instance number: another layout's class for its opener.
    static frmStkQt& Numbered(int instance);
    static frmStkQt* GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                   int32_t statCount, const QString& exch, const QString& series,
                                   const QString& product, QString& board,
                                   frmStkQt& (*make)(int instance) = &Numbered);
    // NOTIFY 9998: drains the queue of the window whose handle is the id.
    static void CallResponse(intptr_t id);
    static frmStkQt* Window(int slot);
    static int DepthWindowCount();
    // The window showing the unique symbol, null when none.
    static frmStkQt* FindByDepthName(const QString& uniqueSymbol);
    static bool DepthWindowsLive();
    static int16_t MenuDepthWindow();
    // The depth window last activated (its slot, of any depth kind): the ticker settings and
    // the board watch's tab commands act on it.
    static int16_t CurrentWindow();
    static void MakeCurrent(int slot);
    static bool& SkipTabClick();
    static bool& BulkTabAdd();
    static void ResetForTests();
    // The least time between two draws of a window (tests draw every record).
    static void SetDrawIntervalMs(int ms);

    // ---- each window ----
    int slot() const { return slot_; }
    QString DepthName() const { return depthName_; }
    void setDepthName(const QString& name) { depthName_ = name; }
    QString CurrThemeName() const { return themeName_; }
    void setCurrThemeName(const QString& theme);
    bool LayoutChanged() const;
    void setLayoutChanged(bool changed);
    grid::DataGrid& grdThis() const { return *grid_; }
    QTabBar& tabStkQt() const { return *tabs_; }
    const QStringList& lstBuy() const { return lstBuy_; }
    const QStringList& lstSell() const { return lstSell_; }
    QString LabelText(const char* name) const;
    bool DetailShown() const;
    bool UpShown() const;
    bool DownShown() const;
    QString isLevelCaption() const;
    bool pending() const { return pending_; }

    void GenerateTab(const QString& symbol, const QString& board);
    void fnStkQtTabClick();
    // Selects a tab from code and shows its instrument, as a click on it does; nothing is
    // asked again when the window already shows it, unless `always`.
    void SelectTab(int index, bool always = false);
    void tabStkQt_Click();
    void tabStkQt_MouseDown(int button);
    void cmdDepth_Click();
    // The instrument search in depth mode; a picked instrument is shown in this window.
    void cmdGetSymbol_Click();
    void cmdrefresh_Click();
    void isSplit_Click();
    void isLevel_Click();
    void grdThis_KeyPress(int16_t& key);
    // The double-click at a point of the grid's viewport.
    void grdThis_DblClickAt(const QPoint& point);
    // The tip over a cell: empty when no tip is shown.
    QString CellTip(int tableRow, int column) const;
    void MarketDepth_OrderEntry(const QString& verb, int16_t tag, bool normalOrder);
    void HandOverOrder(bool buy, int16_t index) override;
    void ShowInstrumentOrderBook() override { OrderBook(); }
    void ShowInstrumentTradeBook() override { TradeBook(); }
    Q_INVOKABLE void OrderBook();
    Q_INVOKABLE void TradeBook();
    Q_INVOKABLE void fnStkQtTrades() {}
    QLineEdit& txtSymbol() const { return *txtSymbol_; }
    forms::VbComboBox& cmbexcode() const { return *cmbExchange_; }
    forms::VbComboBox& cmbProduct() const { return *cmbProduct_; }
    QString lbltxtBoard() const;
    widgets::LookAheadList& lstDisp() const { return *list_; }
    // The symbol strip: the look-ahead of the symbol box and the entries it takes.
    Q_INVOKABLE void PopulateEnums();
    void txtSymbol_Change();
    void txtSymbol_GotFocus();
    void txtSymbol_KeyDown(int16_t& key);
    void txtSymbol_KeyPress(int16_t& key);

protected:
    // A window of another layout under its own form name.
    explicit frmStkQt(const QString& formName);
    // The window's width, and the height the detail section adds below the grid when shown,
    // on this screen.
    virtual int WidthPx() const;
    virtual int DetailBelowPx() const;
    // The five levels' grid, and the symbol and tab strips under it, on this screen.
    int GridPx() const;
    int StripsPx() const;
    // A length of the design screen on this one, across and down.
    int ScaledX(int px) const;
    int ScaledY(int px) const;
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The statistics label of that name, found once.
    QLabel* statLabel(const char* name) const;
    void buildControls();
    // The parts of the window top to bottom, then their wiring.
    void buildGrid(QVBoxLayout* column);
    void buildStatistics(QVBoxLayout* column);
    void buildSymbolStrip(QVBoxLayout* column);
    void buildTabStrip(QVBoxLayout* column);
    void wireButtons();
    void wireSymbolStrip();
    void wireTabsAndGrid();
    void prepareMemoryData();
    void drain();
    void take(const pelk::records::DepthUpdateRec& rec);
    void draw();
    void drawFiveLevels(int rows, bool keepRows);
    void drawAllLevels();
    // `before`: the levels the rows show now (null: unknown); a row whose level is the same
    // keeps its cells.
    void writeSide(bool buy, const std::vector<depth::Level>& levels, int rows,
                   const QString& exchange, const QString& symbol, int decimals,
                   const std::vector<depth::Level>* before);
    void setRowCount(int rows);
    void drawLabels(bool allLevels);
    // The instrument's symbol as the level cells judge it: the caption's, or in edition 4 (whose
    // caption ends with the Rix security name) the instrument table's, else the selected tab's.
    QString levelSymbol() const;
    void setIndicators();
    bool allLevelsView() const;
    void request(int32_t refresh);
    void setCaptionFor(const QString& exch, const QString& type, const QString& symbol,
                       const QString& uniqueSymbol);
    bool resolveSymbol(QString& symbol, QString& series) const;
    void closeWithEscape();
    void askSaveLayout();
    void popupMenu(const QPoint& global);
    static void SetLive(bool live);
    void setHeight(int px);
    // What the sub-window adds around the form: its caption and borders.
    QSize frameBorder() const;
    // The theme's colours and fonts, its fonts at the window's scale.
    void applyTheme();
    void fitGrid();
    // The window's height for its grid and the detail section, and the least the user may
    // drag it to.
    void fitHeight();
    // At the workspace's bottom right, above the windows docked along its foot.
    void placeAtBottomRight();
    // Top of the windows docked along the workspace's foot, in its pixels; -1 outside it.
    int footTop() const;
    // Narrows the last shown column by what the vertical bar covers while it shows.
    void fitColumns();
    // Puts the highlighted entry of the look-ahead into the box (and its board when `board`)
    // and hides the list.
    void takeListEntry(bool board);
    void placeList();
    void setSymbolText(const QString& text);

    int slot_ = -1;
    // The column fitColumns narrowed, its width then and what it gave up.
    struct Narrowed {
        int column = -1;
        int px = 0;
        int by = 0;
    };
    Narrowed narrowed_;
    QString depthName_;
    QString themeName_;
    QString curVal_;    // lblCurVal: the instrument type
    QString uniqueId_;  // lblTemp
    QString tickSymbol_;
    int32_t tickLtp_ = 0, previousTickLtp_ = 0;
    grid::DataGrid* grid_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QFrame* detail_ = nullptr;
    QFrame* select_ = nullptr;
    forms::VbComboBox* cmbExchange_ = nullptr;
    forms::VbComboBox* cmbProduct_ = nullptr;
    QLineEdit* txtSymbol_ = nullptr;
    widgets::LookAheadList* list_ = nullptr;
    QPushButton* cmdDepth_ = nullptr;
    QPushButton* cmdGetSymbol_ = nullptr;
    QPushButton* isSplit_ = nullptr;
    QPushButton* isLevel_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QLabel* lblBoard_ = nullptr;
    QLabel* lblWSIndex_ = nullptr;
    QLabel* up_ = nullptr;
    QLabel* down_ = nullptr;
    QStringList lstBuy_, lstSell_;
    // What the all-levels view wrote last, valid while the table is at `version`.
    struct DrawnLevels {
        std::vector<depth::Level> buy, sell;
        uint64_t version = 0;
        QString exchange, symbol;
        int decimals = -1, rows = -1;
    } drawn_;
    depth::DepthView view_;
    depth::PendingLevels levels_;
    bool pending_ = false;
    bool quickEntry_ = false;
    bool tabClickArmed_ = false;
    int tabSwitches_ = 0;  // switches that reached the request
    QString shownTab_;     // caption and board of the tab whose instrument is shown
    // Drawn per record, so found by the address of the name's text (a name given by another
    // text of the same letters is found once more).
    mutable std::unordered_map<const char*, QPointer<QLabel>> labels_;
    bool closing_ = false;
    bool isShown_ = false;
    int32_t minHeight_ = 0;
    // The screen's ratios to the design screen, as the window was scaled at load.
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    bool heightFitted_ = false;
    QPoint mouse_;
    QElapsedTimer lastDraw_;
    QTimer drawTimer_;
};
