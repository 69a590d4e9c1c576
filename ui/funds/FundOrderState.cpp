/*
 * Holds the values that fund windows share through function-local statics, each created on first
 * use and handed out by reference. Guardian and nominee details wait in a record of their own
 * until ApplyConfirmedDetails merges them into an order.
 */
#include "funds/FundOrderState.h"

namespace funds {
namespace {

constexpr int kConfirmedInts[] = {slot::NomineeDOB, slot::NomineePinCode, slot::GuardianDOB,
                                  slot::GuardianPinCode};

bool ConfirmedText(int offset) {
    return offset == slot::NomineeFlag || (offset >= 400 && offset <= 456);
}

}  // namespace

SelectedSchemeValues& SelectedScheme() {
    static SelectedSchemeValues values;
    return values;
}

QString& SelectedSchemeSymbol() {
    static QString symbol;
    return symbol;
}

std::vector<DepositoryAccount>& DPAccounts() {
    static std::vector<DepositoryAccount> accounts;
    return accounts;
}

int& JointLabelSlot() {
    static int slotValue = 0;
    return slotValue;
}

FundOrderRecord& ConfirmedDetails() {
    static FundOrderRecord details;
    return details;
}

void ClearConfirmedDetails() {
    // Zero, not Reset: it leaves the texts unassigned, so a later apply skips them instead of
    // writing empty strings.
    ConfirmedDetails().Zero();
}

void ApplyConfirmedDetails(FundOrderRecord& record) {
    const FundOrderRecord& c = ConfirmedDetails();
    // The integers are copied even when zero, so applying cleared details resets these four slots
    // in the target.
    for (int offset : kConfirmedInts) {
        record.SetInt(offset, c.Int(offset));
    }
    for (int offset = FundOrderRecord::kFirstText; offset <= 504; offset += 4) {
        if (ConfirmedText(offset) && c.Text(offset)) {
            record.SetText(offset, *c.Text(offset));
        }
    }
}

}  // namespace funds
