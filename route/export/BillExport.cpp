#include "export/BillExport.h"

#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/QtText.h"
#include "model/RouteBill.h"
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
        const QString text = ToQString(document.defaults[static_cast<std::size_t>(Index(p.column))]).trimmed();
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

void WriteBill(const RouteDocument& document, BillFormat format, AtomicFile& out) {
    switch (format) {
    case BillFormat::Csv: WriteBillCsv(document, out); break;
    case BillFormat::Xlsx: WriteBillXlsx(document, out); break;
    case BillFormat::Pdf: WriteBillPdf(document, out); break;
    }
}

void ExportBill(const RouteDocument& document, BillFormat format, const QString& path) {
    if (path == QLatin1String("-")) {
        if (format != BillFormat::Csv) {
            throw FileError(QStringLiteral("-"), QStringLiteral("на стандартный вывод пишется только CSV"));
        }
        const std::string text = BillCsvText(document);
        // A file behind standard output is on the disk before the program
        // says it is done; a pipe or a terminal has nothing to sync.
        struct stat output {};
        const bool written = WriteAll(STDOUT_FILENO, text.data(), text.size()) &&
                             (fstat(STDOUT_FILENO, &output) != 0 || !S_ISREG(output.st_mode) || fsync(STDOUT_FILENO) == 0);
        if (!written) {
            throw FileError(QStringLiteral("-"),
                            QStringLiteral("не удалось записать на стандартный вывод: %1").arg(FileErrorReason(errno)));
        }
        return;
    }
    AtomicFile file(path);
    WriteBill(document, format, file);
    file.commit();
}

void ExportRouteCsv(const RouteDocument& document, const QString& path) {
    AtomicFile file(path);
    WriteRouteCsv(document, file);
    file.commit();
}

std::optional<QString> ReplacesRoute(const QString& out, const QString& route) {
    if (out == QLatin1String("-")) {
        if (!SameFile(STDOUT_FILENO, route)) return std::nullopt;
        return QStringLiteral("стандартный вывод направлен в сам файл трассы %1: запись испортила бы трассу").arg(Quoted(route));
    }
    if (!SameFile(out, route)) return std::nullopt;
    return QStringLiteral("%1 — это сам файл трассы %2: запись испортила бы трассу").arg(Quoted(out), Quoted(route));
}

}  // namespace zemras::route
