#include "ui/DesignFont.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>

namespace DesignFont {
namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Asked once: every window asks for the font many times at start, and each
// question goes to the font configuration.
QString &knownFamily()
{
    static QString family;
    return family;
}

QString lookUpFamily()
{
    return QFontDatabase::hasFamily(kTahoma) ? kTahoma : QApplication::font().family();
}

} // namespace

QStringList wineTahomaFiles()
{
    return {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"), QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
}

bool ensureTahoma(const QStringList &files)
{
    // Asked of the list of families: QFontDatabase::hasFamily also resolves
    // the name through the font configuration's aliases, a costly question
    // at every start, and twice here.
    bool found = QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive);
    if (!found) {
        for (const QString &file : files) {
            if (!QFileInfo(file).isFile())
                continue;
            const int id = QFontDatabase::addApplicationFont(file);
            if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(kTahoma, Qt::CaseInsensitive))
                found = true;
        }
    }
    knownFamily() = found ? kTahoma : QApplication::font().family();
    return found;
}

QString family()
{
    if (knownFamily().isEmpty())
        knownFamily() = lookUpFamily();
    return knownFamily();
}

QFont font(qreal pointSize, bool bold)
{
    QFont f(family());
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace DesignFont
