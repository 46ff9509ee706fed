#include "cli/Commands.h"

// Placeholder until the search subsystem lands.
int runSearchCommand(CliContext &context, const QStringList &)
{
    context.err << "quillmere search: not built yet\n";
    return kExitUsage;
}

int runPrepareIndexCommand(CliContext &context, const QStringList &)
{
    context.err << "quillmere prepare-index: not built yet\n";
    return kExitUsage;
}

int runBuildIndexCommand(CliContext &context, const QStringList &)
{
    context.err << "quillmere build-index: not built yet\n";
    return kExitUsage;
}
