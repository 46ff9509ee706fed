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
    // One folder per size, named by it, as in the icon theme.
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString &size : sizes.entryList(QDir::Dirs))
        icon.addFile(sizes.filePath(size + QLatin1Char('/') + desktopFileName() + QStringLiteral(".png")));
    return icon;
}

void apply()
{
    QGuiApplication::setDesktopFileName(desktopFileName());
    QApplication::setWindowIcon(icon());
}

} // namespace ProgramIdentity
