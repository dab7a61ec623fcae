// CSV for a Russian spreadsheet: the BOM makes it read the text as UTF-8,
// ";" because the comma is the decimal separator.
#include <string>

#include "doc/Csv.h"
#include "doc/RouteBill.h"
#include "doc/RouteCsv.h"
#include "export/BillExport.h"

namespace zemras::route {
namespace {

void AppendField(std::string& out, const std::string& text) { AppendCsvField(out, text, ';'); }

template <typename Texts>
void AppendRecord(std::string& out, const Texts& texts) {
    bool first = true;
    for (const auto& text : texts) {
        if (!first) out += ';';
        first = false;
        AppendField(out, text);
    }
    out += "\r\n";
}

}  // namespace

namespace {

// The bill, record by record, to put: a file or a text in memory.
template <typename Put>
void BillCsv(const RouteDocument& document, Put put) {
    std::string record = "\xEF\xBB\xBF";
    std::array<std::string, kBillColumnCount> header;
    for (std::size_t k = 0; k < header.size(); ++k) header[k] = BillColumnCaptions()[k].toStdString();
    AppendRecord(record, header);
    put(record);

    const RouteBill bill(document);
    const zemras::RouteTotals totals = bill.forEach([&](const BillRow& row) {
        record.clear();
        AppendRecord(record, row.texts());
        put(record);
    });
    record.clear();
    AppendRecord(record, TotalsTexts(totals));
    put(record);
}

}  // namespace

void WriteBillCsv(const RouteDocument& document, AtomicFile& out) {
    BillCsv(document, [&](const std::string& record) { out.write(record); });
}

std::string BillCsvText(const RouteDocument& document) {
    std::string text;
    BillCsv(document, [&](const std::string& record) { text += record; });
    return text;
}

void WriteRouteCsv(const RouteDocument& document, AtomicFile& out) { out.write(RouteCsvText(document)); }

}  // namespace zemras::route
