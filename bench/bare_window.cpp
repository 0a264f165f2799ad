// The yardstick of bench/startup: the least a Qt 6 Widgets program does to put
// a window of torvanel's client size (429 x 374) on the screen at the same place,
// filled with the same green, and nothing else.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare window");
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(429, 374);
    window.move(206, 107);
    window.show();
    return app.exec();
}
