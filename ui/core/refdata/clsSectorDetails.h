#pragma once
// One record of the sector file (an exchange sector or index) and the sector collection that
// keys the records by their identifier; the index chart sends a record's SectorID as the index
// identifier of its request.

#include <QString>

#include <map>
#include <memory>
#include <vector>

class clsSectorDetails {
public:
    QString SectorID;           // field 0, trimmed
    QString SectorDescription;  // field 1, trimmed
    QString SectorName;         // field 2, trimmed
    QString Sector;             // the three joined by "|"
};

namespace refdata {

class SectorCollection {
public:
    // Keyed by SectorID without regard to case; a record whose id is already there is not
    // added (the first wins).
    void Add(std::shared_ptr<const clsSectorDetails> sector);
    int Count() const { return static_cast<int>(inOrder_.size()); }
    // Null when absent.
    std::shared_ptr<const clsSectorDetails> Item(const QString& sectorId) const;
    // The first record in the order of adding whose description equals the text exactly; null
    // when none.
    std::shared_ptr<const clsSectorDetails> FindByDescription(const QString& description) const;

private:
    std::map<QString, std::shared_ptr<const clsSectorDetails>> byId_;  // upper-cased ids
    std::vector<std::shared_ptr<const clsSectorDetails>> inOrder_;
};

// The program's sector collection; the sector-file reader replaces it at each read.
std::shared_ptr<SectorCollection>& Sectors();

}  // namespace refdata

namespace mdlMainGenericCode {

// Adds the record to the program's sector collection (the first record of an id wins).
void AddSector(const clsSectorDetails& sector);
// The lookups of the program's sector collection under their other names.
std::shared_ptr<const clsSectorDetails> GetSectorByID(const QString& sectorId);
std::shared_ptr<const clsSectorDetails> GetSectorByDescription(const QString& description);
// The description of the sector id; empty when there is none.
QString GetSectorDescription(const QString& sectorId);

}  // namespace mdlMainGenericCode
