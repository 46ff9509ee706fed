/*
 * Holds the help window's wording as constant data: three paragraphs for the About page and a
 * nested list of tabs, each with a title and its questions and answers. Nothing is translated or
 * laid out here. QT_TRANSLATE_NOOP leaves a literal as it is and only marks it for Qt's
 * translation tools, so the code that shows a text must look it up at run time under the same
 * context, "HelpTexts". The English text is itself the lookup key, so rewording a sentence here
 * separates it from its existing translations until they are updated too.
 */
#include "help/HelpTexts.h"

#include <QtGlobal>

// The header declares this pointer extern, and including it is what makes it visible to other
// files: a const at namespace scope is otherwise private to its own source file. The adjacent
// literals are joined with nothing between them, so each piece but the last has to end in its own
// space. "choose " followed by "\"Install" reads correctly, while without that space the words
// would run together. The menu caption quoted here is plain text with no link to the real menu
// item, so renaming one does not change the other.
const char *const kHelpAboutUpdates = QT_TRANSLATE_NOOP("HelpTexts",
    "If you have a downloaded update file for the texts, save it somewhere on your hard disk, then choose "
    "\"Install downloaded updates...\" from the File menu and select the file.");

// The whole notice is one translatable string, so a translator sees it in one piece and can
// reorder its sentences. It makes separate statements about the Latin text, the English text and
// the search engine, and ends by saying that the engine runs as a separate program. Replacing a
// text, or changing how the engine is run, means rewording this notice as well.
const char *const kHelpLegalNotice = QT_TRANSLATE_NOOP("HelpTexts",
    "The Latin text, the Clementine Vulgate, and the English text, the Douay-Rheims Bible in Bishop Challoner's "
    "revision, are in the public domain. The search engine swish-e is free software, distributed under the GNU "
    "General Public License, and runs as a separate program.");

// The sentence ends in a colon because an address is meant to follow it. The address is not part
// of the string, so translators cannot alter it by accident, and whoever shows the paragraph has
// to put it directly below. The module names and version numbers are typed in by hand and must be
// changed together with the texts they describe.
const char *const kHelpTextInformation = QT_TRANSLATE_NOOP("HelpTexts",
    "Clementine Vulgate (SWORD module VulgClementine 2.0.1) and Douay-Rheims, Challoner revision (SWORD module "
    "DRC 2.0), both from the collection of Bible versions at:");

