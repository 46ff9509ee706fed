#pragma once

#include "search/SearchLanguage.h"

#include <QList>
#include <QString>

class Catalogue;

// The whole maintenance run: for each language, write its verse documents
// and index them into the data directory. The indexer of one language works
// while the documents of the next are written, and the indexers may run side
// by side: they share nothing but the catalogue's texts, already read.
class IndexPreparation
{
public:
    struct Job
    {
        SearchLanguage language = SearchLanguage::Latin;
        QString documentsDir; // empty: a temporary directory, removed once indexed
        int documentCount = 0; // set by run()
    };

    IndexPreparation(Catalogue &catalogue, const QString &dataDir);

    void setEngineProgram(const QString &program) { m_program = program; }

    // Runs the jobs and waits for their indexers on a local event loop,
    // letting pending events run after every chapter written. False with the
    // first failure's reason; the other indexes are still built.
    bool run(QList<Job> &jobs, QString *error);

private:
    Catalogue &m_catalogue;
    QString m_dataDir;
    QString m_program = QStringLiteral("swish-e");
};
