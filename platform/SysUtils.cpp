/*
 * Finds the program's own path and arguments, and cuts a path down to its folder.
 */
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QStringList>
#include <filesystem>
#include <system_error>

std::string ParamStr(int index)
{
    if (index == 0) {
        // The program file itself, whatever the current folder or the name it
        // was started by.
        std::error_code error;
        // With the error code, a failed link read does not throw on that error but falls back to
        // Qt's path.
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error)
            return exe.string();
        if (QCoreApplication::instance())
            return QCoreApplication::applicationFilePath().toStdString();
        return {};
    }
    if (index < 0 || !QCoreApplication::instance())
        return {};
    const QStringList arguments = QCoreApplication::arguments();
    if (index >= arguments.size())
        return {};
    return arguments.at(index).toStdString();
}

std::string ExtractFilePath(const std::string& path)
{
    const std::size_t separator = path.find_last_of('/');
    if (separator == std::string::npos)
        return {};
    // The + 1 keeps the slash: "/opt/app/run" gives "/opt/app/", and a path ending in "/" comes
    // back whole.
    return path.substr(0, separator + 1);
}
