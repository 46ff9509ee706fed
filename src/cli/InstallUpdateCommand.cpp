/*
 * Runs the install-update command: it takes exactly one file name, installs that update and lists
 * the outcome.
 */
#include "cli/Commands.h"

#include "updates/UpdateInstaller.h"

int runInstallUpdateCommand(CliContext &context, const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1Char('-'))) {
        context.err << "quillmere install-update: give one update FILE\n";
        return kExitFailure;
    }
    const UpdateResult result = installUpdate(context.dataDir, arguments.first());
    // What was installed before a failure stays installed, so it is listed either way.
    for (const QString &line : updateSummary(result))
        context.out << line << '\n';
    // Flushed before anything goes to err, so that the list comes ahead of the error when both
    // streams share a terminal.
    context.out.flush();
    if (!result.ok()) {
        context.err << "quillmere install-update: error " << result.errorNumber() << ": " << result.errorDescription
                    << '\n';
        return kExitFailure;
    }
    return kExitOk;
}
