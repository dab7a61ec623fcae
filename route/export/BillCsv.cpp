// The bill's and the route's CSV (the model writes them) into a file.
#include "export/BillExport.h"
#include "model/BillCsv.h"
#include "model/RouteCsv.h"

namespace zemras::route {

void WriteBillCsv(const RouteDocument& document, AtomicFile& out) {
    WriteBillCsv(document, [&](std::string_view record) { out.write(record); });
}

void WriteBillCsv(const BillRun& bill, AtomicFile& out) {
    WriteBillCsv(bill, [&](std::string_view record) { out.write(record); });
}

void WriteRouteCsv(const RouteDocument& document, AtomicFile& out) { out.write(RouteCsvText(document)); }

}  // namespace zemras::route
