#include "Unit2.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <csetjmp>
#include <utility>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "Unit1.h"
#include "common/Bind.h"
#include "common/Controls.h"
#include "common/Look.h"
#include "ui_Unit2.h"

namespace zemras::ui {

TForm2* Form2 = nullptr;

namespace {

constexpr int SplashMs = 3000;

struct JpegErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// libjpeg's own handler would end the process; leave the decoder instead.
[[noreturn]] void LeaveDecoder(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrorExit*>(info->err)->escape, 1);
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
    // Everything the decoder touches is plain data, so leaving by longjmp is safe.
    jpeg_decompress_struct info{};
    JpegErrorExit error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = LeaveDecoder;
    error.manager.output_message = [](j_common_ptr) {};
    QImage* volatile image = nullptr;
    if (setjmp(error.escape)) {
        jpeg_destroy_decompress(&info);
        delete image;
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Decoded straight into the screen's own pixel layout (0xffRRGGBB words):
    // no conversion stands between the file and the first paint.
    info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    image = new QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage decoded = std::move(*image);
    delete image;
    return decoded;
}

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui(std::make_unique<::Ui::TForm2>()) {
    ui->setupUi(this);
    // Shown with the window, right after it is mapped (see setVisible).
    ui->Image1->hide();
    // Hiding the splash, or the desktop closing it, never ends the program:
    // only the main window does.
    setAttribute(Qt::WA_QuitOnClose, false);

    QFile picture(QStringLiteral(":/splash.jpg"));
    if (picture.open(QIODevice::ReadOnly)) ui->Image1->setPixmap(QPixmap::fromImage(DecodeJpeg(picture.readAll())));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(SplashMs);
    // A coarse timer may tick up to 5 % early or late.
    Timer1->setTimerType(Qt::PreciseTimer);
    Bind(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

TForm2::~TForm2() = default;

void TForm2::Timer1Timer() {
    Timer1->stop();
    hide();
    RunOnScreenWork();
    if (Form1) ShowCentred(Form1);
}

void TForm2::setVisible(bool visible) {
    QWidget::setVisible(visible);
    // A child shown along with its window makes Qt start the desktop's
    // accessibility bridge (a session bus connection, some milliseconds)
    // before the window is mapped; shown after it, it costs the splash
    // nothing. The picture is still there at the first paint.
    if (visible) ui->Image1->show();
}

void TForm2::WhenOnScreen(std::function<void()> work) { onScreen_ = std::move(work); }

bool TForm2::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Once the first paint has reached the screen.
    if (event->type() == QEvent::Paint && onScreen_) QTimer::singleShot(0, this, [this] { RunOnScreenWork(); });
    return handled;
}

void TForm2::RunOnScreenWork() {
    if (auto work = std::exchange(onScreen_, nullptr)) work();
}

ProgramWindows::ProgramWindows() : form2_(std::make_unique<TForm2>()) {
    Form2 = form2_.get();
    form2_->WhenOnScreen([this] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/zemras.png")));
        InstallApplicationLook();
        form1_ = std::make_unique<TForm1>();
        Form1 = form1_.get();
    });
    ShowCentred(form2_.get());
}

ProgramWindows::~ProgramWindows() {
    Form1 = nullptr;
    Form2 = nullptr;
    form1_.reset();
}

}  // namespace zemras::ui
