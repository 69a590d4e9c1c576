// The strip's properties by dispatch identifier or by name, for hosts that bind late.

#include <array>
#include <functional>

#include "core/vb/VbError.h"
#include "ctl_ticker.h"
#include "pelk/controls/late_binding.h"

namespace tape {
namespace {

using controls::CallKind;
using namespace controls::args;

// One row per property. Both functions go through the public members, so a late-bound write raises
// the same event and redraws the same way as a direct one.
struct Property {
    int32_t dispId;
    const char* name;
    std::function<QVariant(CtlTicker&)> get;
    std::function<void(CtlTicker&, const QVariant&)> put;
};

using T = CtlTicker;
using V = const QVariant&;

// Built once, on the first call, and shared by all strips: the functions hold no control but are
// handed one. A new property needs both a row and a higher count.
const std::array<Property, 10>& Properties() {
    static const std::array<Property, 10> properties = {{
        {controls::kDispXChange, "XChange", [](T& t) { return QVariant(t.XChange()); },
         [](T& t, V v) { t.put_XChange(Short(v)); }},
        {controls::kDispRepeatSpacing, "RepeatSpacing",
         [](T& t) { return QVariant(t.RepeatSpacing()); },
         [](T& t, V v) { t.put_RepeatSpacing(Short(v)); }},
        {controls::kDispInterval, "Interval", [](T& t) { return QVariant(t.Interval()); },
         [](T& t, V v) { t.put_Interval(Long(v)); }},
        {controls::kDispForeColor, "ForeColor", [](T& t) { return QVariant(t.ForeColor()); },
         [](T& t, V v) { t.put_ForeColor(Colour(v)); }},
        {controls::kDispEnabled, "Enabled", [](T& t) { return QVariant(t.Enabled()); },
         [](T& t, V v) { t.put_Enabled(Flag(v)); }},
        {controls::kDispFont, "Font", [](T& t) { return QVariant(t.Font()); },
         [](T& t, V v) { t.put_Font(FontOf(v)); }},
        {controls::kDispCaption, "Caption", [](T& t) { return QVariant(t.Caption()); },
         [](T& t, V v) { t.put_Caption(Text(v)); }},
        {controls::kDispBorderStyle, "BorderStyle", [](T& t) { return QVariant(t.BorderStyle()); },
         [](T& t, V v) { t.put_BorderStyle(Long(v)); }},
        {controls::kDispBackColor, "BackColor", [](T& t) { return QVariant(t.BackColor()); },
         [](T& t, V v) { t.put_BackColor(Colour(v)); }},
        {controls::kDispAutoSize, "AutoSize", [](T& t) { return QVariant(t.AutoSize()); },
         [](T& t, V v) { t.put_AutoSize(Flag(v)); }},
    }};
    return properties;
}

// The common end of both lookups. An unknown member is reported first, then a wrong number of
// arguments: exactly one for a write, none for anything else.
QVariant Call(CtlTicker& control, const Property* property, CallKind kind,
              const QVariantList& args) {
    if (property == nullptr) {
        err::Raise(err::kNoSuchMember);
    }
    if (kind == CallKind::PropertyPut) {
        if (args.size() != 1) {
            // Has to raise and not return, because the line below takes the first argument of a
            // list that may be empty.
            WrongArguments();
        }
        // The value is converted before the property's write is entered, so a text like "x" for
        // Interval raises its error and leaves the old interval in place.
        property->put(control, args.front());
        return {};
    }
    if (!args.isEmpty()) {
        WrongArguments();
    }
    return property->get(control);
}

}  // namespace

QVariant CtlTicker::Invoke(int32_t dispId, CallKind kind, const QVariantList& args) {
    // Stays null when no identifier matches, which Call turns into the no-such-member error.
    const Property* found = nullptr;
    for (const Property& p : Properties()) {
        if (p.dispId == dispId) {
            found = &p;
        }
    }
    return Call(*this, found, kind, args);
}

QVariant CtlTicker::Invoke(const QString& name, CallKind kind, const QVariantList& args) {
    const Property* found = nullptr;
    for (const Property& p : Properties()) {
        // Case does not count, so "caption" finds Caption.
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            found = &p;
        }
    }
    return Call(*this, found, kind, args);
}

}  // namespace tape
