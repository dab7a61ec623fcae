// CSV for a Russian spreadsheet: the BOM makes it read the text as UTF-8,
// ";" because the comma is the decimal separator.
#include <QIODevice>

#include <string>

#include "doc/RouteBill.h"
#include "export/BillExport.h"

namespace zemras::route {
namespace {

void AppendField(std::string& out, const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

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

void WriteBillCsv(const RouteDocument& document, QIODevice& out) {
    constexpr std::size_t kChunk = 1 << 20;
    std::string buffer;
    buffer.reserve(kChunk + 4096);
    auto flush = [&] {
        if (out.write(buffer.data(), static_cast<qint64>(buffer.size())) != static_cast<qint64>(buffer.size())) {
            throw RouteError(document.fileName, {}, QStringLiteral("не удалось записать ведомость: %1").arg(out.errorString()));
        }
        buffer.clear();
    };

    buffer += "\xEF\xBB\xBF";
    std::array<std::string, kBillColumnCount> header;
    for (std::size_t k = 0; k < header.size(); ++k) header[k] = BillColumnCaptions()[k].toStdString();
    AppendRecord(buffer, header);

    const RouteBill bill(document);
    const zemras::RouteTotals totals = bill.forEach([&](const BillRow& row) {
        AppendRecord(buffer, row.texts());
        if (buffer.size() >= kChunk) flush();
    });
    AppendRecord(buffer, TotalsTexts(totals));
    flush();
}

void WriteRouteCsv(const RouteDocument& document, QIODevice& out) {
    std::string buffer = "\xEF\xBB\xBF";
    std::array<std::string, kRouteColumnCount> texts;
    for (int k = 0; k < kRouteColumnCount; ++k) {
        texts[static_cast<std::size_t>(k)] = RouteColumnName(static_cast<RouteColumn>(k)).toStdString();
    }
    AppendRecord(buffer, texts);
    for (const RouteRow& row : document.rows) {
        for (std::size_t k = 0; k < texts.size(); ++k) texts[k] = row.cells[k].toStdString();
        AppendRecord(buffer, texts);
    }
    if (out.write(buffer.data(), static_cast<qint64>(buffer.size())) != static_cast<qint64>(buffer.size())) {
        throw RouteError(document.fileName, {}, QStringLiteral("не удалось записать трассу: %1").arg(out.errorString()));
    }
}

}  // namespace zemras::route
