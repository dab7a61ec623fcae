/*
 * Puts core errors and route places into Russian words and joins them into the one text a
 * RouteError shows. TextErrorMessage falls back on CalculationErrorMessage for what it does not
 * word itself. The RouteError constructor builds the whole text once, so text() and what() only
 * return it.
 */
#include "RouteError.h"

#include <utility>
#include <vector>

#include "Messages.h"
#include "QuotedText.h"
#include "zemras/route.h"

namespace zemras::route {

std::string TextErrorMessage(const zemras::Exception& error, std::string_view text) {
    const std::string quoted = Quoted(text);
    if (dynamic_cast<const zemras::EConvertError*>(&error)) return quoted + messages::kNoNumber;
    if (dynamic_cast<const zemras::EOverflow*>(&error)) return quoted + messages::kTooLargeNumber;
    // The core's own Russian, "'<text>' не пикет: ...", with the text quoted.
    const std::string message = error.Message();
    // The prefix is matched with the raw text, not the quoted one: "'ПК1+100' не пикет" becomes
    // "«ПК1+100» — не пикет".
    std::string core = "'";
    core += text;
    core += "' ";
    if (message.starts_with(core)) return quoted + " — " + message.substr(core.size());
    // Overflow has returned above, so this adds the invalid-operation wording or the core's
    // message unchanged.
    return quoted + ": " + CalculationErrorMessage(error);
}

std::string CalculationErrorMessage(const zemras::Exception& error) {
    if (dynamic_cast<const zemras::EOverflow*>(&error)) return messages::kCalculationOverflow;
    if (dynamic_cast<const zemras::EInvalidOp*>(&error)) return messages::kCalculationInvalid;
    return error.Message();  // the route's own errors are Russian already
}

namespace {

std::string PlaceText(const RoutePlace& place) {
    std::vector<std::string> where;
    if (place.section > 0) {
        where.push_back(place.line > 0 ? "участок " + std::to_string(place.section) + " (начинается в строке " +
                                             std::to_string(place.line) + ")"
                                       : "участок " + std::to_string(place.section));
    } else if (place.line > 0) {
        where.push_back("строка " + std::to_string(place.line));
    }
    if (place.column > 0) {
        where.push_back(place.columnName.empty()
                            ? "столбец " + std::to_string(place.column)
                            : "столбец " + std::to_string(place.column) + " (" + place.columnName + ")");
    } else if (!place.columnName.empty()) {
        where.push_back("столбец " + place.columnName);
    }
    if (!place.other.empty()) where.push_back(place.other);
    std::string text;
    // A place with nothing set gives an empty text, which the constructor relies on to leave out
    // the separator.
    for (const std::string& part : where) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

RouteError::RouteError(std::string file, RoutePlace place, std::string message)
    : file_(std::move(file)), place_(std::move(place)), message_(std::move(message)) {
    // Reads the member place_, since the parameter has been moved from.
    const std::string where = PlaceText(place_);
    text_ = ShownText(file_);
    if (!where.empty()) text_ += (text_.empty() ? "" : ": ") + where;
    if (!text_.empty()) text_ += ": ";
    text_ += zemras::ErrorBoxText(message_);
}

}  // namespace zemras::route
