/*
 * Gives the transaction ticket its twips-based placement, its lookups of the selected scheme and
 * of held folios, and its string conversion. The scheme lookup starts from the shared selected
 * symbol, while the folio helpers work on the table inside the holdings window. FindFolio moves
 * that table's current row and HeldField reads whichever row is current, so a field belongs to a
 * folio only after a successful find.
 */
#include "funds/TicketShared.h"

#include <QLineEdit>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/refdata/FundIpoRecords.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderState.h"
#include "widgets/grid/DataGrid.h"

namespace funds::txns {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
void Put(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void SetHeight(forms::FormBase& ticket, double twips) {
    ticket.Move(ticket.Left(), ticket.Top(), ticket.Width(), static_cast<int>(twips));
}

bool Blank(const QLineEdit* box) {
    return box->text().trimmed().isEmpty();
}

// The no-scheme number becomes a null pointer here, so a caller has to test the result before
// using it.
std::shared_ptr<const CMF> SchemeInHand() {
    const int16_t at = frmMFTxns::GetMFNum(funds::SelectedSchemeSymbol());
    return at == kNoScheme ? nullptr : refdata::MFDisplayList()->Item(at);
}

bool OffersDividend(const CMF& scheme) {
    return scheme.DivReInvest.contains(u'Y') || scheme.DivReInvest.contains(u'N');
}

void AddPayouts(forms::VbComboBox* list, const QString& mechanism) {
    for (const QString& piece : mechanism.split(u'/')) {
        if (piece == QLatin1String("C")) {
            list->AddItem(QStringLiteral("Cheque"));
        } else if (piece == QLatin1String("D")) {
            list->AddItem(QStringLiteral("DD"));
        } else if (piece == QLatin1String("E")) {
            list->AddItem(QStringLiteral("ECS"));
        }
        // Runs after each piece and keeps the first entry chosen: "C/E" lists Cheque and ECS with
        // Cheque selected, and an unknown piece adds nothing.
        if (list->ListCount() > 0) {
            list->setListIndex(0);
        }
    }
}

frmMFCurrentHold& Holdings() {
    return forms::FormRegistry::Get<frmMFCurrentHold>();
}

// On a miss the table is left on the last row examined, not on the row it had before.
bool FindFolio(const QString& folio) {
    grid::MemTable& t = Holdings().grdHold()->table();
    for (int row = 0; row < t.recordCount(); ++row) {
        t.setRecNo(row);
        if (t.fieldByName(QStringLiteral("FAcc")).toString().trimmed() == folio.trimmed()) {
            return true;
        }
    }
    return false;
}
QString HeldField(const char* column) {
    return Holdings().grdHold()->table().fieldByName(QString::fromLatin1(column)).toString();
}

void OpenDialog(forms::FormBase& dialog) {
    dialog.Show();
    if (forms::FormRegistry::ActiveFormName() == dialog.name()) {
        dialog.Hide();
        dialog.Show();
    }
}

platform::Bstr Wide(const QString& text) {
    return platform::Bstr::Adopt(
        platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
}

}  // namespace funds::txns
