#pragma once
// The program-wide values of fund order entry that outlive its windows: the scheme chosen for a
// transaction, the investor's depository accounts as the investor detail replies listed them,
// the joint-holder label slot, and the guardian and nominee values confirmed for the next
// order. GUI thread only.

#include <QString>

#include <vector>

#include "funds/FundOrderRecord.h"

namespace funds {

// The scheme chosen for a transaction: written by the NAV watch and the holding book, read by
// the order window and the ticket.
struct SelectedSchemeValues {
    QString Exchange, NAV, NAVDate, Ranking, Type, Category, SchemeName, Plan, PANReqAmount;
};
SelectedSchemeValues& SelectedScheme();
QString& SelectedSchemeSymbol();

// One depository account of the investor, as its reply came.
struct DepositoryAccount {
    QString DPNo, AccNo, PrimName, SecName, ThirdName, SecPAN, ThirdPAN;
    QString Display() const { return DPNo + u'-' + AccNo; }
};
// Every account of the last investor detail query, in reply order.
std::vector<DepositoryAccount>& DPAccounts();

// 0 while the next joint holder goes to the second-holder labels, 1 afterwards.
int& JointLabelSlot();

// The guardian and nominee slots (52 to 64, 180, 400 to 456) that the guardian and nominee
// dialog's OK confirmed for the next order; cleared after each send and on a new investor.
FundOrderRecord& ConfirmedDetails();
void ClearConfirmedDetails();
// Copies the confirmed slots into a record.
void ApplyConfirmedDetails(FundOrderRecord& record);

}  // namespace funds
