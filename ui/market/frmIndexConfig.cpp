/*
 * Keeps the list of indices that records have named and turns the user's choice from it into watch
 * rows and two panel lines. RandomAddRows grows the list and passes new names on to the other
 * windows that offer them. InitData reads the present choice back from the watch and the panel,
 * Toggle changes it, and cmdApply_Click carries it to the panel, the themes file and the watch.
 * The flag choiceShown_ joins these: InitData and Toggle set it, ClearList clears it, and without
 * it Apply saves nothing.
 */
#include "market/frmIndexConfig.h"

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "market/IndexRecord.h"
#include "market/frmAlerts.h"
#include "market/frmGraph.h"
#include "market/frmIndex.h"
#include "market/frmSensex.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MarketRows.h"

namespace {

namespace ix = market::indexrec;

}  // namespace

namespace pelkui_market {

void RegisterFrmIndexConfig() {
    modules::RegisterWindow<frmIndexConfig>(QStringLiteral("frmIndexConfig"))
        .row(notification::MarketRows(), &notification::MarketRowRoad::indexConfigRow,
             &frmIndexConfig::CallResponse, modules::Reach::Create);
}

}  // namespace pelkui_market

namespace {

// The marks stored in Select, which the code compares. The user sees the Box field instead, so
// both fields must be written together.
const QString kTicked = QStringLiteral("\u00FE");
const QString kEmpty = QStringLiteral("q");
// The first entry of both boxes, meaning no panel line. The file spells the same state in
// capitals.
const QString kNone = QStringLiteral("None");
const QString kSection = QStringLiteral("GINDEXWATCH");

int Px(int twips) {
    return forms::Twips::toPx(twips);
}

}  // namespace

frmIndexConfig::frmIndexConfig() : forms::VbForm(QStringLiteral("frmIndexConfig")) {
    setCaption(QStringLiteral("Index Configuration"));
    setMdiChild(true);
    setFixedBorder(true);
    setHideOnClose(true);
    setKeyPreview(true);
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    grid_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
    grid_->setGeometry(0, 0, Px(10005), Px(2505));
    const QColor cells(233, 250, 254);
    grid::GridColumn index;
    index.name = index.fieldName = QStringLiteral("Index");
    index.caption = QStringLiteral("List Of Indexs");
    index.width = Px(10005) - Px(900);
    index.alignment = Qt::AlignRight | Qt::AlignVCenter;
    index.font = QFont(QStringLiteral("Arial"), 8);
    index.disableSorting = true;
    grid_->addColumn(index);
    // Its caption is left empty on purpose of the click handler, which knows the tick column by
    // that; with a caption, clicks would no longer tick.
    grid::GridColumn select;
    select.name = QStringLiteral("Select");
    select.fieldName = QStringLiteral("Box");  // the stored mark shown as a box
    select.width = Px(600);
    select.alignment = Qt::AlignCenter;
    select.font = QFont(QStringLiteral("Arial"), 11);
    select.disableSorting = true;
    grid_->addColumn(select);
    auto& t = grid_->table();
    t.addField(QStringLiteral("Index"), grid::FieldKind::Text, 50);
    t.addField(QStringLiteral("Select"), grid::FieldKind::Text, 10);
    // Value and net change have fields but no columns: they are kept here to fill the watch and
    // the panel lines.
    t.addField(QStringLiteral("Indexval"), grid::FieldKind::Text, 50);
    t.addField(QStringLiteral("NetChange"), grid::FieldKind::Text, 50);
    t.addField(QStringLiteral("Box"), grid::FieldKind::Text, 1);
    t.setKeyField(QStringLiteral("Index"));
    grid::GridAppearance look;
    look.background = QColor(240, 250, 255);
    look.selectedBackground = QColor(92, 136, 252);
    look.selectedText = Qt::white;
    QFont header(QStringLiteral("Arial"));
    header.setPointSizeF(8.25);
    header.setBold(true);
    look.headerFont = header;
    look.scrollBars = 2;
    look.rowHeight = Px(315);
    grid_->setAppearance(look);
    grid_->setCustomDraw([cells](int, int, bool selected, bool, grid::CellStyle& style) {
        if (!selected) {
            style.background = cells;
        }
    });
    // OnClick brings no position, so the last one seen is kept for it by the move and release
    // handlers.
    grid_->events.OnMouseMove = [this](int, int, int x, int y) { pointer_ = QPoint(x, y); };
    grid_->events.OnMouseUp = [this](int, int, int x, int y) { pointer_ = QPoint(x, y); };
    grid_->events.OnClick = [this] {
        const int row = grid_->rowAt(pointer_);
        const int column = grid_->columnAt(pointer_ - QPoint(1, 1));
        if (row >= 0 && column >= 0 && grid_->column(column).caption.isEmpty()) {
            // The pointer only decides whether the tick column of a real row was hit; the row that
            // changes is the focused one.
            Toggle(grid_->focusedRow());
        }
    };
    grid_->events.OnKeyDown = [this](int16_t& key, int16_t) {
        // 32 is the space bar, which ticks the focused row whatever the column.
        if (key == 32) {
            Toggle(grid_->focusedRow());
        }
    };
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            Hide();
        }
    };

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Px(30), Px(2550), Px(9975), Px(1005));
    const auto label = [frame](const char* text, int top) {
        auto* l = new QLabel(QLatin1String(text), frame);
        l->setFont(QFont(QStringLiteral("Arial"), 8));
        l->setGeometry(Px(90), Px(top), Px(690), Px(255));
        return l;
    };
    label("Index 1", 300)->setObjectName(QStringLiteral("Label1"));
    label("Index 2", 630)->setObjectName(QStringLiteral("Label2"));
    ind1_ = new QComboBox(frame);
    ind1_->setObjectName(QStringLiteral("cmbInd1"));
    ind1_->setGeometry(Px(780), Px(240), Px(7605), Px(315));
    ind2_ = new QComboBox(frame);
    ind2_->setObjectName(QStringLiteral("cmbInd2"));
    ind2_->setGeometry(Px(780), Px(600), Px(7605), Px(315));
    apply_ = new QPushButton(QStringLiteral("Apply Now"), frame);
    apply_->setObjectName(QStringLiteral("Command4"));
    apply_->setGeometry(Px(8700), Px(210), Px(1185), Px(345));
    connect(apply_, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    close_ = new QPushButton(QStringLiteral("Close"), frame);
    close_->setObjectName(QStringLiteral("Command5"));
    close_->setGeometry(Px(8700), Px(600), Px(1185), Px(345));
    connect(close_, &QPushButton::clicked, this, [this] { Hide(); });
    setFixedSize(Px(10035), Px(3585));
}

