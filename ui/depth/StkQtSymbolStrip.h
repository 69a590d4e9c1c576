#pragma once
// The tabbed depth window's symbol strip: the exchange and product boxes, the symbol box with
// its look-ahead list, and the instrument they name.

#include <QString>

#include <cstdint>
#include <functional>

namespace forms {
class FormBase;
}

namespace depth {

class StkQtLayout;

class StkQtSymbolStrip {
public:
    StkQtSymbolStrip(forms::FormBase& window, StkQtLayout& layout);
    StkQtSymbolStrip(const StkQtSymbolStrip&) = delete;
    StkQtSymbolStrip& operator=(const StkQtSymbolStrip&) = delete;

    // `touched`: the symbol box took the focus or a key; `go`: Enter or a picked entry asks
    // for the depth of the instrument in the box.
    void wire(std::function<void()> touched, std::function<void()> go);
    // The exchanges the user may pick, the first one picked.
    void populateExchanges();
    // The symbol box's own events.
    void change();
    void gotFocus();
    void keyDown(int16_t& key);
    void keyPress(int16_t& key);
    // The box's symbol and series as the product takes them; false, with its message, when
    // the box is empty or an equity's series is missing or wrong.
    bool resolve(QString& symbol, QString& series) const;
    // The unique symbol of the boxes' instrument on the board; empty when none.
    QString uniqueSymbol(const QString& symbol, const QString& series, const QString& board) const;
    // The board of the instrument a bare first Rix market symbol found; empty for every other
    // instrument, whose board is the one it was named with.
    QString boardOfBareSymbol(const QString& unique, const QString& series) const;

private:
    // Puts the highlighted entry of the look-ahead into the box (and its board when `board`)
    // and hides the list.
    void takeListEntry(bool board);
    void placeList();
    void setSymbolText(const QString& text);

    forms::FormBase& window_;
    StkQtLayout& layout_;
    std::function<void()> touched_;
    std::function<void()> go_;
};

}  // namespace depth
