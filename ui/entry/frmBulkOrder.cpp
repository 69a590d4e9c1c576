// The bulk order window: the grid, loading a bulk order file, and the paced sending pass.

#include "entry/frmBulkOrder.h"

#include "entry/BulkOrderPanel.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "books/BookShared.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/LaidOutForms.h"
#include "core/prompt/Prompt.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbString.h"
#include "entry/EntryServices.h"
#include "pelk/platform/files.h"
#include "pelk/platform/library.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/EntryRows.h"

using session::Edition;

namespace {

// The road asks for the next row once per reply while a pass runs.
}  // namespace

namespace pelkui_entry {

void RegisterFrmBulkOrder() {
    // Binds SendBulkOrder to the road that asks for the next row. It is the same method an answer
    // goes on with, and its opening test turns a call away while a row still waits.
    modules::RegisterWindow<frmBulkOrder>(QStringLiteral("frmBulkOrder"))
        .row(notification::EntryRows(), &notification::EntryRowRoad::bulkOrderNext,
             &frmBulkOrder::SendBulkOrder, modules::Reach::Create);
}

}  // namespace pelkui_entry

namespace {

// The grid's fields in column order, their widths and whether they are shown; the last two
// keep the row's own file line and why the checks refused it.
struct Field {
    const char* name;
    const char* caption;
    int size;
    int width;
    bool shown;
};
// The table fields and the grid columns are both made from this list, and the code finds them by
// name, so a renamed field must be renamed wherever it is read. The sizes come from
// bulk::FieldRoom, which keeps the grid and the file reader to the same limits. BoolHidd holds 1
// for a row that must not be sent.
constexpr Field kFields[] = {
    {"No", "No", 5, 40, true},
    {"Exch", "Exch", bulk::FieldRoom(bulk::Exch), 85, true},
    {"Product", "Product", bulk::FieldRoom(bulk::Product), 65, true},
    {"Symbol", "Symbol", bulk::FieldRoom(bulk::Symbol), 140, true},
    {"Segment", "Segment", bulk::FieldRoom(bulk::Segment), 70, true},
    {"Qty", "Qty", bulk::FieldRoom(bulk::Qty), 55, true},
    {"FillType", "FillType", bulk::FieldRoom(bulk::FillType), 55, true},
    {"Price", "Price", bulk::FieldRoom(bulk::Price), 60, true},
    {"Client Id", "Investor ID", bulk::FieldRoom(bulk::ClientId), 80, true},
    {"B/S", "B/S", bulk::FieldRoom(bulk::Side), 70, true},
    {"PriceType", "PriceType", bulk::FieldRoom(bulk::PriceType), 65, true},
    {"TriggerPrice", "TriggerPrice", bulk::FieldRoom(bulk::TriggerPrice), 75, true},
    {"BoolHidd", "BoolHidd", 10, 40, false},
    {"KeyF", "KeyF", 10, 40, false},
    {"ExpDate", "ExpDate", bulk::FieldRoom(bulk::ExpDate), 70, true},
    {"Board", "Board", bulk::FieldRoom(bulk::Board), 60, true},
    {"FileLine", "FileLine", 0, 40, false},
    {"Refusal", "Refusal", 0, 40, false},
};

// Finds BatchOrderStart in the order book library and calls it. The handle is kept across calls; a
// failed load leaves it 0, so the next pass tries again. A raised error ends in PlaceOrders'
// guard, which returns the window to idle before any row has gone out.
void DefaultBatchStart() {
    using Fn = int32_t();
    static uint32_t module = 0;
    if (module == 0) {
        module = platform::LoadLibrary("StockOrderBook");
        if (module == 0) {
            err::Raise(err::kFileNotFound, QStringLiteral("File not found: StockOrderBook"));
        }
    }
    auto* start = reinterpret_cast<Fn*>(platform::GetProcAddress(module, "BatchOrderStart"));
    if (start == nullptr) {
        err::Raise(453, QStringLiteral("Can't find DLL entry point BatchOrderStart"));
    }
    start();
}

const QString kQuote = QStringLiteral("\"");

// An empty value still gets its pair of quotes and its comma, so the columns after it keep their
// places.
QString QuotedLine(const QStringList& values) {
    QStringList q;
    for (const QString& v : values) {
        q << kQuote + v + kQuote;
    }
    return q.join(QLatin1Char(','));
}

QString HeaderLine() {
    return QuotedLine({QStringLiteral("Exch"), QStringLiteral("Product"), QStringLiteral("Symbol"),
                       QStringLiteral("Series"), QStringLiteral("Segment Type"),
                       QStringLiteral("Qty"), QStringLiteral("FillType"), QStringLiteral("Price"),
                       QStringLiteral("Client Id"), QStringLiteral("B/S"),
                       QStringLiteral("PriceType"), QStringLiteral("Trigger Price"),
                       QStringLiteral("Sent"), QStringLiteral("ExpDate"), QStringLiteral("Board")});
}

// A line whose Sent column says it went out (anything but NO and E), quoted or not.
bool MarkedSent(const QString& line) {
    const QStringList f = bulk::SplitLine(line);
    // A line too short to reach the Sent column says nothing about sending and counts as not sent.
    // The test also keeps the index below within the list.
    if (f.size() <= bulk::Sent) {
        return false;
    }
    // Upper-cased first, so "no" and "e" count like NO and E. An empty Sent field is neither of
    // them and counts as sent.
    const QString sent = f[bulk::Sent].toUpper();
    return sent != QLatin1String("NO") && sent != QLatin1String("E");
}

}  // namespace

// Reads the table's current record, unlike the grid's valueAt, which takes a row number. Callers
// that walk the table must set the record first.
QString frmBulkOrder::Value(const grid::MemTable& t, const char* field) {
    return t.fieldByName(QLatin1String(field)).toString();
}

// The two calls that leave this window: starting the batch and fetching the order book. They are
// one static set behind a reference, so a replacement holds for every instance.
frmBulkOrder::Hooks& frmBulkOrder::hooks() {
    static Hooks h{DefaultBatchStart,
                   [](int32_t sent) { mdlMain::ProcessOrderBookData(sent, false); }};
    return h;
}

frmBulkOrder::frmBulkOrder() : VbForm(QStringLiteral("frmBulkOrder")) {
    setHideOnClose(true);
    setCaption(QStringLiteral("Bulk Order"));
    Build();
}

// The lock is a bare file descriptor that no member closes by itself; without this it would stay
// open, and the file locked, after the window is gone.
frmBulkOrder::~frmBulkOrder() {
    Unlock();
}

QString frmBulkOrder::Word() const {
    return session::IsEdition(Edition::Ulvan) ? QStringLiteral("Batch") : QStringLiteral("Bulk");
}

