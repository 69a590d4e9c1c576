/*
 * Builds a window around one in-memory table of response codes and searches it without going back
 * to the file. Load defines the fields and columns, opens the table and has LoadCodes fill it from
 * the CSV file in the configuration folder. The "Details" button then locates the typed code in
 * that table, copies its description to the read-only field and focuses its row. Problems with the
 * file or the typed code are reported in a message box, and the window stays open.
 */
#include "shell/messagecentre/frmErrorCode.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/CodeFile.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainPrint.h"

namespace pelkui_shell_messagecentre {

void RegisterFrmErrorCode() {
    modules::RegisterWindow<frmErrorCode>(QStringLiteral("frmErrorCode"));
}

}  // namespace pelkui_shell_messagecentre

namespace {

void Say(const QString& text, const QString& title, prompt::Icon icon) {
    prompt::Prompt().message(text, title, icon, prompt::Buttons::OK, 1);
}

}  // namespace

frmErrorCode::frmErrorCode() : forms::VbForm(QStringLiteral("frmErrorCode")) {
    setMdiChild(true);
    setCaption(QStringLiteral("Response Codes"));
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    // The description takes the grid's width left by the code: no scroll bar across on a
    // small screen, no blank band beside it on a large one. Its own width is the least it
    // keeps, short of the room the window leaves it on every screen.
    grid_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect |
                      grid::DataGrid::AutoWidth);
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("txtErrCode"));
    desc_ = new QLineEdit(this);
    desc_->setObjectName(QStringLiteral("txtErrDesc"));
    desc_->setReadOnly(true);
    details_ = new QPushButton(QStringLiteral("Details"), this);
    details_->setObjectName(QStringLiteral("cmdClick"));
    print_ = new QPushButton(this);
    print_->setObjectName(QStringLiteral("cmdPrint"));
    print_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    print_->setToolTip(QStringLiteral("Print"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Response Code"), this), 0, 0);
    layout->addWidget(code_, 0, 1);
    layout->addWidget(details_, 0, 2);
    layout->addWidget(print_, 0, 3);
    layout->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 0);
    layout->addWidget(desc_, 1, 1, 1, 3);
    layout->addWidget(grid_, 2, 0, 1, 4);
    layout->setColumnStretch(1, 1);

    // Enter moves on to the "Details" button without starting the look-up, and is zeroed so that
    // the edit field does not handle it as well. Other keys go to FilterSymbolKey, which takes the
    // key by reference and can change it.
    onKeyPress(code_, [this](int16_t& key) {
        if (key == 13) {
            key = 0;
            details_->setFocus();
            return;
        }
        mdlGenericCodes::FilterSymbolKey(key);
    });
    connect(details_, &QPushButton::clicked, this, [this] { cmdClick_Click(); });
    connect(print_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            unloadForm();
        }
    };
    grid_->events.OnCreateReportArea = [](print::ReportArea& area, int kind) {
        mdlMain::SetUserPrintProperties(area, kind, QStringLiteral("RESPONSE CODES"));
    };
    // With key preview the form's KeyPress sees keys typed in its child controls, so Escape closes
    // the window from the edit fields too.
    setKeyPreview(true);
    resize(560, 420);
}

// The order matters: fields are defined before the table opens, and the table must be open before
// LoadCodes appends to it. The two field names serve as captions, as the key and in the look-up,
// so a change to either must be made in all these places.
void frmErrorCode::Load() {
    grid::MemTable& t = grid_->table();
    t.addField(QStringLiteral("Response Code"), grid::FieldKind::Text, 10);
    t.addField(QStringLiteral("Description"), grid::FieldKind::Text, 200);
    t.open();
    for (const auto& [name, width] :
         {std::pair{"Response Code", 110}, std::pair{"Description", 380}}) {
        grid::GridColumn column;
        column.name = column.caption = column.fieldName = QLatin1String(name);
        column.width = width;
        grid_->addColumn(column);
    }
    t.setKeyField(QStringLiteral("Response Code"));
    LoadCodes();
    forms::ScaleFormToScreen(*this);
}

// Appends to whatever the table already holds; Load calls it once, on a table just opened. The
// early returns leave only the guarded lambda, so after a file problem Load still goes on to scale
// the window, with an empty list.
void frmErrorCode::LoadCodes() {
    err::Guard(QStringLiteral("frmErrorCode.LoadFile"), [&] {
        const QString path = session::ConfigFilePath(QStringLiteral("TuxErrorCode.csv"));
        QFile file(path);
        if (!file.exists()) {
            Say(QStringLiteral("Response code file not found."), QStringLiteral("Pelk Kvo  Failed"),
                prompt::Icon::Critical);
            return;
        }
        // A file that exists may still fail to be read. That case gets its own message, which
        // names the path.
        const auto lines = refdata::ReadCodeFile(path);
        if (!lines) {
            Say(QStringLiteral("Cannot read the file %1").arg(path),
                QStringLiteral("Pelk Kvo  Failed"), prompt::Icon::Critical);
            return;
        }
        grid::MemTable& t = grid_->table();
        {
            // Updates stay suspended only for this block, so the grid is not refreshed for each
            // line and is live again before first() moves to the top of the list.
            const grid::MemTable::UpdateGuard suspended(t);
            for (const refdata::CodeLine& line : *lines) {
                t.append();
                t.setFieldByName(QStringLiteral("Response Code"), line.code);
                t.setFieldByName(QStringLiteral("Description"), line.description);
                t.post();
            }
        }
        t.first();
    });
}

// Spaces around the code are dropped before the search, so " 16 " is looked up as "16". Empty
// input only prompts and leaves the previous description standing.
void frmErrorCode::cmdClick_Click() {
    const QString code = code_->text().trimmed();
    if (code.isEmpty()) {
        Say(QStringLiteral("Enter Response Code "), QStringLiteral("Response Code"),
            prompt::Icon::None);
        code_->setFocus();
        return;
    }
    grid::MemTable& t = grid_->table();
    // A successful locate makes the found row the current record. The description and recNo()
    // below are both read from that record, so nothing may move the table in between.
    if (t.locate(QStringLiteral("Response Code"), code)) {
        desc_->setText(t.fieldByName(QStringLiteral("Description")).toString());
        grid_->setFocusedRow(t.recNo());
        return;
    }
    Say(QStringLiteral("Response Code not found"), QStringLiteral("Response Code"),
        prompt::Icon::None);
    // Both fields are cleared so that the description of an earlier code is not left beside one
    // that was not found.
    code_->clear();
    desc_->clear();
    code_->setFocus();
}

// The preview works on the grid itself. Its "RESPONSE CODES" heading is set in the
// OnCreateReportArea handler assigned in the constructor.
void frmErrorCode::cmdPrint_Click() {
    err::Guard(QStringLiteral("frmErrorCode.cmdPrint_Click"),
               [&] { mdlMain::ShowGridPrintPreview(*grid_); });
}

// Escape is zeroed before the unload, so the key is already consumed when the window goes. Nothing
// in this class cancels the unload, unlike frmDummy, which turns it into a hide.
void frmErrorCode::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm();
    }
}
