#include "Unit1.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QPixmap>

#include "common/Bind.h"
#include "common/Hints.h"
#include "common/Messages.h"
#include "common/WindowDrag.h"
#include "engineering/EngineeringTab.h"
#include "pit/PitTab.h"
#include "trench/TrenchTab.h"
#include "ui_Unit1.h"

namespace zemras::ui {

TForm1* Form1 = nullptr;

namespace {

// The texts of the boxes, as stored: lines joined by "\n\r".

const char* const ExitButtonQuestion = "Желаете завершить работу с программой \"ЗЕМРАС\"?";
const char* const ExitMenuQuestion = "Завершить работу с программой?";

const char* const AboutText =
    "Программа \"ЗЕМРАС\" предназначена для подсчета объемов\n\r"
    "строительных работ применяемых на стадии проектирования\n\r"
    "или строительства. \n\r"
    "Данная программа незаменима для специалистов проектных организации\n\r"
    "(проектировщиков, сметчиков), инженеров ПТО,а также всех,\n\r"
    "кто работает в сфере строительства.\n\r"
    "В программе использованы следующие источники и нормативные документы:\n\r"
    "1. СНиП 3.02.01-87 \"Земляные сооружения, основания и фундаменты\",\n\r"
    "2. книга \"Проверка смет\" автор П.П. Петров,\n\r"
    "3. Справочное пособие \"Шпаргалка сметчику\" автор С.С. Сидоров,\n\r"
    "4. книга \"Технология строительных процессов\" автор К.К. Кузнецов.\n\r"
    "\n\r"
    "Хочется отметить, что правильный подсчет объемов земляных\n\r"
    "работ дело кропотливое и нелегкое, необходимо учитывать\n\r"
    "каждую позицию, что занимает огромное время у сметчика\n\r"
    "или проектировщика\n\r"
    "Автор не несет ответственность за использование программы\n\r"
    "при подсчете сложных видов работ,требующих включения многих\n\r"
    "неучтеных позиции, указанных в СНиП.";

// The formula and the "h" and "l" lines are written in Latin letters; the
// "а" and "с" lines begin with Cyrillic ones.
const char* const TrenchSectionText =
    "Раздел \"траншея\" предназначена для расчета объемов\n\r"
    "земляных работ механизированным способом при укладке трубопроводов.\n\r"
    "Раздел составлен на основании СНиП 3.02.01-87\n\r"
    "Расчет объема земляных работ принят по формуле:\n\r"
    "V = (a+c*h)*h*l, где \n\r"
    "а - ширина траншеи по дну, м;\n\r"
    "с - крутизна откоса\n\r"
    "h - глубина траншеи, м\n\r"
    "l - протяженность (длина траншеи)\n\r"
    "\n\r"
    "Объем доработки грунта вручную принята в размере 3% от общего объема,\n\r"
    "уширение дна траншеи на трассе трубопроводов при установки колодцев\n\r"
    "принят в размере 1% к общему объему, а при устройстве камер и ниш\n\r"
    "при прокладке трубопроводов в каналах учтен 3,5% от общего объема\n\r"
    "В разделе не учтены следующие работы:\n\r"
    "1. Объем приямков для монтажа трубопроводов\n\r"
    "2. Разработка грунта по послойным группам грунтов\n\r"
    "3. Водотливные работы, с указанием мокрого грунта\n\r"
    " \n\r"
    " ";

const char* const AuthorText =
    "Программа \"ЗЕМРАС\" разработана автором:\n\r"
    "Иванов Иван Иванович, инженер-сметчик\n\r"
    "Предложения о приобретении программы присылайте по электронной почте:\n\r"
    "zemras@example.org\n\r"
    "+7 (000) 000-00-00\n\r"
    "Россия, г. Энск";

const char* const RulesText =
    "Программа \"ЗЕМРАС\" ориентирована на обычного пользователя ПК\n\r"
    "и не вызовет особых трудностей при работе.\n\r"
    "Дизайн программы сделан понятным и максимально экономит\n\r"
    "Ваше время при ознакомлении с программой.\n\r"
    "\n\r"
    "Преимущества программы:\n\r"
    "- для перемещения программы на рабочем столе достаточно\n\r"
    "  схватить любое свободное место на форме программы при нажатой\n\r"
    "  левой кнопки \"мышки\" и перетащить на нужное место;\n\r"
    "- ввод букв в поля исходных и расчетных данных отменена;\n\r"
    "- при наведении курсора выходит подсказка для указаной строки;\n\r"
    "Возможные проблемы при расчете:\n\r"
    "- если при заполнении исходных данных и нажатии на РАСЧЕТ\n\r"
    "  у Вас выходит следующее сообщение\n\r"
    "Автором проделана большая работа для\n\r"
    "максимального упрощения при работе с программой,\n\r"
    "экономии времени специалистов сметного\n\r"
    "отдела, и проектировщиков.\n\r"
    "   \n\r"
    " \n\r"
    " \n\r"
    " ";

// The portrait scaled into the menu bar's square, proportions not kept;
// a sharper copy for screens of double density.
QIcon MenuPortrait() {
    const QImage portrait(QStringLiteral(":/portrait.png"));
    QIcon icon;
    for (int side : {16, 32})
        icon.addPixmap(
            QPixmap::fromImage(portrait.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

void CloseOnOk(QWidget* window, const char* question, MsgDlgType type) {
    if (MessageDlgOkCancel(QString::fromUtf8(question), type) == ModalResult::Ok) window->close();
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<::Ui::TForm1>()) {
    ui->setupUi(this);
    // A single, fixed frame: minimize and close, no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ui->PageControl1->addTab(new TrenchTab, QStringLiteral("ТРАНШЕЯ"));
    ui->PageControl1->addTab(new PitTab, QStringLiteral("КОТЛОВАН"));
    ui->PageControl1->addTab(new EngineeringTab, QStringLiteral("ИНЖЕНЕРНЫЕ КОММУНИКАЦИИ"));
    ui->PageControl1->setCurrentIndex(0);
    // Every page in the window's colour, as the panels on it that paint
    // their own background.
    for (int i = 0; i < ui->PageControl1->count(); ++i) ui->PageControl1->widget(i)->setAutoFillBackground(true);

    // Tab order: the page control (its captions, then the shown page's
    // controls), then "ВЫХОД". The pages joined the focus chain after the
    // button, so the button moves behind the last of their controls.
    QWidget* lastOnPages = ui->PageControl1;
    for (QWidget* w = ui->PageControl1->nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (ui->PageControl1->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus) lastOnPages = w;
    setTabOrder(lastOnPages, ui->Button1);

    ui->N6->setIcon(MenuPortrait());

    // FormMouseDown: the free margins of the client area move the window.
    InstallWindowDrag(ui->ClientArea);

    BindClick(ui->Button1, this, [this] { Button1Click(); });
    Bind(ui->N7, &QAction::triggered, this, [this] { N7Click(); });
    Bind(ui->N2, &QAction::triggered, this, [this] { N2Click(); });
    Bind(ui->N3, &QAction::triggered, this, [this] { N3Click(); });
    Bind(ui->N6, &QAction::triggered, this, [this] { N6Click(); });
    Bind(ui->N8, &QAction::triggered, this, [this] { N8Click(); });
    // N4 ("Раздел \"котлован\"") has no handler: choosing it only closes the menu.

    layout()->activate();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() { ApplyHintRule(this); }

void TForm1::Button1Click() { CloseOnOk(this, ExitButtonQuestion, MsgDlgType::Confirmation); }
void TForm1::N7Click() { CloseOnOk(this, ExitMenuQuestion, MsgDlgType::Information); }

void TForm1::N2Click() { ShowMessage(QString::fromUtf8(AboutText)); }
void TForm1::N3Click() { ShowMessage(QString::fromUtf8(TrenchSectionText)); }
void TForm1::N6Click() { ShowMessage(QString::fromUtf8(AuthorText)); }
void TForm1::N8Click() { ShowMessage(QString::fromUtf8(RulesText)); }

}  // namespace zemras::ui