// Runs once, from the constructor. The widgets made here belong to their Qt parents, so the plain
// pointers need no delete; the entry panel is held by a unique_ptr instead.
void frmBulkOrder::Build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    grdBulkOrder_ = new grid::DataGrid(this);
    grdBulkOrder_->setObjectName(QStringLiteral("grdBulkOrder"));
    grdBulkOrder_->setSpareWidthShared(true);
    column->addWidget(grdBulkOrder_, 1);
    Picture2_ = new QWidget(this);
    Picture2_->setObjectName(QStringLiteral("Picture2"));
    auto* bar = new QHBoxLayout(Picture2_);
    bar->setContentsMargins(0, 2, 0, 2);
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), Picture2_);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Command6_ = button("Command6", "Delete");
    Command5_ = button("Command5", "Browse");
    Command1_ = button("Command1", "Place Orders");
    Command3_ = button("Command3", "Save");
    Command2_ = button("Command2", "Close");
    Command7_ = button("Command7", "Modify");
    // The arrows themselves: the symbol font that draws them from digits is not on Linux.
    Command4_ = button("Command4", "");
    Command4_->setText(QStringLiteral("\u25BC"));
    Command4_->setToolTip(QStringLiteral("Click to see Order Entry Screen"));
    Command4_->setFixedWidth(28);
    Label1_ = new QLabel(QStringLiteral("Click to Place Bulk Order"), Picture2_);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label2_ = new QLabel(QStringLiteral("1"), Picture2_);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label3_ = new QLabel(QStringLiteral("   of   "), Picture2_);
    Label3_->setObjectName(QStringLiteral("Label3"));
    ProgressBar1_ = new QProgressBar(Picture2_);
    ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1_->setMinimum(0);
    ProgressBar1_->setTextVisible(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Command6_, Command5_, Command1_, Command4_, Command7_}) {
        bar->addWidget(w);
    }
    bar->addSpacing(12);
    bar->addWidget(Label1_);
    bar->addWidget(Label2_);
    bar->addWidget(Label3_);
    bar->addWidget(ProgressBar1_, 1);
    bar->addWidget(Command3_);
    bar->addWidget(Command2_);
    column->addWidget(Picture2_);
    panel_ =
        std::make_unique<entry::BulkOrderPanel>(static_cast<entry::BulkOrderPanel::Window&>(*this));
    column->addWidget(panel_->Picture1);
    Label2_->hide();
    Label3_->hide();
    ProgressBar1_->hide();
    // There is nothing to send yet. SendBulkOrder also reads this button: while it is enabled no
    // row goes out, so enabling it during a pass would hold the pass still.
    Command1_->setEnabled(false);

    connect(Command1_, &QPushButton::clicked, this, [this] { PlaceOrders(); });
    connect(Command5_, &QPushButton::clicked, this, [this] { Browse(); });
    connect(Command6_, &QPushButton::clicked, this, [this] { DeleteRow(); });
    connect(Command3_, &QPushButton::clicked, this, [this] { Save(); });
    connect(Command4_, &QPushButton::clicked, this, [this] { TogglePanel(); });
    connect(Command7_, &QPushButton::clicked, this, [this] { ModifyRow(); });
    connect(Command2_, &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frmBulkOrder.Command2_click()"), [&] {
            if (placeStarted_) {
                placeStarted_ = false;
                session::Flags().BulkSending = false;
            }
            CloseWindow();
        });
    });
    grdBulkOrder_->events.OnKeyDown = [this](int16_t& key, int16_t) {
        // 46 is the Delete key. It is ignored during a pass, when the rows stand for orders on
        // their way, and on an empty grid, where DeleteRow would answer with a message box.
        if (key == 46 && !sending_ && grdBulkOrder_->table().recordCount() > 0) {
            DeleteRow();
        }
    };
    grdBulkOrder_->events.OnKeyPress = [this](int16_t& key) {
        // Escape closes only while the Close button could. A pass or a locked bar disables that
        // button, so the key cannot get round it.
        if (key == 27 && Command2_->isEnabled()) {
            key = 0;
            CloseWindow();
        }
    };
    grdBulkOrder_->events.OnDblClick = [this] { ModifyRow(); };
    // A refused row says why under the pointer, as its line in the message window does.
    grdBulkOrder_->events.RowTip = [this](int row) {
        return grdBulkOrder_->valueAt(row, QStringLiteral("Refusal")).toString();
    };
    grdBulkOrder_->events.OnChangedColumnsWidth = [this](int) { LayoutChanged = true; };
    grdBulkOrder_->events.OnDragEndHeader = [this](int) { LayoutChanged = true; };
    grdBulkOrder_->setCustomDraw([this](int row, int, bool, bool, grid::CellStyle& style) {
        const grid::MemTable& t = grdBulkOrder_->table();
        // The field is looked for first, since the columns may come from a saved layout. Rows
        // marked 1, which a pass skips, are drawn in red.
        const int hidden = t.fieldIndex(QStringLiteral("BoolHidd"));
        if (hidden >= 0 &&
            vb::Trim(grdBulkOrder_->valueAt(row, QStringLiteral("BoolHidd")).toString()) ==
                QLatin1String("1")) {
            style.textColour = QColor(255, 0, 0);
        }
    });
    panel_->wire();
    setKeyPreview(true);
    setMinimumWidth(forms::Twips::toPx(9660));
    PrepareMemoryData();
    // From its place at the left, as wide as the design screen leaves it: the grid scrolls.
    resize(forms::Twips::toPx(11280), forms::Twips::toPx(5460));
}

QString frmBulkOrder::LayoutFile() const {
    return session::ConfigFilePath(QStringLiteral("BlkOrd"));
}

// Rebuilds the table from kFields and then the columns that name its fields. The old columns are
// removed first, because Load runs this a second time when the saved layout does not serve, and
// the grid would otherwise show two sets.
void frmBulkOrder::PrepareMemoryData() {
    grid::MemTable& t = grdBulkOrder_->table();
    t.close();
    t.clearFields();
    for (const Field& f : kFields) {
        t.addField(QLatin1String(f.name), grid::FieldKind::Text, f.size);
    }
    t.open();
    t.setKeyField(QStringLiteral("KeyF"));
    while (grdBulkOrder_->columnCount() > 0) {
        grdBulkOrder_->removeColumn(0);
    }
    for (const Field& f : kFields) {
        grid::GridColumn c;
        c.name = QLatin1String(f.name);
        c.caption = QLatin1String(f.caption);
        c.fieldName = QLatin1String(f.name);
        c.width = f.width;
        c.visible = f.shown;
        grdBulkOrder_->addColumn(c);
    }
    grdBulkOrder_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
}

// What the status line says before a pass.
QString frmBulkOrder::StartText() {
    return session::IsEdition(Edition::Ulvan) ? QStringLiteral("Click for Batch Upload")
                                              : QStringLiteral("Click to Place Bulk Order");
}

