/*
 * Two hidden grids act as in-memory tables here, filled one record at a time and read by other
 * windows through this form. System-information records go through CallResponse1 to RandomAdd and
 * end as exchange rows. Margin group records go through CallResponse to RandomAddRowsToGrid, which
 * also writes a "name|number" entry to the shared GroupEntries array and has UniqueGrp rebuild
 * GroupList from it. FillGroupCombo later reads that list together with the row count of the group
 * table. The table and the two shared arrays must be reset together, because a row's number is
 * also its index in GroupEntries.
 */
#include "shell/messagecentre/frmDummy.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/WindowCalls.h"
#include "core/refdata/mdlGenericCodes.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMktPhase.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/Items.h"

namespace pelkui_shell_messagecentre {

void RegisterFrmDummy() {
    modules::RegisterWindow<frmDummy>(QStringLiteral("frmDummy"));
}

}  // namespace pelkui_shell_messagecentre

namespace {

using grid::FieldKind;

// Gives each field a grid column whose name, caption and field name are the same string, so the
// setFieldByName calls below must use exactly these names. Text fields get a size of 100, the
// others 0. The table is left closed; InitDummy or the first added row opens it.
void AddFields(grid::DataGrid* g, std::initializer_list<std::pair<const char*, FieldKind>> fields) {
    for (const auto& [name, kind] : fields) {
        g->table().addField(QLatin1String(name), kind, kind == FieldKind::Text ? 100 : 0);
        grid::GridColumn column;
        column.name = column.caption = column.fieldName = QLatin1String(name);
        g->addColumn(column);
    }
    g->table().close();
}

// A loaded window made topmost or ordinary again; a child panel is only raised.
void SetTopMost(forms::FormBase* form, bool topmost) {
    if (form == nullptr || !form->isLoaded()) {
        return;
    }
    QWidget* w = form->widget();
    if (!w->isWindow()) {
        if (topmost) {
            w->raise();
        }
        w->setProperty("TopMost", topmost);
        return;
    }
    // Qt hides a visible window when its flags change, so visibility is read beforehand and the
    // window shown again afterwards. One that was hidden stays hidden and only carries the new
    // flag.
    const bool shown = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    w->setProperty("TopMost", topmost);
    if (shown) {
        w->show();
    }
}

}  // namespace

frmDummy::frmDummy() : forms::VbForm(QStringLiteral("frmDummy")) {
    setCaption(QStringLiteral("Dummy"));
    exchanges_ = new grid::DataGrid(this);
    exchanges_->setObjectName(QStringLiteral("grdEx"));
    exchanges_->hide();
    AddFields(exchanges_, {{"Prod", FieldKind::Int32},
                           {"Exch", FieldKind::Int32},
                           {"DispExch", FieldKind::Text},
                           {"RecNo", FieldKind::Int32}});
    groups_ = new grid::DataGrid(this);
    groups_->setObjectName(QStringLiteral("grdThis"));
    groups_->hide();
    AddFields(groups_, {{"GNo", FieldKind::Int32},
                        {"GName", FieldKind::Text},
                        {"RNO", FieldKind::Int32},
                        {"Prod", FieldKind::Int32},
                        {"Exch", FieldKind::Int32}});
    always_ = new QMenu(QStringLiteral("Always"), this);
    always_->setObjectName(QStringLiteral("mniAlwys"));
    top_ = always_->addAction(QStringLiteral("Always on Top"));
    top_->setObjectName(QStringLiteral("mniTop"));
    top_->setCheckable(true);
    connect(top_, &QAction::triggered, this, [this] {
        // The handler decides the tick itself.
        top_->setChecked(!top_->isChecked());
        mniTop_Click();
    });
    config_ = new QMenu(QStringLiteral("Config"), this);
    config_->setObjectName(QStringLiteral("mConfig"));
    // The message window's SetIndexConfigEnabled reaches this same action through mniConfig() to
    // enable or disable it, so it has to live as long as the form.
    configure_ = config_->addAction(QStringLiteral("Configure"));
    configure_->setObjectName(menus::mniConfig);
    connect(configure_, &QAction::triggered, this, [this] { mniConfig_Click(); });
}

void frmDummy::InitDummy() {
    ensureLoaded();
    exchanges_->table().open();
    groups_->table().open();
}

void frmDummy::CallResponse(const notification::MarginGroupItem& item) {
    ensureLoaded();
    const QString name = item.text(&pelk::records::MarginGroupRec::MarginGroupName);
    messagecentre::Trace(QStringLiteral("Dummy Form Group-->") + name.trimmed());
    RandomAddRowsToGrid(item.raw.MarginGroupNo, name, item.raw.ProductId, item.raw.Exchange);
}

void frmDummy::CallResponse1(const notification::SysInfoItem& item) {
    ensureLoaded();
    const QString name = item.text(&pelk::records::SysInfoEntryRec::DisplayExchange);
    messagecentre::Trace(QStringLiteral("Dummy Form Exch-->") + name);
    RandomAdd(item.raw.Product, item.raw.Exchange, name);
}

