/*
 * Turns argv into a GlobalArguments and runs the command it names. The decoded words go through
 * parseGlobalArguments, which takes out the global options, picks the command and leaves the rest
 * for it, or stops with a message in error. kCommands decides what counts as a command: the parser
 * uses it to tell a command from a passage, and runCommand to find the function to call.
 * pathArgumentProblem goes back to the undecoded argv, because it judges bytes that decoding may
 * have changed.
 */
#include "cli/CommandLine.h"

#include "cli/Commands.h"
#include "cli/ExportCommands.h"
#include "search/QueryRules.h"
#include "settings/SettingsStore.h"
#include "store/DataDirectory.h"
#include "store/TypedReference.h"

namespace {

struct CommandEntry
{
    const char *name;
    int (*run)(CliContext &, const QStringList &);
};

// The help in usageText is written separately from this table, so a new command has to be entered
// in both.
constexpr CommandEntry kCommands[] = {
    {"show", runShowCommand},
    {"search", runSearchCommand},
    {"prepare-index", runPrepareIndexCommand},
    {"build-index", runBuildIndexCommand},
    {"install-update", runInstallUpdateCommand},
    {"export-bookmarks", runExportBookmarksCommand},
    {"lookup", runLookupCommand},
};

const CommandEntry *findCommand(const QString &name)
{
    for (const CommandEntry &entry : kCommands) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
bool takeValue(const QStringList &args, int &i, const QString &name, QString *value, QString *error)
{
    const QString &arg = args[i];
    // The value after the equals sign may be empty: "--open=" succeeds with an empty string, which
    // later counts as no passage given.
    if (arg.startsWith(name + QLatin1Char('='))) {
        *value = arg.mid(name.size() + 1);
        return true;
    }
    // The next word is taken whatever it looks like, even with a leading dash. i moves on to it,
    // so the caller's loop does not read it a second time.
    if (i + 1 >= args.size()) {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return false;
    }
    *value = args[++i];
    return true;
}

bool isOption(const QString &arg, const QString &name)
{
    // The equals sign is part of the test, so a longer word such as "--texts2" is not taken for
    // "--texts".
    return arg == name || arg.startsWith(name + QLatin1Char('='));
}

} // namespace

GlobalArguments parseGlobalArguments(const QStringList &args)
{
    GlobalArguments g;
    bool optionsEnded = false;
    // The first error ends the loop, so a later word cannot replace its message.
    for (int i = 0; i < args.size() && g.error.isEmpty(); ++i) {
        const QString &arg = args[i];
        QString value;
        if (optionsEnded) {
            // After "--" nothing is an option: `search -- --help` searches for "--help".
            if (g.command.isEmpty())
                g.command = arg;
            else
                g.arguments << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
            // The command reads its own arguments; it must know they are no options either.
            if (!g.command.isEmpty())
                g.arguments << arg;
        } else if (isOption(arg, QStringLiteral("--data-dir"))) {
            if (takeValue(args, i, QStringLiteral("--data-dir"), &value, &g.error))
                g.dataDir = value;
        } else if (isOption(arg, QStringLiteral("--texts"))) {
            if (takeValue(args, i, QStringLiteral("--texts"), &value, &g.error))
                g.textsDir = value;
        } else if (isOption(arg, QStringLiteral("--open"))) {
            if (takeValue(args, i, QStringLiteral("--open"), &value, &g.error))
                g.openPassage = value;
        } else if (isOption(arg, QStringLiteral("--option"))) {
            if (takeValue(args, i, QStringLiteral("--option"), &value, &g.error))
                g.optionOverrides << value;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            g.help = true;
        } else if (arg == QLatin1String("--version")) {
            g.version = true;
        } else if (g.command.isEmpty() && !arg.startsWith(QLatin1Char('-'))) {
            // The first word without a dash is the command. After it, a dash word that is no
            // global option belongs to the command: "search --text pax" passes "--text" on, while
            // "--text search" is refused as an unknown option.
            g.command = arg;
        } else if (g.command.isEmpty()) {
            g.error = QStringLiteral("unknown option %1").arg(arg);
        } else {
            g.arguments << arg;
        }
    }
    // For "Jo 3:16" the loop leaves the command "Jo" and the argument "3:16". Joined with a space
    // they parse as a passage, so they move to openPassage and the command is cleared. When --open
    // already gave a passage, the word stays an unknown command.
    if (g.error.isEmpty() && !g.command.isEmpty() && !findCommand(g.command)) {
        // Not a command: the words may be a passage for the window.
        const QString words = (QStringList {g.command} + g.arguments).join(QLatin1Char(' '));
        if (g.openPassage.isEmpty() && parseTypedReference(words).ok()) {
            g.openPassage = words;
            g.command.clear();
            g.arguments.clear();
        } else {
            g.error = QStringLiteral("unknown command %1").arg(g.command);
        }
    }
    // Passages from --open and from bare words both come through here. Bare words have already
    // parsed and left no command, so the messages below can only concern --open.
    if (g.error.isEmpty() && !g.openPassage.isEmpty()) {
        const TypedReference passage = parseTypedReference(g.openPassage);
        if (!g.command.isEmpty())
            g.error = QStringLiteral("--open applies to the window only");
        else if (!passage.ok())
            g.error = QStringLiteral("--open: %1").arg(passage.message());
    }
    // This has to follow the step that may clear the command: "--option IJ=False Jo 3:16" opens
    // the window, so its override is refused too.
    if (g.error.isEmpty() && g.command.isEmpty() && !g.optionOverrides.isEmpty())
        g.error = QStringLiteral("--option applies to commands only");
    return g;
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// Finds where each path stood in argv by comparing the decoded words with the values the parser
// kept, then checks the raw bytes there, since the decoded string no longer shows what was lost.
QString pathArgumentProblem(int argc, char **argv, const GlobalArguments &global)
{
    const struct
    {
        QString option;
        QString value;
    } paths[] = {{QStringLiteral("--data-dir"), global.dataDir}, {QStringLiteral("--texts"), global.textsDir}};
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        const QString decoded = QString::fromLocal8Bit(raw);
        for (const auto &path : paths) {
            if (path.value.isEmpty())
                continue;
            // "--data-dir DIR" or "--data-dir=DIR"; only the value's bytes matter.
            QByteArray value;
            // i > 1 keeps the program name in argv[0] from being taken for the option. In the
            // joined form the option's length plus one is cut off: "--texts=/a" loses 8 bytes and
            // leaves "/a".
            if (decoded == path.value && i > 1 && QByteArray(argv[i - 1]) == path.option.toLatin1())
                value = raw;
            else if (decoded == path.option + QLatin1Char('=') + path.value)
                value = raw.mid(path.option.size() + 1);
            else
                continue;
            const QString problem = unconvertiblePathProblem(value, path.option);
            if (!problem.isEmpty())
                return problem;
        }
    }
    return global.dataDir.isEmpty() ? dataDirectoryEnvironmentProblem() : QString();
}

QString usageText()
{
    // The limits of a query are filled in by the two arg calls at the end, in the order %1, %2.
    // Another percent sign followed by a digit in this text would count as a placeholder as well.
    return QStringLiteral(
        "Usage: quillmere [GLOBAL OPTIONS] [COMMAND [ARGUMENTS]]\n"
        "\n"
        "Without a command the reading window opens; on a data directory that already has\n"
        "one, that window comes to the front instead.\n"
        "  quillmere PASSAGE, quillmere --open PASSAGE\n"
        "                                open the window on a passage (\"Jo 3:16\"), or show it in\n"
        "                                the window already open\n"
        "\n"
        "Commands:\n"
        "  show PASSAGE                  print verses: a book (\"Gn\"), chapters (\"Jo 3\", \"Gn 1-3\"),\n"
        "                                a verse (\"jo 3:16\", \"John 3:16\", \"Jn 3,16\"), verses\n"
        "                                (\"Jo 3:16-18\", \"Gn 1:26-2:3\") or a list (\"Ps 22; Ps 23\");\n"
        "                                --option PsalmNumbers=Hebrew reads psalms as modern Bibles\n"
        "                                number them\n"
        "  show --pane latin|english PASSAGE\n"
        "                                print the text that pane shows for each chapter\n"
        "  show --format text|markdown|html|json PASSAGE\n"
        "                                print the verses in both texts as copy and export give them\n"
        "  show --pdf FILE PASSAGE       write the print layout of the verses as a PDF file\n"
        "  search [--english] [--text] [--forms] QUERY\n"
        "                                search the Latin (or English) index; a query has at\n"
        "                                most %1 characters and %2 words (--forms: every\n"
        "                                Latin form of its words)\n"
        "  search --in SCOPE QUERY       only in OT, NT, a book (Ps), a range (Mt-Jo) or a\n"
        "                                list (Mt,Mc,Lc,Jo)\n"
        "  search --count-by-book QUERY  hits per book, then the total\n"
        "  search --format tsv|json ...  the references (tab-separated, or JSON objects)\n"
        "  search --notes QUERY          search the notes, cross-reference comments and\n"
        "                                bookmarks\n"
        "  prepare-index latin|english [--out DIR]\n"
        "                                build one index (--out DIR: writing the one-document-\n"
        "                                per-verse files into DIR and indexing those)\n"
        "  build-index [--if-stale]      build both indexes from the texts (--if-stale: those\n"
        "                                missing or older than their texts); exit code 3 when\n"
        "                                books without text, named on stderr, are left out\n"
        "  lookup WORD                   the Latin dictionary's analyses and meanings of a word\n"
        "  install-update FILE           merge a downloaded text update file into the verse files\n"
        "                                and list what it changed\n"
        "  export-bookmarks [--folder PATH] --format markdown|html FILE\n"
        "                                write the bookmarks (PATH: one folder, as Bookmarks\\Lent)\n"
        "                                with their comments and both texts\n"
        "\n"
        "Global options:\n"
        "  --data-dir DIR                the data directory (texts, indexes, notes)\n"
        "  --texts DIR                   copy the verse files the data directory lacks (or that hold\n"
        "                                no verse) from DIR\n"
        "  --option KEY=VALUE            override a setting of the Options section for this run\n"
        "  --help, --version\n"
        "  --                            ends the options: what follows is the command and its\n"
        "                                arguments, e.g. quillmere search -- --help\n"
        "\n"
        "Exit status: 0 on success, 1 when a search finds nothing, 2 when the command\n"
        "was refused or failed (the reason is on stderr), 3 when build-index built the\n"
        "indexes without the books it names.\n")
        .arg(kMaxQueryCharacters)
        .arg(kMaxQueryWords);
}

int runCommand(const GlobalArguments &global, const QString &dataDir, QTextStream &out, QTextStream &err)
{
    // The parser has already refused unknown names; this test covers a caller that fills in
    // GlobalArguments another way.
    const CommandEntry *entry = findCommand(global.command);
    if (!entry) {
        err << "quillmere: unknown command " << global.command << '\n';
        return kExitFailure;
    }
    SettingsStore store;
    // The overrides below change the options held in this context, which the command then receives
    // by reference.
    CliContext context {dataDir, Options::read(store), out, err};
    for (const QString &override : global.optionOverrides) {
        const qsizetype eq = override.indexOf(QLatin1Char('='));
        // indexOf gives -1 without an equals sign and 0 with an empty key; both are refused, as is
        // a pair that set does not accept. Only the first equals sign splits, so a value may
        // contain others. A refusal ends the run before the command starts.
        if (eq <= 0 || !context.options.set(override.left(eq), override.mid(eq + 1))) {
            err << "quillmere: --option " << override << ": not an option KEY=VALUE of the settings\n";
            return kExitFailure;
        }
    }
    return entry->run(context, global.arguments);
}