void frmBulkOrder::Load() {
    err::Guard(QStringLiteral("frmBulkOrder.Form_Load"), [&] {
        move(forms::Twips::toPx(4000), forms::Twips::toPx(3000));
        resize(width(), forms::Twips::toPx(5460));
        PopulateEnums();
        forms::ScaleLaidOutForm(*this);
        Label1_->setText(StartText());
        KeepWhole();
        // A saved layout that lacks the row's own file line is not ours: build the columns.
        if (!QFileInfo::exists(LayoutFile()) ||
            grdBulkOrder_->loadLayout(LayoutFile()) != grid::LayoutResult::Loaded ||
            grdBulkOrder_->table().fieldIndex(QStringLiteral("FileLine")) < 0 ||
            grdBulkOrder_->table().fieldIndex(QStringLiteral("Refusal")) < 0) {
            PrepareMemoryData();
        }
        // The window starts with no rows, whichever way its columns came about; the row count in
        // the session flags must then follow.
        grdBulkOrder_->table().clearRows();
        SyncRowCount();
        books::WidenToShowSideQuantityPrice(*this, *grdBulkOrder_);
        panel_->ExpDT->setDate(QDate::currentDate());
        if (session::IsEdition(Edition::Ulvan)) {
            panel_->cmbsettype->setEnabled(false);
        }
        // Taken last, after scaling and fitting, because ShowPanel goes back to this height
        // whenever the panel is folded.
        openedHeight_ = height();
    });
}

// The session flag is a copy and does not follow the table by itself. Code that adds or removes
// rows has to call this afterwards, or readers of the flag see the old count.
void frmBulkOrder::SyncRowCount() {
    session::Flags().BulkOrderRows = grdBulkOrder_->table().recordCount();
}

// A modified row belongs to the file in hand, so saveTag_ makes the next Save rewrite that file. A
// new row drops the file name instead, and Save then asks where to write the whole grid. Both set
// dataChanged_, which makes PlaceOrders save before it sends.
void frmBulkOrder::RowEntered(bool modified) {
    if (modified) {
        saveTag_ = true;
    } else {
        FileNm.clear();
    }
    dataChanged_ = true;
}

void frmBulkOrder::EnablePlaceOrders() {
    Command1_->setEnabled(true);
}

// Unlike SetPassButtons this also locks the grid, Place Orders and the panel arrow. With Close
// disabled, Escape during a modification asks whether to abort it and does not close the window.
void frmBulkOrder::SetBarLocked(bool locked) {
    for (QPushButton* b :
         {Command1_, Command2_, Command3_, Command4_, Command5_, Command6_, Command7_}) {
        b->setEnabled(!locked);
    }
    grdBulkOrder_->setEnabled(!locked);
    setCloseButtonEnabled(!locked);
}

void frmBulkOrder::Browse() {
    if (sending_) {
        return;
    }
    prompt::FileRequest request;
    request.filter = QStringLiteral("CSV Files(*.CSV)|*.CSV");
    const std::optional<QString> chosen = prompt::Prompt().openFile(request);
    // A cancelled dialog changes nothing: the rows and the file name stay as they were.
    if (!chosen || vb::Trim(*chosen).isEmpty()) {
        return;
    }
    FileNm = *chosen;
    // The old rows go before the new file is read, so a file that is refused leaves an empty grid
    // and not rows from another file under the new name.
    grdBulkOrder_->table().clearRows();
    // A file loaded starts the counts again: nothing of it has been sent yet.
    Label2_->clear();
    Label3_->clear();
    Label2_->hide();
    Label3_->hide();
    const bool loaded = LoadData();
    // The file browsed names the window, loaded or not; a Save names it as the order file.
    setCaption((session::IsEdition(Edition::Ulvan) ? QStringLiteral("Batch Upload - ")
                                                   : QStringLiteral("Bulk Order - ")) +
               FileNm);
    if (loaded) {
        CountRowsToSend();
    }
}

// Returns true only when the whole file has reached the grid: the flag is set as the last step
// inside the guard, so a refused file and an error on the way both give false.
bool frmBulkOrder::LoadData() {
    bool loaded = false;
    err::Guard(QStringLiteral("frmBulkOrder.LoadData"), [&] {
        const bulk::FileContent content = bulk::ReadFile(FileNm, session::Session().Edition);
        if (!content.ok) {
            // The reader reports a missing file only through its message text, so these words
            // decide the icon and the title. Rewording that message would change both.
            const bool missing = content.message.contains(QLatin1String("not found"));
            prompt::MsgBox(content.message, missing ? prompt::vbCritical : prompt::vbExclamation,
                           missing ? QStringLiteral("Pelk Kvo  Failed") : QString());
            return;
        }
        grid::MemTable& t = grdBulkOrder_->table();
        t.beginUpdate();
        for (const bulk::LoadedRow& row : content.rows) {
            const QStringList& f = row.fields;
            const int position = t.recordCount() + 1;
            t.append();
            t.setFieldByName(QStringLiteral("No"), QString::number(position));
            t.setFieldByName(QStringLiteral("Exch"), f[bulk::Exch]);
            t.setFieldByName(QStringLiteral("Product"), f[bulk::Product]);
            // The grid gets the reader's full symbol and not the bare Symbol field, as it has no
            // Series column. RowValues splits a one-letter series off again when the row is saved.
            t.setFieldByName(QStringLiteral("Symbol"), row.symbol);
            t.setFieldByName(QStringLiteral("KeyF"),
                             QString::number(QRandomGenerator::global()->bounded(1000.0), 'f', 3));
            t.setFieldByName(QStringLiteral("Segment"), f[bulk::Segment]);
            t.setFieldByName(QStringLiteral("Qty"), f[bulk::Qty]);
            t.setFieldByName(QStringLiteral("FillType"), f[bulk::FillType]);
            t.setFieldByName(QStringLiteral("Price"), f[bulk::Price]);
            t.setFieldByName(QStringLiteral("Client Id"), f[bulk::ClientId]);
            t.setFieldByName(QStringLiteral("B/S"), f[bulk::Side]);
            t.setFieldByName(QStringLiteral("PriceType"), f[bulk::PriceType]);
            t.setFieldByName(QStringLiteral("TriggerPrice"), f[bulk::TriggerPrice]);
            t.setFieldByName(QStringLiteral("ExpDate"), f[bulk::ExpDate]);
            t.setFieldByName(QStringLiteral("Board"), f[bulk::Board]);
            t.setFieldByName(QStringLiteral("BoolHidd"),
                             row.refusal.isEmpty() ? QString() : QStringLiteral("1"));
            t.setFieldByName(QStringLiteral("FileLine"), QString::number(row.line));
            t.setFieldByName(QStringLiteral("Refusal"), row.refusal);
            t.post();
            if (!row.refusal.isEmpty()) {
                entry::Services().Message(
                    QStringLiteral("   Pelk :  ") + Word() + QStringLiteral(" Order line ") +
                    QString::number(row.line + 1) + QStringLiteral(" refused: ") + row.refusal);
            }
        }
        t.endUpdate();
        t.first();
        // Kept as the state of the file that the grid was loaded from. PlaceOrders and RewriteFile
        // compare the file on disk with it and refuse when they differ.
        fileLines_ = content.lines;
        SyncRowCount();
        loaded = true;
    });
    return loaded;
}

