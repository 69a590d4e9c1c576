#pragma once
// The ticker band control "TickerBandControl.TickerPanelX": a band of short messages, each
// bold text on a white-to-silver gradient with a blue up or red down arrow, that scroll in
// from the right; the band keeps about one control width of them. Hosts create it by its
// ProgID through the library's CreateTickerPanelX and call it through this interface.
//
// Property reads carry the property's name, writes put_<name>; colours are OLE colours
// (0x00BBGGRR, or 0x80000000 plus a system colour index). Everything runs on the GUI thread;
// an exception from an event handler is reported through the error hook.

#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace controls {

using OleColor = uint32_t;

constexpr const char* kTickerBandProgId = "TickerBandControl.TickerPanelX";
constexpr const char* kTickerBandLibrary = "TickerBandControl";
constexpr const char* kTickerBandFactory = "CreateTickerPanelX";

enum TxAlignment : int32_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum TxBevelCut : int32_t { bvNone = 0, bvLowered = 1, bvRaised = 2, bvSpace = 3 };

// The kinds of SetTickerMsg: black text without an arrow, blue with the up arrow, red with
// the down arrow.
enum TickerKind : int32_t { kTickerPlain = 0, kTickerUp = 1, kTickerDown = 2 };

// ITickerPanelXEvents; the values given by reference go back to the panel.
struct TickerBandEvents {
    std::function<void(int32_t& NewWidth, int32_t& NewHeight, bool& Resize)> OnCanResize;
    std::function<void()> OnClick;
    std::function<void(int32_t& MinWidth, int32_t& MinHeight, int32_t& MaxWidth,
                       int32_t& MaxHeight)>
        OnConstrainedResize;
    std::function<void()> OnDblClick;
    std::function<void()> OnResize;
};

// ITickerPanelX.
class ITickerPanel {
public:
    virtual QWidget* widget() = 0;
    virtual TickerBandEvents& events() = 0;

    virtual int32_t Alignment() const = 0;
    virtual void put_Alignment(int32_t value) = 0;
    virtual bool AutoSize() const = 0;
    virtual void put_AutoSize(bool value) = 0;
    virtual int32_t BevelInner() const = 0;
    virtual void put_BevelInner(int32_t value) = 0;
    virtual int32_t BevelOuter() const = 0;
    virtual void put_BevelOuter(int32_t value) = 0;
    virtual int32_t BorderStyle() const = 0;
    virtual void put_BorderStyle(int32_t value) = 0;
    virtual QString Caption() const = 0;
    virtual void put_Caption(const QString& value) = 0;
    virtual OleColor Color() const = 0;
    virtual void put_Color(OleColor value) = 0;
    virtual bool Ctl3D() const = 0;
    virtual void put_Ctl3D(bool value) = 0;
    virtual bool UseDockManager() const = 0;
    virtual void put_UseDockManager(bool value) = 0;
    virtual bool DockSite() const = 0;
    virtual void put_DockSite(bool value) = 0;
    virtual int16_t DragCursor() const = 0;
    virtual void put_DragCursor(int16_t value) = 0;
    virtual int32_t DragMode() const = 0;
    virtual void put_DragMode(int32_t value) = 0;
    virtual bool Enabled() const = 0;
    virtual void put_Enabled(bool value) = 0;
    virtual bool FullRepaint() const = 0;
    virtual void put_FullRepaint(bool value) = 0;
    virtual QFont Font() const = 0;
    virtual void put_Font(const QFont& value) = 0;
    virtual bool Locked() const = 0;
    virtual void put_Locked(bool value) = 0;
    virtual bool ParentColor() const = 0;
    virtual void put_ParentColor(bool value) = 0;
    virtual bool ParentCtl3D() const = 0;
    virtual void put_ParentCtl3D(bool value) = 0;
    virtual bool Visible() const = 0;
    virtual void put_Visible(bool value) = 0;
    virtual bool DoubleBuffered() const = 0;
    virtual void put_DoubleBuffered(bool value) = 0;
    virtual int32_t VisibleDockClientCount() const = 0;
    virtual int16_t Cursor() const = 0;
    virtual void put_Cursor(int16_t value) = 0;

    // Recorded; the gradient stays white to silver.
    virtual void SetGradientColor(OleColor piFromColor, OleColor piToColor) = 0;
    // Adds " " + piTickerMsg at the right end and scrolls the band in from the right. Returns
    // at once; a message that comes while the band scrolls joins it, and the scroll starts
    // again.
    virtual void SetTickerMsg(int32_t piUpDown, const QString& piTickerMsg) = 0;
    // Clears the text the control starts with and empties the band; the band then keeps about
    // the control's present width.
    virtual void Initialise() = 0;
    // Redraws the band piInterval milliseconds later; a second call before then cancels it.
    virtual void Refresh(int32_t piInterval) = 0;
    virtual void SetWidth(int32_t piWidth) = 0;  // does nothing

protected:
    virtual ~ITickerPanel() = default;
};

// The export of the library (kTickerBandFactory): a new control as a child of parent.
using CreateTickerPanelXFn = ITickerPanel*(QWidget* parent);

}  // namespace controls
