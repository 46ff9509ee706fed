// The floor for the start-up benchmark: a bare Qt window with two text panes
// showing a chapter's two texts, announcing itself as the program does.
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    for (int i = 1; i <= 2; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        auto *pane = new QPlainTextEdit(&window);
        QStringDecoder decode("windows-1252");
        pane->setPlainText(decode(file.readAll()));
        layout->addWidget(pane);
    }
    window.resize(640, 480);
    window.show();
    QApplication::processEvents();
    std::printf("bare window: first passage shown\n");
    std::fflush(stdout);
    return app.exec();
}