// Counts the rows not marked 1 and sets the bar to match: five rows with two refused give 3. The
// count later sizes the progress bar and tells SendBulkOrder when every sendable row has gone.
void frmBulkOrder::CountRowsToSend() {
    grid::MemTable& t = grdBulkOrder_->table();
    sendCount_ = 0;
    for (int r = 0; r < t.recordCount(); ++r) {
        if (vb::Trim(grdBulkOrder_->valueAt(r, QStringLiteral("BoolHidd")).toString()) !=
            QLatin1String("1")) {
            ++sendCount_;
        }
    }
    const bool any = sendCount_ > 0;
    Command1_->setEnabled(any);
    ProgressBar1_->setEnabled(any);
    if (any) {
        Label1_->setText(StartText());
    } else {
        ProgressBar1_->hide();
        Label2_->hide();
        Label3_->hide();
        // A file whose every line went out earlier holds no invalid order.
        const qsizetype lines = fileLines_.size() - 1;
        // The test of lines must come before all_of: with no file read lines is -1, and begin() +
        // 1 would lie beyond the end of an empty list. A header and three sent lines give "all 3
        // rows of this file were sent".
        const bool allSent = t.recordCount() == 0 && lines > 0 &&
                             std::all_of(fileLines_.begin() + 1, fileLines_.end(), MarkedSent);
        Label1_->setText(allSent ? QStringLiteral("all %1 rows of this file were sent").arg(lines)
                                 : QStringLiteral("Invalid Orders"));
    }
}

