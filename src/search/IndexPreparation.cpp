#include "search/IndexPreparation.h"

#include "search/IndexBuilder.h"
#include "search/IndexDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>

#include <memory>
#include <vector>

IndexPreparation::IndexPreparation(Catalogue &catalogue, const QString &dataDir)
    : m_catalogue(catalogue)
    , m_dataDir(dataDir)
{
}

bool IndexPreparation::run(QList<Job> &jobs, QString *error)
{
    QStringList failures;
    std::vector<std::unique_ptr<QTemporaryDir>> temporaries;
    std::vector<std::unique_ptr<IndexBuilder>> builders;
    int running = 0;
    QEventLoop loop;

    for (Job &job : jobs) {
        const QString prefix = languageName(job.language) + QStringLiteral(": ");
        QString directory = job.documentsDir.isEmpty() ? QString() : QDir(job.documentsDir).absolutePath();
        if (directory.isEmpty()) {
            temporaries.push_back(
                std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillmere-index-XXXXXX")));
            if (!temporaries.back()->isValid()) {
                failures << prefix + QStringLiteral("cannot create a temporary directory: ")
                        + temporaries.back()->errorString();
                continue;
            }
            directory = temporaries.back()->path();
        }

        IndexDocumentWriter writer(m_catalogue, job.language);
        // Lets the indexers already running be heard while this one writes.
        writer.setProgress([](int, int) { QCoreApplication::processEvents(); });
        QString writeError;
        const bool written = writer.write(directory, &writeError);
        job.documentCount = writer.documentCount();
        if (!written) {
            failures << prefix + writeError;
            continue;
        }

        auto builder = std::make_unique<IndexBuilder>(m_dataDir);
        builder->setProgram(m_program);
        QObject::connect(builder.get(), &IndexBuilder::finished, &loop, [&, prefix](bool ok, const QString &message) {
            if (!ok)
                failures << prefix + message;
            if (--running == 0)
                loop.quit();
        });
        ++running;
        builder->start(job.language, directory);
        builders.push_back(std::move(builder));
    }
    if (running > 0)
        loop.exec();

    if (!failures.isEmpty() && error)
        *error = failures.join(QStringLiteral("; "));
    return failures.isEmpty();
}
