// An error in a route, with the place it lies: the file, and its line and
// column, or the section and the line the section starts on, or a named
// place such as a default. Readers and the bill raise it; the command line
// prints text(), the window shows message() beside the place. Texts from
// the user's files stand in messages as QuotedText.h shows them.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

#include "zemras/errors.h"

namespace zemras::route {

// A core error about a text (a cell, an option's value) in the route
// program's words, the text quoted: "«2м» — не число",
// "«ПК1+100» — не пикет: метров после «+» должно быть меньше 100".
QString TextErrorMessage(const zemras::Exception& error, const QString& text);
// A core error of a section's calculation in the route program's words.
QString CalculationErrorMessage(const zemras::Exception& error);

struct RoutePlace {
    int line = 0;        // 1-based line of the file, 0 when none
    int column = 0;      // 1-based column of the file, 0 when none
    QString columnName;  // the column's name, shown beside its number
    int section = 0;     // 1-based section of the bill, 0 when none
    QString other;       // a place that is no cell, e.g. a default
};

class RouteError : public std::exception {
public:
    RouteError(QString file, RoutePlace place, QString message);

    const QString& file() const { return file_; }
    const RoutePlace& place() const { return place_; }
    // What is wrong, without the place and without the closing period.
    const QString& message() const { return message_; }
    // The whole message in Russian, place first (the file name as
    // ShownText shows it), the period added as the error box adds it:
    // "маршрут.csv: строка 5, столбец 2 (Глубина): «1.5x» — не число."
    QString text() const;
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString file_;
    RoutePlace place_;
    QString message_;
    QByteArray utf8_;
};

}  // namespace zemras::route