// Takes an exclusive lock on the order file for the length of a pass. A lock already held is given
// up first, so the window never has more than one descriptor to close. False means the file could
// not be opened or another holder has it.
bool frmBulkOrder::Lock() {
    Unlock();
    // flock needs no write access, so opening for reading is enough. O_CLOEXEC keeps a program
    // started meanwhile from inheriting the descriptor and, with it, the lock.
    const int fd = ::open(FileNm.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // LOCK_NB makes a lock held elsewhere fail at once; waiting for it would freeze the window.
    // flock is advisory, so it holds off only programs that ask for the lock too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

// May be called at any time, since -1 means that no lock is held. The end of a pass, a stop, the
// unload and the destructor all rely on that.
void frmBulkOrder::Unlock() {
    if (lockFd_ >= 0) {
        ::flock(lockFd_, LOCK_UN);
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

// Place Orders is left out because its state controls the pass itself, and the arrow because
// folding the panel does not touch the rows. The panel's own place button is included, so no row
// can be added while a pass walks the grid.
void frmBulkOrder::SetPassButtons(bool enabled) {
    for (QPushButton* b :
         {Command2_, Command3_, Command5_, Command6_, Command7_, panel_->cmd_Place}) {
        b->setEnabled(enabled);
    }
    setCloseButtonEnabled(enabled);
}

// Starts a pass in fixed steps: save what changed, read the file again, lock it, mark the rows its
// checks refuse, count the rest, start the batch and send the first row. Until sending_ is set, a
// failure leaves by a plain return; after that it must go through ResetOrderStatus.
void frmBulkOrder::PlaceOrders() {
    const QString held = Word() + QStringLiteral(
                                      " Order File is open.. Please Save and Close to Place "
                                      "Orders..");
    // The marks go to the rows' own lines, so the file must hold the grid as it stands.
    if (vb::Trim(FileNm).isEmpty() || dataChanged_) {
        if (dataChanged_) {
            Save();
        }
        // Tested again because Save may not have written: a cancelled dialog leaves the file name
        // empty, and a refused write sets dataChanged_ again. The pass must not start in either
        // case.
        if (vb::Trim(FileNm).isEmpty() || dataChanged_) {
            return;
        }
    }
    // The file read now is the one the marks go into; a changed file is read again.
    const bulk::FileContent content = bulk::ReadFile(FileNm, session::Session().Edition);
    // The lock is tried last, so a file that cannot be read or has changed is refused without
    // leaving it locked. The message then tells a changed file from one that is held.
    if (!content.ok || content.lines != fileLines_ || !Lock()) {
        prompt::MsgBox(content.ok && content.lines != fileLines_
                           ? Word() + QStringLiteral(" Order file has changed since it was "
                                                     "loaded. Browse it again to place Orders.")
                           : held,
                       prompt::vbInformation, QStringLiteral("Kvo"));
        return;
    }
    // What goes out is what these checks passed, line by line; a row they refuse now stays.
    checked_ = content.rows;
    // Has to follow the new checked_ and come before the count, so that rows refused only now are
    // not counted as still to send.
    MarkRefusedRows();
    placeStarted_ = true;
    session::Flags().BulkSending = true;
    Label1_->show();
    Label2_->show();
    Label3_->show();
    ProgressBar1_->show();
    CountRowsToSend();
    Label1_->setText(QStringLiteral("Sending Orders "));
    Label3_->setText(QStringLiteral("of ") + QString::number(sendCount_));
    // Skipped for an empty count, because a Qt progress bar whose minimum and maximum are both 0
    // shows an endless busy movement.
    if (sendCount_ > 0) {
        ProgressBar1_->setMaximum(sendCount_);
        ProgressBar1_->setValue(0);
    }
    // The count just above enables this button when there are rows. It must be off again before
    // SendBulkOrder runs, which sends nothing while it is enabled.
    Command1_->setEnabled(false);
    SetPassButtons(false);
    grdBulkOrder_->table().first();
    // Raised before the batch starts, because BulkOrderLine drops every answer that comes while it
    // is false.
    sending_ = true;
    sentCount_ = 0;
    confirmedCount_ = 0;
    refusedCount_ = 0;
    Label2_->setText(QStringLiteral("0"));
    inFlight_.reset();
    const bool started =
        err::Guard(QStringLiteral("frmBulkOrder.Command1_Click"), [&] { hooks().batchStart(); });
    if (!started) {
        // Nothing went out yet: back to idle.
        ResetOrderStatus();
        return;
    }
    // Sends the first row only. From here each answer that settles the waiting row brings the next
    // one.
    SendBulkOrder();
}

// Ends a pass early and tells the user how far it came. The waiting row is noted and marked before
// ResetOrderStatus, which would forget it.
void frmBulkOrder::Stop(const QString& why) {
    const int confirmed = confirmedCount_;
    // The row still waiting has no answer: it is not sent again by this window, and its line
    // keeps NO for the dealer to decide once the order book shows whether the server has it.
    QString waiting;
    if (inFlight_) {
        waiting = QStringLiteral("line ") + QString::number(inFlight_->line + 1) +
                  QStringLiteral(" (") + inFlight_->label + QLatin1Char(')');
        if (grid::MemTable* t = RowOfLine(inFlight_->line)) {
            // The mark 1 keeps the row out of later passes and shows it in red, with the text
            // below as its tip.
            t->edit();
            t->setFieldByName(QStringLiteral("BoolHidd"), QStringLiteral("1"));
            t->setFieldByName(QStringLiteral("Refusal"),
                              QStringLiteral("sent, but no answer came: see the order book before "
                                             "sending it again"));
            t->post();
        }
        inFlight_.reset();
    }
    ResetOrderStatus();
    entry::Services().Log(QStringLiteral("ERR: frmBulkOrder.SendBulkOrder: ") + why);
    QString text = Word() + QStringLiteral(" Order pass stopped: ") + why + QStringLiteral("\r\n") +
                   QString::number(confirmed) +
                   QStringLiteral(" order(s) were taken by the server and marked YES in the file.");
    if (!waiting.isEmpty()) {
        text += QStringLiteral("\r\nNo answer came for ") + waiting +
                QStringLiteral(
                    ": it is left unconfirmed, NO in the file; see the order book "
                    "before sending it again.");
    }
    entry::Services().Message(QStringLiteral("   Pelk :  ") +
                              QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    // The box comes last, when the window is idle again and the file unlocked. Events still run
    // while it is open, and an answer arriving then finds sending_ false and is ignored.
    prompt::MsgBox(text, prompt::vbCritical);
}

// Also makes the row found the table's current record, which the callers need, since edit and
// deleteRecord act on that one. The search goes by file line because grid positions shift as
// accepted rows leave. It gives nullptr when the row is no longer in the grid.
grid::MemTable* frmBulkOrder::RowOfLine(int line) {
    grid::MemTable& t = grdBulkOrder_->table();
    for (int r = 0; r < t.recordCount(); ++r) {
        if (grdBulkOrder_->valueAt(r, QStringLiteral("FileLine")).toInt() == line) {
            t.setRecNo(r);
            return &t;
        }
    }
    return nullptr;
}

// The pointer leads into checked_ and holds until the next PlaceOrders replaces that list; do not
// keep it beyond the call.
const bulk::LoadedRow* frmBulkOrder::CheckedRow(int line) const {
    for (const bulk::LoadedRow& row : checked_) {
        if (row.line == line) {
            return &row;
        }
    }
    return nullptr;
}

// Carries refusals from the fresh file check over to the grid. Rows already marked are passed
// over, so they are not reported twice, and a row with no matching line in the file is refused as
// well. The current record is put back at the end.
void frmBulkOrder::MarkRefusedRows() {
    grid::MemTable& t = grdBulkOrder_->table();
    const int keep = t.recNo();
    for (int r = 0; r < t.recordCount(); ++r) {
        t.setRecNo(r);
        if (vb::Trim(Value(t, "BoolHidd")) == QLatin1String("1")) {
            continue;
        }
        const int line = Value(t, "FileLine").toInt();
        const bulk::LoadedRow* row = CheckedRow(line);
        const QString refusal = row == nullptr
                                    ? QStringLiteral("the row has no line of its own in the file")
                                    : row->refusal;
        if (refusal.isEmpty()) {
            continue;
        }
        t.edit();
        t.setFieldByName(QStringLiteral("BoolHidd"), QStringLiteral("1"));
        t.setFieldByName(QStringLiteral("Refusal"), refusal);
        t.post();
        entry::Services().Message(QStringLiteral("   Pelk :  ") + Word() +
                                  QStringLiteral(" Order line ") + QString::number(line + 1) +
                                  QStringLiteral(" refused: ") + refusal);
    }
    if (keep >= 0) {
        t.setRecNo(keep);
    }
}

// Sends the row at the current record and leaves it waiting. On false the pass has already been
// stopped and reported, so the caller has nothing more to do.
bool frmBulkOrder::SendCurrentRow() {
    grid::MemTable& t = grdBulkOrder_->table();
    const int line = Value(t, "FileLine").toInt();
    const bulk::LoadedRow* checked = CheckedRow(line);
    if (line <= 0 || line >= fileLines_.size() || checked == nullptr) {
        Stop(QStringLiteral("the row has no line of its own in the file"));
        return false;
    }
    if (!checked->refusal.isEmpty()) {
        Stop(QStringLiteral("line ") + QString::number(line + 1) + QStringLiteral(": ") +
             checked->refusal);
        return false;
    }
    // The file's own fields, not the grid's copy of them.
    const bulk::RowValues v = bulk::ValuesOf(*checked);
    entry::AddRecord record;
    QString code;
    QString reason;
    if (!bulk::FillRecord(v, session::Session().Edition, record, code, reason)) {
        Stop(QStringLiteral("line ") + QString::number(line + 1) + QStringLiteral(": ") + reason);
        return false;
    }
    // The row stays until the server answers it; only its acceptance marks its line. It waits
    // from the moment it is handed over, so that a link lost on the way out finds it.
    inFlight_ = InFlight{line, vb::Trim(v.clientId),
                         vb::Trim(v.symbol) + QStringLiteral(" for ") + vb::Trim(v.clientId)};
    // Kept in a variable so that the topic's characters live until Send has returned.
    const QByteArray topic = code.toLatin1();
    const int32_t result = entry::Services().Send(hWnd(), topic.constData(), &record.rec,
                                                  static_cast<int32_t>(sizeof record.rec));
    // Send can let other messages in, among them the loss of the link, and Stop may have run by
    // the time it returns. Counting the row now would write into a pass that is over.
    if (!sending_) {
        // The pass stopped while the request went out; the stop named the row.
        return false;
    }
    if (result != 0) {
        // Nobody took it: not counted, not marked.
        inFlight_.reset();
        // The row no longer counts as waiting, so Stop neither marks it nor reports it as
        // unanswered, and it can go out in a later pass.
        Stop(code + QStringLiteral(" not taken by any component (bus result ") +
             QString::number(result) + QLatin1Char(')'));
        return false;
    }
    // Counts rows handed over, not rows accepted. Acceptances and refusals are counted when the
    // answers arrive.
    ++sentCount_;
    entry::Services().Log(code == QLatin1String("DRORADRQ")
                              ? QStringLiteral("UI FNO BulkOrderAdd Send the Message...")
                              : QStringLiteral("UI EQUITY BulkOrderAdd Send the Message..."));
    entry::Services().Message(bulk::ReportText(v, record, code));
    ProgressBar1_->setValue(sentCount_);
    Label2_->setText(QString::number(sentCount_));
    return true;
}

// Takes a line of text from the server and lets it settle the row that is waiting. Text that is no
// answer is dropped before any state is touched, and so is everything that arrives outside a pass.
void frmBulkOrder::BulkOrderLine(const QString& text) {
    if (!sending_) {
        return;
    }
    const bulk::ServerAnswer a = bulk::ReadServerAnswer(text);
    if (a.kind == bulk::ServerAnswer::None) {
        return;
    }
    err::Guard(QStringLiteral("frmBulkOrder.SendBulkOrder"), [&] {
        if (a.kind == bulk::ServerAnswer::LinkLost) {
            // What was sent on the lost link is not sent again on another session.
            Stop(QStringLiteral("the link to the server was lost"));
            return;
        }
        // An answer naming another investor is not this row's.
        if (!inFlight_ || (!a.client.isEmpty() && a.client != inFlight_->client)) {
            // With no row waiting there is nothing to settle. An answer that names no investor is
            // accepted for the waiting row, as there is only one at a time.
            return;
        }
        // Copied out before the reset, which ends the stored value; the steps below still need its
        // line.
        const InFlight row = *inFlight_;
        inFlight_.reset();
        grid::MemTable* t = RowOfLine(row.line);
        if (a.kind == bulk::ServerAnswer::Refused) {
            // A refused row stays in the grid, marked and with the reason, and its line in the
            // file is not touched, so it can be corrected and sent in another pass.
            const QString why = QStringLiteral("refused by the server: ") + a.reason;
            if (t != nullptr) {
                t->edit();
                t->setFieldByName(QStringLiteral("BoolHidd"), QStringLiteral("1"));
                t->setFieldByName(QStringLiteral("Refusal"), why);
                t->post();
            }
            entry::Services().Message(QStringLiteral("   Pelk :  ") + Word() +
                                      QStringLiteral(" Order line ") +
                                      QString::number(row.line + 1) + QLatin1Char(' ') + why);
            ++refusedCount_;
        } else {
            // Taken: its own line is marked at once; the lock moves to the file written.
            QStringList next = fileLines_;
            // The mark is made in a copy, and fileLines_ takes it over only after the write
            // succeeded. It therefore keeps matching what this window last read or wrote, which
            // the later change checks depend on.
            next[row.line] = bulk::MarkSent(next[row.line]);
            // Lock runs only after a successful write. It releases the old descriptor and locks
            // the file that now bears the name.
            const bool written = bulk::WriteLines(FileNm, next) && Lock();
            // The row leaves the grid even if the mark could not be written: the server has the
            // order, and a row left here would be sent a second time.
            if (t != nullptr) {
                t->deleteRecord();
                SyncRowCount();
            }
            if (!written) {
                // Comes before confirmedCount_ is raised, so that number covers only orders both
                // taken by the server and marked YES, as the text in Stop says.
                Stop(QStringLiteral("the sent mark of line ") + QString::number(row.line + 1) +
                     QStringLiteral(" could not be written to ") + FileNm);
                return;
            }
            fileLines_ = next;
            ++confirmedCount_;
        }
    });
    // The returns inside the guard leave only its block, so this runs after them too. After a stop
    // sending_ is false, and after another investor's answer the row still waits; SendBulkOrder
    // returns at once in both cases.
    SendBulkOrder();
}

void frmBulkOrder::SendBulkOrder() {
    // One row at a time: while one waits, its answer moves the pass on.
    if (!sending_ || Command1_->isEnabled() || inFlight_) {
        return;
    }
    err::Guard(QStringLiteral("frmBulkOrder.SendBulkOrder"), [&] {
        grid::MemTable& t = grdBulkOrder_->table();
        // Looks for the next row not marked 1, sends it and leaves. With three rows, the second
        // refused, row one goes out and leaves the grid when accepted; the refused row is stepped
        // over and row three goes out. Meeting the refused row again with 2 of 2 sent ends the
        // pass.
        while (t.recordCount() > 0) {
            if (t.recNo() < 0 || t.eof()) {
                t.first();
            }
            if (vb::Trim(Value(t, "BoolHidd")) != QLatin1String("1")) {
                // The result needs no test: a row that could not be sent has already stopped the
                // pass.
                SendCurrentRow();
                return;
            }
            if (sentCount_ >= sendCount_) {
                EndPass(true);
                return;
            }
            const int at = t.recNo();
            t.next();
            // The record did not move, so this marked row is the last one. Without this test a
            // grid that ends in refused rows would keep the loop running for ever.
            if (t.recNo() == at) {
                EndPass(true);
                return;
            }
        }
        // Rows leave the grid only on their acceptance: the last one's is in, fetch the pass.
        if (t.recordCount() == 0) {
            EndPass(true);
        }
    });
}

// Ends a pass that ran its course. Place Orders is not enabled here, unlike in ResetOrderStatus;
// it comes back when rows are counted or entered again.
void frmBulkOrder::EndPass(bool fetchNow) {
    // What the server made of the rows sent, not only that they went out.
    Label1_->setText(Word() + QStringLiteral(" Order Sent"));
    Label2_->setText(
        QStringLiteral("%1 accepted, %2 refused").arg(confirmedCount_).arg(refusedCount_));
    SetPassButtons(true);
    Label2_->show();
    Label3_->show();
    ProgressBar1_->hide();
    session::Flags().BulkSending = false;
    sending_ = false;
    // The pass is over and the file free before the fetch, so whatever the fetch sets off finds
    // the window idle.
    Unlock();
    const int32_t count = sendCount_;
    sentCount_ = 0;
    if (fetchNow) {
        err::Guard(QStringLiteral("frmBulkOrder.ProcessDownload"), [&] { hooks().fetch(count); });
    }
}

// Fetches the order book on request, but never during a pass. The empty grid is tested first,
// because without a row there is no current record to read the mark from.
void frmBulkOrder::ProcessDownload() {
    err::Guard(QStringLiteral("frmBulkOrder.ProcessDownload"), [&] {
        grid::MemTable& t = grdBulkOrder_->table();
        if (sending_) {
            return;
        }
        if (t.recordCount() == 0 || vb::Trim(Value(t, "BoolHidd")) == QLatin1String("1")) {
            hooks().fetch(sendCount_);
        }
    });
}

// Puts the window back to idle after a failed start or a stop. Place Orders is enabled again so
// that the remaining rows can be tried, and nothing is fetched. It forgets the waiting row, so
// anything to be said about it must be said before.
void frmBulkOrder::ResetOrderStatus() {
    for (QPushButton* b :
         {Command1_, Command2_, Command3_, Command5_, Command6_, Command7_, panel_->cmd_Place}) {
        b->setEnabled(true);
    }
    grdBulkOrder_->setEnabled(true);
    setCloseButtonEnabled(true);
    ProgressBar1_->hide();
    sentCount_ = 0;
    inFlight_.reset();
    session::Flags().BulkSending = false;
    sending_ = false;
    Unlock();
}

void frmBulkOrder::DeleteRow() {
    grid::MemTable& t = grdBulkOrder_->table();
    if (sending_) {
        return;
    }
    if (t.recordCount() == 0) {
        prompt::MsgBox(QStringLiteral("No Record is available to Delete"), prompt::vbExclamation);
        return;
    }
    const int row = grdBulkOrder_->focusedRow();
    // The focused row becomes the current record, which is the one deleted. With no focused row
    // the table's current record goes instead.
    if (row >= 0) {
        t.setRecNo(row);
    }
    t.deleteRecord();
    // A deletion changes the file in hand, so the next Save rewrites it without asking for a name,
    // and PlaceOrders will not start before that is done.
    saveTag_ = true;
    dataChanged_ = true;
    SyncRowCount();
    CountRowsToSend();
    prompt::MsgBox(QStringLiteral("Record Deleted Successfully"), prompt::vbInformation);
}

QStringList frmBulkOrder::RowValues(int r) const {
    const auto v = [&](const char* f) {
        return grdBulkOrder_->valueAt(r, QLatin1String(f)).toString();
    };
    QString symbol = v("Symbol");
    QString series;
    // Only a bracketed series of one character is split off: "ABC (A)" becomes the symbol "ABC"
    // and the series "A". "ABC (EQ)" stays whole, since its last three characters do not begin
    // with a bracket, and its series is left empty.
    if (mdlMain::HasSeriesSuffix(symbol) && symbol.right(3).startsWith(QLatin1Char('('))) {
        series = symbol.mid(symbol.size() - 2, 1);
        symbol = vb::Trim(symbol.left(symbol.size() - 3));
    }
    return {v("Exch"),
            v("Product"),
            symbol,
            series,
            v("Segment"),
            v("Qty"),
            v("FillType"),
            v("Price"),
            v("Client Id"),
            v("B/S"),
            v("PriceType"),
            v("TriggerPrice"),
            QStringLiteral("NO"),
            v("ExpDate"),
            v("Board")};
}

// Returns the row's line as the file had it when the grid could not hold all of its fields, and an
// empty text when the grid's copy will do. Without it a save would shorten a field that the checks
// had refused for its length.
QString frmBulkOrder::LineCutByGrid(int r) const {
    const auto v = [&](const char* f) {
        return grdBulkOrder_->valueAt(r, QLatin1String(f)).toString();
    };
    const int line = v("FileLine").toInt();
    if (v("Refusal").isEmpty() || line <= 0 || line >= fileLines_.size()) {
        return {};
    }
    // Sent is set to NO first, because RowValues always gives NO; otherwise a different mark in
    // the file would look like a field cut by the grid.
    const QString own = bulk::MarkSent(fileLines_[line], QStringLiteral("NO"));
    QStringList stood = bulk::SplitLine(own).mid(0, bulk::kColumns);
    if (stood.size() != bulk::kColumns) {
        return {};
    }
    // The grid keeps symbol and series as one text, so the file's two columns are joined the same
    // way and both Series fields emptied before the comparison.
    stood[bulk::Symbol] = bulk::FullSymbol(stood[bulk::Symbol], stood[bulk::Series]);
    stood[bulk::Series].clear();
    QStringList shown = RowValues(r);
    shown[bulk::Symbol] = v("Symbol");
    shown[bulk::Series].clear();
    return stood == shown ? QString() : own;
}

// Gives exactly one line per row, in grid order. Save and RewriteFile count on that when they
// number the rows afterwards.
QStringList frmBulkOrder::RowLines() const {
    QStringList lines;
    for (int r = 0; r < grdBulkOrder_->table().recordCount(); ++r) {
        // A refused line whose fields the grid had to cut goes back as it stood in the file.
        const QString own = LineCutByGrid(r);
        lines << (own.isEmpty() ? QuotedLine(RowValues(r)) : own);
    }
    return lines;
}

void frmBulkOrder::Save() {
    // Cleared at the start, so each way out that fails to write the rows has to set it again.
    // PlaceOrders reads it after the call to learn whether the file holds the grid.
    dataChanged_ = false;
    err::Guard(QStringLiteral("frmBulkOrder.Command3_Click"), [&] {
        grid::MemTable& t = grdBulkOrder_->table();
        if (t.recordCount() == 0) {
            prompt::MsgBox(QStringLiteral("No Records To Save"), prompt::vbExclamation);
            return;
        }
        // Changes to a loaded file go back into that file, keeping its sent lines. Otherwise a
        // name is asked for and the file is made from the grid alone.
        if (saveTag_ && !vb::Trim(FileNm).isEmpty()) {
            RewriteFile();
            return;
        }
        prompt::FileRequest request;
        request.filter = QStringLiteral("CSV Files(*.CSV)|*.CSV");
        const std::optional<QString> chosen = prompt::Prompt().saveFile(request);
        FileNm = chosen.value_or(QString());
        if (vb::Trim(FileNm).isEmpty()) {
            dataChanged_ = true;
            return;
        }
        const QStringList lines = QStringList{HeaderLine()} + RowLines();
        // A file held elsewhere is refused before the write is tried. fileLines_ and the rows'
        // line numbers change only after a successful write, so a failure leaves them as they
        // were.
        if (platform::FileHeldElsewhere(FileNm.toStdString()) || !bulk::WriteLines(FileNm, lines)) {
            dataChanged_ = true;
            prompt::MsgBox(Word() + QStringLiteral(" Order File is open.. Please Save and Close "
                                                   "to Save Orders.."),
                           prompt::vbInformation, QStringLiteral("Kvo"));
            return;
        }
        // Every row now stands on line No of the file written.
        fileLines_ = lines;
        const int keep = t.recNo();
        for (int r = 0; r < t.recordCount(); ++r) {
            t.setRecNo(r);
            t.edit();
            t.setFieldByName(QStringLiteral("FileLine"), QString::number(r + 1));
            t.post();
        }
        if (keep >= 0) {
            t.setRecNo(keep);
        }
        setCaption(Word() + QStringLiteral(" Order - ") + FileNm);
        prompt::MsgBox(QStringLiteral("Grid Data Saved to ") + FileNm, prompt::vbInformation);
    });
}

// Writes the grid back into the loaded file while keeping the lines that already went out. It
// refuses when the file on disk is no longer the one in fileLines_, and each refusal sets
// dataChanged_ again so that the changes still count as unsaved.
void frmBulkOrder::RewriteFile() {
    // The file's lines as read now: a file another program changed since the window last
    // read or wrote it is not overwritten, nor one with a blank line.
    QFile f(FileNm);
    QStringList current;
    bool blank = false;
    if (platform::FileHeldElsewhere(FileNm.toStdString()) || !f.open(QIODevice::ReadOnly)) {
        dataChanged_ = true;
        prompt::MsgBox(Word() + QStringLiteral(" Order File is open.. Please Save and Close to "
                                               "Save Orders.."),
                       prompt::vbInformation, QStringLiteral("Kvo"));
        return;
    }
    // Bounded as the reader is: a file beyond it is not the one the window loaded.
    const QByteArray bytes = f.read(bulk::kMaxFileBytes + 1);
    for (const QString& raw : QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'))) {
        // Carriage returns and outer blanks are dropped, so line endings alone do not make the
        // file look changed.
        const QString line = vb::Trim(QString(raw).remove(QLatin1Char('\r')));
        if (line.isEmpty()) {
            blank = true;
            continue;
        }
        // Blank lines at the end do no harm, such as the empty piece after the last newline. Text
        // after a blank line ends the reading, so current holds only the lines before the gap.
        if (blank) {
            break;
        }
        current << line;
    }
    f.close();
    // The read asked for one byte more than the limit, so a size above the limit shows that the
    // file is too long without reading all of it.
    if (bytes.size() > bulk::kMaxFileBytes || current != fileLines_) {
        dataChanged_ = true;
        prompt::MsgBox(Word() + QStringLiteral(" Order file has changed since it was loaded. "
                                               "Browse it again to save Orders."),
                       prompt::vbExclamation, QStringLiteral("Kvo"));
        return;
    }
    // The lines already sent stay, without quotes, ahead of the grid's rows.
    QStringList lines{HeaderLine()};
    // Starts at 1 because the old header is replaced by a fresh one.
    for (int i = 1; i < current.size(); ++i) {
        if (MarkedSent(current[i])) {
            lines << QString(current[i]).remove(QLatin1Char('"'));
        }
    }
    // The number of lines ahead of the grid's rows, header included. With two sent lines kept is
    // 3, so the first row gets FileLine 3 and the next 4.
    const int kept = static_cast<int>(lines.size());
    lines << RowLines();
    if (!bulk::WriteLines(FileNm, lines)) {
        dataChanged_ = true;
        prompt::MsgBox(Word() + QStringLiteral(" Order File is open.. Please Save and Close to "
                                               "Save Orders.."),
                       prompt::vbInformation, QStringLiteral("Kvo"));
        return;
    }
    fileLines_ = lines;
    grid::MemTable& t = grdBulkOrder_->table();
    const int keep = t.recNo();
    for (int r = 0; r < t.recordCount(); ++r) {
        t.setRecNo(r);
        t.edit();
        t.setFieldByName(QStringLiteral("FileLine"), QString::number(kept + r));
        t.post();
    }
    if (keep >= 0) {
        t.setRecNo(keep);
    }
    saveTag_ = false;
    setCaption(Word() + QStringLiteral(" Order - ") + FileNm);
    prompt::MsgBox(QStringLiteral("Grid Data Saved to ") + FileNm, prompt::vbInformation);
}

// Takes the same way out as a close by the system, then hides the window unless the user
// cancelled. The result tells whether it was hidden.
bool frmBulkOrder::CloseWindow() {
    bool cancel = false;
    err::Guard(QStringLiteral("frmBulkOrder.QueryUnload"),
               [&] { QueryUnload(cancel, forms::UnloadMode::Code); });
    if (!cancel) {
        Hide();
    }
    return !cancel;
}

void frmBulkOrder::KeyDown(int16_t& key, int16_t shift) {
    if (key == 27) {
        // The panel's pick list handles Escape itself, so the key is left untouched for it.
        if (panel_->lstDisp->hasFocus()) {
            return;
        }
        key = 0;
        // Close is disabled during a pass and while a row is being modified. In a modification
        // Escape offers to abort it; in a pass it does nothing, though the key is still used up.
        if (Command2_->isEnabled()) {
            CloseWindow();
        } else if (ModifyMode() &&
                   prompt::MsgBox(QStringLiteral("Abort modification in progress?"),
                                  prompt::vbQuestion | prompt::vbYesNo,
                                  QStringLiteral("Kvo - Confirm modification cancel")) ==
                       prompt::vbYes) {
            panel_->leaveModify();
            for (QLineEdit* box :
                 {panel_->edtSymbol, panel_->edtInvestorID, panel_->edtQty, panel_->edtprice}) {
                box->clear();
            }
        }
        return;
    }
    // Ctrl+Shift+L and Ctrl+Shift+I reach the symbol and investor boxes.
    if (session::IsEdition(Edition::Ulvan) && shift == 3 && (key == 'L' || key == 'I')) {
        QLineEdit* box = key == 'L' ? panel_->edtSymbol : panel_->edtInvestorID;
        // The key is taken only when the box can really get the focus. With the panel folded or
        // the box disabled it goes on as usual.
        if (box->isEnabled() && !panel_->Picture1->isHidden()) {
            box->setFocus();
            key = 0;
        }
    }
}

void frmBulkOrder::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    // A pass cut short may already have sent orders, so the order book is fetched before the pass
    // is forgotten.
    if (sending_) {
        hooks().fetch(sendCount_);
    }
    session::Flags().BulkSending = false;
    placeStarted_ = false;
    // Lowered before the questions below, whose boxes let events run: an answer arriving then is
    // dropped and cannot send another row.
    sending_ = false;
    Unlock();
    if (dataChanged_ && grdBulkOrder_->table().recordCount() > 0 &&
        prompt::MsgBox(QStringLiteral("Do u want to save these Orders?"),
                       prompt::vbQuestion | prompt::vbYesNo,
                       QStringLiteral("Kvo")) == prompt::vbYes) {
        Save();
    }
    if (LayoutChanged) {
        // Lowered before asking, so a cancelled close does not bring the same question again
        // unless the layout changes once more.
        LayoutChanged = false;
        const QString word = Word();
        const prompt::VbMsgBoxResult answer =
            prompt::MsgBox(QStringLiteral("Do you want to save the current layout of the ") + word +
                               QStringLiteral(" Order?"),
                           prompt::vbQuestion | prompt::vbYesNoCancel,
                           QStringLiteral("Save ") + word + QStringLiteral(" Order?"));
        // The only answer that keeps the window open. It returns before the clearing below, so the
        // rows stay; the question about saving the orders has no such way out.
        if (answer == prompt::vbCancel) {
            cancel = true;
            return;
        }
        if (answer == prompt::vbYes) {
            grdBulkOrder_->saveLayout(LayoutFile());
        }
    }
    sentCount_ = 0;
    sendCount_ = 0;
    // The window is hidden and not destroyed, so rows left here would appear again at the next
    // opening. Those the user chose not to save are lost at this point.
    grdBulkOrder_->table().clearRows();
    SyncRowCount();
    // Closed, it opens again as at its first opening: no pass's figures, the panel folded and
    // empty.
    for (QLabel* figure : {Label2_, Label3_}) {
        figure->clear();
        figure->hide();
    }
    ProgressBar1_->hide();
    Command1_->setEnabled(false);
    Label1_->setText(StartText());
    panel_->clearEntry();
    ShowPanel(false);
}

// ---- The entry panel ----

void frmBulkOrder::PopulateEnums() {
    panel_->populate();
}

bool frmBulkOrder::CheckEntryValidation() {
    return panel_->check();
}

bool frmBulkOrder::ModifyMode() const {
    return panel_->modifying();
}

void frmBulkOrder::Submit() {
    panel_->submit();
}

void frmBulkOrder::ModifyRow() {
    panel_->modifyRow();
}

void frmBulkOrder::ShowPanel(bool show) {
    panel_->Picture1->setVisible(show);
    Command4_->setText(show ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC"));
    // The design's heights, scaled to the screen as the load scaled the window: folded, the
    // height of the first opening; dropped, never less than the panel needs.
    if (show) {
        const int height = forms::Twips::toPx(6870.0 * forms::ScaleRatioY());
        // The larger of the two heights wins, so a panel that needs more than the design's height,
        // with a larger font for instance, is not cut off.
        resize(width(), std::max(height, layout()->minimumSize().height()));
    } else {
        // openedHeight_ is still 0 until Load has run; the design's height stands in for it until
        // then.
        resize(width(), openedHeight_ > 0 ? openedHeight_ : forms::Twips::toPx(5460));
    }
    KeepWhole();
}

void frmBulkOrder::KeepWhole() {
    // The least width of the design holds the bar only at the design's font; the least width
    // a screen's font and the style's buttons need may be more.
    setMinimumWidth(std::max(minimumWidth(), layout()->totalMinimumSize().width()));
    // Follows the new minimum, which may have widened the window past the edge of the screen.
    forms::KeepOnScreen(*this);
}

void frmBulkOrder::TogglePanel() {
    // isHidden reads the panel's own state. isVisible would also be false while the whole window
    // is hidden, and a folded panel could not be told from an open one.
    ShowPanel(panel_->Picture1->isHidden());
}
