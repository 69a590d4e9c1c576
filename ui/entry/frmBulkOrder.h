#pragma once
// The bulk order window: a grid of up to 1000 orders read from a bulk order file, placed in one
// pass that sends a row, waits for the reply the notification road passes on, and sends the
// next. Each row sent is marked "YES" in its own line of the file at once, through an atomic
// rewrite while the window holds the file locked; rows the checks refused stay in the grid,
// in red, and are never sent. GUI thread only.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

#include <functional>

#include "core/forms/VbForm.h"
#include "entry/BulkOrderFile.h"
#include "widgets/grid/DataGrid.h"

class frmBulkOrder : public forms::VbForm {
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
    Q_INVOKABLE void SendBulkOrder();
    Q_INVOKABLE void ProcessDownload();
    Q_INVOKABLE void ResetOrderStatus();
    Q_INVOKABLE void DeleteRow();
    Q_INVOKABLE void Browse();
    Q_INVOKABLE void Save();

    grid::DataGrid& grid() { return *grdBulkOrder_; }
    bool Sending() const { return sending_; }
    int16_t SendCount() const { return sendCount_; }
    const QStringList& FileLines() const { return fileLines_; }

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void Build();
    void SetPassButtons(bool enabled);
    void EndPass(bool fetchNow);
    bool SendCurrentRow();
    bool Lock();
    void Unlock();
    void Stop(const QString& why);
    void SyncRowCount();
    QString Word() const;

    grid::DataGrid* grdBulkOrder_;
    QPushButton *Command1_, *Command2_, *Command3_, *Command4_, *Command5_, *Command6_, *Command7_;
    QProgressBar* ProgressBar1_;
    QLabel *Label1_, *Label2_, *Label3_;
    QWidget* Picture1_;
    QWidget* Picture2_;
    bool dataChanged_ = false;
    bool placeStarted_ = false;
    bool sending_ = false;
    int16_t sendCount_ = 0;
    int16_t sentCount_ = 0;
    QStringList fileLines_;
    int lockFd_ = -1;
};
