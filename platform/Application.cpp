#include "platform/Application.h"

#include "platform/SysUtils.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#ifdef TORVANEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

TApplication* Application = nullptr;

namespace {

constexpr const char* kUnknownErrorMessage = "An unknown error occurred";

TApplication::ErrorReporter g_reporter;

void ShowErrorBox(const std::string& caption, const std::string& text)
{
    if (!QApplication::instance()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
        QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::string ProgramTitle() { return std::filesystem::path(ParamStr(0)).stem().string(); }

void Report(const std::string& message)
{
    // The reporter runs inside Qt's event delivery: nothing may escape it.
    try {
        if (Application)
            Application->ShowException(message);
        else if (g_reporter)
            g_reporter(ProgramTitle(), ErrorBoxText(message));
        else
            ShowErrorBox(ProgramTitle(), ErrorBoxText(message));
    } catch (...) {
    }
}

} // namespace

struct TApplication::Impl {
    std::unique_ptr<QApplication> app;
};

TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr)
    , m_impl(std::make_unique<Impl>())
{
    if (!QApplication::instance()) {
        // The layout is made for 96 dots per inch and its fonts are sized in
        // pixels: no scaling of any kind.
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        qputenv("QT_SCALE_FACTOR", "1");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
        qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
#ifdef TORVANEL_HAVE_FONTCONFIG
        // The first text a window measures needs the font configuration,
        // which takes as long to read as the connection to the display takes
        // to make: read it on a second thread meanwhile. It is ready, and the
        // thread gone, before the first window exists.
        std::jthread font_configuration([] { FcInit(); });
        m_impl->app = std::make_unique<QApplication>(argc, argv);
        font_configuration.join();
#else
        m_impl->app = std::make_unique<QApplication>(argc, argv);
#endif
    }
    m_title = ProgramTitle();
    Application = this;
}

TApplication::~TApplication()
{
    // The windows need the Qt application to be destroyed.
    DestroyComponents();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() { }

void TApplication::AddForm(TForm* form)
{
    if (!m_main_form)
        m_main_form = form;
}

void TApplication::Run()
{
    if (!m_main_form)
        return;
    m_main_form->Show();
    QApplication::exec();
}

void TApplication::HandleException(const std::exception& e) { ShowException(e.what()); }

void TApplication::ShowException(const std::string& message)
{
    const std::string text = ErrorBoxText(message);
    if (g_reporter)
        g_reporter(m_title, text);
    else
        ShowErrorBox(m_title, text);
}

void TApplication::SetErrorReporter(ErrorReporter reporter) { g_reporter = std::move(reporter); }

std::string ErrorBoxText(const std::string& message)
{
    // Compared as unsigned bytes: every byte of a multibyte character is
    // above '.', so such a character always gets its full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

void Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        Report(e.what());
    } catch (...) {
        Report(kUnknownErrorMessage);
    }
}
