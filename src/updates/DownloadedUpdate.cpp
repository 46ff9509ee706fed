/*
 * Runs one update from the choice of a file to the result message; an empty choice ends it with
 * nothing installed and nothing said.
 */
#include "updates/DownloadedUpdate.h"

#include "ui/Dialogs.h"
#include "updates/UpdateInstaller.h"
#include "updates/UpdateMessage.h"

#include <QCoreApplication>

namespace DownloadedUpdate {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("DownloadedUpdate", text);
}
} // namespace

// textsChanged must hold a function: it is called without a test, and an empty std::function would
// throw.
void chooseAndInstall(QWidget *parent, const QString &dataDir, const std::function<void()> &textsChanged)
{
    const QString file
        = Dialogs::openFileName(parent, tr("Install downloaded update"), QString(), tr("Update files (*.txt)"));
    if (file.isEmpty())
        return;
    const UpdateResult result = installUpdate(dataDir, file);
    if (result.changedAnyFile())
        textsChanged();
    const UpdateMessage message = updateMessage(result);
    Dialogs::message(parent,
        message.failed ? Dialogs::kTitle : tr("Quillmere %1").arg(QStringLiteral(QUILLMERE_SHORT_VERSION)),
        message.text, Dialogs::Icon::Warning);
}

} // namespace DownloadedUpdate