void frmIndexConfig::Load() {
    Move(3000, 2000);
    forms::ScaleFormToScreen(*this);
    // None goes in before records can add names, so it stays at index 0 and the names follow it.
    for (QComboBox* box : {ind1_, ind2_}) {
        box->clear();
        box->addItem(kNone);
        box->setCurrentIndex(0);
    }
    grid_->table().open();
}

void frmIndexConfig::Activate() {
    // On each activation the boxes go to these two names if records have brought them; until then
    // findText gives -1 and the box is left alone.
    for (const auto& [box, name] : {std::pair{ind1_, "Rix30"}, std::pair{ind2_, "RixX"}}) {
        const int at = box->findText(QLatin1String(name));
        if (at >= 0 && box->currentIndex() != at) {
            box->setCurrentIndex(at);
        }
    }
}

void frmIndexConfig::KeyPress(int16_t& key) {
    if (key == 27) {
        Hide();
    }
}

void frmIndexConfig::CallResponse(notification::IndexItem& row) {
    RandomAddRows(row);
}

// Loads the form if needed, so records fill the list even when the window has not been opened.
void frmIndexConfig::RandomAddRows(notification::IndexItem& row) {
    ensureLoaded();
    notification::IndexItem* item = &row;
    if (!grid_->table().isOpen()) {
        return;
    }
    err::Guard(QStringLiteral("frmIndexConfig.RandomAddRows"), [&] {
        auto& t = grid_->table();
        const QString name = ix::Name(*item);
        const grid::MemTable::Bookmark mark = t.bookmark();
        // Holds back grid updates until the block ends, which is after the bookmark has been
        // restored.
        const grid::MemTable::UpdateGuard suspended(t);
        const int row = t.findKey(name);
        const bool added = row < 0;
        // A name without a row here is also added to both boxes and to the index lists of the
        // chart and alert windows. A name that has a row gets new values only.
        if (added) {
            t.append();
            ind1_->addItem(name);
            ind2_->addItem(name);
            forms::VbComboBox& chart = forms::FormRegistry::Get<frmGraph>().cmbIndex();
            chart.addItem(name);
            chart.setCurrentIndex(0);
            forms::FormRegistry::Get<frmAlerts>().cmbIndex().addItem(name);
            t.setFieldByName(QStringLiteral("Select"), kEmpty);
            t.setFieldByName(QStringLiteral("Box"), QStringLiteral("\u2610"));
        } else {
            t.setRecNo(row);
            t.edit();
        }
        t.setFieldByName(QStringLiteral("Index"), name);
        const QString value = ix::Grouped(ix::Value(*item), 2);
        // As in the watch, the record's own text is reformatted, not a copy.
        QString& change = item->IndexNetChangeText;
        change = ix::Grouped(ix::Number(change), ix::Decimals(name));
        t.setFieldByName(QStringLiteral("Indexval"), value);
        t.setFieldByName(QStringLiteral("NetChange"), change);
        t.post();
        t.gotoBookmark(mark);
        // The empty second elements are the spare ends that PopulateGridData leaves out; with one
        // element in each list it would add nothing. This stands after the post, when the row here
        // is complete.
        if (added) {
            // A saved row of that name may already be in the watch: it is not added twice.
            forms::FormRegistry::Get<frmIndex>().PopulateGridData(
                {{name, {}}, {value, {}}, {change, {}}}, true);
        }
    });
}

