#pragma once
// The status-bar caption strip "TapeStrip.ctlTicker": one line that draws its caption over and
// over and, while enabled, moves it by XChange twips at every timer tick, so that the caption
// scrolls without end. Writing the caption keeps the place the text has reached. Hosts create
// it by its ProgID through the library's CreatectlTicker and call it through this interface,
// or late by dispatch identifier (the identifiers below are fixed).
//
// Reads carry the property's name, writes put_<name>. Colours are OLE colours (0x00BBGGRR, or
// 0x80000000 plus a system colour index). Everything runs on the GUI thread.

#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>

#include "pelk/controls/quote_grid.h"

class QWidget;

namespace widgets {
class PropertyBag;
}

namespace controls {

constexpr const char* kTapeStripProgId = "TapeStrip.ctlTicker";
constexpr const char* kTapeStripLibrary = "TapeStrip";
constexpr const char* kTapeStripFactory = "CreatectlTicker";

enum tick_BorderStyle : int32_t { None_tick_BorderStyle = 0, Fixed_Single_tick_BorderStyle = 1 };

// The dispatch identifiers of _ctlTicker.
enum TapeStripDispId : int32_t {
    kDispXChange = 0x68030000,
    kDispRepeatSpacing = 0x68030001,
    kDispInterval = 0x68030002,
    kDispForeColor = 0x68030003,
    kDispEnabled = 0x68030004,
    kDispFont = 0x68030005,
    kDispCaption = 0x68030006,
    kDispBorderStyle = 0x68030007,
    kDispBackColor = 0x68030008,
    kDispAutoSize = 0x68030009,
};

// __ctlTicker (Click 1, DblClick 2), and the container's notice of a changed property.
struct TapeStripEvents {
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(const QString& name)> PropertyChanged;
};

class ITapeStrip {
public:
    virtual QWidget* widget() = 0;
    virtual TapeStripEvents& events() = 0;

    virtual int16_t XChange() const = 0;
    virtual void put_XChange(int16_t value) = 0;
    virtual int16_t RepeatSpacing() const = 0;
    virtual void put_RepeatSpacing(int16_t value) = 0;
    // Milliseconds; 0 never ticks, and a period under 16 ms ticks every 16 ms.
    virtual int32_t Interval() const = 0;
    virtual void put_Interval(int32_t value) = 0;
    virtual OleColor ForeColor() const = 0;
    virtual void put_ForeColor(OleColor value) = 0;
    virtual bool Enabled() const = 0;
    virtual void put_Enabled(bool value) = 0;
    virtual QFont Font() const = 0;
    virtual void put_Font(const QFont& value) = 0;
    virtual QString Caption() const = 0;
    virtual void put_Caption(const QString& value) = 0;
    virtual int32_t BorderStyle() const = 0;
    virtual void put_BorderStyle(int32_t value) = 0;
    virtual OleColor BackColor() const = 0;
    virtual void put_BackColor(OleColor value) = 0;
    virtual bool AutoSize() const = 0;
    virtual void put_AutoSize(bool value) = 0;

    // The container's side: a new instance, the stored settings read and written, and whether
    // the host runs (false in a designer, where the text never moves).
    virtual void InitProperties() = 0;
    virtual void ReadProperties(const widgets::PropertyBag& bag) = 0;
    virtual void WriteProperties(widgets::PropertyBag& bag) const = 0;
    virtual void setUserMode(bool runMode) = 0;

    // A member by dispatch identifier or by name (without regard to case). Texts given for
    // numbers, colours and flags are converted (error 13 when they do not convert); an unknown
    // member is error 438, a missing value error 450. A read returns the value.
    virtual QVariant Invoke(int32_t dispId, CallKind kind, const QVariantList& args) = 0;
    virtual QVariant Invoke(const QString& name, CallKind kind, const QVariantList& args) = 0;

protected:
    virtual ~ITapeStrip() = default;
};

// The export of the library (kTapeStripFactory): a new control as a child of parent.
using CreatectlTickerFn = ITapeStrip*(QWidget* parent);

}  // namespace controls
