// An error in a route, with the place it lies: the file, and its line and
// column, or the section and the line the section starts on, or a named
// place such as a default. Readers and the bill raise it; the command line
// prints text(), the window shows message() beside the place. Texts from
// the user's files stand in messages as QuotedText.h shows them. All texts
// are UTF-8.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "zemras/errors.h"

namespace zemras::route {

// A core error about a text (a cell, an option's value) in the route
// program's words, the text quoted: "«2м» — не число",
// "«ПК1+100» — не пикет: метров после «+» должно быть меньше 100".
std::string TextErrorMessage(const zemras::Exception& error, std::string_view text);
// A core error of a section's calculation in the route program's words.
std::string CalculationErrorMessage(const zemras::Exception& error);

struct RoutePlace {
    int line = 0;            // 1-based line of the file, 0 when none
    int column = 0;          // 1-based column of the file, 0 when none
    std::string columnName;  // the column's name, shown beside its number
    int section = 0;         // 1-based section of the bill, 0 when none
    std::string other;       // a place that is no cell, e.g. a default
};

class RouteError : public std::exception {
public:
    RouteError(std::string file, RoutePlace place, std::string message);

    const std::string& file() const { return file_; }
    const RoutePlace& place() const { return place_; }
    // What is wrong, without the place and without the closing period.
    const std::string& message() const { return message_; }
    // The whole message in Russian, place first (the file name as
    // ShownText shows it), the period added as the error box adds it:
    // "маршрут.csv: строка 5, столбец 2 (Глубина): «1.5x» — не число."
    const std::string& text() const { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string file_;
    RoutePlace place_;
    std::string message_;
    std::string text_;
};

}  // namespace zemras::route
