// Layout files of the data grid: versioned JSON holding the columns (order, width, visibility,
// sort, band and properties), the bands and the table's field definitions.

#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

#include <map>

#include "pelk/platform/files.h"
#include "pelk/platform/log.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/style/Colours.h"

namespace grid {
namespace {

// Parse demands this tag and this exact version, so changing either makes loadLayout answer
// Corrupt for the files already saved.
constexpr const char* kFormat = "pelk-grid-layout";
constexpr int kVersion = 1;

// These words are stored in layout files and KindOf reads them back through this same function, so
// a renamed word makes older files with that kind unreadable. A value outside the enumerators
// falls through to "text".
const char* KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            return "text";
        case FieldKind::Int32:
            return "int32";
        case FieldKind::Int64:
            return "int64";
        case FieldKind::Double:
            return "double";
        case FieldKind::Currency:
            return "currency";
    }
    return "text";
}

// Finds the kind by comparing the name with what KindName gives for each listed kind, so the two
// directions agree. A new kind has to join this list as well as the switch, or saved files that
// use it are rejected. An unknown name gives nullopt instead of a default, because a wrong kind
// would define a wrong table field.
std::optional<FieldKind> KindOf(const QString& name) {
    for (const FieldKind kind : {FieldKind::Text, FieldKind::Int32, FieldKind::Int64,
                                 FieldKind::Double, FieldKind::Currency}) {
        if (name == QLatin1String(KindName(kind))) {
            return kind;
        }
    }
    return std::nullopt;
}

const char* SortName(SortState state) {
    switch (state) {
        case SortState::Ascending:
            return "asc";
        case SortState::Descending:
            return "desc";
        case SortState::None:
            break;
    }
    return "none";
}

// Unlike KindOf, this accepts any text: an unknown or absent word just means unsorted, and the
// rest of the layout still loads.
SortState SortOf(const QString& name) {
    if (name == QLatin1String("asc")) {
        return SortState::Ascending;
    }
    if (name == QLatin1String("desc")) {
        return SortState::Descending;
    }
    return SortState::None;
}

QJsonObject FontJson(const QFont& font) {
    return {{"family", font.family()},
            {"pointSize", font.pointSizeF()},
            {"bold", font.bold()},
            {"italic", font.italic()}};
}

QFont FontOf(const QJsonObject& o) {
    QFont font(o.value("family").toString());
    // pointSizeF() is -1 for a font sized in pixels, and an absent key reads as 0. In both cases
    // the size is left at the default.
    if (o.value("pointSize").toDouble() > 0) {
        font.setPointSizeF(o.value("pointSize").toDouble());
    }
    font.setBold(o.value("bold").toBool());
    font.setItalic(o.value("italic").toBool());
    return font;
}

// One WARN line per file and reason for the life of the program.
void WarnOnce(const QString& path, const char* reason) {
    static QSet<QString> warned;
    // The reason is part of the key, so a file that was first held and later turns out damaged is
    // logged once for each.
    const QString key = path + QLatin1Char('|') + QLatin1String(reason);
    if (!warned.contains(key)) {
        warned.insert(key);
        platform::LogLine(platform::LogLevel::Warn, "grid layout " + path.toStdString() + " " +
                                                        reason + "; the built-in layout is used");
    }
}

// The whole file is collected here before loadLayout touches the grid, so a rejected file leaves
// table, bands and columns as they were.
struct ParsedLayout {
    std::vector<FieldDef> fields;
    QString keyField;
    std::vector<GridBand> bands;
    std::vector<std::pair<GridColumn, int>> columns;  // column, visual index
};

