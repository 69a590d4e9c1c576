// The quote grid's members by name, for the callers that bind late: names without regard to
// case, texts converted to numbers, colours and flags as the call needs them.

#include <QHash>

#include <cmath>
#include <functional>
#include <limits>

#include "core/vb/VbError.h"
#include "pelk/controls/late_binding.h"
#include "quote_grid_control.h"

namespace qgrid {
namespace {

using controls::CallKind;

using namespace controls::args;

// One entry of the name table. The sign of arity separates the kinds: below zero is a property,
// zero or more is a method and also the exact number of arguments it takes. A property read and a
// method call share the same signature in call, so both hand their result back as a QVariant.
struct Member {
    int arity = -1;  // the arguments of a method; -1 for a property
    std::function<QVariant(QuoteGrid&, const QVariantList&)> call;  // a method or a read
    std::function<void(QuoteGrid&, const QVariant&)> put;           // empty when read-only
};

using Args = const QVariantList&;

// Wraps a typed getter in the table's common signature. QVariant::fromValue takes its type from
// whatever the getter returns, so the result needs no conversion here. When no setter is passed,
// put stays an empty std::function, which Invoke tests before it writes.
template <typename Get>
Member Property(Get get, std::function<void(QuoteGrid&, const QVariant&)> put = {}) {
    // The getter is captured by copy because the entry outlives this call. The read lambda leaves
    // its argument list unused, as Invoke refuses a read that comes with arguments.
    return {-1, [get](QuoteGrid& g, Args) { return QVariant::fromValue(get(g)); }, std::move(put)};
}

// The callable builds the QVariant itself. Nothing here compares the argument count: the lambdas
// index their list directly and count on Invoke having matched its size with arity before the
// call.
Member Method(int arity, std::function<QVariant(QuoteGrid&, Args)> call) {
    return {arity, std::move(call), {}};
}

// A method without a result.
Member Action(int arity, std::function<void(QuoteGrid&, Args)> call) {
    return {arity,
            [call](QuoteGrid& g, Args a) {
                // The call comes first and an invalid QVariant is returned after it, which is how
                // a late-bound caller sees that there is no value.
                call(g, a);
                return QVariant();
            },
            {}};
}

// Builds the table on the first call and keeps it until the process ends; the language runs the
// initialiser of a static local once, even when several threads arrive together. The hash is const
// from then on, so the iterator and the reference that Invoke takes from it stay valid during the
// call.
const QHash<QString, Member>& Members() {
    static const QHash<QString, Member> members = [] {
        using G = QuoteGrid;
        using V = const QVariant&;
        // The number beside a method and the highest index its lambda uses belong together: an
        // arity of 2 allows a[0] and a[1], and a[2] would read past the end of the list. Whoever
        // adds a parameter has to change both. The order of the entries has no effect, since they
        // end up in a hash.
        const std::pair<const char*, Member> table[] = {
            {"Col", Property([](G& g) { return g.Col(); }, [](G& g, V v) { g.put_Col(Long(v)); })},
            {"EditorMode", Property([](G& g) { return g.EditorMode(); },
                                    [](G& g, V v) { g.put_EditorMode(Flag(v)); })},
            {"GridHeight", Property([](G& g) { return g.GridHeight(); })},
            {"GridWidth", Property([](G& g) { return g.GridWidth(); })},
            {"LeftCol",
             Property([](G& g) { return g.LeftCol(); }, [](G& g, V v) { g.put_LeftCol(Long(v)); })},
            {"Row", Property([](G& g) { return g.Row(); }, [](G& g, V v) { g.put_Row(Long(v)); })},
            {"TopRow",
             Property([](G& g) { return g.TopRow(); }, [](G& g, V v) { g.put_TopRow(Long(v)); })},
            {"BorderStyle", Property([](G& g) { return g.BorderStyle(); },
                                     [](G& g, V v) { g.put_BorderStyle(Long(v)); })},
            {"Color",
             Property([](G& g) { return g.Color(); }, [](G& g, V v) { g.put_Color(Colour(v)); })},
            {"ColCount", Property([](G& g) { return g.ColCount(); },
                                  [](G& g, V v) { g.put_ColCount(Long(v)); })},
            {"Ctl3D",
             Property([](G& g) { return g.Ctl3D(); }, [](G& g, V v) { g.put_Ctl3D(Flag(v)); })},
            {"DefaultColWidth", Property([](G& g) { return g.DefaultColWidth(); },
                                         [](G& g, V v) { g.put_DefaultColWidth(Long(v)); })},
            {"DefaultRowHeight", Property([](G& g) { return g.DefaultRowHeight(); },
                                          [](G& g, V v) { g.put_DefaultRowHeight(Long(v)); })},
            {"DefaultDrawing", Property([](G& g) { return g.DefaultDrawing(); },
                                        [](G& g, V v) { g.put_DefaultDrawing(Flag(v)); })},
            {"DragCursor", Property([](G& g) { return g.DragCursor(); },
                                    [](G& g, V v) { g.put_DragCursor(Short(v)); })},
            {"DragMode", Property([](G& g) { return g.DragMode(); },
                                  [](G& g, V v) { g.put_DragMode(Long(v)); })},
            {"Enabled",
             Property([](G& g) { return g.Enabled(); }, [](G& g, V v) { g.put_Enabled(Flag(v)); })},
            {"FixedColor", Property([](G& g) { return g.FixedColor(); },
                                    [](G& g, V v) { g.put_FixedColor(Colour(v)); })},
            {"FixedCols", Property([](G& g) { return g.FixedCols(); },
                                   [](G& g, V v) { g.put_FixedCols(Long(v)); })},
            {"RowCount", Property([](G& g) { return g.RowCount(); },
                                  [](G& g, V v) { g.put_RowCount(Long(v)); })},
            {"FixedRows", Property([](G& g) { return g.FixedRows(); },
                                   [](G& g, V v) { g.put_FixedRows(Long(v)); })},
            {"Font",
             Property([](G& g) { return g.Font(); }, [](G& g, V v) { g.put_Font(FontOf(v)); })},
            {"GridLineWidth", Property([](G& g) { return g.GridLineWidth(); },
                                       [](G& g, V v) { g.put_GridLineWidth(Long(v)); })},
            {"ParentColor", Property([](G& g) { return g.ParentColor(); },
                                     [](G& g, V v) { g.put_ParentColor(Flag(v)); })},
            {"ParentCtl3D", Property([](G& g) { return g.ParentCtl3D(); },
                                     [](G& g, V v) { g.put_ParentCtl3D(Flag(v)); })},
            {"ScrollBars", Property([](G& g) { return g.ScrollBars(); },
                                    [](G& g, V v) { g.put_ScrollBars(Long(v)); })},
            {"Visible",
             Property([](G& g) { return g.Visible(); }, [](G& g, V v) { g.put_Visible(Flag(v)); })},
            {"VisibleColCount", Property([](G& g) { return g.VisibleColCount(); })},
            {"VisibleRowCount", Property([](G& g) { return g.VisibleRowCount(); })},
            {"DoubleBuffered", Property([](G& g) { return g.DoubleBuffered(); },
                                        [](G& g, V v) { g.put_DoubleBuffered(Flag(v)); })},
            {"VisibleDockClientCount", Property([](G& g) { return g.VisibleDockClientCount(); })},
            {"Cursor",
             Property([](G& g) { return g.Cursor(); }, [](G& g, V v) { g.put_Cursor(Short(v)); })},

            {"AddField", Action(7,
                                [](G& g, Args a) {
                                    // Two texts, three numbers and two flags, in the order of the
                                    // typed method. A call with six arguments doesn't get this
                                    // far, because there are no default values for those left out.
                                    g.AddField(Text(a[0]), Text(a[1]), Long(a[2]), Long(a[3]),
                                               Long(a[4]), Flag(a[5]), Flag(a[6]));
                                })},
            {"Initialise", Action(0, [](G& g, Args) { g.Initialise(); })},
            {"MoveColumn", Action(2, [](G& g, Args a) { g.MoveColumn(Long(a[0]), Long(a[1])); })},
            {"Post", Action(0, [](G& g, Args) { g.Post(); })},
            {"SetUPTrendColor",
             Action(3, [](G& g,
                          Args a) { g.SetUPTrendColor(Text(a[0]), Colour(a[1]), Colour(a[2])); })},
            {"SetDownTrendColor", Action(3,
                                         [](G& g, Args a) {
                                             // a[0] names the field, a[1] is the colour of the
                                             // cell and a[2] that of its font, the same order as
                                             // for the upward trend.
                                             g.SetDownTrendColor(Text(a[0]), Colour(a[1]),
                                                                 Colour(a[2]));
                                         })},
            {"Insert", Action(0, [](G& g, Args) { g.Insert(); })},
            {"SetColumnBackColor",
             Action(2, [](G& g, Args a) { g.SetColumnBackColor(Text(a[0]), Colour(a[1])); })},
            {"SetColumnFontColor",
             Action(3, [](G& g,
                          Args a) { g.SetColumnFontColor(Text(a[0]), Colour(a[1]), Flag(a[2])); })},
            {"Delete", Action(0, [](G& g, Args) { g.Delete(); })},
            {"HideColumn", Action(1, [](G& g, Args a) { g.HideColumn(Text(a[0])); })},
            {"ShowColumn", Action(1, [](G& g, Args a) { g.ShowColumn(Text(a[0])); })},
            {"FindFirst", Action(2, [](G& g, Args a) { g.FindFirst(Long(a[0]), Text(a[1])); })},
            {"SetFieldSortable", Action(1, [](G& g, Args a) { g.SetFieldSortable(Text(a[0])); })},
            {"Cells", Action(3, [](G& g, Args a) { g.Cells(Long(a[0]), Long(a[1]), Text(a[2])); })},
            {"Append", Method(0, [](G& g, Args) { return QVariant(g.Append()); })},
            {"Init", Action(0, [](G& g, Args) { g.Init(); })},
            {"FieldVByName",
             Method(2,
                    [](G& g, Args a) { return QVariant(g.FieldVByName(Text(a[0]), Text(a[1]))); })},
            {"Locate", Method(1, [](G& g, Args a) { return QVariant(g.Locate(Text(a[0]))); })},
            {"GetLocateRow", Method(0, [](G& g, Args) { return QVariant(g.GetLocateRow()); })},
            {"SetDecimalHighlighted",
             Action(2, [](G& g, Args a) { g.SetDecimalHighlighted(Text(a[0]), Flag(a[1])); })},
            {"SetGridSettings", Action(13,
                                       [](G& g, Args a) {
                                           // Thirteen positional arguments, a[0] to a[12], in the
                                           // order of the typed method's parameters. Four of them
                                           // aren't colours: a[6] and a[9] are font names, a[8]
                                           // and a[11] font sizes. Two colours in the wrong order
                                           // would still compile, so the order has to be compared
                                           // with the declaration by eye.
                                           g.SetGridSettings(
                                               Colour(a[0]), Colour(a[1]), Colour(a[2]),
                                               Colour(a[3]), Colour(a[4]), Colour(a[5]), Text(a[6]),
                                               Colour(a[7]), Long(a[8]), Text(a[9]), Colour(a[10]),
                                               Long(a[11]), Colour(a[12]));
                                       })},
            {"GetCellValue",
             Method(2,
                    [](G& g, Args a) { return QVariant(g.GetCellValue(Long(a[0]), Long(a[1]))); })},
            {"GetColumnHeader",
             Method(2, [](G& g,
                          Args a) { return QVariant(g.GetColumnHeader(Long(a[0]), Long(a[1]))); })},
            {"IndexByValue",
             Method(2,
                    [](G& g, Args a) { return QVariant(g.IndexByValue(Long(a[0]), Text(a[1]))); })},
            {"SetFieldbyName",
             Action(2, [](G& g, Args a) { g.SetFieldbyName(Text(a[0]), Text(a[1])); })},
            {"GetFieldbyName",
             Method(1, [](G& g, Args a) { return QVariant(g.GetFieldbyName(Text(a[0]))); })},
            {"GetColHeader",
             Method(1, [](G& g, Args a) { return QVariant(g.GetColHeader(Long(a[0]))); })},
            {"IsColumnVisible",
             Method(1, [](G& g, Args a) { return QVariant(g.IsColumnVisible(Text(a[0]))); })},
            {"SetComputeColumn",
             Action(2, [](G& g, Args a) { g.SetComputeColumn(Text(a[0]), Text(a[1])); })},
            {"GetComputeColumn",
             Method(1, [](G& g, Args a) { return QVariant(g.GetComputeColumn(Text(a[0]))); })},
            {"SaveSettings", Action(1, [](G& g, Args a) { g.SaveSettings(Text(a[0])); })},
            {"ReadSettings", Action(1, [](G& g, Args a) { g.ReadSettings(Text(a[0])); })},
            {"ExportData", Action(1, [](G& g, Args a) { g.ExportData(Text(a[0])); })},
            {"SetDisplayCaption",
             Action(2, [](G& g, Args a) { g.SetDisplayCaption(Text(a[0]), Text(a[1])); })},
            {"GetDisplayCaption",
             Method(1, [](G& g, Args a) { return QVariant(g.GetDisplayCaption(Text(a[0]))); })},
            {"GetColumnFieldName", Method(2,
                                          [](G& g, Args a) {
                                              // The two numbers are a point in the grid, not a
                                              // column and a row. The method turns the point into
                                              // a cell and keeps that cell as the mouse position,
                                              // so this read also changes the row that a later
                                              // SetFieldbyName writes to.
                                              return QVariant(
                                                  g.GetColumnFieldName(Long(a[0]), Long(a[1])));
                                          })},
            {"SetRow", Action(1, [](G& g, Args a) { g.SetRow(Long(a[0])); })},
            {"GetRowId", Method(0, [](G& g, Args) { return QVariant(g.GetRowId()); })},
            {"ClearGDI", Action(0, [](G& g, Args) { g.ClearGDI(); })},
        };
        // The keys are folded to lower case here and Invoke folds the requested name in the same
        // way, so "TOPROW" and "TopRow" both look for "toprow". Folding on one side alone would
        // make lookups fail.
        QHash<QString, Member> byName;
        for (const auto& [name, member] : table) {
            // QHash::insert replaces the value of an existing key, so two entries that differed
            // just in case would collapse into the later one without any message. The names are
            // plain ASCII, for which fromLatin1 is exact.
            byName.insert(QString::fromLatin1(name).toLower(), member);
        }
        // The array of pairs ends with this lambda; the hash has its own copies of the members and
        // needs nothing from it.
        return byName;
    }();
    return members;
}

}  // namespace

// Finds the member and checks the shape of the call before anything runs, so the lambdas in the
// table can index their arguments directly. Any kind other than PropertyPut counts as a read or a
// call: "Row" without arguments gives the row, whichever of the other kinds the caller named.
QVariant QuoteGrid::Invoke(const QString& name, CallKind kind, const QVariantList& args) {
    const auto& members = Members();
    // A name that isn't in the table gives cend() and adds nothing to it.
    const auto it = members.constFind(name.toLower());
    if (it == members.cend()) {
        // The iterator is dereferenced just below, so this relies on Raise leaving by an exception
        // and not returning.
        err::Raise(err::kNoSuchMember);
    }
    const Member& member = it.value();
    if (member.arity < 0) {
        if (kind == CallKind::PropertyPut) {
            if (!member.put || args.size() != 1) {
                // Calling an empty std::function would throw std::bad_function_call, and front()
                // needs an element, so a read-only property and a wrong count are both turned away
                // here. WrongArguments has to leave the function as well.
                WrongArguments();
            }
            // The entry's lambda converts the value before it calls the setter, so a conversion
            // that throws leaves the property as it was.
            member.put(*this, args.front());
            return {};
        }
        // No property in the table takes an index, so a read such as Col(1) is refused and its
        // argument isn't silently dropped.
        if (!args.isEmpty()) {
            WrongArguments();
        }
        return member.call(*this, args);
    }
    // A method can't be assigned to, and its count must match exactly: FindFirst, with an arity of
    // 2, accepts neither one argument nor three.
    if (kind == CallKind::PropertyPut || args.size() != member.arity) {
        WrongArguments();
    }
    // Errors thrown by the grid's own method pass through to the caller unchanged.
    return member.call(*this, args);
}

}  // namespace qgrid
