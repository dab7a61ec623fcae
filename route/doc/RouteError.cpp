#include "doc/RouteError.h"

#include <QStringList>

#include <utility>

#include "zemras/errors.h"

namespace zemras::route {

RouteError::RouteError(QString file, RoutePlace place, QString message)
    : file_(std::move(file)), place_(std::move(place)), message_(std::move(message)), utf8_(text().toUtf8()) {}

QString RouteError::text() const {
    QStringList where;
    if (place_.section > 0) {
        where << (place_.line > 0 ? QStringLiteral("участок %1 (начинается в строке %2)").arg(place_.section).arg(place_.line)
                                  : QStringLiteral("участок %1").arg(place_.section));
    } else if (place_.line > 0) {
        where << QStringLiteral("строка %1").arg(place_.line);
    }
    if (place_.column > 0) {
        where << (place_.columnName.isEmpty()
                      ? QStringLiteral("столбец %1").arg(place_.column)
                      : QStringLiteral("столбец %1 (%2)").arg(place_.column).arg(place_.columnName));
    } else if (!place_.columnName.isEmpty()) {
        where << QStringLiteral("столбец %1").arg(place_.columnName);
    }
    if (!place_.other.isEmpty()) where << place_.other;

    QString text = file_;
    if (!where.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(": ")) + where.join(QStringLiteral(", "));
    if (!text.isEmpty()) text += QStringLiteral(": ");
    return text + QString::fromStdString(zemras::ErrorBoxText(message_.toStdString()));
}

}  // namespace zemras::route
