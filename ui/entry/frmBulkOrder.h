#pragma once
// The bulk order window: a grid of up to 1000 orders read from a bulk order file, placed in one
// pass that sends a row, waits for the server's answer to it (a line of the message centre),
// and sends the next. A row the server takes is marked "YES" in its own line of the file at
// once, through an atomic rewrite while the window holds the file locked; a row it refuses
// stays in the grid with the reason, and a lost link stops the pass with the row left without
// an answer named. Rows the checks refused stay in the grid, in red, and are never sent. Rows
// can also be typed into the entry panel under the grid, brought back into it to change their
// price or quantity, and deleted. GUI thread only.

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "entry/BulkOrderFile.h"
#include "entry/BulkOrderPanel.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

class frmBulkOrder : public forms::VbForm,
                     public forms::BulkOrders,
                     private entry::BulkOrderPanel::Window {
    Q_OBJECT
    Q_PROPERTY(QString FileNm MEMBER FileNm)
    Q_PROPERTY(bool LayoutChanged MEMBER LayoutChanged)
public:
    frmBulkOrder();
    ~frmBulkOrder() override;

    // What a pass calls outside the window; tests install their own.
    struct Hooks {
        std::function<void()> batchStart;         // BatchOrderStart of the order cache
        std::function<void(int32_t sent)> fetch;  // the books fetch the pass
    };
    static Hooks& hooks();

    QString FileNm;
    bool LayoutChanged = false;

    Q_INVOKABLE void PopulateEnums();
    Q_INVOKABLE void PrepareMemoryData();
    // Browse with a chosen file: the grid holds the file's unsent lines afterwards.
    Q_INVOKABLE bool LoadData();
    Q_INVOKABLE void CountRowsToSend();
    Q_INVOKABLE void PlaceOrders();
    Q_INVOKABLE void SendBulkOrder() override;
    // A line of the message centre while a pass runs: the answer to the row waiting for one
    // (taken: its line is marked sent and the row goes; refused: the row stays with the
    // reason), or the lost link, which stops the pass with the waiting row named.
    void BulkOrderLine(const QString& text) override;
    Q_INVOKABLE void ProcessDownload() override;
    Q_INVOKABLE void ResetOrderStatus();
    Q_INVOKABLE void DeleteRow();
    Q_INVOKABLE void Browse();
    Q_INVOKABLE void Save();

    // ---- The entry panel ----
    // Shows or hides the panel under the grid.
    Q_INVOKABLE void TogglePanel();
    // Submit: adds the panel's order as a row, or rewrites the row under modification.
    Q_INVOKABLE void Submit();
    // Brings the current row into the panel to change its price or quantity.
    Q_INVOKABLE void ModifyRow();
    // The panel's checks; true when the order may become a row.
    bool CheckEntryValidation();
    // The Close button and Esc: the close steps, then the window goes unless they call it off.
    Q_INVOKABLE bool CloseWindow();
    bool ModifyMode() const;
    // The entry panel, its controls under their design names.
    const entry::BulkOrderPanel& panel() const { return *panel_; }
    bool DataChanged() const { return dataChanged_; }

    grid::DataGrid& grid() override { return *grdBulkOrder_; }
    bool Sending() const override { return sending_; }
    int16_t SendCount() const { return sendCount_; }
    const QStringList& FileLines() const { return fileLines_; }
    // A field of the table's current row, as text.
    static QString Value(const grid::MemTable& t, const char* field);

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;

private:
    void Build();
    void SetPassButtons(bool enabled);
    void EndPass(bool fetchNow);
    bool SendCurrentRow();
    // The row of the checks of the pass for a file line; null when the line has none.
    const bulk::LoadedRow* CheckedRow(int line) const;
    // Rows the pass's checks refuse are marked and reported, as the load marks them.
    void MarkRefusedRows();
    bool Lock();
    void Unlock();
    void Stop(const QString& why);
    // The grid's table at the row of the file line; null when no row holds it.
    grid::MemTable* RowOfLine(int line);
    // The entry panel's calls.
    forms::VbForm& form() override { return *this; }
    void RowEntered(bool modified) override;
    void SyncRowCount() override;
    void EnablePlaceOrders() override;
    void SetBarLocked(bool locked) override;
    QString Word() const override;
    void ShowPanel(bool show) override;
    static QString StartText();
    // Never narrower than its button bar and panel need, and whole on the screen.
    void KeepWhole();
    QString LayoutFile() const;
    // The grid's rows as file lines, quoted, Sent "NO".
    QStringList RowLines() const;
    // A row's fields as a file line holds them, Sent "NO".
    QStringList RowValues(int row) const;
    // The row's own file line (Sent "NO") when the grid holds its fields cut; else empty.
    QString LineCutByGrid(int row) const override;
    void RewriteFile();

    grid::DataGrid* grdBulkOrder_;
    QPushButton *Command1_, *Command2_, *Command3_, *Command4_, *Command5_, *Command6_, *Command7_;
    QProgressBar* ProgressBar1_;
    QLabel *Label1_, *Label2_, *Label3_;
    QWidget* Picture2_;
    std::unique_ptr<entry::BulkOrderPanel> panel_;
    bool saveTag_ = false;  // rows of the loaded file were changed or deleted
    bool dataChanged_ = false;
    bool placeStarted_ = false;
    bool sending_ = false;
    int16_t sendCount_ = 0;
    int16_t sentCount_ = 0;
    int openedHeight_ = 0;    // folded, as the load scaled it to the screen
    int confirmedCount_ = 0;  // rows of the pass the server took
    int refusedCount_ = 0;    // rows of the pass the server refused
    // The row sent whose answer has not come.
    struct InFlight {
        int line = 0;
        QString client;
        QString label;  // symbol and investor, as the dealer is told of it
    };
    std::optional<InFlight> inFlight_;
    QStringList fileLines_;
    std::vector<bulk::LoadedRow> checked_;  // the file's lines as the pass checked them
    int lockFd_ = -1;
};