// Gives the question pages in the order of their tabs. The About page is tab 0 and has no entry
// here, so a list index is the tab number less one: frmHelp1::Searching is 2 and its questions are
// at index 1, while RefsAndNotes is 4 and stands at index 3. Inserting or moving a tab here
// therefore also means changing the Page enum, or the window would open on the wrong page.
const QList<HelpQuestionTab> &helpQuestionTabs()
{
    static const QList<HelpQuestionTab> tabs = {
        {QT_TRANSLATE_NOOP("HelpTexts", "Viewing"),
            {
                {QT_TRANSLATE_NOOP("HelpTexts", "How do I look up a verse?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "To look up a verse, click on the little arrow by the list of books, and move down the list "
                        "until you find the book you're looking for. Then select the chapter you want in the same "
                        "way, and finally the verse.")},
                {QT_TRANSLATE_NOOP("HelpTexts", "What's that Go! button for?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "If you want to view the first verse of a chapter, you can just hit Go! (or press return, if "
                        "you've just selected the book or chapter) instead of choosing verse 1 explicitly. In fact, "
                        "pressing Go! at any time will refresh the display to the book, chapter and verse currently "
                        "selected.")},
                {QT_TRANSLATE_NOOP("HelpTexts", "How about Back and Forward?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "These move you to the previous or next chapter in the book currently being displayed.")},
                {QT_TRANSLATE_NOOP("HelpTexts",
                     "How do I use that little history list that gets generated in the bottom-left corner?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "If you want to go back to a text you've looked at recently, just find it in the history list "
                        "and double-click on it. When you browse to verses or look up a search result, it "
                        "automatically gets added to your history list. Indeed, your history list is even stored for "
                        "you when you quit the program, so you can return to it the next time you use Quillmere.")},
            }},
        {QT_TRANSLATE_NOOP("HelpTexts", "Searching"),
            {
                {QT_TRANSLATE_NOOP("HelpTexts", "How do I get started with a simple search?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "In the Search area, click Latin if you want to search the Vulgate or English if you want to "
                        "search the Douay. Click in the box above the language options and type the words you want to "
                        "search for. Click Search and in the blink of an eye a list will appear of all the verses "
                        "containing all the words you typed. Try it out, say with \"ecce homo\" (without the quotes "
                        "- in fact, double quotes are never allowed in a Quillmere search). To view one of the verses "
                        "found, just double-click on it in the results list.")},
                {QT_TRANSLATE_NOOP("HelpTexts",
                     "Hold on a minute - when I did that ecce homo search I turned up a lot of verses containing ecce "
                     "and homo, but not the phrase \"ecce homo\"."),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "To search for a phrase, just enclose it in single quotes. Try searching for 'ecce homo'.")},
                {QT_TRANSLATE_NOOP("HelpTexts", "I bet I can do more complicated searches as well?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "By default, searching finds verses containing all the words you enter. Instead you could "
                        "search for \"angelus or angeli\". Or \"Judas not Iscariot\" to find verses with Judas but not "
                        "Iscariot. Searching for iniquita* finds all words beginning with \"iniquita\". You could be "
                        "really ambitious and try \"(grex or greg*) and pastor*\".")},
                {QT_TRANSLATE_NOOP("HelpTexts", "How can I search for a word containing \u00e6 or another ligature?"),
                    QT_TRANSLATE_NOOP("HelpTexts", "Just search for ae instead of \u00e6.")},
            }},
        {QT_TRANSLATE_NOOP("HelpTexts", "Bookmarks"),
            {
                // No bookmarks come with the program, so the answer stops at what a bookmark is.
                {QT_TRANSLATE_NOOP("HelpTexts", "What's a bookmark?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "Bookmarks allow you to store and organize references to Bible passages. You can add a "
                        "comment to each bookmark.")},
                {QT_TRANSLATE_NOOP("HelpTexts", "How do I create a bookmark?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "Either right click on the place in the bookmark tree where you want your new bookmark to "
                        "appear and choose \"Add a bookmark\", or simply use the mouse to drag a reference from the "
                        "search results, history or cross-reference boxes to the appropriate place in the bookmark "
                        "tree.")},
                {QT_TRANSLATE_NOOP("HelpTexts", "How do I add a scripture reference to my bookmark?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "Click on the \"...\" button below the bookmark tree and choose the book and chapter you want "
                        "to refer to. Enter the start and end verses, separated by a hyphen. If you want to refer to "
                        "only one verse, just type that verse. A bookmark can refer to any number of passages of "
                        "scripture, which should be separated by a semicolon. For example, a bookmark for the Mass "
                        "of a Sunday could hold two references, to the epistle and gospel for the day.")},
                {QT_TRANSLATE_NOOP("HelpTexts", "How do I jump to the text I've bookmarked?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "To jump to any passage in the bookmark, just double-click on any part of that reference.")},
                {QT_TRANSLATE_NOOP("HelpTexts", "How can I arrange my bookmarks into a tree?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "Create a new bookmark, say \"My tree\", and then right-click on this and choose \"Add a "
                        "bookmark\". Or, drag references from elsewhere onto \"My tree\". A tree will automatically "
                        "be created, and you can drag branches with the mouse.")},
            }},
        {QT_TRANSLATE_NOOP("HelpTexts", "Refs && Notes"),
            {
                {QT_TRANSLATE_NOOP("HelpTexts", "What's a cross reference?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "A cross-reference creates a link between two chapters. You think that when looking at "
                        "chapter X, consulting or comparing chapter Y might be pertinent. You therefore create a "
                        "cross-reference, and from then on you can jump immediately between chapter X and chapter "
                        "Y.")},
                {QT_TRANSLATE_NOOP("HelpTexts", "How do I create a cross-reference?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "First, go to one of the chapters you want to cross reference. Then either right click in the "
                        "cross-reference box and choose \"Add reference...\", or simply use the mouse to drag a "
                        "reference from the search results, history or bookmark tree to the cross-reference box. A "
                        "cross-reference back to the current chapter will automatically be created in the chapter you "
                        "reference.")},
                {QT_TRANSLATE_NOOP("HelpTexts", "How do I change the comment attached to a cross-reference?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "Right-click on the cross-reference in the cross-reference box and choose \"Edit "
                        "reference\".")},
                {QT_TRANSLATE_NOOP("HelpTexts", "What's a note?"),
                    QT_TRANSLATE_NOOP(
                        "HelpTexts", "A note is some text written by you and attached to a given chapter.")},
                {QT_TRANSLATE_NOOP("HelpTexts", "How can I annotate a chapter?"),
                    QT_TRANSLATE_NOOP("HelpTexts",
                        "To view and edit the note attached to the current chapter, click the icon in the top right "
                        "consisting of a note with a pin through it. This icon turns yellow if the current chapter is "
                        "annotated.")},
            }},
    };
    // Returning a reference is sound because the list is static: it and the literals it points to
    // outlive every caller. The list is const and shared, so a caller that wants other wording
    // must work on its own copy.
    return tabs;
}
