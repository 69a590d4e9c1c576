#pragma once
// The IPO depth window: the bids of one IPO issue in five price levels with the total bid
// quantity and the terms, live from ScripMaster's IPO depth queue. At most five are open;
// the list of open windows keeps them in opening order and each window's Tag is its position.

#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "pelk/records/instruments.h"

namespace widgets {
class LookAheadList;
}  // namespace widgets

class QLabel;
class QLineEdit;
class QPushButton;
namespace forms {
class VbComboBox;
}
namespace grid {
class DataGrid;
}

class frmIPOStkQt : public forms::VbForm, public forms::OrderHandOver {
    Q_OBJECT
public:
    frmIPOStkQt();
    ~frmIPOStkQt() override;

    static constexpr int kMaxWindows = 5;

    // ---- the list of open windows ----
    // Opens, lists and shows a new window for the issue and asks for its depth. Null when five
    // are open already (the openers refuse a sixth with their message first).
    static frmIPOStkQt* GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                      int32_t statCount, const QString& exch, const QString& series,
                                      const QString& product);
    // NOTIFY 9995: the listed window of that handle pulls its queue, unless it is closing.
    static void CallResponse(intptr_t id);
    static int gIpoDepthCount();
    static frmIPOStkQt* Listed(int position);
    // The default instance only opens windows; it is never listed or shown.
    static bool IsOpener(const forms::FormBase& window);
    void MarkOpener() { opener_ = true; }
    static int gIpoDepthCurrent();
    static void ResetForTests();

    // ---- each window ----
    // The application window for the issue of the listed window at `tg`.
    Q_INVOKABLE void MW_IPOOrderEntry(int tg);
    // Only a buy applies for an issue; a sell opens a blank ticket.
    bool HandsOverSide(bool buy) const override { return buy; }
    void HandOverOrder(bool, int16_t index) override { MW_IPOOrderEntry(index); }
    // The ten issue labels from the issue of that instrument number; unchanged when none has it.
    void SetLabels(const QString& uniq);
    void cmdDepth_Click();
    void cmdRefresh_Click();
    void cmdGetSymbol_Click();
    void Command1_Click();
    void Command2_Click();
    void cmbexcode_Click();
    void txtSymbol_Change();
    void txtSymbol_KeyPress(int16_t& key);
    void lstDisp_Take(bool runDepth);
    // The list's chosen entry, trimmed; empty when none is chosen.
    QString ChosenSymbol() const;

    grid::DataGrid& grdThis() const { return *grid_; }
    // The terms, by design name.
    struct Terms {
        QLabel* lblIssType;
        QLabel* lblStDt;
        QLabel* lblEDate;
        QLabel* lblFloor;
        QLabel* lblCap;
        QLabel* lblLotSize;
        QLabel* lblMinQ;
        QLabel* lblRMax;
        QLabel* lblCut;
        QLabel* Vol;  // the issue size
        QLabel* tbq;  // the total bid quantity
    };
    const Terms& terms() const { return terms_; }
    QString UniqueSymbol() const;  // lblTemp
    QPushButton& cmdRefresh() const { return *cmdRefresh_; }
    QLineEdit& txtSymbol() const { return *txtSymbol_; }
    widgets::LookAheadList& lstDisp() const { return *list_; }
    forms::VbComboBox& cmbexcode() const { return *cmbExchange_; }
    forms::VbComboBox& cmbProduct() const { return *cmbProduct_; }
    bool closing() const { return closing_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;

private:
    bool opener_ = false;
    void buildControls();
    void preparememorydata();
    void PopulateEnums();
    void drain();
    void RandomAddRowsToGridDataSet(int level);
    void ask(const QString& unique, int32_t refresh);
    // Find Depth and Search: the window leaves its issue and asks for the new one.
    void switchTo(const QString& caption, const QString& unique, const QString& instrumentNo);
    void findInSymbolList(const QString& typed);
    void placeList();
    void fitHeight();
    void unlist();

    grid::DataGrid* grid_ = nullptr;
    QLabel* lblTemp_ = nullptr;
    Terms terms_{};
    QWidget* panel_ = nullptr;
    forms::VbComboBox* cmbExchange_ = nullptr;
    forms::VbComboBox* cmbProduct_ = nullptr;
    QLineEdit* txtSymbol_ = nullptr;
    widgets::LookAheadList* list_ = nullptr;
    QPushButton* cmdDepth_ = nullptr;
    QPushButton* cmdGetSymbol_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    bool closing_ = false;
    bool listed_ = false;
};
