#pragma once
// The market watch window's commands: the keys, the double-click and the context menu of its
// grid, the order entry from a row or a quick depth level, the windows opened for a row, the
// computed columns, and the commands of the key map and the menus. One per watch; the row it
// hands over is the focused watch's.

#include <QString>

#include <cstdint>

namespace controls {
class IQuoteGrid;
}
class QWidget;
class frmMW;

namespace watch {

// The items of the watch's pop-up menu, which the main window's menu runs on the focused watch.
enum class PopupCommand {
    AddScrip,
    RemoveScrip,
    SaveScrip,
    Customize,
    Export,
    ThemeEditor,
    MarketDepth,
    NBDepth,
    OptionChain,
    Instrument,
    ContractDetails,
    QuickAdd,
};

class WatchCommands {
public:
    explicit WatchCommands(frmMW& watch);

    // Whether the grid's key map acts on a key that the control with the keyboard gets.
    bool ownsKey(const QWidget* control, int16_t keyCode, int16_t shift) const;
    void keyDown(int32_t key, int32_t modifier);
    // "+" and "-" order, Escape forgets the type-ahead word, any other key searches with it.
    void keyPress(int16_t& keyAscii);
    void mouseDown(int32_t button, int32_t x, int32_t y);
    void doubleClick();
    // The right button's context menu (the main window's menus::miMWOptions), the left button's
    // first click the main window's items.
    void mouseUp(int32_t button, int32_t x, int32_t y);
    // The column menu item `index` (2 to 43) toggled.
    void columnItem(int16_t index);
    // Runs one command of the key map or the menu; a command whose window or procedure is not
    // there only logs.
    void run(const QString& command);
    void runPopup(PopupCommand command);

    void quickOrder(const QString& side);
    void fullOrder(const QString& side);
    // The full order at the quick depth's level chosen last.
    void depthLevelOrder(const QString& side);
    void oddLotOrder(const QString& side);
    void quickDepthOrder(const QString& side);

    void marketDepth();
    void twoExchangeDepth();
    void optionChain();
    void optionChainFromMark();
    void orderBook();
    void spreadOrderBook();
    void companyDetails();
    static QString CompanyPage(const QString& symbol);
    void customise();
    void editComputeColumn(const QString& field);
    QString nameComputeColumn(const QString& field, int16_t index);
    void exportRows();
    // The row taken off the watch, the prices and the field grid following.
    void removeScrip();

    // Forgets the type-ahead word that all watches share (tests).
    static void ForgetSearch();

private:
    controls::IQuoteGrid& grid() const;
    void tradeBook();
    void linkItems();
    void openMktDepth();
    void openMktSpdDepth();
    void openIPODepth();
    void openNBDepth();

    frmMW& watch_;
    int32_t pointerX_ = 1;
    int32_t pointerY_ = 1;
    bool fromDepth_ = false;
};

}  // namespace watch
