/*
 * Turns the arguments of zemras-route into a RouteCommand and carries out the command when it asks
 * for an export. One set of option declarations serves both the parsing and the help text, so the
 * two cannot drift apart. Parsing prints nothing and does not exit: a mistake comes back as a
 * command of kind UsageError with its message, and the caller acts on the kind. The Russian texts
 * have to be installed after the application object exists and before parsing or asking for help,
 * since the parser looks its messages up at that moment. Errors go to stderr, and the functions
 * that report them return the exit status.
 */
#include "cli/RouteCommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>
#include <memory>

#include "io/EndingSignals.h"
#include "io/QtText.h"
#include "model/RouteError.h"
#include "io/RouteIo.h"
#include "model/RouteFile.h"
#include "zemras/errors.h"
#include "zemras/route.h"

namespace zemras::route {
namespace {

// Texts quoted in a message are shown already; nothing invisible reaches
// the terminal whatever a message holds.
void PrintError(const QString& text) {
    // The line break is joined on after VisibleText has run, so it stays a real line break.
    // Writing to stderr keeps messages out of a CSV bill sent to standard output with «-».
    const QByteArray bytes = (QStringLiteral("zemras-route: ") + VisibleText(text) + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

// An option with a last argument such as OUT or MM takes a value; help, version and wells have
// none and are plain switches. Parsing looks its results up through these same objects, so an
// option's name is spelled in one place.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Показать эту справку.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Показать версию программы.")};
    QCommandLineOption exportFilename{
        QStringLiteral("export-filename"),
        QStringLiteral("Записать ведомость в файл OUT и выйти, без окна; «-» — стандартный вывод (только CSV)."),
        QStringLiteral("OUT")};
    QCommandLineOption exportType{
        QStringLiteral("export-type"),
        QStringLiteral("Вид ведомости: csv, xlsx или pdf (по умолчанию — по расширению OUT)."), QStringLiteral("TYPE")};
    QCommandLineOption pipe{QStringLiteral("pipe"),
                            QStringLiteral("Трубы по умолчанию: plastic (полиэтиленовые, керамические, железобетонные) "
                                           "или steel (стальные, чугунные)."),
                            QStringLiteral("plastic|steel")};
    QCommandLineOption bottomWidth{QStringLiteral("bottom-width"),
                                   QStringLiteral("Ширина траншеи по дну по умолчанию, м."), QStringLiteral("M")};
    QCommandLineOption slope{QStringLiteral("slope"), QStringLiteral("Откос по умолчанию."), QStringLiteral("M")};
    QCommandLineOption diameter{QStringLiteral("diameter"), QStringLiteral("Наружный диаметр трубы по умолчанию, мм."),
                                QStringLiteral("MM")};
    QCommandLineOption sand{QStringLiteral("sand"), QStringLiteral("Высота песчаной подготовки по умолчанию, м."),
                            QStringLiteral("M")};
    QCommandLineOption wells{QStringLiteral("wells"),
                             QStringLiteral("Колодцы на трассе по умолчанию (+1 % к объему траншеи).")};
    QCommandLineOption decimals{
        QStringLiteral("decimals"),
        QStringLiteral("Объемы в ведомости округлить до N знаков после запятой (от 0 до 6); «Итого» — сумма "
                       "округленных. Без параметра — все цифры расчета."),
        QStringLiteral("N")};
    QCommandLineOption object{QStringLiteral("object"), QStringLiteral("Объект: в заголовок ведомости."),
                              QStringLiteral("TEXT")};
    QCommandLineOption customer{QStringLiteral("customer"), QStringLiteral("Заказчик: в заголовок ведомости."),
                                QStringLiteral("TEXT")};
    QCommandLineOption date{
        QStringLiteral("date"),
        QStringLiteral("Дата ведомости, как ее написать (по умолчанию — день, когда она записана)."),
        QStringLiteral("TEXT")};
    QCommandLineOption author{QStringLiteral("author"), QStringLiteral("Составил: фамилия и инициалы для подписи."),
                              QStringLiteral("NAME")};
    QCommandLineOption checker{QStringLiteral("checker"), QStringLiteral("Проверил: фамилия и инициалы для подписи."),
                               QStringLiteral("NAME")};

    // Both the parser that reads the arguments and the one that writes the help are filled here.
    // The parser keeps its own copies of the options.
    void addTo(QCommandLineParser& parser) const {
        parser.setApplicationDescription(
            QStringLiteral("Ведомость объемов земляных работ по трассе трубопровода: участок за участком, "
                           "как в окне ЗЕМРАС.\nЧисла пишутся с запятой или с точкой."));
        // Makes -pipe mean --pipe. By default Qt would read it as the run of short options -p, -i,
        // -p, -e.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // The help lists the options in this order. A new member of Options must be added here
        // too, or the parser rejects it as unknown.
        for (const QCommandLineOption* o :
             {&help, &version, &exportFilename, &exportType, &pipe, &bottomWidth, &slope, &diameter, &sand, &wells,
              &decimals, &object, &customer, &date, &author, &checker}) {
            parser.addOption(*o);
        }
        // This feeds the help text alone: Qt does not enforce the number of positional arguments,
        // so ParseRouteCommandLine counts them itself.
        parser.addPositionalArgument(QStringLiteral("ROUTE"), QStringLiteral("Трасса: файл CSV или .zroute."),
                                     QStringLiteral("ROUTE.csv|ROUTE.zroute"));
    }
};

// QCommandLineParser's own messages, in Russian.
class RussianCommandLineTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // The base class calls itself empty while no translation file is loaded, and installTranslator
    // returns false for an empty translator. The texts here come from a table in the code, so the
    // answer has to be given by hand.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // A null string means "no translation": Qt then asks the next translator and finally falls
        // back to the source text. Texts of other Qt classes pass through untouched.
        if (qstrcmp(context, "QCommandLineParser") != 0) return {};
        // The keys must match Qt's source texts character for character; one that differs stays
        // English. Each %1 has to survive in the Russian, because Qt fills it in after the lookup.
        // The two error texts start in lower case as they follow the "zemras-route: " prefix.
        static const std::pair<const char*, const char*> kTexts[] = {
            {"Usage: %1", "Использование: %1"},
            {"Options:", "Параметры:"},
            {"Arguments:", "Аргументы:"},
            {"[options]", "[параметры]"},
            {"Missing value after '%1'.", "после «%1» нужно значение"},
            {"Unexpected value after '%1'.", "у «%1» не бывает значения"},
        };
        for (const auto& [english, russian] : kTexts) {
            if (qstrcmp(sourceText, english) == 0) return QString::fromUtf8(russian);
        }
        return {};
    }
};

}  // namespace

