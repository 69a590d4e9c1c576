#pragma once
// The two-exchange depth window: the five best levels of one equity on BSE and NSE side by side,
// in two bands of one grid, with a statistics block per exchange. Each record fills the half of
// the exchange it carries.

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/forms/VbForm.h"
#include "depth/DepthRecord.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace grid {
class DataGrid;
}

class frmNBStkQt : public forms::VbForm {
    Q_OBJECT
public:
    frmNBStkQt();
    ~frmNBStkQt() override;

    static constexpr int kMaxWindows = 5;

    // The statistics block's figures, in the block's order (rows of three); each exchange's
    // block holds one label of each.
    enum class Stat { tbq, tsq, ltq, hp, lp, ltp, op, cp, atp, H52, L52, ltt, CH, CL, Count };
    static constexpr size_t kStatCount = static_cast<size_t>(Stat::Count);

    // Opens a window for the equity; the windows the opener's walk hid are dropped first
    // (their filter removed, unloaded). Only isymbol is used.
    static frmNBStkQt* GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol, int32_t count,
                                     const QString& exch, const QString& product);
    static void CallResponse(intptr_t id);
    static frmNBStkQt* Window(int slot);
    static int WindowCount();
    static QString& CaptionSymbol();
    static bool Muted();
    static void ResetForTests();

    int slot() const { return slot_; }
    grid::DataGrid& grdThis() const { return *grid_; }
    // Element 0 NSE, 1 BSE.
    QString LabelText(Stat stat, int exchange) const;
    bool pending() const { return pending_[0] || pending_[1]; }
    QLineEdit& txtSymbol() const { return *txtSymbol_; }
    void cmdDepth_Click();
    // The instrument search in two-exchange mode; a picked equity is shown in this window.
    void cmdGetSymbol_Click();
    void cmdRefresh_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    bool event(QEvent* event) override;

private:
    void prepareMemoryData();
    void drain();
    void draw(int exchange);
    void clearLabels();
    QLabel& stat(int exchange, Stat which) const;
    void ask(const QString& symbol, int32_t refresh);
    static void SetMuted(bool muted);

    int slot_ = -1;
    grid::DataGrid* grid_ = nullptr;
    QWidget* panel_ = nullptr;
    QLineEdit* txtSymbol_ = nullptr;
    QPushButton* cmdDepth_ = nullptr;
    QPushButton* cmdGetSymbol_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    std::array<std::array<QLabel*, kStatCount>, 2> stats_{};
    std::array<depth::DepthView, 2> views_{};
    std::array<bool, 2> pending_{};
    QString lastSymbol_;
};
