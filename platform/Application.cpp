#include "platform/Application.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#ifdef TORVANEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

TApplication* Application = nullptr;

namespace {

// A scale factor rounded to a whole number, at least 1, as the rounding policy
// Round rounds the screen's own; text that is no number is left as it is.
QByteArray WholeFactor(const QByteArray& text)
{
    bool ok = false;
    const double factor = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(factor))
        return text;
    return QByteArray::number(std::max(1, static_cast<int>(std::lround(std::min(factor, 64.0)))));
}

// The user's scale settings with their factors made whole: QT_SCALE_FACTOR,
// and each "factor" or "screen=factor" of QT_SCREEN_SCALE_FACTORS.
void RoundScaleSettings()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", WholeFactor(qgetenv("QT_SCALE_FACTOR")));
    if (qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) {
        QList<QByteArray> entries = qgetenv("QT_SCREEN_SCALE_FACTORS").split(';');
        for (QByteArray& entry : entries) {
            const qsizetype equals = entry.lastIndexOf('=');
            entry = equals < 0 ? WholeFactor(entry) : entry.left(equals + 1) + WholeFactor(entry.mid(equals + 1));
        }
        qputenv("QT_SCREEN_SCALE_FACTORS", entries.join(';'));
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
        // The layout is made for 96 dots per inch and is never laid out
        // anew: on a denser screen the whole window is magnified, by the
        // screen's scale and the user's own settings rounded to whole
        // numbers, so that each pixel of it is a whole block of the screen's.
        RoundScaleSettings();
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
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
