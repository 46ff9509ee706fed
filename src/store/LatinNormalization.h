#pragma once

#include <QString>

// The one Latin spelling the index is built in: j and v written as i and u,
// the ligatures and ë spelt out. Latin queries and the Latin index documents
// both go through it, so either spelling finds the verse.
QString normalizeLatin(QString text);
