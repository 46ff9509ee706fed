#pragma once

#include <QList>

// The fixed texts of the help window, untranslated (the window passes them
// through tr() in the "HelpTexts" context).
struct HelpQuestion
{
    const char *question;
    const char *answer;
};

struct HelpQuestionTab
{
    const char *title; // "&&" shows as one "&"
    QList<HelpQuestion> questions;
};

// Tabs 1 to 4 of the help window: "Viewing", "Searching", "Bookmarks", "Refs && Notes".
const QList<HelpQuestionTab> &helpQuestionTabs();

// The "About" tab's paragraphs that are plain text.
extern const char *const kHelpAboutUpdates;
extern const char *const kHelpLegalNotice;
extern const char *const kHelpTextInformation;
