/*
 * Runs the e2e tests' helper programs by fork and exec, and keeps a private Xvfb server that they
 * talk to. Spawn does the forking: ChildProcess uses it for programs that stay in the background,
 * RunCommand for those whose output is read to the end. The XSession constructor starts the
 * server, reads its display number from a pipe and builds m_env, which the window, screenshot and
 * input methods pass to xdotool and import. When no number arrives, m_display and m_env stay
 * empty, so ask Ok() first: the tools would then use the caller's own display.
 */
#include "tests/e2e/XSession.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// environ with the given entries put in place of any of the same name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    // Entries are compared by the part before '=': with "DISPLAY=:5" in extra, an inherited
    // "DISPLAY=:0" is left out, since a lookup in an environment holding both could find the old
    // one.
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& x : extra)
            replaced = replaced || x.substr(0, x.find('=')) == name;
        if (!replaced)
            merged.push_back(entry);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers lead into strings, which must outlive the result and stay unchanged. The closing
// null is how exec finds the end of the array.
std::vector<char*> CStrings(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& extra_env, int stdout_fd, const std::string& cwd)
{
    // What allocates is built before the fork, because the child of a threaded process may find
    // the heap locked by a thread it does not have.
    std::vector<std::string> env = MergedEnvironment(extra_env);
    auto c_argv = CStrings(argv);
    auto c_env = CStrings(env);
    pid_t pid = fork();
    if (pid == 0) {
        // Its own process group, and killed with the test: a test that is
        // itself killed (a ctest timeout) leaves no server or window behind.
        setpgid(0, 0);
        // The kernel ties this signal to the thread that forked, so a thread that starts a child
        // has to live as long as the child should.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (stdout_fd >= 0)
            dup2(stdout_fd, STDOUT_FILENO);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(127);
        // A failed exec reaches the caller as exit code 127, not as a failed fork; _exit keeps the
        // child from running the test's exit handlers.
        execvpe(c_argv[0], c_argv.data(), c_env.data());
        _exit(127);
    }
    return pid;
}

} // namespace

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd)
{
    Kill();
    m_reaped = false;
    m_pid = Spawn(argv, env, -1, cwd);
    return m_pid > 0;
}

bool ChildProcess::Running()
{
    // Once reaped, the pid may belong to another process, so m_reaped bars further waits and
    // signals.
    if (m_pid <= 0 || m_reaped)
        return false;
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid)
        m_reaped = true;
    return !m_reaped;
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout)
{
    WaitUntil([this] { return !Running(); }, timeout);
    if (!m_reaped || !WIFEXITED(m_status))
        return std::nullopt;
    return WEXITSTATUS(m_status);
}

void ChildProcess::Kill()
{
    if (m_pid > 0 && Running()) {
        // The negative pid names the process group made in Spawn, so programs the child itself
        // started die too.
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
        m_reaped = true;
    }
    m_pid = -1;
}

CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    CommandResult result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return result;
    pid_t pid = Spawn(argv, env, fds[1], "");
    // Read reports the end only when no write end is open, this one included.
    close(fds[1]);
    if (pid <= 0) {
        close(fds[0]);
        return result;
    }
    char buffer[65536];
    for (;;) {
        // Reading comes before waitpid: a child that fills the pipe would otherwise block for ever
        // while this side waits for its exit.
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            result.out.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool WaitUntil(const std::function<bool()>& check, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Checked before the clock, so even a zero timeout gives one check, and the last one
        // follows the final sleep.
        if (check())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}

XSession::XSession(QSize screen)
{
    // -displayfd lets the server pick a free display itself, so that tests run
    // side by side never race for a number.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    int child_end = dup(fds[1]); // without close-on-exec: the server writes here
    std::vector<std::string> argv = { "Xvfb", "-displayfd", std::to_string(child_end), "-screen", "0",
        std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24", "-nolisten", "tcp", "-br", "-noreset" };
    m_server.Start(argv, {});
    // With both copies closed here, a server that dies early ends the read at once instead of
    // costing the full ten seconds.
    close(child_end);
    close(fds[1]);
    std::string number;
    pollfd pfd { fds[0], POLLIN, 0 };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
        if (poll(&pfd, 1, 100) > 0) {
            char c[16];
            ssize_t n = read(fds[0], c, sizeof c);
            if (n <= 0)
                break;
            number.append(c, static_cast<std::size_t>(n));
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (number.empty())
        return;
    m_display = ":" + number;
    m_env = { "DISPLAY=" + m_display, "QT_QPA_PLATFORM=xcb", "XAUTHORITY=/dev/null", "QT_SCALE_FACTOR=1" };
}

XSession::~XSession() { m_server.Kill(); }

std::vector<std::string> XSession::Environment() const { return m_env; }

std::vector<XWindow> XSession::VisibleWindows() const
{
    std::vector<XWindow> windows;
    CommandResult ids = RunCommand({ "xdotool", "search", "--onlyvisible", "--name", "" }, m_env);
    std::istringstream lines(ids.out);
    std::string id;
    while (std::getline(lines, id)) {
        if (id.empty())
            continue;
        CommandResult geometry = RunCommand({ "xdotool", "getwindowgeometry", "--shell", id }, m_env);
        int x = 0, y = 0, w = 0, h = 0;
        std::istringstream g(geometry.out);
        std::string line;
        while (std::getline(g, line)) {
            auto eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            std::string key = line.substr(0, eq);
            int value = std::atoi(line.c_str() + eq + 1);
            if (key == "X")
                x = value;
            else if (key == "Y")
                y = value;
            else if (key == "WIDTH")
                w = value;
            else if (key == "HEIGHT")
                h = value;
        }
        if (x == 0 && y == 0 && w == 1024 && h == 768)
            continue; // the root window
        std::string name = RunCommand({ "xdotool", "getwindowname", id }, m_env).out;
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        windows.push_back({ id, name, QRect(x, y, w, h) });
    }
    return windows;
}

QImage XSession::Screenshot() const
{
    CommandResult shot = RunCommand({ "import", "-window", "root", "png:-" }, m_env);
    QImage image;
    // If import fails or prints nothing readable, the image stays null, and so does the result.
    image.loadFromData(QByteArray(shot.out.data(), static_cast<qsizetype>(shot.out.size())), "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

void XSession::MouseClicks(const std::vector<QPoint>& points, int button) const
{
    // One xdotool for the lot, and down and up in place of click, which
    // sleeps after each. No mousemove --sync: it waits for the pointer to
    // move, which it never does when it is already there; the server handles
    // each motion before the button anyway.
    std::vector<std::string> argv = { "xdotool" };
    // Seven words a point: (10, 20) with button 1 becomes mousemove 10 20 mousedown 1 mouseup 1.
    for (const auto& p : points) {
        for (const auto& a : { std::string("mousemove"), std::to_string(p.x()), std::to_string(p.y()),
                 std::string("mousedown"), std::to_string(button), std::string("mouseup"), std::to_string(button) })
            argv.push_back(a);
    }
    RunCommand(argv, m_env);
}

void XSession::Focus(const XWindow& window) const
{
    // windowfocus sets the input focus directly, which needs no window manager. The centre comes
    // from the caller's XWindow, so a window moved since it was listed is missed.
    RunCommand({ "xdotool", "mousemove", std::to_string(window.geometry.center().x()),
                   std::to_string(window.geometry.center().y()), "windowfocus", window.id },
        m_env);
}

void XSession::Key(const std::string& keysym) const { RunCommand({ "xdotool", "key", keysym }, m_env); }