void frmIndexConfig::Toggle(int row) {
    auto& t = grid_->table();
    // The focused row can be missing, for instance in an empty list, so the number is checked
    // before the table is moved to it.
    if (row < 0 || row >= t.recordCount()) {
        return;
    }
    t.setRecNo(row);
    const QString mark = t.fieldByName(QStringLiteral("Select")).toString();
    if (mark.isEmpty()) {
        return;
    }
    t.edit();
    const bool tick = mark == kEmpty;
    t.setFieldByName(QStringLiteral("Select"), tick ? kTicked : kEmpty);
    t.setFieldByName(QStringLiteral("Box"),
                     tick ? QStringLiteral("\u2611") : QStringLiteral("\u2610"));
    t.post();
    // A tick changed by hand counts as a choice, so the next Apply saves it.
    choiceShown_ = true;
}

// Shows the choice now in force: each listed index that has a watch row gets its tick, and the
// boxes take the names standing as titles on the panel's lines.
void frmIndexConfig::InitData() {
    ensureLoaded();
    choiceShown_ = true;
    frmIndex& watch = forms::FormRegistry::Get<frmIndex>();
    watch.ensureLoaded();
    const grid::MemTable& rows = watch.grdThis().table();
    frmSensex& panel = forms::FormRegistry::Get<frmSensex>();
    auto& t = grid_->table();
    for (int w = 0; w < rows.recordCount(); ++w) {
        const QString symbol = watch.grdThis().valueAt(w, QStringLiteral("Symbol")).toString();
        for (int r = 0; r < t.recordCount(); ++r) {
            const QString index = grid_->valueAt(r, QStringLiteral("Index")).toString();
            // Names are compared exactly, including case.
            if (index == symbol) {
                t.setRecNo(r);
                t.edit();
                t.setFieldByName(QStringLiteral("Select"), kTicked);
                t.setFieldByName(QStringLiteral("Box"), QStringLiteral("\u2611"));
                t.post();
            }
            for (int line = 0; line < 2; ++line) {
                if (index == panel.Frame(line).title()) {
                    QComboBox* box = line == 0 ? ind1_ : ind2_;
                    box->setCurrentIndex(box->findText(index));
                }
            }
        }
    }
}

// Hides the panel line for None, otherwise shows it under the chosen name. cmdApply_Click later
// reads this visibility to decide what it saves, so it has to be set first.
void frmIndexConfig::SetPanelLine(int line, const QComboBox& box) {
    frmSensex& panel = forms::FormRegistry::Get<frmSensex>();
    panel.ensureLoaded();
    const QString name = box.currentText();
    if (name == kNone) {
        panel.Frame(line).setVisible(false);
        return;
    }
    panel.Frame(line).setVisible(true);
    panel.SetLineName(line, name);
    const int row = grid_->table().findKey(name);
    // A name the list does not hold still gets its line, but there is no value to write into it.
    if (row < 0) {
        return;
    }
    const QString value = grid_->valueAt(row, QStringLiteral("Indexval")).toString();
    // With value 100.00 and net change 1.50, the line for Rix30 reads "Rix30 [ 100.00  1.50 ]". An
    // empty value leaves the earlier text.
    if (!value.isEmpty()) {
        panel.lblNifty(line).setText(name + " [ " + value + "  " +
                                     grid_->valueAt(row, QStringLiteral("NetChange")).toString() +
                                     " ]");
    }
}

