#include "platform/Application.h"

#include <QApplication>
#include <memory>
#include <thread>

#ifdef TORVANEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

TApplication* Application = nullptr;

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
    if (m_main_form)
        return;
    m_main_form = form;
    form->BecomeMainForm();
}

void TApplication::Run()
{
    if (!m_main_form)
        return;
    m_main_form->Show();
    QApplication::exec();
}

void TApplication::HandleException(const std::exception& e) { ShowException(e.what()); }

void TApplication::ShowException(const std::string& message) { ShowErrorMessage(message); }

void TApplication::SetErrorReporter(ErrorReporter reporter) { ::SetErrorReporter(std::move(reporter)); }
