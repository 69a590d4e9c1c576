#pragma once
// The IPO application's submission: Accept's fill of the one IPO order record from the window
// (keeping what the applicant details dialog wrote) with its questions on the cheque amount,
// and the preview the dealer confirms it in, whose Submit sends the record.

namespace ipo {

class EntryControls;
class EntryValues;

class EntryOrder {
public:
    EntryOrder(const EntryControls& controls, const EntryValues& values);

    // Fills the IPO order record; false when a question or message of the fill ended the click.
    bool fill() const;
    void fillPreview() const;

private:
    const EntryControls& c_;
    const EntryValues& values_;
};

}  // namespace ipo