// Two grades of strictness apply. A wrong format or version, a nameless field, an unknown kind, an
// empty column list, a column without a fieldName string or a band index past the list rejects the
// whole file with nullopt. Other absent or wrongly typed values take a default.
std::optional<ParsedLayout> Parse(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    // An absent version reads as 0 and so fails the comparison with 1.
    if (root.value("format").toString() != QLatin1String(kFormat) ||
        root.value("version").toInt() != kVersion || !root.value("columns").isArray()) {
        return std::nullopt;
    }
    ParsedLayout layout;
    // An absent "fields" key yields an empty array, which is accepted. An entry that is not an
    // object becomes an empty one and fails on its empty name.
    for (const QJsonValue& v : root.value("fields").toArray()) {
        const QJsonObject o = v.toObject();
        const auto kind = KindOf(o.value("kind").toString());
        if (o.value("name").toString().isEmpty() || !kind) {
            return std::nullopt;
        }
        layout.fields.push_back({o.value("name").toString(), *kind, o.value("size").toInt()});
    }
    layout.keyField = root.value("keyField").toString();
    for (const QJsonValue& v : root.value("bands").toArray()) {
        const QJsonObject o = v.toObject();
        GridBand band;
        band.name = o.value("name").toString();
        band.caption = o.value("caption").toString();
        band.visible = o.value("visible").toBool(true);
        band.locked = o.value("locked").toBool();
        // A band has at least one row: a stored 0 or a negative count becomes 1.
        band.rowCount = std::max(1, o.value("rowCount").toInt(1));
        layout.bands.push_back(band);
    }
    const QJsonArray columns = root.value("columns").toArray();
    // loadLayout clears the grid's columns before adding these, so accepting an empty list would
    // leave a grid with no columns.
    if (columns.isEmpty()) {
        return std::nullopt;
    }
    for (const QJsonValue& v : columns) {
        if (!v.isObject() || !v.toObject().value("fieldName").isString()) {
            return std::nullopt;
        }
        const QJsonObject o = v.toObject();
        GridColumn c;
        c.name = o.value("name").toString();
        c.caption = o.value("caption").toString();
        c.fieldName = o.value("fieldName").toString();
        // The fallback is the value a new GridColumn starts with, so its default width stays
        // defined in one place. The two alignments below do the same.
        c.width = o.value("width").toInt(c.width);
        c.alignment = Qt::Alignment(o.value("alignment").toInt(static_cast<int>(c.alignment)));
        c.headerAlignment =
            Qt::Alignment(o.value("headerAlignment").toInt(static_cast<int>(c.headerAlignment)));
        // -1 means no fixed number of decimals. DataGridModel::displayText applies decimalPlaces
        // from 0 upwards, so 0 is a real setting that shows whole numbers.
        c.decimalPlaces = o.value("decimalPlaces").toInt(-1);
        c.displayFormat = o.value("displayFormat").toString();
        c.visible = o.value("visible").toBool(true);
        c.disableSorting = o.value("disableSorting").toBool();
        c.disableCustomizing = o.value("disableCustomizing").toBool();
        c.disableDragging = o.value("disableDragging").toBool();
        c.noFilterDropDown = o.value("noFilterDropDown").toBool();
        c.keepsWidth = o.value("keepsWidth").toBool();
        c.sizedByUser = o.value("sizedByUser").toBool();
        c.groupingAllowed = o.value("groupingAllowed").toBool(true);
        c.summaryFooterType = o.value("summaryFooterType").toInt();
        c.summaryFooterFormat = o.value("summaryFooterFormat").toString();
        if (o.value("font").isObject()) {
            c.font = FontOf(o.value("font").toObject());
        }
        // The type test separates no colour from colour value 0. Without the key the optional
        // stays empty and the column has no text colour of its own.
        if (o.value("textColour").isDouble()) {
            c.textColour = style::BgrColor(o.value("textColour").toInteger());
        }
        c.sorted = SortOf(o.value("sorted").toString());
        c.band = o.value("band").toInt(-1);
        c.bandRow = o.value("bandRow").toInt();
        // band is an index into the bands read above, which is why they are parsed before the
        // columns. With two bands, 0 and 1 pass and 2 rejects the file; -1, the default, passes
        // too. The cast matters: compared with an unsigned size, -1 would turn into a huge number
        // and fail.
        if (c.band >= static_cast<int>(layout.bands.size())) {
            return std::nullopt;
        }
        // Columns without a visualIndex share 0, and loadLayout then keeps them in file order.
        layout.columns.emplace_back(c, o.value("visualIndex").toInt(0));
    }
    return layout;
}

}  // namespace

