#pragma once
// The key filters of the program's text boxes and the PAN check. A filter gets the code of the
// typed character by reference and the box's whole current text; it leaves the code as it is
// to let the box take the character, or sets it to 0 to drop it. They keep no state and touch
// no control. They are the methods of the fund transaction ticket (frmMFTxns), which every
// window calls.

#include <QString>

#include <cstdint>

namespace funds {

// Digits pass the name filter while this is set: the watch-name prompts set it before they
// open the input box, and the input box clears it whenever it closes. One flag for the whole
// program; the other names some windows know it by are the same flag.
bool& AllowDigitsInName();
inline bool& AllowDigitsInNames() {
    return AllowDigitsInName();
}
inline bool& NameEntryMode() {
    return AllowDigitsInName();
}

// Set to 1 by ValidatePanNumber on a mismatch, never cleared by it; callers clear it first.
int16_t& PanErrorFlag();

// The ticket's shared filters, one copy for the program. The ticket's window comes later; its
// filters need none of its state, so they are class-wide.
class frmMFTxns {
public:
    // Digits and backspace, one full stop; nothing but backspace once the text holds CNT
    // characters.
    static void ValidateNumber(int16_t& Key, const QString& text, int16_t CNT);
    // Digits, letters, backspace, space and # , - . /; nothing at all at 60 characters.
    static void ValidateAddress(int16_t& Key, const QString& text);
    // Letters, backspace, space, one full stop, digits while AllowDigitsInNames is set; nothing
    // at all once the text holds more than maxcnt characters.
    static void ValidateName(int16_t& Key, const QString& text, int16_t maxcnt);
    // Digits, letters and backspace; nothing at all once the text holds more than maxcnt.
    static void ValidateAlphaNo(int16_t& Key, const QString& text, int16_t maxcnt);
    // Five letters, four digits and a letter in the first ten places of the trimmed text; every
    // place that breaks its rule sets PanErrorFlag to 1, a missing place included.
    static void ValidatePanNumber(const QString& text);

    enum class Filter { Number, Name, AlphaNo };
    struct BoxFilter {
        const char* box;
        bool upper;
        Filter filter;
        int16_t limit;
        int16_t maxLength;  // the box's own maximum, 0 for none
    };
    // The ticket's filtered boxes; null for a box without a filter.
    static const BoxFilter* FilterOf(const QString& box);
    // A key typed into one of the ticket's boxes holding `text`: upper-cased where the box asks
    // it, then filtered; a key past the box's own maximum is dropped too.
    static void BoxKeyPress(const QString& box, int16_t& Key, const QString& text);
    // The 1-based position in the display list of the first scheme whose unique symbol is
    // exactly `symbol`; 9999 when none is. Built with the fund windows, which hold the lists.
    static int16_t GetMFNum(const QString& symbol);

private:
    static void ValidateDashedNumber(int16_t& Key, const QString& text);
    static void ValidateEmail(int16_t& Key, const QString& text);
    friend struct KeyFiltersTestAccess;
};

}  // namespace funds
