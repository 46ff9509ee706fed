#pragma once

#include <QString>

struct UpdateResult;

// What the reading window tells the reader after installing an update file:
// the error and the sections installed before it, or whether any text
// changed followed by updateSummary's lines. The command line prints
// updateSummary itself and the error on its own stream.
struct UpdateMessage
{
    QString text;
    bool failed = false;
};

UpdateMessage updateMessage(const UpdateResult &result);
