/*
 * Words route errors in Russian and joins them with the place they lie. The two message functions
 * translate core exceptions by their dynamic type, the one for texts falling back on the one for
 * calculations; RouteError then puts file, place and message together once, in its constructor,
 * for what() to return.
 */
#include "doc/RouteError.h"

#include <QStringList>

#include <utility>

#include "doc/QuotedText.h"
#include "zemras/route.h"

namespace zemras::route {

QString TextErrorMessage(const zemras::Exception& error, const QString& text) {
    const QString quoted = Quoted(text);
    if (dynamic_cast<const zemras::EConvertError*>(&error)) return quoted + QStringLiteral(" — не число");
    if (dynamic_cast<const zemras::EOverflow*>(&error)) return quoted + QStringLiteral(" — слишком большое число");
    // The core's own Russian, "'<text>' не пикет: ...", with the text quoted.
    const std::string message = error.Message();
    // Compared and cut as UTF-8 bytes. For the text 2м, a message starting with '2м' and a space
    // loses that prefix and follows «2м» and a dash instead; any other message is kept whole after
    // a colon.
    std::string core = "'";
    core += text.toStdString();
    core += "' ";
    if (message.starts_with(core)) return quoted + QStringLiteral(" — ") + QString::fromStdString(message.substr(core.size()));
    return quoted + QStringLiteral(": ") + CalculationErrorMessage(error);
}

QString CalculationErrorMessage(const zemras::Exception& error) {
    if (dynamic_cast<const zemras::EOverflow*>(&error)) {
        return QStringLiteral("переполнение при расчете: числа участка слишком велики");
    }
    if (dynamic_cast<const zemras::EInvalidOp*>(&error)) return QStringLiteral("недопустимая операция при расчете");
    if (dynamic_cast<const zemras::EZeroDivide*>(&error)) return QStringLiteral("деление на ноль при расчете");
    return QString::fromStdString(error.Message());  // the route's own errors are Russian already
}

// utf8_ is built by text(), which reads the other three members, so it must stay declared after
// them: members are initialised in the order of declaration.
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

    QString text = ShownText(file_);
    // The separators depend on what is there, so an error without file or place starts directly
    // with its message.
    if (!where.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(": ")) + where.join(QStringLiteral(", "));
    if (!text.isEmpty()) text += QStringLiteral(": ");
    return text + QString::fromStdString(zemras::ErrorBoxText(message_.toStdString()));
}

}  // namespace zemras::route
