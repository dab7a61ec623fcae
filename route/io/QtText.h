// The route model's texts at the Qt edge: the model keeps UTF-8
// std::string, the program's widgets and messages QString. Conversions
// happen here and nowhere in the model.
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "model/QuotedText.h"
#include "model/RouteError.h"

namespace zemras::route {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

// Quoted.h's rules for a Qt text.
inline QString Quoted(const QString& text) { return ToQString(Quoted(std::string_view(ToUtf8(text)))); }
inline QString ShownText(const QString& text) { return ToQString(ShownText(std::string_view(ToUtf8(text)))); }
inline QString VisibleText(const QString& text) { return ToQString(VisibleText(std::string_view(ToUtf8(text)))); }

// An error the Qt edge finds itself: about a file it could not read or write.
inline RouteError FileError(const QString& file, const QString& message) {
    return RouteError(ToUtf8(file), {}, ToUtf8(message));
}

}  // namespace zemras::route
