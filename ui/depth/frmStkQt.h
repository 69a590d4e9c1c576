#pragma once
// The tabbed market depth window: the depth ladder of one instrument at a time (five levels, or
// in editions 3 and 4 every level held) with the day's statistics, one tab per instrument (up to
// 100), live from ScripMaster's depth queue. At most five are open; a window's slot is its Tag.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "core/notification/PaintTick.h"
#include "depth/StkQtLadder.h"
#include "depth/StkQtLayout.h"
#include "depth/StkQtOrders.h"
#include "depth/StkQtSymbolStrip.h"
#include "depth/StkQtTabs.h"

class QLineEdit;
class QTabBar;

namespace modules {
class MainWindowCalls;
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
    static constexpr int kMaxTabs = depth::StkQtTabs::kMaxTabs;

    // ---- class level ----
    // Opens a window for the instrument in the first free slot; null when five are open (the
    // openers refuse a sixth with their message first).
    // `make` gives the window of an instance number: another layout's class for its opener.
    static frmStkQt& Numbered(int instance);
    static frmStkQt* GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                   int32_t statCount, const QString& exch, const QString& series,
                                   const QString& product, QString& board,
                                   frmStkQt& (*make)(int instance) = &Numbered);
    // Drains the queue of the window whose handle is the id now, and draws it unless it drew
    // less than the draw interval ago (then at the next beat).
    static void CallResponse(intptr_t id);
    // NOTIFY 9998 for the window whose handle is the id: its queue is taken and drawn at the
    // next beat of the live windows.
    static void PricesQueued(intptr_t id);
    static frmStkQt* Window(int slot);
    static int DepthWindowCount();
    // The window showing the unique symbol, null when none.
    static frmStkQt* FindByDepthName(const QString& uniqueSymbol);
    static bool DepthWindowsLive();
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
    QString CurrThemeName() const { return themeName_; }
    void setCurrThemeName(const QString& theme);
    bool LayoutChanged() const;
    void setLayoutChanged(bool changed);
    grid::DataGrid& grdThis() const { return layout_.grid(); }
    QTabBar& tabStkQt() const { return layout_.tabs(); }
    // The selected tab's instrument shown, when another one is.
    void ShowSelectedTab();
    const QStringList& lstBuy() const { return ladder_.buyQuantities(); }
    const QStringList& lstSell() const { return ladder_.sellQuantities(); }
    using Stat = depth::StkQtLayout::Stat;
    QString LabelText(Stat which) const;
    bool DetailShown() const;
    bool UpShown() const;
    bool DownShown() const;
    QString isLevelCaption() const;
    bool pending() const { return ladder_.pending(); }

    void GenerateTab(const QString& symbol, const QString& board);
    // Selects a tab from code and shows its instrument, as a click on it does; nothing is
    // asked again when the window already shows it, unless `always`.
    void SelectTab(int index, bool always = false);
    void tabStkQt_MouseDown(int button);
    // A right release on the strip pops the main window's tab menu.
    void tabStkQt_MouseUp(int button);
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
    QLineEdit& txtSymbol() const { return layout_.symbol(); }
    forms::VbComboBox& cmbexcode() const { return layout_.exchange(); }
    forms::VbComboBox& cmbProduct() const { return layout_.product(); }
    QString lbltxtBoard() const;
    widgets::LookAheadList& lstDisp() const { return layout_.list(); }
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
    // The symbol and tab strips under the grid, on this screen.
    int StripsPx() const { return layout_.stripsPx(); }
    // A length of the design screen on this one, across.
    int ScaledX(int px) const { return layout_.scaledX(px); }
    // The statistics and the symbol strip, which a window of another layout places itself.
    QFrame& fraDetailSection() const { return layout_.detail(); }
    QFrame& fraSymbolSelec() const { return layout_.symbolStrip(); }
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's parts, the wiring of their controls to its commands.
    void wireButtons();
    void wireGrid();
    void drain();
    void draw();
    // At the beat: the queue taken and what it brought drawn.
    void takeAtBeat();
    void fnStkQtTabClick();
    void request(int32_t refresh);
    void setCaptionFor(const QString& exch, const QString& type, const QString& symbol,
                       const QString& uniqueSymbol);
    void closeWithEscape();
    void askSaveLayout();
    void popupMenu(const QPoint& global);
    // The two remove items of a popup shown unless the first tab is the only one.
    void showRemoveItems(const modules::MainWindowCalls& main, const char* remove,
                         const char* removeAll) const;
    // The items that act on the session, usable only while it is logged on.
    static void fnEnableTabMenus(const modules::MainWindowCalls& main, bool loggedOff);
    static void SetLive(bool live);

    depth::StkQtLayout layout_{*this};
    depth::StkQtLadder ladder_{layout_, *this};
    depth::StkQtSymbolStrip symbolStrip_{*this, layout_};
    depth::StkQtTabs tabs_{*this, layout_};
    depth::StkQtOrders orders_;
    int slot_ = -1;
    QString depthName_;
    QString themeName_;
    bool closing_ = false;
    QPoint mouse_;
    QElapsedTimer lastDraw_;
    notification::PaintTick::Client beat_{[this] { takeAtBeat(); }};
};