// The arguments include the program's name as the first item, which the parser skips. Checks run
// in a fixed order and the first failure is returned: unknown options and missing values, then
// help and version, then the route, the defaults and the output. So --help with --pipe wood still
// shows the help, while --help with an unknown option is a usage error.
RouteCommand ParseRouteCommandLine(const QStringList& arguments) {
    const Options o;
    QCommandLineParser parser;
    o.addTo(parser);
    RouteCommand command;
    // Returns a copy of the command with whatever was filled in before the mistake, so the other
    // fields mean nothing once kind is UsageError.
    auto usage = [&](const QString& error) {
        command.kind = RouteCommand::Kind::UsageError;
        command.error = error;
        return command;
    };

    if (!parser.parse(arguments)) {
        // An unknown option is a text the user typed: quoted as every such text.
        QStringList unknown = parser.unknownOptionNames();
        // No unknown names means the parser failed on something else, such as a missing value, and
        // its own text, translated by the installed table, is used.
        if (unknown.isEmpty()) return usage(parser.errorText());
        for (QString& name : unknown) name = Quoted(name);
        return usage(unknown.size() == 1
                         ? QStringLiteral("неизвестный параметр %1").arg(unknown.first())
                         : QStringLiteral("неизвестные параметры: %1").arg(unknown.join(QStringLiteral(", "))));
    }
    if (parser.isSet(o.help)) {
        command.kind = RouteCommand::Kind::Help;
        return command;
    }
    if (parser.isSet(o.version)) {
        command.kind = RouteCommand::Kind::Version;
        return command;
    }

    const QStringList positional = parser.positionalArguments();
    // No route at all is accepted here, since the window can open without one; the export asks for
    // it further down.
    if (positional.size() > 1) return usage(QStringLiteral("нужен один файл трассы, а дано %1").arg(positional.size()));
    if (!positional.isEmpty()) command.route = positional.first();

    // Each default as its column's text; numbers are checked here, so that a
    // mistyped option is a usage error.
    const std::pair<const QCommandLineOption*, RouteColumn> numbers[] = {
        {&o.bottomWidth, RouteColumn::BottomWidth},
        {&o.slope, RouteColumn::Slope},
        {&o.diameter, RouteColumn::Diameter},
        {&o.sand, RouteColumn::Sand},
    };
    // The table's order, not the user's, decides which mistake is reported: with both --sand x and
    // --slope y given, the message is about --slope.
    for (const auto& [option, column] : numbers) {
        if (!parser.isSet(*option)) continue;
        const QString text = parser.value(*option);
        try {
            // Called for its exception alone; the number is dropped and the default keeps the
            // text.
            zemras::ReadRouteNumber(text.toStdString());
        } catch (const zemras::Exception& e) {
            // Both values go into one arg call, which fills the places in a single pass, so a %2
            // within the typed text is not taken for a place.
            return usage(
                QStringLiteral("--%1: %2").arg(option->names().first(), ToQString(TextErrorMessage(e, ToUtf8(text)))));
        }
        command.defaults[static_cast<std::size_t>(Index(column))] = ToUtf8(text);
    }
    if (parser.isSet(o.pipe)) {
        // Case and outer blanks are forgiven, so " Steel " counts as steel. The cell gets the
        // program's own word for the pipe, while the error quotes what was typed.
        const QString pipe = parser.value(o.pipe).trimmed().toLower();
        if (pipe == QLatin1String("plastic")) {
            command.defaults[static_cast<std::size_t>(Index(RouteColumn::Pipe))] = kPlasticWord;
        } else if (pipe == QLatin1String("steel")) {
            command.defaults[static_cast<std::size_t>(Index(RouteColumn::Pipe))] = kSteelWord;
        } else {
            return usage(QStringLiteral("--pipe: %1 — ожидается plastic или steel").arg(Quoted(parser.value(o.pipe))));
        }
    }
    if (parser.isSet(o.wells)) command.defaults[static_cast<std::size_t>(Index(RouteColumn::Wells))] = kYesWord;
    if (parser.isSet(o.decimals)) {
        const QString text = parser.value(o.decimals);
        bool number = false;
        const int places = text.trimmed().toInt(&number);
        // A failed toInt gives 0, itself a valid number of places by the help text, so the flag
        // must be tested as well as the range. Text such as "2,5" fails this way.
        if (!number || places < kMinBillDecimals || places > kMaxBillDecimals) {
            return usage(QStringLiteral("--decimals: %1 — ожидается целое число от %2 до %3")
                             .arg(Quoted(text))
                             .arg(kMinBillDecimals)
                             .arg(kMaxBillDecimals));
        }
        command.decimals = places;
    }
    const std::pair<const QCommandLineOption*, std::string RouteTitle::*> titles[] = {
        {&o.object, &RouteTitle::object}, {&o.customer, &RouteTitle::customer}, {&o.date, &RouteTitle::date},
        {&o.author, &RouteTitle::author}, {&o.checker, &RouteTitle::checker},
    };
    // Titles are free text and are not checked. An option given with an empty value, as in
    // --date=, counts as set and stores an empty text.
    for (const auto& [option, field] : titles) {
        if (parser.isSet(*option)) command.title.*field = ToUtf8(parser.value(*option));
    }

    // The presence of --export-filename alone chooses between window and export. The defaults
    // above are already checked by then, so a bad --slope is refused for the window too.
    if (!parser.isSet(o.exportFilename)) {
        if (parser.isSet(o.exportType)) return usage(QStringLiteral("--export-type задан без --export-filename"));
        command.kind = RouteCommand::Kind::Window;
        return command;
    }
    command.output = parser.value(o.exportFilename);
    if (command.output.isEmpty()) return usage(QStringLiteral("--export-filename: пустое имя файла"));
    if (command.route.isEmpty()) return usage(QStringLiteral("не указан файл трассы (ROUTE.csv или ROUTE.zroute)"));

    // An explicit type wins over the name: bill.csv with --export-type pdf gives a PDF. Without
    // one, «-» means CSV and any other name is judged by its extension. Each branch sets a format
    // or returns, which is what allows the dereference below.
    std::optional<BillFormat> format;
    if (parser.isSet(o.exportType)) {
        format = BillFormatNamed(parser.value(o.exportType));
        if (!format)
            return usage(QStringLiteral("--export-type: %1 — ожидается csv, xlsx или pdf")
                             .arg(Quoted(parser.value(o.exportType))));
    } else if (command.output == QLatin1String("-")) {
        format = BillFormat::Csv;
    } else {
        format = BillFormatOfPath(command.output);
        if (!format) {
            return usage(QStringLiteral("вид ведомости не ясен из имени %1: нужно расширение .csv, .xlsx или .pdf, "
                                        "или --export-type")
                             .arg(Quoted(command.output)));
        }
    }
    // Reached with another format only when --export-type asked for it, since «-» by itself has
    // chosen CSV above.
    if (command.output == QLatin1String("-") && *format != BillFormat::Csv) {
        return usage(QStringLiteral("на стандартный вывод («-») пишется только CSV"));
    }
    command.format = *format;
    command.kind = RouteCommand::Kind::Export;
    return command;
}