// Finds saved watch rows whose index no record has listed yet, so that Apply does not lose them.
// With A and B saved and only A listed, it returns B; A is left to its tick. Empty and repeated
// names are dropped.
QStringList frmIndexConfig::SavedRowsNotListed() const {
    QStringList names;
    const files::IniFile& ini = mdlMain::ThemesIni();
    for (const QString& key : ini.keys(kSection)) {
        if (!key.startsWith(QLatin1String("GRID"))) {
            continue;
        }
        const QString name = ini.read(kSection, key);
        if (!name.isEmpty() && grid_->table().findKey(name) < 0 && !names.contains(name)) {
            names << name;
        }
    }
    return names;
}

void frmIndexConfig::cmdApply_Click() {
    ensureLoaded();
    auto& t = grid_->table();
    // With nothing listed there is nothing to choose from, and returning here leaves the saved
    // section and the watch as they are.
    if (t.recordCount() == 0) {
        return;
    }
    if (!choiceShown_) {
        // The panel's lines came from the saved choice at log-on; those the boxes can show get
        // their values again. Nothing is saved from ticks nobody set, nor is the watch emptied.
        err::Guard(QStringLiteral("frmIndexConfig.cmdApply_Click"), [&] {
            frmSensex& panel = forms::FormRegistry::Get<frmSensex>();
            panel.ensureLoaded();
            for (int line = 0; line < 2; ++line) {
                const QComboBox& box = line == 0 ? *ind1_ : *ind2_;
                // None is left out because SetPanelLine would hide the line for it, and a name
                // differing from the title would rename the line.
                if (box.currentText() != kNone && box.currentText() == panel.Frame(line).title()) {
                    SetPanelLine(line, box);
                }
            }
            Hide();
        });
        return;
    }
    err::Guard(QStringLiteral("frmIndexConfig.cmdApply_Click"), [&] {
        frmIndex::RowList rows;
        // Ticked rows are taken in list order, which becomes both the order of the saved GRID keys
        // and that of the watch rows.
        for (int r = 0; r < t.recordCount(); ++r) {
            if (grid_->valueAt(r, QStringLiteral("Select")).toString() == kTicked) {
                rows.names << grid_->valueAt(r, QStringLiteral("Index")).toString();
                rows.values << grid_->valueAt(r, QStringLiteral("Indexval")).toString();
                rows.changes << grid_->valueAt(r, QStringLiteral("NetChange")).toString();
            }
        }
        // Must run before the section is removed below, since it reads the saved names from there.
        // These rows have no values yet and fill when their records arrive.
        for (const QString& name : SavedRowsNotListed()) {
            rows.names << name;
            rows.values << QString();
            rows.changes << QString();
        }
        // The spare end element. Two ticked rows and one saved name make lists of four, of which
        // three are saved, as GRID0 to GRID2.
        rows.names << QString();
        rows.values << QString();
        rows.changes << QString();
        // The panel lines are set before anything is written, as INDEX1 and INDEX2 depend on which
        // of them are visible.
        SetPanelLine(0, *ind1_);
        SetPanelLine(1, *ind2_);
        Hide();
        frmSensex& panel = forms::FormRegistry::Get<frmSensex>();
        files::IniFile& ini = mdlMain::ThemesIni();
        // The whole section goes first; otherwise a shorter choice would leave the higher GRID
        // keys of a longer one behind.
        ini.removeSection(kSection);
        // isVisibleTo asks for the line's own state within the panel, so a line that is switched
        // on still counts while the panel itself is hidden.
        ini.write(
            kSection, QStringLiteral("INDEX1"),
            panel.Frame(0).isVisibleTo(&panel) ? ind1_->currentText() : QStringLiteral("NONE"));
        ini.write(
            kSection, QStringLiteral("INDEX2"),
            panel.Frame(1).isVisibleTo(&panel) ? ind2_->currentText() : QStringLiteral("NONE"));
        for (qsizetype i = 0; i + 1 < rows.names.size(); ++i) {
            ini.write(kSection, QStringLiteral("GRID") + QString::number(i), rows.names[i]);
        }
        frmIndex& watch = forms::FormRegistry::Get<frmIndex>();
        // Once the rows are cleared there is nothing to collide with, so the filling below needs
        // no check for existing names.
        watch.ClearRows();
        watch.PopulateGridData(rows);
    });
}

// Empties the list and forgets that a choice was shown, so an Apply after new records arrive does
// not save the fresh, unticked rows as the user's choice. The table is reopened at once because
// RandomAddRows ignores records while it is closed.
void frmIndexConfig::ClearList() {
    ensureLoaded();
    choiceShown_ = false;
    grid_->table().close();
    grid_->table().open();
}
