#include "funds/frmMFSearch.h"

#include <QVBoxLayout>

#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "funds/ScreenFit.h"
#include "shell/modules/WindowRegistration.h"

using grid::FieldKind;

namespace {

const QString kForm = QStringLiteral("frmMFSearch");
constexpr int16_t kEscape = 27;

}  // namespace

namespace pelkui_funds {

void RegisterFrmMFSearch() {
    modules::RegisterWindow<frmMFSearch>(kForm);
}

}  // namespace pelkui_funds

namespace {

struct SearchField {
    const char* caption;
    const char* field;
    FieldKind kind;
    int size;
    int width;
};
constexpr SearchField kFields[] = {
    {"Scheme Name", "SName", FieldKind::Text, 50, 300},
    {"Scheme Plan", "SOption", FieldKind::Text, 20, 120},
    {"NAV", "NAV", FieldKind::Text, 10, 70},
    {"NAV Date", "NAVDt", FieldKind::Text, 10, 80},
    {"Min Amount", "MinAmt", FieldKind::Int32, 0, 80},
    {"Incr Amount", "IncrAmt", FieldKind::Int32, 0, 80},
};

}  // namespace

frmMFSearch::frmMFSearch() : forms::VbForm(kForm) {
    setCaption(QStringLiteral("Scheme Search"));
    setHideOnClose(false);
    setKeyPreview(true);
    grdSearch_ = new grid::DataGrid(this);
    grdSearch_->setObjectName(QStringLiteral("grdSearch"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdSearch_);
    grid::MemTable& t = grdSearch_->table();
    for (const SearchField& f : kFields) {
        grid::GridColumn c;
        c.name = c.fieldName = QString::fromLatin1(f.field);
        c.caption = QString::fromLatin1(f.caption);
        c.width = f.width;
        if (f.kind != FieldKind::Text || QLatin1String(f.field) == QLatin1String("NAV")) {
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        grdSearch_->addColumn(c);
        t.addField(c.fieldName, f.kind, f.size);
    }
    t.addField(QStringLiteral("UniSymb"), FieldKind::Text, 15);
    t.setKeyField(QStringLiteral("SName"));
    t.open();
    grdSearch_->events.OnDblClick = [this] { grdSearch_DblClick(); };
    grdSearch_->events.OnKeyPress = [this](int16_t& key) {
        if (key == kEscape) {
            key = 0;
            unloadForm();
        }
    };
}

void frmMFSearch::Load() {
    Move(2000, 2000, 11400, 4200);
    funds::ScaleToScreen(*this);
}

QString& frmMFSearch::sName() {
    static QString value;
    return value;
}

QString& frmMFSearch::uniq() {
    static QString value;
    return value;
}

grid::DataGrid* frmMFSearch::grdSearch() {
    ensureLoaded();
    return grdSearch_;
}

void frmMFSearch::RandomAddRowsToGridDataSet1(grid::MemTable& data, const CMF& lMF, int32_t) {
    try {
        data.append();
        const QString blank = QStringLiteral(" ");
        data.setFieldByName(QStringLiteral("SName"), lMF.SchemeName);
        data.setFieldByName(QStringLiteral("SOption"), lMF.SchemePlan.trimmed());
        data.setFieldByName(QStringLiteral("NAV"), lMF.NAV <= 0 ? blank : vb::CStr(lMF.NAV));
        data.setFieldByName(QStringLiteral("NAVDt"), lMF.NAVDate);
        data.setFieldByName(QStringLiteral("UniSymb"), lMF.PelkUniquesymbol);
        data.setFieldByName(QStringLiteral("MinAmt"), lMF.MinSubscriptionAmount() <= 0
                                                          ? QVariant(blank)
                                                          : QVariant(lMF.MinSubscriptionAmount()));
        data.setFieldByName(QStringLiteral("IncrAmt"), lMF.IncrementalAmount <= 0
                                                           ? QVariant(blank)
                                                           : QVariant(lMF.IncrementalAmount));
        data.post();
    } catch (...) {
        if (data.state() != grid::MemTable::State::Browse) {
            data.post();
        }
        prompt::MsgBox(QStringLiteral("2 ") + err::FromCurrentException().description,
                       prompt::vbOKOnly);
    }
}

void frmMFSearch::TakeCurrent() {
    const grid::MemTable& t = grdSearch_->table();
    if (t.recordCount() > 0 && t.recNo() >= 0) {
        sName() = t.fieldByName(QStringLiteral("SName")).toString();
        uniq() = t.fieldByName(QStringLiteral("UniSymb")).toString();
    } else {
        sName().clear();
        uniq().clear();
    }
}

void frmMFSearch::grdSearch_DblClick() {
    TakeCurrent();
    unloadForm();
}

void frmMFSearch::KeyPress(int16_t& keyAscii) {
    if (keyAscii == kEscape) {
        keyAscii = 0;
        unloadForm();
    }
}

void frmMFSearch::QueryUnload(bool& /*cancel*/, forms::UnloadMode) {
    TakeCurrent();
}
