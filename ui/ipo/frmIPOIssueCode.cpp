#include "ipo/frmIPOIssueCode.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/CodeFile.h"
#include "core/session/SessionState.h"
#include "funds/ScreenFit.h"
#include "shell/modules/WindowRegistration.h"

namespace pelkui_ipo {

void RegisterFrmIPOIssueCode() {
    modules::RegisterWindow<frmIPOIssueCode>(QStringLiteral("frmIPOIssueCode"));
}

}  // namespace pelkui_ipo

namespace {

constexpr int16_t kEscape = 27;
const QString kCode = QStringLiteral("Code");
const QString kDescription = QStringLiteral("Description");

}  // namespace

frmIPOIssueCode::frmIPOIssueCode() : forms::VbForm(QStringLiteral("frmIPOIssueCode")) {
    setMdiChild(true);
    setCaption(QStringLiteral("Issue Codes"));
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("dxDBGrid11"));
    grid_->setSpareWidthShared(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == kEscape) {
            key = 0;
            unloadForm();
        }
    };
    setKeyPreview(true);
    // Escape destroys the window, so the next opening reads the file again.
    setHideOnClose(false);
}

void frmIPOIssueCode::Load() {
    err::Guard(QStringLiteral("frmIPOIssueCode.Form_Load"), [this] {
        Move(Left(), Top(), 4100, 4300);
        funds::ScaleToScreen(*this);
        PrepareMemoryData();
        LoadData();
    });
}

void frmIPOIssueCode::PrepareMemoryData() {
    for (const auto& [name, width] : {std::pair{kCode, 60}, std::pair{kDescription, 185}}) {
        grid::GridColumn column;
        column.name = column.caption = column.fieldName = name;
        column.width = width;
        grid_->addColumn(column);
    }
    grid::MemTable& t = grid_->table();
    t.addField(kCode, grid::FieldKind::Text, 10);
    t.addField(kDescription, grid::FieldKind::Text, 90);
    t.open();
    t.setKeyField(kCode);
}

void frmIPOIssueCode::LoadData() {
    err::Guard(QStringLiteral("frmIPOIssueCode.LoadData"), [this] {
        const QString path = session::ConfigFilePath(QStringLiteral("Issue.csv"));
        const auto lines = QFileInfo(path).isFile() ? refdata::ReadCodeFile(path) : std::nullopt;
        if (!lines) {
            prompt::Prompt().message(QStringLiteral("Response code file not found."),
                                     QStringLiteral("Pelk Kvo  Failed"), prompt::Icon::Critical,
                                     prompt::Buttons::OK, 1);
            return;
        }
        grid::MemTable& t = grid_->table();
        {
            const grid::MemTable::UpdateGuard suspended(t);
            for (const refdata::CodeLine& line : *lines) {
                t.append();
                t.setFieldByName(kCode, line.code.left(10));
                t.setFieldByName(kDescription, line.description.left(90));
                t.post();
            }
        }
        t.first();
    });
}

void frmIPOIssueCode::KeyPress(int16_t& keyAscii) {
    if (keyAscii == kEscape) {
        keyAscii = 0;
        unloadForm();
    }
}
