/*
 * Keeps sector records both in a map by upper-cased id and in a list in the order of adding, and
 * answers lookups from a shared collection. Add() fills both together, so they hold the same
 * records. The free functions fetch the shared pointer at each call and so see a replaced
 * collection at once.
 */
#include "core/refdata/clsSectorDetails.h"

namespace refdata {

void SectorCollection::Add(std::shared_ptr<const clsSectorDetails> sector) {
    const QString id = sector->SectorID.toUpper();
    // The map takes a copy of the pointer, so it can still be moved into the list. After "Bank", a
    // record with id "BANK" enters neither.
    if (byId_.try_emplace(id, sector).second) {
        inOrder_.push_back(std::move(sector));
    }
}

std::shared_ptr<const clsSectorDetails> SectorCollection::Item(const QString& sectorId) const {
    const auto it = byId_.find(sectorId.toUpper());
    return it != byId_.end() ? it->second : nullptr;
}

std::shared_ptr<const clsSectorDetails> SectorCollection::FindByDescription(
    const QString& description) const {
    for (const auto& sector : inOrder_) {
        // Case matters here, unlike in Item().
        if (sector && sector->SectorDescription == description) {
            return sector;
        }
    }
    return nullptr;
}

std::shared_ptr<SectorCollection>& Sectors() {
    static std::shared_ptr<SectorCollection> sectors = std::make_shared<SectorCollection>();
    return sectors;
}

}  // namespace refdata

namespace mdlMainGenericCode {

void AddSector(const clsSectorDetails& sector) {
    refdata::Sectors()->Add(std::make_shared<const clsSectorDetails>(sector));
}

std::shared_ptr<const clsSectorDetails> GetSectorByID(const QString& sectorId) {
    const auto& sectors = refdata::Sectors();
    return sectors ? sectors->Item(sectorId) : nullptr;
}

std::shared_ptr<const clsSectorDetails> GetSectorByDescription(const QString& description) {
    const auto& sectors = refdata::Sectors();
    return sectors ? sectors->FindByDescription(description) : nullptr;
}

QString GetSectorDescription(const QString& sectorId) {
    const auto sector = GetSectorByID(sectorId);
    return sector ? sector->SectorDescription : QString();
}

}  // namespace mdlMainGenericCode
