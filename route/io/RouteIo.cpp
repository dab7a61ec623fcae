/*
 * Moves a route between the disk and the model: reading loads the whole file and lets its suffix
 * pick the parser, writing goes through a staging file put in place at the end.
 */
#include "io/RouteIo.h"

#include <QFile>
#include <QFileInfo>

#include "io/AtomicFile.h"
#include "io/QtText.h"
#include "model/RouteCsv.h"
#include "model/RouteFile.h"

namespace zemras::route {

RouteDocument ReadRoute(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(path, QStringLiteral("не удалось открыть файл: %1").arg(file.errorString()));
    }
    // readAll returns what it had read before a failure, so only error() tells a broken read from
    // a short file.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw FileError(path, QStringLiteral("не удалось прочитать файл: %1").arg(file.errorString()));
    }
    // A view into bytes, which must outlive the parsing.
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (QFileInfo(path).suffix().compare(QLatin1String(kRouteFileSuffix), Qt::CaseInsensitive) == 0) {
        return ParseRouteFile(text, ToUtf8(path));
    }
    return ParseRouteCsv(text, ToUtf8(path));
}

void WriteRouteFile(const RouteDocument& document, const QString& path) {
    AtomicFile file(path);
    file.write(RouteFileBytes(document));
    file.commit();
}

}  // namespace zemras::route
