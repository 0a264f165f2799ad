#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A private X server (Xvfb on a free display, no window manager) and the tools
// that drive and read it as a user would: xdotool for the mouse, the keyboard
// and the window list, ImageMagick's import for screenshots. Every program
// started here gets this display and the xcb platform, whatever the caller's
// environment says, and is killed when the session ends.

// A program started in the background.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Starts argv[0] (looked up on PATH) in folder cwd ("" = the current one)
    // with the extra environment entries "NAME=value".
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd = "");
    pid_t Pid() const { return m_pid; }
    bool Running();
    // Waits for the exit; the exit code, or nullopt when it did not end in time
    // or died by a signal.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    void Kill();

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_status = 0;
};

struct CommandResult {
    int exit_code = -1;
    std::string out;
};

// Runs a command to its end with the given extra environment, capturing stdout.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// A top-level window as the X server sees it.
struct XWindow {
    std::string id;
    std::string name;
    QRect geometry; // in root coordinates
};

class XSession {
public:
    // A server with one screen of the given size in device pixels. Programs
    // started on it get the scale factor 1 unless their environment says otherwise.
    explicit XSession(QSize screen = QSize(1024, 768));
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Ok() const { return !m_display.empty(); }
    const std::string& Display() const { return m_display; }
    // The environment entries that put a program on this display.
    std::vector<std::string> Environment() const;

    // The viewable top-level windows, the root excluded.
    std::vector<XWindow> VisibleWindows() const;
    QImage Screenshot() const; // the whole root window, RGB32

    // Presses and releases the button at each point in turn, as fast as the
    // server takes them: quick presses at one place are double clicks.
    // 1 left, 2 middle, 3 right; 4 and 5 the wheel up and down, 6 and 7 left and right
    void MouseClicks(const std::vector<QPoint>& points, int button) const;
    void Focus(const XWindow& window) const;
    void Key(const std::string& keysym) const;

private:
    std::vector<std::string> m_env;
    ChildProcess m_server;
    std::string m_display;
};

// Polls check every few milliseconds until it holds or the time is up; the
// last check's answer.
bool WaitUntil(const std::function<bool()>& check, std::chrono::milliseconds timeout);