// Writes the table's fields, the bands and the columns in the form Parse accepts, so a key added
// here needs its reader there. Returns what the atomic write reports. A grid without columns
// produces a file that Parse rejects.
bool DataGrid::saveLayout(const QString& path) const {
    QJsonArray fields;
    for (const FieldDef& f : table_.fields()) {
        fields.append(QJsonObject{{"name", f.name}, {"kind", KindName(f.kind)}, {"size", f.size}});
    }
    QJsonArray bands;
    for (const GridBand& b : bands_) {
        bands.append(QJsonObject{{"name", b.name},
                                 {"caption", b.caption},
                                 {"visible", b.visible},
                                 {"locked", b.locked},
                                 {"rowCount", b.rowCount}});
    }
    QJsonArray columns;
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn& c = columns_[static_cast<size_t>(i)];
        // The width is stored through designWidth, and loadLayout applies scaledWidth to it, so
        // the two conversions must stay a pair. A column's decimalsField is not written;
        // loadLayout carries it over from the live columns instead.
        QJsonObject o{{"name", c.name},
                      {"caption", c.caption},
                      {"fieldName", c.fieldName},
                      {"width", designWidth(c.width)},
                      {"alignment", static_cast<int>(c.alignment)},
                      {"headerAlignment", static_cast<int>(c.headerAlignment)},
                      {"decimalPlaces", c.decimalPlaces},
                      {"displayFormat", c.displayFormat},
                      {"visible", c.visible},
                      {"disableSorting", c.disableSorting},
                      {"disableCustomizing", c.disableCustomizing},
                      {"disableDragging", c.disableDragging},
                      {"noFilterDropDown", c.noFilterDropDown},
                      {"keepsWidth", c.keepsWidth},
                      {"sizedByUser", c.sizedByUser},
                      {"groupingAllowed", c.groupingAllowed},
                      {"summaryFooterType", c.summaryFooterType},
                      {"summaryFooterFormat", c.summaryFooterFormat},
                      {"sorted", SortName(c.sorted)},
                      {"band", c.band},
                      {"bandRow", c.bandRow},
                      {"visualIndex", visualIndex(i)}};
        // Font and colour are written just when the column has its own, so after loading, a column
        // without them still follows the grid's look.
        if (c.font) {
            o.insert("font", FontJson(*c.font));
        }
        if (c.textColour) {
            o.insert("textColour", style::ToBgr(*c.textColour));
        }
        columns.append(o);
    }
    const QJsonObject root{{"format", kFormat}, {"version", kVersion},
                           {"fields", fields},  {"keyField", table_.keyField()},
                           {"bands", bands},    {"columns", columns}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    return platform::WriteFileAtomic(
        path.toStdString(), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Works in two phases: first read and parse with early returns that leave the grid unchanged, then
// replace bands and columns. A file that does not exist is reported as Missing without a log line;
// Held and Corrupt are logged through WarnOnce.
LayoutResult DataGrid::loadLayout(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return LayoutResult::Missing;
    }
    // Tested before opening, so that a file in use elsewhere is reported as Held and not as
    // Corrupt when the open fails.
    if (platform::FileHeldElsewhere(path.toStdString())) {
        WarnOnce(path, "is held by another program");
        return LayoutResult::Held;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        WarnOnce(path, "cannot be read");
        return LayoutResult::Corrupt;
    }
    const std::optional<ParsedLayout> layout = Parse(file.readAll());
    if (!layout) {
        WarnOnce(path, "is damaged or incomplete");
        return LayoutResult::Corrupt;
    }
    // Fields the table lacks are defined; rows and existing fields stay.
    for (const FieldDef& f : layout->fields) {
        if (table_.fieldIndex(f.name) < 0) {
            table_.addField(f.name, f.kind, f.size);
        }
    }
    // The table's own key field wins over the stored one. This step follows the loop above because
    // the key may be a field that was defined just now; a key naming no field is ignored.
    if (table_.keyField().isEmpty() && !layout->keyField.isEmpty() &&
        table_.fieldIndex(layout->keyField) >= 0) {
        table_.setKeyField(layout->keyField);
    }
    // The window's per-row decimals stay with their fields.
    std::map<QString, QString> decimals;
    // Must run before clearColumns(), which discards the columns that hold these names. The map
    // goes by field name, so if two columns show the same field, the later one's entry is kept.
    for (const GridColumn& c : columns_) {
        if (!c.decimalsField.isEmpty()) {
            decimals[c.fieldName] = c.decimalsField;
        }
    }
    clearColumns();
    // The bands are replaced before the columns are added, as each column's band is an index into
    // this new list.
    bands_ = layout->bands;
    int sorted = -1;
    for (const auto& [column, visual] : layout->columns) {
        GridColumn shown = column;
        shown.width = scaledWidth(column.width);
        if (const auto kept = decimals.find(column.fieldName); kept != decimals.end()) {
            shown.decimalsField = kept->second;
        }
        const int index = addColumn(shown);
        if (column.sorted != SortState::None) {
            // One column is sorted in the end: if several are marked in the file, the last one
            // wins.
            sorted = index;
        }
    }
    std::vector<std::pair<int, int>> order;  // visual index, column
    for (size_t i = 0; i < layout->columns.size(); ++i) {
        order.emplace_back(layout->columns[i].second, static_cast<int>(i));
    }
    // Pairs compare by visual index first, then by column number, which settles duplicates.
    // Columns 0, 1, 2 with visual indexes 2, 0, 1 become (0,1), (1,2), (2,0): column 1 goes first,
    // then 2, then 0.
    std::sort(order.begin(), order.end());
    for (size_t v = 0; v < order.size(); ++v) {
        // The target is the rank v and not the stored index, so gaps close: stored 0, 5, 9 become
        // 0, 1, 2. Filling from the left means each move takes a column from the part not yet
        // arranged.
        moveColumn(order[v].second, static_cast<int>(v));
    }
    if (sorted >= 0) {
        // Sorting waits until all columns are added and ordered, and takes the direction from the
        // grid's own column.
        sortBy(sorted, columns_[static_cast<size_t>(sorted)].sorted);
    }
    applyAllColumns();
    return LayoutResult::Loaded;
}

}  // namespace grid
