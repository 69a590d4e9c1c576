#pragma once
// What the fund transaction ticket's parts share: the list texts they compare, the transaction
// types, the ticket's heights, the twips placement, and the scheme, folio and dialog lookups.

#include <QString>

#include <cstdint>
#include <memory>

#include "pelk/platform/bstr.h"

class QLineEdit;
class QWidget;
class frmMFCurrentHold;
struct CMF;
namespace forms {
class FormBase;
class VbComboBox;
}  // namespace forms

namespace funds::txns {

inline const QString kNew = QStringLiteral("NEW");
inline const QString kSelectBank = QStringLiteral("Select a New Bank");
inline const QString kRegistered = QStringLiteral("Registered");
inline const QString kUnRegistered = QStringLiteral("UnRegistered");
inline constexpr int16_t kNoScheme = 9999;
// The seven transaction types, in the order the layout compares them.
inline const char* const kTypes[] = {
    "Purchase", "Purchase Additional", "Switch", "Redeem", "SIP", "SWP", "STP"};

// The ticket's heights in twips: collapsed to the details panel, and with a transaction's panels.
inline constexpr double kCollapsedHeight = 1530;
inline constexpr double kExpandedHeight = 6570;

int Px(double twips);
void Put(QWidget* w, int left, int top, int width, int height);
// The ticket's height in twips, where it stands.
void SetHeight(forms::FormBase& ticket, double twips);
bool Blank(const QLineEdit* box);

std::shared_ptr<const CMF> SchemeInHand();
// The dividend test: the scheme's option text holds a capital Y or N.
bool OffersDividend(const CMF& scheme);
void AddPayouts(forms::VbComboBox* list, const QString& mechanism);

frmMFCurrentHold& Holdings();
// The holding row of a folio, by folio number; false when no row holds it.
bool FindFolio(const QString& folio);
QString HeldField(const char* column);
// Shows a dialog modeless; when it came up as the active window it is shown afresh.
void OpenDialog(forms::FormBase& dialog);

platform::Bstr Wide(const QString& text);

}  // namespace funds::txns
