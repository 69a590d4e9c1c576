#include "core/refdata/clsSectorDetails.h"

namespace refdata {

void SectorCollection::Add(std::shared_ptr<const clsSectorDetails> sector) {
    const QString id = sector->SectorID;
    byId_.try_emplace(id, std::move(sector));
}

std::shared_ptr<const clsSectorDetails> SectorCollection::Item(const QString& sectorId) const {
    const auto it = byId_.find(sectorId);
    return it != byId_.end() ? it->second : nullptr;
}

std::shared_ptr<const clsSectorDetails> SectorCollection::FindByDescription(
    const QString& description) const {
    for (const auto& [id, sector] : byId_) {
        if (sector->SectorDescription == description) {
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

}  // namespace mdlMainGenericCode
