// The yardstick of bench/startup: the least a Qt 6 Widgets program does to put
// a window of torvanel's client size (429 x 374) on the screen at the same place,
// filled with the same green, and nothing else. With --text it also shows one
// line of Japanese in the gothic at 12 pixels, which tells how much of
// torvanel's start-up is the cost of having any Japanese text at all.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare window");
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(429, 374);
    window.move(206, 107);
    if (text) {
        auto* label = new QLabel("上がっています", &window);
        QFont font("IPAPGothic");
        font.setPixelSize(12);
        label->setFont(font);
        label->move(10, 2);
    }
    window.show();
    return app.exec();
}
