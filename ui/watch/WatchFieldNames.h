#pragma once
// The field names the watch's detail grid shows, one row each, by the session's edition.

#include <QStringList>

namespace mdlMainGenericCode {

void FillWatchFieldNames();
const QStringList& WatchFieldNames();

}  // namespace mdlMainGenericCode
