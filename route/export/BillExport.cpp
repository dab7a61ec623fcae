#include "export/BillExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

#include "doc/RouteBill.h"
#include "zemras/numtext.h"
#include "zemras/route.h"

namespace zemras::route {

std::optional<BillFormat> BillFormatNamed(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("csv")) return BillFormat::Csv;
    if (n == QLatin1String("xlsx")) return BillFormat::Xlsx;
    if (n == QLatin1String("pdf")) return BillFormat::Pdf;
    return std::nullopt;
}

std::optional<BillFormat> BillFormatOfPath(const QString& path) { return BillFormatNamed(QFileInfo(path).suffix()); }

bool BillFormatNeedsGui(BillFormat format) { return format == BillFormat::Pdf; }

QString DefaultsLine(const RouteDocument& document) {
    struct Part {
        RouteColumn column;
        const char* name;
        const char* unit;
    };
    static const Part kParts[] = {
        {RouteColumn::BottomWidth, "ширина по дну", " м"}, {RouteColumn::Slope, "откос", ""},
        {RouteColumn::Diameter, "диаметр", " мм"},         {RouteColumn::Sand, "песок", " м"},
        {RouteColumn::Pipe, "трубы", ""},                  {RouteColumn::Wells, "колодцы", ""},
    };
    // Numbers as the bill writes them, words as the bill's words; a text
    // that is neither as typed (the bill stops at it anyway).
    QStringList parts;
    for (const Part& p : kParts) {
        const QString text = document.defaults[static_cast<std::size_t>(Index(p.column))].trimmed();
        QString shown = text;
        if (p.column == RouteColumn::Wells) {
            shown = text.isEmpty() ? QString::fromUtf8(kNoWord) : text.toLower();
        } else if (p.column == RouteColumn::Pipe) {
            shown = text.toLower();
        } else if (!text.isEmpty()) {
            try {
                shown = QString::fromStdString(zemras::FloatToStr(zemras::ReadRouteNumber(text.toStdString()), kBillSeparator));
            } catch (const zemras::Exception&) {
            }
        }
        parts << (shown.isEmpty() ? QStringLiteral("%1 не задан%2").arg(QString::fromUtf8(p.name), p.column == RouteColumn::Pipe ? QStringLiteral("ы") : QString())
                                  : QStringLiteral("%1 %2%3").arg(QString::fromUtf8(p.name), shown, QString::fromUtf8(p.unit)));
    }
    return parts.join(QStringLiteral("; "));
}

void ExportBill(const RouteDocument& document, BillFormat format, const QString& path) {
    auto write = [&](QIODevice& out) {
        switch (format) {
        case BillFormat::Csv: WriteBillCsv(document, out); break;
        case BillFormat::Xlsx: WriteBillXlsx(document, out); break;
        case BillFormat::Pdf: WriteBillPdf(document, out); break;
        }
    };

    if (path == QLatin1String("-")) {
        if (format != BillFormat::Csv) {
            throw RouteError(QStringLiteral("-"), {}, QStringLiteral("на стандартный вывод пишется только CSV"));
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        write(buffer);
        const QByteArray& bytes = buffer.data();
        if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
                static_cast<std::size_t>(bytes.size()) ||
            std::fflush(stdout) != 0) {
            throw RouteError(QStringLiteral("-"), {}, QStringLiteral("не удалось записать на стандартный вывод"));
        }
        return;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw RouteError(path, {}, QStringLiteral("не удалось создать файл: %1").arg(file.errorString()));
    }
    write(file);  // an error leaves the old file: QSaveFile drops what it wrote
    if (!file.commit()) {
        throw RouteError(path, {}, QStringLiteral("не удалось записать файл: %1").arg(file.errorString()));
    }
}

}  // namespace zemras::route
