// Compiled, never run: prnstat.h alone under each C++ version the tests name,
// with the record owner in both of its forms.
#include "prnstat.h"

// A host linked with the import library.
prnstat::StatusInfoPtr HoldLinked(StatusInfo* record);
prnstat::StatusInfoPtr HoldLinked(StatusInfo* record) {
  return prnstat::StatusInfoPtr(record);
}

// A host that loads the module at run time.
prnstat::StatusInfoPtr HoldLoaded(StatusInfo* record, PFN_DeleteStatusInfo release);
prnstat::StatusInfoPtr HoldLoaded(StatusInfo* record, PFN_DeleteStatusInfo release) {
  return prnstat::StatusInfoPtr(record, prnstat::StatusInfoDeleter(release));
}