// The segment ends in the "Prod" field. RecNo is the row count before the append, so the first row
// gets 0 and the third gets 2. Rows are not compared with earlier ones: the same exchange received
// twice makes two rows.
void frmDummy::RandomAdd(int32_t segment, int32_t exchange, const QString& displayName) {
    grid::MemTable& t = exchanges_->table();
    if (!t.isOpen()) {
        t.open();
    }
    const grid::MemTable::UpdateGuard suspended(t);
    const int position = t.recordCount();
    t.append();
    t.setFieldByName(QStringLiteral("Prod"), segment);
    t.setFieldByName(QStringLiteral("Exch"), exchange);
    t.setFieldByName(QStringLiteral("DispExch"), displayName);
    t.setFieldByName(QStringLiteral("RecNo"), position);
    t.post();
}

void frmDummy::RandomAddRowsToGrid(int32_t groupNo, const QString& groupName, int32_t product,
                                   int32_t exchange) {
    grid::MemTable& t = groups_->table();
    if (!t.isOpen()) {
        t.open();
    }
    // Taken before the append, this is both the row's zero-based number and its index in
    // GroupEntries.
    const int position = t.recordCount();
    {
        const grid::MemTable::UpdateGuard suspended(t);
        t.append();
        t.setFieldByName(QStringLiteral("GNo"), groupNo);
        t.setFieldByName(QStringLiteral("GName"), groupName);
        t.setFieldByName(QStringLiteral("RNO"), position);
        t.setFieldByName(QStringLiteral("Prod"), product);
        t.setFieldByName(QStringLiteral("Exch"), exchange);
        t.post();
    }
    vb::Array<QString>& entries = messagecentre::GroupEntries();
    // The array grows only when the index lies past its end. With rows 0 and 1 filled, the third
    // group has position 2 against an upper bound of 1, so the array is extended with its contents
    // kept. An array with no elements yet is dimensioned afresh instead.
    if (entries.UBound() < position) {
        if (entries.Count() == 0) {
            entries.ReDim(position);
        } else {
            entries.ReDimPreserve(position);
        }
    }
    // Name and number are joined so that groups sharing a name but not a number stay distinct:
    // "ABC" with number 7 becomes "ABC|7".
    entries(position) = groupName + QLatin1Char('|') + QString::number(groupNo);
    UniqueGrp();
}

// Rebuilds the whole list from all entries after each added group, so GroupList is current as soon
// as RandomAddRowsToGrid returns.
void frmDummy::UniqueGrp() {
    messagecentre::GroupList() = mdlGenericCodes::GetUniqueItems(messagecentre::GroupEntries());
}

// Entries left behind here would return: new rows number from 0 and overwrite only the first
// slots, while UniqueGrp would still read the old ones beyond them.
void frmDummy::ResetGroups() {
    groups_->table().close();
    groups_->table().open();
    messagecentre::GroupEntries().ReDim(0);
    messagecentre::GroupList().ReDim(0);
}

// The new state is the opposite of the current tick. On a menu click Qt has already flipped the
// tick, and the constructor's lambda flips it back first: unticked, ticked by Qt, unticked by the
// lambda, then ticked here with topmost true. setChecked does not emit triggered, so this does not
// call itself.
void frmDummy::mniTop_Click() {
    const bool topmost = !top_->isChecked();
    top_->setChecked(topmost);
    SetTopMost(modules::Depth().LoadedQuickWatch(), topmost);
    // Either window may be absent; SetTopMost then returns at once and the tick still changes.
    // Only windows loaded at the time of the click are touched.
    SetTopMost(forms::FormRegistry::Exists<frmMktPhase>() ? &forms::FormRegistry::Get<frmMktPhase>()
                                                          : nullptr,
               topmost);
}

void frmDummy::mniConfig_Click() {
    modules::Market().OpenIndexConfig();
}

void frmDummy::QueryUnload(bool& cancel, forms::UnloadMode) {
    // Hiding keeps the tables and menus for the windows that use them. While the program quits,
    // cancel is left as it came and the unload goes ahead.
    if (!forms::FormRegistry::Quitting()) {
        cancel = true;
        Hide();
    }
}

namespace mdlGenericCodes {

// Hands over to the three-argument overload. The row count and the list can differ in length,
// since the table has a row for each record received while the list has passed through UniqueGrp.
// Without a frmDummy the count is 0.
void FillGroupCombo(const GroupBox& box) {
    const int rows = forms::FormRegistry::Exists<frmDummy>()
                         ? forms::FormRegistry::Get<frmDummy>().grdThis()->table().recordCount()
                         : 0;
    const vb::Array<QString>& groups = messagecentre::GroupList();
    QStringList list;
    list.reserve(groups.Count());
    for (int i = groups.LBound(); i <= groups.UBound(); ++i) {
        list.append(groups(i));
    }
    FillGroupCombo(box, list, rows);
}

}  // namespace mdlGenericCodes
