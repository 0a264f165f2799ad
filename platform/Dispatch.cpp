#include "platform/Dispatch.h"

#include "platform/SysUtils.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace {

constexpr const char* kUnknownErrorMessage = "An unknown error occurred";

ErrorReporter g_reporter;

void ShowErrorBox(const std::string& caption, const std::string& text)
{
    if (!QApplication::instance()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
        QMessageBox::Ok);
    // The message may hold any path: it is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void Report(const std::string& message)
{
    // The reporter runs inside Qt's event delivery: nothing may escape it.
    try {
        ShowErrorMessage(message);
    } catch (...) {
    }
}

} // namespace

void SetErrorReporter(ErrorReporter reporter) { g_reporter = std::move(reporter); }

std::string ProgramTitle() { return std::filesystem::path(ParamStr(0)).stem().string(); }

std::string ErrorBoxText(const std::string& message)
{
    // Compared as unsigned bytes: every byte of a multibyte character is
    // above '.', so such a character always gets its full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

void ShowErrorMessage(const std::string& message)
{
    const std::string text = ErrorBoxText(message);
    if (g_reporter)
        g_reporter(ProgramTitle(), text);
    else
        ShowErrorBox(ProgramTitle(), text);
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
