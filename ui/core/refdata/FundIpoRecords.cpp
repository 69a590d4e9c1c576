#include "core/refdata/FundIpoRecords.h"

namespace refdata {
namespace {

template <typename List>
std::shared_ptr<List>& Created(std::shared_ptr<List>& list) {
    if (!list) {
        list = std::make_shared<List>();
    }
    return list;
}

}  // namespace

std::shared_ptr<CIPOCollection>& gIPOMasterList() {
    static std::shared_ptr<CIPOCollection> list;
    return Created(list);
}
std::shared_ptr<CIPOCollection>& gIPODisplayList() {
    static std::shared_ptr<CIPOCollection> list;
    return Created(list);
}
std::shared_ptr<CMFCollection>& MFMasterList() {
    static std::shared_ptr<CMFCollection> list;
    return Created(list);
}
std::shared_ptr<CMFCollection>& MFDisplayList() {
    static std::shared_ptr<CMFCollection> list;
    return Created(list);
}
std::shared_ptr<CMFCollection>& MFSearchList() {
    static std::shared_ptr<CMFCollection> list;
    return Created(list);
}

}  // namespace refdata
