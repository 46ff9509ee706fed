// The floor for the start-up benchmark: a bare Qt window with two text panes
// showing one chapter of the two verse files, as the program's first start
// does, announcing itself as the program does.
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QWidget>

#include <cstdio>

namespace {

// The chapter's lines "c:v text" as the pane shows them, "v text".
QString chapterText(const QByteArray &bytes, const QString &chapter)
{
    QStringDecoder decode("windows-1252");
    const QString text = decode(bytes);
    const QString prefix = chapter + QLatin1Char(':');
    QStringList lines;
    for (const QStringView line : QStringView(text).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(prefix))
            lines << line.mid(prefix.size()).toString();
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    for (int i = 1; i <= 2; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        auto *pane = new QPlainTextEdit(&window);
        pane->setPlainText(chapterText(file.readAll(), QString::fromLocal8Bit(argv[3])));
        layout->addWidget(pane);
    }
    window.resize(640, 480);
    window.show();
    QApplication::processEvents();
    std::printf("bare window: first passage shown\n");
    std::fflush(stdout);
    return app.exec();
}