QString RouteHelpText() {
    const Options o;
    QCommandLineParser parser;
    o.addTo(parser);
    // helpText takes the program's name from the application object, which must therefore exist.
    // The statuses are written out by hand and have to follow the kExit constants if those change.
    return parser.helpText() + QStringLiteral(
                                   "\nСтатус выхода: 0 — ведомость записана, 1 — ошибка в данных трассы или файлах, "
                                   "2 — ошибка в командной строке.\n");
}

void InstallRussianCommandLineTexts() {
    // installTranslator does not take ownership; the application object as parent deletes the
    // translator.
    QCoreApplication::installTranslator(new RussianCommandLineTexts(QCoreApplication::instance()));
}

int ReportUsageError(const QString& message) {
    PrintError(message);
    PrintError(QStringLiteral("справка: zemras-route --help"));
    return kExitUsageError;
}

// Expects a command of kind Export, whose route, output and format have been filled in. A failure
// gets the data error status only when it arrives as a RouteError; other exceptions pass on to the
// caller.
int RunRouteExport(const RouteCommand& command) {
    // Refused before anything is read or written: the bill would take the
    // route's place.
    if (const std::optional<QString> refused = ReplacesRoute(command.output, command.route)) {
        return ReportUsageError(*refused);
    }
    // Set up before the export begins, so that it is in place by the time anything is written.
    RemoveStagingFilesOnEndingSignals();
    try {
        ExportRouteBill(command.route, {command.defaults, command.title, command.decimals}, command.format,
                        command.output);
        return kExitDone;
    } catch (const RouteError& e) {
        PrintError(ToQString(e.text()));
        return kExitDataError;
    }
}

}  // namespace zemras::route
