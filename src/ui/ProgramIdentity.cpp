#include "ui/ProgramIdentity.h"

#include <QApplication>
#include <QDir>

namespace ProgramIdentity {

QString desktopFileName()
{
    return QStringLiteral(QUILLMERE_APP_ID);
}

QIcon icon()
{
    // One folder per size, named by it, as in the icon theme. Each picture
    // is decoded as it is added.
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString &size : sizes.entryList(QDir::Dirs)) {
        const int pixels = size.toInt();
        icon.addFile(sizes.filePath(size + QLatin1Char('/') + desktopFileName() + QStringLiteral(".png")),
            QSize(pixels, pixels));
    }
    return icon;
}

void applyName()
{
    QGuiApplication::setDesktopFileName(desktopFileName());
}

void applyIcon()
{
    QApplication::setWindowIcon(icon());
}

void apply()
{
    applyName();
    applyIcon();
}

} // namespace ProgramIdentity
