#include "ui/DesignFont.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>

namespace DesignFont {
namespace {

const QString kTahoma = QStringLiteral("Tahoma");

} // namespace

QStringList wineTahomaFiles()
{
    return {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"), QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
}

bool ensureTahoma(const QStringList &files)
{
    if (QFontDatabase::hasFamily(kTahoma))
        return true;
    for (const QString &file : files) {
        if (QFileInfo(file).isFile())
            QFontDatabase::addApplicationFont(file);
    }
    return QFontDatabase::hasFamily(kTahoma);
}

QString family()
{
    return QFontDatabase::hasFamily(kTahoma) ? kTahoma : QApplication::font().family();
}

QFont font(qreal pointSize, bool bold)
{
    QFont f(family());
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace DesignFont
