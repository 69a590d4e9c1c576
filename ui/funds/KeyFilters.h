#pragma once
// The key filters of the program's text boxes and the PAN check. A filter gets the code of the
// typed character by reference and the box's whole current text; it leaves the code as it is
// to let the box take the character, or sets it to 0 to drop it. They keep no state and touch
// no control; the ticket window's members forward to them.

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

// Digits and backspace, one full stop; nothing but backspace once the text holds CNT
// characters.
void ValidateNumber(int16_t& Key, const QString& text, int16_t CNT);
// Digits, letters, backspace, space and # , - . /; nothing at all at 60 characters.
void ValidateAddress(int16_t& Key, const QString& text);
// Letters, backspace, space, one full stop, digits while AllowDigitsInName is set; nothing at
// all once the text holds more than maxcnt characters.
void ValidateName(int16_t& Key, const QString& text, int16_t maxcnt);
// Digits, letters and backspace; nothing at all once the text holds more than maxcnt
// characters.
void ValidateAlphaNo(int16_t& Key, const QString& text, int16_t maxcnt);
// Five letters, four digits and a letter in the first ten places of the trimmed text; every
// place that breaks its rule sets PanErrorFlag to 1.
void ValidatePanNumber(const QString& text);

}  // namespace funds
