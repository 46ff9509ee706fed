// The floor of the command-line benchmarks: a QtCore program that starts its
// application object and ends.
#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
