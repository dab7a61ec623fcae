/*
 * Writes a route's bill as CSV, handing each record to a sink as soon as it is built. A document
 * is first wrapped as a run of rows; the run's rows follow the captions, and the totals it returns
 * make the last record.
 */
#include "BillCsv.h"

#include "Csv.h"
#include "RouteBill.h"

namespace zemras::route {
namespace {

constexpr char kBillCsvDelimiter = ';';

template <typename Texts>
void AppendRecord(std::string& out, const Texts& texts) {
    bool first = true;
    for (const auto& text : texts) {
        if (!first) out += kBillCsvDelimiter;
        first = false;
        AppendCsvField(out, text, kBillCsvDelimiter);
    }
    out += "\r\n";
}

}  // namespace

void WriteBillCsv(const RouteDocument& document, const ByteSink& sink) {
    const RouteBill bill(document);
    WriteBillCsv([&](const std::function<void(const BillRow&)>& rows) { return bill.forEach(rows); }, sink);
}

void WriteBillCsv(const BillRun& bill, const ByteSink& sink) {
    std::string record = "\xEF\xBB\xBF";
    AppendRecord(record, BillColumnCaptions());
    sink(record);

    const BillTotals totals = bill([&](const BillRow& row) {
        // One string is refilled for each record, so a sink must copy any bytes it needs after its
        // call returns.
        record.clear();
        AppendRecord(record, row.texts());
        sink(record);
    });
    record.clear();
    AppendRecord(record, TotalsTexts(totals));
    sink(record);
}

std::string BillCsvText(const RouteDocument& document) {
    std::string text;
    WriteBillCsv(document, [&](std::string_view record) { text += record; });
    return text;
}

}  // namespace zemras::route
