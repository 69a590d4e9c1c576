// The routines other windows reach the instrument search through: a market watch's
// add-scrip command by name, and, typed, the caller-mode routines of the watch-list
// navigation and bulk delete windows.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <utility>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "instruments/DetailsPicker.h"
#include "instruments/SearchGlobals.h"
#include "instruments/frmInstruAddition.h"
#include "instruments/frmInstrumentSelect.h"
#include "instruments/frmSecurityContractInfo.h"
#include "instruments/frmSecurityInfo.h"
#include "instruments/frmSecuritySpdContract.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/InstrumentCalls.h"
#include "shell/modules/Procedures.h"
#include "watch/frmMW.h"

namespace {

namespace P = mdlMainGenericCode::Procedures;

// Runs the instrument search modally to add scrips to one watch. A handle that finds no window, or
// a window of another kind, makes the cast null, and the call ends before any shared mode is
// changed.
void AddScripToWatch(int32_t watchHandle) {
    auto* watch = dynamic_cast<frmMW*>(forms::FormRegistry::FromWindowId(watchHandle));
    if (watch == nullptr) {
        return;
    }
    auto& search = forms::FormRegistry::Get<frmInstrumentSelect>();
    search.ensureLoaded();
    instruments::SearchModes& m = instruments::Modes();
    instruments::Globals().AddScripFromWatch = true;
    // The modes and globals are one shared record used by every opener of the search, so this
    // routine writes each flag its own run depends on instead of relying on what the last caller
    // left.
    m.DirectToList = true;
    search.cmdApply().setVisible(false);
    m.CurrentMW = watch->hWnd();
    search.PrepareCall(QStringLiteral("frmMW"));
    // PickForBulkDelete raises GetSymbolToBulk on the same record; the flags for the other callers
    // are lowered here so that the search serves the watch alone.
    m.GetSymbolToBulk = m.GetSymbolToDepth = m.GetSymbolToNBDepth = false;
    m.GetSymbolToPriceGraph = false;
    search.setCaption(QStringLiteral("Add Scrip to Market watch"));
    prompt::Prompt().showModal(search);
}

// "Contract Details" on a watch row: a spread goes to the spread window, any other contract to
// the contract window; either is filled from the row and asked at once.
void ContractDetailsFromWatch(int32_t watchHandle) {
    auto* watch = dynamic_cast<frmMW*>(forms::FormRegistry::FromWindowId(watchHandle));
    if (watch == nullptr) {
        return;
    }
    // Both fields are read from the grid by column name. The symbol is trimmed for the test below
    // only; the details window receives it as the grid gave it.
    const QString inSymbol = watch->grdMW().GetFieldbyName(QStringLiteral("InSymbol"));
    const QString exchange = watch->grdMW().GetFieldbyName(QStringLiteral("Exchange"));
    // The ending decides the window, with case respected: a symbol such as "ABC-SPD " counts as a
    // spread because its trailing blank is dropped first.
    if (inSymbol.trimmed().endsWith(QLatin1String("SPD"))) {
        forms::FormRegistry::Get<frmSecuritySpdContract>().OpenFor(exchange, inSymbol);
    } else {
        forms::FormRegistry::Get<frmSecurityContractInfo>().OpenFor(exchange, inSymbol);
    }
}

// What the other areas ask of the instrument search.
class SearchOfProgram final : public modules::InstrumentCalls {
public:
    void PrepareCall(const QString& caller) override {
        forms::FormRegistry::Get<frmInstrumentSelect>().PrepareCall(caller);
    }
    // Lowers the flag and resets the window's counter but does not empty PickedScrips here.
    // TakePicked looks at the flag first, so entries still in the array are not handed out.
    void ClearPicked() override {
        instruments::Globals().ScripsPicked = false;
        forms::FormRegistry::Get<frmInstrumentSelect>().ClearCounter();
    }
    // The return value is true whatever the user did in the window; the choice itself is collected
    // through TakePicked. The bulk flag is up only around the modal run.
    bool PickForBulkDelete() override {
        auto& search = modules::LoadedWindow<frmInstrumentSelect>();
        instruments::Modes().GetSymbolToBulk = true;
        search.PrepareCall(QStringLiteral("frmBulkDelete"));
        search.setCaption(QStringLiteral("Select Symbol for Bulk Delete"));
        prompt::Prompt().showModal(search);
        instruments::Modes().GetSymbolToBulk = false;
        return true;
    }
    std::optional<std::vector<modules::PickedInstrument>> TakePicked() override {
        instruments::SearchGlobals& g = instruments::Globals();
        // Reads the flag and lowers it in one step, so a set of picks is handed over once and a
        // second call gets nullopt. Nullopt means nothing was picked since; an empty vector means
        // the flag was up but no entry was filled.
        if (!std::exchange(g.ScripsPicked, false)) {
            return std::nullopt;
        }
        std::vector<modules::PickedInstrument> picked;
        for (const instruments::PickedScripRec& r : g.PickedScrips) {
            // A blank first field marks an unused slot, which is skipped rather than ending the
            // loop, so filled slots after a gap are still taken.
            if (!r.field[0].isEmpty()) {
                picked.push_back({r.field[0], r.field[1], r.field[3]});
            }
        }
        return picked;
    }
    forms::FormBase* InstrumentStatistics() override {
        return &modules::LoadedWindow<frmSecurityInfo>();
    }
    void FillInstrumentStatistics(const QString& exchange, const QString& symbolText,
                                  const QString& board) override {
        auto& info = modules::LoadedWindow<frmSecurityInfo>();
        // The row's market, so its symbol is looked up where it trades.
        const int market = exchange.isEmpty() ? -1 : info.cmbExchange().findText(exchange);
        // findText gives -1 for a market the box does not list, and the current selection then
        // stays.
        if (market >= 0) {
            info.cmbExchange().setListIndex(market);
        }
        // Null and empty differ here: a null QString leaves the box as it is, while an empty one
        // clears it.
        if (!symbolText.isNull()) {
            info.edtSymbol().setText(symbolText);
        }
        info.lbltxtBoard().setText(board);
        // Comes last, after the market, symbol and board of the row are in place.
        info.Refresh();
    }
    bool PickForWatchList(bool keepPicks) override {
        auto& search = modules::LoadedWindow<frmInstrumentSelect>();
        // Old picks are dropped before the window opens, not after, since the modal run may add
        // new ones that the caller then takes.
        if (!keepPicks) {
            ClearPicked();
        }
        search.PrepareCall(QStringLiteral("frmMwNavigatiion"));
        prompt::Prompt().showModal(search);
        return true;
    }
};

}  // namespace

namespace pelkui_instruments {

// Binds three procedure names to routines that take a watch's window id as first argument.
// QVariantList::value returns an invalid variant when the argument is absent, which toInt turns
// into 0, so a short list does not read out of range.
void RegisterInstrumentOpeners() {
    P::Register(QString::fromLatin1(modules::kQuickAddProcedure), [](const QVariantList& args) {
        if (auto* watch =
                dynamic_cast<frmMW*>(forms::FormRegistry::FromWindowId(args.value(0).toInt()))) {
            frmInstruAddition::OpenFrom(*watch);
        }
        return QVariant();
    });
    P::Register(QString::fromLatin1(modules::kContractDetailsProcedure),
                [](const QVariantList& args) {
                    ContractDetailsFromWatch(args.value(0).toInt());
                    return QVariant();
                });
    P::Register(QString::fromLatin1(modules::kAddScripProcedure), [](const QVariantList& args) {
        AddScripToWatch(args.value(0).toInt());
        return QVariant();
    });
    // Makes SearchOfProgram the implementation behind the typed modules::InstrumentCalls
    // interface.
    modules::InstallAreaCalls<modules::InstrumentCalls, SearchOfProgram>();
}

}  // namespace pelkui_instruments
